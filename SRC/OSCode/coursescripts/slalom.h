// slalom.h -- the slalom gates: one gate per AI polygon of the route, a pair
// of posts at the ends of the polygon's entry edge; a window of eight pairs,
// cloned once from two course clumps, slides with racer 0's ant. The module
// counts the gates that ant runs past without entering them; the race rules,
// the scoring, the head-up display and the results read the getters.
#ifndef SLALOM_H
#define SLALOM_H

#include <stdint.h>

struct RpClump;
struct RwCamera;
struct RwFrame;

enum { SLALOM_WINDOW_PAIRS = 8, SLALOM_MAX_GATES = 260 };

struct SlalomGate {
    float end0[3];   // 0.5 outside corner 0
    float end1[3];   // 0.5 outside corner 3
};

extern SlalomGate *SlalomGates;   // heap, SlalomGateCount entries
extern int32_t SlalomGateCount;
extern RpClump *SlalomGateClumps[2 * SLALOM_WINDOW_PAIRS];   // pair i: [2i] post A, [2i + 1] post B
extern RwFrame *SlalomGateFrames[2 * SLALOM_WINDOW_PAIRS];
extern int32_t SlalomMissedCount;
extern int32_t SlalomWindowGate;       // -1: none
extern int32_t SlalomLastMissedGate;   // -1: none
extern int32_t SlalomTouchedGate;      // -1: none
extern int32_t SlalomInitialised;

// Builds the gates of the current course's AI polygons and the eight clone
// pairs of the two post clumps, and resets the counts. A second call first
// frees what the first built. 1, or 0 (logged, left uninitialised) without
// both clumps or memory.
int SlalomInit(RpClump *postA, RpClump *postB);
// Clears the count and the gate marks; called when a challenge starts.
void SlalomReset(void);
// Places the window's posts and counts the gates racer 0's ant has missed.
void SlalomUpdate(void);
// Draws the window's posts; the caller has the camera in the course's world.
void SlalomRender(RwCamera *camera);
// Frees the gates and the clones; nothing when not built.
void SlalomDestroy(void);
// The AI polygon racer 0's ant has just entered.
void SlalomSetTouchedGate(int gate);

int SlalomGetGatesMissed(void);
int SlalomGetWindowGate(void);
int SlalomGetTouchedGate(void);
int SlalomGetLastGateMissed(void);

#endif
