// splithud.cpp -- the split-screen head-up display.
#include "splithud.h"

#include "digits.h"
#include "hud.h"
#include "menus.h"
#include "panels.h"
#include "presentframe.h"

#include "course/laps.h"
#include "course/positions.h"
#include "effects/spritestore.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/language.h"
#include "base/racers.h"
#include "base/text.h"

void SplitLapText(int laps, int raceLaps, char out[SPLIT_LAP_TEXT_BYTES])
{
    int n = laps + 1;
    if (n < 1)
        n = 1;
    if (n > raceLaps)
        n = raceLaps;
    out[0] = (char)('0' + HudLapDigit(n));
    out[1] = '/';
    out[2] = (char)('0' + HudLapDigit(raceLaps));
    out[3] = 0;
}

// A player's racer in the multiplayer types: the kart in 29 and 49, else on foot.
static int OnFootType(void) { return GameType == 69 || GameType == 89; }

static int SplitPosition(int racer)
{
    return OnFootType() ? AntRacePosition(&Ants[racer]) : VehicleRacePosition(&Vehicles[racer]);
}

static const TrackState *SplitTrack(int racer)
{
    return OnFootType() ? &Ants[racer].trackState : &Vehicles[racer].trackState;
}

// The ordinal, or the final place at the view's centre, and the lap text of
// the racer a view follows.
static void DrawPlayerFigures(int view, int racer, RwRGBA finishedColour, float ox, float oy, int ordinalCode,
                              float lx, float ly, int lapCode)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    RwRGBA colour = PlayerColour(view);
    int position = SplitPosition(racer);
    position = position < 0 ? 0 : (position > 7 ? 7 : position);
    const TrackState *track = SplitTrack(racer);
    if (track->finished) {
        const int32_t *r = Views[view].rect;
        PrintLocalisedText(111 + position, (float)r[0] + (float)r[2] / 2.0f, (float)r[1] + (float)r[3] / 2.0f,
                           TEXT_ALIGN_CENTRE, finishedColour, 20.0f);
    } else {
        char ordinal[8];
        NarrowLocalisedText(111 + position, ordinal, sizeof(ordinal));
        DrawDigits(ordinal, ox, oy, ordinalCode, &colour);
    }
    char laps[SPLIT_LAP_TEXT_BYTES];
    SplitLapText(track->laps, RaceLaps, laps);
    DrawDigits(laps, lx, ly, lapCode, &colour);
}

void DrawSplitScreenHud(void)
{
    if (CountLapNodes(0) <= 0 || MenuState != 0)
        return;
    if (PlayerCount == 2) {
        DrawHudPanels();
        DrawPlayerFigures(0, 0, HudYellow, 0.875f - 0.0585f, 0.61f, 4, 0.875f - 0.01933f, 0.55f, 1);
        DrawPlayerFigures(1, 1, HudYellow, 0.125f - 0.0585f, 0.12f, 3, 0.125f - 0.01933f, 0.06f, 1);
        return;
    }
    if (ScreenWidth <= 0 || ScreenHeight <= 0)
        return;
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++) {
        float x = (float)Views[v].rect[0] / ScreenWidth, y = 1.0f - (float)Views[v].rect[1] / ScreenHeight;
        float d1 = (v & 1) ? 0.39f : 0.1f, d2 = (v & 1) ? 0.38f : 0.08f;
        DrawPlayerFigures(v, Views[v].followedRacer, PlayerColour(v), x + d1, y - 0.13f, 1, x + d2, y - 0.42f, 5);
    }
}

void DrawHudPanels(void)
{
    if (PlayerCount > 2)
        return;
    float W = (float)ScreenWidth, H = (float)ScreenHeight;
    float w0 = (float)Views[0].rect[2], h0 = (float)Views[0].rect[3], y1 = (float)Views[1].rect[1];
    float s = ScreenScaleX, r = W - w0;
    float z = RwIm2DGetNearScreenZ();
    const RwUInt32 opaque = ColourArgb(RwRGBA{32, 0, 8, 255}), clear = ColourArgb(RwRGBA{32, 0, 8, 0});
    // each quad: near x, far x, top, bottom, and the colour at the far side
    const float quads[4][4] = {
        {w0, W, 0.0f, H - h0},
        {4.0f * s, r + 4.0f * s, y1, y1 + H - h0},
        {w0, w0 - r / 8.0f, 0.0f, H - h0},
        {r + 4.0f * s, r + 4.0f * s + r / 8.0f, y1, y1 + H - h0},
    };
    for (int q = 0; q < 4; q++) {
        RwUInt32 far = q < 2 ? opaque : clear;
        const float *e = quads[q];
        RwIm2DVertex *v = &SpriteVertexBuffer[4 * q];
        v[0] = {e[0], e[2], z, 1.0f, opaque, 0.0f, 0.0f};
        v[1] = {e[1], e[2], z, 1.0f, far, 2.0f, 0.0f};
        v[2] = {e[0], e[3], z, 1.0f, opaque, 0.0f, 2.0f};
        v[3] = {e[1], e[3], z, 1.0f, far, 2.0f, 2.0f};
    }
    RwTexture *texture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "ifouter") : nullptr;
    Saved2DStates saved = PanelStatesBegin(texture ? texture->raster : nullptr);
    Set2DState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSWRAP);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, SpriteVertexBuffer, 16, QuadIndices, 24);
    End2DStates(saved);
}

void DrawSplitScreenMugs(void)
{
    if (PlayerCount > 2 || ScreenWidth <= 0 || ScreenHeight <= 0)
        return;
    float W = (float)ScreenWidth, shift = MenuState != 0 ? 640.0f : 0.0f;
    float iw = InvScreenWidth, ih = InvScreenHeight;
    float left0 = 0.875f * W - 48.0f + shift, left1 = 0.125f * W - 48.0f + shift;
    DrawMug(Ants[0].model, left0 * iw, 40.0f * ih, (left0 + 96.0f) * iw, 136.0f * ih);
    DrawMug(Ants[1].model, left1 * iw, 260.0f * ih, (left1 + 96.0f) * iw, 356.0f * ih);
}
