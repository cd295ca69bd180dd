// challengepage.cpp -- the challenge page. Layer 0 only works out the slide;
// everything is drawn in layer 1, with the strip dropping out and coming
// back while a menu change runs.
#include "challengepage.h"

#include "digits.h"
#include "intface.h"
#include "menudraw.h"
#include "menupending.h"
#include "menus.h"
#include "present.h"
#include "presentframe.h"
#include "results.h"
#include "scoring.h"
#include "trackpics.h"

#include "base/challenge.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/loaders.h"
#include "base/racers.h"
#include "base/text.h"
#include "effects/sunflare.h"

// Draws the challenge page: the strip of tiles, the starting order, the player panel or the
// multiplayer mugs, and the figures of the selected challenge. DrawChallengePage is the entry; it
// turns MenuSlideClock into a slide offset and hands it to the helpers, so the parts leave and
// return together. ChallengeBrowserPosition picks the record shown, and ShownChallengeRecord
// returns null when there is none, which the callers check. The starting order also reads the
// controls while drawing, so the page should be drawn once a frame.
static const RwRGBA black = {0, 0, 0, 255}, white = {255, 255, 255, 255};

static int Min(int a, int b) { return a < b ? a : b; }

static RwUInt8 Held(int v) { return (RwUInt8)(v > 255 ? 255 : (v < 0 ? 0 : v)); }

// The position is fractional while the strip scrolls and is cut to a whole number: at 2.9 this is
// still record 2.
const ChallengeRecord *ShownChallengeRecord(void)
{
    int i = (int)ChallengeBrowserPosition;
    if (!CurrentChallengeTable || i < 0 || i >= CHALLENGE_TABLE_SIZE)
        return nullptr;
    return &CurrentChallengeTable[i];
}

// Gives 0 at rest and 256 when fully out. It reaches 256 at clock 512, holds until 800, then falls
// back to 0 at 1312.
int ChallengePageSlide(int32_t clock)
{
    if (clock < 800)
        return Min(clock / 2, 256);
    return 256 - Min((clock - 800) / 2, 256);
}

// A smaller rank is better: rank 9 is locked out where 6 is needed, and rank 6 gets in. The lock
// is tested first, so a beaten challenge shows as locked if the rank no longer suffices.
int ChallengeTileState(const ChallengeRecord *record, int32_t playerRank)
{
    if (playerRank > record->rankToEnter)
        return CHALLENGE_TILE_LOCKED;
    return record->beaten ? CHALLENGE_TILE_BEATEN : CHALLENGE_TILE_DEFAULT;
}

int ShownChallengesFor(int character, int players)
{
    // Indexed by character, for a single player; a character outside 0 to 5 gets 8.
    static const int counts[6] = {8, 9, 9, 10, 10, 10};
    if (players > 1)
        return CHALLENGE_TABLE_SIZE;
    return character >= 0 && character < 6 ? counts[character] : 8;
}

// Rotates in place: 1 2 3 becomes 2 3 1 to the left and 3 1 2 to the right. At most eight entries
// move, and fewer than two are left alone.
void RotateGridOrder(int32_t *order, int n, int left)
{
    n = n > 8 ? 8 : n;
    if (n < 2)
        return;
    if (left) {
        int32_t first = order[0];
        for (int k = 0; k < n - 1; k++)
            order[k] = order[k + 1];
        order[n - 1] = first;
    } else {
        int32_t last = order[n - 1];
        for (int k = n - 1; k > 0; k--)
            order[k] = order[k - 1];
        order[0] = last;
    }
}

static int Pressed(uint8_t now, uint8_t before) { return now && !before; }

static void DrawTiles(int s, int f)
{
    float sx = ScreenScaleX;
    for (int i = 0; i < ShownChallengeCount && i < CHALLENGE_TABLE_SIZE; i++) {
        // The selected tile rests at 208 with its neighbours 96 apart. At position 2, tile 0
        // stands at 16 and tile 5 at 496.
        float x = 208.0f * sx - ChallengeBrowserPosition * 96.0f * sx + (float)i * 96.0f * sx;
        if (!(x > -16.0f * sx && x < 704.0f * sx))
            continue;
        int px = (int)x, py = (int)((float)(s + 360) * ScreenScaleY);
        RwRGBA frame = {164, 180, 192, 255}, picture = white;
        switch (ChallengeTileState(&CurrentChallengeTable[i], PlayerRank)) {
        case CHALLENGE_TILE_LOCKED:
            frame = {255, 64, 64, 255};
            picture = {64, 64, 64, (RwUInt8)f};
            break;
        case CHALLENGE_TILE_BEATEN: frame = {64, 255, 64, 255}; break;
        default: break;
        }
        DrawInterfaceModel(ButtonModel, frame, 1, px, py, 0, 0, 0, 0, INTERFACE_TEXTURE_NONE);
        // The picture is chosen by tile index, so the picture textures must follow the order of
        // the challenge table.
        DrawInterfaceModel(ButtonModel, picture, 0, px, py, 0, 0, 0, 0, INTERFACE_TEXTURE_PICTURE + i);
        DrawInterfaceModel(ButtonModel, RwRGBA{0, 0, 0, (RwUInt8)f}, 2, px, py, 0, 0, 0, 0, INTERFACE_TEXTURE_NONE);
    }
}

static void DrawGridOrder(const ChallengeRecord *r, int s, RwRGBA label)
{
    if (!UnlockFlags[1] || !r || r->gameType != 11)
        return;
    // The opponents plus the player, held to the eight entries RotateGridOrder will move.
    int n = r->opponents + 1 > 8 ? 8 : r->opponents + 1;
    const ControlRecord &now = ControlRecords[0], &before = PreviousControlRecords[0];
    // Acts on the frame the button goes down, so holding it turns the order by one place and no
    // more.
    if (Pressed(now.menuUp, before.menuUp))
        RotateGridOrder(RacerChoice, n, 1);
    if (Pressed(now.menuDown, before.menuDown))
        RotateGridOrder(RacerChoice, n, 0);
    // Moves two units for each unit of slide, so at 256 the line starts at 812.
    DrawTextId(529, (float)(2 * s + 300), 290.0f, TEXT_ALIGN_LEFT, label, 2.0f, -512.0f);
    for (int k = 0; k < n; k++)
        PrintNumberAt(RacerChoice[k] + 1, (float)(2 * s + 320 + 20 * k), 320.0f, TEXT_ALIGN_LEFT, label, 1.5f, -1);
}

static void DrawPlayerPanel(int s, RwRGBA label)
{
    float sx = ScreenScaleX, sy = ScreenScaleY;
    int x = (int)((float)(20 - s) * sx), y = (int)(28.0f * sy);
    int xl = (int)(40.0f * sx), xs = (int)(-408.0f * sx), yl = (int)(40.0f * sy), ys = (int)(-4.0f * sy);
    DrawInterfaceModel(SelectModel, ShownBackdropColours[1], 1, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
    DrawInterfaceModel(SelectModel, ShownBackdropColours[2], 2, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
    DrawMug(Ants[0].model, 0.05f, 0.0833333f, 0.315f, 0.409333f);
    // Falls back to character 0, which keeps both the name's text number and the RankingPoints
    // index in range.
    int character = PlayerCharacters[0] >= 0 && PlayerCharacters[0] < 6 ? PlayerCharacters[0] : 0;
    DrawTextId(429 + character, (float)(118 - s), 192.0f, TEXT_ALIGN_CENTRE, label, 2.0f, -512.0f);
    // Room for the label in front of the rank, which differs in width between languages.
    float d = CurrentLanguage == 1 ? 96.0f : (CurrentLanguage == 3 ? 102.0f : (CurrentLanguage == 4 ? 80.0f : 48.0f));
    DrawTextId(230, (float)(50 - s), 227.0f, TEXT_ALIGN_LEFT, label, 1.5f, -512.0f);
    PrintNumberAt(PlayerRank, (float)(50 - s) + d, 227.0f, TEXT_ALIGN_LEFT | TEXT_ORDINAL_FLAG, label, 1.5f, -1);
    DrawTextId(231, (float)(50 - s), 251.0f, TEXT_ALIGN_LEFT, label, 1.5f, -512.0f);
    PrintNumberAt(RankingPoints[character], (float)(98 - s), 251.0f, TEXT_ALIGN_LEFT, label, 1.5f, -1);
    DrawChallengeInfo(138.0f, label);
}

void DrawChallengePage(int q, int layer)
{
    // Ignores a row that is empty or whose script belongs to another menu.
    if (q < 0 || q >= MENU_ROW_SLOTS || !MenuRows[q].script || MenuNumberOf(MenuRows[q].script->words) != MENU_CHALLENGE)
        return;
    int s = ChallengePageSlide(MenuSlideClock);
    if (layer == 0 || !CurrentChallengeTable)
        return;
    float fade = MenuFadeAlpha * 255.0f;
    // Clamped before the helpers cut it to a byte, where 256 would wrap to 0.
    int f = fade > 255.0f ? 255 : (fade < 0.0f ? 0 : (int)fade);
    RwRGBA c = ShownBackdropColours[0];
    // Half as bright again as the backdrop; a channel of 200 would give 300 and is held at 255.
    RwRGBA label = {Held(c.red * 12 / 8), Held(c.green * 12 / 8), Held(c.blue * 12 / 8), 255};
    // Set before DrawTiles, which uses it as its limit.
    ShownChallengeCount = ShownChallengesFor(PlayerCharacters[0], PlayerCount);
    DrawTiles(s, f);
    const ChallengeRecord *r = ShownChallengeRecord();
    DrawGridOrder(r, s, label);
    int name = r ? r->nameText : -1, barX, barY = (int)(28.0f * ScreenScaleY), w;
    if (PlayerCount <= 1) {
        DrawPlayerPanel(s, label);
        // The text width is a fraction of the screen. At 640 pixels a name of 0.5 gives 320 - 115
        // = 205 for the bar's stretch.
        w = (int)(TextIdWidth(name, 2.0f) * ScreenWidth) - (int)((float)ScreenWidth * 92.0f / 512.0f);
        barX = (int)(212.0f * ScreenScaleX);
    } else {
        DrawMultiplayerMugs(PlayerCount);
        DrawMultiplayerStandings();
        w = (int)(TextIdWidth(name, 2.0f) * ScreenWidth) - 92;
        // Shifts the bar left by half its stretch, so it grows evenly to both sides as names get
        // longer.
        barX = (int)(230.0f * ScreenScaleX - (float)(w / 2));
    }
    DrawInterfaceModel(NavBarModel, ShownBackdropColours[1], 1, barX, barY, 64, w, 16, 3, INTERFACE_TEXTURE_IFOUTER);
    DrawInterfaceModel(NavBarModel, ShownBackdropColours[2], 0, barX, barY, 64, w, 16, 3, INTERFACE_TEXTURE_IFOUTER);
}

// One label and its value: the value drawn only once the labels are fully grown.
struct InfoLine {
    float x, y;
    int reveal;
    RwRGBA colour;
};

// Returns the x where the value goes: the end of the label plus a gap. The width is measured at
// size 1.5 whatever size is drawn, so another size would need the measure changed too.
static float Label(const InfoLine &line, int text, float gap, float size)
{
    DrawTextId(text, line.x, line.y, TEXT_ALIGN_LEFT, line.colour, size, (float)line.reveal);
    return line.x + TextIdWidth(text, 1.5f) * 640.0f + gap;
}

static void Number(const InfoLine &line, float x, int32_t value, int flags, float size)
{
    // A reveal below 0 means the label has finished growing; until then the value is held back.
    if (line.reveal < 0)
        PrintNumberAt(value, x, line.y, flags, line.colour, size, -1);
}

void DrawChallengeInfo(float y0, RwRGBA colour)
{
    const ChallengeRecord *r = ShownChallengeRecord();
    if (!r)
        return;
    // the figures' own shrink, so the menu's TextReveal is left as it was
    int clock = MenuSlideClock, d = clock == 0 ? 768 : (clock < 800 ? (400 - clock) / 2 : (clock - 600) / 2);
    // At clock 0 d is 768 and reveal -512, so everything shows. Below 800 d stays under 200 and
    // the values are hidden. After that they return from clock 1114, where d is 257 and reveal -1.
    InfoLine line = {(float)(MenuOriginX + 128), y0 + 68.0f, 256 - (d > 0 ? d : 0), colour};
    float x = Label(line, 236, 8.0f, 1.5f);
    Number(line, x, r->maxPoints, TEXT_ALIGN_LEFT, 1.5f);
    line.y += 22.0f;
    // A locked challenge shows the rank it needs in place of results. This exit needs its own
    // FlushDigits, as it skips the one at the end.
    if (ChallengeTileState(r, PlayerRank) == CHALLENGE_TILE_LOCKED) {
        x = Label(line, 241, 8.0f, 1.5f);
        Number(line, x, r->rankToEnter, TEXT_ALIGN_LEFT | TEXT_ORDINAL_FLAG, 1.5f);
        FlushDigits();
        return;
    }
    x = Label(line, 237, 8.0f, 1.5f);
    Number(line, x, r->pointsWon, TEXT_ALIGN_LEFT, 1.25f);
    line.y += 22.0f;
    switch (r->gameType) {
    case 11: case 31: case 51: case 71:
        x = Label(line, 238, 12.0f, 1.5f);
        // 8 stands for no place kept; a place is never drawn outside 1 to 7
        if (r->bestPosition < 1 || r->bestPosition >= BEST_POSITION_RESET) {
            if (line.reveal < 0)
                DrawTextId(240, x, line.y, TEXT_ALIGN_LEFT, colour, 1.5f, -512.0f);
        } else {
            Number(line, x, r->bestPosition, TEXT_ALIGN_LEFT | TEXT_ORDINAL_FLAG, 1.25f);
        }
        break;
    case 10: case 30: case 50: case 70: case 76:
        x = Label(line, 239, 8.0f, 1.5f);
        if (line.reveal < 0)
            DrawTimeAt(x, line.y, (uint32_t)r->targetTime, colour);
        line.y += 22.0f;
        x = Label(line, 238, 8.0f, 1.5f);
        if (line.reveal < 0) {
            // This one stored value stands for no time yet and is drawn as text 240.
            if (r->bestTime == 1799970000)
                DrawTextId(240, x, line.y, TEXT_ALIGN_LEFT, colour, 1.5f, -512.0f);
            else
                DrawTimeAt(x, line.y, (uint32_t)r->bestTime, colour);
        }
        break;
    case 36:
        x = Label(line, 502, 24.0f, 1.5f);
        Number(line, x, r->targetCount, TEXT_ALIGN_CENTRE, 1.5f);
        line.y += 22.0f;
        x = Label(line, 238, 20.0f, 1.5f);
        if (r->bestCount < 1) {
            if (line.reveal < 0)
                DrawTextId(240, x, line.y, TEXT_ALIGN_CENTRE, colour, 1.5f, -512.0f);
        } else {
            Number(line, x, r->bestCount, TEXT_ALIGN_CENTRE, 1.5f);
        }
        break;
    default: break;
    }
    FlushDigits();
}

void DrawMultiplayerMugs(int count)
{
    // Nothing is drawn during the first part of a menu change, so the mugs slide in from the right
    // but never slide out.
    if (MenuSlideClock < 800)
        return;
    count = count > 4 ? 4 : count;
    static const char *mugs[6] = {"pellmug", "rillamug", "dovramug", "gosselmug", "velkormug", "hanrikmug"};
    float sx = ScreenScaleX, sy = ScreenScaleY;
    float shift = (float)(256 - Min((MenuSlideClock - 800) / 2, 256)) * sx;
    // The row starts further left as players are added, which keeps it near the middle: two mugs
    // begin at 214 and 322, four at 110, 218, 326 and 434.
    float x0 = count <= 2 ? 214.0f : (count == 3 ? 162.0f : 110.0f), y = 100.0f;
    Saved2DStates saved = Begin2DStates();
    for (int i = 0; i < count; i++) {
        float x = x0 + 108.0f * (float)i;
        int px = (int)((x - 5.0f) * sx + shift), py = (int)((y - 10.0f) * sy);
        int xs = (int)(-48.0f * sx), ys = (int)(50.0f * sy);
        DrawInterfaceModel(TitleModel, black, 0, px, py, 32, xs, 32, ys, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(TitleModel, PlayerColour(i), 2, px, py, 32, xs, 32, ys, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(TitleModel, RwRGBA{64, 200, 64, 255}, 1, px, py, 32, xs, 32, ys, INTERFACE_TEXTURE_IFOUTER);
        int character = PlayerCharacters[i];
        // Without a mug the texture stays null, and DrawRasterQuad fills the place with a plain
        // grey rectangle.
        RwTexture *mug = character >= 0 && character < 6 && PermTexDictionary
                             ? RwTexDictionaryFindNamedTexture(PermTexDictionary, mugs[character])
                             : nullptr;
        DrawRasterQuad(mug, x * sx + shift, y * sy, 104.0f * sx, 90.0f * sy, RwRGBA{200, 200, 200, 255});
    }
    // Pairs with Begin2DStates above; a return added between the two would have to make this call
    // as well.
    End2DStates(saved);
}
