// Effect sprites drawn with the OpenGL renderer: effects started at known
// world positions, advanced a frame and batched into a camera (the whole
// window, or a viewport of it), then the frame read back and compared pixel by
// pixel with where the batch's projection puts each sprite: the sprite's colour
// blended over what was there inside, the clear colour everywhere else.
#include "effects_fixture.h"
#include "glrender_fixture.h"

#include <math.h>
#include <string.h>

namespace {

// The effects texture of these tests, 64 x 64 white texels with the coverage
// in alpha: cell A (u 0..0.25, v 0..0.125) covered in its left half only, so a
// wrongly cut edge shows; the puff cell (u 0.25..0.5, v 0.125..0.25) half
// transparent inside a bare border of one texel, which keeps the filtering at
// the corner it shares with cell A off both; the rest fully transparent.
enum { CELL_TEXELS_U = 16, CELL_TEXELS_V = 8, TEXTURE_SIZE = 64 };

struct TestCell {
    float uLeft, vTop;
    int column0, column1, row0, row1;   // the covered texels of the cell, ends excluded
    RwUInt8 alpha;
};

const TestCell testCells[2] = {
    {0.0f, 0.0f, 0, CELL_TEXELS_U / 2, 0, CELL_TEXELS_V, 255},
    {0.25f, 0.125f, 1, CELL_TEXELS_U - 1, 1, CELL_TEXELS_V - 1, 128},
};

RwRaster *CreateCellTexture(void)
{
    RwRaster *raster = RwRasterCreate(TEXTURE_SIZE, TEXTURE_SIZE, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    if (!raster)
        return nullptr;
    for (int i = 0; i < TEXTURE_SIZE * TEXTURE_SIZE; i++) {
        RwUInt8 *p = raster->cpuPixels + i * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = 0;
    }
    for (const TestCell &c : testCells) {
        int x0 = (int)(c.uLeft * TEXTURE_SIZE), y0 = (int)(c.vTop * TEXTURE_SIZE);
        for (int y = y0 + c.row0; y < y0 + c.row1; y++)
            for (int x = x0 + c.column0; x < x0 + c.column1; x++)
                raster->cpuPixels[(y * TEXTURE_SIZE + x) * 4 + 3] = c.alpha;
    }
    return raster;
}

// A rectangle of the window, in pixels, with what is drawn over it: a sprite's
// colour at an opacity, or an opaque wall that writes depth.
struct Patch {
    float left, top, right, bottom;
    int red, green, blue;
    float opacity;
    int wall;
    int depthTested;   // sprites: hidden where a wall was drawn
};

// A view of the window: its corner and size in pixels and the zoom it is drawn with.
struct ViewRect {
    float x, y, w, h, zoom;
};

// Where the batch should put an effect for a camera at the origin looking down
// +z with a view window of 1: the view spans x / z and y / z from 0.5 to -0.5,
// the centre at W (0.5 - x / 2z), H (0.5 - y / 2z), the half sizes
// size x (W / 2) x 1.6 / zoom x (W / H) / z and size x (H / 2) x 1.6 / zoom / z,
// cut at the view's edges. Only the covered part of the effect's cell is kept.
Patch SpritePatch(const EffectInstance *e, const ViewRect &view)
{
    Patch p = {};
    const TestCell *cell = nullptr;
    for (const TestCell &c : testCells)
        if (e->uLeft == c.uLeft && e->vTop == c.vTop)
            cell = &c;
    if (!cell) {
        ADD_FAILURE() << "effect " << e->effectId << " uses a cell the test texture does not have";
        return p;
    }
    float z = e->position.z;
    float sx = view.w * (0.5f - e->position.x / (2.0f * z));
    float sy = view.h * (0.5f - e->position.y / (2.0f * z));
    float hw = e->size * (view.w / 2.0f) * 1.6f / view.zoom * (view.w / view.h) / z;
    float hh = e->size * (view.h / 2.0f) * 1.6f / view.zoom / z;
    float texelW = 2.0f * hw / CELL_TEXELS_U, texelH = 2.0f * hh / CELL_TEXELS_V;
    p.left = view.x + fmaxf(sx - hw + texelW * cell->column0, 0.0f);
    p.right = view.x + fminf(sx - hw + texelW * cell->column1, view.w);
    p.top = view.y + fmaxf(sy - hh + texelH * cell->row0, 0.0f);
    p.bottom = view.y + fminf(sy - hh + texelH * cell->row1, view.h);
    int alpha = 2 * e->alpha > 255 ? 255 : 2 * e->alpha;
    p.red = e->red;
    p.green = e->green;
    p.blue = e->blue;
    p.opacity = (alpha / 255.0f) * (cell->alpha / 255.0f);
    p.depthTested = e->depthTested;
    return p;
}

// Filtering at the cells' edges and the rounding of the edges themselves make
// the pixels this close to a patch's edge uncertain; they are not checked.
const float EDGE_MARGIN = 6.0f;

int Inside(const Patch &p, float x, float y, float grow)
{
    return x >= p.left - grow && x < p.right + grow && y >= p.top - grow && y < p.bottom + grow;
}

// Compares the whole frame with the patches drawn, in order, over the clear colour.
::testing::AssertionResult FrameShows(const RwUInt8 *frame, const int clear[3], const Patch *patches, int count)
{
    int bad = 0, checked = 0;
    char first[160] = "";
    for (int y = 0; y < GL_TEST_HEIGHT; y++) {
        for (int x = 0; x < GL_TEST_WIDTH; x++) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float colour[3] = {(float)clear[0], (float)clear[1], (float)clear[2]};
            int uncertain = 0, behindWall = 0;
            for (int i = 0; i < count; i++) {
                const Patch &p = patches[i];
                if (p.right <= p.left || p.bottom <= p.top)
                    continue;
                if (Inside(p, cx, cy, EDGE_MARGIN) && !Inside(p, cx, cy, -EDGE_MARGIN)) {
                    uncertain = 1;
                    break;
                }
                if (!Inside(p, cx, cy, 0.0f) || (p.depthTested && behindWall))
                    continue;
                const float source[3] = {(float)p.red, (float)p.green, (float)p.blue};
                for (int k = 0; k < 3; k++)
                    colour[k] = source[k] * p.opacity + colour[k] * (1.0f - p.opacity);
                behindWall |= p.wall;
            }
            if (uncertain)
                continue;
            checked += 1;
            const RwUInt8 *got = frame + (y * GL_TEST_WIDTH + x) * 4;
            int ok = 1;
            for (int k = 0; k < 3; k++)
                ok &= fabsf(got[k] - colour[k]) <= 3.0f;
            if (!ok && bad++ == 0)
                snprintf(first, sizeof(first), "pixel (%d, %d) is (%d, %d, %d), expected (%.0f, %.0f, %.0f)", x, y,
                         got[0], got[1], got[2], colour[0], colour[1], colour[2]);
        }
    }
    if (bad == 0)
        return ::testing::AssertionSuccess() << checked << " pixels checked";
    return ::testing::AssertionFailure() << bad << " of " << checked << " pixels differ; the first: " << first;
}

const int clearColour[3] = {40, 40, 60};

struct GLRenderEffects : GLRender {
    RwTexture *texture = nullptr;
    const ViewRect wholeWindow = {0.0f, 0.0f, GL_TEST_WIDTH, GL_TEST_HEIGHT, 1.0f};

    void SetUp() override
    {
        GLRender::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        EffectsStageOpen(camera);
        texture = RwTextureCreate(CreateCellTexture());
        ASSERT_NE(texture, nullptr);
        EffectsTexture = texture;
        EffectsClear();   // the batch takes the texture's raster
        ClearAll(clearColour[0], clearColour[1], clearColour[2]);
    }

    void TearDown() override
    {
        if (camera) {
            EffectsTexture = nullptr;
            SpriteBatchRaster = nullptr;
            RwTextureDestroy(texture);
            EffectsStageClose(camera);
        }
        GLRender::TearDown();
    }

    // Starts an effect and returns its instance (the slot on top of the free stack).
    static const EffectInstance *Start(int effectId, float x, float y, float z, float size)
    {
        EXPECT_GT(EffectFreeStack.top, 0);
        const EffectInstance *e = &EffectPool[EffectFreeStack.indices[EffectFreeStack.top - 1]];
        EffectsTriggerEffect(effectId, RwV3d{x, y, z}, size, nullptr);
        return e;
    }
};

TEST_F(GLRenderEffects, SpritesLandWhereTheyAreProjectedAndNowhereElse)
{
    // the example of a marker ten units ahead: centre (320, 240), half sizes 68.27 and 38.4
    const EffectInstance *marker = Start(-1, 0, 0, 10, 1.0f);
    const EffectInstance *red = Start(2, 6, 5, 10, 0.5f);         // drawn in front of everything
    const EffectInstance *puff = Start(5, -6, 5, 10, 1.0f);       // depth tested, half behind the wall
    // cut at the screen's sides: the right one shows a part of its covered half,
    // the left one only a part of its bare half
    const EffectInstance *rightEdge = Start(-3, -11, -5, 10, 1.0f);
    const EffectInstance *leftEdge = Start(-2, 11, -5, 10, 1.0f);
    Start(-4, 0, 0, -10, 1.0f);                                   // behind the camera
    const Patch wall = {110, 60, 480, 180, 90, 90, 90, 1.0f, 1, 0};

    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    DrawQuad(wall.left, wall.top, wall.right, wall.bottom, 0.5f, Argb(255, wall.red, wall.green, wall.blue));
    EffectsSetUp();
    ResetSpriteBatch();
    BatchEffectSprites(-1, 1.0f);
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_EQ(SpriteBatchCount, 5);

    // the look after one frame: the marker's alpha 56 drawn as 0x70, the red one's blue raised
    EXPECT_EQ(marker->alpha, 56);
    EXPECT_EQ(red->blue, 8);
    EXPECT_EQ(puff->depthTested, 1);
    const Patch patches[6] = {
        wall,
        SpritePatch(marker, wholeWindow),
        SpritePatch(red, wholeWindow),
        SpritePatch(puff, wholeWindow),
        SpritePatch(rightEdge, wholeWindow),
        SpritePatch(leftEdge, wholeWindow),
    };
    EXPECT_TRUE(FrameShows(frame, clearColour, patches, 6));

    // the marker by the example's numbers: green at 0x70 over the clear colour in
    // the left half of 251.7..388.3 x 201.6..278.4, nothing around it
    EXPECT_TRUE(PixelIs(Pixel(258, 240), 22, 134, 34, 3));
    EXPECT_TRUE(PixelIs(Pixel(312, 208), 22, 134, 34, 3));
    EXPECT_TRUE(PixelIs(Pixel(290, 270), 22, 134, 34, 3));
    EXPECT_TRUE(PixelIs(Pixel(246, 240), 40, 40, 60));
    EXPECT_TRUE(PixelIs(Pixel(290, 196), 40, 40, 60));
    EXPECT_TRUE(PixelIs(Pixel(290, 284), 40, 40, 60));
    EXPECT_TRUE(PixelIs(Pixel(330, 240), 40, 40, 60));
    // the sprite cut at the right edge keeps its texture in place: 603.7..672 is
    // covered, so colour up to the edge; the left one leaves the screen bare
    EXPECT_TRUE(PixelIs(Pixel(634, 360), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(610, 330), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(0, 360), 40, 40, 60));
    EXPECT_TRUE(PixelIs(Pixel(10, 330), 40, 40, 60));
}

TEST_F(GLRenderEffects, ASpriteCoveringTheWholeScreenIsNotDrawn)
{
    struct Row {
        const char *what;
        float x, size;
    };
    // centred, and with its centre off the left edge but still covering the screen
    static const Row rows[] = {{"centred", 0.0f, 10.0f}, {"centre off screen", 10.0f, 10.0f}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EffectsReset();
        ClearAll(clearColour[0], clearColour[1], clearColour[2]);
        Start(-5, r.x, 0, 10, r.size);
        const EffectInstance *small = Start(2, 6, 5, 10, 0.5f);
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        EffectsSetUp();
        ResetSpriteBatch();
        BatchEffectSprites(-1, 1.0f);
        RwCameraEndUpdate(camera);
        Show();
        EXPECT_EQ(SpriteBatchCount, 1);
        const Patch drawn = SpritePatch(small, wholeWindow);
        EXPECT_TRUE(FrameShows(frame, clearColour, &drawn, 1));
    }
}

TEST_F(GLRenderEffects, AViewportOfTheWindowGetsItsSpritesInsideIt)
{
    // view 1: the bottom-right quarter, zoomed in twice
    RwRaster *sub = RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA | rwRASTERDONTALLOCATE);
    RwRaster *subZ = RwRasterCreate(0, 0, 0, rwRASTERTYPEZBUFFER | rwRASTERDONTALLOCATE);
    RwRect rect = {320, 240, 320, 240};
    RwRasterSubRaster(sub, raster, &rect);
    RwRasterSubRaster(subZ, zRaster, &rect);
    RwCamera *view = RwCameraCreate();
    RwCameraSetRaster(view, sub);
    RwCameraSetZRaster(view, subZ);
    RwFrame *viewFrame = RwFrameCreate();
    RwCameraSetFrame(view, viewFrame);
    RwCameraSetNearClipPlane(view, camera->nearPlane);
    RwCameraSetFarClipPlane(view, camera->farPlane);
    Views[1].camera = view;
    const ViewRect quarter = {320.0f, 240.0f, 320.0f, 240.0f, 2.0f};

    const EffectInstance *marker = Start(-1, 0, 0, 10, 2.0f);
    const EffectInstance *topEdge = Start(-3, 4, 10, 10, 2.0f);   // half above the view
    const EffectInstance *puff = Start(5, -6, -5, 10, 2.0f);
    ASSERT_TRUE(RwCameraBeginUpdate(view));
    EffectsSetUp();
    ResetSpriteBatch();
    BatchEffectSprites(1, quarter.zoom);
    RwCameraEndUpdate(view);
    Show();
    EXPECT_EQ(SpriteBatchCount, 3);
    const Patch patches[3] = {SpritePatch(marker, quarter), SpritePatch(topEdge, quarter),
                              SpritePatch(puff, quarter)};
    EXPECT_TRUE(FrameShows(frame, clearColour, patches, 3));
    // the marker at the view's centre (480, 360), half sizes 34.13 and 19.2
    EXPECT_TRUE(PixelIs(Pixel(455, 355), 22, 134, 34, 3));
    EXPECT_TRUE(PixelIs(Pixel(436, 360), 40, 40, 60));
    // the cut sprite stops at the view's top edge
    EXPECT_TRUE(PixelIs(Pixel(400, 242), 255, 255, 0));
    EXPECT_TRUE(PixelIs(Pixel(400, 238), 40, 40, 60));

    Views[1].camera = nullptr;
    RwFrameDestroy(viewFrame);
    RwCameraDestroy(view);
    RwRasterDestroy(sub);
    RwRasterDestroy(subZ);
}

}  // namespace
