// slalom.cpp -- slalom gates: the gate table, the sliding window of posts and
// the count of missed gates.
#include "slalom.h"

#include "course/course.h"
#include "base/misc.h"
#include "base/racers.h"

#include "kit.h"

#include <math.h>

SlalomGate *SlalomGates;
int32_t SlalomGateCount;
RpClump *SlalomGateClumps[2 * SLALOM_WINDOW_PAIRS];
RwFrame *SlalomGateFrames[2 * SLALOM_WINDOW_PAIRS];
int32_t SlalomMissedCount;
int32_t SlalomWindowGate = -1;
int32_t SlalomLastMissedGate = -1;
int32_t SlalomTouchedGate = -1;
int32_t SlalomInitialised;

static void SlalomRelease(void)
{
    RwFree(SlalomGates);
    SlalomGates = nullptr;
    for (int i = 0; i < 2 * SLALOM_WINDOW_PAIRS; i++) {
        if (SlalomGateClumps[i])
            RpClumpDestroy(SlalomGateClumps[i]);
        SlalomGateClumps[i] = nullptr;
        SlalomGateFrames[i] = nullptr;
    }
    SlalomMissedCount = 0;
    SlalomGateCount = 0;
    SlalomInitialised = 0;
}

// The posts of gate i stand on the line of the polygon's edge from corner 3
// to corner 0, each half a unit outside its corner.
static void SlalomBuildGate(const Course *course, int i, SlalomGate *gate)
{
    const float *c0 = course->aiCorners[0][i], *c3 = course->aiCorners[3][i];
    float d[3] = {c0[0] - c3[0], c0[1] - c3[1], c0[2] - c3[2]};
    float length = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float scale = length > 0.0f ? 0.5f / length : 0.0f;   // corners that meet give posts on them
    for (int k = 0; k < 3; k++) {
        gate->end0[k] = c0[k] + d[k] * scale;
        gate->end1[k] = c3[k] - d[k] * scale;
    }
}

int SlalomInit(RpClump *postA, RpClump *postB)
{
    if (SlalomInitialised)
        SlalomRelease();
    if (!postA || !postB || !CurrentCourse) {
        DebugPrintf("Slalom: no gate post models, no gates\n");
        return 0;
    }
    for (int i = 0; i < SLALOM_WINDOW_PAIRS; i++) {
        RpClump *a = RpClumpClone(postA), *b = RpClumpClone(postB);
        SlalomGateClumps[2 * i] = a;
        SlalomGateClumps[2 * i + 1] = b;
        SlalomGateFrames[2 * i] = a ? a->frame : nullptr;
        SlalomGateFrames[2 * i + 1] = b ? b->frame : nullptr;
        if (!a || !b || !a->frame || !b->frame) {
            DebugPrintf("Slalom: the gate posts did not copy, no gates\n");
            SlalomRelease();
            return 0;
        }
    }
    const Course *course = CurrentCourse;
    int count = course->aiPolygonCount;
    if (count < 0)
        count = 0;
    if (count > SLALOM_MAX_GATES)
        count = SLALOM_MAX_GATES;
    SlalomReset();
    if (count > 0) {
        SlalomGates = (SlalomGate *)RwMalloc(sizeof(SlalomGate) * (size_t)count);
        if (!SlalomGates) {
            DebugPrintf("Slalom: no memory for %d gates\n", count);
            SlalomRelease();
            return 0;
        }
        for (int i = 0; i < count; i++)
            SlalomBuildGate(course, i, &SlalomGates[i]);
    }
    SlalomGateCount = count;
    SlalomInitialised = 1;
    DebugPrintf("INITIALISED SLALOM\n");
    return 1;
}

void SlalomReset(void)
{
    SlalomMissedCount = 0;
    SlalomWindowGate = SlalomLastMissedGate = SlalomTouchedGate = -1;
}

// A gate the window may place: never the first or the last.
static int SlalomGateInside(int g) { return g > 0 && g < SlalomGateCount - 1; }

void SlalomUpdate(void)
{
    if (!SlalomInitialised)
        return;
    static const RwV3d twice = {2.0f, 2.0f, 2.0f};
    for (int i = 0; i < SLALOM_WINDOW_PAIRS; i++) {
        int g = SlalomWindowGate + i - 3;
        if (!SlalomGateInside(g))
            continue;
        const float *ends[2] = {SlalomGates[g].end0, SlalomGates[g].end1};
        for (int j = 0; j < 2; j++) {
            RwFrame *frame = SlalomGateFrames[2 * i + j];
            RwV3d at = {ends[j][0], ends[j][1], ends[j][2]};
            RwFrameTranslate(frame, &at, rwCOMBINEREPLACE);
            RwFrameScale(frame, &twice, rwCOMBINEPRECONCAT);
        }
    }
    const TrackState *track = &Ants[0].trackState;
    int c = track->currentPolygon;
    if (!SlalomGateInside(c))
        return;
    // more than a polygon past the last gate entered: the gates between were
    // missed, counted once at the polygon the ant is on
    if ((float)(SlalomTouchedGate + 1) < track->pp && c > SlalomLastMissedGate) {
        SlalomMissedCount++;
        SlalomLastMissedGate = c;
    }
    SlalomWindowGate = SlalomTouchedGate > SlalomLastMissedGate ? SlalomTouchedGate : SlalomLastMissedGate;
}

void SlalomRender(RwCamera *)
{
    if (!SlalomInitialised)
        return;
    for (int i = 0; i < SLALOM_WINDOW_PAIRS; i++) {
        int g = SlalomWindowGate + i - 3;
        if (g <= 0 || g >= SlalomGateCount)
            continue;
        RpClumpRender(SlalomGateClumps[2 * i]);
        RpClumpRender(SlalomGateClumps[2 * i + 1]);
    }
}

void SlalomDestroy(void)
{
    if (!SlalomInitialised)
        return;
    SlalomRelease();
    DebugPrintf("DESTROYED SLALOM\n");
}

void SlalomSetTouchedGate(int gate)
{
    // a node reached while the runner's reach still overlaps the one it has
    // left is no step back
    if (SlalomGateCount > 0 && SlalomTouchedGate >= 0 && gate == (SlalomTouchedGate + SlalomGateCount - 1) % SlalomGateCount)
        return;
    SlalomTouchedGate = gate;
}

int SlalomGetGatesMissed(void) { return SlalomMissedCount; }
int SlalomGetWindowGate(void) { return SlalomWindowGate; }
int SlalomGetTouchedGate(void) { return SlalomTouchedGate; }
int SlalomGetLastGateMissed(void) { return SlalomLastMissedGate; }
