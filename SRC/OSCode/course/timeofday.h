// timeofday.h -- the course's time of day and its moving objects: the eleven
// presets (sky, course colour, the views' glare, the sun and its flare), and
// objects travelling along the course's spline paths.
#ifndef TIMEOFDAY_H
#define TIMEOFDAY_H

#include <stdint.h>

#include "coursedesc.h"

struct Course;

enum { TIME_OF_DAY_PRESETS = 11 };

struct TimeOfDayPreset {
    const char *skyTexture;
    int32_t sunShown;        // the views' sun switch
    uint8_t colour[4];       // course material colour, RGBA
    int32_t hasSun;
    float sun[3];            // sun position
    uint8_t flare[4];        // flare colour, RGBA
};
extern const TimeOfDayPreset TimeOfDayPresets[TIME_OF_DAY_PRESETS];
extern uint8_t TimeOfDayColour[4];   // of the last preset applied
enum { SUN_FLARE_SIZE = 12 };

// Applies the preset: each view's glare, the course colour and, when the
// preset has a sun, each view's sun flare; an unknown preset is reported and
// the course keeps the last colour applied.
void SetTimeOfDay(Course *course, int preset);
// Moves the object on by FrameSeconds x speed and places its frame; null when
// the path is null or the spline cannot place it.
ObjectPath *ObjectFollowPath(ObjectPath *path);

#endif
