// scripthelpers.h -- what several course scripts share: the route's AI data
// preparation that opens most Init hooks, the morph-loop helpers, pushing cars
// out of round obstacles and the trigger tag under a car.
#ifndef SCRIPTHELPERS_H
#define SCRIPTHELPERS_H

#include <stdint.h>

#include "base/frames.h"   // the morph chains the scripts set up

struct Course;
struct RpAtomic;
struct RpClump;
struct RpWorld;
struct RwV3d;

// PrepareRouteAIData options: skip everything when the route has no AI world
// (without it such a route ends the program), clear the ants' track states
// as well as the vehicles', read AI data file 0 instead of the route's, log
// none of the three progress lines, the gorge's own lines in their place, or
// open with "setting up lap length data" instead of "setting up course length".
// A route outside 0..3 has no AI world to prepare: nothing is done.
enum {
    PREPARE_TEST_AI_WORLD = 1,
    PREPARE_CLEAR_ANTS = 2,
    PREPARE_ROUTE_ZERO = 4,
    PREPARE_QUIET = 8,
    PREPARE_GORGE_WORDS = 16,
    PREPARE_LAP_LENGTH_WORDING = 32,
};
void PrepareRouteAIData(Course *course, int options);

// The course's clump of that index, or null when the course has none there.
RpClump *CourseClump(Course *course, int index);

// Atomic callback: the atomic's morph targets become an endless loop of
// 2-second blends (the last back to the first), started at the first.
RpAtomic *MorphAtomicSetUpLoop(RpAtomic *atomic, void *data);
// Atomic callback: advances the atomic's morph by *(float *)data.
RpAtomic *MorphAtomicAdvanceCallback(RpAtomic *atomic, void *data);
// Advances every atomic of the clump by ten times the time.
void ClumpAdvanceMorph(RpClump *clump, float time);

// The course's spline of that index, null past the loaded ones.
struct RpSpline;
RpSpline *ScriptSpline(Course *course, int index);
// The course dictionary's "ShadowNut" made ready for shadows (linear
// filtering, clamped both ways), or null.
struct RwTexture;
RwTexture *ScriptShadowNut(Course *course);


// Pushes every car whose body reaches into the round obstacle at the clump's
// frame sideways away from its centre, harder the faster it goes.
void PushCarsFromClump(RpClump *clump, float radius);

// At Init: a line for each of the first count clumps that is missing or has
// no atomic ("<script>: clump N is missing" / "... has no atomic"); the
// scripts pass over such clumps. The number of lines.
int ReportMissingClumps(Course *course, const char *script, int count);

// Moves the clump's frame to at (its matrix replaced) and, with turn set,
// turns it by degrees about y after that; a clump without a frame (or none)
// stays put. 1, or 0 when nothing was placed.
int PlaceClump(RpClump *clump, const RwV3d *at, int turn, float degrees);

enum {
    TRIGGER_TAG_1 = 0xff010101u,
    TRIGGER_TAG_2 = 0xff020202u,
    TRIGGER_TAG_3 = 0xff030303u,
};
// The trigger tag of the ground last under the racer's wheels, or 0; a car in
// the air has its tag cleared after this read.
uint32_t GetCarTriggerMaterial(Course *course, int racer);
// The colour of material `index` of the world's list as a tag (alpha, red,
// green, blue from the high byte down); 0 without a world or for an index
// outside the list.
uint32_t WorldMaterialTag(const RpWorld *world, int index);

#endif
