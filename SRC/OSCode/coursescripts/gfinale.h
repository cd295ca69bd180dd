// gfinale.h -- the grand finale course's script: bobbing pads that leap and
// sink under racer 1, boulders rolling down splines at set points of its
// lap, racer 1's top speed by the challenge's variant, the swaying objects
// with their crowds and the torch points; and the hooks through which it
// loads and unloads the end-game scene that follows the race.
#ifndef COURSESCRIPT_GFINALE_H
#define COURSESCRIPT_GFINALE_H

#include <stdint.h>

#include "kit.h"

#include "crowds.h"

struct Course;
struct RwCamera;

enum {
    GFINALE_PADS = 194,
    GFINALE_SWAYS = 18,
    GFINALE_CROWDS = 9,
    GFINALE_TORCHES = 46,
    GFINALE_BOULDERS = 6,
    GFINALE_SUNK = 1000,     // a pad's jump counter once it lies sunk
};

// The end-game scene, in the front end above the scripts: loaded by Create,
// unloaded by Destroy. The program fills these at start-up; null does nothing.
struct GfinaleSceneHooks {
    void (*initEndGame)(void);
    void (*destroyEndGame)(void);
};
extern GfinaleSceneHooks GfinaleScene;

struct GfinaleModuleRecord {
    Crowd crowds[GFINALE_CROWDS];      // three on each of the three swaying objects nearest racer 0
    float crowdCentres[GFINALE_CROWDS][3];
    int32_t marks[GFINALE_SWAYS];      // 1: among the three nearest racer 0 this update
    int32_t nearest[3];                // those three, nearest first; -1 none
    RpClump *pads[GFINALE_PADS];       // clones of clumps 0-2 on MTS file 0
    int32_t padTimers[GFINALE_PADS];   // jump counters: 0 bobbing, GFINALE_SUNK sunk
    RpClump *sways[GFINALE_SWAYS];     // clones of clump 3 on MTS file 2
};

struct GfinaleBoulder {
    int32_t state;           // 0 free, 1 rolling
    RpClump *clump;          // the course's clump 4 + i (null: this boulder is left out)
    RpSpline *spline;
    float speed, distance, parameter;
    RwV3d tangent;           // unit tangent at the parameter
    float length;
    int32_t splineIndex;     // 9..14
};

// Null until the first Init after a load, and again after Destroy.
extern GfinaleModuleRecord *GfinaleModule;
extern GfinaleBoulder *GfinaleBoulders;
extern int32_t GfinaleBobberUnder[2];   // the pad under racers 0 and 1, -1 none
extern int32_t GfinaleBoulderLatch;
extern int32_t GfinaleBreakaway;
extern RwV3d GfinaleTorchPoints[GFINALE_TORCHES];

void GfinaleCourseInit(Course *course);
void GfinaleCourseUpdate(Course *course, int ticks);
void GfinaleCourseRender(Course *course, RwCamera *camera);
void GfinaleCourseDestroy(Course *course);

// 1, or 0 when the module could not be allocated.
int GfinaleCourseCreate(Course *course);
void GfinaleCourseReset(Course *course);
// Racer 1's top speed for the variant at its lap position l and lead g;
// sets *breakaway once the lead passes 8.
float GfinaleSpeedLimit(int variant, float l, float g, int32_t *breakaway);
void GfinaleSetSpeedLimits(Course *course);
// The pads that leap under racer 1 in a variant, ended by -1; null for
// variants without any. Their sparks run from point B towards point A: 1, or
// 0 for a pad that throws none.
const int16_t *GfinaleTriggerTable(int variant);
int GfinaleSparkPoints(int pad, RwV3d *a, RwV3d *b);
void GfinaleCheckTriggers(Course *course, const int16_t *pads);
void GfinaleEmitSparks(const RwV3d *a, const RwV3d *b);
void GfinaleUpdateCrowds(Course *course);
void GfinaleUpdateBobbers(Course *course);
void GfinaleTriggerBoulders(Course *course);
void GfinaleLaunchBoulder(Course *course, int n, float length);
void GfinaleUpdateBoulders(Course *course);
void GfinaleRollBoulder(GfinaleBoulder *boulder, float seconds);
void GfinaleCheckBoulderHits(RpClump *clump, float radius);

#endif
