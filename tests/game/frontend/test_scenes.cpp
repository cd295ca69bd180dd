// The front end's three scenes over the sample data: the character select
// (its build from select.lmp, its blends, markers, colours and camera, its
// teardown), the end sequence (its lumps, timers, crowds and per-frame advance) and
// the loading screen (its scroll, pulse, camera restore and the character drawn
// white); cut and damaged lumps leave the scenes unbuilt.
#include "playable_fixture.h"

#include "frontend/charselect.h"
#include "frontend/endgame.h"
#include "frontend/loadscreen.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "base/loaders.h"
#include "effects/effects.h"
#include "coursescripts/crowds.h"
#include "base/rendertools.h"
#include "racers/antmodels.h"
#include "racers/vehiclerender.h"

#include "kitbackend.h"
#include "kitsample.h"

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

// Binary mode keeps the lump's bytes as given. A failed open ends only this helper, because the
// assertion returns from the function it stands in, so the calling test carries on.
static void WriteBytes(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The lump cut short at each length, and one with bytes flipped in its middle.
static std::vector<std::string> DamagedCopies(const std::string &whole)
{
    // Callers check that the lump is far longer than four bytes before passing it, since the first
    // four are overwritten below and the cut points assume there is something to cut.
    std::vector<std::string> copies;
    // The short cuts straddle the four-byte count at the head of a lump: 0 and 3 leave it missing
    // or incomplete, 4 leaves the count with nothing behind it, and 40 stops soon after. The last
    // cut loses a single byte.
    for (size_t cut : {(size_t)0, (size_t)3, (size_t)4, (size_t)40, whole.size() / 3, whole.size() / 2, whole.size() - 1})
        copies.push_back(whole.substr(0, cut));
    std::string flipped = whole;
    // The flipped copy keeps its full length, so it is the one copy a reader may accept without
    // noticing. The tests tell it from the others by its size.
    for (size_t i = flipped.size() / 2; i < flipped.size() / 2 + 64 && i < flipped.size(); i++)
        flipped[i] = (char)(flipped[i] ^ 0x5A);
    copies.push_back(flipped);
    std::string huge = whole;
    // Read as a little-endian int these bytes are 0x7FFFFFFF, the largest positive value, so a
    // sign check alone would let the count through.
    huge[0] = huge[1] = huge[2] = (char)0xFF, huge[3] = 0x7F;   // a count far beyond the chunks
    copies.push_back(huge.substr(0, whole.size() * 3 / 4));
    return copies;
}

// Fixture for scenes that live in globals. Each test starts with every character unlocked, one
// player and the confirm timer at zero, and the scenes are destroyed afterwards whether or not the
// test built them.
struct SceneTest : PlayableViews {
    void SetUp() override
    {
        PlayableViews::SetUp();
        RegisterAllEffects();   // the scenes start motes
        // Locks are indexed by character, not by menu slot, and zero means unlocked. Tests go
        // through MenuCharacterOrder to lock the character of a given slot.
        memset(CharacterLocks, 0, sizeof(CharacterLocks));
        SelectConfirmTime = 0.0f;
        PlayerCount = 1;
    }
    void TearDown() override
    {
        // The scenes go before the base fixture is torn down. Some tests have already destroyed
        // theirs by now, so these calls depend on a repeated destroy doing nothing.
        CharacterSelectDestroy(&SelectScene);
        DestroyEndGame();
        DestroyLoadingScreen();
        SelectConfirmTime = 0.0f;
        PlayableViews::TearDown();
    }
    // The scene built for one player with the choices given.
    static CharacterSelectScene &Built(int choice = 3)
    {
        // When the scene already stands, this set-up keeps it, so a test may call Built again in a
        // loop merely to write new choices.
        CharacterSelectSetUp(&SelectScene);
        CharacterSelectSetActive(&SelectScene, 1);
        for (int32_t &c : SelectScene.choices)
            c = choice;
        return SelectScene;
    }
    // Reads just the red of the first material, which stands for the whole colour as long as the
    // scene tints its characters in greys.
    static uint8_t MaterialGrey(RpAtomic *atomic) { return atomic->geometry->matList.materials[0]->color.red; }
};

// ---- character select ----

TEST_F(SceneTest, SelectSetUpBuildsEverySlotFromTheSampleLump)
{
    testing::internal::CaptureStderr();
    CharacterSelectScene &scene = Built();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("antselect.txd\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Loading 37 chunks from lump file [select.lmp]\nLoaded 37 chunks from lump file\n"),
              std::string::npos)
        << log;
    ASSERT_NE(scene.backdropWorld, nullptr);
    ASSERT_NE(scene.characterWorld, nullptr);
    static const float points[6][3] = {{-0.75f, 0, 0.27f},     {-0.41f, 0.02f, 0.08f}, {-0.16f, -0.08f, 0.2f},
                                       {0.04f, -0.1f, 0.4f},   {0.23f, -0.08f, 0.11f}, {0.55f, 0.01f, 0.09f}};
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SCOPED_TRACE(s);
        SelectSlot &e = scene.slots[s];
        RwV3d p;
        ASSERT_NE(RpSplineGetControlPoint(scene.spline, s, &p), nullptr);
        ExpectNear3(p, points[s][0], points[s][1], points[s][2]);
        ASSERT_NE(e.hierarchy, nullptr);
        // The three poses must not carry the flag that lets a hierarchy update write its frames'
        // modelling matrices. Otherwise updating one of them would move frames directly, instead
        // of leaving the pose as a source for blending.
        for (RpHAnimHierarchy *pose : {e.idlePose, e.highlightPose, e.chosenPose}) {
            ASSERT_NE(pose, nullptr);
            EXPECT_EQ(RpHAnimHierarchyGetFlags(pose) & rpHANIMHIERARCHYUPDATEMODELLINGMATRICES, 0);
        }
        ASSERT_NE(e.headHierarchy, nullptr);
        // Slot 1 holds character 5, whose head parts hang on node 16 instead of node 4. The end
        // sequence makes the same exception for that character.
        EXPECT_EQ(RpHAnimFrameGetID(e.headHierarchy->parentFrame), s == 1 ? 16 : 4);
        // The morph and the blink hang on the same frame as the head, so they follow it through
        // the animation.
        EXPECT_EQ(RwFrameGetParent(e.chosenMorph->frame), e.headHierarchy->parentFrame);
        EXPECT_EQ(RwFrameGetParent(e.blink->frame), e.headHierarchy->parentFrame);
        // the blink runs its three steps in turn
        const RpGeometry *blink = e.blinkAtomic->geometry;
        ASSERT_EQ(blink->numInterpolators, 3);
        EXPECT_EQ(blink->interpolators[0].next, 1);
        EXPECT_EQ(blink->interpolators[1].next, 2);
        EXPECT_EQ(blink->interpolators[2].next, 0);
        // The first blink step is checked against a range of two to three seconds, not against one
        // value.
        EXPECT_GE(blink->interpolators[0].time, 2.0f);
        EXPECT_LE(blink->interpolators[0].time, 3.0f);
        EXPECT_FLOAT_EQ(e.chosenMorphAtomic->geometry->interpolators[0].time, 0.5f);
    }
    // a second set-up keeps the scene it has
    RpWorld *backdrop = scene.backdropWorld;
    // Loading writes to stderr, so an empty capture together with the unchanged world pointer
    // shows that nothing was loaded again.
    testing::internal::CaptureStderr();
    CharacterSelectSetUp(&scene);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene.backdropWorld, backdrop);
    CharacterSelectDestroy(&scene);
    EXPECT_EQ(scene.backdropWorld, nullptr);
    EXPECT_EQ(scene.slots[0].body, nullptr);
    CharacterSelectDestroy(&scene);   // a second destroy finds nothing to free
}

TEST_F(SceneTest, SelectMarkersGlideAndResetPlacesThemOnTheirChoice)
{
    CharacterSelectScene &scene = Built(3);
    CharacterSelectUpdate(&scene);   // the reset is pending: straight onto 3 / 5
    EXPECT_NEAR(scene.markerPositions[0], 0.6f, 1e-5f);
    // Moving the marker by hand, with no reset pending, makes the next update glide instead of
    // jump.
    scene.markerPositions[0] = 0.0f;
    scene.choices[0] = 5;
    CharacterSelectUpdate(&scene);
    // The two places are only 1.0 apart, so a step of 0.065 is more than 5% of the way. The marker
    // therefore has to be held at its place, which the upper bound after the long run checks.
    EXPECT_NEAR(scene.markerPositions[0], 0.065f, 1e-5f);   // 5% of the 1.3 to go
    // 400 updates are plenty: a distance shrinking by 5% each time would be down to about a
    // billionth.
    for (int i = 0; i < 400; i++)
        CharacterSelectUpdate(&scene);
    EXPECT_NEAR(scene.markerPositions[0], 1.0f, 1e-3f);
    EXPECT_LE(scene.markerPositions[0], 1.0f);
    // a choice from outside the menu is brought within the six slots
    scene.choices[0] = 99;
    // The reset lets a single update place the marker. Choice 99 is brought down to slot 5, and 5
    // / 5 gives 1.0.
    CharacterSelectReset(&scene);
    CharacterSelectUpdate(&scene);
    EXPECT_NEAR(scene.markerPositions[0], 1.0f, 1e-5f);
}

TEST_F(SceneTest, SelectHighlightBlendsInOver25UpdatesAndOutOver50)
{
    CharacterSelectScene &scene = Built(2);
    int in = 0;
    // The limit of 100 turns a blend that never finishes into a failed count instead of an endless
    // loop.
    while (scene.slots[2].highlightWeight < 1.0f && in < 100)
        CharacterSelectUpdate(&scene), in++;
    // 25 updates from 0 to 1 mean a step of 0.04 each.
    EXPECT_EQ(in, 25);
    scene.choices[0] = 4;
    int out = 0;
    while (scene.slots[2].highlightWeight > 0.0f && out < 100)
        CharacterSelectUpdate(&scene), out++;
    // A step of 0.02 has no exact float value, so after 50 subtractions a tiny remainder may be
    // left that takes one more update to clear.
    EXPECT_GE(out, 50);
    EXPECT_LE(out, 51);
    // a locked character stands in its idle pose
    CharacterLocks[MenuCharacterOrder[5]] = 1;
    scene.choices[0] = 5;
    // 30 updates are more than the 25 a full blend needs, so a blend wrongly started on the locked
    // slot would show.
    for (int i = 0; i < 30; i++)
        CharacterSelectUpdate(&scene);
    EXPECT_EQ(scene.slots[5].highlightWeight, 0.0f);
}

TEST_F(SceneTest, SelectConfirmLatchesTheChoiceAndWritesTheCharacter)
{
    // The pairs follow the menu order: slot 3 is character 0, slot 0 is character 4. Choices
    // outside the menu go to the nearest end, so -7 acts as slot 0 and gives 4, while 42 acts as
    // slot 5 and gives 3.
    struct Case {
        int choice, character;
    } cases[] = {{3, 0}, {0, 4}, {1, 5}, {5, 3}, {-7, 4}, {42, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        CharacterSelectScene &scene = Built(c.choice);
        // Any time above zero counts as confirmed, so the smallest step is enough to latch the
        // choice.
        SelectConfirmTime = 0.01f;
        CharacterSelectUpdate(&scene);
        EXPECT_EQ(PlayerCharacters[0], c.character);
        EXPECT_GE(scene.latched[0], 0);
        EXPECT_LE(scene.latched[0], 5);
        SelectConfirmTime = 0.0f;
        // The next round reuses the same scene, so the latch has to be cleared here before another
        // choice can be tried. The value -1 stands for nothing latched, as 0 is a real slot.
        CharacterSelectReset(&scene);
        EXPECT_EQ(scene.latched[0], -1);
    }
}

TEST_F(SceneTest, SelectColoursLightsAndZoomFollowTheConfirmTimer)
{
    CharacterSelectScene &scene = Built(3);
    CharacterLocks[MenuCharacterOrder[4]] = 1;   // slot 4 locked
    CharacterSelectUpdate(&scene);
    RpMaterial *backdrop = scene.backdropWorld->matList.materials[0];
    EXPECT_EQ(backdrop->color.red, 128);
    EXPECT_EQ(MaterialGrey(scene.slots[2].bodyAtomic), 255);
    // A locked character is shown at a quarter of full brightness, 64 against 255.
    EXPECT_EQ(MaterialGrey(scene.slots[4].bodyAtomic), 64);
    EXPECT_FLOAT_EQ(scene.zoom, 0.8f);   // five unlocked
    // Half a second into the confirm the colours are at half strength: 128 becomes 64, 64 becomes
    // 32, and 255 becomes 127 because 127.5 is cut, not rounded.
    SelectConfirmTime = 0.5f;
    CharacterSelectUpdate(&scene);
    EXPECT_EQ(backdrop->color.red, 64);
    EXPECT_EQ(MaterialGrey(scene.slots[2].bodyAtomic), 127);
    EXPECT_EQ(MaterialGrey(scene.slots[4].bodyAtomic), 32);
    RwRGBAReal three = {}, one = {};
    three = scene.lights[3]->color;
    one = scene.lights[1]->color;
    // The light of the chosen slot 3 is then six times as strong as that of slot 1.
    EXPECT_FLOAT_EQ(three.red, 0.375f);
    EXPECT_FLOAT_EQ(one.red, 0.0625f);
    SelectConfirmTime = 2.0f;
    CharacterSelectUpdate(&scene);
    // Two seconds in, only the chosen character still has its render flag. The others are switched
    // off on the atomic, not merely darkened.
    for (int s = 0; s < SELECT_SLOTS; s++)
        EXPECT_EQ((scene.slots[s].bodyAtomic->flags & rpATOMICRENDER) != 0, s == 3) << s;
    // nothing unlocked: the table says 0, the window keeps 0.4
    SelectConfirmTime = 0.0f;
    CharacterSelectReset(&scene);
    for (int32_t &lock : CharacterLocks)
        lock = 1;
    CharacterSelectUpdate(&scene);
    // The scene's own zoom may be 0, but a view window of zero size could not be drawn, so the two
    // values are checked apart.
    EXPECT_EQ(scene.zoom, 0.0f);
    EXPECT_FLOAT_EQ(Views[0].zoom, 0.4f);
    // The marker for choice 3 rests at 3 / 5 = 0.6, which puts the camera at x = -0.2 + 0.4 x 0.6
    // = 0.04.
    ExpectNear3(Views[0].position, -0.2f + 0.4f * 0.6f, 1.0f, 1.5f);
}

TEST_F(SceneTest, SelectRenderLeavesTheCameraOutOfItsWorldsAndTheCullingAsItWas)
{
    CharacterSelectScene &scene = Built(3);
    for (float t : {0.0f, 0.5f, 1.5f, 3.0f}) {
        SCOPED_TRACE(t);
        SelectConfirmTime = t;
        CharacterSelectUpdate(&scene);
        // The mode is set to a known value before each render, so a change the render fails to
        // undo shows up below.
        RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLBACK);
        CharacterSelectRender(&scene, Views[0].camera);
        RwInt32 cull = 0;
        RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
        EXPECT_EQ(cull, rwCULLMODECULLBACK);
        // The view's camera outlives the scene's worlds. If it stayed in one of them, it would
        // point at freed memory once the scene is destroyed.
        EXPECT_EQ(RwCameraGetWorld(Views[0].camera), nullptr);
    }
}

TEST_F(SceneTest, CutOrDamagedSelectLumpLeavesTheSceneUnbuilt)
{
    std::string whole = ReadWholeFile(Root() + "/select.lmp");
    ASSERT_GT(whole.size(), 1000u);
    for (const std::string &bytes : DamagedCopies(whole)) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(Root() + "/select.lmp", bytes);
        testing::internal::CaptureStderr();
        CharacterSelectSetUp(&SelectScene);
        std::string log = testing::internal::GetCapturedStderr();
        // Only the flipped copy has the full length, so a scene built from any shortened copy
        // fails here.
        if (SelectScene.backdropWorld)   // damage the readers did not notice leaves a whole scene
            EXPECT_EQ(bytes.size(), whole.size());
        else
            EXPECT_NE(log.find("Character select not built"), std::string::npos) << log;
        // The whole cycle is run whatever the outcome, as every one of these calls must accept a
        // scene that was never built.
        CharacterSelectSetActive(&SelectScene, 1);
        CharacterSelectReset(&SelectScene);
        CharacterSelectUpdate(&SelectScene);
        CharacterSelectRender(&SelectScene, Views[0].camera);
        CharacterSelectDestroy(&SelectScene);
        CharacterSelectDestroy(&SelectScene);
    }
    WriteBytes(Root() + "/select.lmp", whole);
    unlink((Root() + "/select.lmp").c_str());
    CharacterSelectSetUp(&SelectScene);   // no file at all
    EXPECT_EQ(SelectScene.backdropWorld, nullptr);
    // Puts the lump back after the unlink, so the sample data is left as the test found it.
    WriteBytes(Root() + "/select.lmp", whole);
}

// ---- end sequence ----

TEST_F(SceneTest, EndGameInitLogsItsLumpsInOrderAndLoadsOnce)
{
    PlayerCharacters[0] = 0;
    testing::internal::CaptureStderr();
    InitEndGame();
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(EndGameReady, 1) << log;
    const char *lines[] = {"endgame.txd\n",
                           "Loading 34 chunks from lump file [endgame/endgame_pc.lmp]\n",
                           "Loaded 34 chunks from lump file [endgame/endgame_pc.lmp]\n",
                           "p_endgame.txd\n",
                           "Loading 4 chunks from lump file [endgame/p_endgame_pc.lmp]\n",
                           "Loaded 4 chunks from lump file [endgame/p_endgame_pc.lmp]\n",
                           "Initialising EndGame\n",
                           "Initialised EndGame\n"};
    size_t at = 0;
    for (const char *line : lines) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        // Each search starts behind the previous match, so the lines must come in this order,
        // though other output may stand between them.
        at = found + strlen(line);
    }
    EXPECT_EQ(RpHAnimFrameGetID(EndGameHero.headHierarchy->parentFrame), 4);
    testing::internal::CaptureStderr();
    InitEndGame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    DestroyEndGame();
    DestroyEndGame();
    // Two destroys give one pair of lines, so the second one returned without doing anything.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Destroying EndGame\nDestroyed EndGame\n");
    // the last character's head parts hang on node 16; no character, no scene
    PlayerCharacters[0] = 5;
    InitEndGame();
    ASSERT_EQ(EndGameReady, 1);
    EXPECT_EQ(RpHAnimFrameGetID(EndGameHero.headHierarchy->parentFrame), 16);
    DestroyEndGame();
    // Characters run from 0 to 5, so 6 is the first number without one.
    PlayerCharacters[0] = 6;
    InitEndGame();
    EXPECT_EQ(EndGameReady, 0);
}

TEST(EndGameIdle, WeightsByInterpolatorAndProgress)
{
    // Steps 0 and 4 rest with both weights at zero. Steps 1 to 3 raise, hold and lower the first
    // weight, and 5 to 7 do the same for the second: at progress 0.25, step 1 gives 0.25 and step
    // 3 gives 1 - 0.25 = 0.75.
    struct Case {
        int i;
        float f, a, b;
    } cases[] = {{0, 0.5f, 0, 0}, {4, 0.5f, 0, 0}, {1, 0.25f, 0.25f, 0}, {2, 0.5f, 1, 0}, {3, 0.25f, 0.75f, 0},
                 {5, 0.25f, 0, 0.25f}, {6, 0.5f, 0, 1}, {7, 0.25f, 0, 0.75f}};
    for (const Case &c : cases) {
        // Starting from -1, which is no valid weight, makes a result that was never written fail.
        float a = -1, b = -1;
        EndGameIdleWeights(c.i, c.f, &a, &b);
        EXPECT_FLOAT_EQ(a, c.a) << c.i;
        EXPECT_FLOAT_EQ(b, c.b) << c.i;
    }
}

TEST_F(SceneTest, EndGameAdvancesOnceAFrameAndLoopsItsCameraPath)
{
    PlayerCharacters[0] = 2;
    InitEndGame();
    ASSERT_EQ(EndGameReady, 1);
    // the idle timers run their eight steps in a loop
    for (RpAtomic *timer : EndGameIdleTimers) {
        ASSERT_NE(timer, nullptr);
        ASSERT_EQ(timer->geometry->numInterpolators, 8);
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(timer->geometry->interpolators[i].next, (i + 1) % 8);
    }
    // Both views update within one frame, yet the camera time below may grow by a single
    // FrameSeconds. Advancing per view would double the speed in split screen.
    ViewCount = 2;
    NextFrame();
    for (int v = 0; v < 2; v++) {
        UpdateEndGame(Views[v].camera);
        RenderEndGame(Views[v].camera);
        EXPECT_EQ(RwCameraGetWorld(Views[v].camera), nullptr);
    }
    EXPECT_NEAR(EndGameCameraTime, FrameSeconds, 1e-6f);
    float duration = EndGameCameraAnim->duration;
    // One thousandth before the end, the next frame runs past it by FrameSeconds - 0.001, and the
    // path must carry that remainder over instead of restarting at zero.
    EndGameCameraTime = duration - 0.001f;
    NextFrame();
    UpdateEndGame(Views[0].camera);
    EXPECT_NEAR(EndGameCameraTime, FrameSeconds - 0.001f, 1e-5f);
    // a camera looking straight down leaves the billboard as it stood
    RwFrame *frame = RwCameraGetFrame(Views[0].camera);
    static const RwV3d xAxis = {1, 0, 0};
    // Turned 90 degrees about x, the camera's direction has no horizontal part left. Normalising
    // it for the billboard would divide by zero, which the finite check would catch.
    RwFrameRotate(frame, &xAxis, 90.0f, rwCOMBINEREPLACE);
    RenderEndGame(Views[0].camera);
    const RwMatrix *billboard = RwFrameGetMatrix(EndGameProps[2]->frame);
    EXPECT_TRUE(std::isfinite(billboard->at.x) && std::isfinite(billboard->at.z));
    RwInt32 zTest = 0;
    RwRenderStateGet(rwRENDERSTATEZTESTENABLE, &zTest);
    EXPECT_EQ(zTest, 1);
}

// The crowds' draws: their size and the world the camera is in at the time.
struct CrowdDraw {
    // Four for each crowd member in the draw, which is how the test recognises a crowd's draw
    // later.
    RwInt32 vertices;
    RpWorld *world;
};
static std::vector<CrowdDraw> crowdDraws;
// The draw hook has no parameter for a camera, so the test leaves it here before any drawing
// starts.
static RwCamera *crowdCamera;
static int NoteCrowdDraw(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
                         RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices)
{
    crowdDraws.push_back({numVertices, RwCameraGetWorld(crowdCamera)});
    // Passing the call on keeps the result the null backend would have given, so noting a draw
    // does not alter the rendering.
    return KitNullBackend.im3d(primType, vertices, numVertices, matrix, flags, indices, numIndices);
}

// Each of the 23 splines gets a crowd of small dark spectators standing on
// its points, which cheer once a frame, are drawn in the first world's pass
// and go with the scene.
TEST_F(SceneTest, EndGameCrowdsStandOnTheirSplinesCheerAndAreDrawnInTheFirstPass)
{
    SetUpCrowdAnims();
    PlayerCharacters[0] = 3;
    InitEndGame();
    ASSERT_EQ(EndGameReady, 1);
    for (int i = 0; i < END_GAME_SPLINES; i++) {
        const Crowd &crowd = EndGameCrowds[i];
        int points = RpSplineGetNumControlPoints(EndGameSplines[i]);
        // A spline with more points than a crowd can hold fills the crowd and leaves its remaining
        // points empty.
        ASSERT_EQ(crowd.count, points < CROWD_MEMBERS ? points : CROWD_MEMBERS) << i;
        ASSERT_GT(crowd.count, 1) << i;
        for (int k = 0; k < crowd.count; k++) {
            const CrowdMember &m = crowd.members[k];
            RwV3d at;
            RpSplineGetControlPoint(EndGameSplines[i], k, &at);
            EXPECT_EQ(m.position[0], at.x);
            EXPECT_EQ(m.position[2], at.z);
            // Sizes and colours are checked as ranges because they vary between members.
            EXPECT_TRUE(m.width >= 0.2f && m.width <= 0.25f && m.height >= 0.4f && m.height <= 0.5f) << i << " " << k;
            EXPECT_TRUE(m.colour[0] >= 80 && m.colour[0] <= 100 && m.colour[1] >= 30 && m.colour[1] <= 50 &&
                        m.colour[2] <= 5 && m.colour[3] == 255)
                << i << " " << k;
        }
    }
    Crowd before[END_GAME_SPLINES];
    // A snapshot taken before the frame, to compare each member's frame and timer with afterwards.
    memcpy(before, EndGameCrowds, sizeof(before));
    // A copy of the null backend with one entry replaced. It lives on this function's stack, so it
    // must be deselected before the function returns.
    KitBackend noting = KitNullBackend;
    noting.im3d = NoteCrowdDraw;
    KitBackendSelect(&noting);
    crowdCamera = Views[0].camera;
    crowdDraws.clear();
    ViewCount = 2;
    NextFrame();
    for (int v = 0; v < 2; v++) {
        UpdateEndGame(Views[v].camera);
        // Both views update but only the first renders, so the camera noted above is the one in
        // use for each recorded draw.
        if (v == 0)
            RenderEndGame(Views[v].camera);
    }
    KitBackendSelect(nullptr);
    // every member a frame further on, once however many views draw
    for (int i = 0; i < END_GAME_SPLINES; i++)
        for (int k = 0; k < EndGameCrowds[i].count; k++) {
            const CrowdMember &was = before[i].members[k], &now = EndGameCrowds[i].members[k];
            // Either the member moved to another animation frame or its timer grew by exactly one
            // FrameSeconds. A second advance for the second view would add twice that and fail.
            EXPECT_TRUE(now.frame != was.frame || fabsf(now.timer - was.timer - FrameSeconds) < 1e-6f) << i << " " << k;
        }
    // the rows before the camera are drawn whole, in the first world
    int drawn = 0;
    for (const CrowdDraw &d : crowdDraws)
        if (d.vertices == 4 * EndGameCrowds[0].count) {
            drawn += 1;
            EXPECT_EQ(d.world, EndGameFirstWorld);
        }
    // Without this the loop above would also pass if no crowd had been drawn at all.
    EXPECT_GT(drawn, 0);
    DestroyEndGame();
    for (const Crowd &crowd : EndGameCrowds)
        EXPECT_EQ(crowd.count, 0);
}

TEST_F(SceneTest, CutOrDamagedEndGameLumpsLeaveTheSequenceUnloaded)
{
    PlayerCharacters[0] = 1;
    // The first lump is shared, while the second belongs to character 1, chosen above. Damaging
    // either must stop the sequence from loading.
    for (const char *name : {"/endgame/endgame_pc.lmp", "/endgame/r_endgame_pc.lmp"}) {
        std::string path = Root() + name, whole = ReadWholeFile(path);
        ASSERT_GT(whole.size(), 100u) << name;
        for (const std::string &bytes : DamagedCopies(whole)) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bytes.size()));
            WriteBytes(path, bytes);
            testing::internal::CaptureStderr();
            InitEndGame();
            std::string log = testing::internal::GetCapturedStderr();
            if (!EndGameReady)
                EXPECT_NE(log.find("EndGame not loaded"), std::string::npos) << log;
            else
                EXPECT_EQ(bytes.size(), whole.size());
            NextFrame();
            UpdateEndGame(Views[0].camera);
            RenderEndGame(Views[0].camera);
            DestroyEndGame();
        }
        // Restores this lump before the next one is damaged, so each failure comes from a single
        // bad file.
        WriteBytes(path, whole);
    }
}

// ---- loading screen ----

TEST_F(SceneTest, LoadingScrollWrapsFromAnyStartAndTheRowFollowsIt)
{
    RwV3d half = {0.25f, 0.25f, 0.25f}, centre = {0, 0.25f, 0};
    RpGeometry *box = KitSampleBox(&half, &centre, "refmap", 0.0f);
    LoadingScreenModels[0] = KitSampleSingleAtomicClump(box);
    // The clump's atomic holds its own reference to the geometry, so this gives up only the
    // test's.
    RpGeometryDestroy(box);
    CreateLoadingScreen();
    ASSERT_EQ(LoadingSceneReady, 1);
    LoadingScroll = 0.0f;
    // 128 updates bring the scroll back to exactly 0. A step of 4 / 128 = 1/32 is exact in binary,
    // so no error builds up.
    for (int i = 0; i < 128; i++)
        UpdateLoadingScreen();
    EXPECT_EQ(LoadingScroll, 0.0f);
    // 3.96875 is 4 - 1/32, one such step short of the end, so it lands exactly on 4 and must
    // become 0. From 3.99 the step goes past the end, and 2.5 lies in mid-run.
    for (float start : {3.99f, 3.96875f, 2.5f}) {
        LoadingScroll = start;
        UpdateLoadingScreen();
        EXPECT_GE(LoadingScroll, 0.0f);
        EXPECT_LT(LoadingScroll, 4.0f);
    }
    // The clones stand 4 apart, the same length as the scroll's range, so when it wraps each clone
    // takes its neighbour's place and no jump is seen.
    for (int i = 0; i < LOADING_CLONES; i++)
        EXPECT_FLOAT_EQ(RwFrameGetMatrix(LoadingModelClones[i]->frame)->pos.z, 4.0f * (i - 2) + LoadingScroll);
    // the pulse: trunc(sin(0.1 k) x 100 + 150)
    LoadingPulsePhase = 0.0f;
    UpdateLoadingScreen();
    // First update: sin(0.1) x 100 + 150 = 159.98, cut to 159.
    EXPECT_EQ(LoadingTextColour.alpha, 159);
    for (int k = 2; k <= 16; k++)
        UpdateLoadingScreen();
    // The loop brings the total to 16 updates: sin(1.6) x 100 + 150 = 249.96, cut to 249, near the
    // top of the pulse.
    EXPECT_EQ(LoadingTextColour.alpha, 249);
    DestroyLoadingScreen();
    DestroyLoadingScreen();
    EXPECT_EQ(LoadingSceneReady, 0);
    // The test made this model, so it frees it after the screen is gone and clears the global,
    // which would otherwise point at freed memory.
    RpClumpDestroy(LoadingScreenModels[0]);
    LoadingScreenModels[0] = nullptr;
}

TEST_F(SceneTest, LoadingRenderRestoresTheCameraAndShowsAFrameWithoutItsScene)
{
    LoadingScreenMode = 2;
    // Distinct values for the far and fog planes, so that any the render sets for itself and
    // leaves behind would be noticed.
    MainCamera->farPlane = 500.0f;
    MainCamera->fogPlane = 50.0f;
    RenderLoadingScreen();   // no scene yet: the black frame
    CreateLoadingScreen();
    UpdateLoadingScreen();
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)(intptr_t)rwCULLMODECULLBACK);
    RenderLoadingScreen();
    EXPECT_FLOAT_EQ(MainCamera->farPlane, 500.0f);
    EXPECT_FLOAT_EQ(MainCamera->fogPlane, 50.0f);
    EXPECT_EQ(RwCameraGetWorld(MainCamera), nullptr);
    RwInt32 cull = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    EXPECT_EQ(cull, rwCULLMODECULLBACK);
    // the character's body turns white also without a portrait camera
    RwV3d half = {0.25f, 0.25f, 0.25f}, centre = {0, 0.25f, 0};
    RpGeometry *box = KitSampleBox(&half, &centre, "refmap", 0.0f);
    RpClump *clump = KitSampleSingleAtomicClump(box);
    RpGeometryDestroy(box);
    // Everything starts as zero, so the render meets a character with one skinned part and the
    // rest null.
    AntModel character{};
    character.skinnedParts[0] = ClumpGetFirstAtomic(clump);
    static const uint8_t tint[4] = {40, 40, 40, 255};
    // A dark start makes the later 255 proof that the render itself whitened the material.
    AtomicSetMaterialColour(character.skinnedParts[0], tint);
    LoadingPosedModel = &character;
    RwCamera *portrait = PortraitCamera;
    PortraitCamera = nullptr;
    RenderLoadingScreen();
    PortraitCamera = portrait;
    // The global points at a local object, so it is cleared before that object goes out of scope.
    LoadingPosedModel = nullptr;
    EXPECT_EQ(MaterialGrey(character.skinnedParts[0]), 255);
    // Freed only after the colour check, which still reads the atomic through the character.
    RpClumpDestroy(clump);
    LoadingScreenMode = 0;
}
