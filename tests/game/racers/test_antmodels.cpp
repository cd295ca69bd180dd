// The ant character models: the sample lump read back (counts, log lines,
// node counts), each character's parts, skeleton and channels, the black
// body texture, what the render operations draw, teardown, and lump files
// that are hostile (wrong counts, truncated, missing); under Xvfb an ant
// drawn through OpenGL.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitbackend.h"
#include "plat.h"

#include "racers/antmodels.h"
#include "base/gamestate.h"
#include "base/rendertools.h"
#include "base/racers.h"
#include "shell/mainloop.h"

#include "glrender_fixture.h"
#include "scene3d.h"
#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::string lumpRoot;   // sample data with kivo.lmp, made once for the program

const std::string &SampleRoot()
{
    if (lumpRoot.empty()) {
        lumpRoot = MakeScratchFolder("ants");
        EXPECT_TRUE(WriteSampleData(lumpRoot));
    }
    return lumpRoot;
}

std::vector<char> SampleLump()
{
    std::string bytes = ReadWholeFile(SampleRoot() + "/kivo.lmp");
    return std::vector<char>(bytes.begin(), bytes.end());
}

void WriteLump(const std::string &path, const std::vector<char> &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

int32_t &WordAt(std::vector<char> &bytes, size_t offset) { return *(int32_t *)&bytes[offset]; }

// The offset of the clump count: after the two counts and the animation chunks.
size_t ClumpCountOffset(const std::vector<char> &bytes, int animations)
{
    size_t at = 8;
    for (int i = 0; i < animations; i++)
        at += 12 + *(const uint32_t *)&bytes[at + 4];
    return at;
}

int HierarchyCount(const AntModel &m)
{
    const RpHAnimHierarchy *const *groups[] = {m.fullChannels, m.upperChannels, m.region6Channels, m.region8Channels,
                                               m.region4Channels, m.outputRegions, m.blendFull, m.blendUpper};
    const int sizes[] = {12, 21, 6, 6, 2, 5, 2, 2};
    int n = (m.baseHierarchy != nullptr) + (m.outputHierarchy != nullptr) + (m.region5Channel != nullptr);
    for (int g = 0; g < 8; g++)
        for (int i = 0; i < sizes[g]; i++)
            n += groups[g][i] != nullptr;
    return n;
}

struct AntModels : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(chdir(SampleRoot().c_str()), 0);
        PermTexDictionary = RwTexDictionaryCreate();
        for (const char *name : {"black", "pellskin", "rillaskin", "dovraskin", "gosselskin", "velkorskin", "hanrikskin"})
            RwTexDictionaryAddTexture(PermTexDictionary, Solid(name, {90, 60, 30, 255}));
    }
    void TearDown() override
    {
        for (AntModel &model : ::AntModels)
            AntModelDestroy(&model);
        AntLumpRelease();
        RwTexDictionaryDestroy(PermTexDictionary);
        PermTexDictionary = nullptr;
        EXPECT_EQ(chdir("/"), 0);
    }
    void LoadAndSetUp()
    {
        ASSERT_EQ(LoadAntLumpFile("kivo.lmp"), 98 * 65536 + 42);
        for (int n = 0; n < ANT_CHARACTERS; n++)
            AntModelSetUp(&::AntModels[n], n);
    }
};

TEST_F(AntModels, TheSampleLumpReadsBackWithItsLogLines)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadAntLumpFile("kivo.lmp"), 6422570);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Loading 98 animations from lump file [kivo.lmp]\nLoading 42 models from lump file [kivo.lmp]\n"),
              std::string::npos)
        << log;
    for (int i = 0; i < ANT_ANIMATIONS; i++)
        EXPECT_EQ(AntAnimations[i] != nullptr, i < 98) << i;
    for (int i = 0; i < ANT_CLUMPS; i++)
        EXPECT_EQ(AntClumps[i] != nullptr, i < 42) << i;
    // each animation has two keyframes a node of the channels that play it
    const struct { int index, nodes; } animations[] = {{0, 9}, {32, 9}, {89, 9}, {2, 6}, {97, 6},
                                                        {48, 2}, {93, 2}, {73, 1}, {57, 1}, {81, 1}, {10, 9}};
    for (auto a : animations)
        EXPECT_EQ(AntAnimations[a.index]->numFrames, 2 * a.nodes) << a.index;
    // the textures of the body resolved in the permanent dictionary, which is current only while reading
    RpAtomic *body = ClumpGetFirstAtomic(AntClumps[0]);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->geometry->matList.materials[1]->texture, nullptr);
    EXPECT_STREQ(body->geometry->matList.materials[1]->texture->name, "pellskin");
    EXPECT_EQ(RwTexDictionaryGetCurrent(), nullptr);
}

// The first load gives every one of the eight racers a whole model of its
// own; racers 6 and 7, beyond the six characters, ride characters 0 and 1.
TEST_F(AntModels, EveryRacerOfAFullGridHasAnAntToSeat)
{
    RwTexDictionaryAddTexture(PermTexDictionary, Solid("shadow", {0, 0, 0, 255}));
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadAntLumpFile("kivo.lmp"), 98 * 65536 + 42);
    SetUpRacerAntModels();
    testing::internal::GetCapturedStderr();
    const int characters[RACER_COUNT_MAX] = {0, 1, 2, 3, 5, 4, 0, 1};
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        ASSERT_NE(Ants[i].model, nullptr) << i;
        EXPECT_TRUE(AntModelComplete(Ants[i].model)) << i;
        EXPECT_NE(Ants[i].model->rootFrame, nullptr) << i;
        EXPECT_EQ(Ants[i].model->type, characters[i]) << i;
        for (int j = 0; j < i; j++)
            EXPECT_NE(Ants[i].model->rootFrame, Ants[j].model->rootFrame) << i << " " << j;
    }
    for (Ant &ant : Ants) {
        ant.model = nullptr;
        ant.shadow.texture = nullptr;
    }
}

TEST_F(AntModels, EveryCharacterGetsItsPartsSkeletonAndChannels)
{
    LoadAndSetUp();
    for (int n = 0; n < ANT_CHARACTERS; n++) {
        SCOPED_TRACE(n);
        const AntModel &m = ::AntModels[n];
        EXPECT_EQ(m.type, n);
        EXPECT_EQ(m.ready, 1);
        EXPECT_EQ(HierarchyCount(m), 59);
        ASSERT_NE(m.baseHierarchy, nullptr);
        EXPECT_EQ(m.baseHierarchy->numNodes, 9);
        EXPECT_EQ(m.fullChannels[11]->numNodes, 9);
        EXPECT_EQ(m.upperChannels[20]->numNodes, 6);
        EXPECT_EQ(m.region6Channels[5]->numNodes, 2);
        EXPECT_EQ(m.region8Channels[0]->numNodes, 2);
        EXPECT_EQ(m.region4Channels[1]->numNodes, 1);
        EXPECT_EQ(m.region5Channel->numNodes, 1);
        const int sizes[5] = {6, 2, 2, 1, 1};
        for (int r = 0; r < 5; r++)
            EXPECT_EQ(m.outputRegions[r]->numNodes, sizes[r]) << r;
        // both body parts follow the output pose; the morph attachments hang on the hands
        EXPECT_EQ(m.skinnedParts[0]->skinHierarchy, m.outputHierarchy);
        EXPECT_EQ(m.skinnedParts[1]->skinHierarchy, m.outputHierarchy);
        EXPECT_EQ(RpHAnimFrameGetID(RwFrameGetParent(RpAtomicGetFrame(m.morphAttachments[0]))), 7);
        EXPECT_EQ(RpHAnimFrameGetID(RwFrameGetParent(RpAtomicGetFrame(m.morphAttachments[1]))), 9);
        EXPECT_EQ(RwFrameGetParent(RpAtomicGetFrame(m.extraPart)), m.rootFrame);
        // animations by column: A for 0-2, B for 3-5
        bool b = n >= 3;
        EXPECT_EQ(m.fullChannels[0]->currentAnim, AntAnimations[b ? 32 : 0]);
        EXPECT_EQ(m.upperChannels[3]->currentAnim, AntAnimations[b ? 38 : 6]);
        EXPECT_EQ(m.region8Channels[4]->currentAnim, AntAnimations[b ? 80 : 78]);
        EXPECT_EQ(m.region5Channel->currentAnim, AntAnimations[b ? 81 : 57]);
        EXPECT_EQ(m.outputHierarchy->currentAnim, nullptr);
        EXPECT_EQ(m.blendUpper[1]->currentAnim, nullptr);
        // the seven parts are prelit grey; the attachments morph from the first shape to the second in a second
        const RpAtomic *parts[7] = {m.skinnedParts[0], m.skinnedParts[1], m.altParts[0],      m.altParts[1],
                                    m.morphAttachments[0], m.morphAttachments[1], m.extraPart};
        for (const RpAtomic *part : parts) {
            ASSERT_NE(part, nullptr);
            const RwRGBA &c = part->geometry->preLitLum[0];
            EXPECT_TRUE(c.red == 64 && c.green == 64 && c.blue == 64 && c.alpha == 255);
        }
        const RpGeometry *g = m.morphAttachments[0]->geometry;
        ASSERT_EQ(g->numInterpolators, 1);
        EXPECT_EQ(g->interpolators[0].startMorphTarget, 0);
        EXPECT_EQ(g->interpolators[0].endMorphTarget, 1);
        EXPECT_FLOAT_EQ(g->interpolators[0].time, 1.0f);
        EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(m.morphAttachments[1]), 0);
    }
    // models 6 and 7 stay empty; destroying and drawing them does nothing
    for (int n = 6; n < 8; n++) {
        EXPECT_EQ(::AntModels[n].ready, 0);
        EXPECT_EQ(HierarchyCount(::AntModels[n]), 0);
        AntModelRenderPart(&::AntModels[n], 0);
        AntModelDestroy(&::AntModels[n]);
    }
}

TEST_F(AntModels, TheBodyTurnsBlackAndBack)
{
    LoadAndSetUp();
    for (int n = 0; n < ANT_CHARACTERS; n++) {
        SCOPED_TRACE(n);
        AntModel *m = &::AntModels[n];
        int target = n == 5 ? 2 : 1;
        RpMaterial **materials = m->skinnedParts[0]->geometry->matList.materials;
        EXPECT_EQ(AntModelIsBlack(m), 0);
        AntModelUseBlackTexture(m, 1);
        EXPECT_EQ(AntModelIsBlack(m), 1);
        EXPECT_STREQ(materials[target]->texture->name, "black");
        EXPECT_STRNE(materials[target - 1]->texture->name, "black");
        AntModelUseBlackTexture(m, 0);
        EXPECT_EQ(AntModelIsBlack(m), 0);
        EXPECT_EQ(materials[target]->texture, materials[target - 1]->texture);
    }
    // a material without a texture is not black; an empty model has no body material
    RpMaterialSetTexture(::AntModels[0].skinnedParts[0]->geometry->matList.materials[1], nullptr);
    EXPECT_EQ(AntModelIsBlack(&::AntModels[0]), 0);
    AntModelUseBlackTexture(&::AntModels[6], 1);
    EXPECT_EQ(AntModelIsBlack(&::AntModels[6]), 0);
}

TEST_F(AntModels, WithoutBlackInThePermanentDictionaryTheGameEnds)
{
    LoadAndSetUp();
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = RwTexDictionaryCreate();
    EXPECT_EXIT(AntModelUseBlackTexture(&::AntModels[1], 1), testing::ExitedWithCode(1),
                "=== BLACK TEXTURE NOT FOUND IN PERMDIC ===");
}

TEST_F(AntModels, TheRenderOperationsDrawTheirAtomicsOnlyWhenReady)
{
    LoadAndSetUp();
    KitBackendSelect(&KitNullBackend);
    RwCamera *camera = MakeCamera(320, 240);
    SetLens(camera);
    PlaceCamera(camera, {0.0f, 0.5f, -3.0f});
    AntModel *m = &::AntModels[3];
    auto drawn = [&](void (*draw)(AntModel *, int), int part) {
        KitRenderStatsReset();
        EXPECT_TRUE(RwCameraBeginUpdate(camera));
        draw(m, part);
        RwCameraEndUpdate(camera);
        return KitRenderStatsGet()->atomics;
    };
    auto body = [](AntModel *model, int) { AntModelRenderBody(model); };
    EXPECT_EQ(drawn(AntModelRenderPart, 0), 3);
    EXPECT_EQ(drawn(AntModelRenderPart, 1), 1);
    EXPECT_EQ(drawn(AntModelRenderAlt, 0), 1);
    EXPECT_EQ(drawn(AntModelRenderAlt, 1), 1);
    EXPECT_EQ(drawn(body, 0), 1);
    m->ready = 0;
    EXPECT_EQ(drawn(AntModelRenderPart, 0), 0);
    EXPECT_EQ(drawn(AntModelRenderAlt, 1), 0);
    EXPECT_EQ(drawn(body, 0), 0);
    DestroyCamera(camera);
}

TEST_F(AntModels, SettingUpAgainAndDestroyingLeaveNothingBehind)
{
    LoadAndSetUp();
    AntModelSetUp(&::AntModels[2], 2);   // over a built model
    EXPECT_EQ(::AntModels[2].ready, 1);
    EXPECT_EQ(HierarchyCount(::AntModels[2]), 59);
    AntModelDestroy(&::AntModels[2]);
    AntModel zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(memcmp(&::AntModels[2], &zero, sizeof(zero)), 0);
    AntModelDestroy(&::AntModels[2]);
}

TEST_F(AntModels, ASubLumpCountOtherThanTwoEndsTheGame)
{
    std::vector<char> bytes = SampleLump();
    WordAt(bytes, 0) = 3;
    std::string path = MakeScratchFile("three.lmp");
    WriteLump(path, bytes);
    EXPECT_EXIT(LoadAntLumpFile(path.c_str()), testing::ExitedWithCode(253),
                "ANT LOAD ERROR: there should be 2 lump files in .*three\\.lmp(.|\n)*exiting kivo racing with exit\\(-3\\)");
}

TEST_F(AntModels, HostileLumpFilesReadWhatFitsAndTheModelsCope)
{
    std::vector<char> sample = SampleLump();
    size_t clumpCount = ClumpCountOffset(sample, 98);
    ASSERT_EQ(WordAt(sample, clumpCount), 42);
    struct Case {
        const char *name;
        int animations, clumps;   // the counts written (-1 keeps the sample's)
        size_t keep;              // bytes kept (0: all)
        int result;
        int ready;
        const char *line;
    } cases[] = {
        // one animation too many: the search runs past the clump count and no clump is read
        {"desync", 99, -1, 0, 98 << 16, 0, "character 0 has no skinned body parts"},
        // counts beyond the tables: the tables fill and the rest is not read
        {"beyond", 200, 100, 0, 98 << 16, 0, "gives 200 animations, only 128 are kept"},
        {"clumps", -1, 100, 0, (98 << 16) + 42, 1, "gives 100 models, only 64 are kept"},
        {"negative", -5, -1, 0, 0, 0, "Loading -5 animations"},
        // cut inside the last clump: the others are there
        {"truncated", -1, -1, sample.size() - 100, (98 << 16) + 41, 1, "Loading 42 models"},
        {"cut in the clumps", -1, -1, clumpCount + 300, 98 << 16, 0, "Loading 42 models"},
        {"counts only", -1, -1, 6, 0, 0, "Loading 0 animations"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = sample;
        if (c.animations != -1)
            WordAt(bytes, 4) = c.animations;
        if (c.clumps != -1)
            WordAt(bytes, clumpCount) = c.clumps;
        if (c.keep)
            bytes.resize(c.keep);
        std::string path = MakeScratchFile("hostile.lmp");
        WriteLump(path, bytes);
        testing::internal::CaptureStderr();
        int result = LoadAntLumpFile(path.c_str());
        AntModelSetUp(&::AntModels[0], 0);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(::AntModels[0].ready, c.ready);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        AntModelRenderPart(&::AntModels[0], 0);
        AntModelDestroy(&::AntModels[0]);
        AntLumpRelease();
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadAntLumpFile("nothere.lmp"), 0);
    EXPECT_EQ(LoadAntLumpFile(nullptr), 0);
    AntModelSetUp(&::AntModels[4], 4);
    AntModelSetUp(&::AntModels[5], 9);   // no such character
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Could not open [nothere.lmp]"), std::string::npos) << log;
    EXPECT_NE(log.find("character 9 has no skinned body parts"), std::string::npos) << log;
    EXPECT_EQ(::AntModels[4].ready, 0);
}

// The fuzz target's seeds are lumps the reader takes whole: the sample and a
// small one of two animations and two clumps. TARNWICK_WRITE_FUZZ_SEEDS=1
// refreshes the sample seed.
TEST_F(AntModels, TheFuzzSeedsReadWhole)
{
    std::string folder = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/antlump";
    if (PlatSetting("WRITE_FUZZ_SEEDS"))
        WriteLump(folder + "/kivo.lmp", SampleLump());
    EXPECT_EQ(LoadAntLumpFile((folder + "/kivo.lmp").c_str()), 6422570);
    AntLumpRelease();
    EXPECT_EQ(LoadAntLumpFile((folder + "/small.lmp").c_str()), 2 * 65536 + 2);
}

// An ant drawn through OpenGL in the pose of its first running keyframe: its
// body (the skin's brown under the grey prelight) shows where the camera puts
// the thorax, and the background shows beside it.
struct GLRenderAnts : GLRender {};

TEST_F(GLRenderAnts, AnAntIsDrawn)
{
    ASSERT_EQ(chdir(SampleRoot().c_str()), 0);
    PermTexDictionary = RwTexDictionaryCreate();
    ASSERT_EQ(LoadAntLumpFile("kivo.lmp"), 6422570);
    AntModel *m = &::AntModels[0];
    AntModelSetUp(m, 0);
    ASSERT_EQ(m->ready, 1);
    SetLens(camera);
    PlaceCamera(camera, {0.0f, 0.6f, -2.0f});
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    ClearAll(0, 0, 255);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    AntModelRenderPart(m, 0);
    AntModelRenderPart(m, 1);
    RwCameraEndUpdate(camera);
    Show();
    RwV3d thorax = m->outputHierarchy->matrices[1].pos;
    float x, y;
    ScreenOf(camera, thorax, &x, &y);
    ASSERT_GT(x, 10.0f);
    ASSERT_LT(x, GL_TEST_WIDTH - 10.0f);
    const RwUInt8 *p = Pixel((int)x, (int)y);
    EXPECT_FALSE(PixelIs(p, 0, 0, 255, 10)) << "no ant at the thorax";
    EXPECT_TRUE(PixelIs(Pixel(5, 5), 0, 0, 255));
    AntModelDestroy(m);
    AntLumpRelease();
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
    RwFrame *frame = RwCameraGetFrame(camera);   // the fixture's camera gave up its frame to PlaceCamera
    RwCameraSetFrame(camera, nullptr);
    RwFrameDestroy(frame);
    EXPECT_EQ(chdir("/"), 0);
}

}   // namespace
