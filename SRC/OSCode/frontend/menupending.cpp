// menupending.cpp -- the stand-ins of menupending.h.
#include "menupending.h"

#include "charselect.h"

void CharacterSelectReset(SelectSceneRecord *) {}
void CharacterSelectUpdate(SelectSceneRecord *) {}
void CharacterSelectRender(SelectSceneRecord *, RwCamera *) {}
