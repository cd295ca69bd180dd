// presentframe.cpp -- the frame over the views. The menu clocks run in sim
// ticks; the fades count a frame of more than 180 ticks as 50. While a menu
// holds the race the racers' clocks leave its time out (once, through the
// paused ticks of their track states).
#include "presentframe.h"

#include "charselect.h"
#include "hud.h"
#include "intface.h"
#include "loadscreen.h"
#include "menudraw.h"
#include "menupending.h"
#include "menumodel.h"
#include "menus.h"
#include "present.h"
#include "trackpics.h"

#include "course/course.h"
#include "effects/effects.h"
#include "racers/antmodels.h"
#include "racers/cameramodes.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclerender.h"
#include "racers/vehicleupdate.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "base/text.h"

#include <math.h>
#include <string.h>

// Runs once a frame over the 3D views and draws the fades, the head-up display and the open menu.
// PresentFrame fades layer 0, moves the menu transition on and draws the pages, then fades layer 1
// on top. MoveMenuState drives it all: it turns the requests in MenuState into running clocks, and
// the slide offsets, dimming and blended colours are worked out from those clocks.
// ReloadChangedAssets is a separate entry that builds the vehicle or character scene of a fully
// open menu and writes the player's choice back into the menu's script.
int32_t MenuRowSlide[MENU_SLIDE_ITEMS];
float MenuFadeAlpha;
RwRGBA ShownBackdropColours[3], ShownTitleColour, ShownFadeColour;
int32_t ShownItemCount;
int32_t DemoCycle;
int32_t WinningPlayer;
int32_t SaveDeviceStatus, SaveDeviceSlot;
int32_t PlayerSlot[4];

// Zero is the cleared value for all of this state except PlayerSlot, which ClearPlayerSelections
// sets to -1.
void PresentFrameClearState(void)
{
    memset(MenuRowSlide, 0, sizeof(MenuRowSlide));
    MenuFadeAlpha = 0.0f;
    memset(ShownBackdropColours, 0, sizeof(ShownBackdropColours));
    ShownTitleColour = ShownFadeColour = RwRGBA{0, 0, 0, 0};
    ShownItemCount = DemoCycle = WinningPlayer = 0;
    SaveDeviceStatus = SaveDeviceSlot = 0;
    ClearPlayerSelections();
}

// The slot gets -1 because 0 is a valid index. The ready flags and marker motion are reset with
// it, so no player starts a new selection already confirmed.
void ClearPlayerSelections(void)
{
    for (int i = 0; i < 4; i++) {
        PlayerSlot[i] = -1;
        PlayerReady[i] = 0;
        MarkerBobDirection[i] = 0;
        MarkerBobPhase[i] = 0;
    }
}

// Red sits in the lowest byte, so 0x80FF0000 gives red 0, green 0, blue 255 and alpha 128.
// BlendColour reads the script words in the same byte order.
RwRGBA MenuColour(uint32_t word)
{
    return RwRGBA{(RwUInt8)(word & 0xFF), (RwUInt8)(word >> 8 & 0xFF), (RwUInt8)(word >> 16 & 0xFF),
                  (RwUInt8)(word >> 24)};
}

// ---------------------------------------------------------------- quads

static intptr_t GetState(RwInt32 state)
{
    // Starting from null gives a defined 0 should the call leave the value, or part of it,
    // unwritten.
    void *value = nullptr;
    RwRenderStateGet(state, &value);
    return (intptr_t)value;
}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// The render states a screen quad changes, kept to be put back.
struct SavedQuadStates {
    // The shade mode is not among these; DrawScreenFade, which changes it, sets it back itself.
    intptr_t cull, raster, zTest, vertexAlpha, filter;
};

// The values are listed in the order of the struct's fields, so a new field needs its entry at the
// same position here and a line in RestoreQuadStates.
static SavedQuadStates SaveQuadStates(void)
{
    return {GetState(rwRENDERSTATECULLMODE), GetState(rwRENDERSTATETEXTURERASTER),
            GetState(rwRENDERSTATEZTESTENABLE), GetState(rwRENDERSTATEVERTEXALPHAENABLE),
            GetState(rwRENDERSTATETEXTUREFILTER)};
}

static void RestoreQuadStates(const SavedQuadStates &s)
{
    SetState(rwRENDERSTATECULLMODE, s.cull);
    SetState(rwRENDERSTATETEXTURERASTER, s.raster);
    SetState(rwRENDERSTATEZTESTENABLE, s.zTest);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, s.vertexAlpha);
    SetState(rwRENDERSTATETEXTUREFILTER, s.filter);
}

// Packs to 0xAARRGGBB for the vertex colours, which is not the byte order of the menu script
// words. The portrait grey {200, 200, 200, 255} becomes 0xFFC8C8C8.
static RwUInt32 Argb(RwRGBA c)
{
    return (RwUInt32)c.alpha << 24 | (RwUInt32)c.red << 16 | (RwUInt32)c.green << 8 | c.blue;
}

// The corners are top-left, top-right, bottom-left and bottom-right, and the two triangles share
// the diagonal from corner 0 to corner 3. With the Z test off, the quad covers whatever has been
// drawn before it, so the caller's drawing order decides what is dimmed.
void DrawScreenFade(RwRGBA colour)
{
    static RwImVertexIndex indices[6] = {0, 1, 3, 0, 2, 3};
    float w = (float)ScreenWidth, h = (float)ScreenHeight;
    RwUInt32 argb = Argb(colour);
    RwIm2DVertex v[4] = {{0, 0, 0, 0, argb, 0, 0}, {w, 0, 0, 0, argb, 0, 0},
                         {0, h, 0, 0, argb, 0, 0}, {w, h, 0, 0, argb, 0, 0}};
    SavedQuadStates saved = SaveQuadStates();
    // The two triangles wind in opposite directions, so with either culling mode on, half the
    // screen would stay uncovered.
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    SetState(rwRENDERSTATETEXTURERASTER, 0);
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEFLAT);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
    // Goes to Gouraud whatever the mode was before, since SaveQuadStates does not record it.
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
    RestoreQuadStates(saved);
}

// A portrait quad in pixels: corners top-left, bottom-left, bottom-right,
// top-right, grey, with or without its texture; drawn from both sides, as
// its winding faces away from the screen.
static void DrawPortraitQuad(RwTexture *texture, float left, float top, float right, float bottom)
{
    static RwImVertexIndex indices[6] = {0, 1, 2, 0, 2, 3};
    RwUInt32 grey = Argb(RwRGBA{200, 200, 200, 255});
    // The Z test is not switched off here, so the quad is put at the near plane to stand in front
    // of the scene.
    float z = RwIm2DGetNearScreenZ();
    RwIm2DVertex v[4] = {{left, top, z, 1, grey, 0, 0}, {left, bottom, z, 1, grey, 0, 1},
                         {right, bottom, z, 1, grey, 1, 1}, {right, top, z, 1, grey, 1, 0}};
    SavedQuadStates saved = SaveQuadStates();
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    // A null raster still draws the quad, as a plain grey rectangle, so a missing portrait leaves
    // a visible panel.
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)(texture ? texture->raster : nullptr));
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
    RestoreQuadStates(saved);
}

// The names are in character index order. Null comes back for an index outside 0..5, for an
// unloaded dictionary and for a name it does not hold; DrawPortraitQuad copes with null.
static RwTexture *MugTexture(int character)
{
    static const char *names[6] = {"pellmug", "rillamug", "dovramug", "gosselmug", "velkormug", "hanrikmug"};
    if (character < 0 || character >= 6 || !PermTexDictionary)
        return nullptr;
    return RwTexDictionaryFindNamedTexture(PermTexDictionary, names[character]);
}

// Without a menu the portrait stands still at its place. Under a menu it stays hidden until the
// slide clock reaches 800, then comes in from 256 pixels to the left and is at rest from 1312.
void DrawMug(const AntModel *model, float left, float top, float right, float bottom)
{
    int character = model ? AntModelCharacter(model) : -1;
    if (character < 0 || character >= 6)
        return;
    float shift = 0.0f;
    if (MenuState != 0) {
        if (MenuSlideClock < 800)
            return;
        // One pixel for two ticks: at clock 1000 the slide is 100 and the shift 156.
        int slide = (MenuSlideClock - 800) / 2;
        shift = (float)(256 - (slide < 256 ? slide : 256));
    }
    float w = (float)ScreenWidth, h = (float)ScreenHeight;
    DrawPortraitQuad(MugTexture(character), left * w - shift, top * h, right * w - shift, bottom * h);
}

// Uses the WinningPlayer that the multiplayer results table stores. It opens and closes its own
// update of the main camera, so it must be called outside any other camera update.
void DrawRaceMugs(void)
{
    if (!RaceOver || MenuState != 0 || PlayerCount < 2)
        return;
    // PlayerCount alone is not enough of a bound, as the players' tables here have four entries.
    if (WinningPlayer < 0 || WinningPlayer >= PlayerCount || WinningPlayer >= 4)
        return;
    int character = PlayerCharacters[WinningPlayer];
    if (character < 0 || character >= 6 || !MainCamera)
        return;
    if (!RwCameraBeginUpdate(MainCamera))
        return;
    DrawPortraitQuad(MugTexture(character), 41.0f * ScreenScaleX, 32.14f * ScreenScaleY, 212.5f * ScreenScaleX,
                     152.0f * ScreenScaleY);
    RwCameraEndUpdate(MainCamera);
}

// ---------------------------------------------------------------- fades

void UpdateScreenFade(int layer, int frameTime)
{
    // Zero and negative times are replaced too, so a fade moves on even when the clock reports no
    // time.
    if (frameTime <= 0 || frameTime > 180)
        frameTime = 50;
    // the challenge browser's shown position follows its target
    float gap = ChallengeBrowserTarget - ChallengeBrowserPosition;
    // The snap band is wide enough to end the motion: the longest step is 0.18, so from a gap of
    // just over 0.125 the position overshoots by less than 0.055, and the next call snaps it to
    // the target. This part stands before the layer test, so it runs for both layers.
    if (gap > -0.125f && gap < 0.125f)
        ChallengeBrowserPosition = ChallengeBrowserTarget;
    else
        ChallengeBrowserPosition += gap > 0.0f ? frameTime / 1000.0f : -frameTime / 1000.0f;
    // Layer 0 serves modes 1 and 3, layer 1 modes 2 and 4. PresentFrame calls both, and the mode
    // picks the one that acts, so FadeTimer moves once a frame.
    int up = layer == 0 ? 1 : 2, down = layer == 0 ? 3 : 4;
    if (FadeMode == up) {
        // A full fade takes 765000 / 200 = 3825 ticks. The mode is not cleared at either end, so a
        // finished fade out goes on painting black until FadeMode is changed elsewhere.
        FadeTimer += 200 * frameTime;
        if (FadeTimer > FADE_LEVEL_BLACK)
            FadeTimer = FADE_LEVEL_BLACK;
    } else if (FadeMode == down) {
        FadeTimer -= 200 * frameTime;
        if (FadeTimer < 0)
            FadeTimer = 0;
    } else {
        return;
    }
    // Dividing by 3000 maps 0..765000 to alpha 0..255; halfway, 382500 gives 127.
    DrawScreenFade(RwRGBA{0, 0, 0, (RwUInt8)(FadeTimer / 3000)});
}

// ---------------------------------------------------------------- the overlay

int32_t MenuOpeningSlide(int32_t clock, int item)
{
    // Item 0 waits 100 ticks and each later item 200 more, so the rows come in one after the
    // other. Until its turn an item stays at -640, off the left edge.
    int d = clock - 100 - 200 * item;
    if (d < 0)
        d = 0;
    // About a quarter turn in radians, so each phase follows the sine from 0 to 1 and slows down
    // towards its end.
    double q = 1.5708;
    // Three phases join without a jump: -640 to 20, back to -10, then to rest at 0 when d reaches
    // 2000. Item 3 at clock 1000 has d = 300 and stands at -273.
    if (d < 800)
        return (int32_t)(sin(d * q / 800) * 660 - 640);
    if (d < 1600)
        return (int32_t)(20 - sin((d - 800) * q / 800) * 30);
    return (int32_t)(sin(((d < 2000 ? d : 2000) - 1600) * q / 400) * 10 - 10);
}

int32_t MenuClosingSlide(int32_t clock, int item)
{
    // Closing has no opening delay. An item first moves 20 to the right, then leaves to -640 and
    // stays there: item 2 at clock 1600 has d = 1200 and stands at -446.
    int d = clock - 200 * item;
    if (d < 0)
        d = 0;
    double q = 1.5708;
    if (d < 800)
        return (int32_t)(sin(d * q / 800) * 20);
    if (d < 1600)
        return (int32_t)(20 - sin((d - 800) * q / 800) * 660);
    return -640;
}

// A clock of 0 is stopped and stays so, which is why clocks are started at 1. A running clock
// stops rising at MENU_CLOCK_END and so cannot overflow.
static void AdvanceClock(int32_t *clock, int dt)
{
    if (*clock != 0 && *clock < MENU_CLOCK_END)
        *clock = *clock + dt < MENU_CLOCK_END ? *clock + dt : MENU_CLOCK_END;
}

// State 1 asks for opening and becomes 2, then 5 when open; state 3 asks for closing and becomes
// 4, then 0 when no menu is left. A request is taken up and its clock advanced in the same call,
// so the first frame already shows motion.
static void MoveMenuState(int dt)
{
    if (MenuState == 1) {
        MenuState = 2;
        MenuOpenClock = 1;
        MenuCloseClock = MenuSlideClock = 0;
    } else if (MenuState == 3) {
        MenuState = 4;
        // The open clock must go back to 0 here: it stays at 800 or more while the menu is open,
        // and the test below would otherwise end the closing at once.
        MenuOpenClock = MenuSlideClock = 0;
        MenuCloseClock = 1;
    }
    AdvanceClock(&MenuOpenClock, dt);
    AdvanceClock(&MenuCloseClock, dt);
    AdvanceClock(&MenuSlideClock, dt);
    ChallengeMenuTimer = MenuSlideClock;
    // The open state comes at 800, before the rows have settled; row 0 comes to rest at 2100. The
    // offsets follow the clock and not the state, so the slide carries on.
    if (MenuOpenClock >= 800 || MenuCloseClock >= 2600) {
        if (MenuState == 2)
            MenuState = 5;
        else if (MenuState == 4)
            MenuState = 0;
    }
}

// At t = 1 the result is the top row's byte and at 0 the previous row's, with the fraction
// dropped: 200 over 100 at 0.25 gives 125.
static uint8_t Blend(uint32_t top, uint32_t previous, int shift, float t)
{
    return (uint8_t)((float)(top >> shift & 0xFF) * t + (float)(previous >> shift & 0xFF) * (1.0f - t));
}

static RwRGBA BlendColour(uint32_t top, uint32_t previous, float t)
{
    return RwRGBA{Blend(top, previous, 0, t), Blend(top, previous, 8, t), Blend(top, previous, 16, t),
                  Blend(top, previous, 24, t)};
}

static void SpecialPages(int menu)
{
    // The check stands before the switch, so a page of this list draws with the status found this
    // frame.
    if (menu == MENU_SAVE_SLOT || menu == MENU_NAME_ENTRY || menu == 21)
        SaveDeviceStatus = CheckSaveDevice(SaveDeviceSlot);
    switch (menu) {
    case MENU_LOAD_SLOT: DrawSaveBlockInfo(MenuRows[0].highlight, 0); break;
    case MENU_SAVE_SLOT: DrawSaveBlockInfo(MenuRows[0].highlight, 1); break;
    case MENU_SAVE_ERROR:
    case MENU_SAVE_DEVICE: DrawSaveScreen(SaveDeviceStatus); break;
    case MENU_MULTI_CHARACTER: DrawMultiplayerSelectPanels(); break;
    case MENU_SAVE_SCREEN: DrawScreenFrame(); break;
    default: break;
    }
}

// The order matters: the paused time is booked with the state as the frame found it, then the
// state moves, and a menu that has just finished closing returns before anything of it is drawn.
void PresentMenusAndHud(int dt)
{
    if (LoadingScreenMode > 0)
        DrawHud();
    if (EndGameActive == 1)
        DrawSaveScreenPanels(EndGameSeconds);
    // the racers' clocks stand still under a menu
    if (MenuState != 0 && RacersFrozen == 0)
        for (int i = 0; i < RACER_COUNT_MAX; i++) {
            // Both track states of a racer get the time, so it does not matter here whether the
            // race is driven or run on foot.
            Vehicles[i].trackState.pausedTicks += (uint32_t)FrameTicks;
            Ants[i].trackState.pausedTicks += (uint32_t)FrameTicks;
        }
    MoveMenuState(dt);
    AmbienceSilenced = PauseMenuShown();
    if (MenuState == 0) {
        TitlePageShown = 0;
        ChallengeMenuShown = 0;
        return;
    }
    MenuParseData(0);
    ShownItemCount = MenuRows[0].itemCount;
    ShownChallengeCount = CountShownChallenges();
    // The row the transition comes from, or 0 when there is none. With 0 the top row is blended
    // with itself, so the code below needs no separate case.
    int q = 0;
    // The row index and its script are checked because the row is parsed and read during the first
    // 800 ticks of the slide.
    if (MenuSlideClock != 0 && MenuSlideClock < 800 && MenuTransitionRow > 0 &&
        MenuTransitionRow < MENU_ROW_SLOTS && MenuRows[MenuTransitionRow].script) {
        MenuParseData(MenuTransitionRow);
        q = MenuTransitionRow;
    }
    const MenuRow &top = MenuRows[0], &from = MenuRows[q];
    // Runs from 0 to 1 over 800 ticks, so clock 400 gives 0.5. A stopped clock gives 0, which
    // picks the from row, and that is then the top row itself.
    float t = (float)(MenuSlideClock < 800 ? MenuSlideClock : 800) * 0.00125f;
    for (int k = 0; k < 3; k++)
        ShownBackdropColours[k] = BlendColour(top.backdropColours[k], from.backdropColours[k], t);
    ShownFadeColour = BlendColour(top.fadeColour, from.fadeColour, t);
    // The title colour is not blended: it keeps the old row's colour until the slide reaches 800,
    // then changes at once.
    ShownTitleColour = MenuColour(from.titleColour);
    MenuSetOptionStates(q);
    if (MenuOpenClock != 0) {
        // The dimming is full after 400 ticks. The open clock stays above 0 while the menu is
        // open, so this block keeps the share at 1 and the rows at their places.
        MenuFadeAlpha = (float)(MenuOpenClock < 400 ? MenuOpenClock : 400) / 400.0f;
        for (int i = 0; i < MENU_SLIDE_ITEMS; i++)
            MenuRowSlide[i] = MenuOpeningSlide(MenuOpenClock, i);
    }
    if (MenuCloseClock != 0) {
        // The clamp holds the dimming full until 2200, while rows are still leaving, and takes it
        // to 0 at 2600, when MoveMenuState ends the closing; 2400 gives 0.5.
        int c = MenuCloseClock < 2200 ? 2200 : (MenuCloseClock > 2600 ? 2600 : MenuCloseClock);
        MenuFadeAlpha = (float)(2600 - c) / 400.0f;
        for (int i = 0; i < MENU_SLIDE_ITEMS; i++)
            MenuRowSlide[i] = MenuClosingSlide(MenuCloseClock, i);
    }
    RwRGBA dim = ShownFadeColour;
    float alpha = dim.alpha * MenuFadeAlpha;
    dim.alpha = (RwUInt8)(alpha > 255.0f ? 255.0f : alpha);
    // Drawn before the menu layers, so it dims the view and not the menu.
    DrawScreenFade(dim);
    MenuDraw(q, 2);
    DrawMenuLayerBack(q);
    DrawMenuLayerFront(q);
    MenuDraw(q, 3);
    int menu = MenuOnTop();
    SpecialPages(menu);
    // The idle time is zeroed first, so one demo starts for each full wait. The cycle runs 1, 2,
    // 3, 0 and moves on even when no hook is set.
    if (menu == MENU_MAIN && MenuSeconds > MenuIdleLimit) {
        MenuSeconds = 0.0f;
        DemoCycle = (DemoCycle + 1) & 3;
        if (MenuHooks.startDemo)
            MenuHooks.startDemo(DemoCycle);
    }
}

// One human player's new press is enough. The end-of-game display, a pending challenge and the
// four listed game types refuse it, whoever pressed.
static int PauseRequested(void)
{
    int pressed = 0;
    for (int p = 0; p < PlayerCount && p < HUMAN_PLAYERS; p++)
        pressed |= CONTROL_NEW(p, pause) ? 1 : 0;
    int type = GameType;
    if (EndGameSeconds > 0.0f || ChallengePending || type == 28 || type == 48 || type == 68 || type == 88)
        return 0;
    return pressed;
}

void PresentFrame(void)
{
    // With a menu already in any state the press is ignored, so a menu in transition is not
    // interrupted.
    if (PauseRequested() && MenuState == 0)
        InitiatePauseMenu();
    // Layer 0 comes before the menus and leaves them bright; the call for layer 1 at the end
    // covers them too. Both stand outside the test between them, so a fade keeps running while
    // loading, when the menu clocks stand still.
    UpdateScreenFade(0, FrameTime);
    if (MainState != MAIN_LOAD && ChallengePending != 1)
        PresentMenusAndHud(FrameTime);
    UpdateScreenFade(1, FrameTime);
}

// ---------------------------------------------------------------- the multiplayer select

RwRGBA SelectPanelColour(int player, int32_t frameCount)
{
    static const RwRGBA colours[4] = {{255, 255, 255, 255}, {255, 64, 64, 255}, {64, 255, 64, 255}, {64, 64, 255, 255}};
    RwRGBA c = colours[player & 3];
    if (PlayerReady[player & 3])
        return c;
    // The product is unsigned and masked, so the index stays inside the table when the frame count
    // wraps. The mask needs a table size that is a power of two.
    float sine = SineTable[(uint32_t)frameCount * 32u & (SINE_TABLE_SIZE - 1)];
    // With a sine of -1 to 1 this swings between 127 and 255. It replaces the channels that are at
    // full strength, so a red panel pulses in red while its 64s stay.
    RwUInt8 pulse = (RwUInt8)(191 + (int)(64.0f * sine));
    if (c.red == 255)
        c.red = pulse;
    if (c.green == 255)
        c.green = pulse;
    if (c.blue == 255)
        c.blue = pulse;
    return c;
}

// Each player's panel and the name of the racer the player has highlighted:
// player 1 top left; player 2 below it in a two-player game, else top right;
// players 3 and 4 below. The names of the right-hand panels end at their x.
void DrawMultiplayerSelectPanels(void)
{
    // Positions are in virtual units of a 640 by 480 screen. The models need them scaled to
    // pixels, while DrawTextId takes them as they are.
    static const struct {
        int panelX, panelY, nameX, nameY, alignment;
    } places[5] = {{54, 108, 102, 140, TEXT_ALIGN_LEFT},
                   {54, 352, 102, 384, TEXT_ALIGN_LEFT},   // player 2 of two
                   {536, 108, 528, 140, TEXT_ALIGN_RIGHT}, // player 2 of three or four
                   {54, 352, 102, 384, TEXT_ALIGN_LEFT},
                   {536, 352, 528, 384, TEXT_ALIGN_RIGHT}};
    int players = PlayerCount < 1 ? 1 : (PlayerCount > 4 ? 4 : PlayerCount);
    const RwRGBA white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    for (int p = 0; p < players; p++) {
        // With two players the places are 0 and 1; with three or four they are 0, 2, 3 and 4.
        const auto &at = places[p == 0 ? 0 : (p == 1 && players == 2 ? 1 : p + 1)];
        RwRGBA colour = SelectPanelColour(p, FrameCount);
        int x = (int)((float)at.panelX * ScreenScaleX), y = (int)((float)at.panelY * ScreenScaleY);
        DrawInterfaceModel(EButtonModel, colour, 0, x, y, 20, -10, 20, -10, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(EButtonModel, white, 1, x, y, 20, -10, 20, -10, INTERFACE_TEXTURE_IFOUTER);
        // black over the bar: the name, in the player's colour, stands on it
        DrawInterfaceModel(EButtonModel, black, 2, x, y, 20, -10, 20, -10, INTERFACE_TEXTURE_NONE);
        int slot = MenuRows[0].dataoptionhighlighted[p];
        // The highlight is a position in the menu, not a character, and is clamped to 0..5 before
        // the lookup. The character's name is then text 429 plus its index.
        int character = MenuCharacterOrder[slot < 0 ? 0 : (slot > 5 ? 5 : slot)];
        DrawTextId(429 + character, (float)at.nameX, (float)at.nameY, at.alignment, colour, 2.0f, -1.0f);
    }
}

// ---------------------------------------------------------------- the scene under the menus

// The highlighted vehicle in one view: turning slowly at the preview place
// when a car slot holds it, else a puff while car slot 4 is rebuilt with it.
static void ShowPreviewVehicle(int view, int vehicleType, float zoom)
{
    int slot = -1;
    for (int k = 0; k < RACER_COUNT_MAX && slot < 0; k++)
        if (Vehicles[k].vehicleType == vehicleType)
            slot = k;
    if (slot < 0) {
        RwV3d puff = {-38.0f, 0.5f, -26.0f};
        // The value swings between 0.25 and 0.75 with the frame count, so the puff varies from
        // frame to frame.
        EffectsTriggerEffect(-1, puff, SineTable[(uint32_t)FrameCount * 6u & (SINE_TABLE_SIZE - 1)] / 4.0f + 0.5f,
                             nullptr);
        EffectsSetUp();
        BatchEffectSprites(view, zoom);
        // The racer is detached before the car goes, and slot 4 is emptied before it is loaded
        // again. This call draws the puff alone; a later search that finds the type in slot 4
        // draws the car.
        RacerDetachFromVehicle(view);
        DebugPrintf("\nDestroying car[%d] which is of type %d.\n", 4, (int)Vehicles[4].vehicleType);
        VehicleDestroy(4);
        DebugPrintf("Destroyed Car %d, reloading car %d with car vehicle type %d\n", 4, 4, vehicleType);
        VehicleLoad(4, vehicleType);
        return;
    }
    Vehicle *car = &Vehicles[slot];
    if (car->rootFrame) {
        // a swing between 26 and 154 degrees every 256 frames
        int p = (int)((uint32_t)FrameCount & 255) * 256 / 255;
        // Folds the ramp 0..256 into a rise and a fall, so 200 becomes 56 and the car turns back
        // without a jump.
        if (p > 128)
            p = 256 - p;
        // Maps p from 0..128 to about -90..90 degrees in radians. At p = 96 that is 45 degrees,
        // and the car is turned to about 135.
        float a = (float)(2 * p - 128) * 90.0f / 128.0f / 360.0f * 6.28f;
        static const RwV3d up = {0.0f, 1.0f, 0.0f};
        RwV3d at = {-38.0f, 0.0f, -26.0f};
        RwFrameSetIdentity(car->rootFrame);
        // The turn replaces the matrix and the move is added after it, so the car turns about its
        // own origin. In the other order it would circle the world's origin.
        RwFrameRotate(car->rootFrame, &up, 90.0f + 64.0f * sinf(a), rwCOMBINEREPLACE);
        RwFrameTranslate(car->rootFrame, &at, rwCOMBINEPOSTCONCAT);
    }
    car->speed = 0.0f;
    car->ghostFlag = 0;
    car->previewWord = 1;
    VehicleUpdateVisuals(car, 60, slot);
    VehicleRender(car, slot, 0);
}

// A view's camera set by hand: its zoom, where it stands, its pitch and heading.
static void PlaceViewCamera(ViewData *view, float zoom, RwV3d position, float pitch, float heading)
{
    // The zoom is stored before the view window is set, and the place and angles before the frame
    // is updated, since both calls are handed just the view to work from.
    view->zoom = zoom;
    CameraSetViewWindow(view);
    view->position = position;
    view->pitch = pitch;
    view->yaw = heading;
    CameraUpdateFrame(view);
}

// Menu 12's scene: every view looks at the preview place from one camera.
static void VehiclePreview(int vehicleType)
{
    ViewCount = PlayerCount < 1 ? 1 : (PlayerCount > VIEW_COUNT_MAX ? VIEW_COUNT_MAX : PlayerCount);
    SetUpSplitScreen();
    // Views beyond the last racer follow that racer: with four views and two racers, views 2 and 3
    // use racer 1.
    for (int v = 0; v < ViewCount; v++)
        UpdateViewCamera(&Views[v], v < RacerCount ? v : RacerCount - 1);
    RpWorld *world = CurrentCourse ? CurrentCourse->world : nullptr;
    RwRGBA black = {0, 0, 0, 255};
    for (int v = 0; v < ViewCount; v++) {
        ViewData *view = &Views[v];
        if (!view->camera)
            continue;
        // Overrides what UpdateViewCamera has just set up, so it has to come after that loop.
        PlaceViewCamera(view, 1.2f, RwV3d{-36.0f, 0.75f, -26.0f}, 7.5f, 270.0f);
        RwCameraClear(view->camera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        // The camera is in the world just for its own drawing. The removal stands outside the
        // update test, so the pair stays balanced when the update cannot begin.
        if (world)
            RpWorldAddCamera(world, view->camera);
        if (RwCameraBeginUpdate(view->camera)) {
            ResetSpriteBatch();
            // The car needs the depth test and depth writes, whatever the drawing before it left
            // behind.
            SetState(rwRENDERSTATEZTESTENABLE, 1);
            SetState(rwRENDERSTATEZWRITEENABLE, 1);
            SetState(rwRENDERSTATEFOGENABLE, 0);
            ShowPreviewVehicle(v, vehicleType, view->zoom);
            RwCameraEndUpdate(view->camera);
        }
        if (world)
            RpWorldRemoveCamera(world, view->camera);
    }
}

// Menu 12: the highlighted vehicle moves on to one the challenge permits (one
// turn at most: with none permitted it stays and nothing is shown), then the
// item shows it, its action carries it and the views preview it.
static void VehicleChoice(MenuRow *top)
{
    MenuToken choices;
    if (!MenuFindChoices(top->script, &choices))
        return;
    // Operand 0 is the stated count, followed by pairs of a text id and a vehicle type. Seven
    // operands hold (7 - 1) / 2 = 3 pairs, and the smaller of the two counts keeps the reads
    // inside the operands.
    int pairs = (choices.operandCount - 1) / 2;
    int count = (int32_t)choices.operands[0] < pairs ? (int32_t)choices.operands[0] : pairs;
    if (count <= 0)
        return;
    const ChallengeRecord &record = CurrentChallengeTable[CurrentChallengeIndex & (CHALLENGE_TABLE_SIZE - 1)];
    // Points into the row itself, so skipping a vehicle that is not permitted moves the player's
    // highlight too.
    int32_t *choice = &top->dataoptionhighlighted[0];
    if (*choice < 0 || *choice >= count)
        *choice = 0;
    for (int tries = 0; tries < count; tries++) {
        uint32_t value = choices.operands[2 + 2 * *choice];
        int permitted = 0;
        for (uint8_t allowed : record.allowedVehicles)
            permitted |= allowed == value;
        if (permitted) {
            // Both pointers lead into the menu's script, which is changed in place. Text and
            // action must be written from the same pair, or the menu would name one vehicle and
            // choose another.
            uint32_t *text = MenuFindItemText(top->script), *action = MenuFindAction(top->script, 0);
            if (text)
                text[0] = choices.operands[1 + 2 * *choice];
            if (action)
                action[1] = value;
            VehiclePreview((int)value);
            return;
        }
        *choice = (*choice + 1) % count;
        DebugPrintf("count = %d\n", tries + 1);
    }
}

// Shows the select scene in one full view. The camera is set and cleared first, the scene then
// gets the highlights and is updated, and it is rendered last, so the picture shows this frame's
// choices.
static void CharacterChoiceScene(MenuRow *top, int menu)
{
    ChallengeMenuShown = 0;
    ViewCount = 1;
    SetUpSplitScreen();
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
        UpdateViewCamera(&Views[v], v < RacerCount ? v : RacerCount - 1);
    if (menu == MENU_MULTI_CHARACTER) {
        // the players' scene is seen whole from one place: the scene leaves
        // the camera alone when several choose
        PlaceViewCamera(&Views[0], 1.0f, RwV3d{-0.1f, 1.25f, 2.0f}, 23.0f, 180.0f);
        SelectScene.zoom = 1.0f;
    }
    RwRGBA black = {0, 0, 0, 255};
    if (Views[0].camera)
        RwCameraClear(Views[0].camera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    FullScreenMenuShown = 1;
    uint32_t *text = MenuFindItemText(top->script);
    if (text && menu == MENU_CHARACTER) {
        int position = top->dataoptionhighlighted[0];
        int character = position >= 0 && position < 6 ? MenuCharacterOrder[position] : 0;
        // A locked character shows text 507 in place of its name; the text goes into the script,
        // as in VehicleChoice.
        text[0] = CharacterLocks[character] ? 507u : (uint32_t)(429 + character);
    }
    for (int p = 0; p < SELECT_PLAYERS; p++)
        SelectScene.choices[p] = top->dataoptionhighlighted[p];
    CharacterSelectSetActive(&SelectScene, PlayerCount);
    CharacterSelectUpdate(&SelectScene);
    // Zero means that nothing has been confirmed. A single player's time then runs on to 3 seconds
    // before the next menu opens; with several players it opens at once.
    if (SelectConfirmTime != 0.0f) {
        if (menu == MENU_CHARACTER)
            SelectConfirmTime += FrameSeconds;
        if (menu == MENU_MULTI_CHARACTER || SelectConfirmTime >= 3.0f) {
            TrackPicturesLoad(menu == MENU_CHARACTER ? PlayerCharacters[0] : TRACK_PICS_MULTI);
            const uint32_t *action = MenuFindAction(top->script, top->highlight);
            // Cleared before the menu is opened, so one confirmation opens one menu, and cleared
            // even when the item has no action.
            SelectConfirmTime = 0.0f;
            if (action)
                InitiateMenu((int32_t)action[1]);
        }
    }
    CharacterSelectRender(&SelectScene, Views[0].camera);
}

// Acts on a fully open menu alone, not during its transitions. The full-screen flag is dropped at
// each call and raised again by the menus handled here, so it falls by itself when they close.
void ReloadChangedAssets(void)
{
    FullScreenMenuShown = 0;
    if (MenuState != 5 || !MenuRows[0].script)
        return;
    MenuRow *top = &MenuRows[0];
    int menu = MenuOnTop();
    switch (menu) {
    case MENU_VEHICLE:
        FullScreenMenuShown = 1;
        ChallengeMenuShown = 0;
        VehicleChoice(top);
        break;
    case MENU_CHARACTER:
    case MENU_MULTI_CHARACTER: CharacterChoiceScene(top, menu); break;
    default: break;
    }
}
