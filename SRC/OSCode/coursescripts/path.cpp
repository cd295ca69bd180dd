// path.cpp -- the path course's script. On route 0 a giant creature follows a
// small command script (hop along a spline, idle, gust, stomp, turn); its
// feet knock over and push the runners, its steps shake the cameras. The
// other routes run the spline creature instead. Mud slows fast runners and
// leaves ripples on every route.
#include "path.h"

#include "scripthelpers.h"
#include "splinecreature.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "effects/effects.h"
#include "racers/views.h"

#include <math.h>
#include <string.h>

// State shared by the whole route 0 creature. `index` points at the first word of the running
// command, `loops` counts the animation plays left, and `started` marks that the command's
// operands have been loaded. The update, hit, foot and sound code all read the command through
// Word(0), so `index` must stand on a command word whenever they run.
ScriptCreatureRecord ScriptCreature;
// Spline parameter per 60th of a second. Hop multiplies by dt * 60, so 0.015 gives 0.9 a second
// and a whole spline takes about 1.1 seconds.
const float PathHopSpeeds[2] = {0.015f, 0.015f};

// Each command is an opcode, its operands and a 128 separator; 255 in place of an opcode sends the
// script back to the start. Opcode 0 takes spline, speed index and starting end; 1 to 3 take a
// loop count; 4 takes a heading in degrees. No operand may be 128, since PathAdvanceScript would
// take it for the separator.
const uint16_t PathScriptRoute0[PATH_ROUTE0_WORDS] = {
    4, 245, 128,
    0, 2, 0, 0, 128,
    3, 12, 128,
    4, 65, 128,
    0, 2, 0, 1, 128,
    4, 10, 128,
    0, 0, 0, 0, 128,
    2, 6, 128,
    4, 190, 128,
    0, 0, 0, 1, 128,
    4, 140, 128,
    0, 1, 0, 0, 128,
    3, 8, 128,
    4, 320, 128,
    0, 1, 0, 1, 128,
    255,
};
// The other routes never run the script creature; theirs just idles.
const uint16_t PathScriptOther[PATH_OTHER_WORDS] = {1, 1, 128, 255};

// Fixed pool of ripples: PathCheckCarTriggers fills the first inactive slot and PathRenderEffects
// ages and frees them.
PathRippleRecord PathRipple[PATH_RIPPLES];
// Seconds since the last ripple round, one timer shared by all racers.
float PathRippleTimer;
static RwMatrix PathRippleMatrix;
// The ripple quad in strip order; its texture coordinates, the ring's cell
// of "effects0", never change.
static RwIm3DVertex PathRippleQuad[4] = {
    {{0, 0, 0}, {0, 0, 0}, 0, 0.0f, 0.125f},
    {{0, 0, 0}, {0, 0, 0}, 0, 0.25f, 0.125f},
    {{0, 0, 0}, {0, 0, 0}, 0, 0.0f, 0.25f},
    {{0, 0, 0}, {0, 0, 0}, 0, 0.25f, 0.25f},
};

enum { SOUND_HOP, SOUND_GUST, SOUND_STOMP_LEFT, SOUND_STOMP_RIGHT };
// One flag for each sound above: set when it plays, cleared once the animation time is back below
// the sound's start, so it plays once a loop.
static int32_t SoundLatches[4];

static RwFrame *ClumpFrame(Course *course, int index)
{
    RpClump *c = CourseClump(course, index);
    return c ? c->frame : nullptr;
}

// Reads a word relative to the current command. Outside the script it gives 255, which no command
// case matches, so a short script falls into the default branches instead of reading past the
// array.
static int Word(int offset)
{
    int at = ScriptCreature.index + offset;
    return at >= 0 && at < ScriptCreature.length ? ScriptCreature.script[at] : 255;
}

// The animation of creature entry `command`; null outside the five entries.
static const RpHAnimAnimation *CommandAnimation(Course *course, int command)
{
    // Word can yield 255 and a course may have fewer animations loaded, so both limits are checked
    // before indexing.
    if (command < 0 || command > 4 || command >= course->creatureAnimCount)
        return nullptr;
    return course->creatureAnims[command].animation;
}

static RpHAnimHierarchy *PathAnimEndCallback(RpHAnimHierarchy *hierarchy, void *)
{
    // Stops at zero: PathTurnStep may already have cleared the count, and stepping past zero would
    // make the update's `loops == 0` test miss the end of the command.
    if (ScriptCreature.loops != 0)
        ScriptCreature.loops--;
    return hierarchy;
}

// Loads the operands of the command at `index` into the record and restarts its animation. It does
// nothing while `started` is set, so a caller that moves `index` must clear that flag first.
void PathNextCommand(Course *course)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    if (c->started)
        return;
    int w = Word(0);
    switch (w) {
    case 0: {
        c->command = 0;
        c->loops = 1;
        int s = Word(1);
        // A spline number beyond the course's list gives null; Hop then plays the animation
        // without moving the creature.
        c->hopSpline = s < course->splineCount ? course->splines[s] : nullptr;
        c->hopParameter = (float)Word(3);
        // The mask keeps the index inside the two-entry speed table.
        float speed = PathHopSpeeds[Word(2) & 1];
        // The last operand is the end the hop starts from: 0 runs the spline forwards from 0 to 1,
        // 1 runs it backwards from 1 to 0. That is how the script hops out along a spline and
        // later back along the same one.
        c->hopSpeed = Word(3) == 0 ? speed : -speed;
        break;
    }
    case 1:
    case 2:
    case 3:
        c->command = w;
        c->loops = Word(1);
        break;
    case 4:
        c->command = 4;
        // Only a large number to keep the turn running: PathTurnStep zeroes it when the heading is
        // reached.
        c->loops = 9999;
        c->targetHeading = (float)Word(1);
        break;
    default:
        break;
    }
    // The animation restarts at 0 because the hop, gust and stomp steps are all timed by its
    // current time.
    if (c->hierarchy) {
        RpHAnimHierarchySetCurrentAnim(c->hierarchy, CommandAnimation(course, c->command));
        RpHAnimHierarchySetCurrentAnimTime(c->hierarchy, 0.0f);
    }
    c->started = 1;
}

void PathAdvanceScript(Course *course)
{
    // Moves to the word after the next separator and starts that command. On route 0, index 0
    // finds the 128 at word 2 and goes on to word 3, the first hop; after the last hop the next
    // word is 255, so it wraps to 0.
    ScriptCreatureRecord *c = &ScriptCreature;
    // a script without a separator ends at its last word
    int at = c->index;
    while (at < c->length && c->script[at] != 128)
        at++;
    at++;
    c->index = at < c->length && c->script[at] != 255 ? at : 0;
    // Must come before PathNextCommand, which would otherwise return without loading anything.
    c->started = 0;
    PathNextCommand(course);
    // Tells Stomp that the animation has only just begun, so time 0 is not yet the end of a step.
    c->freshCommand = 1;
}

// Writes the record's position and heading to the body frame. The translation replaces the old
// matrix and the rotation goes in front of it, so the creature turns about its own origin and not
// about the world's. The body frame must exist.
static void Place(Course *course)
{
    RwFrame *body = ClumpFrame(course, 0);
    RwV3d at = {ScriptCreature.position[0], ScriptCreature.position[1], ScriptCreature.position[2]};
    RwV3d up = {0.0f, 1.0f, 0.0f};
    RwFrameTranslate(body, &at, rwCOMBINEREPLACE);
    RwFrameRotate(body, &up, ScriptCreature.heading, rwCOMBINEPRECONCAT);
}

// Needs clump 0 to have a frame, which PathCourseInit checks before calling.
void PathSetUpCreature(Course *course)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    RwFrame *body = ClumpFrame(course, 0);
    memset(c->position, 0, sizeof(c->position));
    RwV3d origin = {0.0f, 0.0f, 0.0f};
    RwFrameTranslate(body, &origin, rwCOMBINEREPLACE);
    // Clumps 1 to 4 become children of the body, so they move and turn with it and AnimateFeet can
    // place them in body space. PathCourseDestroy undoes this.
    for (int k = 1; k <= 4; k++)
        if (RwFrame *part = ClumpFrame(course, k))
            RwFrameAddChild(body, part);
    // The flag is set at the end of PathCourseInit, so the hierarchy is looked up and its loop
    // callback installed only on the first pass; later passes keep the stored pointer.
    if (!course->persistentFlags[0].i) {
        RpAtomic *a = ClumpGetFirstAtomic(CourseClump(course, 0));
        course->creatureAnims[0].atomic = a;
        c->hierarchy = ClumpFindHierarchy(CourseClump(course, 0));
        if (a && c->hierarchy) {
            HierarchyAttach(a, c->hierarchy);
            RpHAnimHierarchySetAnimLoopCallBack(c->hierarchy, PathAnimEndCallback, nullptr);
        } else {
            // A null hierarchy is the sign for PathUpdateCreature and AnimateFeet to do nothing.
            c->hierarchy = nullptr;
            DebugPrintf("Path: the creature has no animation hierarchy, it stays still\n");
        }
    }
    c->index = 0;
    c->started = 0;
    DebugPrintf("REACHED %s : %d\n", __FILE__, 849);
    if (c->hierarchy)
        RpHAnimHierarchySetCurrentAnim(c->hierarchy, CommandAnimation(course, c->script[0]));
    DebugPrintf("REACHED %s : %d\n", __FILE__, 851);
    PathNextCommand(course);
}

void PathCourseInit(Course *course)
{
    DebugPrintf("Initialising Path course\n");
    PrepareRouteAIData(course, PREPARE_QUIET);
    // Starting visibility for every route; the route branches below then hide what they don't use.
    static const int shown[] = {0, 1, 2, 5, 6, 11}, hidden[] = {3, 4, 7, 8, 9, 10};
    for (int c : shown)
        course->clumpVisible[c] = 1;
    for (int c : hidden)
        course->clumpVisible[c] = 0;
    memset(SplineCreature.hitCounter, 0, sizeof(SplineCreature.hitCounter));
    if (course->route == 0) {
        ScriptCreature.script = PathScriptRoute0;
        ScriptCreature.length = PATH_ROUTE0_WORDS;
        course->extraWorldVisible[0] = 1;
        course->extraWorldVisible[1] = 0;
        // Route 0 keeps the creature's clumps and hides 6 and 11; the other routes do the reverse
        // and hide 0, 1, 2 and 5.
        course->clumpVisible[6] = course->clumpVisible[11] = 0;
    } else {
        ScriptCreature.script = PathScriptOther;
        ScriptCreature.length = PATH_OTHER_WORDS;
        course->extraWorldVisible[0] = 0;
        course->extraWorldVisible[1] = 1;
        static const int scenery[] = {0, 1, 2, 5};
        for (int c : scenery)
            course->clumpVisible[c] = 0;
    }
    if (CourseClump(course, 0) && CourseClump(course, 0)->frame) {
        PathSetUpCreature(course);
    } else {
        // Clears a pointer that may remain from an earlier course, so the update skips the
        // creature.
        ScriptCreature.hierarchy = nullptr;
        DebugPrintf("Path: no creature (clump 0)\n");
    }
    SplineCreatureSetUp(course, CREATURE_PATH);
    RwV3d up = {0.0f, 1.0f, 0.0f};
    RwV3d place = {-15.457f, -7.158f, 75.701f}, half = {0.5f, 0.5f, 0.5f}, shift = {-55.0f, 7.0f, -21.75f};
    // Each step is applied after the one before, so the rotation and the halving act on the placed
    // position too, and only the last shift is in full world units. Changing the order would move
    // the clumps. The first step replaces the matrix, so a second init doesn't add up.
    static const int bodies[] = {7, 10};
    for (int b : bodies)
        if (RwFrame *f = ClumpFrame(course, b)) {
            RwFrameTranslate(f, &place, rwCOMBINEREPLACE);
            RwFrameRotate(f, &up, 35.0f, rwCOMBINEPOSTCONCAT);
            RwFrameScale(f, &half, rwCOMBINEPOSTCONCAT);
            RwFrameTranslate(f, &shift, rwCOMBINEPOSTCONCAT);
        }
    // The same turn and shift as above, without the first placement and the halving.
    if (RwFrame *f = ClumpFrame(course, 11)) {
        RwFrameRotate(f, &up, 35.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(f, &shift, rwCOMBINEPOSTCONCAT);
    }
    memset(PathRipple, 0, sizeof(PathRipple));
    // Set last, because PathSetUpCreature above still has to see it clear on the first pass.
    course->persistentFlags[0].i = 1;
    DebugPrintf("Finished Initialising Path course\n");
}

// Distance over the ground only; height is left out, so a creature high in a hop counts as near.
float PathCarDistance(int racer)
{
    const RwV3d p = Ants[racer].poses[0].pos;
    return hypotf(p.x - ScriptCreature.position[0], p.z - ScriptCreature.position[2]);
}

// Gives the creature's position plus `a` along `u` and `b` along `v`. With the body's forward and
// right axes this turns creature-relative offsets into world points.
RwV3d *PathOffsetPoint(RwV3d *out, const RwV3d *u, float a, const RwV3d *v, float b)
{
    out->x = ScriptCreature.position[0] + a * u->x + b * v->x;
    out->y = ScriptCreature.position[1] + a * u->y + b * v->y;
    out->z = ScriptCreature.position[2] + a * u->z + b * v->z;
    return out;
}

// Each point is a forward and a right offset from the creature, so the effects turn with its
// heading.
static void StepEffects(Course *course, const float points[3][2])
{
    RwFrame *body = ClumpFrame(course, 0);
    for (int k = 0; k < 3; k++) {
        RwV3d p;
        PathOffsetPoint(&p, &body->modelling.at, points[k][0], &body->modelling.right, points[k][1]);
        EffectsTriggerEffect(30, p, 0.75f, nullptr);
    }
}

void PathEmitLeftEffects(Course *course)
{
    static const float left[3][2] = {{5.75f, -2.25f}, {0.75f, -4.5f}, {-2.75f, -1.5f}};
    StepEffects(course, left);
}

void PathEmitRightEffects(Course *course)
{
    static const float right[3][2] = {{4.75f, 3.0f}, {0.25f, 4.75f}, {-3.5f, 1.25f}};
    StepEffects(course, right);
}

// Strength falls off in a straight line with distance. With base 4 and 0.1 per unit, a player 10
// units away gets 3 and one 40 or more away gets none. The index serves as both view and racer
// number.
static void ShakeViews(float base, float perUnit, float scale, float seconds)
{
    for (int v = 0; v < PlayerCount && v < VIEW_COUNT_MAX; v++) {
        float q = base - perUnit * PathCarDistance(v);
        if (q > 0.0f)
            CameraShakeStart(&Views[v], q * scale, seconds);
    }
}

static RpCollisionTriangle *PathHitCallback1(RpIntersection *, RpCollisionTriangle *, RwReal, void *data)
{
    *(int *)data = 1;
    // Returning null ends the intersection walk: one touching triangle is enough.
    return nullptr;
}

static RpCollisionTriangle *PathHitCallback2(RpIntersection *, RpCollisionTriangle *, RwReal, void *data)
{
    *(int *)data = 2;
    return nullptr;
}

// Tests a sphere of radius 0.1 at `p` against the clump's first atomic. `hit` is left alone when
// nothing touches or the clump is absent.
static void Touch(Course *course, int clump, RwV3d p, RpIntersectionCallBackGeometryTriangle callback, int *hit)
{
    RpAtomic *shape = CourseClump(course, clump) ? ClumpGetFirstAtomic(CourseClump(course, clump)) : nullptr;
    if (!shape)
        return;
    RpIntersection test;
    test.type = rpINTERSECTSPHERE;
    test.t.sphere.center = p;
    test.t.sphere.radius = 0.1f;
    RpAtomicForAllIntersections(shape, &test, callback, hit);
}

// Runs before the script moves on, so it uses the `activePart` that AnimateFeet left in the
// previous update.
static void CreatureHits(Course *course)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    int word = Word(0);
    // A creature more than 2 units up in a hop can't touch anyone.
    if (word == 0 && c->position[1] > 2.0f)
        return;
    for (int r = 0; r < RacersInRace(); r++) {
        Ant *ant = &Ants[r];
        const RwV3d p = AntCurrentPose(ant)->pos;
        int hit = 0;
        Touch(course, 3, p, PathHitCallback1, &hit);
        // Clump 4 is tested second, so a runner touching both shapes counts as hit by 2.
        Touch(course, 4, p, PathHitCallback2, &hit);
        if (!hit)
            continue;
        // Any touch during a hop, or shape 2 during a gust, knocks the runner over; the push below
        // still follows.
        if (word == 0 || (word == 2 && hit == 2))
            ant->bonkTicks = 1.0f;
        // `activePart` 3 and 4 let runners pass shapes 1 and 2 untouched, while 1 and 2 mean that
        // the matching shape knocks them over.
        if ((c->activePart == 3 && hit == 1) || (c->activePart == 4 && hit == 2))
            continue;
        if (c->activePart == hit)
            ant->bonkTicks = 1.0f;
        // Pushes away from the creature in proportion to the offset, with speeds below 500 counted
        // as 500. A runner at speed 300 and 2 units off in x gains 2 * 500 / 2 = 500 in x, on each
        // update that still touches.
        float k = ant->speed < 500.0f ? 500.0f : ant->speed;
        ant->velocity[0] += (p.x - c->position[0]) * k / 2.0f;
        ant->velocity[1] = 0.0f;
        ant->velocity[2] += (p.z - c->position[2]) * k / 2.0f;
    }
}

// The left foot lands at animation time 1.0 and the right at the loop's start. Effects are emitted
// on every update inside the 0.1 window, but `shakeCounter` lets the cameras shake only once in
// it.
static void Stomp(Course *course, float t)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    if (t >= 1.0f && t < 1.1f) {
        PathEmitLeftEffects(course);
        if (c->shakeCounter == 0)
            ShakeViews(4.0f, 0.1f, 1.0f, 0.1f);
        c->shakeCounter = 1;
        // Once the left step is done, the next pass through time 0 is a real right step.
        c->freshCommand = 0;
    } else if (t >= 0.0f && t < 0.1f) {
        if (!c->freshCommand) {
            PathEmitRightEffects(course);
            if (c->shakeCounter == 0) {
                ShakeViews(4.0f, 0.1f, 1.0f, 0.1f);
                c->shakeCounter = 1;
            }
        }
    } else {
        // Between the windows the counter is cleared, ready for the next step.
        c->shakeCounter = 0;
    }
}

// One turn step towards the target heading, the short way round; 1 when there.
int PathTurnStep(float step)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    float diff = c->targetHeading - c->heading;
    // Snapping within one step avoids swinging around the target, and zeroing `loops` makes the
    // next update advance the script.
    if (fabsf(diff) <= step) {
        c->heading = c->targetHeading;
        c->loops = 0;
        return 1;
    }
    // More than 180 degrees apart, the turn goes the other way through 0. From 0 to 245 it steps
    // down and covers 115 degrees; from 350 to 10 it steps up and covers 20.
    if (diff >= 0.0f)
        c->heading += diff <= 180.0f ? step : -step;
    else
        c->heading += c->heading - c->targetHeading <= 180.0f ? -step : step;
    if (c->heading > 360.0f)
        c->heading -= 360.0f;
    if (c->heading < 0.0f)
        c->heading += 360.0f;
    return 0;
}

// Between animation times 0.75 and 1.2 the creature blows runners forwards; outside that it only
// lets out small puffs, at least 0.3 seconds apart.
static void Gust(Course *course, float t, float dt)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    RwFrame *body = ClumpFrame(course, 0);
    const RwV3d at = body->modelling.at, right = body->modelling.right;
    c->gustTimer += dt;
    if (t < 0.75f || t > 1.2f) {
        if (c->gustTimer >= 0.3f) {
            static const float puffs[3][2] = {{3.25f, -2.5f}, {5.25f, -3.5f}, {6.0f, -1.0f}};
            for (int k = 0; k < 3; k++) {
                RwV3d p;
                PathOffsetPoint(&p, &at, puffs[k][0], &right, puffs[k][1]);
                EffectsTriggerEffect(28, p, 0.75f, nullptr);
            }
            c->gustTimer = 0.0f;
        }
    } else {
        RwV3d g;
        PathOffsetPoint(&g, &at, 3.25f, &right, -2.5f);
        for (int r = 0; r < RacersInRace(); r++) {
            const RwV3d p = Ants[r].poses[0].pos;
            float dx = p.x - g.x, dz = p.z - g.z;
            float L = hypotf(dx, dz);
            // Cosine of the angle between the creature's forward axis and the runner. A runner
            // exactly at the origin counts as straight ahead, which avoids dividing by zero.
            float cosine = L > 0.0f ? (dz * at.z + dx * at.x) / L : 1.0f;
            // Rounding can carry the value just past 1 or -1, where acosf gives NaN.
            cosine = cosine > 1.0f ? 1.0f : cosine < -1.0f ? -1.0f : cosine;
            float angle = acosf(cosine) * 180.0f / (float)M_PI;
            // Doubling the angle narrows the cone from 90 to 45 degrees each side for runners
            // beyond 6 units.
            if (L > 6.0f)
                angle *= 2.0f;
            if (L < 14.0f && angle < 90.0f) {
                // The push is along the creature's facing and fades to nothing at 14 units: at 4
                // units it adds 10 * 72 = 720 on each update.
                Ants[r].velocity[0] += (14.0f - L) * at.x * 72.0f;
                Ants[r].velocity[2] += (14.0f - L) * at.z * 72.0f;
            }
        }
        EffectInstance tmpl;
        memset(&tmpl, 0, sizeof(tmpl));
        tmpl.velocity = RwV3d{at.x, 0.0f, at.z};
        RwV3d p;
        PathOffsetPoint(&p, &at, 5.5f, &right, -2.25f);
        EffectsTriggerEffect(27, p, 0.75f, &tmpl);
    }
    Place(course);
}

// The creature stays put until animation time 1.25, then runs along the spline. Animation time
// runs at normal speed here, so the landing comes at about 2.36.
static void Hop(Course *course, float t, float dt)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    if (t > 1.2f && t < 1.28f) {
        PathEmitLeftEffects(course);
        PathEmitRightEffects(course);
        ShakeViews(5.0f, 0.08f, 0.25f, 0.125f);
    }
    if (t <= 1.25f) {
        c->shakeCounter = 0;
    } else {
        c->hopParameter += dt * 60.0f * c->hopSpeed;
        int landed = 0;
        if (c->hopParameter <= 0.0f) {
            c->hopParameter = 0.0f;
            landed = 1;
        } else if (c->hopParameter >= 1.0f) {
            c->hopParameter = 1.0f;
            landed = 1;
        }
        // The parameter stays clamped at the end, so `landed` holds on every later update; the
        // counter limits this to four bursts of effects, with the strong shake on the second.
        if (landed && c->shakeCounter < 4) {
            if (c->shakeCounter == 1)
                ShakeViews(5.0f, 0.08f, 1.0f, 0.15f);
            PathEmitLeftEffects(course);
            PathEmitRightEffects(course);
            c->shakeCounter++;
        }
    }
    if (c->hopSpline) {
        RwV3d p;
        // On a negative result the last position is kept.
        if (RpSplineFindPosition(c->hopSpline, rpSPLINEPATHSMOOTH, c->hopParameter, &p, nullptr) >= 0.0f) {
            c->position[0] = p.x;
            c->position[1] = p.y;
            c->position[2] = p.z;
        }
    }
    Place(course);
}

// Order matters: hits use the pose last shown, the script advances before the time is read so that
// a new command starts at 0, and the animation moves on last.
void PathUpdateCreature(Course *course, float dt)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    if (!c->hierarchy || !ClumpFrame(course, 0))
        return;
    CreatureHits(course);
    // Animation seconds to add; gust, stomp and turn play at double speed.
    float s = dt;
    if (c->loops == 0)
        PathAdvanceScript(course);
    float t = c->hierarchy->currentTime;
    switch (Word(0)) {
    case 0:
        Hop(course, t, dt);
        break;
    case 1:
        Place(course);
        break;
    case 2:
        s = 2.0f * dt;
        Gust(course, t, dt);
        break;
    case 3:
        s = 2.0f * dt;
        Place(course);
        Stomp(course, t);
        break;
    case 4: {
        s = 2.0f * dt;
        RwFrame *body = ClumpFrame(course, 0);
        RwV3d at = {c->position[0], c->position[1], c->position[2]}, up = {0.0f, 1.0f, 0.0f};
        RwFrameTranslate(body, &at, rwCOMBINEREPLACE);
        // Turns at 90 degrees a second. It sits between the translation and the rotation so that
        // the frame gets the new heading at once.
        int there = PathTurnStep(90.0f * dt);
        RwFrameRotate(body, &up, c->heading, rwCOMBINEPRECONCAT);
        if (!there)
            Stomp(course, t);
        break;
    }
    default:
        break;
    }
    // May run PathAnimEndCallback; a count that reaches zero here is acted on in the next update.
    RpHAnimHierarchyAddAnimTime(c->hierarchy, s);
    RpHAnimHierarchyUpdateMatrices(c->hierarchy);
}

// A one-shot course sound at the creature the first update past `from`.
static void LatchedSound(int latch, float t, float from, int sound, int volume)
{
    if (t < from) {
        SoundLatches[latch] = 0;
    } else if (!SoundLatches[latch]) {
        SoundLatches[latch] = 1;
        SpotEffectTriggerEx(ScriptCreature.position, sound, 0, 2, volume);
    }
}

// Must run after PathUpdateCreature, since it takes the height and animation time set there, and
// it leaves `activePart` for the next CreatureHits.
static void AnimateFeet(Course *course)
{
    ScriptCreatureRecord *c = &ScriptCreature;
    RwFrame *parts[2] = {ClumpFrame(course, 1), ClumpFrame(course, 2)};
    if (!c->hierarchy || !parts[0] || !parts[1])
        return;
    float scale[2] = {1.0f, 1.0f};
    RwV3d offset[2] = {{0, 0, 0}, {0, 0, 0}}, shape = {0, 0, 0};
    c->activePart = 0;
    float t = c->hierarchy->currentTime;
    switch (Word(0)) {
    case 0: {
        float y = c->position[1];
        if (y > 0.1f) {
            // Cancels the body's height, as these parts are its children: however high the hop,
            // parts 1 and 2 stay 0.1 above zero and shapes 3 and 4 at zero.
            offset[0].y = offset[1].y = 0.1f - y;
            shape.y = -y;
        }
        // low or below the ground the parts keep their size
        float k = y <= 2.0f ? 1.0f : 2.0f / y;
        // Above 2 units the parts shrink with height; at 4 units they are half size.
        scale[0] = scale[1] = k;
        LatchedSound(SOUND_HOP, t, 2.3f, 20, 42);
        break;
    }
    case 2: {
        const RwV3d a = parts[1]->modelling.at;
        float k = 1.0f, reach = 0.0f;
        if (t >= 0.0f && t < 0.5f)
            k = 1.0f - t / 2.0f, reach = -30.0f;
        else if (t >= 0.5f && t < 1.0f)
            k = 1.0f - (1.0f - t) / 2.0f, reach = -30.0f;
        else if (t >= 1.0f && t < 1.5f)
            k = 1.0f - (t - 1.0f) / 2.0f, reach = 20.0f;
        else if (t >= 1.5f && t < 2.0f)
            k = 1.0f - (2.0f - t) / 2.0f, reach = 20.0f;
        // The slide follows the shrinking: at time 0.5, k is 0.75 and the offset is 0.25 * -30 =
        // -7.5 times the part's forward axis.
        offset[1] = RwV3d{(1.0f - k) * reach * a.x, 0.0f, (1.0f - k) * reach * a.z};
        scale[1] = k;
        LatchedSound(SOUND_GUST, t, 0.5f, 22, 40);
        break;
    }
    case 3:
    case 4:
        // Part 2 shrinks to half size and back in the first second, part 1 in the next; at 0.5 the
        // scale is 0.5.
        if (t >= 0.0f && t < 0.5f)
            scale[1] = 1.0f - t, c->activePart = t <= 0.25f ? 2 : 4;
        else if (t >= 0.5f && t < 1.0f)
            scale[1] = t, c->activePart = t < 0.75f ? 4 : 2;
        else if (t >= 1.0f && t < 1.5f)
            scale[0] = 2.0f - t, c->activePart = t < 1.25f ? 3 : 1;
        else if (t >= 1.5f && t < 2.0f)
            scale[0] = t - 1.0f, c->activePart = t < 1.75f ? 3 : 1;
        LatchedSound(SOUND_STOMP_LEFT, t, 0.5f, 20, 40);
        LatchedSound(SOUND_STOMP_RIGHT, t, 1.0f, 21, 40);
        break;
    default:
        break;
    }
    for (int k = 0; k < 2; k++) {
        RwV3d sc = {scale[k], scale[k], scale[k]};
        // The scale replaces last update's matrix and the offset is added after it, so the offset
        // itself isn't scaled.
        RwFrameScale(parts[k], &sc, rwCOMBINEREPLACE);
        RwFrameTranslate(parts[k], &offset[k], rwCOMBINEPOSTCONCAT);
    }
    // These are the shapes CreatureHits tests. Outside a hop the offset is zero, which puts them
    // back on the body.
    for (int k = 3; k <= 4; k++)
        if (RwFrame *f = ClumpFrame(course, k))
            RwFrameTranslate(f, &shape, rwCOMBINEREPLACE);
}

void PathCheckCarTriggers(Course *course, float dt)
{
    PathRippleTimer += dt;
    int spawn = 0;
    // Every 0.35 seconds each runner on mud gets a ripple; `spawn` stays set for the whole loop.
    if (PathRippleTimer >= 0.35f) {
        spawn = 1;
        PathRippleTimer = 0.0f;
    }
    for (int r = 0; r < RacersInRace(); r++) {
        Ant *ant = &Ants[r];
        if (ant->inVehicle)
            continue;
        // The mud is found by the tag of the material under the first foot, and each tag has its
        // own fixed surface height for the ripple.
        uint32_t tag = WorldMaterialTag(course->invisibleWorlds[0], ant->feet[0].materialIndex);
        float surface;
        if (tag == TRIGGER_TAG_1)
            surface = -0.59f;
        else if (tag == TRIGGER_TAG_2)
            surface = -0.53f;
        else
            continue;
        // A runner faster than 100 doesn't wait the full 0.35 seconds but sets off a round after
        // 0.175. Runners later in the loop share it.
        if (ant->speed > 100.0f && PathRippleTimer > 0.175f) {
            spawn = 1;
            PathRippleTimer = 0.0f;
        }
        // Takes the first free slot; with the pool full, the ripple is dropped.
        if (spawn)
            for (PathRippleRecord &ripple : PathRipple)
                if (!ripple.active) {
                    const RwV3d p = AntCurrentPose(ant)->pos;
                    ripple.position[0] = p.x;
                    ripple.position[1] = surface;
                    ripple.position[2] = p.z;
                    ripple.age = 0.0f;
                    ripple.active = 1;
                    break;
                }
        // Cuts all three velocity parts to a quarter on each update in which the runner's speed is
        // above 1000.
        if (ant->speed > 1000.0f)
            for (float &v : ant->velocity)
                v *= 0.25f;
    }
}

// The creatures and the mud's ripple timer run on the step's own ticks, not
// on the frame's seconds. At one step a frame the two are the same; but a
// time trial takes several fixed steps a frame, and the start's settling step
// comes without a frame of its own: timed by the frame, each of those steps
// would move the creatures a whole frame on.
void PathCourseUpdate(Course *course, int ticks)
{
    // 3000 ticks make a second, so 50 ticks are a 60th.
    float dt = (float)ticks / 3000.0f;
    if (course->route == 0) {
        PathUpdateCreature(course, dt);
        PathCheckCarTriggers(course, dt);
        AnimateFeet(course);
    } else {
        PathCheckCarTriggers(course, dt);
        SplineCreatureUpdate(course, CREATURE_PATH, dt);
    }
}

static void PathDrawQuad(int i)
{
    const PathRippleRecord *ripple = &PathRipple[i];
    RwCamera *camera = Views[0].camera;
    if (!camera || !camera->frame)
        return;
    // Over its one second of life a ripple's half-width grows from 0.065 to 0.365 while its alpha
    // falls from 64 to 0.
    float s = ripple->age * 0.3f + 0.065f;
    int alpha = (int)(64.0f - 64.0f * ripple->age);
    if (alpha < 0)
        alpha = 0;
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 4; k++) {
        RwIm3DVertexSetPos(&PathRippleQuad[k], corners[k][0] * s, corners[k][1] * s, -0.05f);
        RwIm3DVertexSetRGBA(&PathRippleQuad[k], 255, 255, 255, (RwUInt8)alpha);
    }
    RwMatrix *m = &PathRippleMatrix;
    *m = camera->frame->modelling;
    // Strips the camera's position from the copied matrix so that only its orientation is left;
    // the ripple's own position is added at the end.
    RwV3d back = {-m->pos.x, -m->pos.y, -m->pos.z};
    RwMatrixTranslate(m, &back, rwCOMBINEPOSTCONCAT);
    // Copied out because the rotation rewrites the matrix that holds this axis. The quarter turn
    // about it lays a quad that faced the camera down flat when the view is level.
    RwV3d right = m->right;
    RwMatrixRotate(m, &right, 90.0f, rwCOMBINEPOSTCONCAT);
    RwV3d to = {ripple->position[0], ripple->position[1], ripple->position[2]};
    RwMatrixTranslate(m, &to, rwCOMBINEPOSTCONCAT);
    // Drawing and closing happen only if the transform succeeded.
    if (RwIm3DTransform(PathRippleQuad, 4, m, rwIM3D_VERTEXUV | rwIM3D_VERTEXRGBA)) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRISTRIP);
        RwIm3DEnd();
    }
}

void PathRenderEffects(float dt)
{
    RwTexture *texture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "effects0") : nullptr;
    // Without the texture the raster is null and the ripples are drawn untextured.
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, texture ? RwTextureGetRaster(texture) : nullptr);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)rwBLENDSRCALPHA);
    RwRenderStateSet(rwRENDERSTATEDESTBLEND, (void *)rwBLENDINVSRCALPHA);
    for (int i = 0; i < PATH_RIPPLES; i++) {
        if (!PathRipple[i].active)
            continue;
        // Ripples age here and not in the update, so each call uses up `dt` of their one second;
        // past it the slot is free again.
        PathRipple[i].age += dt;
        if (PathRipple[i].age <= 1.0f)
            PathDrawQuad(i);
        else
            PathRipple[i].active = 0;
    }
}

void PathCourseRender(Course *course, RwCamera *camera)
{
    // When the pass can't begin there is nothing to end, so it returns before EndWorldPass.
    if (!BeginWorldPass(course->world, camera))
        return;
    PathRenderEffects(FrameSeconds);
    if (course->route != 0)
        SplineCreatureRender(course, CREATURE_PATH);
    EndWorldPass(course->world, camera);
}

void PathCourseDestroy(Course *course)
{
    // Detaches the parts that PathSetUpCreature hung under the body, so the clumps no longer
    // depend on its frame.
    for (int k = 1; k <= 4; k++)
        if (RwFrame *part = ClumpFrame(course, k))
            RwFrameRemoveChild(part);
}
