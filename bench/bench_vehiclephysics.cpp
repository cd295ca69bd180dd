// bench_vehiclephysics.cpp -- the karts' rigid-body step: eight karts on a
// generated course of about 20,000 triangles, one 1/60 s step (50 ticks) per
// iteration with scripted controls; spread out on the grid, in a pile-up, and
// as flyers. Fails when kart 0 did not move or a value is not finite.
#include <benchmark/benchmark.h>

#include <math.h>
#include <string.h>

#include "kitsample.h"

#include "course/course.h"
#include "racers/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/vehiclephysics.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/misc.h"

enum { BENCH_SPREAD, BENCH_PILEUP, BENCH_FLYING };

static Course BenchCourse;

static void BenchKarts(int kind)
{
    static RpWorld *world = KitSampleWorld(20000);
    BenchCourse.world = world;
    BenchCourse.gravity = 980.0f;
    CurrentCourse = &BenchCourse;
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
    }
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

// One 1/60 s step with the scripted controls of this frame.
static void BenchFrame(int kind, uint32_t frame)
{
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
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
BENCHMARK(BenchVehiclePhysics)->Arg(BENCH_SPREAD)->Arg(BENCH_PILEUP)->Arg(BENCH_FLYING);
