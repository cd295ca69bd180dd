// The OpenGL renderer drawing in 3D on a real window: lit and textured boxes
// where the camera's projection puts them, fog, back faces, a morph halfway, a
// skinned limb, an environment map, immediate 3D, a camera texture read back
// and two split-screen views. Every expected pixel comes from the kit's own
// projection (RwCameraGetViewMatrix), the one the 2D sprites use.
#include "glrender_world.h"
#include "kitsample.h"
#include "scene3d.h"

#include <string.h>

namespace {

struct GLRender3D : GLRenderWorld {
    // Two white boxes wearing the texture (the caller's reference handed
    // over), one near and one 90 away, drawn blended by source alpha over the
    // background; the near one shows nearColour. The far box's pixel.
    const RwUInt8 *NearAndFar(RwTexture *texture, RwUInt8 red, RwUInt8 green, RwUInt8 blue, const RwUInt8 nearColour[3]);
};

RwTexture *FourTexels(RwInt32 filter = rwFILTERNEAREST)
{
    // red, green / blue, white; row 0 is v = 0
    RwRaster *raster = RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    const RwUInt8 texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    memcpy(raster->cpuPixels, texels, 16);
    RwTexture *texture = RwTextureCreate(raster);
    RwTextureSetFilterMode(texture, filter);
    RwTextureSetAddressing(texture, rwTEXTUREADDRESSCLAMP);
    return texture;
}

RpLight *Light(RwInt32 type, RwRGBAReal colour, RwV3d at, RwV3d pos = {0, 0, 0})
{
    RpLight *light = RpLightCreate(type);
    light->color = colour;
    light->frame = RwFrameCreate();
    RwMatrix *m = RwFrameGetMatrix(light->frame);
    RwV3dNormalize(&m->at, &at);
    RwV3d up = {0, 1, 0};
    if (fabsf(m->at.y) > 0.9f)
        up = {1, 0, 0};
    RwV3dCrossProduct(&m->right, &up, &m->at);
    RwV3dNormalize(&m->right, &m->right);
    RwV3dCrossProduct(&m->up, &m->at, &m->right);
    m->pos = pos;
    RwFrameUpdateObjects(light->frame);
    return light;
}

void DestroyLight(RpLight *light)
{
    RwFrameDestroy(light->frame);
    RpLightDestroy(light);
}

TEST_F(GLRender3D, ALitTexturedBoxShowsItsFacesWhereTheProjectionPutsThem)
{
    // the box at the screen's left (+x), so its front (-z) and its -x side face the camera
    RwTexture *texture = FourTexels();
    RwRGBA colours[6] = {Rgba(255, 255, 255), Rgba(9, 9, 9), Rgba(0, 200, 255), Rgba(9, 9, 9), Rgba(9, 9, 9),
                         Rgba(9, 9, 9)};
    RpAtomic *box = MakeAtomic(MakeBox(1.0f, colours, texture, rpGEOMETRYLIGHT), {1.5f, 0, 6});
    RwTextureDestroy(texture);
    RpLight *lights[2] = {Light(rpLIGHTAMBIENT, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 1}),
                          Light(rpLIGHTDIRECTIONAL, {1, 1, 1, 1}, {0.5f, 0, 1})};
    for (RpLight *light : lights)
        ASSERT_TRUE(RpWorldAddLight(world, light));

    ClearAll(0, 0, 64);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    ASSERT_TRUE(RpAtomicRender(box));
    RwCameraEndUpdate(camera);
    Show();

    // front face: 0.1 ambient + 0.894 diffuse of each texel, its top-left (uv 0, 0) red
    EXPECT_TRUE(PixelIs(At({2.0f, 0.5f, 5}), 254, 0, 0, 4));
    EXPECT_TRUE(PixelIs(At({1.0f, 0.5f, 5}), 0, 254, 0, 4));
    EXPECT_TRUE(PixelIs(At({2.0f, -0.5f, 5}), 0, 0, 254, 4));
    EXPECT_TRUE(PixelIs(At({1.0f, -0.5f, 5}), 254, 254, 254, 4));
    // the -x side: (0.1 + 0.447) x (0, 200, 255)
    EXPECT_TRUE(PixelIs(At({0.5f, 0, 6}), 0, 109, 139, 4));
    // just outside the box's silhouette
    EXPECT_TRUE(PixelIs(At({2.6f, 0, 5}), 0, 0, 64));
    EXPECT_TRUE(PixelIs(At({1.5f, 1.1f, 5}), 0, 0, 64));
    // nothing static goes again on the next frame
    KitRenderStats *stats = KitRenderStatsGet();
    EXPECT_EQ(stats->atomics, 1);
    EXPECT_EQ(stats->triangles, 12);
    RwUInt32 uploaded = stats->staticBytes;
    EXPECT_GT(uploaded, 0u);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    RpAtomicRender(box);
    RwCameraEndUpdate(camera);
    EXPECT_EQ(stats->staticBytes, uploaded);
    DestroyLight(lights[0]);
    DestroyLight(lights[1]);
    DestroyAtomic(box);
}

TEST_F(GLRender3D, PrelitSectorFogsWithDistanceAndBackFacesAreCulled)
{
    // two prelit quads facing the camera at 10 and 40, fog linear from 5 to 50 (grey);
    // a third quad facing away, at 20 above
    RwRGBA colours[6] = {Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0),
                         Rgba(255, 0, 0)};
    RpGeometry *near = MakeBox(1.0f, colours, nullptr), *far = MakeBox(1.0f, colours, nullptr);
    RpAtomic *a = MakeAtomic(near, {0, -1.5f, 11}), *b = MakeAtomic(far, {0, -12.0f, 41});
    RwCameraSetFarClipPlane(camera, 50.0f);
    RwCameraSetFogDistance(camera, 5.0f);
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEFOGENABLE, 1);
    SetState(rwRENDERSTATEFOGCOLOR, (intptr_t)Argb(255, 128, 128, 128));
    SetState(rwRENDERSTATEFOGTYPE, rwFOGTYPELINEAR);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    RpAtomicRender(a);
    RpAtomicRender(b);
    SetState(rwRENDERSTATEFOGENABLE, 0);
    // a box around the camera: every face is seen from behind
    RpAtomic *inside = MakeAtomic(MakeBox(3.0f, colours, nullptr), {0, 0, 0});
    RpAtomicRender(inside);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    RwCameraEndUpdate(camera);
    Show();
    // fog factor (50 - z) / 45 at the faces' depths 10 and 40
    float f1 = (50.0f - 10.0f) / 45.0f, f2 = (50.0f - 40.0f) / 45.0f;
    EXPECT_TRUE(PixelIs(At({0, -1.5f, 10}), (int)(255 * f1 + 128 * (1 - f1)), (int)(128 * (1 - f1)),
                        (int)(128 * (1 - f1)), 4));
    EXPECT_TRUE(PixelIs(At({0, -12.0f, 40}), (int)(255 * f2 + 128 * (1 - f2)), (int)(128 * (1 - f2)),
                        (int)(128 * (1 - f2)), 4));
    // the box around the camera is culled away, so the background shows
    EXPECT_TRUE(PixelIs(At({0, 1.0f, 10}), 0, 0, 0));
    DestroyAtomic(a);
    DestroyAtomic(b);
    DestroyAtomic(inside);
}

TEST_F(GLRender3D, AWorldSectorSeenFromAboveShowsItsPrelitColours)
{
    RpWorld *w = KitSampleWorld(64);   // a flat grid: prelit colours, material colours not modulating
    ASSERT_NE(w, nullptr);
    // look down on sector 0 from above
    RwFrame *frame = RwCameraGetFrame(camera);
    RwV3d xAxis = {1, 0, 0}, pos = {2, 6, 2};
    RwFrameRotate(frame, &xAxis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(frame, &pos, rwCOMBINEPOSTCONCAT);
    ASSERT_LT(RwFrameGetLTM(frame)->at.y, -0.99f);
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    ASSERT_TRUE(RpWorldRender(w));
    RwCameraEndUpdate(camera);
    Show();
    // the vertex at grid (x, z) has prelit (3x, 3z, 128): between vertices the colour is interpolated
    const RpWorldSector *s0 = &w->atomicSectors[0];
    const RwV3d &v = s0->vertices[0];
    EXPECT_TRUE(PixelIs(At({v.x + 0.02f, v.y, v.z + 0.02f}), 0, 0, 128, 6));
    EXPECT_GE(KitRenderStatsGet()->sectors, 1);
    RpWorldDestroy(w);
}

TEST_F(GLRender3D, AMorphHalfwayDrawsBetweenItsTwoTargets)
{
    // a quad 1 wide in target 0 and 3 wide in target 1, half way: 2 wide
    RwRGBA white[6] = {Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255),
                       Rgba(255, 255, 255), Rgba(255, 255, 255)};
    RpGeometry *g = MakeBox(0.5f, white, nullptr);
    RpMorphTarget *targets = (RpMorphTarget *)RwCalloc(2, sizeof(RpMorphTarget));
    targets[0] = g->morphTarget[0];
    RwFree(g->morphTarget);
    g->morphTarget = targets;
    g->numMorphTargets = 2;
    targets[1].parentGeom = g;
    targets[1].verts = (RwV3d *)RwCalloc(24, sizeof(RwV3d));
    targets[1].normals = (RwV3d *)RwCalloc(24, sizeof(RwV3d));
    for (int i = 0; i < 24; i++) {
        targets[1].verts[i] = targets[0].verts[i];
        targets[1].verts[i].x *= 3.0f;
        targets[1].normals[i] = targets[0].normals[i];
    }
    targets[1].boundingSphere = {{0, 0, 0}, 2.0f};
    ASSERT_TRUE(RpMorphGeometryCreateInterpolators(g, 1));
    ASSERT_TRUE(RpMorphGeometrySetInterpolator(g, 0, 0, 1, 1.0f, 0));
    RpAtomic *a = MakeAtomic(g, {0, 0, 5});
    ASSERT_TRUE(RpMorphAtomicSetTime(a, 0.5f));
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    RpAtomicRender(a);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(At({0.9f, 0, 4.5f}), 255, 255, 255));
    EXPECT_TRUE(PixelIs(At({-0.9f, 0, 4.5f}), 255, 255, 255));
    EXPECT_TRUE(PixelIs(At({1.1f, 0, 4.5f}), 0, 0, 0));
    EXPECT_TRUE(PixelIs(At({-1.1f, 0, 4.5f}), 0, 0, 0));
    EXPECT_GT(KitRenderStatsGet()->dynamicBytes, 0u);
    DestroyAtomic(a);
}

// A strip 0.4 wide from y 0 to 2 facing -z in three rows of two vertices; the
// top row follows bone 1 (its joint at y 1), the others bone 0.
RpGeometry *MakeLimb(void)
{
    RpGeometry *g = RpGeometryCreate(6, 4, rpGEOMETRYPOSITIONS | rpGEOMETRYMODULATEMATERIALCOLOR);
    RpMaterial *material = RpMaterialCreate();
    material->color = Rgba(0, 255, 0);
    KitMaterialListAppend(&g->matList, material);
    RpMaterialDestroy(material);
    RpSkin *skin = RpSkinCreate(6, 2);
    for (int i = 0; i < 6; i++) {
        g->morphTarget[0].verts[i] = {(i & 1) ? -0.2f : 0.2f, (RwReal)(i / 2), 0};
        skin->boneIndices[4 * i] = i >= 4 ? 1 : 0;
        skin->weights[4 * i] = 1.0f;
    }
    for (int r = 0; r < 2; r++) {
        RwUInt16 bl = (RwUInt16)(2 * r), br = (RwUInt16)(bl + 1), tl = (RwUInt16)(bl + 2), tr = (RwUInt16)(bl + 3);
        g->triangles[2 * r] = {{bl, br, tr}, 0};
        g->triangles[2 * r + 1] = {{bl, tr, tl}, 0};
    }
    g->morphTarget[0].boundingSphere = {{0, 1, 0}, 1.5f};
    for (int b = 0; b < 2; b++) {
        RwMatrixSetIdentity(&skin->inverseMatrices[b]);
        skin->inverseMatrices[b].pos = {0, b ? -1.0f : 0.0f, 0};
    }
    RpSkinGeometrySetSkin(g, skin);
    RpGeometryBuildMeshes(g);
    return g;
}

TEST_F(GLRender3D, ASkinnedLimbBendsWithItsHierarchy)
{
    RpAtomic *a = MakeAtomic(MakeLimb(), {0, -1, 6});
    const RwInt32 ids[2] = {1, 2};
    const RwInt32 flags[2] = {0, rpHANIMPOPPARENTMATRIX};
    RpHAnimHierarchy *h = RpHAnimHierarchyCreate(2, ids, flags, 0, rpHANIMSTDKEYFRAMESIZE);
    ASSERT_NE(h, nullptr);
    // node 0 where the atomic stands; node 1 at the joint one unit up, turned 90 degrees about z
    RwMatrixSetIdentity(&h->matrices[0]);
    h->matrices[0].pos = {0, -1, 6};
    RwV3d z = {0, 0, 1}, joint = {0, 0, 6};
    RwMatrixRotate(&h->matrices[1], &z, 90.0f, rwCOMBINEREPLACE);
    RwMatrixTranslate(&h->matrices[1], &joint, rwCOMBINEPOSTCONCAT);
    RpSkinAtomicSetHAnimHierarchy(a, h);
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    RpAtomicRender(a);
    RwCameraEndUpdate(camera);
    Show();
    // the lower half stands; the upper half now points along -x (the screen's right)
    EXPECT_TRUE(PixelIs(At({0, -0.5f, 6}), 0, 255, 0));
    EXPECT_TRUE(PixelIs(At({-0.7f, 0, 6}), 0, 255, 0));
    EXPECT_TRUE(PixelIs(At({0, 0.7f, 6}), 0, 0, 0));
    EXPECT_TRUE(PixelIs(At({0.7f, 0, 6}), 0, 0, 0));
    RpHAnimHierarchyDestroy(h);
    DestroyAtomic(a);
}

TEST_F(GLRender3D, AnEnvironmentMapShowsTheNormalsSeenFromItsFrame)
{
    // a black sphere reflecting four texels fully: from the camera's frame the
    // upper left (normals along the camera's right and up) shows texel (0, 0)
    RwTexture *env = FourTexels(rwFILTERLINEAR);
    RpGeometry *g = MakeSphere(1.0f, 24, 32, Rgba(0, 0, 0));
    RpMaterial *m = g->matList.materials[0];
    ASSERT_TRUE(RpMatFXMaterialSetEffects(m, rpMATFXEFFECTENVMAP));
    ASSERT_TRUE(RpMatFXMaterialSetupEnvMap(m, env, nullptr, TRUE, 1.0f));
    RpAtomic *a = MakeAtomic(g, {0, 0, 5});
    RpMatFXAtomicEnableEffects(a);
    RpAtomic *plain = MakeAtomic(MakeSphere(1.0f, 24, 32, Rgba(0, 0, 0)), {3, 0, 8});
    ClearAll(0, 0, 64);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    RpAtomicRender(a);
    RpAtomicRender(plain);
    RwCameraEndUpdate(camera);
    Show();
    // points whose normals lean 0.6 along the camera's right (the screen's left) and up:
    // u = 0.5 - 0.5 n.right, v = 0.5 - 0.5 n.up reach 0.2 or 0.8, inside one texel
    const float k = 0.6f, depth = 5 - 0.529f;
    EXPECT_TRUE(PixelIs(At({k, k, depth}), 255, 0, 0, 8));
    EXPECT_TRUE(PixelIs(At({-k, k, depth}), 0, 255, 0, 8));
    EXPECT_TRUE(PixelIs(At({k, -k, depth}), 0, 0, 255, 8));
    EXPECT_TRUE(PixelIs(At({-k, -k, depth}), 255, 255, 255, 8));
    // the same sphere without effects stays black
    EXPECT_TRUE(PixelIs(At({3, 0, 7}), 0, 0, 0));
    RwTextureDestroy(env);
    DestroyAtomic(a);
    DestroyAtomic(plain);
}

// A 64 x 64 texture read as if from a dictionary with all its 7 stored mip
// levels, level i one colour of colours[i].
// Seven stored levels of one colour each, opaque, or with alpha from level
// alphaFrom on.
RwTexture *StoredMipChain(const RwUInt8 colours[7][3], int alphaFrom = 7, RwUInt8 alpha = 255)
{
    size_t total = 0;
    for (int i = 0; i < 7; i++)
        total += 4 + (size_t)(64 >> i) * (64 >> i) * 4;
    RwRaster *raster = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERDONTALLOCATE | 0x8500);
    RwUInt8 *bytes = (RwUInt8 *)RwMalloc(total), *p = bytes;
    for (int i = 0; i < 7; i++) {
        RwUInt32 size = (RwUInt32)(64 >> i) * (64 >> i) * 4;
        memcpy(p, &size, 4);
        for (RwUInt32 k = 0; k < size; k += 4)   // stored blue, green, red, alpha
            p[4 + k] = colours[i][2], p[5 + k] = colours[i][1], p[6 + k] = colours[i][0],
                  p[7 + k] = i >= alphaFrom ? alpha : 255;
        p += 4 + size;
    }
    raster->numLevels = 7;
    raster->nativeLevels = bytes;
    raster->nativeLevelsSize = (RwUInt32)total;
    RwTexture *texture = RwTextureCreate(raster);
    RwTextureSetFilterMode(texture, rwFILTERMIPNEAREST);
    RwTextureSetAddressing(texture, rwTEXTUREADDRESSCLAMP);
    return texture;
}

const RwUInt8 *GLRender3D::NearAndFar(RwTexture *texture, RwUInt8 red, RwUInt8 green, RwUInt8 blue,
                                       const RwUInt8 nearColour[3])
{
    RwRGBA white[6] = {Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255),
                       Rgba(255, 255, 255), Rgba(255, 255, 255)};
    RpAtomic *near = MakeAtomic(MakeBox(1.0f, white, texture), {-2, 0, 8});
    RpAtomic *far = MakeAtomic(MakeBox(1.0f, white, texture), {0, 0, 91});
    RwTextureDestroy(texture);
    ClearAll(red, green, blue);
    EXPECT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    RpAtomicRender(near);
    RpAtomicRender(far);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(At({-1.7f, 0.3f, 7}), nearColour[0], nearColour[1], nearColour[2]));
    DestroyAtomic(near);
    DestroyAtomic(far);
    return At({0, 0, 90});
}

TEST_F(GLRender3D, StoredMipLevelsAreDrawnWhereTheTextureShrinks)
{
    // near, the face is larger than the texture: level 0; far, a few pixels
    // wide: one of the small stored levels, not level 0 shrunk
    const RwUInt8 colours[7][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},    {255, 255, 0},
                                   {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
    float left, right, y;
    ScreenOf(camera, {-1, 0, 90}, &left, &y);
    ScreenOf(camera, {1, 0, 90}, &right, &y);
    float width = fabsf(right - left);
    ASSERT_GT(width, 3.0f);
    ASSERT_LT(width, 16.0f);   // 64 texels over fewer than 16 pixels: level 2 or smaller
    const RwUInt8 *p = NearAndFar(StoredMipChain(colours), 0, 0, 0, colours[0]);
    int level = -1;
    for (int i = 0; i < 7 && level < 0; i++)
        if (PixelIs(p, colours[i][0], colours[i][1], colours[i][2]))
            level = i;
    EXPECT_GE(level, 2) << "drawn " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2];
}

// Blending asked for by the states changes nothing on an opaque part (it is
// drawn unblended, the same pixels); a texture opaque at level 0 but not at
// its smaller levels still blends where it shrinks.
TEST_F(GLRender3D, OpaquePartsLookTheSameBlendedOrNotAndASeeThroughLevelBlends)
{
    RwRGBA shades[6] = {Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(255, 255, 0),
                        Rgba(0, 255, 255), Rgba(200, 100, 50)};
    RpAtomic *box = MakeAtomic(MakeBox(1.0f, shades, nullptr), {0, 0, 6});
    const RwV3d probes[3] = {{0, 0, 5}, {-0.4f, 0.4f, 5}, {0.3f, -0.2f, 5}};
    RwUInt8 seen[2][3][4];
    for (int blendAsked = 0; blendAsked < 2; blendAsked++) {
        ClearAll(0, 0, 255);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetState(rwRENDERSTATEVERTEXALPHAENABLE, blendAsked);
        SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
        RpAtomicRender(box);
        SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
        RwCameraEndUpdate(camera);
        Show();
        for (int i = 0; i < 3; i++)
            memcpy(seen[blendAsked][i], At(probes[i]), 4);
    }
    EXPECT_EQ(memcmp(seen[0], seen[1], sizeof(seen[0])), 0);
    EXPECT_FALSE(PixelIs(seen[0][0], 0, 0, 255, 8));   // the box, not the background
    DestroyAtomic(box);

    // green, half see-through from level 1 on: far away over blue it is mixed with the background
    const RwUInt8 green[7][3] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0},
                                 {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
    const RwUInt8 *p = NearAndFar(StoredMipChain(green, 1, 128), 0, 0, 255, green[0]);
    EXPECT_TRUE(PixelIs(p, 0, 128, 127, 8)) << "drawn " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2];
}

// Border addressing samples the border colour (alpha 0) at and past the
// texture's edge: an opaque texture on a part the states blend shows the
// background there, not black.
TEST_F(GLRender3D, ABorderAddressedTextureBlendsToTheBackgroundPastItsEdge)
{
    RwTexture *texture = FourTexels();
    RwTextureSetAddressing(texture, rwTEXTUREADDRESSBORDER);
    RwRGBA white[6] = {Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255),
                       Rgba(255, 255, 255), Rgba(255, 255, 255)};
    RpAtomic *box = MakeAtomic(MakeBox(1.0f, white, texture), {0, 0, 6});
    RwTextureDestroy(texture);
    // the front face (x 1 to -1 left to right, top to bottom) runs from -0.5 to 1.5 both ways
    for (RwInt32 k = 0; k < 4; k++)
        box->geometry->texCoords[0][k] = {-0.5f + 2.0f * (k & 1), -0.5f + 2.0f * (k >> 1)};
    ClearAll(40, 80, 160);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);   // the box's far side stays hidden
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    ASSERT_TRUE(RpAtomicRender(box));
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(At({0.25f, 0.25f, 5}), 255, 0, 0));      // uv 0.25: the red texel
    EXPECT_TRUE(PixelIs(At({-0.25f, -0.25f, 5}), 255, 255, 255));   // uv 0.75: the white one
    EXPECT_TRUE(PixelIs(At({0.8f, 0.8f, 5}), 40, 80, 160));      // uv -0.3: before the edge
    EXPECT_TRUE(PixelIs(At({-0.8f, -0.8f, 5}), 40, 80, 160));    // uv 1.3: past it
    DestroyAtomic(box);
}

TEST_F(GLRender3D, LitGeometryKeepsItsPrelitAlpha)
{
    // red ambient light on two boxes with black prelit colours over a blue
    // background: alpha 128 lets half the background through, 255 none
    RwRGBA white[6] = {Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255),
                       Rgba(255, 255, 255), Rgba(255, 255, 255)};
    const RwUInt8 alphas[2] = {128, 255};
    const RwReal xs[2] = {1.5f, -1.5f};
    RpAtomic *boxes[2];
    for (int b = 0; b < 2; b++) {
        RpGeometry *g = MakeBox(1.0f, white, nullptr, rpGEOMETRYLIGHT | rpGEOMETRYPRELIT);
        ASSERT_NE(g->preLitLum, nullptr);
        for (RwInt32 i = 0; i < g->numVertices; i++)
            g->preLitLum[i] = Rgba(0, 0, 0, alphas[b]);
        boxes[b] = MakeAtomic(g, {xs[b], 0, 6});
    }
    RpLight *ambient = Light(rpLIGHTAMBIENT, {1, 0, 0, 1}, {0, 0, 1});
    ASSERT_TRUE(RpWorldAddLight(world, ambient));
    ClearAll(0, 0, 255);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    for (RpAtomic *a : boxes)
        RpAtomicRender(a);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(At({1.5f, 0, 5}), 128, 0, 127, 4));
    EXPECT_TRUE(PixelIs(At({-1.5f, 0, 5}), 255, 0, 0, 4));
    RpWorldRemoveLight(world, ambient);
    DestroyLight(ambient);
    for (RpAtomic *a : boxes)
        DestroyAtomic(a);
}

TEST_F(GLRender3D, Im3DTrianglesDrawInWorldSpaceWithTheRenderStates)
{
    RwIm3DVertex v[4];
    // a square at z 5 from (-1, -1) to (1, 1), yellow, its right half textured by u
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; i++) {
        RwIm3DVertexSetPos(&v[i], corners[i][0], corners[i][1], 5);
        RwIm3DVertexSetRGBA(&v[i], 255, 255, 0, 255);
        RwIm3DVertexSetU(&v[i], (corners[i][0] + 1) / 2);
        RwIm3DVertexSetV(&v[i], (1 - corners[i][1]) / 2);
    }
    RwImVertexIndex indices[6] = {0, 1, 2, 1, 3, 2};
    RwTexture *texture = FourTexels();
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    // untextured without the texture-coordinate flag, even with a raster set
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)texture->raster);
    ASSERT_TRUE(RwIm3DTransform(v, 4, nullptr, 0));
    ASSERT_TRUE(RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, indices, 6));
    RwIm3DEnd();
    // then through a matrix moving it to the screen's right (-x) and further away, textured
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    m.pos = {-4, 0, 5};
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    ASSERT_TRUE(RwIm3DTransform(v, 4, &m, rwIM3D_VERTEXUV));
    ASSERT_TRUE(RwIm3DRenderPrimitive(rwPRIMTYPETRISTRIP));
    RwIm3DEnd();
    SetState(rwRENDERSTATETEXTURERASTER, 0);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(At({0.5f, 0.5f, 5}), 255, 255, 0));
    EXPECT_TRUE(PixelIs(At({0, 1.2f, 5}), 0, 0, 0));
    // moved to x -5..-3 at z 10: u 0 (the red and blue column) at x -5, v 0 (red, green) at the top
    EXPECT_TRUE(PixelIs(At({-4.5f, 0.5f, 10}), 255, 0, 0));
    EXPECT_TRUE(PixelIs(At({-3.5f, 0.5f, 10}), 0, 255, 0));
    EXPECT_TRUE(PixelIs(At({-4.5f, -0.5f, 10}), 0, 0, 0));   // blue times yellow
    EXPECT_EQ(KitRenderStatsGet()->im3DTriangles, 4);
    RwTextureDestroy(texture);
}

TEST_F(GLRender3D, SpritesDepthTestAgainstGeometryAtTheSameDepths)
{
    RwRGBA red[6] = {Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0),
                     Rgba(255, 0, 0)};
    RpAtomic *box = MakeAtomic(MakeBox(1.0f, red, nullptr), {0, 0, 11});   // front face at z 10
    const float n = camera->nearPlane, f = camera->farPlane;
    auto depth = [&](float z) { return f * (z - n) / (z * (f - n)); };
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    RpAtomicRender(box);
    float x, y;
    ScreenOf(camera, {0, 0, 10}, &x, &y);
    DrawQuad(x - 40, y - 20, x, y + 20, depth(9.9f), Argb(255, 0, 0, 255));    // just in front: shows
    DrawQuad(x, y - 20, x + 40, y + 20, depth(10.1f), Argb(255, 0, 255, 0));   // just behind: hidden
    DrawQuad(x + 100, y - 20, x + 140, y + 20, depth(10.1f), Argb(255, 0, 255, 0));   // off the box
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(Pixel((int)x - 20, (int)y), 0, 0, 255));
    EXPECT_TRUE(PixelIs(Pixel((int)x + 20, (int)y), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel((int)x + 120, (int)y), 0, 255, 0));
    DestroyAtomic(box);
}

TEST_F(GLRender3D, ACameraTextureKeepsItsRowsAndAlphaAndIsReadBack)
{
    RwRaster *target = RwRasterCreate(64, 64, 0, rwRASTERTYPECAMERATEXTURE);
    RwRaster *depthRaster = RwRasterCreate(64, 64, 0, rwRASTERTYPEZBUFFER);
    RwCamera *portrait = RwCameraCreate();
    RwCameraSetRaster(portrait, target);
    RwCameraSetZRaster(portrait, depthRaster);
    RwCameraSetProjection(portrait, rwPARALLEL);
    RwV2d window = {1.0f, 1.0f};
    RwCameraSetViewWindow(portrait, &window);
    RwCameraSetNearClipPlane(portrait, 0.1f);
    RwCameraSetFarClipPlane(portrait, 25.0f);
    PlaceCamera(portrait, {0, 0, 0});
    // a red box in the view's upper left (x and y 0.1 to 0.9: the right axis is the screen's left)
    RwRGBA red[6] = {Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0), Rgba(255, 0, 0),
                     Rgba(255, 0, 0)};
    RpAtomic *box = MakeAtomic(MakeBox(0.4f, red, nullptr), {0.5f, 0.5f, 5});
    RwRGBA clear = {0, 0, 0, 0};
    RwCameraClear(portrait, &clear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ASSERT_TRUE(RwCameraBeginUpdate(portrait));
    RpAtomicRender(box);
    DrawQuad(40, 2, 60, 10, 0.0f, Argb(255, 0, 255, 0));   // 2D: top right
    RwCameraEndUpdate(portrait);

    RwUInt8 *pixels = RwRasterLock(target, 0, rwRASTERLOCKREAD);
    ASSERT_NE(pixels, nullptr);
    auto texel = [&](int x, int y) { return pixels + (y * 64 + x) * 4; };
    EXPECT_TRUE(PixelIs(texel(16, 16), 255, 0, 0));
    EXPECT_EQ(texel(16, 16)[3], 255);
    EXPECT_TRUE(PixelIs(texel(50, 5), 0, 255, 0));
    EXPECT_EQ(texel(48, 48)[3], 0);   // cleared to transparent
    EXPECT_TRUE(PixelIs(texel(48, 48), 0, 0, 0));
    RwRasterUnlock(target);

    // drawn on the screen as a texture: same way up, transparent where it was cleared
    ClearAll(0, 0, 128);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)target);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    DrawQuad(100, 100, 164, 164, 0.0f, Argb(255, 255, 255, 255));
    SetState(rwRENDERSTATETEXTURERASTER, 0);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(Pixel(116, 116), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(150, 105), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(148, 148), 0, 0, 128));
    DestroyAtomic(box);
    RwFrameDestroy(portrait->frame);
    RwCameraDestroy(portrait);
    RwRasterDestroy(target);
    RwRasterDestroy(depthRaster);
}

TEST_F(GLRender3D, TwoSplitScreenViewsEachDrawInTheirHalf)
{
    RwRaster *subs[2], *subZs[2];
    RwCamera *views[2];
    RwRGBA grey[6] = {Rgba(200, 200, 200), Rgba(200, 200, 200), Rgba(200, 200, 200), Rgba(200, 200, 200),
                      Rgba(200, 200, 200), Rgba(200, 200, 200)};
    RpAtomic *box = MakeAtomic(MakeBox(0.5f, grey, nullptr), {0, 0, 5});
    ClearAll(0, 0, 0);
    for (int i = 0; i < 2; i++) {
        subs[i] = RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
        subZs[i] = RwRasterCreate(0, 0, 0, rwRASTERTYPEZBUFFER | rwRASTERDONTALLOCATE);
        RwRect rect = {320 * i, 0, 320, 480};
        RwRasterSubRaster(subs[i], raster, &rect);
        RwRasterSubRaster(subZs[i], zRaster, &rect);
        views[i] = RwCameraCreate();
        RwCameraSetRaster(views[i], subs[i]);
        RwCameraSetZRaster(views[i], subZs[i]);
        RwV2d window = {0.25f, 0.375f};
        RwCameraSetViewWindow(views[i], &window);
        RwCameraSetNearClipPlane(views[i], 0.5f);
        RwCameraSetFarClipPlane(views[i], 100.0f);
        PlaceCamera(views[i], {i ? -1.0f : -0.2f, 0, 0});   // the box at the right view's left edge
        ASSERT_TRUE(RwCameraBeginUpdate(views[i]));
        RpAtomicRender(box);
        RwCameraEndUpdate(views[i]);
    }
    Show();
    // each view where its own projection puts the box, in its own half
    const RwV3d inside[2] = {{0, 0, 4.5f}, {-0.3f, 0, 4.5f}}, outside[2] = {{0.7f, 0, 4.5f}, {-0.7f, 0, 4.5f}};
    float x, y;
    for (int i = 0; i < 2; i++) {
        ScreenOf(views[i], inside[i], &x, &y);
        EXPECT_TRUE(PixelIs(Pixel(320 * i + (int)x, (int)y), 200, 200, 200)) << "view " << i;
        ScreenOf(views[i], outside[i], &x, &y);
        EXPECT_TRUE(PixelIs(Pixel(320 * i + (int)x, (int)y), 0, 0, 0)) << "view " << i;
    }
    // the right view's box reaches past its left edge and is cut there
    ScreenOf(views[1], {0.5f, 0, 4.5f}, &x, &y);
    EXPECT_LT(x, 0.0f);
    EXPECT_TRUE(PixelIs(Pixel(318, 240), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(322, 240), 200, 200, 200));
    for (int i = 0; i < 2; i++) {
        RwFrameDestroy(views[i]->frame);
        RwCameraDestroy(views[i]);
        RwRasterDestroy(subs[i]);
        RwRasterDestroy(subZs[i]);
    }
    DestroyAtomic(box);
}

} // namespace
