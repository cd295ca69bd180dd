// bike.cpp -- the bike course's script: a large wheel turning about a
// vertical axis carries the ants standing on its tagged surface round with
// it, resets those touching its hit geometry and leaves alone those its
// block geometry holds. Its speed is smoothed by a 128-sample mean frame time.
#include "bike.h"

#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Turns a wheel about a fixed pivot and moves the ants on its tagged surface by the same angle.
// The state sits in one static record, reached through a pointer that is null until the set-up has
// run and again after the destroy hook. Init builds the record only when that pointer is null, but
// resets the speed and the frame-time ring on each call. An update averages the frame time, poses
// the wheel, handles the ants and then adds the step to the angle; rendering draws the wheel
// alone.
struct BikeRecord {
    float pivot[3];
    RpClump *wheel, *hit, *block;
    RwFrame *wheelFrame, *hitFrame;
    RwFrame *pivotFrame;
    float angle;        // degrees; from 0 at each load, on across races
    float speed;        // degrees a second
    float baseSpeed;
};

static BikeRecord BikeStore;
static BikeRecord *Bike;
BikeFrameRing BikeRing;

static const float bikePivot[3] = {3.73f, 20.821f, -49.498f};

static RpAtomic *BuildCollision(RpAtomic *atomic, void *)
{
    if (atomic->geometry)
        RpCollisionGeometryBuildData(atomic->geometry);
    // A null return ends the clump's atomic walk, which suits SphereTouches, as that too tests a
    // single atomic.
    return nullptr;   // the first geometry only
}

void BikeCourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Bike = &BikeStore;
    memset(Bike, 0, sizeof(*Bike));
    memcpy(Bike->pivot, bikePivot, sizeof(bikePivot));
    Bike->baseSpeed = 14.0f;
    Bike->pivotFrame = RwFrameCreate();
    RwV3d at = {bikePivot[0], bikePivot[1], bikePivot[2]};
    RwFrameTranslate(Bike->pivotFrame, &at, rwCOMBINEREPLACE);
    Bike->wheel = CourseClump(course, 0);
    Bike->hit = CourseClump(course, 1);
    Bike->block = CourseClump(course, 2);
    RpClump *solid[2] = {Bike->hit, Bike->block};
    for (RpClump *c : solid)
        if (c)
            RpClumpForAllAtomics(c, BuildCollision, nullptr);
    // Hanging the wheel under the pivot frame lets the update overwrite the wheel's own matrix
    // with a bare rotation, since the position comes from the parent. The hit geometry is hung the
    // same way and turns along; the block geometry is not and stays still.
    if (Bike->wheel && Bike->wheel->frame) {
        Bike->wheelFrame = Bike->wheel->frame;
        RwFrameAddChild(Bike->pivotFrame, Bike->wheelFrame);
    }
    if (Bike->hit && Bike->hit->frame) {
        Bike->hitFrame = Bike->hit->frame;
        RwFrameAddChild(Bike->pivotFrame, Bike->hitFrame);
    }
    for (int c = 0; c < 3 && c < COURSE_MAX_CLUMPS; c++)
        course->clumpVisible[c] = 0;
}

void BikeCourseReset(Course *)
{
    if (Bike)
        Bike->speed = Bike->baseSpeed;
    // Zeroed samples still count in the mean, so the wheel spins up after a reset: with steady
    // frames of 1/60 s the mean is 1/120 s after 64 updates, half speed, and reaches 1/60 s after
    // 128.
    memset(&BikeRing, 0, sizeof(BikeRing));
    BikeRing.count = BIKE_RING_SAMPLES;
    BikeRing.scale = 1.0f / BIKE_RING_SAMPLES;
}

float BikeAverageFrameTime(void)
{
    BikeRing.samples[BikeRing.head] = FrameSeconds;
    // the ring's own size, whatever the count says before a reset
    BikeRing.head = (BikeRing.head + 1) & (BIKE_RING_SAMPLES - 1);
    float sum = 0.0f;
    for (float s : BikeRing.samples)
        sum += s;
    BikeRing.mean = BikeRing.scale * sum;
    return BikeRing.mean;
}

float BikeAngle(void) { return Bike ? Bike->angle : BikeStore.angle; }

void BikeCourseInit(Course *course)
{
    if (!Bike)
        BikeCourseCreate(course);
    BikeCourseReset(course);
}

static RpCollisionTriangle *BikeHitCallback(RpIntersection *, RpCollisionTriangle *, RwReal, void *data)
{
    *(int *)data = 1;
    return nullptr;
}

static int SphereTouches(RpClump *clump, RwV3d centre, float radius)
{
    RpAtomic *atomic = clump ? ClumpGetFirstAtomic(clump) : nullptr;
    if (!atomic)
        return 0;
    RpIntersection test;
    test.type = rpINTERSECTSPHERE;
    test.t.sphere.center = centre;
    test.t.sphere.radius = radius;
    int hit = 0;
    RpAtomicForAllIntersections(atomic, &test, BikeHitCallback, &hit);
    return hit;
}

void BikeCourseUpdate(Course *course, int)
{
    if (!Bike)
        return;
    float step = BikeAverageFrameTime() * Bike->speed;
    RwV3d up = {0.0f, 1.0f, 0.0f};
    RwFrame *turning[2] = {Bike->wheelFrame, Bike->hitFrame};
    // The rotation replaces the matrix using the accumulated angle, so rounding errors do not
    // build up in the frame from one update to the next.
    for (RwFrame *frame : turning)
        if (frame)
            RwFrameRotate(frame, &up, Bike->angle, rwCOMBINEREPLACE);
    for (int r = 0; r < RacersInRace(); r++) {
        Ant *ant = &Ants[r];
        if (ant->inVehicle)
            continue;
        int index = ant->feet[0].materialIndex;
        // The -1 test must come first, so that it never reaches the material lookup as an index.
        if (index == -1 || WorldMaterialTag(course->invisibleWorlds[0], index) != TRIGGER_TAG_1)
            continue;
        RwMatrix *pose = AntCurrentPose(ant);
        float dx = Bike->pivot[0] - pose->pos.x, dz = Bike->pivot[2] - pose->pos.z;
        float radius = sqrtf(dx * dx + dz * dz);
        // The hit test comes before the block test, so an ant touching both is reset rather than
        // left standing. Either way it is not carried round in this update.
        if (SphereTouches(Bike->hit, pose->pos, 0.04f)) {
            AntSetAnimState(ant, 1);
            continue;
        }
        if (SphereTouches(Bike->block, pose->pos, 0.1f))
            continue;
        // dx and dz point from the ant to the pivot. The angle goes to degrees to add the step,
        // then back to radians, and move is the change in that vector. With dx 1, dz 0 and a step
        // of 0.233 degrees (14 degrees a second at 1/60 s), move is about (0, 0, 0.004).
        float a = (atan2f(dz, dx) * 180.0f / (float)M_PI + step) * (float)M_PI / 180.0f;
        RwV3d move = {radius * cosf(a) - dx, 0.0f, radius * sinf(a) - dz};
        RwMatrixTranslate(pose, &move, rwCOMBINEPOSTCONCAT);
        // Rotating in front of the pose turns the ant about its own origin, so its heading follows
        // the wheel without disturbing the position just set.
        RwMatrixRotate(pose, &up, step, rwCOMBINEPRECONCAT);
    }
    Bike->angle += step;
    SpotEffectTriggerEx(Bike->pivot, 12, 1, 2, 48);
}

void BikeCourseRender(Course *course, RwCamera *camera)
{
    if (!Bike || !Bike->wheel || !BeginWorldPass(course->lightWorld, camera))
        return;
    RpClumpRender(Bike->wheel);
    EndWorldPass(course->lightWorld, camera);
}

void BikeCourseDestroy(Course *)
{
    if (!Bike)
        return;
    // The children are unhooked before the pivot frame is destroyed, because they belong to the
    // course's clumps and must not keep a link to a dead parent.
    RwFrame *turning[2] = {Bike->wheelFrame, Bike->hitFrame};
    for (RwFrame *frame : turning)
        if (frame)
            RwFrameRemoveChild(frame);
    if (Bike->pivotFrame)
        RwFrameDestroy(Bike->pivotFrame);
    Bike->pivotFrame = nullptr;
    Bike = nullptr;
}
