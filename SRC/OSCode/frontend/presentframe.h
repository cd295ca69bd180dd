// presentframe.h -- the frame's drawing over the 3D views: the pause request,
// the screen fades under and over the menus, the head-up display, the menu
// overlay's open and close transitions (sliding items, blended colours, the
// menu's dimming), the menu pages, the idle attract demos; applying the open
// menu's choices to the scene; and the character portraits.
#ifndef PRESENTFRAME_H
#define PRESENTFRAME_H

#include <stdint.h>

#include "kit.h"

struct AntModel;

enum { MENU_SLIDE_ITEMS = 8 };

extern int32_t MenuRowSlide[MENU_SLIDE_ITEMS];   // items' horizontal offsets, virtual units
extern float MenuFadeAlpha;                      // share of the menu dimming, 0..1
extern RwRGBA ShownBackdropColours[3], ShownTitleColour, ShownFadeColour;
extern int32_t ShownItemCount;
extern int32_t DemoCycle;                        // the attract demo last started from the idle menu
extern int32_t WinningPlayer;                    // the human player who won the last multiplayer race
extern int32_t SaveDeviceStatus, SaveDeviceSlot;
extern int32_t PlayerSlot[4];

void PresentFrameClearState(void);
// The frame's entry, in the overlay pass of the main camera.
void PresentFrame(void);
// The head-up display, the menu transitions and the menu pages for dt sim ticks.
void PresentMenusAndHud(int dt);
// Advances the fade of a layer (0 under the menus, 1 over them) and draws it.
void UpdateScreenFade(int layer, int frameTime);
// One full-screen quad of a colour, alpha blended.
void DrawScreenFade(RwRGBA colour);
// A menu script colour word (0xAABBGGRR) as a colour.
RwRGBA MenuColour(uint32_t word);
// An item's offset while the overlay opens (open clock) and closes (close clock).
int32_t MenuOpeningSlide(int32_t clock, int item);
int32_t MenuClosingSlide(int32_t clock, int item);
void DrawMultiplayerSelectPanels(void);
// A player's panel colour in the multiplayer select (pulsing while not ready).
RwRGBA SelectPanelColour(int player, int32_t frameCount);
void ClearPlayerSelections(void);
void ReloadChangedAssets(void);
// The winner's portrait after a multiplayer race.
void DrawRaceMugs(void);
// A character's portrait in a rectangle given as fractions of the screen.
void DrawMug(const AntModel *model, float left, float top, float right, float bottom);

#endif
