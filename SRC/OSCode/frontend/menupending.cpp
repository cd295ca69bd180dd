// menupending.cpp -- the stand-ins of menupending.h.
#include "menupending.h"

#include "charselect.h"

int SaveBlockName(int, char *) { return 0; }
int SaveBlockLastCharacter(int) { return 0; }
int CheckSaveDevice(int) { return 1; }
void DrawSaveScreenPanels(float) {}
void DrawSaveBlockInfo(int, int) {}
void DrawSaveScreen(int) {}
void DrawMultiplayerStandings(void) {}
void CharacterSelectReset(SelectSceneRecord *) {}
void CharacterSelectUpdate(SelectSceneRecord *) {}
void CharacterSelectRender(SelectSceneRecord *, RwCamera *) {}
