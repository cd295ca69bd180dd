// dung.cpp -- the dung course's script: the three balls on their splines, the
// beetles that push them off and catch them, their dust, shadows and rolling
// sounds, the swarm, and the computer drivers' dodging.
#include "dung.h"

#include "scripthelpers.h"
#include "swarms.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "racers/shadows.h"
#include "racers/vehicleai.h"
#include "racers/vehicleupdate.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Rolls balls down splines one after another, knocks racers they touch, and plays the beetle at
// either end as a ball passes it. DungCourseInit builds the balls on first use and only rewinds
// them for later races. Each update releases balls, moves those rolling and then runs dust, hits
// and beetles from the new positions; the render hook draws what the updates left. The hooks share
// the static ball array, where null means not built, and DungCourseDestroy returns it to that
// state.
float DungSlopeFactor;

static DungBall *balls;            // DUNG_BALLS records, or null
static Swarm *swarm;
static int ballsStill;             // routes 2 and 3
static EffectInstance dustTemplate;

// Used for the hit test; the rolling angle and the dust have the same 2 units written into their
// own numbers.
static const float ballRadius = 2.0f;

struct BeetlePlace {
    float turn;
    RwV3d at;
};
// One row a ball: the first place is for the beetle at the start, the second for the one at the
// end. Turns are in degrees about the vertical.
static const BeetlePlace beetlePlaces[DUNG_BALLS][2] = {
    {{58.0f, {29.7f, 5.095f, 35.6f}}, {-121.0f, {46.1f, 5.095f, 45.4f}}},
    {{58.0f, {19.9f, 5.095f, 51.85f}}, {-121.0f, {36.3f, 5.095f, 61.7f}}},
    {{58.0f, {10.1f, 5.095f, 68.1f}}, {-121.0f, {26.5f, 5.095f, 78.0f}}},
};

DungBall *DungBalls(void) { return balls; }

static void SetPrelit(RpClump *clump, RwRGBA colour)
{
    // a clump without atomics has nothing to light
    RpAtomic *atomic = ClumpGetFirstAtomic(clump);
    if (atomic)
        AtomicSetPrelitColour(atomic, &colour);
}

static void PlaceBeetle(DungBeetle *beetle, RpClump *clump, const BeetlePlace &place)
{
    beetle->clump = clump;
    beetle->playing = 0;
    if (!clump || !clump->frame)
        return;
    const RwV3d scale = {2.5f, 2.5f, 2.5f}, up = {0.0f, 1.0f, 0.0f};
    // The order matters: the scale replaces whatever the frame held, the turn follows while the
    // model is still at the origin, and the move comes last. Turning after the move would swing
    // the beetle around the world's origin.
    RwFrameScale(clump->frame, &scale, rwCOMBINEREPLACE);
    RwFrameRotate(clump->frame, &up, place.turn, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(clump->frame, &place.at, rwCOMBINEPOSTCONCAT);
    RpAtomic *first = ClumpGetFirstAtomic(clump);
    // DungUpdateBeetle uses this count to tell when the animation has reached its last step.
    beetle->count = first && first->geometry ? first->geometry->numMorphTargets : 0;
    RpClumpForAllAtomics(clump, MorphAtomicSetUpLoop, nullptr);
    SetPrelit(clump, {200, 200, 100, 255});
}

void DungCourseCreate(Course *course)
{
    balls = (DungBall *)RwMalloc(sizeof(DungBall) * DUNG_BALLS);
    memset(balls, 0, sizeof(DungBall) * DUNG_BALLS);
    RwTexture *shadow = ScriptShadowNut(course);
    for (int k = 0; k < DUNG_BALLS; k++) {
        DungBall *ball = &balls[k];
        // a ball without its clump or its spline is left out: it never rolls
        ball->clump = CourseClump(course, k);
        ball->spline = ScriptSpline(course, k);
        if (!ball->clump || !ball->clump->frame || !ball->spline) {
            DebugPrintf("Dung ball %d has no clump or spline\n", k);
            ball->clump = nullptr;
            ball->spline = nullptr;
        }
        ball->shadow.texture = shadow;
        // The course's clumps are numbered balls first, then beetles in pairs: ball 0 has clumps 3
        // and 4, ball 2 has 7 and 8.
        PlaceBeetle(&ball->start, CourseClump(course, 3 + 2 * k), beetlePlaces[k][0]);
        PlaceBeetle(&ball->end, CourseClump(course, 4 + 2 * k), beetlePlaces[k][1]);
        SetPrelit(ball->clump, {120, 70, 50, 255});
    }
    memset(&dustTemplate, 0, sizeof(dustTemplate));
    // Shared by every puff of dust; DungEmitBallDust passes it unchanged and only the position
    // differs.
    dustTemplate.size = 0.6f;
    dustTemplate.uRight = 0.5f;
    dustTemplate.uLeft = 0.25f;
    dustTemplate.vBottom = 0.25f;
    dustTemplate.vTop = 0.0f;
    dustTemplate.red = 180;
    dustTemplate.green = 88;
    dustTemplate.blue = 16;
    dustTemplate.alpha = 0;
    dustTemplate.depthTested = 1;
}

void DungCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_LAP_LENGTH_WORDING);
    // A positive gravity gives a negative factor, so a tangent pointing down adds speed. Gravity
    // 150 gives -2, and a tangent y of -0.5 then adds 1 unit a second for each second of rolling.
    DungSlopeFactor = course->gravity / -75.0f;
    int route = course->route;
    ballsStill = route == 2 || route == 3;
    course->extraWorldVisible[1] = route == 0 || route == 2;
    course->extraWorldVisible[2] = route == 1 || route == 3;
    if (balls) {
        // A later race keeps the clumps, splines and beetle places and only rewinds the motion; t
        // below 1 lets the ball be released again.
        for (int k = 0; k < DUNG_BALLS; k++) {
            balls[k].rolling = 0;
            balls[k].t = balls[k].d = balls[k].v = 0.0f;
        }
    } else {
        DungCourseCreate(course);
    }
    // Clears the course's own visible flags; DungCourseRender draws the balls and beetles itself.
    for (int i = 0; i < course->clumpCount && i < COURSE_MAX_CLUMPS; i++)
        course->clumpVisible[i] = 0;
    // The swarm lasts from race to race until DungCourseDestroy, so it is made only when there is
    // none.
    if (!swarm) {
        const RwV3d centre = {-52.0f, 0.0f, 25.8f};
        swarm = SwarmCreate(15, &centre, 3.0f);
    }
}

// Places the ball for the distance already covered, then advances speed and distance for the next
// call. The drawn position is therefore one step behind d and t.
void DungRollBall(DungBall *ball, float dt)
{
    // A step longer than 0.07 seconds is dropped whole, so the ball waits for one update and does
    // not leap ahead.
    if (dt > 0.07f || !ball->spline)
        return;
    // The smallest position is 0.05, which matches a distance of 1 because t is d / 20. This also
    // turns the zeros left by DungCourseInit into a valid start.
    if (ball->t <= 0.05f) {
        ball->t = 0.05f;
        ball->d = 1.0f;
    }
    // 12.5664 is the circumference of a ball of radius 2, so that distance makes one full turn and
    // a distance of 1 about -28.6 degrees.
    float angle = ball->d / 12.5664f * -360.0f;
    RwV3d position, tangent;
    if (RpSplineFindPosition(ball->spline, rpSPLINEPATHSMOOTH, ball->t, &position, &tangent) < 0.0f)
        return;
    // the kit's tangent is the rate along the whole spline: the slope wants
    // the direction alone
    float length = sqrtf(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
    if (length > 0.0f) {
        ball->tangent.x = tangent.x / length;
        ball->tangent.y = tangent.y / length;
        ball->tangent.z = tangent.z / length;
    } else {
        ball->tangent = {0.0f, 0.0f, 0.0f};
    }
    if (ball->clump && ball->clump->frame) {
        const RwV3d axis = {-0.597f, 0.0f, 1.0f};
        // The angle comes from the whole distance, not from this step, so the rotation replaces
        // the old matrix and no error builds up; the move must follow it.
        RwFrameRotate(ball->clump->frame, &axis, angle, rwCOMBINEREPLACE);
        RwFrameTranslate(ball->clump->frame, &position, rwCOMBINEPOSTCONCAT);
    }
    float v1 = ball->v + DungSlopeFactor * ball->tangent.y * dt;
    // Uses the mean of the old and new speed: from 4 to 5 over 0.02 seconds covers 0.09 units.
    ball->d += (ball->v + v1) * 0.5f * dt;
    ball->v = v1;
    ball->t = ball->d / 20.0f;
    // Each cue is a window and not a single moment, so it can stay set for several updates. In
    // distance the start window closes at 1.2 and the end one runs from 18.8 to 19.2.
    ball->startCue = ball->t >= 0.04f && ball->t <= 0.06f;
    ball->endCue = ball->t >= 0.94f && ball->t <= 0.96f;
    // the spline holds its end point past 1: the ball has arrived
    if (ball->t >= 1.0f)
        ball->rolling = 0;
}

void DungEmitBallDust(DungBall *ball)
{
    if (!ball->clump || !ball->clump->frame)
        return;
    const RwV3d p = RwFrameGetMatrix(ball->clump->frame)->pos;
    float ty = ball->tangent.y;
    // Shifts the dust from under the ball as the slope steepens: on the level it appears 2 units
    // straight below the centre, and with a tangent y of -0.5 it is 1 unit below and moved by -1
    // in x and z.
    RwV3d at = {p.x + 2.0f * ty, p.y - (2.0f - 2.0f * fabsf(ty)), p.z + 2.0f * ty};
    EffectsTriggerEffect(10, at, 1.0f, &dustTemplate);
}

// Compares the centre distance with the sum of both radii, so just touching counts: a ball of 2
// and a body of 1.5 meet at 3.5. The search ends at the first racer touched, so one call affects
// at most one.
void DungCheckBallHits(RpClump *clump, float radius)
{
    if (!clump || !clump->frame)
        return;
    const RwV3d b = RwFrameGetMatrix(clump->frame)->pos;
    for (int i = 0; i < RacersInRace(); i++) {
        if (i == 1 && GameType == 10)
            continue;
        Vehicle *car = &Vehicles[i];
        const RwV3d q = VehicleCurrentPose(car)->pos;
        float dx = b.x - q.x, dy = b.y - q.y, dz = b.z - q.z;
        if (sqrtf(dx * dx + dy * dy + dz * dz) - (radius + car->bodyRadius) > 0.0f)
            continue;
        // A racer already in a reset state is not knocked again, yet it still ends the search.
        if (car->resetState == 0)
            VehicleSetAnimStateWithSound(car, 10);
        return;
    }
}

void DungUpdateBeetle(DungBeetle *beetle, float dt)
{
    RpAtomic *first = ClumpGetFirstAtomic(beetle->clump);
    if (!first) {
        beetle->playing = 0;
        return;
    }
    // Read before the advance, so the call that finds the last step still advances once and then
    // stops the animation. With a count of 4 that happens at step 3.
    int m = RpMorphAtomicGetCurrentInterpolator(first);
    ClumpAdvanceMorph(beetle->clump, dt);
    if (m >= beetle->count - 1)
        beetle->playing = 0;
}

void DungPlayBallSounds(void)
{
    if (!balls)
        return;
    for (int k = 0; k < DUNG_BALLS; k++) {
        if (!balls[k].clump)
            continue;
        const RwV3d p = RwFrameGetMatrix(balls[k].clump->frame)->pos;
        const float at[3] = {p.x, p.y, p.z};
        SpotEffectTrigger(at, 12 + k, SPOT_LOOP, 2);
    }
}

void DungCourseUpdate(Course *, int)
{
    // Comes before the early return, so the swarm keeps moving on the routes where the balls stand
    // still.
    if (swarm)
        SwarmUpdate(swarm);
    if (!balls || ballsStill)
        return;
    // each ball sets off once a race: a ball that reached its spline's end
    // waits for the next race
    if (balls[0].t < 1.0f)
        balls[0].rolling = balls[0].shown = 1;
    // Each ball waits until the one ahead has passed 0.3 of its spline, which is 6 units, so they
    // follow one another at a distance.
    for (int k = 1; k < DUNG_BALLS; k++)
        if (balls[k - 1].t > 0.3f && balls[k].t < 1.0f)
            balls[k].rolling = balls[k].shown = 1;
    for (int k = 0; k < DUNG_BALLS; k++) {
        DungBall *ball = &balls[k];
        if (!ball->rolling)
            continue;
        DungRollBall(ball, FrameSeconds);
        if (!LowDetail && fabsf(ball->v) > 5.0f)
            DungEmitBallDust(ball);
        // Runs at low detail too, because hits change the race while dust and beetles are only for
        // show.
        DungCheckBallHits(ball->clump, ballRadius);
        if (!LowDetail) {
            if (ball->startCue)
                ball->start.playing = 1;
            else if (ball->endCue)
                ball->end.playing = 1;
            if (ball->start.playing)
                DungUpdateBeetle(&ball->start, FrameSeconds);
            if (ball->end.playing)
                DungUpdateBeetle(&ball->end, FrameSeconds);
        }
        DungPlayBallSounds();
    }
}

void DungCourseRender(Course *course, RwCamera *camera)
{
    if (!balls)
        return;
    RpWorld *world = course->lightWorld;
    // The first ball's clump joins the world for the length of the pass. Adding and removing test
    // the same condition, so the two stay paired even when the pass does not begin.
    RpClump *first = balls[0].clump;
    if (first && world)
        RpWorldAddClump(world, first);
    if (BeginWorldPass(world, camera)) {
        for (int k = 0; k < DUNG_BALLS; k++) {
            DungBall *ball = &balls[k];
            // A ball appears once it has been released and stays drawn after it stops; the beetles
            // do not depend on this flag.
            if (ball->shown && ball->clump) {
                RwFrame *frame = ball->clump->frame;
                if (!LowDetail) {
                    const RwV3d p = RwFrameGetMatrix(frame)->pos;
                    ShadowGatherTriangles(&ball->shadow, p.x, p.y, p.z);
                    ShadowRender(&ball->shadow, frame, 0.8f, 0.5f, 0.5f, 0.4f, 0.1f);
                }
                RpClumpRender(ball->clump);
            }
            if (ball->start.clump)
                RpClumpRender(ball->start.clump);
            if (ball->end.clump)
                RpClumpRender(ball->end.clump);
        }
        if (swarm)
            SwarmRender(camera, swarm);
        EndWorldPass(world, camera);
    }
    if (first && world)
        RpWorldRemoveClump(world, first);
}

void DungCourseDestroy(Course *)
{
    RwFree(balls);
    // Nulling both pointers is what makes the next DungCourseInit build them again, and what makes
    // the other hooks skip them.
    balls = nullptr;
    SwarmDestroy(swarm);
    swarm = nullptr;
}

static void DodgeBall(AIDriverState *ai, int k)
{
    if (!balls[k].clump)
        return;
    // Takes the ball's place at this moment, so the driver's target follows the ball as it rolls.
    const RwV3d p = RwFrameGetMatrix(balls[k].clump->frame)->pos;
    AIShiftTargetAcrossTrack(ai, &p, 1.0f);
}

void DungCourseAI(Course *course, AIDriverState *ai, RwMatrix *, TrackState *)
{
    if (!balls || !ai)
        return;
    // The bounds below are exclusive: on route 0, values 26 to 28 dodge ball 0 and 29 to 30 dodge
    // ball 1. Route 1 meets the balls in the opposite order, from 2 down to 0.
    int n = ai->lookAhead[1];
    switch (course->route) {
    case 0:
        if (n > 25 && n < 29)
            DodgeBall(ai, 0);
        if (n > 28 && n < 31)
            DodgeBall(ai, 1);
        break;
    case 1:
        if (GameType != 10) {
            if (n > 57 && n < 61)
                DodgeBall(ai, 2);
            if (n > 62 && n < 66)
                DodgeBall(ai, 1);
            if (n > 67 && n < 71)
                DodgeBall(ai, 0);
        }
        // Set afresh on each call, so the special values end with their stretches: 192 for 93 to
        // 102, 64 for 103 to 109, and 128 elsewhere.
        ai->traitL = 128;
        if (n > 92 && n < 103)
            ai->traitL = 192;
        if (n > 102 && n < 110)
            ai->traitL = 64;
        break;
    case 2:
        break;
    case 3:
        // a course whose AI data is shorter has no polygon 58 to aim at
        if (n > 47 && n < 54 && 58 < course->aiPolygonCount) {
            ai->target[0] = course->aiPoints[58][0];
            ai->target[1] = course->aiPoints[58][1];
            ai->target[2] = course->aiPoints[58][2];
        }
        break;
    default:
        DebugPrintf("Dung has no routenum [%d]\n", course->route);
        break;
    }
}
