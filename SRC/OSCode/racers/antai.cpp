// antai.cpp -- the ants' computer drivers (normal and simple control) and
// the test track's demo scripts.
#include "antai.h"

#include "ai.h"
#include "antmodels.h"
#include "antmove.h"
#include "antphysics.h"
#include "base/racers.h"
#include "vec3.h"
#include "views.h"

#include "course/course.h"
#include "course/coursescript.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

// Turns an ant's place on the lap line into steering bytes, step by step. The look-ahead nodes are
// filled first, two of them are blended into a target point, the course script and the item choice
// get the record next, and the steering then converts the angle to the target into left, right, up
// and down. The normal driver adds a recovery state and copies its result to the control record;
// the simple one leaves it in the driver record. The demo scripts bypass all this: they reuse the
// driver's state as a stage number and its lapList as a character index, and write velocity and
// controls directly.
static const RwRGBA finaleJumpColour = {76, 53, 0, 255};
enum { DEMO_STAGES = 5, DEMO_FIRST_CAMERA_MODE = 7 };

static RwV3d NodePoint(int node)
{
    // A node outside the table gives the origin, so callers can pass look-ahead values without
    // checking them.
    return node >= 0 && node < COURSE_AI_POLYGONS ? V(CurrentCourse->aiPoints[node]) : RwV3d{0, 0, 0};
}

static RwV3d NodeCorner(int corner, int node)
{
    return node >= 0 && node < COURSE_AI_POLYGONS ? V(CurrentCourse->aiCorners[corner][node]) : RwV3d{0, 0, 0};
}

// The clamp comes before the cast because converting an out-of-range float to a byte is undefined;
// fractions are cut off.
static uint8_t Byte(float v) { return (uint8_t)Clamp(v, 0.0f, 255.0f); }

// Items are held in the racer's kart record, on foot too.
static void AntAIDecideItemUse(Ant *ant)
{
    // The mask keeps the index inside the array; it leaves valid indices unchanged as long as
    // RACER_COUNT_MAX is a power of two.
    Vehicle *vehicle = &Vehicles[ant->racerIndex & (RACER_COUNT_MAX - 1)];
    AIDecideItemUse(1, &ant->aiDriver, AntCurrentPose(ant), &ant->trackState, &vehicle->powerWord, &vehicle->powerHeld,
                    ant->racerIndex);
}

// ---- the normal driver ----

void AntAICheckState(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // Recovery is left through AntAIRecover alone, so this check must not overwrite it while it
    // runs.
    if (ai->state == ANT_AI_RECOVER)
        return;
    if (ant->bodyContactSeconds > 5.0f) {
        ai->state = ANT_AI_RECOVER;
        ai->manoeuvreStage = 0;
        ai->manoeuvreTimer = 0;
        // Remembers the polygon where the ant got stuck; AntAIRecover compares against it to see
        // whether the ant has moved on.
        ai->manoeuvreValue = (float)ant->trackState.currentPolygon;
    } else {
        ai->state = ANT_AI_RACE;
    }
}

void AntAIButtons(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // Rebuilt from zero each step, so a press lasts only while one of the conditions below holds.
    ai->secondAction = 0;
    int id = CurrentCourse->courseId, node = ant->trackState.currentPolygon;
    if ((id == 12 && node == 145) || (id == 14 && node == 58))
        ai->secondAction = 255;
    int route = CurrentCourse->route >= 0 && CurrentCourse->route < COURSE_MAX_ROUTES ? CurrentCourse->route : 0;
    RpWorld *invisible = CurrentCourse->invisibleWorlds[route];
    int32_t m = ant->feet[0].materialIndex;
    // the finale's jump pads, by the colour of the material under the first foot
    if (id == 34 && m != -1 && invisible && m >= 0 && m < invisible->matList.numMaterials &&
        ColourIs(invisible->matList.materials[m]->color, finaleJumpColour))
        ai->onJumpSurface = 1;
    // The flag is set here but not cleared here, so the press continues on later steps, off the
    // pad too, for as long as the flag stays set.
    if (ai->onJumpSurface)
        ai->secondAction = 255;
}

void AntAISetTarget(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // Distance ahead in nodes: a lower traitAb looks further. With pp a quarter past the current
    // polygon and traitAb 128, a = 0.25 + 0.5 + 0.5 = 1.25, so the target is three quarters
    // lookAhead[1] and one quarter lookAhead[2].
    float a = (ant->trackState.pp - (float)ant->trackState.currentPolygon + 0.5f) + (256.0f - (float)ai->traitAb) / 256.0f;
    int k = (int)a;
    float t = a - (float)k;
    // Index 6 is the highest allowed because k + 1 is read too and lookAhead has eight entries.
    k = k < 0 ? 0 : k > 6 ? 6 : k;
    int na = ai->lookAhead[k], nb = ai->lookAhead[k + 1];
    RwV3d target = Add(Scale(NodePoint(na), 1.0f - t), Scale(NodePoint(nb), t));
    // Sideways offset along the edge from corner 3 to corner 0: traitL 128 gives none, 192 half
    // the edge toward corner 0, 0 the full edge the other way.
    RwV3d across = Sub(NodeCorner(0, na), NodeCorner(3, na));
    Put(ai->target, Add(target, Scale(across, ((float)ai->traitL - 128.0f) / 128.0f)));
}

void AntAISetTargetSimple(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // A shorter reach than the normal driver's: traitC adds a quarter of a node at most. At the
    // start of a polygon with traitC 0, a = 0.5, midway between the first two nodes.
    float a = (ant->trackState.pp - (float)ant->trackState.currentPolygon + 0.25f) + (256.0f - (float)ai->traitC) / 1024.0f;
    int k = (int)a;
    float t = a - (float)k;
    k = k < 0 ? 0 : k > 6 ? 6 : k;
    int na = ai->lookAhead[k];
    int nb = ai->lookAhead[k + 1] > na ? ai->lookAhead[k + 1] : na;   // at the lap's wrap the target rests on A
    Put(ai->target, Add(Scale(NodePoint(na), 1.0f - t), Scale(NodePoint(nb), t)));
}

// The turn toward the target: s the signed sine (negative toward the left),
// r the cosine, both with a dead band of deadBand degrees.
static void SteerValues(const AIDriverState *ai, const Ant *ant, float deadBand, float *s, float *r)
{
    RwV3d d = Unit(Sub(V(ai->target), AntCurrentPose((Ant *)ant)->pos)), forward = V(ant->forward);
    // Rounding can push the dot product of two unit vectors just past 1, where acosf returns NaN;
    // the clamp prevents that.
    float angle = acosf(Clamp(Dot(forward, d), -1.0f, 1.0f)) * 57.29578f;
    if (angle < deadBand)
        angle = 0.0f;
    float radians = angle / 57.29578f;
    // The sine is doubled below, so the turn is already full at 30 degrees. At 20 degrees the sine
    // is 0.342, giving s of about 173 and r of about 238.
    float sine = sinf(radians);
    if (Cross(d, forward).y < 0.0f)
        sine = -sine;
    *s = Clamp(2.0f * sine, -1.0f, 1.0f) * 254.0f;
    *r = cosf(radians) * 254.0f;
}

static void SetSteerBytes(AIDriverState *ai, float s, float r)
{
    // Clearing all four first means opposite directions are not pressed together, and a zero value
    // releases both.
    ai->left = ai->right = ai->up = ai->down = 0;
    if (s > 0.0f)
        ai->right = Byte(s);
    else if (s < 0.0f)
        ai->left = Byte(-s);
    if (r > 0.0f)
        ai->up = Byte(r);
    else if (r < 0.0f)
        ai->down = Byte(-r);
}

void AntAISteer(AIDriverState *ai, Ant *ant)
{
    float s, r;
    // The dead band shrinks as traitS grows: 128 gives 8 degrees, 240 gives 1.
    SteerValues(ai, ant, (256.0f - (float)ai->traitS) / 16.0f, &s, &r);
    SetSteerBytes(ai, s, r);
}

void AntAISteerSimple(AIDriverState *ai, Ant *ant)
{
    float s, r;
    SteerValues(ai, ant, (256.0f - (float)ai->traitAb) / 16.0f, &s, &r);
    if (ant->forwardBlend == 0.0f)
        s = -s;   // going backward: the turns are reversed
    // The absolute value presses up even when the target lies behind, where the normal driver
    // would press down.
    SetSteerBytes(ai, s, fabsf(r));
}

void AntAIRace(Ant *ant)
{
    // The order matters: the target is set before the course script and the item choice, so a
    // target they replace is the one steered to.
    AntAIButtons(ant);
    AntAISetTarget(ant);
    RunCourseAI(CurrentCourse, &ant->aiDriver, AntCurrentPose(ant), &ant->trackState);
    AIChooseItemTarget(1, ant->racerIndex, &ant->aiDriver, AntCurrentPose(ant));
    AntAISteer(&ant->aiDriver, ant);
}

void AntAIResetRacer(Ant *ant)
{
    AntSetAnimState(ant, 1);
    ant->aiDriver.state = ANT_AI_RACE;
    // Without this, the contact time would still exceed 5 seconds and the next AntAICheckState
    // would start recovery again.
    ant->bodyContactSeconds = 0.0f;
}

void AntAIRecover(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    if (ant->trackState.currentPolygon != (int32_t)ai->manoeuvreValue) {
        ai->state = ANT_AI_RACE;   // it has moved on
        ant->bodyContactSeconds = 0.0f;
    } else if (ant->bodyContactSeconds > 12.0f) {
        AntAIResetRacer(ant);
    } else {
        // Aims at the current node itself rather than ahead, to bring the ant back onto the line.
        Put(ai->target, NodePoint(ai->lookAhead[0]));
        AntAISteer(ai, ant);
        ai->manoeuvreTimer += FrameTime;
        // With a FrameTime of 16 the press comes on the 47th step, at 752; the next step releases
        // it.
        if (ai->manoeuvreTimer > 750) {
            ai->manoeuvreTimer = 0;
            ai->secondAction = 255;   // one jump press
        } else {
            ai->secondAction = 0;
        }
    }
}

void AntAIDispatch(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // Paths that do not steer, such as the two exits from recovery, thus leave up and down
    // released, while left and right keep their last values.
    ai->up = ai->down = 0;
    switch (ai->state) {
    case 0:
        break;
    case ANT_AI_RACE:
        AntAIRace(ant);
        break;
    case ANT_AI_RECOVER:
        AntAIRecover(ant);
        break;
    default:
        DebugPrintf("undefined ai state on ant %d\n", (int)ant->racerIndex);
        break;
    }
}

void AntAIUpdate(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    // The state is settled first, and the look-ahead nodes must be filled before the dispatch,
    // which builds the target from them.
    AntAICheckState(ant);
    AIFollowLapLines(ai, &ant->trackState);
    AntAIDispatch(ant);
    AntAIDecideItemUse(ant);
    // the grand finale's drivers stop at node 200 or at the finish
    if (GameType == 57 && (ant->trackState.finished || ant->trackState.currentPolygon >= 200))
        ai->down = ai->up = ai->left = ai->right = ai->secondAction = 0;
    // Comes last so that the item decision and the finale's stop above are part of what is copied.
    AIApplyControls(ai, ant->racerIndex);
}

// ---- the simple driver ----

void AntAISetSimpleState(Ant *ant) { ant->aiDriver.state = ANT_AI_SIMPLE_RACE; }

void AntAIRaceSimple(Ant *ant)
{
    AIDriverState *ai = &ant->aiDriver;
    AntAIButtons(ant);
    AntAISetTargetSimple(ant);
    RunCourseAI(CurrentCourse, ai, AntCurrentPose(ant), &ant->trackState);
    AIChooseItemTarget(1, ant->racerIndex, ai, AntCurrentPose(ant));
    AntAISteerSimple(ai, ant);
    ai->down = 0;
    // A finished ant holds full down instead of steering, except in game type 88.
    if (GameType != 88 && ant->trackState.finished) {
        ai->down = 255;
        ai->up = ai->left = ai->right = 0;
    }
}

void AntAIDispatchSimple(Ant *ant)
{
    switch (ant->aiDriver.state) {
    case 0:
        break;
    case ANT_AI_SIMPLE_RACE:
        AntAIRaceSimple(ant);
        break;
    default:
        DebugPrintf("undefined ai state on ant %d\n", (int)ant->racerIndex);
        break;
    }
}

void AntAIUpdateSimple(Ant *ant)
{
    // Forced on every step, so the dispatch below takes the race branch; this driver has no
    // recovery.
    AntAISetSimpleState(ant);
    AIFollowLapLines(&ant->aiDriver, &ant->trackState);
    AntAIDispatchSimple(ant);
    AntAIDecideItemUse(ant);
}

// ---- the demo scripts ----

// The next character; the six that are set up, then the first again.
static int NextCharacter(int character) { return character + 1 >= ANT_CHARACTERS ? 0 : character + 1; }

static void StopAnt(Ant *ant)
{
    memset(ant->velocity, 0, sizeof(ant->velocity));
    memset(ant->angularVelocity, 0, sizeof(ant->angularVelocity));
    ant->speed = ant->angularSpeed = 0.0f;
}

static void PlaceAtGridStart(Ant *ant)
{
    const float *p = CurrentCourse->gridPositions[0];
    AntPlace(ant, p[0], p[1], p[2], CurrentCourse->gridHeadings[0]);
}

// The demo's first step of each frame: racer 0 driven by the script, view 0
// on the stage's fixed camera, racer 0's controls cleared.
static Ant *DemoBegin(void)
{
    Ant *ant = &Ants[0];
    ant->aiDriver.enabled = 1;
    // Stages 0 to 4 select view modes 7 to 11. The controls are cleared next, before the scripts
    // write their own presses for this frame.
    Views[0].mode = DEMO_FIRST_CAMERA_MODE + ant->aiDriver.state;
    AIClearRacerControls(0);
    return ant;
}

// Below the limit v grows by the factor (it may pass the limit once); above it holds at the limit.
static float Rise(float v, float factor, float limit) { return v < limit ? v * factor : limit; }

void AntDemoScriptA(void)
{
    Ant *ant = DemoBegin();
    AIDriverState *ai = &ant->aiDriver;
    if (ControlRecords[0].menuUp) {
        ai->state = 0;
        ai->lapList = 0;
        ant->model = &AntModels[0];
        ant->trackState.raceTime = 0;
        ant->trackState.startTime = TimerRead();
    }
    uint32_t t = ant->trackState.raceTime;
    float seconds = (float)t / (float)CLOCK_TICKS_PER_SECOND;
    float &v = ant->velocity[0];
    if (seconds < 5.0f) {
        ant->tumbleBlend = 0.0f;
        memset(ant->velocity, 0, sizeof(ant->velocity));
    } else if (seconds < 10.0f) {
        // A fixed amount is added because the speed starts from zero, which the multiplying steps
        // after it could not raise.
        v += 36.0f;
    } else if (seconds < 13.0f) {
        v = Rise(v, 1.05f, 2700.0f);
    } else if (seconds < 15.0f) {
        v = Rise(v, 1.03f, 2700.0f);
    } else if (seconds < 17.0f) {
        // Mirror of Rise: 1550 drops to 1472.5, then the next call sets it to 1500.
        v = v > 1500.0f ? v * 0.95f : 1500.0f;
    } else if (seconds < 20.0f) {
        if (ant->tumbleBlend < 1.0f)
            ant->tumbleBlend += 0.05f;
        v = 1500.0f;
    } else if (seconds < 24.0f) {
        if (ant->tumbleBlend > 0.0f)
            ant->tumbleBlend -= 0.05f;
        v = 1500.0f;
    } else if (seconds < 35.0f) {
        v = Rise(v, 1.03f, 3700.0f);
        // The narrow window makes this a short tap.
        if (seconds >= 27.0f && seconds < 27.02f)
            ControlRecords[0].secondAction = 255;
    } else {
        // A stage lasts 35 seconds; after five of them the stage returns to 0 and the next
        // character's model is taken.
        PlaceAtGridStart(ant);
        if (++ai->state >= DEMO_STAGES) {
            ai->state = 0;
            ai->lapList = (uint8_t)NextCharacter(ai->lapList);
            ant->model = &AntModels[ai->lapList];
            ai->accelerate = 0;
        }
        DebugPrintf("time is %u\n", (unsigned)t);
        ant->trackState.startTime = TimerRead();
    }
}

void AntDemoScriptB(void)
{
    Ant *ant = DemoBegin();
    AIDriverState *ai = &ant->aiDriver;
    DebugTuningValues[4] = (float)ai->state;
    DebugTuningValues[5] = (float)ai->lapList;
    DebugTuningValues[3] = ant->velocity[0];
    if (ControlRecords[0].menuUp) {
        // The poses are reset before the grid placement, so the reset cannot undo it.
        RwMatrixSetIdentity(&ant->poses[0]);
        RwMatrixSetIdentity(&ant->poses[1]);
        ai->state = 0;
        ai->lapList = 0;
        ant->model = &AntModels[0];
        ant->trackState.startTime = TimerRead();
        PlaceAtGridStart(ant);
        StopAnt(ant);
    }
    // Times that no branch below covers, such as 15.5 to 17.25 seconds, run with the controls
    // DemoBegin cleared.
    ControlRecord *c = &ControlRecords[0];
    float seconds = (float)ant->trackState.raceTime / (float)CLOCK_TICKS_PER_SECOND;
    if (seconds < 0.5f) {
        ai->accelerate = 0;
        StopAnt(ant);
    }
    if (seconds < 5.0f)
        ant->tuckBlend = 1.0f;
    else if (seconds < 6.0f) {
        // From 1 down to -0.5 takes about 30 calls, well within the second allowed at usual frame
        // rates.
        if (ant->tuckBlend > -0.5f)
            ant->tuckBlend -= 0.05f;
    } else if (seconds >= 6.5f && seconds < 7.0f)
        c->left = 128;
    else if (seconds >= 7.0f && seconds < 8.0f)
        c->right = 180;
    else if (seconds >= 8.0f && seconds < 12.0f)
        c->left = 92;
    else if (seconds >= 12.0f && seconds < 15.0f)
        c->right = 64;
    else if (seconds >= 15.0f && seconds < 15.5f)
        c->down = 255;
    else if (seconds >= 17.25f && seconds < 17.5f) {
        // Both values are set again on each call within the quarter second, so they count down
        // only after it ends.
        ant->bonkTicks = 1.0f;
        ant->wallHitTicks = 1500;
    } else if (seconds >= 20.0f) {
        // Stages here last 20 seconds, and the poses are reset only when the character changes.
        if (++ai->state >= DEMO_STAGES) {
            RwMatrixSetIdentity(&ant->poses[0]);
            RwMatrixSetIdentity(&ant->poses[1]);
            ai->state = 0;
            ai->lapList = (uint8_t)NextCharacter(ai->lapList);
            ant->model = &AntModels[ai->lapList];
            ai->accelerate = 0;
            StopAnt(ant);
        }
        PlaceAtGridStart(ant);
        ant->trackState.startTime = TimerRead();
    }
}
