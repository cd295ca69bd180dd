// oval.h -- the oval course's script hooks, and what its tests look at: the
// jumpers' spots and switches, the fog level and the copies' heights.
#ifndef COURSESCRIPT_OVAL_H
#define COURSESCRIPT_OVAL_H

#include <stdint.h>

struct Course;
struct RwCamera;

enum {
    OVAL_JUMPERS = 24,
    OVAL_SPOTS = 88,
    OVAL_COPIES = 4,
    OVAL_COPY_HEIGHTS = 20,
    OVAL_WORD_BUILT = 3,      // persistent word: jumpers and copies built this load
    OVAL_WORD_COPIES = 40,    // persistent words 40..43: the copies
    OVAL_WORD_JUMPERS = 64,   // persistent words 64..135: spot, timer, clone a jumper
};

extern int32_t OvalJumpersOn;   // routes 1 and 2
extern int32_t OvalCopiesOn;    // route 3
extern float OvalFogLevel;      // 0..1000, kept over races
extern const float OvalJumperSpots[OVAL_SPOTS][3];
extern const float OvalCopyHeights[OVAL_COPY_HEIGHTS];

void OvalCourseInit(Course *course);
void OvalCourseUpdate(Course *course, int ticks);
void OvalCourseRender(Course *course, RwCamera *camera);
void OvalCourseDestroy(Course *course);

void OvalSetUpMorphCopies(Course *course);
void OvalSetUpReflectiveCopies(Course *course);
void OvalDestroyMorphCopies(Course *course);
void OvalDestroyReflectiveCopies(Course *course);
void OvalUpdateJumpers(Course *course, int ticks);
void OvalUpdateEffects(Course *course, int ticks);
void OvalUpdateCopies(Course *course);
void OvalRenderJumpers(Course *course);
void OvalRenderCopies(Course *course);
// Fog distance, far clip and screen pulse level from a fog level 0..1000.
void OvalFogFromLevel(float level);

#endif
