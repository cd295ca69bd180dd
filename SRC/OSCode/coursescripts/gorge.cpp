// gorge.cpp -- the gorge course's script. Its hooks do nothing yet; the
// night-route records and the kart shading by darkness level are here for
// the kart renderer.
#include "gorge.h"

#include "course/course.h"
#include "base/racers.h"

int32_t GorgeNightRoute;
RwFrame *GorgeFireflyFrames[GORGE_RACERS];
ShadowRecord GorgeFireflyShadows[GORGE_RACERS];
int32_t GorgeDarknessLevels[GORGE_RACERS];

void GorgeCourseInit(Course *) {}
void GorgeCourseUpdate(Course *, int) {}
void GorgeCourseRender(Course *, RwCamera *) {}
void GorgeCourseDestroy(Course *) {}
void GorgeCourseAI(Course *, AIDriverState *, RwMatrix *, TrackState *) {}

void GorgeShadeCar(uint8_t *rgba, int racer)
{
    if (!rgba || racer < 0 || racer >= GORGE_RACERS || !CurrentCourse || CurrentCourse->courseId != 7 ||
        CurrentCourse->route != 1)
        return;
    int level = GorgeDarknessLevels[racer];
    if (level == 0)
        return;
    int grey = level >= 8 ? 0 : 255 - 32 * level;
    if (grey > 255)
        grey = 255;
    rgba[0] = rgba[1] = rgba[2] = (uint8_t)grey;
}
