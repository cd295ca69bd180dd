// 3D drawing decisions without a display: what the frustum and the PVS let
// through (sectors, atomics and triangles counted), which camera updates are
// refused, immediate 3D, headless camera textures, and what each draw hands
// the renderer (lights by their flags and reach, materials, effects), seen
// through a recording renderer.
#include <gtest/gtest.h>

#include "kitsample.h"
#include "scene3d.h"

#include <string.h>

namespace {

struct Draw3D : ::testing::Test {
    RwCamera *camera = nullptr;
    RwRaster *raster = nullptr, *zRaster = nullptr;
    RpWorld *world = nullptr;

    void SetUp() override
    {
        KitBackendSelect(&KitNullBackend);
        KitRenderStatsReset();
        camera = RwCameraCreate();
        raster = RwRasterCreate(640, 480, 0, rwRASTERTYPECAMERA);
        zRaster = RwRasterCreate(640, 480, 0, rwRASTERTYPEZBUFFER);
        RwCameraSetRaster(camera, raster);
        RwCameraSetZRaster(camera, zRaster);
        SetLens(camera);
        PlaceCamera(camera, {0, 0, 0});
        world = KitSampleWorld(2000);   // four sectors side by side along x
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(world->numAtomicSectors, 4);
    }

    void TearDown() override
    {
        RwFrameDestroy(camera->frame);
        RwCameraDestroy(camera);
        RwRasterDestroy(raster);
        RwRasterDestroy(zRaster);
        RpWorldDestroy(world);
        KitBackendSelect(&KitNullBackend);
    }

    RwReal SectorWidth() const { return world->atomicSectors[0].boundingBox.sup.x; }

    // Looks straight down from height h above (x, z).
    void LookDown(RwReal x, RwReal h, RwReal z)
    {
        RwV3d axis = {1, 0, 0}, pos = {x, h, z};
        RwFrameRotate(camera->frame, &axis, 90.0f, rwCOMBINEREPLACE);
        RwFrameTranslate(camera->frame, &pos, rwCOMBINEPOSTCONCAT);
    }

    KitRenderStats RenderWorld()
    {
        KitRenderStatsReset();
        EXPECT_TRUE(RwCameraBeginUpdate(camera));
        EXPECT_TRUE(RpWorldRender(world));
        RwCameraEndUpdate(camera);
        return *KitRenderStatsGet();
    }
};

TEST_F(Draw3D, TheFrustumPassesOnlyTheSectorsItReaches)
{
    RwReal w = SectorWidth();
    const RpWorldSector *s = world->atomicSectors;
    // above sector 1's middle, seeing a quarter of a sector each way
    LookDown(1.5f * w, w / 2, w / 2);
    KitRenderStats stats = RenderWorld();
    EXPECT_EQ(stats.sectors, 1);
    EXPECT_EQ(stats.culledSectors, 3);
    EXPECT_EQ(stats.triangles, s[1].numTriangles);
    // high above the middle: all four
    LookDown(2.0f * w, 3.0f * w, w / 2);
    stats = RenderWorld();
    EXPECT_EQ(stats.sectors, 4);
    EXPECT_EQ(stats.triangles, world->numTriangles);
    // along +x from before the world, the far plane one and a half sectors away
    PlaceCamera(camera, {-1.0f, 3.0f, w / 2}, 90.0f);
    RwCameraSetFarClipPlane(camera, 1.5f * w);
    EXPECT_EQ(RenderWorld().sectors, 2);
    // turned round, nothing
    PlaceCamera(camera, {-1.0f, 3.0f, w / 2}, 270.0f);
    stats = RenderWorld();
    EXPECT_EQ(stats.sectors, 0);
    EXPECT_EQ(stats.culledSectors, 4);
    // a parallel camera sees its window in world units: 0.25 sector each way
    RwCameraSetProjection(camera, rwPARALLEL);
    RwV2d window = {w / 4, w / 4};
    RwCameraSetViewWindow(camera, &window);
    RwCameraSetFarClipPlane(camera, 100.0f);
    LookDown(2.5f * w, 5.0f, w / 2);
    EXPECT_EQ(RenderWorld().sectors, 1);
    LookDown(2.0f * w, 5.0f, w / 2);   // on the border of sectors 1 and 2
    EXPECT_EQ(RenderWorld().sectors, 2);
}

RwInt32 pvsCallbackSectors;
RpWorldSectorCallBackRender ownCallback;

RpWorldSector *PVSOnly(RpWorldSector *sector)
{
    if (!RpPVSWorldSectorVisible(sector))
        return sector;
    pvsCallbackSectors++;
    return ownCallback(sector);
}

TEST_F(Draw3D, ThePVSViewSectorDecidesWhatIsDrawnWhileHooked)
{
    RwReal w = SectorWidth();
    LookDown(2.0f * w, 3.0f * w, w / 2);   // the frustum sees all four
    // each sector sees itself and its neighbours
    ASSERT_TRUE(RpPVSHook(world));
    RwV3d inFirst = {0.5f * w, 0.2f, w / 2}, outside = {-5.0f, 0.2f, w / 2}, above = {0.5f * w, 50.0f, w / 2};
    ASSERT_TRUE(RpPVSSetViewPosition(world, &inFirst));
    EXPECT_EQ(KitWorldSectorAt(world, &inFirst), &world->atomicSectors[0]);
    EXPECT_TRUE(RpPVSWorldSectorVisible(&world->atomicSectors[1]));
    EXPECT_FALSE(RpPVSWorldSectorVisible(&world->atomicSectors[2]));
    KitRenderStats stats = RenderWorld();
    EXPECT_EQ(stats.sectors, 2);
    EXPECT_EQ(stats.hiddenSectors, 2);
    // the course's wrapper: only PVS-visible sectors reach the world's own callback
    ownCallback = RpWorldGetSectorRenderCallBack(world);
    EXPECT_EQ(ownCallback, RpWorldSectorRender);
    RpWorldSetSectorRenderCallBack(world, PVSOnly);
    RpPVSSetViewPosition(world, &world->atomicSectors[3].boundingBox.sup);   // a corner of sector 3: inside its box
    EXPECT_EQ(RenderWorld().sectors, 2);
    EXPECT_EQ(pvsCallbackSectors, 2);
    RpWorldSetSectorRenderCallBack(world, nullptr);
    EXPECT_EQ(RpWorldGetSectorRenderCallBack(world), RpWorldSectorRender);
    // outside the world (or above its box) no sector is visible: nothing is drawn while hooked
    for (const RwV3d *p : {&outside, &above}) {
        RpPVSSetViewPosition(world, p);
        EXPECT_EQ(KitWorldSectorAt(world, p), nullptr);
        EXPECT_FALSE(RpPVSWorldSectorVisible(&world->atomicSectors[0]));
        EXPECT_EQ(RenderWorld().sectors, 0);
    }
    // unhooked, every sector counts as visible again
    RpPVSUnhook(world);
    EXPECT_TRUE(RpPVSWorldSectorVisible(&world->atomicSectors[2]));
    EXPECT_EQ(RenderWorld().sectors, 4);
}

TEST_F(Draw3D, ClumpsDrawTheirRenderableAtomicsThatTheCameraCanSee)
{
    RpClump *clump = KitSampleClump();   // two cubes at x -2 and 2
    ASSERT_NE(clump, nullptr);
    RwV3d pos = {0, 0, 10};
    RwFrameTranslate(clump->frame, &pos, rwCOMBINEREPLACE);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    EXPECT_TRUE(RpClumpRender(clump));
    EXPECT_EQ(KitRenderStatsGet()->atomics, 2);
    EXPECT_EQ(KitRenderStatsGet()->triangles, 24);
    // an atomic without its render flag is left out by the clump, not by RpAtomicRender
    clump->atomics->flags &= ~(RwUInt32)rpATOMICRENDER;
    RpClumpRender(clump);
    EXPECT_EQ(KitRenderStatsGet()->atomics, 3);
    RpAtomicRender(clump->atomics);
    EXPECT_EQ(KitRenderStatsGet()->atomics, 4);
    // behind the camera: culled
    pos = {0, 0, -10};
    RwFrameTranslate(clump->frame, &pos, rwCOMBINEREPLACE);
    RpClumpRender(clump);
    EXPECT_EQ(KitRenderStatsGet()->atomics, 4);
    EXPECT_EQ(KitRenderStatsGet()->culledAtomics, 1);
    RwCameraEndUpdate(camera);
    // no camera, no drawing
    EXPECT_EQ(RpClumpRender(clump), nullptr);
    EXPECT_EQ(RpAtomicRender(clump->atomics), nullptr);
    EXPECT_EQ(RpWorldRender(world), nullptr);
    RpClumpDestroy(clump);
}

TEST_F(Draw3D, LevelOfDetailAtomicsDrawTheGeometryOfTheirDistanceAlongTheView)
{
    // own box in slot 0, spheres in slots 2 and 9; level = distance along the view x 0.1
    RwRGBA white[6] = {Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255),
                       Rgba(255, 255, 255), Rgba(255, 255, 255)};
    RpAtomic *atomic = MakeAtomic(MakeBox(1.0f, white, nullptr), {0, 0, 0});
    RpGeometry *mid = MakeSphere(1.0f, 4, 6, Rgba(255, 255, 255)), *low = MakeSphere(1.0f, 2, 3, Rgba(255, 255, 255));
    ASSERT_TRUE(RpLODAtomicCreate(atomic, 0, 0.1f));
    ASSERT_TRUE(RpLODAtomicSetGeometry(atomic, 2, mid));
    ASSERT_TRUE(RpLODAtomicSetGeometry(atomic, 9, low));
    const RwInt32 box = 12, sphere = mid->numTriangles, small = low->numTriangles;
    ASSERT_NE(sphere, small);
    RpGeometryDestroy(mid);
    RpGeometryDestroy(low);
    struct Case {
        RwV3d at;
        RwInt32 triangles;
    } cases[] = {
        {{0, 0, 5}, box},         // level 0: the own slot
        {{0, 0, 25}, sphere},     // level 2
        {{6, 0, 19.5f}, box},     // level 1 (empty) by the view direction, though 20.4 away
        {{0, 0, 45}, box},        // level 4 is empty: the atomic's own
        {{0, 0, 95}, small},      // level 9.5 clamps to 9
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        RwFrameTranslate(atomic->frame, &c.at, rwCOMBINEREPLACE);
        KitRenderStatsReset();
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        EXPECT_TRUE(RpAtomicRender(atomic));
        RwCameraEndUpdate(camera);
        EXPECT_EQ(KitRenderStatsGet()->atomics, 1);
        EXPECT_EQ(KitRenderStatsGet()->triangles, c.triangles);
    }
    DestroyAtomic(atomic);
}

TEST_F(Draw3D, TheNullRendererRefusesTheCameraUpdatesOpenGLRefuses)
{
    struct Case {
        RwInt32 width, height, type;
        RwBool accepted;
    };
    const Case cases[] = {
        {640, 480, rwRASTERTYPECAMERA, TRUE},   {64, 64, rwRASTERTYPECAMERATEXTURE, TRUE},
        {0, 480, rwRASTERTYPECAMERA, FALSE},    {640, 0, rwRASTERTYPECAMERA, FALSE},
        {64, 64, rwRASTERTYPETEXTURE, FALSE},   {64, 64, rwRASTERTYPEZBUFFER, FALSE},
    };
    for (const Case &c : cases) {
        RwRaster *r = RwRasterCreate(c.width, c.height, 0, c.type);
        RwCamera *cam = RwCameraCreate();
        RwCameraSetRaster(cam, r);
        EXPECT_EQ(RwCameraBeginUpdate(cam) != nullptr, c.accepted) << c.width << " x " << c.height << " type " << c.type;
        RwCameraEndUpdate(cam);
        RwCameraDestroy(cam);
        RwRasterDestroy(r);
    }
    RwCamera *none = RwCameraCreate();
    EXPECT_EQ(RwCameraBeginUpdate(none), nullptr);
    RwCameraDestroy(none);
}

TEST_F(Draw3D, Im3DNeedsACameraAndCountsItsTriangles)
{
    RwIm3DVertex v[5];
    memset(v, 0, sizeof(v));
    EXPECT_EQ(RwIm3DTransform(v, 5, nullptr, 0), nullptr);   // outside a camera update
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    ASSERT_TRUE(RwIm3DTransform(v, 5, nullptr, rwIM3D_VERTEXUV));
    RwImVertexIndex good[6] = {0, 1, 2, 2, 3, 4}, bad[3] = {0, 1, 5};
    EXPECT_TRUE(RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, good, 6));
    EXPECT_FALSE(RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, bad, 3));
    EXPECT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRISTRIP));
    EXPECT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRIFAN));
    EXPECT_TRUE(RwIm3DRenderLine(0, 4));
    EXPECT_FALSE(RwIm3DRenderPrimitive(99));
    EXPECT_EQ(KitRenderStatsGet()->im3DTriangles, 2 + 3 + 3);
    RwIm3DEnd();
    EXPECT_FALSE(RwIm3DRenderPrimitive(rwPRIMTYPETRILIST));   // the vertices are gone
    RwCameraEndUpdate(camera);
}

TEST_F(Draw3D, ACameraTextureClearedHeadlessReadsBackItsClearColour)
{
    RwRaster *target = RwRasterCreate(8, 8, 0, rwRASTERTYPECAMERATEXTURE);
    RwCamera *portrait = RwCameraCreate();
    RwCameraSetRaster(portrait, target);
    RwRGBA colour = {10, 20, 30, 0};
    RwCameraClear(portrait, &colour, rwCAMERACLEARIMAGE);
    ASSERT_TRUE(RwCameraBeginUpdate(portrait));
    RwCameraEndUpdate(portrait);
    const RwUInt8 *pixels = RwRasterLock(target, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[63 * 4 + 0], 10);
    EXPECT_EQ(pixels[63 * 4 + 2], 30);
    EXPECT_EQ(pixels[63 * 4 + 3], 0);
    RwRasterUnlock(target);
    RwCameraDestroy(portrait);
    RwRasterDestroy(target);
}

// ---- what each draw hands the renderer ----

KitDraw3D lastDraw;
KitDrawPart lastParts[8];
RwInt32 draws;

int RecordDraw(const KitDraw3D *d)
{
    lastDraw = *d;
    memcpy(lastParts, d->parts, sizeof(KitDrawPart) * (size_t)(d->numParts < 8 ? d->numParts : 8));
    draws++;
    return 1;
}

struct Draw3DDecisions : Draw3D {
    KitBackend recorder;
    RpLight *lights[5] = {};

    void SetUp() override
    {
        Draw3D::SetUp();
        recorder = KitNullBackend;
        recorder.draw3d = RecordDraw;
        KitBackendSelect(&recorder);
        draws = 0;
        RpWorldAddCamera(world, camera);
        // ambient (atomics), ambient (world only), directional, a point light near the origin, one far off
        const RwInt32 types[5] = {rpLIGHTAMBIENT, rpLIGHTAMBIENT, rpLIGHTDIRECTIONAL, rpLIGHTPOINT, rpLIGHTPOINT};
        const RwUInt32 flags[5] = {rpLIGHTLIGHTATOMICS, rpLIGHTLIGHTWORLD, rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD,
                                   rpLIGHTLIGHTATOMICS, rpLIGHTLIGHTATOMICS};
        const RwV3d where[5] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 8}, {0, 0, 200}};
        for (int i = 0; i < 5; i++) {
            lights[i] = RpLightCreate(types[i]);
            lights[i]->flags = flags[i];
            lights[i]->color = {0.1f * (i + 1), 0.0f, 0.0f, 1.0f};
            lights[i]->radius = 3.0f;
            lights[i]->frame = RwFrameCreate();
            RwFrameTranslate(lights[i]->frame, &where[i], rwCOMBINEREPLACE);
        }
        for (RpLight *light : lights)
            ASSERT_TRUE(RpWorldAddLight(world, light));
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
    }

    void TearDown() override
    {
        RwCameraEndUpdate(camera);
        for (RpLight *l : lights) {
            RwFrameDestroy(l->frame);
            RpLightDestroy(l);
        }
        Draw3D::TearDown();
    }
};

TEST_F(Draw3DDecisions, AtomicsAreLitByTheLightsOfTheCamerasWorldThatReachThem)
{
    RwRGBA colours[6] = {Rgba(255, 128, 0, 96), Rgba(1, 2, 3), Rgba(1, 2, 3), Rgba(1, 2, 3), Rgba(1, 2, 3),
                         Rgba(1, 2, 3)};
    RwTexture *texture = KitSampleChecker("c", 4, Rgba(0, 0, 0), Rgba(255, 255, 255));
    RpAtomic *box = MakeAtomic(MakeBox(1.0f, colours, texture, rpGEOMETRYLIGHT), {0, 0, 10});
    RpAtomicRender(box);
    ASSERT_EQ(draws, 1);
    EXPECT_TRUE(lastDraw.lit);
    // the atomics' ambient light only; the directional light and the near point light
    EXPECT_FLOAT_EQ(lastDraw.ambient.red, 0.1f);
    ASSERT_EQ(lastDraw.numLights, 2);
    EXPECT_EQ(lastDraw.lights[0].type, rpLIGHTDIRECTIONAL);
    EXPECT_EQ(lastDraw.lights[1].type, rpLIGHTPOINT);
    EXPECT_FLOAT_EQ(lastDraw.lights[1].position.z, 8.0f);
    // materials: colour modulates, alpha below 255 blends, the texture on material 0
    ASSERT_EQ(lastDraw.numParts, 6);
    EXPECT_FLOAT_EQ(lastParts[0].colour.green, 128 / 255.0f);
    EXPECT_FLOAT_EQ(lastParts[0].colour.alpha, 96 / 255.0f);
    EXPECT_TRUE(lastParts[0].blend);
    EXPECT_FALSE(lastParts[1].blend);
    EXPECT_EQ(lastParts[0].texture, texture->raster);
    // without the modulate flag only the alpha stays; without the textured flag no texture
    RpGeometrySetFlags(box->geometry, box->geometry->flags & ~(RwUInt32)(rpGEOMETRYMODULATEMATERIALCOLOR |
                                                                         rpGEOMETRYTEXTURED));
    RpAtomicRender(box);
    EXPECT_FLOAT_EQ(lastParts[0].colour.green, 1.0f);
    EXPECT_FLOAT_EQ(lastParts[0].colour.alpha, 96 / 255.0f);
    EXPECT_EQ(lastParts[0].texture, nullptr);
    // moved away from the point light: it no longer reaches
    RwV3d far = {0, 0, 30};
    RwFrameTranslate(box->frame, &far, rwCOMBINEREPLACE);
    RpAtomicRender(box);
    EXPECT_EQ(lastDraw.numLights, 1);
    // a geometry that is not lit gets no lights at all
    RpGeometrySetFlags(box->geometry, box->geometry->flags & ~(RwUInt32)rpGEOMETRYLIGHT);
    RpAtomicRender(box);
    EXPECT_FALSE(lastDraw.lit);
    EXPECT_EQ(lastDraw.numLights, 0);
    RwTextureDestroy(texture);
    DestroyAtomic(box);
}

TEST_F(Draw3DDecisions, SectorsTakeTheWorldLightsAndEnvironmentMapsNeedTheEffectsSwitch)
{
    LookDown(0.5f * SectorWidth(), 2.0f, 2.0f);
    RpWorldSectorRender(&world->atomicSectors[0]);
    ASSERT_EQ(draws, 1);
    EXPECT_TRUE(lastDraw.lit);   // the sample world is lit and has normals
    EXPECT_FLOAT_EQ(lastDraw.ambient.red, 0.2f);   // the world's ambient light
    ASSERT_EQ(lastDraw.numLights, 1);
    EXPECT_EQ(lastDraw.lights[0].type, rpLIGHTDIRECTIONAL);
    EXPECT_EQ(lastDraw.transform, nullptr);

    PlaceCamera(camera, {0, 0, 0});
    RwTexture *env = KitSampleChecker("env", 4, Rgba(0, 0, 0), Rgba(255, 255, 255));
    RpGeometry *g = MakeSphere(1.0f, 4, 4, Rgba(255, 255, 255));
    RpMaterial *m = g->matList.materials[0];
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTENVMAP);
    RpMatFXMaterialSetupEnvMap(m, env, nullptr, TRUE, 0.15f);
    RpAtomic *ball = MakeAtomic(g, {0, 0, 5});
    RpAtomicRender(ball);
    EXPECT_EQ(lastParts[0].envTexture, nullptr);   // the atomic is not on the effects pipeline
    RpMatFXAtomicEnableEffects(ball);
    RpAtomicRender(ball);
    EXPECT_EQ(lastParts[0].envTexture, env->raster);
    EXPECT_FLOAT_EQ(lastParts[0].envCoefficient, 0.15f);
    // no frame of its own: the map hangs from the camera's frame
    EXPECT_FLOAT_EQ(lastParts[0].envFrame.at.y, RwFrameGetLTM(camera->frame)->at.y);
    RwTextureDestroy(env);
    DestroyAtomic(ball);
}

TEST_F(Draw3DDecisions, MorphsAndSkinsSendTheirVerticesEachDrawAndLocksRebuildTheCache)
{
    RpClump *clump = KitSampleClump();   // a skinned, morphing cube on each of two frames
    RwV3d pos = {0, 0, 10};
    RwFrameTranslate(clump->frame, &pos, rwCOMBINEREPLACE);
    RpAtomic *atomic = clump->atomics;
    RpAtomicRender(atomic);
    EXPECT_EQ(lastDraw.positions, nullptr);   // at the start of its first blend: the static data
    RpMorphAtomicSetTime(atomic, 0.25f);
    RpAtomicRender(atomic);
    ASSERT_NE(lastDraw.positions, nullptr);
    // half way from the cube to the one stretched twice along y
    const RpMorphTarget *t = atomic->geometry->morphTarget;
    EXPECT_FLOAT_EQ(lastDraw.positions[2].y, t[0].verts[2].y * 1.5f);
    EXPECT_NE(lastDraw.transform, nullptr);
    // the geometry locked since the last draw is rebuilt once
    RpGeometryLock(atomic->geometry, rpGEOMETRYLOCKPRELIGHT);
    RpGeometryUnlock(atomic->geometry);
    RpAtomicRender(atomic);
    EXPECT_TRUE(lastDraw.rebuild);
    RpAtomicRender(atomic);
    EXPECT_FALSE(lastDraw.rebuild);
    RpClumpDestroy(clump);
}

} // namespace
