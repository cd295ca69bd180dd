// debughud.cpp -- the developer overlay: plain text over the game, printed with
// the kit's character set at fixed pixel positions of the overlay camera.
#include "debughud.h"

#include "gamestate.h"
#include "misc.h"

#include "racers.h"

#include "kit.h"

#include <stdio.h>

float DebugTuningValues[DEBUG_TUNING_VALUES];

// Each watch value has its own format: the entry's number in two characters.
static const char *const tuningFormats[DEBUG_TUNING_VALUES] = {
    " 0: %.5f", " 1: %.5f", " 2: %.5f", " 3: %.5f", " 4: %.5f", " 5: %.5f",
    " 6: %.5f", " 7: %.5f", " 8: %.5f", " 9: %.5f", "10: %.5f", "11: %.5f",
    "12: %.5f", "13: %.5f", "14: %.5f", "15: %.5f", "16: %.5f", "17: %.5f",
    "18: %.5f", "19: %.5f", "20: %.5f", "21: %.5f", "22: %.5f", "23: %.5f",
};

// Where the watch values go: a column's x, its first y and its first entry.
struct TuningColumn { int x, y, first, count; };
static const TuningColumn tuningColumns[] = {
    {30, 20, 0, 6}, {200, 20, 6, 6}, {370, 20, 12, 6}, {30, 200, 18, 3}, {450, 200, 21, 3},
};

static DebugHudLine *Line(DebugHudLine *line, int x, int y)
{
    line->x = x;
    line->y = y;
    return line;
}

int DebugHudFormat(DebugHudLine lines[DEBUG_HUD_LINES])
{
    float pos[3] = {0.0f, 0.0f, 0.0f};
    const RwMatrix *pose = VehicleCurrentPose(&Vehicles[0]);
    pos[0] = pose->pos.x;
    pos[1] = pose->pos.y;
    pos[2] = pose->pos.z;
    int n = 0;
    snprintf(Line(&lines[n++], 30, 4)->text, DEBUG_HUD_TEXT, "Car Pos: %.3f,  %.3f,  %.3f", pos[0], pos[1], pos[2]);
    snprintf(Line(&lines[n++], 400, 4)->text, DEBUG_HUD_TEXT, "MODE: %03d", (int)RwEngineGetCurrentVideoMode());
    // the clock in seconds, as the last frame read it
    snprintf(Line(&lines[n++], 510, 4)->text, DEBUG_HUD_TEXT, "TIME: %.5f", (double)ClockSeconds);
    snprintf(Line(&lines[n++], 510, 14)->text, DEBUG_HUD_TEXT, "LOOP: %d", (int)FrameTime);
    snprintf(Line(&lines[n++], 510, 24)->text, DEBUG_HUD_TEXT, "FPS : %d", (int)FramesPerSecond);
    for (const TuningColumn &column : tuningColumns)
        for (int i = 0; i < column.count; i++) {
            int entry = column.first + i;
            snprintf(Line(&lines[n++], column.x, column.y + 10 * i)->text, DEBUG_HUD_TEXT, tuningFormats[entry],
                     (double)DebugTuningValues[entry]);
        }
    return n;
}

void DrawDebugHud(RwCamera *)
{
    if (!DebugCharset)
        return;
    DebugHudLine lines[DEBUG_HUD_LINES];
    int count = DebugHudFormat(lines);
    for (int i = 0; i < count; i++)
        RtCharsetPrint(DebugCharset, lines[i].text, lines[i].x, lines[i].y);
}
