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
    memset(&h, 0, sizeof(h));
    for (int k = 0; k < 4; k++) {
        h.wheelPositions[k][0] = (k & 1) ? -0.25f : 0.25f;
        h.wheelPositions[k][1] = 0.1f;
        h.wheelPositions[k][2] = k < 2 ? 0.3f : -0.3f;
        h.maxLock[k] = 34.0f;
        h.stickiness[k] = 1.4f;
        h.status[k] = k < 2 ? 2 : 1;
    }
    h.centreOfGravity = 0.1f;
    const float power[8] = {7500, 70000, 6, 3, 1.4f, 1.1f, 1.0f, 6};
    memcpy(h.power, power, sizeof(power));
    h.lift[0] = kind == BENCH_FLYING ? 16.0f : 512.0f;
    h.lift[1] = kind == BENCH_FLYING ? 40000.0f : 1000.0f;
    h.lift[2] = 100.0f;
    for (int k = 0; k < 8; k++) {
        h.bodyBox[k][0] = (k & 1) ? -0.3f : 0.3f;
        h.bodyBox[k][1] = k < 4 ? 0.05f : 0.45f;
        h.bodyBox[k][2] = (k & 2) ? -0.45f : 0.45f;
    }
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        Vehicle *v = &Vehicles[r];
        VehicleInitFromModel(v, r);
        VehicleApplyFileHeader(&h, v, r);
        v->racerIndex = r;
        Ants[r].inVehicle = 1;
        float spacing = kind == BENCH_PILEUP ? 0.5f : 2.0f;
        const float at[3] = {10.0f + (float)(r & 3) * spacing, 0.5f, 10.0f + (float)(r >> 2) * spacing};
        memcpy(BenchCourse.gridPositions[r], at, sizeof(at));   // where a reset puts it back
        VehicleInitGroundContacts(v, at, kind == BENCH_PILEUP ? (float)r * 45.0f : 90.0f);
    }
}

static void BenchVehiclePhysics(benchmark::State &state)
{
    int kind = (int)state.range(0);
    BenchKarts(kind);
    RwV3d start = VehicleCurrentPose(&Vehicles[0])->pos;
    uint32_t frame = 0;
    for (auto _ : state) {
        for (int r = 0; r < RACER_COUNT_MAX; r++) {
            ControlRecord &c = ControlRecords[r];
            c.accelerate = ((frame >> 5) + r + 1) % 4 ? 200 : 0;
            c.left = ((frame >> 4) + r) % 5 == 0 ? 255 : 0;
            c.right = ((frame >> 4) + r) % 7 == 1 ? 200 : 0;
            c.up = kind == BENCH_FLYING && (frame >> 6) % 2 ? 128 : 0;
        }
        VehiclePhysicsUpdate(50);
        VehiclePostPhysics(50);
        frame++;
    }
    RwV3d end = VehicleCurrentPose(&Vehicles[0])->pos;
    RwV3d delta = {end.x - start.x, end.y - start.y, end.z - start.z};
    float moved = RwV3dLength(&delta);
    state.counters["moved"] = moved;
    if (!(moved > 0.0f))
        state.SkipWithError("kart 0 did not move");
    state.counters["steps/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    CurrentCourse = nullptr;
    RacerCount = 0;
}
BENCHMARK(BenchVehiclePhysics)->Arg(BENCH_SPREAD)->Arg(BENCH_PILEUP)->Arg(BENCH_FLYING);
