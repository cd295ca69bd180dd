// debughud.h -- the developer overlay and the watch values any module may set.
// The overlay is a page of text: racer 0's kart position, the video mode, the
// clock, the frame step, the frame rate and the 24 watch values.
#ifndef DEBUGHUD_H
#define DEBUGHUD_H

enum { DEBUG_TUNING_VALUES = 24 };
extern float DebugTuningValues[DEBUG_TUNING_VALUES];

enum { DEBUG_HUD_LINES = 5 + DEBUG_TUNING_VALUES, DEBUG_HUD_TEXT = 64 };

// One line of the overlay at its pixel position on the overlay camera.
struct DebugHudLine {
    int x, y;
    char text[DEBUG_HUD_TEXT];
};

// Formats the overlay's lines from the current values. Returns the count (DEBUG_HUD_LINES).
int DebugHudFormat(DebugHudLine lines[DEBUG_HUD_LINES]);

struct RwCamera;
// Prints the overlay with DebugCharset; the caller has the camera's update open.
void DrawDebugHud(RwCamera *camera);

#endif
