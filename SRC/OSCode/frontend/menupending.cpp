// menupending.cpp -- the stand-ins of menupending.h. The text pair is weak so
// the text module's own definitions take their place as soon as it has them.
#include "menupending.h"

#include "charselect.h"

__attribute__((weak)) float TextIdWidth(int, float) { return 0.0f; }

__attribute__((weak)) const int16_t *GetLocalisedText(int)
{
    static const int16_t empty[2] = {0, 0};
    return empty;
}

int SaveBlockName(int, char *) { return 0; }
int SaveBlockLastCharacter(int) { return 0; }
int CheckSaveDevice(int) { return 1; }
void DrawSaveScreenPanels(float) {}
void DrawSaveBlockInfo(int, int) {}
void DrawSaveScreen(int) {}
void DrawChallengePage(int, int) {}
void DrawSaveNameEntry(int, int) {}
void DrawMultiplayerStandings(void) {}
void CharacterSelectReset(SelectSceneRecord *) {}
void CharacterSelectUpdate(SelectSceneRecord *) {}
void CharacterSelectRender(SelectSceneRecord *, RwCamera *) {}
