// launchwindow.cpp -- the start window's loop, its picture and the pointer.
#include "launchwindow.h"

#include "launchform.h"

#include "plat.h"

#include <string.h>

// Paints a background once, opens the platform's label window with it and loops until
// Form1.unloaded is set: each turn hands pointer input to the form, collects ended programs, draws
// the visible labels and sleeps. Window events and the test script both go through
// LaunchPointerMove and LaunchPointerButton, which ask FormLabelAt what lies under the pointer.
// The form acts on the window through two callbacks that are registered after opening and removed
// at the end, and windowOpen keeps them from reaching a window that is already closed.
enum { LABELS_DRAWN_MAX = MENU_COUNT * MENU_LABELS_MAX + 2 };

static int windowOpen;
static int pressedMenu = -1, pressedIndex = -1;

// ---------------------------------------------------------------------------
// The picture: dusk over a meadow, the grass tall as an ant sees it, and a
// dark panel behind the menus.

static unsigned char Mix(int a, int b, int step, int steps)
{
    // Linear blend in whole numbers, a at step 0 and b at step == steps: Mix(18, 214, 180, 360) is
    // 18 + 196 * 180 / 360 = 116. steps must not be zero; both callers guarantee it, since a row
    // inside a band means the band has height.
    return (unsigned char)(a + (b - a) * step / steps);
}

static void Paint(unsigned char *rgb, int width, int x, int y, int r, int g, int b)
{
    // No bounds are checked here, so every caller clips x and y to the picture first.
    unsigned char *p = rgb + 3 * (y * width + x);
    p[0] = (unsigned char)r;
    p[1] = (unsigned char)g;
    p[2] = (unsigned char)b;
}

void LaunchPicture(unsigned char *rgb, int width, int height)
{
    // sky: deep blue at the top to amber at the horizon
    int horizon = height * 3 / 4;
    for (int y = 0; y < height; y++) {
        int r, g, b;
        if (y < horizon) {
            r = Mix(18, 214, y, horizon);
            g = Mix(24, 120, y, horizon);
            b = Mix(64, 52, y, horizon);
        } else {
            r = Mix(60, 28, y - horizon, height - horizon);
            g = Mix(44, 22, y - horizon, height - horizon);
            b = Mix(24, 12, y - horizon, height - horizon);
        }
        for (int x = 0; x < width; x++)
            Paint(rgb, width, x, y, r, g, b);
    }
    // the setting sun
    int sunX = width * 9 / 10, sunY = horizon - height / 10, sunR = height / 9;
    // The disc reaches slightly below the horizon and the y < horizon test cuts it there. At
    // height 480 the centre is row 312 and the radius 53, so it would end at row 365 while the
    // horizon is row 360.
    for (int y = sunY - sunR; y <= sunY + sunR; y++)
        for (int x = sunX - sunR; x <= sunX + sunR; x++)
            if (x >= 0 && x < width && y >= 0 && y < horizon &&
                (x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) <= sunR * sunR)
                Paint(rgb, width, x, y, 250, 196, 96);
    // grass blades, each a tapering stroke leaning a little
    unsigned seed = 12345;
    for (int blade = 0; blade < 220; blade++) {
        // A linear congruential step from a fixed seed, so the meadow is the same on every run.
        // Unsigned arithmetic makes the overflow well defined, and the lowest bits, which repeat
        // soonest in such a generator, are shifted out before use.
        seed = seed * 1103515245u + 12345u;
        int root = (int)((seed >> 8) % (unsigned)width);
        int tall = height / 6 + (int)((seed >> 20) % (unsigned)(height / 3));
        int lean = (int)((seed >> 4) % 61) - 30;
        int shade = 40 + (int)((seed >> 12) % 60);
        for (int step = 0; step < tall; step++) {
            int y = height - 1 - step;
            // The lean grows with the square of the height, so a blade stands upright at its root
            // and bends towards its tip: with lean 30 and tall 80, step 40 is shifted by 30 * 1600
            // / 6400 = 7 pixels.
            int x = root + lean * step * step / (tall * tall);
            // Half the width shrinks from 5 at the root to 1 near the tip, so a stroke narrows
            // from 11 pixels to 3.
            int half = 4 * (tall - step) / tall + 1;
            for (int dx = -half; dx <= half; dx++)
                if (x + dx >= 0 && x + dx < width && y >= 0)
                    Paint(rgb, width, x + dx, y, shade / 3, shade + 30, shade / 4);
        }
    }
    // the panel behind the menus: the picture darkened to a third
    for (int y = 96; y < 392 && y < height; y++)
        for (int x = 120; x < 520 && x < width; x++) {
            // This reads back what is already painted, so it has to come after the sky, the sun
            // and the grass.
            unsigned char *p = rgb + 3 * (y * width + x);
            p[0] = (unsigned char)(p[0] / 3);
            p[1] = (unsigned char)(p[1] / 3);
            p[2] = (unsigned char)(p[2] / 3);
        }
}

// ---------------------------------------------------------------------------
// Pointer

void LaunchPointerMove(int x, int y)
{
    int menu, index;
    if (FormLabelAt(x, y, &menu, &index))
        MenuMouseMove(menu, index);
    else
        FormMouseMove();
}

void LaunchPointerButton(int down, int x, int y)
{
    int menu = -1, index = -1;
    int over = FormLabelAt(x, y, &menu, &index);
    if (down) {
        pressedMenu = over ? menu : -1;
        pressedIndex = over ? index : -1;
        return;
    }
    // The test of over is needed because "no label" is stored as -1, -1: without it, a press and a
    // release both beside the labels would count as a click.
    int clicked = over && menu == pressedMenu && index == pressedIndex;
    // The press is forgotten before MenuClick runs, so one press can give at most one click.
    pressedMenu = pressedIndex = -1;
    if (clicked)
        MenuClick(menu, index);
}

// ---------------------------------------------------------------------------
// The window

static void WindowShow(int shown)
{
    if (windowOpen)
        PlatLabelWindowShow(shown);
}

static void WindowClose(void)
{
    // Closing twice does nothing the second time. The form may close the window through its
    // callback, and LaunchWindowRun calls this again at its end.
    if (windowOpen)
        PlatLabelWindowClose();
    windowOpen = 0;
}

static void DrawForm(void)
{
    static const PlatLabel title = {0, 28, FORM_WIDTH, 64, "Tarnwick", 250, 196, 96, 48};
    // The capacity is every label of every menu plus two, for the title and the notice; it relies
    // on no menu's count exceeding MENU_LABELS_MAX.
    PlatLabel drawn[LABELS_DRAWN_MAX];
    int count = 0;
    drawn[count++] = title;
    for (int m = 0; m < MENU_COUNT; m++) {
        for (int i = 0; i < Form1.menus[m].count; i++) {
            const FormLabel *label = &Form1.menus[m].labels[i];
            if (!label->visible)
                continue;
            PlatLabel *out = &drawn[count++];
            out->x = label->left;
            out->y = label->top;
            out->width = label->width;
            out->height = label->height;
            out->text = label->caption;
            out->red = label->colour.red;
            out->green = label->colour.green;
            out->blue = label->colour.blue;
            // A 12 point label becomes 16 pixels high.
            out->pixels = label->points * 4 / 3;   // points at 96 dots an inch
        }
    }
    // An empty notice takes no entry. The row at y 400 lies just below the dark panel, which ends
    // at 392.
    if (Form1.Notice[0])
        drawn[count++] = PlatLabel{0, 400, FORM_WIDTH, 40, Form1.Notice, 250, 196, 96, 20};
    PlatLabelWindowDraw(drawn, count);
}

// The scripted pointer: starts at the window's corner and moves by the
// script's mouse deltas; button 0 presses and releases.
struct ScriptedPointer {
    int x, y;
    int held;
};

static void PlayScriptedPointer(ScriptedPointer *pointer)
{
    PlatInputPoll();
    PlatMouseState mouse;
    if (!PlatInputReadMouse(&mouse))
        return;
    if (mouse.x || mouse.y) {
        pointer->x += mouse.x;
        pointer->y += mouse.y;
        LaunchPointerMove(pointer->x, pointer->y);
    }
    int down = mouse.buttons[0] != 0;
    // The script reports a button state, not events, so a press or release is passed on only when
    // the state changes. The unloaded test covers a form that went away during the move above.
    if (down != pointer->held && !Form1.unloaded) {
        pointer->held = down;
        LaunchPointerButton(down, pointer->x, pointer->y);
    }
}

int LaunchWindowRun(void)
{
    static unsigned char picture[FORM_WIDTH * FORM_HEIGHT * 3];
    LaunchPicture(picture, FORM_WIDTH, FORM_HEIGHT);
    if (!PlatLabelWindowOpen("launch", picture, FORM_WIDTH, FORM_HEIGHT))
        return 1;
    // This must be set before WindowShow below, which does nothing while windowOpen is zero.
    windowOpen = 1;
    FormWindowCalls calls = {WindowShow, WindowClose};
    FormSetWindowCalls(&calls);
    WindowShow(Form1.shown);
    int scripted = PlatSetting("INPUT") != nullptr && PlatInputOpen(0);
    ScriptedPointer pointer = {0, 0, 0};
    while (!Form1.unloaded) {
        PlatPumpBegin();
        PlatPointerEvent event;
        // unloaded is tested again before each event, so events queued behind the one that closed
        // the form are not delivered to it.
        while (!Form1.unloaded && PlatLabelWindowPoll(&event)) {
            // A close request is handled before the scripted test, so the window can still be
            // closed while a script drives the pointer.
            if (event.type == PLAT_POINTER_CLOSE)
                FormUnload();
            else if (scripted)
                continue;   // the script is the pointer
            else if (event.type == PLAT_POINTER_MOVE)
                LaunchPointerMove(event.x, event.y);
            else if (event.button == 0 && (event.type == PLAT_POINTER_DOWN || event.type == PLAT_POINTER_UP))
                LaunchPointerButton(event.type == PLAT_POINTER_DOWN, event.x, event.y);
        }
        if (scripted && !Form1.unloaded)
            PlayScriptedPointer(&pointer);
        PlatProcessReap();
        if (Form1.unloaded)
            break;
        // A hidden form keeps the loop running, so events and ended programs are still handled,
        // but nothing is drawn.
        if (Form1.shown)
            DrawForm();
        PlatSleep(PlatHeadless() ? 1 : 15);
    }
    if (scripted)
        PlatInputClose();
    WindowClose();
    // The callbacks are withdrawn before the local calls structure goes out of scope.
    FormSetWindowCalls(nullptr);
    PlatProcessReap();
    return 0;
}
