// bench_collision.cpp -- collision queries against a generated world of about
// 200,000 triangles: kart-sized spheres (radius 0.75) resting on the ground
// and lines straight down, where karts drive and at random places all over;
// the time per query.
#include <benchmark/benchmark.h>

#include <math.h>

#include "kitintersect.h"
#include "kitsample.h"

static RpWorld *BenchWorld()
{
    static RpWorld *world = KitSampleWorld(200000);
    return world;
}

// Places over the world's ground, the same every run: with spread, anywhere
// at random; without, eight karts driving round the world's middle, each
// asking in turn and moving on a little each time.
static RwV3d Place(RwUInt32 i, const RwBBox &box, bool spread)
{
    if (spread) {
        RwUInt32 h = i * 2654435761u;
        RwReal u = (RwReal)(h & 0xFFFF) / 65536.0f, v = (RwReal)(h >> 16) / 65536.0f;
        return {box.inf.x + u * (box.sup.x - box.inf.x), 0.5f, box.inf.z + v * (box.sup.z - box.inf.z)};
    }
    RwUInt32 kart = i & 7, step = i >> 3;
    RwReal along = (RwReal)(step % 4000) * 0.25f + (RwReal)kart * 3.0f;
    RwReal width = box.sup.x - box.inf.x - 20.0f;
    RwReal x = fmodf(along, 2.0f * width);
    x = x < width ? x : 2.0f * width - x;
    return {box.inf.x + 10.0f + x, 0.5f, (box.inf.z + box.sup.z) * 0.5f + (RwReal)kart - 3.63f};
}

static RpCollisionTriangle *Count(RpIntersection *, RpWorldSector *, RpCollisionTriangle *t, RwReal, void *data)
{
    ++*(int *)data;
    return t;
}

static void BM_SphereQuery(benchmark::State &state)
{
    bool spread = state.range(0) != 0;
    RpWorld *world = BenchWorld();
    RpIntersection is = {};
    is.type = rpINTERSECTSPHERE;
    is.t.sphere.radius = 0.75f;
    RwUInt32 i = 0;
    long hits = 0;
    for (auto _ : state) {
        is.t.sphere.center = Place(i++, world->boundingBox, spread);
        int n = 0;
        RpCollisionWorldForAllIntersections(world, &is, Count, &n);
        hits += n;
    }
    state.counters["triangles/query"] = benchmark::Counter((double)hits / (double)state.iterations());
}
BENCHMARK(BM_SphereQuery)->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

static void BM_LineDown(benchmark::State &state)
{
    bool spread = state.range(0) != 0;
    RpWorld *world = BenchWorld();
    RpIntersection is = {};
    is.type = rpINTERSECTLINE;
    RwUInt32 i = 0;
    long hits = 0;
    for (auto _ : state) {
        RwV3d p = Place(i++, world->boundingBox, spread);
        is.t.line.start = {p.x, 6.0f, p.z};
        is.t.line.end = {p.x, -6.0f, p.z};
        int n = 0;
        RpCollisionWorldForAllIntersections(world, &is, Count, &n);
        hits += n;
    }
    state.counters["triangles/query"] = benchmark::Counter((double)hits / (double)state.iterations());
}
BENCHMARK(BM_LineDown)->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
