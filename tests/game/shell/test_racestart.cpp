// The start countdown (the bug's height, the lamps, their cues and their
// layout on the screen), the start bugs after the race and the attract
// cameras, on a 640 x 480 camera at the origin looking down +z.
#include <gtest/gtest.h>

#include "effects_fixture.h"

#include "frontend/present.h"
#include "base/racers.h"
#include "base/loaders.h"
#include "shell/racestart.h"

#include "sound_fixture.h"

#include "kitsample.h"

namespace {

// Checks the start countdown, the start bugs and the attract cameras by setting globals, calling
// the drawing or camera function and reading what it left behind. Ticks and an anchor go in; lamp
// sizes step by one call at a time, vertices land in SpriteVertexBuffer, and the batch that
// reaches the renderer is kept in Recorded. The cues are read from the sound device instead,
// through a fixture of their own. Lamp sizes and the cue stage carry over between calls, so the
// order and number of calls in a test are part of what it checks.
struct Countdown : EffectsTest {
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base fixture's part has to be run
        // from here.
        EffectsTest::SetUp();
        ScreenWidth = 640;
        ScreenHeight = 480;
        // With a scale of 1 the sizes and offsets in the layout test are plain pixels.
        ScreenScaleX = ScreenScaleY = 1.0f;
    }
    // The lamps for ticks with an anchor straight ahead.
    void Lights(int32_t ticks)
    {
        RwV3d anchor = {0.0f, 0.0f, 3.0f};
        DrawCountdownLights(ticks, &anchor, camera);
    }
};

TEST(CountdownHeight, DropsHoversAndRises)
{
    // Above 12000 the values fit 1.8 + (ticks - 12000) / 1000, so 15000 gives 4.8 and the bug
    // drops from 1.801 to 1.0 at the boundary. Below 3000 they fit 1 + (3000 - ticks) / 800, so
    // 2999 gives 1.00125 and 0 gives 4.75. Without the stop at 0, -400 would give 5.25.
    const struct {
        int32_t ticks;
        float height;
    } cases[] = {
        {15000, 4.8f}, {12001, 1.801f}, {12000, 1.0f}, {7000, 1.0f}, {3000, 1.0f}, {2999, 1.00125f}, {0, 4.75f},
        {-400, 4.75f},   // never below the end of the countdown
    };
    for (const auto &c : cases)
        EXPECT_NEAR(CountdownBugHeight(c.ticks), c.height, 1e-5f) << c.ticks;
}

// The cues on the sound device: sound 2 of the global bank at the stage's
// pitch, then sound 1 at pitch code 62, both at the effects volume.
struct CountdownCues : SoundFixture {
    // The pitch code sound 2 was started with for the ticks, 0 when no cue sounded.
    static int CueFor(int32_t ticks)
    {
        // Both sounds are silenced first, so one found playing afterwards was started by this very
        // call and not by an earlier step.
        SoundStop(SOUND_BANK_GLOBAL, 1);
        SoundStop(SOUND_BANK_GLOBAL, 2);
        RwV3d anchor = {0.0f, 0.0f, 3.0f};
        // There is no camera in this fixture, so the cues must not depend on one.
        DrawCountdownLights(ticks, &anchor, nullptr);
        VoiceState cue = Voice(GlobalSounds[2].firstVoice), bell = Voice(GlobalSounds[1].firstVoice);
        // The two sounds start together or not at all, which lets the cue alone decide the return
        // value below.
        EXPECT_EQ(cue.playing, bell.playing) << ticks;
        if (!cue.playing)
            return 0;
        EXPECT_EQ(bell.frequency, 42050) << ticks;
        EXPECT_EQ(cue.volume, SoundLevelVolume(EffectsVolume)) << ticks;
        EXPECT_EQ(bell.volume, SoundLevelVolume(EffectsVolume)) << ticks;
        // The frequencies rise by 1000 for each step of the pitch code: 42 is 22050, so 37 is
        // 22050 - 5000 = 17050, and the bell's 62 is 42050.
        static const struct {
            int rate, pitch;
        } rates[] = {{17050, 37}, {22050, 42}, {32050, 52}};
        for (const auto &r : rates)
            if (cue.frequency == r.rate)
                return r.pitch;
        // Matches no expected pitch, so an unknown frequency fails the caller's comparison.
        return -1;
    }
};

TEST_F(CountdownCues, EachLampCueSoundsOnceInItsStage)
{
    EffectsVolume = 100;
    // The rows must run in this order, because the stage reached by one is where the next begins.
    // A cue sounds on the step into a stage, as at 8999, and 8000 in the same stage is silent.
    // Going back to 9000 returns the stage to 0.
    const struct {
        int32_t ticks;
        int pitch, stage;
    } steps[] = {
        {15000, 0, 0}, {9000, 0, 0}, {8999, 37, 1}, {8000, 0, 1}, {6000, 0, 1}, {5999, 42, 2}, {3100, 0, 2},
        {2999, 52, 3}, {1000, 0, 3}, {1, 0, 3}, {0, 0, 3}, {9000, 0, 0},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(CueFor(s.ticks), s.pitch) << s.ticks;
        EXPECT_EQ(CountdownStage, s.stage) << s.ticks;
    }
}

TEST_F(CountdownCues, ALongFrameSkippingStagesSoundsNothing)
{
    // A stage is entered from the one before it. At 2000 the stage is still 0, so the third cue is
    // not due, and it stays 0 down to the end of the countdown.
    for (int32_t ticks : {9000, 2000, 0})
        EXPECT_EQ(CueFor(ticks), 0) << ticks;
    EXPECT_EQ(CountdownStage, 0);
}

TEST_F(Countdown, LampsGrowAndShrinkByFourAndShowTheirColours)
{
    for (int call = 1; call <= 9; call++) {
        Lights(0);
        // Call 7 gives 28 and call 8 the full 32; the ninth call shows that the size stops there.
        float expected = call < 8 ? 4.0f * call : 32.0f;
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(CountdownLampSizes[k], expected) << call;
    }
    // at 0 all three are green
    for (int v = 0; v < 12; v++)
        EXPECT_EQ(SpriteVertexBuffer[v].emissiveColor, 0xFF40FF40u);
    // At 4000 just the middle lamp is lit: it stays at 32 while the outer two lose 4. The
    // shrinking lamps are still drawn, now in their own colours.
    Lights(4000);
    EXPECT_FLOAT_EQ(CountdownLampSizes[0], 28.0f);
    EXPECT_FLOAT_EQ(CountdownLampSizes[1], 32.0f);
    EXPECT_FLOAT_EQ(CountdownLampSizes[2], 28.0f);
    const RwUInt32 colours[3] = {0xFFFF4040u, 0xFFFFC040u, 0xFF40FF40u};
    // Four vertices make one lamp, so v / 4 is the lamp's index.
    for (int v = 0; v < 12; v++)
        EXPECT_EQ(SpriteVertexBuffer[v].emissiveColor, colours[v / 4]);
    // The largest lamp needs 32 / 4 = 8 calls to vanish; the two extra ones would expose a size
    // going below 0.
    for (int call = 0; call < 10; call++)
        Lights(20000);
    for (int k = 0; k < 3; k++)
        EXPECT_FLOAT_EQ(CountdownLampSizes[k], 0.0f);
}

TEST_F(Countdown, LampsHangBelowTheBugInOneBatchWithoutDepth)
{
    RaceCountdownTicks = 0;
    // Eight frames of 4 bring the lamps to 32, the half size used for the corners below.
    for (int call = 0; call < 8; call++)
        DrawRaceStartCountdown(camera, 0);
    EXPECT_EQ(CountdownShown, 1);
    // the bug floats 3 ahead and 4.75 up at the end of the countdown
    RwV3d anchor = {0.0f, 4.75f, 3.0f}, p;
    RwV3dTransformPoints(&p, &anchor, 1, RwCameraGetViewMatrix(camera));
    // After the view matrix, x / z and y / z are fractions of the screen, and the screen size
    // turns them into pixels.
    float cx = p.x / p.z * 640.0f, cy = p.y / p.z * 480.0f;
    ASSERT_EQ(Recorded.vertexCount, 12);
    // Three lamps of two triangles with three indices each.
    EXPECT_EQ(Recorded.indexCount, 18);
    EXPECT_EQ(Recorded.primType, rwPRIMTYPETRILIST);
    EXPECT_EQ(Recorded.states.zTest, 0);
    EXPECT_EQ(Recorded.states.zWrite, 0);
    // The depth states were off for the batch and must be on again afterwards, or later drawing
    // would lose its depth test.
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->zWrite, 1);
    for (int k = 0; k < 3; k++) {
        const RwIm2DVertex *v = &Recorded.vertices[4 * k];
        // The centres lie 12, 36 and 60 pixels below the bug's point, as y grows downwards. At 64
        // pixels high, neighbouring lamps overlap.
        float y = cy + 12.0f + 24.0f * k;
        EXPECT_NEAR(v[0].x, cx - 32.0f, 1e-3f);
        EXPECT_NEAR(v[3].x, cx + 32.0f, 1e-3f);
        EXPECT_NEAR(v[0].y, y - 32.0f, 1e-3f);
        EXPECT_NEAR(v[3].y, y + 32.0f, 1e-3f);
        EXPECT_FLOAT_EQ(v[0].u, 0.0f);
        EXPECT_FLOAT_EQ(v[3].u, 0.5f);
        EXPECT_FLOAT_EQ(v[0].v, 0.25f);
        EXPECT_FLOAT_EQ(v[3].v, 0.5f);
        EXPECT_FLOAT_EQ(v[0].rhw, 1.0f);
    }
}

TEST_F(Countdown, AnAnchorBehindTheCameraStepsTheLampsButDrawsNone)
{
    RwV3d behind = {0.0f, 1.0f, -3.0f};
    DrawCountdownLights(0, &behind, camera);
    DrawCountdownLightsBatch();
    EXPECT_EQ(Recorded.calls, 0);
    // The size has stepped although nothing was drawn, so lamps coming back into view are not
    // behind in their growth.
    EXPECT_FLOAT_EQ(CountdownLampSizes[2], 4.0f);
}

TEST_F(Countdown, HiddenInTheLineUpAfterTheRaceLateInTheRaceAndUnderAMenu)
{
    const struct {
        const char *name;
        float lineUp;
        int32_t raceOverTime;
        uint32_t raceTime;
        int32_t menu;
        int shown;
    } cases[] = {
        {"racing", 0.0f, 0, 1500000, 0, 1},
        {"line-up", 0.5f, 0, 0, 0, 0},
        {"race over", 0.0f, 50, 0, 0, 0},
        {"half a second in", 0.0f, 0, 1500001, 0, 0},
        {"menu", 0.0f, 0, 0, 5, 0},
    };
    for (const auto &c : cases) {
        // The number of calls is compared row by row, so it must not add up over the rows.
        memset(&Recorded, 0, sizeof(Recorded));
        LineUpClock = c.lineUp;
        RaceOverTime = c.raceOverTime;
        MenuState = c.menu;
        // Seated in the kart, racer 0 has its race clock in the Vehicles record set on the next
        // line.
        Ants[0].inVehicle = 1;
        Vehicles[0].trackState.raceTime = c.raceTime;
        RaceCountdownTicks = 5000;
        DrawRaceStartCountdown(camera, 0);
        EXPECT_EQ(CountdownShown, c.shown) << c.name;
        EXPECT_EQ(Recorded.calls, c.shown) << c.name;
    }
    LineUpClock = 0.0f;
    RaceOverTime = MenuState = 0;
}

TEST_F(Countdown, ResultBugTakesTheMedalColourInFrontOfTheMainCamera)
{
    RpClump *bugs[4];
    const RwInt16 materials[1] = {0};
    for (int i = 0; i < 4; i++) {
        RpGeometry *panel = KitSamplePanel(1, materials, 1, TRUE);
        StartSignalModels[i] = bugs[i] = KitSampleSingleAtomicClump(panel);
        // Geometries are reference counted: this gives up the test's own reference, while the
        // clump keeps the panel alive for the colour checks below.
        RpGeometryDestroy(panel);
    }
    const struct {
        int medal;
        RwRGBA colour;
    } cases[] = {{1, {255, 158, 5, 255}}, {2, {96, 128, 128, 255}}, {3, {160, 38, 0, 255}}, {4, {0, 0, 0, 255}},
                 {0, {0, 0, 0, 255}}};
    // The colour is applied once the race is over; it stays over for all rows, so the colour has
    // to follow each new medal.
    RaceOver = 1;
    for (const auto &c : cases) {
        RaceResultMedal = c.medal;
        UpdateStartBug();
        const RwRGBA &got = bugs[0]->atomics->geometry->matList.materials[0]->color;
        EXPECT_EQ(got.red, c.colour.red) << c.medal;
        EXPECT_EQ(got.green, c.colour.green) << c.medal;
        EXPECT_EQ(got.blue, c.colour.blue) << c.medal;
    }
    EXPECT_EQ(ResultBugColourDirty, 0);
    const RwV3d &result = RwFrameGetLTM(bugs[0]->frame)->pos;
    EXPECT_NEAR(result.x, 0.4333333f, 1e-5f);
    EXPECT_NEAR(result.y, 0.25f, 1e-5f);
    EXPECT_NEAR(result.z, 1.5f, 1e-5f);
    // These two share one spot, ten times as far ahead as the result bug.
    for (int bug : {2, 3}) {
        const RwV3d &pos = RwFrameGetLTM(bugs[bug]->frame)->pos;
        EXPECT_NEAR(pos.x, -2.1333334f, 1e-5f);
        EXPECT_NEAR(pos.y, -0.8f, 1e-5f);
        EXPECT_NEAR(pos.z, 15.0f, 1e-5f);
    }
    // while the race runs the colour is only marked to be set again
    RaceOver = 0;
    UpdateStartBug();
    EXPECT_EQ(ResultBugColourDirty, 1);
    for (int i = 0; i < 4; i++) {
        RpClumpDestroy(bugs[i]);
        // Cleared so that the calls below, which run without any models, don't reach the destroyed
        // clumps.
        StartSignalModels[i] = nullptr;
    }
    // no start bugs at all (power.lmp missing): nothing to move, nothing breaks
    RaceOver = 1;
    UpdateStartBug();
    RaceCountdownTicks = 100;
    DrawRaceStartCountdown(camera, 0);
    // The three lamps are still drawn without a bug to hang from.
    EXPECT_EQ(Recorded.vertexCount, 12);
    RaceOver = 0;
}

TEST(AttractCamera, PresetsWithTheirSway)
{
    InitGameTables();
    const struct {
        int course, preset, frame;
        // In the order position, pitch, yaw, roll, zoom. The sway shows in the yaw: frame 256 adds
        // 2 to 172.703. Frame -768 gives the same, being 256 - 1024.
        float values[7];
    } cases[] = {
        {0, 0, 0, {90.453f, 13.8f, -19.161f, 378.0f, 2.2f, 0.0f, 1.6f}},
        {6, 0, 0, {0.0f, 60.0f, 0.0f, 438.234f, 172.703f, 0.0f, 1.6f}},
        {6, 3, 0, {16.7f, 2.3f, 1.1f, 337.0f, 486.5f, 0.0f, 1.6f}},
        {34, 3, 0, {4.56f, 186.751f, 0.804f, 375.68f, -1190.164f, 0.0f, 1.6f}},
        {6, 0, 256, {0.0f, 60.0f, 0.0f, 438.234f, 174.703f, 0.0f, 1.6f}},
        // a frame count gone negative still sways by the same table entry
        {6, 0, -768, {0.0f, 60.0f, 0.0f, 438.234f, 174.703f, 0.0f, 1.6f}},
        // the scriptless identifier and a course out of range use course 0's row
        {1001, 0, 0, {90.453f, 13.8f, -19.161f, 378.0f, 2.2f, 0.0f, 1.6f}},
        {-3, 0, 0, {90.453f, 13.8f, -19.161f, 378.0f, 2.2f, 0.0f, 1.6f}},
    };
    for (const auto &c : cases) {
        FrameCount = c.frame;
        SetAttractCamera(2, c.course, c.preset);
        const ViewData &v = Views[2];
        const float got[7] = {v.position.x, v.position.y, v.position.z, v.pitch, v.yaw, v.roll, v.zoom};
        for (int i = 0; i < 7; i++)
            EXPECT_NEAR(got[i], c.values[i], 1e-3f) << c.course << "/" << c.preset << " value " << i;
    }
    for (int course = 0; course < ATTRACT_COURSES; course++)
        for (int preset = 0; preset < ATTRACT_PRESETS; preset++) {
            EXPECT_EQ(AttractCameraPresets[course][preset][5], 0.0f);
            EXPECT_EQ(AttractCameraPresets[course][preset][6], 1.6f);
        }
    FrameCount = 0;
}

}  // namespace
