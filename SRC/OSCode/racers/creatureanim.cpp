// creatureanim.cpp -- the kart's insect and wing, and the ant animation mixer.
//
// The mixer works on an ant model's channels (antmodels.h): a channel plays
// one animation and is moved on in time; the output hierarchy and its five
// regions (sub-hierarchies at nodes 2, 6, 8, 4 and 5) take blends of them.
// A region keeps its own pose here, so the regions that a branch finishes
// are copied into the output (node for node, by id) in the order they are
// updated, upper body first, and the output's matrices are rebuilt once:
// that is the pose the skinned body parts and the skeleton frames show.
// Channels are only moved on in time; nothing reads their own matrices.
#include "creatureanim.h"

#include "antmodels.h"
#include "base/racers.h"

#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

AntPoseWeightSet AntPoseWeights;
float AntTiltRings[8][2][ANT_TILT_RING];

enum { REGION_UPPER, REGION_LEFT, REGION_RIGHT, REGION_HEAD, REGION_LOWER };
enum { FLY_FLIGHT_CYCLE = 0, FLY_SLOW_CYCLE = 3 };

static const float FlySlowSpeed = 5040.0f;
static const float SpeedToRate = 0.0027778f;

void CreatureAnimClearState(void)
{
    memset(&AntPoseWeights, 0, sizeof(AntPoseWeights));
    memset(AntTiltRings, 0, sizeof(AntTiltRings));
}

static float Clamp01(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;   // NaN gives 0
}

// ---------------------------------------------------------------- the insect and the wing

// The wing turns about a pivot of its type; the types without a row (9, 13,
// 14, 26, and the winged karts 5-8 that never flap) keep the insect's origin.
static const struct {
    int types[5];
    float pivot[3];
} wingPivots[] = {
    {{1}, {0.0f, 0.483f, -0.343f}},
    {{2}, {0.0f, 0.466f, -0.341f}},
    {{3, 17, 18, 22}, {0.0f, 0.458f, -0.236f}},
    {{4, 16, 19, 20, 23}, {0.0f, 0.263f, -0.133f}},
    {{10}, {0.0f, 0.25f, 0.0f}},
    {{11}, {0.0f, 0.25f, 0.1f}},
    {{12}, {0.0f, 0.203f, -0.006f}},
    {{24}, {0.0f, 0.5f, -0.5f}},
};

int WingPivot(int type, float pivot[3])
{
    pivot[0] = pivot[1] = pivot[2] = 0.0f;
    for (const auto &row : wingPivots)
        for (int t : row.types)
            if (t && t == type) {
                memcpy(pivot, row.pivot, sizeof(row.pivot));
                return 1;
            }
    return 0;
}

float WingFlapAngle(float rate, int32_t frameCount)
{
    // the beat k x frame count wraps modulo 2^32, which 1024 divides, so the
    // table index stays exact however long the game runs
    float beat = floorf(1200.0f + rate + 4.0f);
    if (!(beat > 0.0f))
        beat = 0.0f;   // a negative or NaN rate
    if (beat > 4294967295.0f)
        beat = 4294967295.0f;
    uint32_t k = (uint32_t)beat;
    uint32_t index = (k * (uint32_t)frameCount) & (SINE_TABLE_SIZE - 1);
    return 25.0f * SineTable[index];
}

static int IsWingedKart(int type)
{
    return type >= 5 && type <= 8;
}

void VehicleFlapWing(Vehicle *model, float rate)
{
    if (!model || IsWingedKart(model->vehicleType) || model->vehicleType == 21)
        return;
    RwFrame *frame = RpAtomicGetFrame(model->wingAtomic);
    if (!frame)
        return;
    RwV3d axis = RwFrameGetMatrix(frame)->right;
    if (RwV3dLength(&axis) < 1e-6f)
        axis = {1.0f, 0.0f, 0.0f};
    RwFrameRotate(frame, &axis, WingFlapAngle(rate, AnimFrameCount), rwCOMBINEREPLACE);
    float pivot[3];
    if (WingPivot(model->vehicleType, pivot)) {
        RwV3d offset = {pivot[0], pivot[1], pivot[2]};
        RwFrameTranslate(frame, &offset, rwCOMBINEPOSTCONCAT);
    }
    RwFrameUpdateObjects(frame);
}

// The roll cage rocks about its own forward axis between -10 and +10 degrees.
static void RockRollCage(VehicleCreaturePart *creature, RwFrame *frame, float rate)
{
    float step = rate * 0.2f;
    if (creature->rockDirection == 0) {
        creature->rockAngle += step;
        if (creature->rockAngle >= 10.0f) {
            creature->rockAngle = 10.0f;
            creature->rockDirection = 1;
        }
    } else {
        creature->rockAngle -= step;
        if (creature->rockAngle <= -10.0f) {
            creature->rockAngle = -10.0f;
            creature->rockDirection = 0;
        }
    }
    RwFrameTransform(frame, &creature->localMatrix, rwCOMBINEREPLACE);
    RwV3d axis = creature->localMatrix.at;
    if (RwV3dLength(&axis) > 1e-6f)
        RwFrameRotate(frame, &axis, creature->rockAngle, rwCOMBINEPOSTCONCAT);
    RwV3d lift = {0.0f, 0.2f, 0.0f};
    RwFrameTranslate(frame, &lift, rwCOMBINEPOSTCONCAT);
}

static int CreatureBobs(int type)
{
    return !IsWingedKart(type) && !(type >= 10 && type <= 14);
}

// The rest matrix rides up and down above the file's creature position; a
// creature that has left the kart flies high and drifts forward.
static void BobCreature(VehicleCreaturePart *creature)
{
    RwMatrix *rest = &creature->localMatrix;
    float wave = sinf(creature->bobPhase);
    if (creature->attached) {
        rest->pos.y = creature->offset[1] + 0.02f * wave;
    } else {
        rest->pos.x += 0.01f * rest->at.x;
        rest->pos.z += 0.01f * rest->at.z;
        rest->pos.y = creature->offset[1] + 2.0f + 2.0f * wave;
    }
    // 360 radians is not a whole number of turns: the bob skips once a wrap
    creature->bobPhase += 0.05f;
    if (creature->bobPhase > 360.0f)
        creature->bobPhase -= 360.0f;
}

void VehicleAnimateCreatureFrame(Vehicle *model, float rate)
{
    if (!model)
        return;
    VehicleCreaturePart *creature = &model->creaturePart;
    RwFrame *frame = RpAtomicGetFrame(creature->atomic);
    int type = model->vehicleType;
    if (type == 21) {
        if (frame)
            RockRollCage(creature, frame, rate);
        return;
    }
    if (CreatureBobs(type))
        BobCreature(creature);
    if (frame) {
        RwFrameTransform(frame, &creature->localMatrix, rwCOMBINEREPLACE);
        RwFrameUpdateObjects(frame);
    }
    VehicleFlapWing(model, rate);
}

// ---------------------------------------------------------------- morph cycles

static void MorphCycles(Vehicle *v)
{
    int type = v->vehicleType;
    if (IsWingedKart(type)) {
        float rate = v->speed / (type == 5 ? 2000.0f : 1000.0f);
        if (rate > 4.0f)
            rate = 4.0f;
        if (rate > 0.0f && v->wingAtomic)
            RpMorphAtomicAddTime(v->wingAtomic, FrameSeconds * rate);
    } else if (type == 11 || type == 12) {
        RpAtomic *fly = v->creaturePart.atomic;
        if (!fly)
            return;
        int current = RpMorphAtomicGetCurrentInterpolator(fly);
        // the slow cycle needs four interpolators: the kit refuses a missing one
        if (v->speed >= FlySlowSpeed && current > 2)
            RpMorphAtomicSetCurrentInterpolator(fly, FLY_FLIGHT_CYCLE);
        else if (v->speed < FlySlowSpeed && current < 3)
            RpMorphAtomicSetCurrentInterpolator(fly, FLY_SLOW_CYCLE);
        float rate = v->speed / 2000.0f * 0.5f;
        rate = rate < 0.5f ? 0.5f : (rate > 4.0f ? 4.0f : rate);
        RpMorphAtomicAddTime(fly, FrameSeconds * rate);
    }
}

// ---------------------------------------------------------------- the mixer's steps

static AntModel *ReadyModel(const Ant *ant)
{
    AntModel *m = ant ? ant->model : nullptr;
    return m && m->ready == 1 && m->outputHierarchy ? m : nullptr;
}

static void Advance(RpHAnimHierarchy *channel, float seconds)
{
    if (channel)
        RpHAnimHierarchyAddAnimTime(channel, seconds);
}

static void SetTime(RpHAnimHierarchy *channel, float seconds)
{
    if (channel)
        RpHAnimHierarchySetCurrentAnimTime(channel, seconds);
}

// out between a (weight 0) and b (weight 1); where the two differ in shape
// (a region and a channel of another node) the nodes are matched by id.
static void Mix(RpHAnimHierarchy *out, const RpHAnimHierarchy *a, const RpHAnimHierarchy *b, float weight)
{
    if (!out || !a || !b)
        return;
    if (a->numNodes == out->numNodes && b->numNodes == out->numNodes)
        RpHAnimHierarchyBlend(out, a, b, weight);
    else
        RpHAnimHierarchyBlendSubHierarchy(out, a, b, weight);
}

static void CopyPose(RpHAnimHierarchy *out, const RpHAnimHierarchy *in)
{
    if (out && in)
        RpHAnimHierarchyCopy(out, in);
}

// The regions finished this frame, copied into the output in update order
// (bit r for region r), then the output's matrices and frames.
static void UpdateOutput(AntModel *m, int regions)
{
    RpHAnimHierarchy *out = m->outputHierarchy;
    for (int r = REGION_UPPER; r <= REGION_LOWER; r++) {
        RpHAnimHierarchy *region = m->outputRegions[r];
        if ((regions & (1 << r)) && region)
            RpHAnimHierarchyBlendSubHierarchy(out, region, region, 0.0f);   // an exact copy of its nodes
    }
    RpHAnimHierarchyUpdateMatrices(out);
}

static void SetAttachments(AntModel *m, float time)
{
    for (RpAtomic *part : m->morphAttachments)
        if (part)
            RpMorphAtomicSetTime(part, time);
}

// Pushes a value into a ring (newest first) and returns the ring's mean.
static float PushRing(float *ring, float value)
{
    memmove(ring + 1, ring, sizeof(float) * (ANT_TILT_RING - 1));
    ring[0] = value;
    float sum = 0.0f;
    for (int i = 0; i < ANT_TILT_RING; i++)
        sum += ring[i];
    return sum / (float)ANT_TILT_RING;
}

// A whole-skeleton action (a fall or a bonk): its channel alone.
static void PlayAlone(AntModel *m, RpHAnimHierarchy *channel, float dt0)
{
    RpHAnimHierarchy *out = m->outputHierarchy;
    Advance(channel, dt0);
    CopyPose(out, channel);
    UpdateOutput(m, 0);   // no region: the upper body follows the action too
}

// The run blended towards the jump by weight.
static void PlayJump(AntModel *m, float s, float weight, float dt0)
{
    RpHAnimHierarchy *out = m->outputHierarchy;
    Advance(m->fullChannels[0], (s + 1.0f) * dt0);
    Advance(m->fullChannels[1], (s + 1.0f) * dt0);
    Mix(out, m->fullChannels[0], m->fullChannels[1], Clamp01(s));
    Advance(m->fullChannels[10], dt0);
    Mix(out, out, m->fullChannels[10], Clamp01(weight));
    UpdateOutput(m, 0);
}

// Leaning into the arm regions, the side value into the head, and the lower
// body's cycle (steps shared by both ways of moving). Returns the regions set.
static int LeanSideAndLower(AntModel *m, int simple, float cycleSeconds, float cycleWeight, float dt0)
{
    RpHAnimHierarchy **R = m->outputRegions;
    int regions = 0;
    const AntPoseWeightSet &p = AntPoseWeights;
    if (p.leanLeft > 0.0f) {
        Advance(m->region6Channels[4], dt0 * p.leanLeft);
        Mix(R[REGION_LEFT], simple ? R[REGION_LEFT] : R[REGION_UPPER], m->region6Channels[4], Clamp01(p.leanLeft));
        regions |= 1 << REGION_LEFT;
    }
    if (p.leanRight > 0.0f) {
        Advance(m->region8Channels[4], dt0 * p.leanRight);
        Mix(R[REGION_RIGHT], simple ? R[REGION_RIGHT] : R[REGION_UPPER], m->region8Channels[4], Clamp01(p.leanRight));
        regions |= 1 << REGION_RIGHT;
    }
    if (p.side != 0.0f) {
        RpHAnimHierarchy *channel = m->region4Channels[p.side > 0.0f ? 1 : 0];
        SetTime(channel, 1.0f);
        Mix(R[REGION_HEAD], R[REGION_UPPER], channel, Clamp01(fabsf(p.side)));
        regions |= 1 << REGION_HEAD;
    }
    Advance(m->region5Channel, cycleSeconds);
    Mix(R[REGION_LOWER], R[REGION_UPPER], m->region5Channel, Clamp01(cycleWeight));
    return regions | 1 << REGION_UPPER | 1 << REGION_LOWER;
}

static float BonkWeight(float ticks)
{
    if (ticks < 500.0f)
        return Clamp01(ticks / 500.0f);
    if (ticks <= 3500.0f)
        return 1.0f;
    return Clamp01((4500.0f - ticks) / 1000.0f);
}

// The simple control's body: pitch and slope rings, jumps and bonks.
static int SimpleBody(AntModel *m, Ant *ant, int jumping, int bonked, float dt0)
{
    RpHAnimHierarchy *out = m->outputHierarchy, **R = m->outputRegions;
    RpHAnimHierarchy **F = m->fullChannels, **U = m->upperChannels;
    RpHAnimHierarchy **L = m->region6Channels, **Q = m->region8Channels;
    RpHAnimHierarchy *walk[6] = {F[8], F[9], L[0], L[1], Q[0], Q[1]};
    for (RpHAnimHierarchy *channel : walk)
        Advance(channel, dt0);
    int racer = ant->racerIndex;
    static float spare[2][ANT_TILT_RING];   // a racer number outside the table
    float(*rings)[ANT_TILT_RING] = racer >= 0 && racer < RACER_COUNT_MAX ? AntTiltRings[racer] : spare;
    float tuck = ant->feetOnGround == 0.0f ? 0.3f : ant->tuckBlend;
    float pitchWeight = PushRing(rings[0], Clamp01(ant->pitch / 60.0f + 0.5f + tuck));
    Mix(out, F[8], F[9], pitchWeight);
    float slope = PushRing(rings[1], Clamp01(0.5f - ant->pitch / 45.0f));
    Mix(m->blendUpper[0], U[12], U[13], slope);
    Mix(m->blendUpper[1], U[14], U[15], slope);
    Mix(R[REGION_LEFT], L[0], L[1], slope);
    Mix(R[REGION_RIGHT], Q[0], Q[1], slope);
    Mix(R[REGION_UPPER], m->blendUpper[1], m->blendUpper[0], Clamp01(ant->forwardBlend));
    RpHAnimHierarchy *hop[5] = {F[11], U[17], U[18], L[5], Q[5]};
    if (!jumping && ant->landingBlend == 0.0f) {
        for (RpHAnimHierarchy *channel : hop)
            SetTime(channel, 0.0f);
        if (bonked) {
            Advance(U[16], dt0);
            Advance(L[2], dt0);
            Advance(Q[2], dt0);
            float g = BonkWeight(ant->bonkTicks);
            Mix(R[REGION_UPPER], R[REGION_UPPER], U[16], g);
            Mix(R[REGION_LEFT], R[REGION_LEFT], L[2], g);
            Mix(R[REGION_RIGHT], R[REGION_RIGHT], Q[2], g);
        }
    } else {
        for (RpHAnimHierarchy *channel : hop)
            Advance(channel, dt0);
        Mix(m->blendUpper[0], U[18], U[17], Clamp01(ant->forwardBlend));
        float k = Clamp01(jumping ? ant->jumpTicks / 500.0f : ant->landingBlend);
        Mix(out, out, F[11], k);
        Mix(R[REGION_UPPER], R[REGION_UPPER], m->blendUpper[0], k);
        Mix(R[REGION_LEFT], R[REGION_LEFT], L[5], k);
        Mix(R[REGION_RIGHT], R[REGION_RIGHT], Q[5], k);
    }
    return 1 << REGION_LEFT | 1 << REGION_RIGHT;
}

// ---------------------------------------------------------------- the mixer

void AntAnimateOnFoot(Ant *ant)
{
    AntModel *m = ReadyModel(ant);
    if (!m)
        return;
    RpHAnimHierarchy *out = m->outputHierarchy, **R = m->outputRegions;
    RpHAnimHierarchy **F = m->fullChannels, **U = m->upperChannels;
    float dt0 = FrameSeconds;
    int jumping = ant->jumpTicks != 0.0f, bonked = ant->bonkTicks != 0.0f, simple = ant->mode == 1;
    if (ant->bonkTicks == 1.0f)
        SetTime(F[5], 0.0f);   // a bonk starts from the top on its first tick only

    float s = ant->groundSpeed / 1200.0f;
    float low = ant->jumpTicks > 100.0f ? 0.5f : 0.0f;
    s = s < low ? low : (s > 3.0f ? 3.0f : s);
    if (ant->angularSpeed / 4.0f > s)
        s = ant->angularSpeed / 4.0f;
    if (!(s == s))
        s = 0.0f;

    if (!simple) {
        if (ant->fallTicks > 1500.0f) {
            PlayAlone(m, F[4], dt0);
            return;
        }
        if (bonked) {
            PlayAlone(m, F[5], dt0);
            return;
        }
        if (jumping) {
            PlayJump(m, s, ant->jumpTicks / 500.0f, dt0);
            return;
        }
        if (ant->landingBlend >= 0.5f) {
            PlayJump(m, s, (ant->landingBlend - 0.5f) * 2.0f, dt0);
            return;
        }
    }

    if (simple)
        ant->tumbleBlend = 0.0f;
    float dt = (s + 1.0f) * dt0;
    float c = ant->jumpCharge;
    if (ant->landingBlend != 0.0f) {
        c = 2.0f * ant->landingBlend;
        if (c > 1.0f)
            c = 2.0f - c;
    }
    float w = Clamp01(s);
    if (!simple) {
        Advance(F[0], dt);
        Advance(F[1], dt);
        if (c > 0.0f) {
            Advance(F[2], dt);
            Advance(F[3], dt);
        }
        Advance(U[0], dt);
        Advance(U[1], dt);
        Mix(out, F[0], F[1], w);
        Mix(R[REGION_UPPER], U[0], U[1], w);
        if (AntPoseWeights.wobble > 0.0f)
            Mix(R[REGION_UPPER], R[REGION_UPPER], U[20], Clamp01(AntPoseWeights.wobble));
        else if (AntPoseWeights.wobble < 0.0f)
            Mix(R[REGION_UPPER], R[REGION_UPPER], U[19], Clamp01(-AntPoseWeights.wobble));
    }
    if (jumping || c <= 0.0f) {
        if (ant->tumbleBlend > 0.0f) {
            Advance(U[3], dt);
            Mix(R[REGION_UPPER], R[REGION_UPPER], U[3], Clamp01(ant->tumbleBlend));
        }
    } else {
        // the jump charge can run past 1 while held: the weights stop at 1
        Mix(m->blendFull[0], F[2], F[3], simple ? 0.0f : w);
        Mix(out, out, m->blendFull[0], Clamp01(c));
        SetTime(U[2], c);
        Mix(R[REGION_UPPER], R[REGION_UPPER], U[2], Clamp01(c));
    }
    int regions = 0;
    if (simple)
        regions |= SimpleBody(m, ant, jumping, bonked, dt0);
    regions |= LeanSideAndLower(m, simple, (s + 0.01f) * dt0, s, dt0);
    UpdateOutput(m, regions);

    const AntPoseWeightSet &p = AntPoseWeights;
    if (p.leanLeft > 0.0f || p.leanRight > 0.0f)
        SetAttachments(m, Clamp01(fmaxf(p.leanLeft, p.leanRight)));
    else
        SetAttachments(m, simple ? 1.0f : ant->tumbleBlend);
}

static int RidesASeat(int type)
{
    return (type >= 1 && type <= 5) || type == 9 || type == 10 || (type >= 16 && type <= 24) || type == 26;
}

static int RidesACreature(int type)
{
    return (type >= 6 && type <= 8) || (type >= 11 && type <= 14);
}

void AntAnimateRiding(Vehicle *vehicle, int racer)
{
    if (!vehicle || racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    AntModel *m = ReadyModel(&Ants[racer]);
    if (!m)
        return;
    RpHAnimHierarchy *out = m->outputHierarchy, **R = m->outputRegions;
    RpHAnimHierarchy **F = m->fullChannels, **U = m->upperChannels;
    float dt0 = FrameSeconds;
    float v = vehicle->speed * SpeedToRate / 30.0f;
    const WheelRecord &wheel = vehicle->wheels[0];
    // a type that keeps its file's lock may have none: then no steering pose
    float steer = wheel.maxLock != 0.0f ? -wheel.steerAngle / wheel.maxLock : 0.0f;
    if (!(steer == steer))
        steer = 0.0f;
    float tiltFactor = GameType >= 30 && GameType <= 49 ? 10.0f : 25.0f;
    float w = Clamp01(0.5f - vehicle->tiltAverage[0] * tiltFactor);
    int type = vehicle->vehicleType;
    if (RidesASeat(type)) {
        CopyPose(out, F[6]);
        RpHAnimHierarchy *a = steer >= 0.0f ? U[6] : U[4], *b = steer >= 0.0f ? U[7] : U[5];
        SetTime(a, fabsf(steer));
        SetTime(b, fabsf(steer));
        Mix(R[REGION_UPPER], a, b, w);
    } else if (RidesACreature(type)) {
        CopyPose(out, F[7]);
        Mix(m->blendUpper[0], U[9], U[8], w);
        Mix(m->blendUpper[1], U[10], U[11], Clamp01(0.5f - vehicle->tiltAverage[2] * 2.5f));
        Mix(R[REGION_UPPER], m->blendUpper[0], m->blendUpper[1], 0.5f);
    }
    UpdateOutput(m, LeanSideAndLower(m, 0, (2.0f * v + 0.01f) * dt0, v, dt0));
    const AntPoseWeightSet &p = AntPoseWeights;
    SetAttachments(m, p.leanLeft > 0.0f || p.leanRight > 0.0f ? Clamp01(fmaxf(p.leanLeft, p.leanRight)) : 0.0f);
}

void VehicleAnimateRacer(Vehicle *vehicle, int racer)
{
    if (!vehicle)
        return;
    if (vehicle->vehicleType != 21)
        MorphCycles(vehicle);
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    if (!ant->model || !ant->model->animate)
        return;
    AntPoseWeights = {0.0f, 0.0f, ant->sideValue, ant->wobble};
    float x = ant->wobbleB != 0.0f ? ant->wobbleB : ant->lineUpPose;
    if (x >= 0.0f)
        AntPoseWeights.leanRight = x;
    else
        AntPoseWeights.leanLeft = -x;
    if (ant->inVehicle)
        AntAnimateRiding(vehicle, racer);
    else
        AntAnimateOnFoot(ant);
}
