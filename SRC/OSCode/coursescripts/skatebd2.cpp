// skatebd2.cpp -- the third skateboard course's script: a creature whose
// tongue shoots out along a spline from its mouth, catches a car at the far
// end, drags it back and lets it go; the course in an evening tint; the
// ambient loops. While a car is held, the first view watches from its TV camera.
#include "skatebd2.h"

#include "scripthelpers.h"
#include "skateboard.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "racers/cameramodes.h"
#include "racers/vehicleupdate.h"

#include "kit.h"

#include <math.h>

// Drives a tongue through waiting, shooting, grabbing and pulling, with one heap record shared by
// the hooks. An update advances the body's blend, moves the state on, places the frames at the new
// t, and last looks for cars near the spline's end, so a car caught now is first acted on in the
// next update. A catch takes over the first view's camera, and the first pulling update or a Reset
// gives it back. Without a record or a spline the tongue stands still.
enum { TONGUE_WAITING = 0, TONGUE_SHOOTING = 1, TONGUE_GRABBING = 2, TONGUE_PULLING = 3 };

struct Skatebd2Record {
    RwV3d end;               // the spline's end point, where cars are caught
    RwV3d tip;
    RwV3d base;              // the spline's start, at the mouth
    RpClump *stretchClump;
    RwFrame *stretchFrame;
    // Rests at 0.1 and stops at 0.9; 0 and 1 are used just to find base and end.
    float t;                 // the tip's place on the spline
    RpClump *tipClump;
    RpAtomic *tipAtomic;
    RwFrame *tipFrame;
    RpSpline *spline;
    RpClump *bodyClump;
    RpAtomic *bodyAtomic;
    // Valid only while holding is set; a catch writes it before the camera changes.
    int32_t savedCameraMode;
    int32_t victim;
    int32_t tipMorphing, bodyMorphing;
    int32_t state;
    int32_t holding;
};

static Skatebd2Record *Skatebd2;

static const MorphStep BodySteps[] = {{0, 1, 0.125f}, {1, 2, 0.15f}, {2, 3, 0.175f},
                                      {3, 4, 0.2f},   {4, 5, 0.225f}, {5, 6, 0.25f}};
static const MorphStep TipSteps[] = {{0, 1, 0.25f}, {1, 2, 0.25f}, {2, 3, 0.25f}};

void Skatebd2CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd2 = (Skatebd2Record *)RwCalloc(1, sizeof(Skatebd2Record));
    if (!Skatebd2)
        return;
    Skatebd2Record *k = Skatebd2;
    // Render draws these two itself; clump 2, the stretch, keeps its flag.
    for (int i = 0; i < 2 && i < course->clumpCount; i++)
        course->clumpVisible[i] = 0;
    k->bodyClump = CourseClump(course, 0);
    k->tipClump = CourseClump(course, 1);
    k->stretchClump = CourseClump(course, 2);
    k->bodyAtomic = ClumpSetUpMorphChain(k->bodyClump, BodySteps, 6);
    k->tipAtomic = ClumpSetUpMorphChain(k->tipClump, TipSteps, 3);
    k->tipFrame = k->tipClump ? k->tipClump->frame : nullptr;
    k->stretchFrame = k->stretchClump ? k->stretchClump->frame : nullptr;
    k->spline = course->splineCount > 0 ? course->splines[0] : nullptr;
    if (k->spline) {
        RpSplineFindPosition(k->spline, rpSPLINEPATHSMOOTH, 1.0f, &k->end, nullptr);
        RpSplineFindPosition(k->spline, rpSPLINEPATHSMOOTH, 0.0f, &k->base, nullptr);
    }
    if (k->stretchFrame)
        RwFrameTranslate(k->stretchFrame, &k->base, rwCOMBINEREPLACE);
    SkateboardTint(course, 255, 150, 80);
}

void Skatebd2CourseReset(Course *)
{
    Skatebd2Record *k = Skatebd2;
    if (!k)
        return;
    // a restart while a car is held gives the first view its camera back
    if (k->holding)
        Views[0].mode = k->savedCameraMode;
    k->tipMorphing = k->victim = k->bodyMorphing = k->state = k->holding = 0;
    k->t = 0.1f;
    // every race start sets the flare from the route's sun, so it is set each race
    SkateboardFlareMode(1);
}

void Skatebd2CourseInit(Course *course)
{
    if (!Skatebd2)
        Skatebd2CourseCreate(course);
    Skatebd2CourseReset(course);
}

// 1 when the atomic is in blend step and this update's time reaches its end.
static int MorphStepEnds(RpAtomic *atomic, int step)
{
    // Has to be asked before this update's time is added, since the chain may then move to the
    // next blend: at 0.24 of a 0.25 second blend, a frame of 0.02 gives 0.26 and the step ends.
    return atomic && RpMorphAtomicGetCurrentInterpolator(atomic) == step &&
           RpMorphAtomicGetTime(atomic) + FrameSeconds >= MorphStepSeconds(atomic);
}

static void MoveTongue(Skatebd2Record *k)
{
    Vehicle *victim = k->victim >= 0 && k->victim < RACER_COUNT_MAX ? &Vehicles[k->victim] : nullptr;
    switch (k->state) {
    case TONGUE_SHOOTING:
        // From 0.1 to 0.9 at 0.25 a second takes 3.2 seconds.
        k->t += 0.25f * FrameSeconds;
        if (k->t >= 0.9f) {
            k->state = TONGUE_GRABBING;
            k->t = 0.9f;
        }
        if (k->holding && victim) {
            // The pull is added per update, not per second: a car 0.5 short on x gains 50 each
            // time. The damping in CatchCars works against it while the car is in reach.
            const RwV3d p = VehicleCurrentPose(victim)->pos;
            victim->velocity[0] += (k->end.x - p.x) * 100.0f;
            victim->velocity[1] += (k->end.y - p.y) * 100.0f;
            victim->velocity[2] += (k->end.z - p.z) * 100.0f;
        }
        break;
    case TONGUE_GRABBING:
        k->tipMorphing = 1;
        // The flag is cleared before Update adds the tip's time, so the tip stays just short of
        // the end of its last blend instead of running round to the first. Without an atomic there
        // is nothing to wait for.
        if (MorphStepEnds(k->tipAtomic, 2) || !k->tipAtomic) {
            k->state = TONGUE_PULLING;
            k->tipMorphing = 0;
        }
        break;
    case TONGUE_PULLING:
        k->t -= 0.2f * FrameSeconds;
        // Clearing holding makes this happen once, on the first pulling update; a car already in
        // another sequence is left in it.
        if (k->holding) {
            if (victim && victim->resetState == 0)
                VehicleSetAnimState(victim, 1, 2);
            k->holding = 0;
            Views[0].mode = k->savedCameraMode;
        }
        // The way back takes 4 seconds, and not until then can another car be caught.
        if (k->t <= 0.1f) {
            k->state = TONGUE_WAITING;
            k->t = 0.1f;
            if (k->tipAtomic)
                RpMorphAtomicSetCurrentInterpolator(k->tipAtomic, 0);
        }
        break;
    default:
        break;
    }
}

static void PlaceTongue(Skatebd2Record *k)
{
    RpSplineFindPosition(k->spline, rpSPLINEPATHSMOOTH, k->t, &k->tip, nullptr);
    if (k->tipFrame) {
        static const RwV3d yAxis = {0.0f, 1.0f, 0.0f}, enlarge = {1.25f, 1.25f, 1.25f};
        // Scale replaces last update's matrix, then the turn and the move follow; moved first, the
        // tip's position would be scaled and swung about the origin too.
        RwFrameScale(k->tipFrame, &enlarge, rwCOMBINEREPLACE);
        RwFrameRotate(k->tipFrame, &yAxis, 180.0f, rwCOMBINEPOSTCONCAT);
        RwFrameTranslate(k->tipFrame, &k->tip, rwCOMBINEPOSTCONCAT);
    }
    if (k->stretchFrame) {
        float dx = k->tip.x - k->base.x, dy = k->tip.y - k->base.y, dz = k->tip.z - k->base.z;
        // a zero length flattens the stretch to nothing, which draws nothing
        const RwV3d stretch = {1.0f, sqrtf(dx * dx + dy * dy + dz * dz), 1.0f};
        // The y scale is the distance from base to tip, so offsets of 3, 0 and 4 give 5;
        // translating last keeps the frame's origin at base.
        RwFrameScale(k->stretchFrame, &stretch, rwCOMBINEREPLACE);
        RwFrameTranslate(k->stretchFrame, &k->base, rwCOMBINEPOSTCONCAT);
    }
}

int Skatebd2CatchCars(void)
{
    Skatebd2Record *k = Skatebd2;
    int inReach = 0;
    for (int r = 0; k && k->spline && r < RacersInRace(); r++) {
        Vehicle *car = &Vehicles[r];
        const RwV3d p = VehicleCurrentPose(car)->pos;
        float dx = p.x - k->end.x, dy = p.y - k->end.y, dz = p.z - k->end.z;
        // A squared distance, about 1.58 units.
        if (dx * dx + dy * dy + dz * dz > 2.5f)
            continue;
        inReach += 1;
        for (float &v : car->velocity)
            v *= 0.8f;
        // Leaving the waiting state stops a second car in the same loop from being caught, which
        // would save CAMERA_TV as the mode to restore.
        if (k->state == TONGUE_WAITING) {
            k->bodyMorphing = 1;
            k->victim = r;
            k->state = TONGUE_SHOOTING;
            k->holding = 1;
            k->savedCameraMode = Views[0].mode;
            Views[0].mode = CAMERA_TV;
        }
    }
    return inReach;
}

int Skatebd2State(void) { return Skatebd2 ? Skatebd2->state : -1; }

void Skatebd2CourseUpdate(Course *, int)
{
    Skatebd2Record *k = Skatebd2;
    if (k && k->spline) {
        if (k->bodyMorphing && k->bodyAtomic) {
            int ends = MorphStepEnds(k->bodyAtomic, 5);
            RpMorphAtomicAddTime(k->bodyAtomic, FrameSeconds);
            if (ends)
                k->bodyMorphing = 0;
        }
        MoveTongue(k);
        if (k->tipMorphing && k->tipAtomic)
            RpMorphAtomicAddTime(k->tipAtomic, FrameSeconds);
        PlaceTongue(k);
        Skatebd2CatchCars();
    }
    SkateboardAmbientSounds();
}

void Skatebd2CourseRender(Course *course, RwCamera *camera)
{
    Skatebd2Record *k = Skatebd2;
    // BeginWorldPass is tried last, so an early return leaves no pass to end.
    if (!k || (!k->tipClump && !k->bodyClump) || !BeginWorldPass(course->lightWorld, camera))
        return;
    if (k->tipClump)
        RpClumpRender(k->tipClump);
    if (k->bodyClump)
        RpClumpRender(k->bodyClump);
    EndWorldPass(course->lightWorld, camera);
}

void Skatebd2CourseDestroy(Course *)
{
    RwFree(Skatebd2);
    Skatebd2 = nullptr;
}
