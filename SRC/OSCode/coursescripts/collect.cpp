// collect.cpp -- collect mode: the pick-up clusters, their test against the
// player, their drawing and the count.
#include "collect.h"

#include "effects/effects.h"
#include "effects/glow.h"
#include "base/misc.h"
#include "base/soundcontrol.h"
#include "base/sound.h"
#include "base/viewdata.h"

#include "kit.h"

#include <math.h>
#include <string.h>

// Splits the pick-ups into clusters so that whole groups can be skipped when out of view. Init
// copies the points and Reset builds the clusters from that copy. Render then decides which
// clusters are visible, and Update tests the player only against clusters the latest render
// marked, so nothing can be collected before a first draw. Update also works out the bob and spin
// that the next render uses. All state is global, so one collection exists at a time.
enum { COLLECT_EFFECT = 24, COLLECT_SOUND = 3 };

// Own copy of the starting points. Pick-ups drift in their clusters and not here, so CollectReset
// can put them back where they began.
float (*CollectPoints)[3];
int32_t CollectTotalPickups;
CollectCluster *CollectClusters;
int32_t CollectClusterCount;
int32_t CollectCollected;
RpClump *CollectItemClump;
RwFrame *CollectItemFrame;
// Indexed by a pick-up's place within its cluster, so pick-ups with the same index in different
// clusters bob and spin together.
float CollectBob[COLLECT_CLUSTER_PICKUPS][3];
float CollectSpin[COLLECT_CLUSTER_PICKUPS];
float CollectPhase;
int32_t CollectInitialised;

static void CollectRelease(void)
{
    RwFree(CollectClusters);
    RwFree(CollectPoints);
    CollectClusters = nullptr;
    CollectPoints = nullptr;
    CollectTotalPickups = 0;
    CollectCollected = 0;
    CollectItemClump = nullptr;
    CollectItemFrame = nullptr;
    CollectClusterCount = 0;
    CollectInitialised = 0;
}

int CollectInit(RpClump *itemClump, const float (*points)[3], int n)
{
    // Releasing comes before the model check, so an Init that fails for want of a model still
    // leaves no old pick-ups behind.
    if (CollectInitialised)
        CollectRelease();
    if (!itemClump || !itemClump->frame) {
        DebugPrintf("Collect: no pick-up model, no pick-ups\n");
        return 0;
    }
    // A negative count or missing points become an empty collection, which still initialises and
    // returns 1.
    if (n < 0 || (n > 0 && !points))
        n = 0;
    // Rounds up so that a remainder gets a shorter cluster of its own: two full clusters' worth
    // plus one pick-up makes three clusters, and n = 0 makes none.
    int clusters = (n + COLLECT_CLUSTER_PICKUPS - 1) / COLLECT_CLUSTER_PICKUPS;
    if (n > 0) {
        CollectPoints = (float (*)[3])RwMalloc(sizeof(float[3]) * (size_t)n);
        CollectClusters = (CollectCluster *)RwMalloc(sizeof(CollectCluster) * (size_t)clusters);
        if (!CollectPoints || !CollectClusters) {
            DebugPrintf("Collect: no memory for %d pick-ups\n", n);
            CollectRelease();
            return 0;
        }
        memcpy(CollectPoints, points, sizeof(float[3]) * (size_t)n);
    }
    CollectClusterCount = clusters;
    CollectTotalPickups = n;
    CollectItemClump = itemClump;
    CollectItemFrame = itemClump->frame;
    // Reset reads the cluster count, the total and both arrays, so it has to come after they are
    // set.
    CollectReset();
    CollectInitialised = 1;
    DebugPrintf("INITIALISED COLLECT\n");
    return 1;
}

void CollectReset(void)
{
    for (int k = 0; k < CollectClusterCount; k++) {
        // Pick-ups not yet handed out; only the last cluster can receive fewer than a full set.
        int left = CollectTotalPickups - COLLECT_CLUSTER_PICKUPS * k;
        CollectBuildCluster(&CollectClusters[k], CollectPoints + COLLECT_CLUSTER_PICKUPS * k,
                            left < COLLECT_CLUSTER_PICKUPS ? left : COLLECT_CLUSTER_PICKUPS);
    }
    CollectCollected = 0;
}

void CollectBuildCluster(CollectCluster *cluster, const float (*points)[3], int count)
{
    cluster->count = count;
    cluster->visible = 0;
    for (int j = 0; j < count; j++) {
        CollectPickup *p = &cluster->pickups[j];
        memcpy(p->position, points[j], sizeof(p->position));
        p->collected = 0;
        p->markerType = COLLECT_MARKER_IDLE;
    }
    // The sphere is built from the starting points and is not recomputed while pick-ups drift.
    CollectClusterBounds(cluster->centre, &cluster->radius, points, count);
}

// The centre is the mean of the points and the radius reaches the farthest one, which need not
// give the smallest sphere. Points at x = 0, 0 and 3 give centre 1 and radius 2.
void CollectClusterBounds(float centre[3], float *radius, const float (*points)[3], int count)
{
    centre[0] = centre[1] = centre[2] = 0.0f;
    *radius = 0.0f;
    // Returns with a zero sphere, which also keeps the count from dividing by zero below.
    if (count <= 0)
        return;
    for (int j = 0; j < count; j++)
        for (int k = 0; k < 3; k++)
            centre[k] += points[j][k];
    for (int k = 0; k < 3; k++)
        centre[k] /= (float)count;
    float largest = 0.0f;
    for (int j = 0; j < count; j++) {
        float d[3] = {points[j][0] - centre[0], points[j][1] - centre[1], points[j][2] - centre[2]};
        float squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (squared > largest)
            largest = squared;
    }
    *radius = sqrtf(largest);
}

void CollectUpdate(const float *playerPos)
{
    const float turn = 6.28318530718f;
    for (int j = 0; j < COLLECT_CLUSTER_PICKUPS; j++) {
        CollectBob[j][0] = CollectBob[j][2] = 0.0f;
        CollectBob[j][1] = 0.25f * sinf(CollectPhase);
        // Cosine of the same phase, so the spin is at its widest when the bob passes through its
        // middle.
        CollectSpin[j] = 0.25f * cosf(CollectPhase);
        // the phase steps on with every pick-up index; kept within one turn
        // so that a long session does not freeze the small steps
        CollectPhase += 0.002f;
        if (CollectPhase >= turn)
            CollectPhase -= turn;
    }
    for (int k = 0; k < CollectClusterCount; k++)
        if (CollectClusters[k].visible)
            CollectUpdateCluster(&CollectClusters[k], playerPos);
}

void CollectUpdateCluster(CollectCluster *cluster, const float *playerPos)
{
    for (int j = 0; j < cluster->count; j++) {
        CollectPickup *p = &cluster->pickups[j];
        if (p->collected)
            continue;
        float d[3] = {playerPos[0] - p->position[0], playerPos[1] - p->position[1], playerPos[2] - p->position[2]};
        float squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Distances are compared squared: under 1.5 the pick-up is taken, under 6 it is drawn
        // towards the player.
        if (squared < 1.5f * 1.5f) {
            p->collected = 1;
            CollectCollected++;
            RwV3d at = {p->position[0], p->position[1], p->position[2]};
            EffectsTriggerEffect(COLLECT_EFFECT, at, 4.0f, nullptr);
            SpotEffectTrigger(p->position, COLLECT_SOUND, SPOT_ONCE, SOUND_BANK_GLOBAL);
        } else if (squared < 6.0f * 6.0f) {
            // Dividing by the distance makes every pull 0.2 long: at distance 4 the step is 0.05,
            // and 4 times 0.05 is 0.2. The distance is at least 1.5 here, so the division is
            // sound. From just under 6, a still player is reached in about 23 updates.
            float step = 0.2f / sqrtf(squared);
            for (int k = 0; k < 3; k++)
                p->position[k] += d[k] * step;
            p->markerType = p->markerType == COLLECT_MARKER_BLINK_A ? COLLECT_MARKER_BLINK_B : COLLECT_MARKER_BLINK_A;
        } else {
            p->markerType = COLLECT_MARKER_IDLE;
        }
    }
}

void CollectRender(RwCamera *camera)
{
    if (!CollectInitialised || !camera)
        return;
    RwFrame *cameraFrame = RwCameraGetFrame(camera);
    const RwV3d eye = cameraFrame ? RwFrameGetLTM(cameraFrame)->pos : RwV3d{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < CollectClusterCount; k++) {
        CollectCluster *c = &CollectClusters[k];
        RwSphere sphere = {{c->centre[0], c->centre[1], c->centre[2]}, c->radius};
        float d[3] = {c->centre[0] - eye.x, c->centre[1] - eye.y, c->centre[2] - eye.z};
        // The limit of 300 is measured to the cluster's centre, without its radius. The result is
        // kept because CollectUpdate reads it later.
        c->visible = RwCameraFrustumTestSphere(camera, &sphere) != rwSPHEREOUTSIDE &&
                     d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= 300.0f * 300.0f;
        if (c->visible)
            CollectRenderCluster(c, camera);
    }
}

void CollectRenderCluster(CollectCluster *cluster, RwCamera *camera)
{
    static const RwV3d down = {0.0f, -0.4f, 0.0f}, up = {0.0f, 1.0f, 0.0f}, half = {0.5f, 0.5f, 0.5f};
    for (int j = 0; j < cluster->count; j++) {
        const CollectPickup *p = &cluster->pickups[j];
        if (p->collected)
            continue;
        // The bob goes into a local copy only, so the stored position that the player is tested
        // against does not move with it.
        RwV3d q = {p->position[0] + CollectBob[j][0], p->position[1] + CollectBob[j][1],
                   p->position[2] + CollectBob[j][2]};
        float s = CollectSpin[j];
        DrawColouredMarker(camera, Views[0].zoom, q, (uint32_t)p->markerType, s, 0.75f);
        if (!CollectItemClump || !CollectItemFrame)
            continue;
        // The one clump is placed and drawn again for each pick-up. The first call replaces the
        // old transform and the rest go in front of it, so the model is halved, turned about its
        // own upright axis, lowered by 0.4 and then moved to q. Spin stays within 0.25 either way,
        // so the turn swings up to 50 degrees to each side.
        RwFrameTranslate(CollectItemFrame, &q, rwCOMBINEREPLACE);
        RwFrameTranslate(CollectItemFrame, &down, rwCOMBINEPRECONCAT);
        RwFrameRotate(CollectItemFrame, &up, 200.0f * s, rwCOMBINEPRECONCAT);
        RwFrameScale(CollectItemFrame, &half, rwCOMBINEPRECONCAT);
        RpClumpRender(CollectItemClump);
    }
}

void CollectDestroy(void)
{
    // Lets a course call this without having started a collection, as the flying city's Destroy
    // does on its other routes.
    if (!CollectInitialised)
        return;
    CollectRelease();
    DebugPrintf("DESTROYED COLLECT\n");
}

int CollectTotal(void) { return CollectTotalPickups; }
int CollectCount(void) { return CollectCollected; }
