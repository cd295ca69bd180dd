// The OpenGL renderer on a real window: quads, textures, blending, depth,
// culling, sub-raster viewports and the character set, read back after the
// frame is shown. CTest runs the GLRender tests under xvfb-run; where no display
// or GL context can be had (the headless runs) they skip.
#include "glrender_fixture.h"
#include "kitsample.h"

#include <string.h>

namespace {

TEST_F(GLRender, PlainTexturedBlendedQuadsAndText)
{
    ClearAll(0, 0, 64);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    // plain red quad
    DrawQuad(10, 10, 50, 50, 0.0f, Argb(255, 255, 0, 0));
    // a 2 x 2 texture (red, green / blue, white), nearest, stretched over 40 x 40
    RwRaster *texture = RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    const RwUInt8 texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    memcpy(texture->cpuPixels, texels, 16);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)texture);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    DrawQuad(100, 10, 140, 50, 0.0f, Argb(255, 255, 255, 255));
    // the same texture tinted by the vertex colour (modulate)
    DrawQuad(150, 10, 190, 50, 0.0f, Argb(255, 128, 128, 128));
    // a palettised texture: index 0 yellow, 1 cyan, in columns
    RwRaster *palettised = RwRasterCreate(2, 1, 8, rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT8888);
    const RwUInt8 palette[8] = {255, 255, 0, 255, 0, 255, 255, 255};
    memcpy(palettised->palette, palette, 8);
    palettised->paletteIndices[0] = 0;
    palettised->paletteIndices[1] = 1;
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)palettised);
    DrawQuad(200, 10, 240, 50, 0.0f, Argb(255, 255, 255, 255));
    SetState(rwRENDERSTATETEXTURERASTER, 0);
    // half-transparent green over the red quad, blended source alpha / inverse source alpha
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    DrawQuad(30, 30, 70, 70, 0.0f, Argb(128, 0, 255, 0));
    // additive blue
    SetState(rwRENDERSTATESRCBLEND, rwBLENDONE);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDONE);
    DrawQuad(10, 60, 20, 70, 0.0f, Argb(255, 0, 0, 128));
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
    // alpha off: the vertex alpha does not blend
    DrawQuad(300, 10, 320, 30, 0.0f, Argb(0, 255, 0, 255));
    // text, white on black
    RwRGBA fg = {255, 255, 255, 255}, bg = {0, 0, 0, 255};
    RtCharset *charset = RtCharsetCreate(&fg, &bg);
    ASSERT_NE(charset, nullptr);
    RtCharsetPrint(charset, "T|", 400, 100);
    RwCameraEndUpdate(camera);
    Show();

    EXPECT_TRUE(PixelIs(Pixel(0, 0), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(600, 400), 0, 0, 64));
    EXPECT_TRUE(PixelIs(Pixel(10, 10), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(20, 20), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(50, 20), 0, 0, 64));   // right edge is outside
    EXPECT_TRUE(PixelIs(Pixel(9, 20), 0, 0, 64));
    // texture quadrants: v 0 is the top row of the raster
    EXPECT_TRUE(PixelIs(Pixel(105, 15), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(135, 15), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(105, 45), 0, 0, 255));
    EXPECT_TRUE(PixelIs(Pixel(135, 45), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(185, 45), 128, 128, 128));
    EXPECT_TRUE(PixelIs(Pixel(205, 30), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(235, 30), 0, 255, 255));
    // blend over red and over the background
    EXPECT_TRUE(PixelIs(Pixel(40, 40), 127, 128, 0, 3));
    EXPECT_TRUE(PixelIs(Pixel(60, 60), 0, 128, 32, 3));
    EXPECT_TRUE(PixelIs(Pixel(15, 65), 0, 0, 192));
    EXPECT_TRUE(PixelIs(Pixel(310, 20), 255, 0, 255));
    // 'T': the top bar spans columns 1-5 of its cell; '|' is one column at 2+3
    EXPECT_TRUE(PixelIs(Pixel(401, 100), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(405, 100), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(400, 100), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(401, 103), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(403, 106), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(411, 104), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(410, 104), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(416, 104), 0, 0, 64));   // past the two cells

    RtCharsetDestroy(charset);
    RwRasterDestroy(texture);
    RwRasterDestroy(palettised);
}

TEST_F(GLRender, SubRasterViewportsClearAndDrawInTheirRectangle)
{
    ClearAll(0, 0, 0);
    RwRaster *sub = RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    RwRaster *subZ = RwRasterCreate(0, 0, 0, rwRASTERTYPEZBUFFER | rwRASTERDONTALLOCATE);
    RwRect rect = {320, 240, 320, 240};
    RwRasterSubRaster(sub, raster, &rect);
    RwRasterSubRaster(subZ, zRaster, &rect);
    RwCamera *view = RwCameraCreate();
    RwCameraSetRaster(view, sub);
    RwCameraSetZRaster(view, subZ);
    RwRGBA grey = {64, 64, 64, 255};
    RwCameraClear(view, &grey, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ASSERT_TRUE(RwCameraBeginUpdate(view));
    // view pixels: (0, 0) is the sub-raster's corner; a quad past the edge is cut there
    DrawQuad(0, 0, 20, 20, 0.0f, Argb(255, 255, 255, 0));
    DrawQuad(300, 220, 400, 300, 0.0f, Argb(255, 0, 255, 0));
    RwCameraEndUpdate(view);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    DrawQuad(0, 0, 20, 20, 0.0f, Argb(255, 255, 0, 0));
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(Pixel(5, 5), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(319, 239), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(320, 240), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(339, 259), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(340, 260), 64, 64, 64));
    EXPECT_TRUE(PixelIs(Pixel(630, 470), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(639, 479), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(630, 230), 0, 0, 0));   // above the view: not drawn
    RwCameraDestroy(view);
    RwRasterDestroy(sub);
    RwRasterDestroy(subZ);
}

TEST_F(GLRender, DepthTestWriteCullAndShading)
{
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    DrawQuad(10, 10, 60, 60, 0.5f, Argb(255, 255, 0, 0));
    DrawQuad(20, 20, 70, 70, 0.8f, Argb(255, 0, 0, 255));   // behind: hidden where red is
    DrawQuad(30, 30, 40, 40, 0.2f, Argb(255, 0, 255, 0));   // in front
    // depth test off: drawn over everything, and with writes off it leaves depth alone
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    SetState(rwRENDERSTATEZWRITEENABLE, 0);
    DrawQuad(100, 10, 120, 30, 0.9f, Argb(255, 255, 255, 255));
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    DrawQuad(100, 10, 130, 30, 0.95f, Argb(255, 0, 255, 255));   // passes against the cleared depth
    SetState(rwRENDERSTATEZWRITEENABLE, 1);

    // culling: the quad's triangles (0, 1, 3) turn clockwise on screen, (0, 2, 3) anticlockwise
    RwIm2DVertex q[4];
    RwImVertexIndex indices[6] = {0, 1, 3, 0, 2, 3};
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    Quad(q, 200, 10, 240, 50, 0.0f, Argb(255, 255, 255, 0));
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, q, 4, indices, 6));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLFRONT);
    Quad(q, 250, 10, 290, 50, 0.0f, Argb(255, 255, 0, 255));
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, q, 4, indices, 6));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);

    // flat shading takes the first vertex's colour; Gouraud blends
    Quad(q, 300, 10, 340, 50, 0.0f, Argb(255, 0, 0, 255));
    q[0].emissiveColor = Argb(255, 255, 0, 0);
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEFLAT);
    RwImVertexIndex one[3] = {0, 1, 3};
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, q, 4, one, 3));
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
    Quad(q, 350, 10, 390, 50, 0.0f, Argb(255, 0, 0, 255));
    q[0].emissiveColor = Argb(255, 255, 0, 0);
    ASSERT_TRUE(RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, q, 4, one, 3));
    RwCameraEndUpdate(camera);
    Show();

    EXPECT_TRUE(PixelIs(Pixel(15, 15), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(50, 50), 255, 0, 0));    // blue lost the depth test
    EXPECT_TRUE(PixelIs(Pixel(65, 65), 0, 0, 255));
    EXPECT_TRUE(PixelIs(Pixel(35, 35), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(110, 20), 0, 255, 255));   // white wrote no depth
    EXPECT_TRUE(PixelIs(Pixel(125, 20), 0, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(235, 15), 255, 255, 0));   // clockwise half kept
    EXPECT_TRUE(PixelIs(Pixel(205, 45), 0, 0, 0));       // anticlockwise half culled
    EXPECT_TRUE(PixelIs(Pixel(285, 15), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(255, 45), 255, 0, 255));
    EXPECT_TRUE(PixelIs(Pixel(335, 15), 255, 0, 0));
    const RwUInt8 *g = Pixel(388, 40);
    EXPECT_LT(g[0], 100);
    EXPECT_GT(g[2], 150);
}

TEST_F(GLRender, DirtyTexturesAreUploadedAgainAndDepthRangeIsNearToFar)
{
    EXPECT_GE(RwEngineGetMaxTextureSize(), 1024);
    EXPECT_LT(RwIm2DGetNearScreenZ(), RwIm2DGetFarScreenZ());
    RwRaster *texture = RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERFORMATAUTOMIPMAP);
    const RwUInt8 red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    memcpy(texture->cpuPixels, red, 4);
    for (int pass = 0; pass < 2; pass++) {
        ClearAll(0, 0, 0);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)texture);
        SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEARMIPLINEAR);
        DrawQuad(0, 0, 32, 32, 0.0f, Argb(255, 255, 255, 255));
        SetState(rwRENDERSTATETEXTURERASTER, 0);
        // a quad at the far screen depth passes the test against the cleared depth
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        DrawQuad(40, 0, 50, 10, RwIm2DGetFarScreenZ(), Argb(255, 0, 0, 255));
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        RwCameraEndUpdate(camera);
        Show();
        EXPECT_TRUE(PixelIs(Pixel(16, 16), pass ? 0 : 255, pass ? 255 : 0, 0)) << "pass " << pass;
        EXPECT_TRUE(PixelIs(Pixel(45, 5), 0, 0, 255));
        RwUInt8 *pixels = RwRasterLock(texture, 0, rwRASTERLOCKWRITE);
        ASSERT_NE(pixels, nullptr);
        memcpy(pixels, green, 4);
        RwRasterUnlock(texture);
    }
    RwRasterDestroy(texture);
}

TEST_F(GLRender, MipmapsAddressingFogAndAlphaTest)
{
    // a 64 x 64 checkerboard of red and blue, shrunk to 4 x 4: a texel of the
    // mip level of that size is purple; a 2 x 1 texture (red, green) stretched over u 0..2
    RwRaster *checker = RwRasterCreate(64, 64, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888 | rwRASTERFORMATAUTOMIPMAP);
    for (int i = 0; i < 64 * 64; i++) {
        RwUInt8 *p = checker->cpuPixels + i * 4;
        int red = ((i % 64) + (i / 64)) % 2 == 0;
        p[0] = red ? 255 : 0;
        p[1] = 0;
        p[2] = red ? 0 : 255;
        p[3] = 255;
    }
    RwRaster *pair = RwRasterCreate(2, 1, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    const RwUInt8 texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    memcpy(pair->cpuPixels, texels, 8);
    RwIm2DVertex q[4];
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)checker);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERMIPNEAREST);   // one texel of the chosen level
    DrawQuad(0, 0, 4, 4, 0.0f, Argb(255, 255, 255, 255));
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)pair);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    const RwInt32 modes[2] = {rwTEXTUREADDRESSWRAP, rwTEXTUREADDRESSCLAMP};
    for (int m = 0; m < 2; m++) {
        SetState(rwRENDERSTATETEXTUREADDRESS, modes[m]);
        Quad(q, 10, 10 + 20 * m, 50, 20 + 20 * m, 0.0f, Argb(255, 255, 255, 255));
        q[1].u = q[3].u = 2.0f;
        ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, q, 4));
    }
    SetState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSWRAP);
    SetState(rwRENDERSTATETEXTURERASTER, 0);

    // linear fog between the camera's fog distance and far plane, by 1 / rhw
    RwCameraSetFogDistance(camera, 5.0f);
    RwCameraSetFarClipPlane(camera, 10.0f);
    SetState(rwRENDERSTATEFOGENABLE, 1);
    SetState(rwRENDERSTATEFOGTYPE, rwFOGTYPELINEAR);
    SetState(rwRENDERSTATEFOGCOLOR, (intptr_t)Argb(255, 255, 255, 255));
    const float distances[3] = {2.0f, 7.5f, 10.0f};
    for (int d = 0; d < 3; d++) {
        Quad(q, 100 + 20 * d, 10, 110 + 20 * d, 20, 0.0f, Argb(255, 0, 0, 0));
        for (int k = 0; k < 4; k++)
            q[k].rhw = 1.0f / distances[d];
        ASSERT_TRUE(RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, q, 4));
    }
    SetState(rwRENDERSTATEFOGENABLE, 0);

    // blending with the alpha test (greater than 0): a fully transparent
    // additive quad adds nothing, one of alpha 1 does
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDONE);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDONE);
    DrawQuad(200, 10, 210, 20, 0.0f, Argb(0, 255, 0, 0));
    DrawQuad(220, 10, 230, 20, 0.0f, Argb(1, 255, 0, 0));
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
    RwCameraEndUpdate(camera);
    Show();

    const RwUInt8 *purple = Pixel(2, 2);
    EXPECT_NEAR(purple[0], 128, 24);
    EXPECT_NEAR(purple[2], 128, 24);
    EXPECT_TRUE(PixelIs(Pixel(12, 15), 255, 0, 0));    // wrap: red green red green
    EXPECT_TRUE(PixelIs(Pixel(22, 15), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(32, 15), 255, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(47, 15), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(12, 35), 255, 0, 0));    // clamp: red, then green to the end
    EXPECT_TRUE(PixelIs(Pixel(32, 35), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(47, 35), 0, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(105, 15), 0, 0, 0));      // nearer than the fog distance
    EXPECT_TRUE(PixelIs(Pixel(125, 15), 128, 128, 128, 4));
    EXPECT_TRUE(PixelIs(Pixel(145, 15), 255, 255, 255));
    EXPECT_TRUE(PixelIs(Pixel(205, 15), 0, 0, 0));
    EXPECT_TRUE(PixelIs(Pixel(225, 15), 255, 0, 0));
    RwRasterDestroy(checker);
    RwRasterDestroy(pair);
}

// Stored levels drawn one texel a pixel look as their decoded RGBA pixels
// (blended over black where they hold alpha): DXT levels go up as they are,
// leaving no pixels on the CPU, and their smaller stored levels are used.
TEST_F(GLRender, StoredTexturesDrawAsTheirDecodedPixels)
{
    struct Case {
        RwUInt32 format;
        RwInt32 compression, size, levels;
    } cases[] = {
        {rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP, 1, 16, 3}, {rwRASTERFORMAT1555, 1, 8, 1},
        {rwRASTERFORMAT8888, 3, 8, 1}, {rwRASTERFORMAT8888, 5, 16, 1}, {rwRASTERFORMAT565, 0, 8, 1},
        {rwRASTERFORMAT8888 | rwRASTERFORMATPAL8, 0, 8, 1},
    };
    const int count = sizeof(cases) / sizeof(cases[0]);
    RwTexture *drawn[count], *decoded[count];
    ClearAll(0, 0, 0);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    for (int i = 0; i < count; i++) {
        const Case &c = cases[i];
        drawn[i] = KitSampleTexture("drawn", c.format, c.compression, c.size, c.size, c.levels);
        decoded[i] = KitSampleTexture("decoded", c.format, c.compression, c.size, c.size, c.levels);
        ASSERT_NE(drawn[i], nullptr);
        ASSERT_NE(KitRasterPixels(decoded[i]->raster), nullptr);
        SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)drawn[i]->raster);
        DrawQuad(20 * i, 0, 20 * i + c.size, c.size, 0.0f, Argb(255, 255, 255, 255));
    }
    // the first texture's third level (4 x 4) shrunk to one texel a pixel
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)drawn[0]->raster);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERMIPNEAREST);
    DrawQuad(0, 40, 4, 44, 0.0f, Argb(255, 255, 255, 255));
    SetState(rwRENDERSTATETEXTURERASTER, 0);
    RwCameraEndUpdate(camera);
    Show();

    for (int i = 0; i < count; i++) {
        const Case &c = cases[i];
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.format << " dxt" << c.compression);
        const RwUInt8 *rgba = decoded[i]->raster->cpuPixels;
        int alpha = 0;
        for (int k = 0; k < c.size * c.size; k++)
            alpha |= rgba[4 * k + 3] != 255;
        EXPECT_EQ(drawn[i]->raster->hasAlpha, alpha);
        if (c.compression) {
            EXPECT_EQ(drawn[i]->raster->cpuPixels, nullptr);
        }
        for (int y = 0; y < c.size; y++) {
            for (int x = 0; x < c.size; x++) {
                const RwUInt8 *t = rgba + 4 * (y * c.size + x);
                int a = alpha ? t[3] : 255;
                ASSERT_TRUE(PixelIs(Pixel(20 * i + x, y), t[0] * a / 255, t[1] * a / 255, t[2] * a / 255, 3))
                    << x << "," << y;
            }
        }
    }
    // levels 0 and 1 of a 16 x 16 DXT1 texture take 128 and 32 bytes, each after its byte count
    RwUInt8 level2[4 * 4 * 4];
    const RwUInt8 *stored = drawn[0]->raster->nativeLevels + (4 + 128) + (4 + 32);
    ASSERT_TRUE(KitPixelDecode(cases[0].format, 1, stored + 4, 8, 4, 4, nullptr, level2));
    for (int k = 0; k < 16; k++)
        EXPECT_TRUE(PixelIs(Pixel(k % 4, 40 + k / 4), level2[4 * k], level2[4 * k + 1], level2[4 * k + 2], 3)) << k;
    for (int i = 0; i < count; i++) {
        RwTextureDestroy(drawn[i]);
        RwTextureDestroy(decoded[i]);
    }
}

}  // namespace
