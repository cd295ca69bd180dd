// collect.h -- the collect mode: pick-ups floating over a flying course,
// grouped in clusters of 20 so that only clusters near the camera are drawn
// and tested; flying through one collects it. The front end and the race
// rules read the total and the number collected.
#ifndef COLLECT_H
#define COLLECT_H

#include <stdint.h>

struct RpClump;
struct RwCamera;
struct RwFrame;

enum {
    COLLECT_CLUSTER_PICKUPS = 20,
    COLLECT_MARKER_IDLE = 16,     // marker colour codes
    COLLECT_MARKER_BLINK_A = 13,
    COLLECT_MARKER_BLINK_B = 15,
};

struct CollectPickup {
    float position[3];
    int32_t collected;
    int32_t markerType;
};

struct CollectCluster {
    CollectPickup pickups[COLLECT_CLUSTER_PICKUPS];
    float centre[3];
    float radius;
    int32_t count;     // pick-ups in use
    int32_t visible;   // passed the last view's test
};

extern float (*CollectPoints)[3];   // heap copy of the pick-up positions
extern int32_t CollectTotalPickups;
extern CollectCluster *CollectClusters;   // heap, CollectClusterCount entries
extern int32_t CollectClusterCount;
extern int32_t CollectCollected;
extern RpClump *CollectItemClump;
extern RwFrame *CollectItemFrame;
extern float CollectBob[COLLECT_CLUSTER_PICKUPS][3];
extern float CollectSpin[COLLECT_CLUSTER_PICKUPS];
extern float CollectPhase;   // radians, kept within one turn
extern int32_t CollectInitialised;

// Copies the n points, builds the clusters and clears the count; a second
// call first frees what the first built. 1, or 0 (logged, left
// uninitialised) without the item model or memory.
int CollectInit(RpClump *itemClump, const float (*points)[3], int n);
// Every pick-up back at its point and idle, the count cleared.
void CollectReset(void);
// One update of the race: the bob and spin, and the visible clusters'
// pick-ups against the player's position.
void CollectUpdate(const float *playerPos);
// Tests each cluster against the camera and draws the visible ones; the
// caller has the camera in the course's world.
void CollectRender(RwCamera *camera);
// Frees the tables; nothing when not built.
void CollectDestroy(void);
int CollectTotal(void);
int CollectCount(void);

void CollectBuildCluster(CollectCluster *cluster, const float (*points)[3], int count);
void CollectClusterBounds(float centre[3], float *radius, const float (*points)[3], int count);
void CollectUpdateCluster(CollectCluster *cluster, const float *playerPos);
void CollectRenderCluster(CollectCluster *cluster, RwCamera *camera);

#endif
