// bench_render.cpp -- one frame of a course-sized scene through the OpenGL
// renderer at 640 x 480: a generated world of about 100,000 triangles and
// eight creatures (spheres of about 2,000 triangles that morph and bend on
// two bones). Needs a display (run it under xvfb-run); it skips without one.
// Reports milliseconds per frame after an untimed first frame and the
// static bytes sent per frame after the first.
#include <benchmark/benchmark.h>

#include "../tests/kit/scene3d.h"
#include "kitsample.h"
#include "plat.h"

#include <string.h>

namespace {

struct Creature {
    RpAtomic *atomic;
    RpHAnimHierarchy *hierarchy;
};

// A sphere on two bones (lower and upper half) with a second, squashed morph target.
Creature MakeCreature(RwV3d pos)
{
    RpGeometry *g = MakeSphere(1.0f, 32, 32, Rgba(200, 150, 90), rpGEOMETRYLIGHT);
    RpMorphTarget *targets = (RpMorphTarget *)RwCalloc(2, sizeof(RpMorphTarget));
    targets[0] = g->morphTarget[0];
    RwFree(g->morphTarget);
    g->morphTarget = targets;
    g->numMorphTargets = 2;
    targets[1] = {g, {{0, 0, 0}, 1.2f}, (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d)),
                  (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d))};
    RpSkin *skin = RpSkinCreate(g->numVertices, 2);
    for (RwInt32 i = 0; i < g->numVertices; i++) {
        RwV3d p = targets[0].verts[i];
        targets[1].verts[i] = {p.x * 1.2f, p.y * 0.8f, p.z * 1.2f};
        targets[1].normals[i] = targets[0].normals[i];
        skin->boneIndices[4 * i] = p.y > 0 ? 1 : 0;
        skin->weights[4 * i] = 1.0f;
    }
    RwMatrixSetIdentity(&skin->inverseMatrices[0]);
    RwMatrixSetIdentity(&skin->inverseMatrices[1]);
    RpSkinGeometrySetSkin(g, skin);
    RpMorphGeometryCreateInterpolators(g, 2);
    RpMorphGeometrySetInterpolator(g, 0, 0, 1, 0.5f, 1);
    RpMorphGeometrySetInterpolator(g, 1, 1, 0, 0.5f, 0);
    Creature c;
    c.atomic = MakeAtomic(g, pos);
    const RwInt32 ids[2] = {1, 2}, flags[2] = {0, rpHANIMPOPPARENTMATRIX};
    c.hierarchy = RpHAnimHierarchyCreate(2, ids, flags, 0, rpHANIMSTDKEYFRAMESIZE);
    RpSkinAtomicSetHAnimHierarchy(c.atomic, c.hierarchy);
    return c;
}

void MoveCreature(Creature *c, int frame)
{
    RpMorphAtomicAddTime(c->atomic, 1.0f / 60.0f);
    RwMatrix *m = c->hierarchy->matrices;
    m[0] = *RwFrameGetLTM(c->atomic->frame);
    RwV3d y = {0, 1, 0};
    RwMatrixRotate(&m[1], &y, (RwReal)(frame % 360), rwCOMBINEREPLACE);
    RwMatrixTransform(&m[1], &m[0], rwCOMBINEPOSTCONCAT);
}

} // namespace

static void BM_CourseFrame(benchmark::State &state)
{
    if (PlatHeadless() || !PlatWindowCreate("bench", 640, 480, nullptr)) {
        state.SkipWithError("no display");
        return;
    }
    if (!RwEngineInit() || !RwEngineOpen(nullptr) || KitBackendCurrent() != KitGLBackend || !RwEngineStart()) {
        state.SkipWithError("no OpenGL");
        PlatWindowDestroy();
        return;
    }
    RwCamera *camera = RwCameraCreate();
    RwRaster *raster = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
    RwRaster *zRaster = RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER);
    RwCameraSetRaster(camera, raster);
    RwCameraSetZRaster(camera, zRaster);
    SetLens(camera, 0.22f, 600.0f);
    RpWorld *world = KitSampleWorld(100000);
    // along the world (+x) from near its start, a little above it and tilted down
    RwReal depth = world->boundingBox.sup.z;
    PlaceCamera(camera, {-5.0f, 6.0f, depth / 2}, 90.0f);
    RwV3d right = RwFrameGetLTM(camera->frame)->right;
    RwFrameRotate(camera->frame, &right, 10.0f, rwCOMBINEPOSTCONCAT);
    RpLight *sun = RpLightCreate(rpLIGHTDIRECTIONAL);   // lights the creatures; the world is prelit
    sun->flags = rpLIGHTLIGHTATOMICS;
    sun->frame = RwFrameCreate();
    RwV3d axis = {1, 0, 0};
    RwFrameRotate(sun->frame, &axis, 60.0f, rwCOMBINEREPLACE);
    RpWorldAddCamera(world, camera);
    RpWorldAddLight(world, sun);
    Creature creatures[8];
    for (int i = 0; i < 8; i++)
        creatures[i] = MakeCreature({6.0f + 4.0f * i, 1.5f, depth / 2 + (i & 1 ? 2.0f : -2.0f)});

    RwRGBA sky = {90, 140, 200, 255};
    int frame = 0;
    RwUInt32 staticAfterFirst = 0;
    RwInt32 triangles = 0;
    auto drawFrame = [&] {
        KitRenderStatsReset();
        RwCameraClear(camera, &sky, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RwCameraBeginUpdate(camera);
        RpWorldRender(world);
        for (Creature &c : creatures) {
            MoveCreature(&c, frame);
            RpAtomicRender(c.atomic);
        }
        RwCameraEndUpdate(camera);
        RwCameraShowRaster(camera, nullptr, 0);
        frame++;
        triangles = KitRenderStatsGet()->triangles;
    };
    // the first frame uploads the world and compiles the driver's state: not timed
    drawFrame();
    for (auto _ : state) {
        drawFrame();
        staticAfterFirst += KitRenderStatsGet()->staticBytes;
    }
    state.counters["triangles"] = triangles;
    state.counters["static_bytes_per_frame"] = frame > 1 ? (double)staticAfterFirst / (frame - 1) : 0.0;

    for (Creature &c : creatures) {
        RpHAnimHierarchyDestroy(c.hierarchy);
        DestroyAtomic(c.atomic);
    }
    RwFrameDestroy(sun->frame);
    RpLightDestroy(sun);
    RpWorldDestroy(world);
    RwFrameDestroy(camera->frame);
    RwCameraDestroy(camera);
    RwRasterDestroy(raster);
    RwRasterDestroy(zRaster);
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    PlatWindowDestroy();
}
BENCHMARK(BM_CourseFrame)->Unit(benchmark::kMillisecond);
