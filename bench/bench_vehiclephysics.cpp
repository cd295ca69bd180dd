// bench_vehiclephysics.cpp -- the karts' rigid-body step: eight karts on a
// generated course of about 20,000 triangles, one 1/60 s step (50 ticks) per
// iteration with scripted controls; spread out on the grid, in a pile-up, and
// as flyers, and driven by eight computer drivers round a ring of AI nodes
// (the drivers' step included in the figure). Fails when kart 0 did not move or a value is not finite.
// Each repetition runs the same 6,000 steps from the same state, so kart 0
// moves the same distance in every one.
#include <benchmark/benchmark.h>

#include <math.h>
#include <string.h>

#include "kitrandom.h"
#include "kitsample.h"

#include "course/course.h"
#include "racers/ai.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/vehiclephysics.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "effects/effects.h"

enum { BENCH_SPREAD, BENCH_PILEUP, BENCH_FLYING, BENCH_AI };

static Course BenchCourse;

// A closed ring of 24 AI nodes of radius 30 through kart 0's place, leaving
// it ahead of the kart, measured for the drivers.
static void BenchAINodes(void)
{
    enum { NODES = 24 };
    const RwMatrix *pose = VehicleCurrentPose(&Vehicles[0]);
    RwV3d w = pose->at, u = {w.z, 0.0f, -w.x}, c = pose->pos;
    c.x -= 30.0f * u.x, c.z -= 30.0f * u.z;
    for (int n = 0; n < NODES; n++) {
        float a = 6.2831853f * (float)n / NODES, ca = cosf(a), sa = sinf(a);
        RwV3d out = {ca * u.x + sa * w.x, 0.0f, ca * u.z + sa * w.z};
        const float p[3] = {c.x + 30.0f * out.x, c.y, c.z + 30.0f * out.z};
        const float d[3] = {-sa * u.x + ca * w.x, 0.0f, -sa * u.z + ca * w.z};
        memcpy(BenchCourse.aiPoints[n], p, sizeof(p));
        memcpy(BenchCourse.aiNormals[n], d, sizeof(d));
        for (int k = 0; k < 4; k++)
            for (int x = 0; x < 3; x += 2)
                BenchCourse.aiCorners[k][n][x] = p[x] + (k < 2 ? 3.0f : -3.0f) * (x == 0 ? out.x : out.z);
    }
    const int32_t lists[] = {0, NODES - 1, -1, -2};
    memcpy(BenchCourse.lapLists, lists, sizeof(lists));
    BenchCourse.junctions[0] = -2;
    BenchCourse.lapListCount = 1;
    BenchCourse.aiPolygonCount = NODES;
    AIMeasureLapLines(&BenchCourse);
    RaceCountdownTicks = 0;
    RacersFrozen = 0;
}

static void BenchKarts(int kind)
{
    static RpWorld *world = KitSampleWorld(20000);
    BenchCourse.world = world;
    BenchCourse.gravity = 980.0f;
    CurrentCourse = &BenchCourse;
    // every repetition starts from the same state: the sub-step counter (which
    // picks the kart whose pose is re-orthonormalised; a race's held start
    // zeroes it), the random numbers and the effects, registered and all free
    // as at a race's start
    VehicleStepCounter = 0;
    RpRandomSeed(1);
    RegisterAllEffects();
    EffectsReset();
    RacersClearState();
    RacerCount = RACER_COUNT_MAX;
    ViewCount = 0;
    FrameTime = 50;
    VehicleFileHeader h;
    VehicleSampleHeader(&h, kind == BENCH_FLYING);
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        Vehicle *v = &Vehicles[r];
        VehicleInitFromModel(v, r);
        VehicleApplyFileHeader(&h, v, r);
        v->rootFrame = RwFrameCreate();
        v->racerIndex = r;
        Ants[r].inVehicle = 1;
        float spacing = kind == BENCH_PILEUP ? 0.5f : 2.0f;
        const float at[3] = {10.0f + (float)(r & 3) * spacing, 0.5f, 10.0f + (float)(r >> 2) * spacing};
        memcpy(BenchCourse.gridPositions[r], at, sizeof(at));   // where a reset puts it back
        VehicleInitGroundContacts(v, at, kind == BENCH_PILEUP ? (float)r * 45.0f : 90.0f);
        if (kind == BENCH_AI) {
            AIDriverState *ai = &v->aiDriver;
            ai->enabled = 1;
            ai->state = 1;
            ai->traitC = ai->traitAg = ai->traitL = ai->traitAb = ai->traitS = 128;
            v->accelerationBase = v->acceleration;
            v->topSpeedBase = v->topSpeed;
        }
    }
    if (kind == BENCH_AI)
        BenchAINodes();
}

static void BenchKartsDestroy(void)
{
    for (Vehicle &v : Vehicles)
        if (v.rootFrame)
            RwFrameDestroy(v.rootFrame), v.rootFrame = nullptr;
    CurrentCourse = nullptr;
    RacerCount = 0;
}

static int Finite(const float *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!isfinite(v[i]))
            return 0;
    return 1;
}

// 1 when every kart's pose and motion are finite numbers.
static int BenchKartsFinite(void)
{
    for (Vehicle &v : Vehicles) {
        const RwMatrix *m = VehicleCurrentPose(&v);
        if (!Finite(&m->right.x, 3) || !Finite(&m->up.x, 3) || !Finite(&m->at.x, 3) || !Finite(&m->pos.x, 3) ||
            !Finite(v.velocity, 3) || !Finite(v.angularVelocity, 3) || !isfinite(v.speed))
            return 0;
    }
    return 1;
}

// One 1/60 s step with the scripted controls of this frame, or the drivers'.
static void BenchFrame(int kind, uint32_t frame)
{
    if (kind == BENCH_AI)
        AIUpdateAll();
    for (int r = 0; r < RACER_COUNT_MAX && kind != BENCH_AI; r++) {
        ControlRecord &c = ControlRecords[r];
        c.accelerate = ((frame >> 5) + r + 1) % 4 ? 200 : 0;
        c.left = ((frame >> 4) + r) % 5 == 0 ? 255 : 0;
        c.right = ((frame >> 4) + r) % 7 == 1 ? 200 : 0;
        c.up = kind == BENCH_FLYING && (frame >> 6) % 2 ? 128 : 0;
    }
    ClockSeconds += 1.0f / 60.0f;
    VehiclePhysicsUpdate(50);
    VehiclePostPhysics(50);
}

static void BenchVehiclePhysics(benchmark::State &state)
{
    int kind = (int)state.range(0);
    BenchKarts(kind);
    // half a second untimed: the piled-up karts start wedged in the ground's
    // bumps and in each other, and need a few steps to work loose
    uint32_t frame = 0;
    ClockSeconds = 0.0f;
    for (; frame < 30; frame++)
        BenchFrame(kind, frame);
    RwV3d start = VehicleCurrentPose(&Vehicles[0])->pos;
    for (auto _ : state)
        BenchFrame(kind, frame++);
    RwV3d end = VehicleCurrentPose(&Vehicles[0])->pos;
    RwV3d delta = {end.x - start.x, end.y - start.y, end.z - start.z};
    float moved = RwV3dLength(&delta);
    state.counters["moved"] = moved;
    if (!BenchKartsFinite())
        state.SkipWithError("a kart's pose or motion is not finite");
    else if (!(moved > 0.0f))
        state.SkipWithError("kart 0 did not move");
    state.counters["steps/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    BenchKartsDestroy();
}
BENCHMARK(BenchVehiclePhysics)->Arg(BENCH_SPREAD)->Arg(BENCH_PILEUP)->Arg(BENCH_FLYING)->Arg(BENCH_AI)->Iterations(6000);
