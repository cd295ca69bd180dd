// bench_vehiclephysics.cpp -- the karts' rigid-body step: eight karts on a
// generated course of about 20,000 triangles, one 1/60 s step (50 ticks) per
// iteration with scripted controls; spread out on the grid, in a pile-up, and
// as flyers, and driven by eight computer drivers round a ring of AI nodes
// (the drivers' step included in the figure). Fails when kart 0 did not move or a value is not finite.
#include <benchmark/benchmark.h>

#include <math.h>
#include <string.h>

#include "kitsample.h"

#include "course/course.h"
#include "racers/ai.h"
#include "racers/racers.h"
#include "racers/vehicle.h"
#include "racers/vehiclecontrols.h"
#include "racers/vehiclephysics.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/misc.h"

enum { BENCH_SPREAD, BENCH_PILEUP, BENCH_FLYING, BENCH_AI };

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
        if (kind == BENCH_AI) {
            AIDriverState *ai = &v->aiDriver;
            ai->enabled = 1;
            ai->state = 1;
            ai->traitC = ai->traitAg = ai->traitL = ai->traitAb = ai->traitS = 128;
            v->accelerationBase = v->acceleration;
            v->topSpeedBase = v->topSpeed;
        }
    }
    if (kind == BENCH_AI) {
        // a closed ring of 24 nodes of radius 30 through kart 0's place, leaving it ahead of the kart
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
}

static void BenchVehiclePhysics(benchmark::State &state)
{
    int kind = (int)state.range(0);
    BenchKarts(kind);
    RwV3d start = VehicleCurrentPose(&Vehicles[0])->pos;
    uint32_t frame = 0;
    for (auto _ : state) {
        if (kind == BENCH_AI)
            AIUpdateAll();
        for (int r = 0; r < RACER_COUNT_MAX && kind != BENCH_AI; r++) {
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
BENCHMARK(BenchVehiclePhysics)->Arg(BENCH_SPREAD)->Arg(BENCH_PILEUP)->Arg(BENCH_FLYING)->Arg(BENCH_AI);
