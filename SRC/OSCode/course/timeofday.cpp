// timeofday.cpp -- the time-of-day presets and objects on spline paths.
#include "timeofday.h"

#include "course.h"
#include "courseframe.h"

#include "effects/sunflare.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/viewdata.h"

#include "kit.h"

#include <stdio.h>
#include <string.h>

// Holds the sky, colour and sun settings a course can be switched between, applies one of them,
// and moves objects along splines. SetTimeOfDay copies the chosen entry into the views, the sun
// flares and TimeOfDayColour, then paints the course materials from that colour. ObjectFollowPath
// works apart from it: a call advances one path by the frame time and rebuilds the matrix of its
// frame.
const TimeOfDayPreset TimeOfDayPresets[TIME_OF_DAY_PRESETS] = {
    {"midnight", 0, {64, 64, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"dawn", 1, {220, 160, 160, 255}, 1, {-80, 50, -100}, {255, 96, 32, 255}},
    {"morning", 1, {255, 220, 220, 255}, 1, {-50, 80, -150}, {255, 128, 64, 255}},
    {"Midday", 1, {255, 255, 128, 255}, 1, {0, 110, -200}, {255, 255, 128, 255}},
    {"afternoon", 1, {255, 255, 255, 255}, 1, {10, 90, -200}, {255, 255, 96, 255}},
    {"dusk", 1, {192, 148, 96, 255}, 1, {80, 60, -120}, {255, 128, 64, 255}},
    {"evening", 1, {148, 96, 96, 255}, 1, {100, 40, -100}, {255, 96, 32, 255}},
    {"overcast", 0, {128, 128, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"rain", 0, {96, 96, 96, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"AfternoonGrass_04", 0, {128, 128, 128, 255}, 0, {0, 0, 0}, {0, 0, 0, 0}},
    {"afternoon1", 1, {255, 255, 255, 255}, 1, {10, 90, -200}, {255, 255, 96, 255}},
};

uint8_t TimeOfDayColour[4];

void SetTimeOfDay(Course *course, int preset)
{
    if (preset < 0 || preset >= TIME_OF_DAY_PRESETS) {
        printf("no sky texture for number %d\n", preset);
    } else {
        const TimeOfDayPreset &p = TimeOfDayPresets[preset];
        for (int v = 0; v < VIEW_COUNT_MAX; v++)
            Views[v].sunShown = (uint8_t)p.sunShown;
        ClumpSetTextureByName(course, p.skyTexture);   // the preset's sky, where the course has it
        memcpy(TimeOfDayColour, p.colour, 4);
        // In the table hasSun equals sunShown, so a sunless preset such as rain skips the flare
        // set-up and relies on the switch cleared above.
        if (p.hasSun)
            for (int v = 0; v < VIEW_COUNT_MAX; v++)
                InitSunFlare(v, Views[v].camera, p.sun, (float)SUN_FLARE_SIZE, p.flare);
    }
    RwRGBA colour = {TimeOfDayColour[0], TimeOfDayColour[1], TimeOfDayColour[2], TimeOfDayColour[3]};
    CourseSetMaterialColours(course, &colour);
}

ObjectPath *ObjectFollowPath(ObjectPath *path)
{
    if (!path)
        return nullptr;
    path->position += FrameSeconds * path->speed;
    static const RwV3d up = {0.0f, 1.0f, 0.0f};
    RwMatrix m;
    if (RpSplineFindMatrix(path->spline, rpSPLINEPATHSMOOTH, path->position, &up, &m) == -1.0f || !path->frame) {
        DebugPrintf("Unable to find frame for object path\n");
        return nullptr;
    }
    const float *o = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    RwV3d origin = {o ? o[0] : 0.0f, o ? o[1] : 0.0f, o ? o[2] : 0.0f};
    // The origin goes in first as a pure translation and the spline matrix is then put in front of
    // it, so the object is turned and placed on the path before the world origin shifts it. A
    // spline point (5, 0, 0) with an origin of (100, 0, 0) ends at (105, 0, 0).
    RwFrameTranslate(path->frame, &origin, rwCOMBINEREPLACE);
    RwFrameTransform(path->frame, &m, rwCOMBINEPRECONCAT);
    return path;
}
