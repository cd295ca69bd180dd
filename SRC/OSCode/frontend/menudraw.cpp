// menudraw.cpp -- the menu layers. Before anything is drawn, each pass notes
// what the page shows: the title page keeps the attract demo running under
// it, the challenge page shows its model, and outside it the grid choices go
// back to their order. Then the script is walked once per pass with the same
// y steps in every pass, so the bars of passes 0 and 1 sit where pass 3 puts
// the texts.
#include "menudraw.h"

#include "challengepage.h"
#include "intface.h"
#include "menumodel.h"
#include "menus.h"
#include "menutable.h"
#include "nameentry.h"
#include "present.h"
#include "presentframe.h"

#include "racers/grid.h"
#include "base/challenge.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/soundcontrol.h"
#include "base/text.h"

// Draws one menu row by walking its script, with each pass adding one kind of output: 0 the black
// backing shapes, 1 the coloured models, 2 the small extra texts, 3 the main texts, title and
// legend. DrawMenuLayerBack and DrawMenuLayerFront run passes 0 and 1 together with the challenge
// page; MenuDraw takes the pass number directly. MenuSlideClock times a menu change: 0 is rest,
// below 800 the old menu leaves, from 800 the new one arrives. Reveal values run from 256, nothing
// shown, downwards as more appears.
int32_t ChallengeTitleReveal;
// Shared between steps: the script walk sets it for the current item, and DrawValueBar reads it to
// slide the bar along with the text.
int32_t TextReveal;

static const RwRGBA black = {0, 0, 0, 255}, grey = {96, 96, 96, 255}, darkGrey = {48, 48, 48, 255},
                    lightRed = {255, 64, 64, 255}, white = {255, 255, 255, 255}, red = {255, 0, 0, 255};

// Bars pick their colour by masking the item number, so the count must stay a power of two. The
// last two entries repeat the first two.
const RwRGBA MenuBarColours[MENU_BAR_COLOURS] = {
    {0, 128, 192, 255}, {128, 192, 0, 255}, {0, 192, 128, 255}, {192, 128, 0, 255},
    {192, 0, 128, 255}, {128, 0, 192, 255}, {0, 128, 192, 255}, {128, 192, 0, 255},
};

static int Max0(int v) { return v > 0 ? v : 0; }

// Gives the reveal value of an item, or of the title when item is negative. Later items leave
// earlier and arrive later: item 10 has 256 - (400 - 200 - 40) / 2 = 176 at clock 200 and 256 -
// (1000 - 800 - 10) / 2 = 161 at clock 1000. The title starts its arrival from clock 600 in the
// formula, so it runs ahead of the items.
int32_t MenuTextReveal(int32_t clock, int item)
{
    if (clock == 0)
        return 256 - 768;
    int k = item < 0 ? 0 : item, s;
    if (item < 0)
        s = clock < 800 ? Max0((400 - clock) / 2) : Max0((clock - 600) / 2);
    else
        s = clock < 800 ? Max0((400 - clock - 4 * k) / 2) : Max0((clock - 800 - k) / 2);
    return 256 - s;
}

// The legend comes back last: it stays at 256 from clock 400 until 1200, then shows 156 at once
// and 56 at clock 1400.
int32_t MenuLegendReveal(int32_t clock)
{
    if (clock == 0)
        return -512;
    return 256 - (clock < 1200 ? Max0((400 - clock) / 2) : Max0((clock - 1000) / 2));
}

// Clamped before the conversion, because turning an out-of-range float into a byte is undefined.
static RwUInt8 Held(float v) { return (RwUInt8)(v > 255.0f ? 255.0f : (v < 0.0f ? 0.0f : v)); }

// Pulses a colour over 32 frames. The frame number folds into 0 to 15 and back, giving factors
// from 8/12 to 23/12: frame 4 leaves the colour as it is, while frame 20 folds to 11 and
// multiplies by 19/12, so a channel of 192 stops at 255. Alpha is kept.
RwRGBA MenuHighlight(RwRGBA c, int32_t frameCount)
{
    int t = frameCount & 31;
    if (t > 15)
        t = 31 - t;
    float f = (float)(t + 8) / 12.0f;
    return RwRGBA{Held(c.red * f), Held(c.green * f), Held(c.blue * f), c.alpha};
}

// A colour brightened by 128 per channel, alpha included, at most 255.
static RwRGBA Brightened(RwRGBA c)
{
    return RwRGBA{Held(c.red + 128.0f), Held(c.green + 128.0f), Held(c.blue + 128.0f), Held(c.alpha + 128.0f)};
}

int MenuLegendSymbol(int action)
{
    switch (action) {
    case 17: return 1;
    case 18: return 4;
    case 19: return 3;
    case 20: return 2;
    default: return 5;
    }
}

// ---------------------------------------------------------------- legend

float DrawMenuItemText(int text, int action, int shrink, float x, float y, float size, int draw)
{
    // The width is a fraction of the screen, hence the factor 640 below. The result is the right
    // edge for the next entry to the left: from x 572 and width 0.1 it is 572 - 105.6 - 6 = 460.4.
    // It is computed without drawing too, so the legend can be measured.
    float width = TextIdWidth(text, size);
    if (draw) {
        DrawTextId(text, x, y + 13.0f, TEXT_ALIGN_RIGHT, Brightened(ShownBackdropColours[0]), size, (float)shrink);
        // every caller passes size 2.0: the symbol at its class's own height
        float scale = shrink >= 0 ? (float)(256 - shrink) / 256.0f : 1.0f;
        // The symbol takes fractions with y counted from the bottom: y 420 becomes 1 - 432 / 480 =
        // 0.1.
        DrawTextDigit((signed char)MenuLegendSymbol(action), x / 640.0f - (width + 0.065f), 1.0f - (y + 12.0f) / 480.0f,
                      scale);
    }
    return x - (width + 0.065f) * 640.0f - 6.0f;
}

struct LegendEntry {
    int text, action;
};
// Row kind - 1 holds the entries of a legend, the first one standing furthest right. Shorter rows
// are filled with zeros, and text 0 is skipped.
static const LegendEntry legendEntries[7][3] = {
    {{13, 17}}, {{13, 17}, {14, 18}}, {{13, 17}, {14, 18}, {15, 21}}, {{16, 17}, {14, 18}, {15, 21}},
    {{13, 17}, {15, 21}}, {{14, 18}}, {{15, 17}},
};

void DrawButtonLegend(int kind, int q, int draw, int pass)
{
    // Only pass 3 draws; the other passes run the same layout just to record legendWidth.
    if (pass != 3)
        draw = 0;
    int valid = kind >= 1 && kind <= 7;
    if (!draw && q >= 0 && q < MENU_ROW_SLOTS && !valid)
        MenuRows[q].legendWidth = 0.0f;
    if (!valid)
        return;
    float right = 572.0f - (float)MenuRowSlide[3], x = right;
    int shrink = MenuLegendReveal(MenuSlideClock);
    for (const LegendEntry &e : legendEntries[kind - 1])
        if (e.text)
            x = DrawMenuItemText(e.text, e.action, shrink, x, 420.0f, 2.0f, draw);
    // Adding 6 takes back the gap after the last entry, and 48 is added as margin. One entry of
    // width 0.1 with no slide gives 572 - 466.4 + 48 = 153.6.
    if (!draw && q >= 0 && q < MENU_ROW_SLOTS)
        MenuRows[q].legendWidth = right - (x + 6.0f) + 48.0f;
}

// ---------------------------------------------------------------- challenge name

void MenuScrollTitle(void)
{
    if (MenuSlideClock != 0) {
        int step = FrameTime * 32 / 60;
        if (MenuSlideClock < 800) {
            ChallengeTitleReveal += step;
            // The value may have run down as far as -1024 while the text stood; lifting it to 0
            // makes the text start leaving at once.
            if (ChallengeTitleReveal < 0)
                ChallengeTitleReveal = 0;
        } else if (ChallengeBrowserPosition != ChallengeBrowserTarget) {
            // While the browser is still sliding the reveal is held at its start, so the text
            // appears afresh when the challenge is reached.
            ChallengeTitleReveal = 256;
        } else {
            ChallengeTitleReveal -= step;
        }
    }
    ChallengeTitleReveal = ChallengeTitleReveal < -1024 ? -1024 : (ChallengeTitleReveal > 256 ? 256 : ChallengeTitleReveal);
    // The reveal has been advanced by now, so it keeps its timing even when there is no record or
    // no name to draw.
    const ChallengeRecord *r = ShownChallengeRecord();
    if (!r || r->nameText == -1)
        return;
    RwRGBA c = ShownBackdropColours[0];
    // Half as bright again: 128 becomes 192, and 192 would be 288 and stops at 255.
    RwRGBA label = {Held(c.red * 12 / 8.0f), Held(c.green * 12 / 8.0f), Held(c.blue * 12 / 8.0f), c.alpha};
    float x = (float)(MenuOriginX + 128);
    // With several players the x depends on the name's width. At width 640 and scale 1, a name 0.4
    // wide gives w = 164 and x = 230 - 82 + 40 = 188.
    if (PlayerCount > 1) {
        int w = (int)(TextIdWidth(r->nameText, 2.0f) * ScreenWidth) - 92;
        x = (230.0f * ScreenScaleX - (float)(w / 2)) * 640.0f / ScreenWidth + 40.0f;
    }
    DrawTextId(r->nameText, x, 72.0f, TEXT_ALIGN_LEFT, label, 2.0f, (float)ChallengeTitleReveal);
    float y = 114.0f;
    // Each description starts below the wrapped height of the one before plus 22; an unused entry
    // of -1 leaves no gap.
    for (int32_t text : r->descriptionTexts)
        if (text != -1)
            y += DrawTextIdWrapped(text, x, y, TEXT_ALIGN_LEFT, white, 1.5f, (float)ChallengeTitleReveal, 330.0f) +
                 22.0f;
}

// ---------------------------------------------------------------- the script

static int TitleMeasuredAtSize2(int menu, int title)
{
    return menu == MENU_CHALLENGE || menu == MENU_CHARACTER || menu == MENU_LOAD_SLOT || menu == MENU_SAVE_SLOT ||
           title == 159 || title == 137;
}

// The title text of a row's script, -1 without one.
static int RowTitle(int row)
{
    MenuToken t;
    int32_t at = 0;
    // Stops at the first title; a script that ends or turns out malformed first yields -1 as well.
    while (MenuRows[row].script && MenuWalkNext(MenuRows[row].script, &at, &t) == 1)
        if (t.word == MENUTITLE)
            return (int32_t)t.operands[0];
    return -1;
}

// The title width of a row in pixels.
static float RowTitleWidth(int row)
{
    const MenuRow &r = MenuRows[row];
    int menu = r.script ? MenuNumberOf(r.script->words) : -1, title = RowTitle(row);
    // The width stored in the row serves where no title is found or its size is not measured here.
    if (title == -1)
        return r.titleWidth;
    if (menu == MENU_CHARACTER)
        return TextIdWidth(title, 3.0f) * ScreenWidth;
    if (TitleMeasuredAtSize2(menu, title))
        return TextIdWidth(title, 2.0f) * ScreenWidth;
    return r.titleWidth;
}

// The width the title panel stretches to; during a change it moves from the
// previous menu's to the new one's between clock 720 and 1200.
static float TitleWidth(int q)
{
    // Without a valid previous row there is nothing to move from, so the row's own width is used.
    if (MenuSlideClock == 0 || MenuTransitionRow <= 0 || MenuTransitionRow >= MENU_ROW_SLOTS ||
        !MenuRows[MenuTransitionRow].script)
        return RowTitleWidth(q);
    float before = RowTitleWidth(MenuTransitionRow), after = RowTitleWidth(0);
    if (MenuSlideClock < 720)
        return before;
    if (MenuSlideClock >= 1200)
        return after;
    // From 200 to 320 pixels, clock 960 is halfway and gives 260. Whole pixels keep the panel edge
    // steady.
    return (float)(int)(before + (after - before) * (float)(MenuSlideClock - 720) / 480.0f);
}

static void DrawTitle(int q, int menu, int title, int pass)
{
    float w = TitleWidth(q);
    int slide = MenuRowSlide[3];
    if (pass == 0 || pass == 1) {
        int x = (int)((float)(slide + 31) * ScreenScaleX), y = (int)(20.0f * ScreenScaleY);
        // Here w is already in pixels, while the fixed measures are in 640 by 480 units and must
        // be scaled first.
        int xl = (int)(30.0f * ScreenScaleX), xs = (int)(w - 120.0f * ScreenScaleX);
        int yl = (int)(32.0f * ScreenScaleY), ys = (int)(18.0f * ScreenScaleY);
        if (pass == 0) {
            DrawInterfaceModel(TitleModel, black, 0, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_NONE);
        } else {
            DrawInterfaceModel(TitleModel, ShownBackdropColours[2], 2, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_IFOUTER);
            DrawInterfaceModel(TitleModel, ShownBackdropColours[1], 3, x, y, xl, xs, yl, ys, INTERFACE_TEXTURE_OUTER4);
        }
        return;
    }
    if (pass != 3)
        return;
    TextReveal = MenuTextReveal(MenuSlideClock, -1);
    RwRGBA colour = Brightened(ShownBackdropColours[0]);
    if (menu == MENU_CHALLENGE || menu == MENU_CHARACTER) {
        // Half the pixel width is turned back into 640-wide units to find the panel's centre: 300
        // pixels at scale 1 with no slide give 53 + 150 = 203.
        float x = (float)(slide + 53) + w / 2.0f / ScreenScaleX;
        DrawTextId(title, x, 80.0f, TEXT_ALIGN_CENTRE, colour, 3.0f, (float)TextReveal);
    } else {
        float size = title == 159 || title == 137 || menu == MENU_LOAD_SLOT || menu == MENU_SAVE_SLOT ? 2.0f : 3.0f;
        DrawTextId(title, (float)(slide + 53), 78.0f, TEXT_ALIGN_LEFT, colour, size, (float)TextReveal);
    }
}

// The colour of an item's text: greyed, flag 2, the ready multiplayer select,
// highlighted.
static RwRGBA ItemTextColour(int menu, int flag, int highlighted)
{
    if (flag == 0)
        return darkGrey;
    RwRGBA c = flag == 2 ? lightRed : ShownTitleColour;
    // Once the first player is ready, this colour replaces the light red of flag 2 as well; greyed
    // items have already returned.
    if (menu == MENU_MULTI_CHARACTER && PlayerReady[0])
        c = ShownTitleColour;
    return highlighted ? MenuHighlight(c, FrameCount) : c;
}

static void DrawItemBar(int menu, int k, int flag, int highlighted, float x, float y, int pass)
{
    // Bars from ShownItemCount on drift to the left during a change: -20 at clock 400, -40 at 800,
    // -20 again at 1200 and back to 0 at 1600.
    if (MenuSlideClock != 0 && k >= ShownItemCount)
        x += MenuSlideClock < 800 ? -(float)(MenuSlideClock / 20) : (float)((MenuSlideClock - 800) / 20 - 40);
    int px = (int)((x - 68.0f) * ScreenScaleX), py = (int)((y - 24.0f) * ScreenScaleY);
    if (pass == 0) {
        DrawInterfaceModel(EButtonModel, black, 2, px, py, 20, -10, 20, -10, INTERFACE_TEXTURE_NONE);
        return;
    }
    if (flag == 0) {
        DrawInterfaceModel(EButtonModel, darkGrey, 0, px, py, 20, -10, 20, -10, INTERFACE_TEXTURE_IFOUTER);
        DrawInterfaceModel(EButtonModel, grey, 1, px, py, 20, -10, 20, -10, INTERFACE_TEXTURE_IFOUTER);
        return;
    }
    // Item 9 masks to colour 1, so long lists cycle through the table.
    RwRGBA c = flag == 2 ? lightRed : MenuBarColours[k & (MENU_BAR_COLOURS - 1)];
    if (menu == MENU_MULTI_CHARACTER && PlayerReady[0])
        c = ShownTitleColour;
    if (highlighted)
        c = MenuHighlight(c, FrameCount);
    DrawInterfaceModel(EButtonModel, c, 0, px, py, 20, -10, 20, -10, INTERFACE_TEXTURE_IFOUTER);
    DrawInterfaceModel(EButtonModel, flag == 2 ? lightRed : ShownBackdropColours[2], 1, px, py, 20, -10, 20, -10,
                       INTERFACE_TEXTURE_IFOUTER);
}

// Returns 1 and fills value only for an item that has a bar. Text 209 occurs on two pages, so the
// menu number has to be checked with it.
static int ValueOfBar(int menu, int text, int32_t *value)
{
    if (menu == MENU_AUDIO && text == 209)
        *value = MusicVolume;
    else if (menu == MENU_AUDIO && text == 211)
        *value = EffectsVolume;
    else if (menu == MENU_GAMMA && text == 209)
        *value = MenuGammaValue;
    else
        return 0;
    return 1;
}

static void DrawValueBar(int32_t value, RwRGBA textColour, float x, float y, int pass)
{
    float px = (x - 16.0f) * ScreenScaleX - 8.0f * ScreenScaleX, py = (y - 4.0f) * ScreenScaleY - 8.0f * ScreenScaleY;
    // A positive reveal pushes the bar left by that many pixels, so it moves with its text during
    // a change.
    if (TextReveal > 0)
        px -= (float)TextReveal;
    int ix = (int)px, iy = (int)py;
    if (pass == 0) {
        DrawInterfaceModel(SliderModel, black, 1, ix, iy, 80, -70, 16, -4, INTERFACE_TEXTURE_NONE);
        return;
    }
    DrawInterfaceModel(SliderModel, textColour, 0, ix, iy, 80, -70, 16, -4, INTERFACE_TEXTURE_NONE);
    // The red part stretches with the value: at a width of 640, value 127 gives -70 and 255 gives
    // 410.
    int a = (int)((float)(value - 127) * ((float)ScreenWidth / 170.66f) - 70.0f);
    DrawInterfaceModel(SliderModel, red, 2, ix, iy, 20, a, 16, -4, INTERFACE_TEXTURE_NONE);
}

static void DrawBadData(int pass)
{
    // Printing in one pass only keeps the message from being drawn over itself.
    if (pass == 3)
        PrintLocalisedText(5, 80.0f, 80.0f, TEXT_ALIGN_LEFT, white, 5.0f);
}

// The all-ones word is -1, meaning no text, and so is allowed; otherwise an id must fit in 16
// bits.
static int BadText(uint32_t text) { return text > 65535u && text != 0xFFFFFFFFu; }

void MenuDraw(int q, int pass)
{
    if (q < 0 || q >= MENU_ROW_SLOTS || !MenuRows[q].script)
        return;
    const MenuRow &row = MenuRows[q];
    int menu = MenuNumberOf(row.script->words);
    // Every pass rewrites this flag, and only pass 3 of the challenge page leaves it set.
    ChallengeMenuShown = menu == MENU_CHALLENGE && pass == 3 ? 1 : 0;
    if (menu != MENU_CHALLENGE)
        MenuResetGridOrder();
    TitlePageShown = menu == MENU_TITLE ? 1 : 0;
    if (menu == MENU_CHALLENGE && pass == 3) {
        // a challenge started from this page races without the kept ghost;
        // only a retry from the results races it again
        GhostSlots[GHOST_SLOT_GHOST].active = 0;
        MenuScrollTitle();
    }

    // k is -1 until the first MENUITEM, so tokens before it belong to no item. y is the running
    // height that the text tokens move down.
    int32_t originX = MenuOriginX, originY = MenuOriginY, y = originY, k = -1, itemCount = 0;
    MenuToken t;
    int32_t at = 0;
    int step;
    while ((step = MenuWalkNext(row.script, &at, &t)) == 1) {
        const uint32_t *o = t.operands;
        // the token after this one, for the y steps
        MenuToken next = {};
        // The look-ahead walks on a copy of the offset, so the main walk does not skip a token.
        int32_t peek = at;
        if (MenuWalkNext(row.script, &peek, &next) != 1)
            next.word = MENUEND;
        // Items past the last slide slot share that slot, and tokens before the first item use
        // slot 0.
        int item = k < 0 ? 0 : (k < MENU_SLIDE_ITEMS ? k : MENU_SLIDE_ITEMS - 1);
        float x = (float)(originX + MenuRowSlide[item]);
        // Outside the enabled array a token counts as enabled, so a page without items is not
        // greyed.
        int flag = k >= 0 && k < MENU_ITEMS_MAX ? row.enabled[k] : 1;
        int highlighted = k == row.highlight;
        switch (t.word) {
        case MENUXPOS:
        case MENUYPOS:
            // The operand is unsigned, so a negative position is rejected here too.
            if (o[0] > 512u) {
                DrawBadData(pass);
                return;
            }
            if (t.word == MENUXPOS)
                originX = (int32_t)o[0];
            else
                originY = y = (int32_t)o[0];
            break;
        case MENUITEMS:
            if (o[0] > (uint32_t)MENU_DRAWN_ITEMS) {
                DrawBadData(pass);
                return;
            }
            // The text spacing below depends on this count, so the script has to give it before
            // its items; without it the wide spacing applies.
            itemCount = (int32_t)o[0];
            break;
        case MENULEGEND: DrawButtonLegend((int32_t)o[0], q, 1, pass); break;
        case MENUTITLE:
            if (BadText(o[0])) {
                DrawBadData(pass);
                return;
            }
            if ((int32_t)o[0] != -1)
                DrawTitle(q, menu, (int32_t)o[0], pass);
            break;
        case MENUITEM:
            k++;
            if (k >= MENU_DRAWN_ITEMS)
                return;
            break;
        case MENUITEMCOLOUR:
            if (k >= 0 && (pass == 0 || pass == 1))
                DrawItemBar(menu, k, flag, highlighted, x, (float)y, pass);
            break;
        case MENUTEXT: {
            if (BadText(o[0])) {
                DrawBadData(pass);
                return;
            }
            int text = (int32_t)o[0];
            // Set in every pass, because DrawValueBar needs this item's value in passes 0 and 1.
            TextReveal = MenuTextReveal(MenuSlideClock, k);
            RwRGBA colour = ItemTextColour(menu, flag, highlighted);
            int32_t value;
            if ((pass == 0 || pass == 1) && ValueOfBar(menu, text, &value))
                DrawValueBar(value, colour, x, (float)y, pass);
            if (pass == 3) {
                // Centred text stands on originX itself and does not follow the item's slide.
                if (o[1] == MENUCENTREMARK)
                    DrawTextId(text, (float)originX, (float)(y - 4), TEXT_ALIGN_CENTRE, colour, 2.0f, (float)TextReveal);
                else
                    DrawTextId(text, x - 16.0f, (float)(y + 10), TEXT_ALIGN_LEFT, colour, 2.0f, (float)TextReveal);
            }
            // The step must not depend on the pass. An item followed by an extra text and then its
            // action takes 30 + 24 + 12 = 66; a plain one takes 37, or 32 when the page has more
            // than seven items.
            y += next.word == MENUEXTRATEXT ? 30 : (itemCount > 7 ? 32 : 37);
            break;
        }
        case MENUEXTRATEXT:
            if (BadText(o[0]) && o[0] != 65535u) {
                DrawBadData(pass);
                return;
            }
            // Text 65535 is a blank line: nothing is drawn, but the step below still keeps its
            // space.
            if (pass == 2 && o[0] != 65535u) {
                TextReveal = MenuTextReveal(MenuSlideClock, k);
                if (o[1] == MENUCENTREMARK)
                    DrawTextId((int)o[0], x - 16.0f, (float)(y - 4), TEXT_ALIGN_CENTRE, white, 1.5f, (float)TextReveal);
                else
                    DrawTextId((int)o[0], x - 14.0f, (float)y, TEXT_ALIGN_LEFT, white, 1.5f, (float)TextReveal);
            }
            y += 24 + (next.word == MENUACTION ? 12 : 0);
            break;
        case MENUDEMOWINDOW:
            // the demo is drawn full-screen behind the title page; no texture
            // holds its picture, so the window shows nothing of its own
            break;
        default: break;
        }
    }
    // A negative step means the walk met a malformed token; a normal end gives 0 and draws nothing
    // more.
    if (step < 0)
        DrawBadData(pass);
}

void DrawMenuLayerBack(int q)
{
    DrawChallengePage(q, 0);
    MenuDraw(q, 0);
}

void DrawMenuLayerFront(int q)
{
    // Checked here as well as in MenuDraw, since the menu number is read from the script just
    // below.
    if (q < 0 || q >= MENU_ROW_SLOTS || !MenuRows[q].script)
        return;
    // The title page goes without the border model.
    if (MenuNumberOf(MenuRows[q].script->words) != MENU_TITLE)
        DrawInterfaceModel(WBorderModel, ShownBackdropColours[0], 0, 0, 0, 0, 0, 0, 0, INTERFACE_TEXTURE_NONE);
    DrawChallengePage(q, 1);
    DrawSaveNameEntry(q, 1);
    MenuDraw(q, 1);
}
