// menupending.h -- stand-ins, with their final signatures, for what the menus
// call in a module still to be written: the character select scene. Each
// draws nothing. The save blocks and their pages are in savegame.h.
#ifndef MENUPENDING_H
#define MENUPENDING_H

#include <stdint.h>

struct RwCamera;
struct SelectSceneRecord;

#include "savegame.h"

void CharacterSelectReset(SelectSceneRecord *scene);
void CharacterSelectUpdate(SelectSceneRecord *scene);
void CharacterSelectRender(SelectSceneRecord *scene, RwCamera *camera);

#endif
