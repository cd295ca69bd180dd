// vehicleai.cpp -- the ground and flying drivers of racers in their karts.
// Speeds are reasoned in Vehicle.speed / 360; directions are taken in the
// x-z plane. Byte controls are worked out in int and float and clamped
// before they are stored.
#include "vehicleai.h"

#include "ai.h"
#include "base/racers.h"
#include "vec3.h"
#include "vehicleupdate.h"

#include "course/course.h"
#include "course/coursescript.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>

// Drives computer-controlled karts by turning pose, speed and the nodes ahead into the control
// bytes of the kart's AIDriverState. CarAIUpdate and FlyerAIUpdate each run one step: measure the
// gaps between racers, follow the lap line, act on the driver's state, decide on items and hand
// the bytes over last. A racing step places the target first, passes it through the course and
// item calls, and then measures the heading line, because the steering compares the two. Steering
// bytes carry over from one racing step to the next, so clearing them there would undo the ramp.
static const float DEGREES = 57.29578f;

// Node numbers wrap at COURSE_AI_POLYGONS, so a number past the last polygon reads from the start
// of the table instead of beyond it. The wrap does not help a negative node.
static RwV3d NodePoint(int node) { return V(CurrentCourse->aiPoints[node % COURSE_AI_POLYGONS]); }
static RwV3d NodeCorner(int corner, int node) { return V(CurrentCourse->aiCorners[corner][node % COURSE_AI_POLYGONS]); }

// The unit x-z direction of v; (0, 0) stays (0, 0).
static void Flat(RwV3d v, float out[2])
{
    float l = sqrtf(v.x * v.x + v.z * v.z);
    out[0] = l > 0.0f ? v.x / l : 0.0f;
    out[1] = l > 0.0f ? v.z / l : 0.0f;
}

static float FlatDot(const float a[2], const float b[2]) { return a[0] * b[0] + a[1] * b[1]; }

// Lets callers subtract freely from a control byte: 10 less a step of 60 is -50 and stores 0,
// where a plain cast would store 206.
static uint8_t ByteOf(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }
// A float brought into 0..255 before it becomes an int (NaN gives 0).
static int Truncated(float v) { return v > 255.0f ? 255 : v > 0.0f ? (int)v : 0; }

// The mask keeps the index inside the racer arrays, which works only while RACER_COUNT_MAX is a
// power of two.
static int RacerOf(const Vehicle *vehicle) { return vehicle->racerIndex & (RACER_COUNT_MAX - 1); }
static float SpeedOf(const Vehicle *vehicle) { return vehicle->speed / 360.0f; }
static float TurnAt(const AIDriverState *ai, int k)
{
    // A lap list beyond the course's tables falls back to table 0 rather than reading past them.
    int list = ai->lapList < COURSE_LAP_TABLES ? ai->lapList : 0;
    return CurrentCourse->lapTurnAngles[list][ai->lookAhead[k]];
}

// ---------------------------------------------------------------- shared geometry

void AIMeasureRacerGaps(void)
{
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        Vehicle *a = &Vehicles[i];
        // A kart's gap to itself stays 0, which would pass a nearness test, so readers of the
        // table must skip their own index.
        a->racerGaps[i][0] = a->racerGaps[i][1] = a->racerGaps[i][2] = 0.0f;
        for (int j = i + 1; j < racers; j++) {
            Vehicle *b = &Vehicles[j];
            RwV3d d = Sub(VehicleCurrentPose(a)->pos, VehicleCurrentPose(b)->pos);
            float gap[3] = {fabsf(d.x), fabsf(d.y), fabsf(d.z)};
            // Each pair is measured once and stored both ways, which is why the inner loop can
            // start at i + 1.
            for (int k = 0; k < 3; k++)
                a->racerGaps[j][k] = b->racerGaps[i][k] = gap[k];
        }
    }
}

void LineZAtX(const RwV3d *p, const float d[2], float out[2], const RwV3d *q)
{
    float slope = d[0] != 0.0f ? d[1] / d[0] : 0.0f;
    out[0] = q->x;
    out[1] = slope * q->x + (p->z - slope * p->x);
}

int PointSideOfLine(const RwV3d *p, const RwV3d *direction, const RwV3d *q)
{
    float d[2];
    Flat(*direction, d);
    // Sides are relative to the direction of travel: heading along +x, a point with greater z is
    // on side 3; heading along +z, a point with greater x is on side 2. The second case needs its
    // own test below because such a line has no slope.
    if (d[0] != 0.0f) {
        float on[2];
        LineZAtX(p, d, on, q);
        if (q->z == on[1])
            return d[0] == -1.0f ? -999 : d[0] < 0.0f ? -12345 : -1;
        int above = q->z > on[1];
        return (above == (d[0] > 0.0f)) ? 3 : 2;
    }
    if (q->x == p->x)
        return -1;
    int right = q->x > p->x;
    return (right == (d[1] > 0.0f)) ? 2 : 3;
}

void AIShiftTargetAcrossTrack(AIDriverState *ai, const RwV3d *q, float amount)
{
    int n = ai->lookAhead[3];
    // The edge vector is not normalised, so amount is a fraction of the edge: 0.25 moves the
    // target a quarter of the distance from corner 3 to corner 0, and the opposite way when q is
    // on side 3.
    RwV3d e = Sub(NodeCorner(0, n), NodeCorner(3, n));
    RwV3d point = NodePoint(n), normal = V(CurrentCourse->aiNormals[n % COURSE_AI_POLYGONS]);
    if (PointSideOfLine(&point, &normal, q) == 3)
        amount = -amount;
    Put(ai->target, Add(V(ai->target), Scale(e, amount)));
}

void AIMeasureLateralOffset(AIDriverState *ai, const RwMatrix *pose)
{
    float h[2];
    Flat(pose->at, h);
    ai->headingX = h[0];
    ai->headingZ = h[1];
    // a heading along z has no slope: lineZ keeps its value and the steering ignores it
    if (h[0] == 0.0f)
        return;
    float px = pose->pos.x - CurrentCourse->worldOrigin[0], pz = pose->pos.z - CurrentCourse->worldOrigin[2];
    ai->lineZ = h[1] / h[0] * (ai->target[0] - px) + pz;
}

// ---------------------------------------------------------------- state

int AIIsStuck(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    // Returns before lastPosition or stuckTicks change, so time spent frozen or being reset does
    // not count as standing still.
    if (RacersFrozen || vehicle->resetState != 0)
        return 0;
    if (vehicle->bodyContactSeconds > 6.0f)
        return 1;
    float eps = vehicle->vehicleClass < 128.0f ? 0.1f : 0.01f;
    // lastPosition is refreshed on each call that reports no trouble, so d is the movement since
    // the previous call, not since the kart first slowed. Flyers, with a class under 128, get a
    // tolerance ten times wider.
    RwV3d at = VehicleCurrentPose(vehicle)->pos, d = Sub(V(ai->lastPosition), at);
    if (fabsf(d.x) < eps && fabsf(d.y) < eps && fabsf(d.z) < eps) {
        ai->stuckTicks += FrameTime;
        // Neither the count nor the position is reset on this return, so the answer stays 1 for a
        // kart that does not move until CarAIRespawn clears stuckTicks.
        if (ai->stuckTicks > 3000)
            return 1;
    } else {
        ai->stuckTicks = 0;
    }
    Put(ai->lastPosition, at);
    return 0;
}

void CarAIStartTurnRound(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    // CarAICheckState asks for the turn on each step that the kart faces away. Without this return
    // the stage would go back to 0 every time and the manoeuvre would never advance.
    if (ai->state == CAR_AI_TURN_ROUND)
        return;
    ai->state = CAR_AI_TURN_ROUND;
    ai->manoeuvreStage = 0;
    vehicle->bodyContactSeconds = 0.0f;
}

void CarAICheckState(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    float heading[2], normal[2];
    Flat(VehicleCurrentPose(vehicle)->at, heading);
    Flat(V(CurrentCourse->aiNormals[ai->lookAhead[2]]), normal);
    // A negative dot product means the heading is more than 90 degrees from the normal of the
    // third node ahead.
    int facingAway = FlatDot(heading, normal) < 0.0f;
    if (ai->state == CAR_AI_WAIT)
        return;
    ai->closeCount = 0;
    if (ai->state != CAR_AI_STUCK) {
        if (AIIsStuck(vehicle)) {
            ai->state = CAR_AI_STUCK;
        } else if (!facingAway) {
            // A turn in progress is left to finish even once the kart faces the right way. Its
            // last stage sets CAR_AI_LOST, which this branch then replaces with racing or rivals
            // on the next step.
            if (ai->state != CAR_AI_TURN_ROUND) {
                int racer = RacerOf(vehicle), racers = RacersInRace();
                // The list stops at seven rivals. Those with the lowest racer numbers are kept,
                // not the nearest.
                for (int j = 0; j < racers && ai->closeCount < 7; j++)
                    if (j != racer && vehicle->racerGaps[j][0] < 4.0f && vehicle->racerGaps[j][1] < 4.0f)
                        ai->closeRacers[ai->closeCount++] = (int8_t)j;
                ai->state = ai->closeCount ? CAR_AI_RIVALS : CAR_AI_RACE;
            }
        } else {
            CarAIStartTurnRound(vehicle);
        }
        // Runs after the stuck test as well, so a kart just marked stuck that also has over 4
        // seconds of body contact starts a new turn instead of a respawn.
        if (vehicle->bodyContactSeconds > 4.0f)
            CarAIStartTurnRound(vehicle);
    }
    if (GameType == 10 && ai->state == CAR_AI_RIVALS)
        ai->state = CAR_AI_RACE;
    ai->onTrack = (uint8_t)vehicle->onTrack;
}

// ---------------------------------------------------------------- racing on the ground

void CarAISetTarget(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const TrackState *t = &vehicle->trackState;
    // The look-ahead counts in nodes: progress within the polygon, plus speed, plus up to one node
    // either way from traitAb. With progress 0.5, SpeedOf 20 and traitAb 128 it is 0.5 + 2 + 0 =
    // 2.5, so k is 2, tt is 0.5 and the target lies midway between lookAhead[3] and lookAhead[4].
    float la = (t->pp - (float)t->currentPolygon) + SpeedOf(vehicle) / 10.0f + ((float)ai->traitAb - 128.0f) / 128.0f;
    int k = la < 0.1f ? 0 : la < 2.0f ? 1 : la < 3.0f ? 2 : la < 4.0f ? 3 : la < 5.0f ? 4 : la < 6.0f ? 5 : 6;
    float tt = la - (float)k;
    // the pair never leaves the eight nodes ahead: past them, node 7 itself
    if (k + 2 > AI_LOOK_AHEAD - 1) {
        k = AI_LOOK_AHEAD - 3;
        tt = 1.0f;
    }
    if (!(tt == tt))
        tt = 0.0f;
    int a = ai->lookAhead[k + 1], b = ai->lookAhead[k + 2];
    RwV3d target = Add(Scale(NodePoint(a), 1.0f - tt), Scale(NodePoint(b), tt));
    // traitL picks the driver's line across the track: 128 keeps to the node points, while 192
    // shifts the target by half the edge toward corner 0.
    RwV3d across = Sub(NodeCorner(0, a), NodeCorner(3, a));
    Put(ai->target, Add(target, Scale(across, ((float)ai->traitL - 128.0f) / 128.0f)));
}

void CarAIThrottle(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    float s = 0.0f;
    for (int k = 0; k < 4; k++)
        s += TurnAt(ai, k);
    // Bends ahead eat into a budget of 300, so turn angles adding up to 100 leave 200. The clamp
    // also bounds the float before it becomes an int.
    int a = (int)Clamp(300.0f - s, -1000.0f, 300.0f);
    // Multiplying before the division keeps the trait's effect in integer arithmetic: (255 -
    // traitC) / 128 on its own could only be 0 or 1.
    a = a * (255 - ai->traitC) / 128;
    float w = fabsf(vehicle->trackOffset);
    if (w > 2.0f) {
        // The factor falls as the kart strays from the line: 1.4 at an offset of 3, 1 at 5 and 0.8
        // from 6 outward.
        float y = w - 2.0f < 4.0f ? w - 2.0f : 4.0f;
        a = (int)((float)a * (8.0f - y) / 5.0f);
    }
    if (ai->pickupDistance != 0.0f && ai->pickupDistance < 15.0f)
        a /= 2;
    ai->accelerate = ByteOf(a);
}

// The x-z heading of the pose, and the x-z direction from its position to the target.
static float TargetCosine(const AIDriverState *ai, const RwMatrix *pose)
{
    // Gives 1 for a target dead ahead, 0 for one abeam and -1 for one behind. It is also 0 when
    // the kart stands on the target, as Flat then returns a zero vector.
    float heading[2], to[2];
    Flat(pose->at, heading);
    Flat(Sub(V(ai->target), pose->pos), to);
    return FlatDot(heading, to);
}

void CarAIBrake(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const RwMatrix *pose = VehicleCurrentPose(vehicle);
    float speed = SpeedOf(vehicle);
    float bend = TurnAt(ai, 3) + TurnAt(ai, 4) + TurnAt(ai, 5);
    float dist = Length(Sub(V(ai->target), pose->pos)) + ((float)ai->traitAb - 128.0f) / 128.0f;
    float c = TargetCosine(ai, pose);
    // A target ahead gives 1 to 2, and 3 is reserved for one behind, so the exact comparison with
    // 3.0f further down is reliable.
    float f = c < 0.0f ? 3.0f : 2.0f - c;
    float brakeDist = ((float)ai->traitC / 10.0f + 2.0f) * speed / 15.0f;
    float limit = (255.0f - (float)ai->traitC) / 12.8f + 10.0f - bend / 10.0f;
    if (speed > limit && dist < brakeDist) {
        if (bend > 12.0f) {
            // With traitC 127, speed 30 and a bend of 50, brakeDist is 29.4 and limit is 15. At
            // dist 28 this gives 1.4 * 23 = 32.2, cut to 32; a cosine of 0.5 makes f 1.5, so the
            // brake is 48 and a throttle of 200 drops to 152. CarAIThrottle must therefore have
            // run first.
            float pressed = Clamp((brakeDist - dist) * (speed - 7.0f), -1e6f, 1e6f);
            int b = Truncated(truncf(pressed) * f);
            ai->brake = (uint8_t)b;
            ai->accelerate = ByteOf((int)ai->accelerate - b);
        }
    } else if (f == 3.0f && speed > 8.0f) {
        ai->brake = 255;
        ai->accelerate = 0;
    } else {
        ai->brake = 0;
    }
}

// The steering ramp shared by both drivers: the bytes keep their values from
// step to step; a reversal first takes the other side off in double steps.
static void SteerRamp(AIDriverState *ai, int max, int step, float band)
{
    // Target z above lineZ lies to opposite sides for headings toward +x and -x, hence the
    // mirrored branches. Inside the band, or with headingX 0, both bytes keep their values. The
    // limit is tested before the step is added, so with max 100 and step 30 a byte climbs 30, 60,
    // 90, 120.
    int right = ai->right, left = ai->left;
    float zt = ai->target[2], zl = ai->lineZ;
    if (ai->headingX < 0.0f) {
        if (zt > zl + band) {
            if (right > 0)
                right = 0;
            else if (left < max)
                left += step;
            right = 0;
        } else if (zt < zl - band) {
            if (left > 0)
                left -= 2 * step;
            else if (right < max)
                right += step;
        }
    } else if (ai->headingX > 0.0f) {
        if (zt > zl + band) {
            if (left > 0)
                left -= 2 * step;
            else if (right < max)
                right += step;
        } else if (zt < zl - band) {
            if (right > 0)
                right -= 2 * step;
            else if (left < max)
                left += step;
        }
    }
    ai->left = ByteOf(left);
    ai->right = ByteOf(right);
}

static int SteerMax(const AIDriverState *ai, const RwMatrix *pose)
{
    float c = TargetCosine(ai, pose);
    // The limit grows with the heading error: traitS 100 and a cosine of 0.99 allow 40, while a
    // target dead ahead allows 0 and so adds no new steering.
    return Truncated((1.0f - c) * (float)ai->traitS * 40.0f);
}

void CarAISteer(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const RwMatrix *pose = VehicleCurrentPose(vehicle);
    SteerRamp(ai, SteerMax(ai, pose), ai->traitS / 5 + 10, 1.0f);
}

// One racing step: aim, the course's own steering (not among rivals), pick-ups, then the controls.
static void CarRaceStep(Vehicle *vehicle, int courseHook)
{
    AIDriverState *ai = &vehicle->aiDriver;
    RwMatrix *pose = VehicleCurrentPose(vehicle);
    CarAISetTarget(vehicle);
    if (courseHook)
        RunCourseAI(CurrentCourse, ai, pose, &vehicle->trackState);
    AIChooseItemTarget(0, RacerOf(vehicle), ai, pose);
    // Has to come after the calls that may move the target, since lineZ is worked out for the
    // target's x and SteerRamp reads both.
    AIMeasureLateralOffset(ai, pose);
    CarAIThrottle(vehicle);
    CarAIBrake(vehicle);
    CarAISteer(vehicle);
}

void CarAIRace(Vehicle *vehicle) { CarRaceStep(vehicle, 1); }
void CarAIRaceNearRivals(Vehicle *vehicle) { CarRaceStep(vehicle, 0); }

// ---------------------------------------------------------------- turning about and getting unstuck

// Stages 1 and 2: the timer runs in ticks of the frame; past 3000 the stage
// moves on, and again once the target has changed sides.
static void TurnStageClock(AIDriverState *ai, const RwMatrix *pose)
{
    ai->manoeuvreTimer = (int32_t)((float)ai->manoeuvreTimer + FrameSeconds * 3000.0f);
    RwV3d target = V(ai->target);
    ai->currentSide = PointSideOfLine(&pose->pos, &pose->at, &target);
    if (ai->manoeuvreTimer > 3000) {
        ai->manoeuvreStage++;
        ai->manoeuvreTimer = 0;
    }
    // manoeuvreValue still holds the side noted in stage 0. If the target has already changed
    // sides while reversing, the forward stage ends on its first step.
    if ((float)ai->currentSide != ai->manoeuvreValue)
        ai->manoeuvreStage++;
}

void CarAIThreePointTurn(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const RwMatrix *pose = VehicleCurrentPose(vehicle);
    switch (ai->manoeuvreStage) {
    case 0: {
        RwV3d target = V(ai->target);
        ai->currentSide = PointSideOfLine(&pose->pos, &pose->at, &target);
        ai->manoeuvreValue = (float)ai->currentSide;
        ai->manoeuvreTimer = 0;
        ai->manoeuvreStage = 1;
        break;
    }
    case 1:
        ai->accelerate = 0;
        ai->brake = 255;   // reverse
        TurnStageClock(ai, pose);
        break;
    case 2:
        ai->brake = 0;
        ai->accelerate = 255;
        TurnStageClock(ai, pose);
        break;
    case 3:
        ai->manoeuvreTimer = 0;
        ai->manoeuvreStage = 0;
        ai->state = CAR_AI_LOST;
        break;
    default:
        DebugPrintf("AI 3 POINT TURN ERROR: no such stage as %d\n\n", (int)ai->manoeuvreStage);
        ai->manoeuvreStage = 0;
        ai->state = CAR_AI_LOST;
        return;
    }
    // spun about its up axis toward the target
    float r = FrameSeconds * 200.0f;
    // Replaces the spin instead of adding to it, so whatever rotation the physics had built up is
    // dropped while the target is on side 2 or 3.
    if (ai->currentSide == 2)
        Put(vehicle->angularVelocity, Scale(V(vehicle->upNormal), r));
    else if (ai->currentSide == 3)
        Put(vehicle->angularVelocity, Scale(V(vehicle->upNormal), -r));
}

void CarAITurnRound(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    // The target must be set before the turn, which compares its side with the one it started
    // from.
    Put(ai->target, NodePoint(ai->lookAhead[3]));
    CarAIThreePointTurn(vehicle);
}

static int TimeTrial(void) { return GameType == 10 || GameType == 30 || GameType == 50 || GameType == 70; }

void CarAIRespawn(Vehicle *vehicle)
{
    if (TimeTrial())
        return;   // a time trial's driver stays stuck
    VehicleSetAnimStateWithSound(vehicle, 1);
    vehicle->aiDriver.state = CAR_AI_RACE;
    // Left above 3000, the count would have AIIsStuck report the kart again on the next step in
    // which it had not moved.
    vehicle->aiDriver.stuckTicks = 0;
    vehicle->bodyContactSeconds = 0.0f;
}

void CarAIDispatch(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    // These four last one step only. Accelerate, brake, left and right are left alone because the
    // steering ramp builds on its previous values.
    ai->secondAction = ai->down = ai->up = ai->fire = 0;
    switch (ai->state) {
    case CAR_AI_WAIT:
        if (RaceCountdownTicks == 0)
            ai->state = CAR_AI_RACE;
        break;
    case CAR_AI_RACE:
        CarAIRace(vehicle);
        break;
    case CAR_AI_TURN_ROUND:
        CarAITurnRound(vehicle);
        break;
    case CAR_AI_STUCK:
        CarAIRespawn(vehicle);
        break;
    case CAR_AI_RIVALS:
        CarAIRaceNearRivals(vehicle);
        break;
    case CAR_AI_LOST:
        DebugPrintf("Car %d does not know what to do.\n", RacerOf(vehicle));
        break;
    default:
        break;
    }
}

void CarAIUpdate(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    int racer = RacerOf(vehicle);
    AIMeasureRacerGaps();
    CarAICheckState(vehicle);
    AIFollowLapLines(ai, &vehicle->trackState);
    CarAIDispatch(vehicle);
    AIDecideItemUse(0, ai, VehicleCurrentPose(vehicle), &vehicle->trackState, &vehicle->powerWord,
                    &vehicle->powerHeld, racer);
    AIApplyControls(ai, racer);
}

// ---------------------------------------------------------------- flying

void FlyerAISetTarget(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const TrackState *t = &vehicle->trackState;
    float la = (t->pp - (float)t->currentPolygon) + 1.5f + (float)ai->traitAb / 256.0f;
    // A negative or NaN look-ahead gives node 0, and the next line stops at the last pair of
    // nodes. Speed plays no part here: progress 0.5 and traitAb 128 give 2.5, midway between
    // lookAhead[2] and lookAhead[3].
    int k = la > 0.0f ? (int)la : 0;
    k = k > AI_LOOK_AHEAD - 2 ? AI_LOOK_AHEAD - 2 : k;
    float tt = la - (float)k;
    int a = ai->lookAhead[k], b = ai->lookAhead[k + 1];
    if (b < a)
        b = a;   // no interpolation back across the lap's end
    Put(ai->target, Add(Scale(NodePoint(a), 1.0f - tt), Scale(NodePoint(b), tt)));
}

void FlyerAIThrottle(Vehicle *vehicle) { vehicle->aiDriver.accelerate = 255; }

void FlyerAISteer(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    const RwMatrix *pose = VehicleCurrentPose(vehicle);
    SteerRamp(ai, SteerMax(ai, pose), ai->traitS / 5 + 100, 0.0f);
    // Hard steering presses the brake on top of the constant full throttle; VehicleFlightControls
    // answers that pair with a turn rate one third higher.
    ai->brake = ai->left > 128 || ai->right > 128 ? 255 : 0;
}

void FlyerAIAltitude(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    float k = (float)ai->traitS / 2.56f;
    // Aims 0.2 above the next node. Down is the climbing control, as it adds upward force in
    // VehicleFlightControls. With traitS 128, k is 50: one unit too low gives down 100, one unit
    // too high gives up 150.
    float h = VehicleCurrentPose(vehicle)->pos.y - NodePoint(ai->lookAhead[1]).y - 0.2f;
    if (h < 0.0f) {
        ai->up = 0;
        ai->down = (uint8_t)Truncated((h - 1.0f) * -k);
    } else if (h > 0.0f) {
        ai->up = (uint8_t)Truncated((h + 2.0f) * k);
        ai->down = 0;
    }
}

void FlyerAIRace(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    RwMatrix *pose = VehicleCurrentPose(vehicle);
    FlyerAISetTarget(vehicle);
    RunCourseAI(CurrentCourse, ai, pose, &vehicle->trackState);
    AIChooseItemTarget(0, RacerOf(vehicle), ai, pose);
    AIMeasureLateralOffset(ai, pose);
    FlyerAIThrottle(vehicle);
    FlyerAISteer(vehicle);
    FlyerAIAltitude(vehicle);
}

void FlyerAITurnRound(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    ai->down = ai->up = ai->right = ai->left = ai->brake = ai->accelerate = 0;
    switch (ai->manoeuvreStage) {
    case 0: {
        RwV3d at = VehicleCurrentPose(vehicle)->at;
        // Rounding can push the dot product slightly past 1, where acosf returns NaN; the clamp
        // prevents that.
        float angle = acosf(Clamp(Dot(V(ai->stuckHeading), at), -1.0f, 1.0f)) * DEGREES;
        if (angle > 160.0f) {
            ai->manoeuvreStage = 1;
            ai->manoeuvreTimer = 0;
        } else {
            ai->left = 255;
        }
        // The timer counts calls, not ticks, and ends the left turn after 120 of them even if 160
        // degrees are never reached.
        if (++ai->manoeuvreTimer > 120) {
            ai->manoeuvreTimer = 0;
            ai->manoeuvreStage = 1;
        }
        break;
    }
    case 1:
        if (ai->manoeuvreTimer > 30)
            ai->manoeuvreStage = 2;
        ai->manoeuvreTimer++;
        break;
    case 2:
        ai->state = CAR_AI_RACE;
        break;
    default:
        break;
    }
}

void FlyerAIDispatch(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    if (ai->state == CAR_AI_WAIT)
        return;
    if (ai->state != CAR_AI_STUCK) {
        if (AIIsStuck(vehicle)) {
            ai->state = CAR_AI_STUCK;
            ai->manoeuvreValue = 0.0f;
            ai->manoeuvreTimer = 0;
            ai->manoeuvreStage = 0;
            // FlyerAITurnRound measures how far the flyer has turned from this heading.
            Put(ai->stuckHeading, VehicleCurrentPose(vehicle)->at);
        } else {
            ai->state = CAR_AI_RACE;
        }
    }
    if (ai->state == CAR_AI_WAIT && RaceCountdownTicks == 0)
        ai->state = CAR_AI_RACE;
    if (ai->state == CAR_AI_RACE)
        FlyerAIRace(vehicle);
    else if (ai->state == CAR_AI_STUCK)
        FlyerAITurnRound(vehicle);
}

void FlyerAIUpdate(Vehicle *vehicle)
{
    AIDriverState *ai = &vehicle->aiDriver;
    int racer = RacerOf(vehicle);
    AIMeasureRacerGaps();
    ai->state = CAR_AI_RACE;
    AIFollowLapLines(ai, &vehicle->trackState);
    FlyerAIDispatch(vehicle);
    AIDecideItemUse(0, ai, VehicleCurrentPose(vehicle), &vehicle->trackState, &vehicle->powerWord,
                    &vehicle->powerHeld, racer);
    AIApplyControls(ai, racer);
}
