// charselect.cpp -- the character select scene (not built yet).
#include "charselect.h"

SelectSceneRecord SelectScene;

void CharacterSelectSetUp(SelectSceneRecord *scene) { scene->built = 1; }
void CharacterSelectSetActive(SelectSceneRecord *scene, int active) { scene->active = active; }
void CharacterSelectDestroy(SelectSceneRecord *scene) { scene->built = scene->active = 0; }
