// The computer drivers' developer page as a recording renderer sees it drawn:
// the speed gauge through its hook, every line character by character on its
// dark background (the switch line green or red), the bars of the racer's
// controls with their full extents behind them, the node pairs ahead that
// turn back on each other in the log, and the effect at the driver's target.
#include <gtest/gtest.h>

#include "boxfont.h"
#include "effects_fixture.h"
#include "glrender_fixture.h"

#include "course/course.h"
#include "course/laps.h"
#include "effects/effects.h"
#include "racers/ai.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/racers.h"
#include "base/text.h"
#include "shell/hooks.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// One 2D call: its raster, its first and last vertex and the first's colour.
struct PageCall {
    RwRaster *raster;
    float x0, y0, x3, y3;
    RwUInt32 colour;
    int vertexAlpha;
};
// Shared by the recorder and the tests, because the renderer takes a plain function that can carry
// no state of its own. The order of the entries is the order of drawing, which the checks rely on.
std::vector<PageCall> calls;

int RecordPageCall(RwInt32, const RwIm2DVertex *v, RwInt32 numVertices, const RwUInt16 *, RwInt32)
{
    // The raster and the blending switch are read at the moment of the call, as the page can
    // change them again before the test gets to look.
    const KitRenderStates *s = KitRenderStatesCurrent();
    // The first and last vertices are opposite corners of the rectangle, enough to check its place
    // and size.
    const RwIm2DVertex &last = v[numVertices - 1];
    calls.push_back({s->textureRaster, v[0].x, v[0].y, last.x, last.y, v[0].emissiveColor, s->vertexAlpha});
    return 1;
}

// The count tells a gauge drawn once from one drawn twice or not at all, which the last values
// alone could not show.
struct GaugeCall {
    int count;
    float value, x, y;
} gauge;

void RecordGauge(float value, float x, float y) { gauge = {gauge.count + 1, value, x, y}; }

// Racer 1's kart on a straight line of nodes 0..9 along +x (the main line's
// first run ends at node 9), a box font on a 640 x 480 screen.
struct DeveloperPage : EffectsTest {
    Vehicle *kart = &Vehicles[1];
    AIDriverState *ai = &Vehicles[1].aiDriver;

    void SetUp() override
    {
        EffectsTest::SetUp();
        RecordingBackend.im2d = RecordPageCall;
        calls.clear();
        gauge = {};
        // The gauge is reached through a hook, so the recorder stands in for it here; TearDown
        // registers the game's own hooks again.
        AIDebugPage.drawRingGauge = RecordGauge;
        ScreenWidth = 640;
        ScreenHeight = 480;
        ScreenScaleX = ScreenScaleY = 1.0f;
        Rt2dOpen(nullptr);
        TextFont = BoxFont();
        TextBrush = Rt2dBrushCreate();
        WhiteTextBrush = Rt2dBrushCreate();
        FontsReady = 1;
        TextScreenSetUp(camera);
        RacersClearState();
        memset(ControlRecords, 0, sizeof(ControlRecords));
        for (int i = 0; i < RACER_COUNT_MAX; i++) {
            Vehicles[i].racerIndex = i;
            Ants[i].inVehicle = 1;
        }
        // One closed list from node 0 to node 9, so the node after 9 is 0 again. The wrapping case
        // below depends on this.
        const int32_t lists[] = {0, 9, LAP_CLOSED_END, LAP_TABLE_END};
        memcpy(CurrentCourse->lapLists, lists, sizeof(lists));
        CurrentCourse->lapListCount = 1;
        // With all the normals along +x the angle between neighbours is 0, so nothing is logged
        // until a test turns a node.
        for (int k = 0; k < 10; k++)
            Face(k, 0.0f);
    }
    void TearDown() override
    {
        // The fonts are closed while the 2D library they draw with is still open.
        FontsClose();
        Rt2dClose();
        RegisterGameHooks();
        EffectsTest::TearDown();
    }
    // Node k's normal turned degrees about y from +x toward +z.
    static void Face(int k, float degrees)
    {
        // The divisor is the number of degrees in a radian. A turn of 180 gives a normal along -x,
        // directly against its neighbours.
        float r = degrees / 57.29578f, n[3] = {cosf(r), 0.0f, sinf(r)};
        memcpy(CurrentCourse->aiNormals[k], n, sizeof(n));
    }
    // screen pixels an atlas pixel of the box font at size 1.5
    static float Scale() { return 13.0f / 224.0f * 480.0f / 10.0f; }
};

TEST_F(DeveloperPage, TheGaugeTheLinesOnTheirBackgroundAndTheControlBars)
{
    const RwUInt32 white = 0xFFFFFFFFu, shade = 0x40000000u;
    // The gauge shows the speed divided by 360, from the kart when riding (720 gives 2) and from
    // the ant on foot (90 gives 0.25).
    const struct {
        const char *name;
        int riding, enabled;
        float scaleX, scaleY;
        float gaugeValue;
        RwUInt32 switchColour;
    } cases[] = {
        {"kart, driver on", 1, 1, 1.0f, 1.0f, 2.0f, 0xFF20FF20u},
        {"on foot, driver off, a larger window", 0, 0, 2.0f, 1.5f, 0.25f, 0xFFFF2020u},
    };
    ControlRecord *c = &ControlRecords[1];
    c->right = 200;
    c->left = 60;
    c->accelerate = 255;
    c->brake = 30;
    c->up = 90;
    c->down = 12;
    c->fire = 1;
    c->secondAction = 255;
    // the bars on the 640 x 480 screen: the full extent, then the value in its colour
    const struct {
        const char *name;
        float x, y, fullX, fullY, valueX, valueY;
        RwUInt32 colour;
    } bars[] = {
        {"right", 261, 400, 388.5f, 416, 361, 416, white},
        {"left", 250, 400, 122.5f, 416, 220, 416, white},
        {"accelerate", 400, 432, 432, 347, 432, 347, 0xFF80FF80u},
        {"brake", 440, 432, 472, 347, 472, 422, 0xFFFF8080u},
        {"up", 452, 119, 468, 34, 468, 89, white},
        {"down", 452, 120, 468, 205, 468, 124, white},
        {"fire", 40, 432, 72, 347, 72, 347, 0xFFFFC040u},
        {"secondAction", 80, 432, 112, 347, 112, 347, 0xFF8080FFu},
    };
    const int barCount = (int)(sizeof(bars) / sizeof(bars[0]));
    for (const auto &k : cases) {
        calls.clear();
        gauge = {};
        ScreenScaleX = k.scaleX;
        ScreenScaleY = k.scaleY;
        Ants[1].inVehicle = k.riding;
        kart->speed = 720.0f;
        Ants[1].speed = 90.0f;
        // Both driver states get the same setting, so the switch line's colour does not depend on
        // which one the page reads.
        ai->enabled = Ants[1].aiDriver.enabled = k.enabled;
        // The expected text comes from the formatter itself. The test therefore checks how the
        // lines are drawn, their widths and glyph counts, and not what they say.
        AIDebugLine lines[AI_DEBUG_LINES];
        ASSERT_EQ(AIDebugInfoFormat(kart, lines), AI_DEBUG_LINES);
        // Blending is turned off beforehand, so that finding it off afterwards shows that the page
        // restored it; during the drawing it has to be on.
        RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)0);
        AIShowDebugInfo(kart);
        EXPECT_EQ(KitRenderStatesCurrent()->vertexAlpha, 0) << k.name;   // put back
        ASSERT_EQ(gauge.count, 1) << k.name;
        EXPECT_FLOAT_EQ(gauge.value, k.gaugeValue) << k.name;
        EXPECT_FLOAT_EQ(gauge.x, 440.0f * k.scaleX) << k.name;
        EXPECT_FLOAT_EQ(gauge.y, 300.0f * k.scaleY) << k.name;
        // each line: its background, then one glyph a character (spaces draw nothing)
        size_t at = 0;
        for (int i = 0; i < AI_DEBUG_LINES; i++) {
            const char *text = lines[i].text;
            float y = 140.0f + 20.0f * (float)i;
            ASSERT_LT(at, calls.size()) << k.name << " line " << i;
            const PageCall &back = calls[at++];
            EXPECT_EQ(back.raster, nullptr) << k.name << " line " << i;
            EXPECT_EQ(back.colour, shade) << k.name << " line " << i;
            EXPECT_EQ(back.vertexAlpha, 1) << k.name << " line " << i;
            EXPECT_FLOAT_EQ(back.x0, 34.0f * k.scaleX) << k.name << " line " << i;
            EXPECT_FLOAT_EQ(back.y0, (y - 18.0f) * k.scaleY) << k.name << " line " << i;
            EXPECT_FLOAT_EQ(back.x3, (34.0f + 12.0f * (float)strlen(text)) * k.scaleX) << k.name << " line " << i;
            EXPECT_FLOAT_EQ(back.y3, (y + 2.0f) * k.scaleY) << k.name << " line " << i;
            for (int n = 0; text[n]; n++) {
                if (text[n] == ' ')
                    continue;
                ASSERT_LT(at, calls.size()) << k.name << " line " << i << " char " << n;
                const PageCall &glyph = calls[at++];
                EXPECT_EQ(glyph.raster, TextFont->raster) << k.name << " line " << i << " char " << n;
                EXPECT_EQ(glyph.colour, i == 1 ? k.switchColour : white) << k.name << " line " << i;
                // The glyphs are expected in the same place in both cases, without the window's
                // scale that the backgrounds are multiplied by.
                EXPECT_NEAR(glyph.x0, 40.0f + 12.0f * (float)n - 2.5f * Scale(), 0.01f)
                    << k.name << " line " << i << " char " << n;
                EXPECT_NEAR(glyph.y3, y + 2.0f * Scale(), 0.01f) << k.name << " line " << i << " char " << n;
            }
        }
        // An exact count, so that any extra call fails as well. Each bar makes two calls, the full
        // extent first and then the value on top of it.
        ASSERT_EQ(calls.size(), at + 2 * barCount) << k.name;
        for (int b = 0; b < barCount; b++) {
            const PageCall &full = calls[at + 2 * b], &value = calls[at + 2 * b + 1];
            const char *name = bars[b].name;
            EXPECT_EQ(full.colour, shade) << k.name << " " << name;
            EXPECT_EQ(value.colour, bars[b].colour) << k.name << " " << name;
            EXPECT_EQ(value.raster, nullptr) << k.name << " " << name;
            EXPECT_EQ(value.vertexAlpha, 1) << k.name << " " << name;
            // Both rectangles of a bar start from the same corner and grow the same way, so an
            // upright bar ends at a smaller y than it starts.
            for (const PageCall *q : {&full, &value}) {
                EXPECT_FLOAT_EQ(q->x0, bars[b].x * k.scaleX) << k.name << " " << name;
                EXPECT_FLOAT_EQ(q->y0, bars[b].y * k.scaleY) << k.name << " " << name;
            }
            EXPECT_NEAR(full.x3, bars[b].fullX * k.scaleX, 1e-3f) << k.name << " " << name;
            EXPECT_NEAR(full.y3, bars[b].fullY * k.scaleY, 1e-3f) << k.name << " " << name;
            EXPECT_NEAR(value.x3, bars[b].valueX * k.scaleX, 1e-3f) << k.name << " " << name;
            EXPECT_NEAR(value.y3, bars[b].valueY * k.scaleY, 1e-3f) << k.name << " " << name;
        }
    }
}

TEST_F(DeveloperPage, TheTargetIsMarkedAndTheTurnsBackAheadAreLogged)
{
    // Pair p compares the node p ahead of the racer's with the one after it. From node 3 with node
    // 5 turned, pair 1 is nodes 4 and 5 and pair 2 is nodes 5 and 6. An angle of 90 is not logged,
    // while 135 is.
    const struct {
        const char *name;
        int riding, node;
        int turnedNode;
        float turnedDegrees;
        // the log's (pair, angle) lines, -1 ends
        int pairs[4];
        float angle;
    } cases[] = {
        {"a node turned back: the pairs on both sides of it", 1, 3, 5, 180.0f, {1, 2, -1}, 180.0f},
        {"a right angle does not turn back", 1, 3, 5, 90.0f, {-1}, 0.0f},
        {"the end of the main line wraps to its start", 1, 8, 0, 135.0f, {1, 2, -1}, 135.0f},
        {"on foot the ant's node counts", 0, 6, 7, 160.0f, {0, 1, -1}, 160.0f},
        {"a node beyond the tables logs nothing", 1, 1000, 0, 180.0f, {-1}, 0.0f},
    };
    for (const auto &k : cases) {
        for (int n = 0; n < 10; n++)
            Face(n, n == k.turnedNode ? k.turnedDegrees : 0.0f);
        Ants[1].inVehicle = k.riding;
        // Whichever of kart and ant is not in use is placed on node 4, so reading the wrong one
        // would change the node number in the log.
        kart->trackState.currentPolygon = k.riding ? k.node : 4;
        Ants[1].trackState.currentPolygon = k.riding ? 4 : k.node;
        AIDriverState *driver = k.riding ? ai : &Ants[1].aiDriver;
        const float target[3] = {3.0f, -2.0f, 40.0f};
        memcpy(driver->target, target, sizeof(target));
        // The pool is emptied for each case, so the single mark counted below belongs to this
        // draw.
        ClearPool();
        testing::internal::CaptureStderr();
        AIShowDebugInfo(kart);
        std::string log = testing::internal::GetCapturedStderr();
        std::string expected;
        for (int p = 0; p < 4 && k.pairs[p] >= 0; p++) {
            char line[80];
            snprintf(line, sizeof(line), " angle %d is %.3f, on DAT %d\n", k.pairs[p], (double)k.angle, k.node);
            expected += line;
        }
        // the angles to three places
        std::string shown;
        // The log is rewritten line by line with the angle at three places, so that tiny rounding
        // in the angle does not matter. A line that does not fit the pattern is kept as it is, and
        // so an unexpected message still fails the comparison.
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find('\n', at);
            // A last line without a newline runs to the end of the log, and the loop then stops.
            if (end == std::string::npos)
                end = log.size() - 1;
            int pair = -1, node = -1;
            double angle = 0.0;
            std::string one = log.substr(at, end + 1 - at);
            if (sscanf(one.c_str(), " angle %d is %lf, on DAT %d", &pair, &angle, &node) == 3) {
                char line[80];
                snprintf(line, sizeof(line), " angle %d is %.3f, on DAT %d\n", pair, angle, node);
                shown += line;
            } else {
                shown += one;
            }
            at = end + 1;
        }
        EXPECT_EQ(shown, expected) << k.name;
        int marks = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; i++) {
            const EffectInstance &e = EffectPool[i];
            if (!e.active)
                continue;
            marks++;
            EXPECT_EQ(e.effectId, 2) << k.name;
            EXPECT_FLOAT_EQ(e.position.x, 3.0f) << k.name;
            EXPECT_FLOAT_EQ(e.position.y, -2.0f) << k.name;
            EXPECT_FLOAT_EQ(e.position.z, 40.0f) << k.name;
        }
        // Needed beside the checks in the loop, which would pass on an empty pool. The mark is
        // expected in the last case too, where the node is beyond the tables.
        EXPECT_EQ(marks, 1) << k.name;
    }
}

// The page drawn by OpenGL over a grey frame (no fonts): the lines' and the
// bars' backgrounds darken it by a quarter, the bars show their colours.
struct GLRenderDeveloperPage : GLRender {};

TEST_F(GLRenderDeveloperPage, BackgroundsDarkenTheFrameAndTheBarsShowTheirColours)
{
    InitGameTables();
    RegisterAllEffects();
    EffectsClearPool();
    RacersClearState();
    memset(ControlRecords, 0, sizeof(ControlRecords));
    Ants[1].inVehicle = 1;
    Vehicles[1].racerIndex = 1;
    ControlRecords[1].accelerate = 255;
    // A brake of 30 fills only 10 of the bar's 85 pixels, from 422 to 432. One sample is taken
    // inside that at 428 and one above it at 380, where just the dark extent shows.
    ControlRecords[1].brake = 30;
    ControlRecords[1].fire = 1;
    ScreenWidth = GL_TEST_WIDTH;
    ScreenHeight = GL_TEST_HEIGHT;
    ScreenScaleX = ScreenScaleY = 1.0f;
    // The page's backgrounds are black with an alpha of 64; this blending mixes them into the
    // frame instead of covering it.
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    ClearAll(200, 200, 200);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    AIShowDebugInfo(&Vehicles[1]);
    RwCameraEndUpdate(camera);
    Show();
    // In whole numbers 200 * 64 / 255 is 50, which leaves 150.
    const int shaded = 200 - 200 * 64 / 255;
    // The first sample lies left of the text, which starts at 40. The second action is not
    // pressed, so its bar shows only the dark extent, and the last sample must keep the grey of
    // the cleared frame.
    const struct {
        const char *name;
        int x, y;
        int r, g, b;
    } pixels[] = {
        {"first line's background", 36, 130, shaded, shaded, shaded},
        {"accelerate", 416, 400, 128, 255, 128},
        {"brake's value", 456, 428, 255, 128, 128},
        {"brake's full extent", 456, 380, shaded, shaded, shaded},
        {"fire", 56, 400, 255, 192, 64},
        {"second action's full extent", 96, 400, shaded, shaded, shaded},
        {"beside the page", 600, 20, 200, 200, 200},
    };
    for (const auto &p : pixels)
        EXPECT_TRUE(PixelIs(Pixel(p.x, p.y), p.r, p.g, p.b, 3)) << p.name;
}

}  // namespace
