// menupending.h -- stand-ins, with their final signatures, for what the menus
// call in modules still to be written: the save blocks
// and their pages, the multiplayer standings and the character select scene. Each
// draws nothing and answers as an empty game would (no named save
// block, the save device present).
#ifndef MENUPENDING_H
#define MENUPENDING_H

#include <stdint.h>

struct RwCamera;
struct SelectSceneRecord;

// Copies at most 12 letters of a save block's name into letters (no
// terminator) and gives their count; 0 for an empty or unknown block.
int SaveBlockName(int block, char *letters);
// The last highlighted character stored in a save block.
int SaveBlockLastCharacter(int block);
int CheckSaveDevice(int slot);
void DrawSaveScreenPanels(float seconds);
void DrawSaveBlockInfo(int block, int page);
void DrawSaveScreen(int status);

void DrawMultiplayerStandings(void);

void CharacterSelectReset(SelectSceneRecord *scene);
void CharacterSelectUpdate(SelectSceneRecord *scene);
void CharacterSelectRender(SelectSceneRecord *scene, RwCamera *camera);

#endif
