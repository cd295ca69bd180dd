// menupending.cpp -- the stand-ins of menupending.h.
#include "menupending.h"

#include "charselect.h"

void DrawChallengePage(int, int) {}
void DrawSaveNameEntry(int, int) {}
void CharacterSelectReset(SelectSceneRecord *) {}
void CharacterSelectUpdate(SelectSceneRecord *) {}
void CharacterSelectRender(SelectSceneRecord *, RwCamera *) {}
