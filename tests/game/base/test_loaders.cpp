// The asset loaders against the sample data and small hand-made files: each
// loader's success and error lines in the debug log and the load log, the
// world path rewrite, matrix lists and their capacity, power.lmp and its
// model sets, interface models in the dynoram pool, "fnt" images and the
// menu model's placement.
#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include "kit.h"
#include "kitplugins.h"
#include "kitsample.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "frontend/menumodel.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/trackpics.h"
#include "base/challenge.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "racers/vehicle.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Runs the sample-data writer into a scratch folder and works from there.
struct Loaders : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = MakeScratchFolder("loaders");
        ASSERT_TRUE(WriteSampleData(dir));
        ASSERT_EQ(chdir(dir.c_str()), 0);
        memset(LoadLog, 0, sizeof(LoadLog));
        ScreenWidth = 640;
        ScreenHeight = 480;
    }
    void TearDown() override
    {
        DestroyPowerupModels();
        EXPECT_EQ(chdir("/"), 0);
        EXPECT_TRUE(RemoveFolder(dir));
    }
};

// Writes objects to a file with the kit's writers (and raw bytes between them).
struct FileWriter {
    RwStream *stream;
    explicit FileWriter(const char *path) : stream(RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path)) {}
    ~FileWriter() { RwStreamClose(stream, nullptr); }
    void Int(RwInt32 v) { RwStreamWrite(stream, &v, 4); }
};

std::string Captured(void) { return testing::internal::GetCapturedStderr(); }

// A load-log line holds at most LOAD_LOG_LINE_BYTES - 1 characters of its text.
std::string LogLine(const char *text) { return std::string(text).substr(0, LOAD_LOG_LINE_BYTES - 1); }

TEST_F(Loaders, DffLinesAndAForeignChunkFirst)
{
    testing::internal::CaptureStderr();
    RpClump *clump = LoadDff("intface/tick.dff", nullptr);
    std::string out = Captured();
    ASSERT_NE(clump, nullptr);
    EXPECT_NE(out.find("Loaded dff: intface/tick.dff (version = 33002)\n"), std::string::npos) << out;
    EXPECT_STREQ(LoadLog[0], "Loaded dff: intface/tick.dff\n");
    RpClumpDestroy(clump);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadDff("intface/none.dff", nullptr), nullptr);
    out = Captured();
    EXPECT_NE(out.find("\n ** UNABLE TO LOAD DFF: intface/none.dff **\n\n"), std::string::npos) << out;
    EXPECT_STREQ(LoadLog[0], "** UNABLE TO LOAD DFF: intface/none.dff **\n\n");
    EXPECT_EQ(LoadDff(nullptr, nullptr), nullptr);

    {
        FileWriter w("late.dff");
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        RwMatrixStreamWrite(&m, w.stream);
        RpClump *sample = KitSampleClump();
        RpClumpStreamWrite(sample, w.stream);
        RpClumpDestroy(sample);
    }
    clump = LoadDff("late.dff", nullptr);
    ASSERT_NE(clump, nullptr);
    EXPECT_EQ(RpClumpGetNumAtomics(clump), 2);
    RpClumpDestroy(clump);
}

TEST_F(Loaders, BspLinesAndThePathRewrite)
{
    testing::internal::CaptureStderr();
    RpWorld *world = LoadBsp("tracks/bsps/oval.bsp", nullptr);
    std::string out = Captured();
    ASSERT_NE(world, nullptr);
    RpWorldDestroy(world);
    EXPECT_NE(out.find("Loaded bsp: tracks/bsps/oval.bsp (version = 33002)\n"), std::string::npos) << out;
    EXPECT_STREQ(LoadLog[0], "Loaded bsp: tracks/bsps/oval.bsp\n");

    struct Case {
        RpWorld *(*load)(char *, const char *);
        const char *loaded;
    } cases[] = {{LoadBspPc, "Loaded bsp: TRACKS/PCBSPS/OVAL.BSP\n"},
                 {LoadBspLowDetail, "Loaded bsp: TRACKS/LOWPCBSPS/OVAL.BSP\n"}};
    for (const Case &c : cases) {
        char path[] = "tracks/bsps/oval.bsp";
        world = c.load(path, nullptr);
        ASSERT_NE(world, nullptr) << c.loaded;
        RpWorldDestroy(world);
        EXPECT_STREQ(LoadLog[0], c.loaded);
        EXPECT_STREQ(path, "TRACKS/BSPS/OVAL.BSP");
    }

    // no "BSPS", and a rewritten path longer than 63 characters
    char plain[] = "tracks/oval.bsp";
    char longPath[] = "tracks/bsps/a_name_long_enough_to_pass_sixty_three_characters_x.bsp";
    for (char *path : {plain, longPath}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadBspPc(path, nullptr), nullptr);
        out = Captured();
        EXPECT_NE(out.find("ERROR: Loading bsp ["), std::string::npos) << out;
        EXPECT_EQ(out.find("Loaded bsp"), std::string::npos);
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadBsp("tracks/none.bsp", nullptr), nullptr);
    out = Captured();
    EXPECT_NE(out.find("ERROR: Loading bsp, could not open stream [tracks/none.bsp]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: Loading bsp [tracks/none.bsp], Could not find world chunk\n"), std::string::npos);
    EXPECT_EQ(LoadLog[0], LogLine("ERROR: Loading bsp [tracks/none.bsp],Colud not find world chunk\n"));
    EXPECT_EQ(LoadLog[1], LogLine("ERROR: Loading bsp, could not open stream [tracks/none.bsp]\n"));

    // a file without a world: only the chunk lines
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadBsp("leaves.mts", nullptr), nullptr);
    out = Captured();
    EXPECT_EQ(out.find("could not open stream"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: Loading bsp [leaves.mts], Could not find world chunk\n"), std::string::npos);
}

TEST_F(Loaders, MatrixListsCountAndStopAtTheCapacity)
{
    static RwMatrix leaves[LEAF_BORDER_LEAVES + 1];
    leaves[LEAF_BORDER_LEAVES].pos.x = 99.0f;
    testing::internal::CaptureStderr();
    int32_t count = -1;
    EXPECT_EQ(LoadMatrixList("leaves.mts", leaves, LEAF_BORDER_LEAVES, &count), 1);
    EXPECT_EQ(count, LEAF_BORDER_LEAVES);
    std::string out = Captured();
    EXPECT_NE(out.find("Loaded MTS: leaves.mts,7744 (version = 33002)\n"), std::string::npos) << out;
    EXPECT_STREQ(LoadLog[0], "Loaded MTS: leaves.mts,7744 (version = 33002)\n");
    // the leaves stand on a rectangle in the camera's plane, inside its view at 8.5 units
    for (int i = 0; i < LEAF_BORDER_LEAVES; i++) {
        const RwV3d &p = leaves[i].pos;
        EXPECT_EQ(p.z, 0.0f) << i;
        int side = fabsf(p.x) >= 3.8f && fabsf(p.x) <= 4.2f && fabsf(p.y) <= 3.1f;
        int edge = fabsf(p.y) >= 2.8f && fabsf(p.y) <= 3.1f && fabsf(p.x) <= 4.2f;
        EXPECT_TRUE(side || edge) << i << ": " << p.x << ", " << p.y;
    }
    EXPECT_EQ(leaves[LEAF_BORDER_LEAVES].pos.x, 99.0f);

    {
        FileWriter w("three.mts");
        for (int i = 0; i < 3; i++) {
            RwMatrix m;
            RwMatrixSetIdentity(&m);
            m.pos.x = (RwReal)i;
            RwMatrixStreamWrite(&m, w.stream);
        }
    }
    RwMatrix three[3];
    EXPECT_EQ(LoadMatrixList("three.mts", three, 3, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(LoadLog[0], "Loaded MTS: three.mts,192 (version = 33002)\n");
    EXPECT_EQ(three[2].pos.x, 2.0f);

    // more matrices than room: the first two are read, nothing past them is written
    RwMatrix two[3];
    two[2].pos.x = -7.0f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadMatrixList("three.mts", two, 2, &count), 1);
    EXPECT_EQ(count, 2);
    out = Captured();
    EXPECT_NE(out.find("ERROR: MTS file [three.mts] holds more than 2 matrices\n"), std::string::npos) << out;
    EXPECT_EQ(two[1].pos.x, 1.0f);
    EXPECT_EQ(two[2].pos.x, -7.0f);
    EXPECT_STREQ(LoadLog[0], "Loaded MTS: three.mts,128 (version = 33002)\n");

    // no Matrix chunk at all, and no file: 0 and no line
    memset(LoadLog, 0, sizeof(LoadLog));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadMatrixList("splines/loop.spl", three, 3, &count), 0);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(LoadMatrixList("none.mts", three, 3, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LoadMatrixList("none.mts", three, 3, nullptr), 0);
    out = Captured();
    EXPECT_EQ(out.find("Loaded MTS"), std::string::npos);
    EXPECT_STREQ(LoadLog[0], "");
}

TEST_F(Loaders, DictionarySplineAndAnimationLines)
{
    testing::internal::CaptureStderr();
    RwTexDictionary *dict = LoadTextureDictionary("textures/sample.txd");
    RwTexDictionary *none = LoadTextureDictionary("textures/none.txd");
    RpSpline *spline = LoadSpline("splines/loop.spl");
    RpSpline *noSpline = LoadSpline("leaves.mts");
    RpHAnimAnimation *anim = LoadAnimation("anims/turn.anm");
    RpHAnimAnimation *noAnim = LoadAnimation("anims/none.anm");
    RpHAnimAnimation *wrongAnim = LoadAnimation("leaves.mts");
    std::string out = Captured();
    EXPECT_NE(dict, nullptr);
    EXPECT_EQ(none, nullptr);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->numCtrlPoints, 8);
    EXPECT_EQ(noSpline, nullptr);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->numFrames, 3);
    EXPECT_EQ(noAnim, nullptr);
    EXPECT_EQ(wrongAnim, nullptr);
    const char *lines[] = {
        "Loaded texture dictionary: textures/sample.txd\n",
        "Unable to load texture dictionary: textures/none.txd\n",
        "Loaded spline: splines/loop.spl\n",
        "Unable to load spline: leaves.mts\n",
        "anim stream opened\nLoaded animation: anims/turn.anm\n",
        "LOAD ANM ERROR: could not open stream\nUnable to load animation: anims/none.anm\n",
        "anim stream opened\nUnable to load animation: leaves.mts\n",
    };
    size_t at = 0;
    for (const char *line : lines) {
        size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << out;
        if (found != std::string::npos)
            at = found;
    }
    // the quiet loader writes no line of its own
    testing::internal::CaptureStderr();
    RwTexDictionary *quiet = LoadTextureDictionaryQuiet("textures/sample.txd");
    EXPECT_EQ(LoadTextureDictionaryQuiet("textures/none.txd"), nullptr);
    out = Captured();
    EXPECT_NE(quiet, nullptr);
    EXPECT_EQ(out.find("texture dictionary"), std::string::npos) << out;
    RwTexDictionaryDestroy(dict);
    RwTexDictionaryDestroy(quiet);
    RpSplineDestroy(spline);
    RpHAnimAnimationDestroy(anim);
}

TEST_F(Loaders, PluginsAndImageFormats)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(AttachPlugins(), 1);
    std::string out = Captured();
    int reached = 0;
    for (size_t at = out.find("REACHED "); at != std::string::npos; at = out.find("REACHED ", at + 1))
        reached++;
    EXPECT_EQ(reached, 12) << out;

    KitImageFormatsClear();
    ASSERT_EQ(RegisterImageFormats(), 1);
    testing::internal::CaptureStderr();
    RwImage *image = RwImageRead("fonts/digits.fnt");
    out = Captured();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(out.find("Read image [fonts/digits.fnt] (16 x 8 x 32)\n"), std::string::npos) << out;

    testing::internal::CaptureStderr();
    EXPECT_EQ(RwImageWrite(image, "copy.fnt"), image);
    EXPECT_EQ(FntImageWrite(image, "nofolder/deeper/copy.fnt"), nullptr);
    out = Captured();
    EXPECT_NE(out.find("Wrote image [copy.fnt] (16 x 8 x 32)\n"), std::string::npos) << out;
    RwImage *again = FntImageRead("copy.fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(memcmp(again->cpPixels, image->cpPixels, (size_t)image->stride * image->height), 0);
    EXPECT_EQ(FntImageRead("leaves.mts"), nullptr);
    RwImageDestroy(again);
    RwImageDestroy(image);
    KitImageFormatsClear();
}

// The number of triangles of a clump's first atomic.
int Triangles(const RpClump *clump) { return clump && clump->atomics ? clump->atomics->geometry->numTriangles : -1; }

// The environment map and texture of a clump's first material.
const RpMatFXSlot *FirstEnvMap(RpClump *clump)
{
    RpMaterial *material = ClumpGetFirstMaterial(clump);
    return material && RpMatFXMaterialGetEffects(material) == rpMATFXEFFECTENVMAP
               ? RpMatFXMaterialGetSlot(material, rpMATFXSLOTENV)
               : nullptr;
}

TEST_F(Loaders, PowerModelSets)
{
    // the permanent dictionary's reflection map and menu texture
    PermTexDictionary = RwTexDictionaryCreate();
    RwRGBA grey = {128, 128, 128, 255};
    RwTexture *refmap = KitSampleChecker("refmap", 16, grey, grey), *effects0 = KitSampleChecker("effects0", 16, grey, grey);
    RwTexDictionaryAddTexture(PermTexDictionary, refmap);
    RwTexDictionaryAddTexture(PermTexDictionary, effects0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPowerupModels("power.lmp"), 1);
    std::string out = Captured();
    // the start signal and the challenge menu model shine with the reflection
    // map (on their textured materials: the sample start signal has none)
    EXPECT_TRUE(RpMatFXAtomicQueryEffects(StartSignalModels[0]->atomics));
    EXPECT_FALSE(RpMatFXAtomicQueryEffects(StartSignalModels[1]->atomics));
    const RpMatFXSlot *env = FirstEnvMap(ChallengeMenuModel);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, refmap);
    EXPECT_FLOAT_EQ(env->coefficient, 0.3f);
    // the menu model takes colour preset 0 with the menu texture
    RpMaterial *menu = ClumpGetFirstMaterial(ChallengeMenuModel);
    EXPECT_EQ(menu->texture, effects0);
    EXPECT_EQ(menu->color.red, 48);
    EXPECT_EQ(menu->color.alpha, 255);
    EXPECT_NE(out.find("Loading 23 powerup models from lump file [power.lmp]\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    // the models the race draws have normals and take the course's lights:
    // closed boxes (twelve triangles), but the held shield a plate of four
    // boxes, the halo a flat ring and the shots, the smoke bomb and the
    // shield bubble balls; the pick-up box and the bubble morph between two
    // shapes; the other models are panels of 1 + i mod 3 quads (two
    // triangles each)
    for (RpClump *c : PowerPickupModels)
        EXPECT_EQ(Triangles(c), 12);
    for (RpClump *c : {PowerPickupModels[0], PowerBugModels[0], PowerModelsA[0], PowerModelsB[0], PowerModelsC[0],
                       PowerModelsD[0], PowerModelsE[0], PowerModelsF[0], PowerModelsG[0], PowerModelsH[0],
                       PowerModelsI[0], PowerModelsJ[0]}) {
        const RpGeometry *g = c->atomics->geometry;
        EXPECT_TRUE(RpGeometryGetFlags(g) & rpGEOMETRYNORMALS);
        EXPECT_TRUE(RpGeometryGetFlags(g) & rpGEOMETRYLIGHT);
    }
    for (RpClump *c : {PowerModelsE[0], PowerModelsG[0], PowerModelsH[0], PowerModelsI[0], PowerModelsJ[0]})
        EXPECT_EQ(Triangles(c), 12);
    EXPECT_EQ(Triangles(PowerModelsA[0]), 48);
    EXPECT_EQ(Triangles(PowerModelsB[0]), 64);
    for (RpClump *c : {PowerBugModels[0], PowerModelsC[0], PowerModelsD[0], PowerModelsF[0]})
        EXPECT_EQ(Triangles(c), 224);
    // A running shield's bubble as the race draws it once grown (0.7 above
    // the holder's origin, 0.5 behind it, scaled 1.5 x 1.75) is a ball round
    // the sample kart: the kart's body box lies inside every face, and no
    // part of it reaches 0.8 from the box's middle, so the cameras that
    // follow the kart stand outside it (a box over twice the kart's size
    // once stood there).
    {
        const RpGeometry *g = PowerBugModels[0]->atomics->geometry;
        VehicleFileHeader header;
        VehicleSampleHeader(&header, 0);
        RwV3d middle = {0.0f, 0.0f, 0.0f};
        for (const float *corner : header.bodyBox)
            middle = {middle.x + corner[0] / 8, middle.y + corner[1] / 8, middle.z + corner[2] / 8};
        auto drawn = [&](int i) {
            RwV3d v = g->morphTarget[0].verts[i];
            return RwV3d{2.625f * v.x, 0.7f + 2.625f * v.y, -0.5f + 2.625f * v.z};
        };
        float farthest = 0.0f;
        for (int i = 0; i < g->numVertices; i++) {
            RwV3d w = drawn(i);
            farthest = fmaxf(farthest, sqrtf((w.x - middle.x) * (w.x - middle.x) + (w.y - middle.y) * (w.y - middle.y) +
                                             (w.z - middle.z) * (w.z - middle.z)));
        }
        EXPECT_LT(farthest, 0.8f);
        int outside = 0;
        for (int t = 0; t < g->numTriangles; t++) {
            const RwUInt16 *k = g->triangles[t].vertIndex;
            RwV3d a = drawn(k[0]), b = drawn(k[1]), c = drawn(k[2]);
            RwV3d u = {b.x - a.x, b.y - a.y, b.z - a.z}, v = {c.x - a.x, c.y - a.y, c.z - a.z};
            RwV3d n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            for (const float *corner : header.bodyBox)
                outside += (corner[0] - a.x) * n.x + (corner[1] - a.y) * n.y + (corner[2] - a.z) * n.z > 0.0f;
        }
        EXPECT_EQ(outside, 0);
    }
    EXPECT_EQ(PowerBugModels[3]->atomics->geometry->numMorphTargets, 2);
    EXPECT_EQ(PowerPickupModels[0]->atomics->geometry->numMorphTargets, 2);
    EXPECT_LT(ClumpGetFirstMaterial(PowerBugModels[0])->color.alpha, 255);   // the bubble is see-through
    EXPECT_NE(PowerPickupModels[0], PowerPickupModels[1]);
    EXPECT_EQ(PowerPickupModels[0]->atomics->geometry, PowerPickupModels[1]->atomics->geometry);
    EXPECT_EQ(Triangles(StartSignalModels[1]), 12);  // model 2, a closed box
    EXPECT_EQ(Triangles(StartSignalModels[0]), 36);  // model 5, a bug of three boxes
    EXPECT_EQ(Triangles(ChallengeMenuModel), 4);     // model 9, a card of two faces
    for (int r = 0; r < LEAF_BORDER_LEAVES; r++)   // models 10, 11, 12: one small card each
        EXPECT_EQ(Triangles(LeafBorderLeaves[r]), 2) << r;
    EXPECT_EQ(Triangles(PowerModelsJ[7]), 12);       // model 20
    EXPECT_EQ(Triangles(LoadingScreenModels[1]), 4);
    // model 21, the loading screen's gateway on its ground (five boxes): the
    // loading camera passes along its line (x 0, 0.25 up) through the
    // gateway, nothing of it nearer than the posts (1.1 to each side) or the
    // lintel (1.4 up); the ground's top at 0 reaches the next model's, 4 on
    const RpGeometry *gate = LoadingScreenModels[0]->atomics->geometry;
    EXPECT_EQ(Triangles(LoadingScreenModels[0]), 60);
    float nearest = 0.0f, farthest = 0.0f;
    for (int i = 0; i < gate->numVertices; i++) {
        RwV3d v = gate->morphTarget[0].verts[i];
        EXPECT_TRUE(v.y <= 0.0f || fabsf(v.x) >= 1.1f || v.y >= 1.4f) << v.x << ", " << v.y << ", " << v.z;
        if (v.y == 0.0f && fabsf(v.x) > 0.5f) {
            nearest = fminf(nearest, v.z);
            farthest = fmaxf(farthest, v.z);
        }
    }
    EXPECT_FLOAT_EQ(farthest - nearest, 4.0f);

    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPowerupModels("none.lmp"), 0);
    out = Captured();
    EXPECT_NE(out.find("Could not open [none.lmp]\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loading"), std::string::npos);
    DestroyPowerupModels();
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

// At shutdown each group of sets goes under its own log line: one group at a
// time, the others left standing until their turn.
TEST_F(Loaders, PowerSetsAreDestroyedGroupByGroup)
{
    PermTexDictionary = RwTexDictionaryCreate();
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadPowerupModels("power.lmp"), 1);
    Captured();
    // a clump of each set, by group
    const struct {
        int group;
        std::vector<RpClump **> slots;
    } groups[] = {
        {POWER_GROUP_START_BUGS, {&StartSignalModels[0], &StartSignalModels[1], &StartSignalModels[2], &StartSignalModels[3]}},
        {POWER_GROUP_BUGS, {&PowerBugModels[7], &PowerModelsA[0], &PowerModelsE[0], &PowerModelsF[0], &PowerModelsG[0],
                            &PowerModelsJ[7]}},
        {POWER_GROUP_ITEMS, {&PowerPickupModels[15], &PowerModelsB[63], &PowerModelsC[0], &PowerModelsD[0],
                             &PowerModelsH[0], &PowerModelsI[63], &ChallengeMenuModel}},
        {POWER_GROUP_LEAVES, {&LeafBorderLeaves[0], &LeafBorderLeaves[LEAF_BORDER_LEAVES - 1]}},
        {POWER_GROUP_LOADING_SCREEN, {&LoadingScreenModels[0], &LoadingScreenModels[1]}},
    };
    for (const auto &g : groups) {
        for (RpClump **slot : g.slots)
            ASSERT_NE(*slot, nullptr) << "group " << g.group << " gone before its turn";
        DestroyPowerupGroup(g.group);
        for (RpClump **slot : g.slots)
            EXPECT_EQ(*slot, nullptr) << "group " << g.group;
    }
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = nullptr;
}

// A lump of count (as written) and models clumps.
void WriteLump(const char *path, RwInt32 count, int models)
{
    FileWriter w(path);
    w.Int(count);
    static const RwInt16 group[1] = {0};
    for (int i = 0; i < models; i++) {
        RpGeometry *g = KitSamplePanel(1, group, 1, TRUE);
        RpClump *clump = KitSampleSingleAtomicClump(g);
        RpClumpStreamWrite(clump, w.stream);
        RpClumpDestroy(clump);
        RpGeometryDestroy(g);
    }
}

TEST_F(Loaders, PowerLumpCountsAreClampedAndMissingModelsReported)
{
    WriteLump("many.lmp", 40, 23);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPowerupModels("many.lmp"), 1);
    std::string out = Captured();
    EXPECT_NE(out.find("Loading 40 powerup models from lump file [many.lmp]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: lump file [many.lmp] gives 40 models, not 0 to 32\n"), std::string::npos);

    WriteLump("few.lmp", 5, 5);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPowerupModels("few.lmp"), 0);
    out = Captured();
    EXPECT_NE(out.find("ERROR: power model 5 missing from [few.lmp]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: power model 22 missing from [few.lmp]\n"), std::string::npos);
    EXPECT_NE(PowerPickupModels[15], nullptr);
    EXPECT_NE(StartSignalModels[3], nullptr);
    EXPECT_EQ(StartSignalModels[0], nullptr);
    EXPECT_EQ(PowerModelsA[0], nullptr);
    EXPECT_EQ(LeafBorderLeaves[0], nullptr);
    EXPECT_EQ(LoadingScreenModels[1], nullptr);

    WriteLump("negative.lmp", -3, 2);
    WriteLump("short.lmp", 0, 0);
    FILE *f = fopen("empty.lmp", "wb");
    fclose(f);
    for (const char *path : {"negative.lmp", "short.lmp", "empty.lmp"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadPowerupModels(path), 0) << path;
        out = Captured();
        EXPECT_NE(out.find("ERROR: power model 0 missing"), std::string::npos) << out;
    }
}

TEST_F(Loaders, InterfaceModelsFillThePool)
{
    ResetInterfaceModelPool();
    testing::internal::CaptureStderr();
    LoadInterfaceModels();
    std::string out = Captured();
    // a model of q quads takes 7 + 15 q words; 47 quads in all
    EXPECT_EQ(DynoramFill, 12 * 7 + 15 * 47);
    EXPECT_NE(out.find("dynoram allocated size is 0x315\nLoading movement data\nLoading font\n"), std::string::npos)
        << out;
    EXPECT_EQ(WBorderModel, &Dynoram[0]);
    EXPECT_EQ(EButtonModel, &Dynoram[22]);
    EXPECT_EQ(TickModel[0], 16u);   // tick: 4 quads
    EXPECT_EQ(TickModel[4], 2u);
    // the panels the menus draw have the parts they draw, in white
    const struct {
        const uint32_t *model;
        uint32_t triangles[5];
    } panels[] = {{EButtonModel, {2, 2, 2, 0, 0}}, {TitleModel, {2, 2, 2, 4, 0}}, {SliderModel, {2, 2, 2, 0, 0}},
                  {SelectModel, {4, 4, 4, 0, 0}},  {NavBarModel, {2, 2, 2, 0, 0}}, {ButtonModel, {2, 2, 4, 0, 0}}};
    for (const auto &p : panels) {
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(p.model[1 + k], p.triangles[k]) << k;
        EXPECT_EQ(p.model[INTERFACE_MODEL_HEADER_WORDS + 2 * p.model[0]], 0xFFFFFFFFu);
    }
    // the item bar is 364 x 48 pixels at 640 x 480, 6 to 54 below its
    // origin and from 84 left of it (where the right-hand players' names
    // stand on the multiplayer choice)
    const float *bar = (const float *)&EButtonModel[INTERFACE_MODEL_HEADER_WORDS];
    EXPECT_EQ(bar[2 * 4], -84.0f);       // part 0's top left corner
    EXPECT_EQ(bar[2 * 5], 280.0f);       // and its top right
    EXPECT_EQ(bar[2 * 7 + 1], 54.0f);    // and its bottom
    ResetInterfaceModelPool();
    EXPECT_EQ(DynoramFill, 0);
}

// Writes a one-atomic clump of a panel whose quads use the given materials.
void WritePanel(const char *path, const RwInt16 *materials, int quads, int numMaterials, RwBool prelit)
{
    RpGeometry *g = KitSamplePanel(quads, materials, numMaterials, prelit);
    RpClump *clump = KitSampleSingleAtomicClump(g);
    FileWriter w(path);
    RpClumpStreamWrite(clump, w.stream);
    RpClumpDestroy(clump);
    RpGeometryDestroy(g);
}

TEST_F(Loaders, InterfaceModelConversion)
{
    static const RwInt16 materials[] = {2, 5, -1, 0};
    WritePanel("mixed.dff", materials, 4, 6, TRUE);
    ResetInterfaceModelPool();
    uint32_t *model = nullptr;
    int words = ConvertInterfaceModel(&model, "mixed.dff");
    ASSERT_EQ(model, &Dynoram[0]);
    // 16 vertices, 4 triangles kept: 24 + 16 x 12 + 4 x 6 bytes
    EXPECT_EQ(words, (24 + 192 + 24 + 4) / 4);
    EXPECT_EQ(model[0], 16u);
    uint32_t groups[5] = {model[1], model[2], model[3], model[4], model[5]};
    EXPECT_EQ(groups[0], 2u);
    EXPECT_EQ(groups[1], 0u);
    EXPECT_EQ(groups[2], 2u);
    EXPECT_EQ(groups[3] + groups[4], 0u);
    const float *xy = (const float *)&model[6];
    EXPECT_EQ(xy[2 * 1], 160.0f);    // vertex 1: x 1
    EXPECT_EQ(xy[2 * 3 + 1], -160.0f);   // vertex 3: y 1
    EXPECT_EQ(xy[2 * 12], 480.0f);   // vertex 12: x 3
    const RwRGBA *colours = (const RwRGBA *)&model[6 + 32];
    EXPECT_EQ(colours[1].red, 40);
    const uint16_t *tri = (const uint16_t *)&model[6 + 48];
    // group 0 (the fourth quad) first, then group 2 (the first quad)
    EXPECT_EQ(tri[0], 12);
    EXPECT_EQ(tri[6], 0);

    // no prelit colours, no file, no room: an empty record and no words taken
    WritePanel("plain.dff", materials, 1, 6, FALSE);
    Dynoram[DYNORAM_WORDS - 1] = 0xfeedu;
    struct Case {
        const char *path;
        int32_t fill;
    } cases[] = {{"plain.dff", 0}, {"intface/none.dff", 0}, {"mixed.dff", DYNORAM_WORDS - 3}};
    for (const Case &c : cases) {
        DynoramFill = c.fill;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ConvertInterfaceModel(&model, c.path), 0) << c.path;
        std::string out = Captured();
        EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(model[i], 0u) << c.path;
        EXPECT_EQ(DynoramFill, c.fill);
    }
    EXPECT_EQ(Dynoram[DYNORAM_WORDS - 1], 0xfeedu);
    ResetInterfaceModelPool();
}

// Where a placed model's point lands on the screen of a camera with a 0.5 x
// 0.375 view window: -1..1 across (left to right) and up; false behind it.
static bool OnScreen(const RwMatrix *camera, const RwMatrix *model, RwV3d local, float *u, float *v)
{
    RwV3d p;
    RwV3dTransformPoints(&p, &local, 1, model);
    RwV3d d = {p.x - camera->pos.x, p.y - camera->pos.y, p.z - camera->pos.z};
    float depth = RwV3dDotProduct(&d, &camera->at);
    if (depth <= 0.0f)
        return false;
    // the camera's right axis points to the screen's left
    *u = -RwV3dDotProduct(&d, &camera->right) / depth / 0.5f;
    *v = RwV3dDotProduct(&d, &camera->up) / depth / 0.375f;
    return true;
}

// A camera away from the world's origin, looking along a tilted heading.
static RwMatrix MovedCamera(float heading)
{
    RwMatrix camera;
    RwMatrixSetIdentity(&camera);
    RwV3d yAxis = {0.0f, 1.0f, 0.0f}, xAxis = {1.0f, 0.0f, 0.0f};
    RwMatrixRotate(&camera, &xAxis, 12.0f, rwCOMBINEREPLACE);
    RwMatrixRotate(&camera, &yAxis, heading, rwCOMBINEPOSTCONCAT);
    camera.pos = {120.0f, 8.0f, -60.0f};
    return camera;
}

// The sample's menu model, placed in front of cameras anywhere in the world,
// shows its card in the bottom left of the picture at rest, clear of
// the very corner and the rest of the picture; half-way through the page's
// slide it has sunk out of sight.
TEST_F(Loaders, MenuModelShowsInTheBottomLeftCorner)
{
    for (int i = 0; i < SINE_TABLE_SIZE; i++)
        SineTable[i] = sinf(6.2831853f * i / SINE_TABLE_SIZE);
    PermTexDictionary = RwTexDictionaryCreate();
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadPowerupModels("power.lmp"), 1);
    Captured();
    ASSERT_NE(ChallengeMenuModel, nullptr);
    const RpGeometry *g = ChallengeMenuModel->atomics->geometry;
    ASSERT_EQ(g->numVertices, 8);   // two faces, the first ringed by corners 0, 1, 3, 2
    struct Case {
        float heading;
        int frame, timer, shown;
    } cases[] = {{0.0f, 0, 0, 1}, {130.0f, 64, 1600, 1}, {-75.0f, 192, 0, 1}, {0.0f, 0, 800, 0}, {130.0f, 64, 800, 0}};
    for (const Case &c : cases) {
        RwMatrix camera = MovedCamera(c.heading);
        MenuModelPlace(ChallengeMenuModel->frame, &camera, 2.0f, 2.0f, c.frame, c.timer);
        const RwMatrix *model = RwFrameGetLTM(ChallengeMenuModel->frame);
        // the card is convex: a screen point is inside when it lies on the
        // same side of all four edges (corners 0, 1, 3, 2 go round it)
        float u[4], v[4];
        for (int k = 0; k < 4; k++)
            ASSERT_TRUE(OnScreen(&camera, model, g->morphTarget[0].verts[k], &u[k], &v[k])) << c.heading;
        auto inside = [&](float x, float y) {
            static const int ring[4] = {0, 1, 3, 2};
            int sides = 0;
            for (int e = 0; e < 4; e++) {
                int a = ring[e], b = ring[(e + 1) & 3];
                float cross = (u[b] - u[a]) * (y - v[a]) - (v[b] - v[a]) * (x - u[a]);
                sides += cross > 0.0f ? 1 : -1;
            }
            return sides == 4 || sides == -4;
        };
        // at rest it covers about (-0.48, -0.74) as it sways, left of the picture row
        EXPECT_EQ(inside(-0.48f, -0.74f), c.shown != 0) << "heading " << c.heading << " timer " << c.timer;
        EXPECT_FALSE(inside(-0.98f, -0.98f)) << "heading " << c.heading << " timer " << c.timer;
        EXPECT_FALSE(inside(0.0f, 0.0f)) << "heading " << c.heading << " timer " << c.timer;
        EXPECT_FALSE(inside(0.95f, -0.95f)) << "heading " << c.heading << " timer " << c.timer;
        EXPECT_FALSE(inside(-0.95f, 0.95f)) << "heading " << c.heading << " timer " << c.timer;
    }
}

// The card wears the selected challenge's picture: dark while locked to the
// player's rank, white when open or beaten; with no picture it stays white.
TEST(MenuModel, WearsTheSelectedPictureInTheLookOfItsLock)
{
    const struct {
        int32_t rank, rankToEnter, beaten, preset, grey;
    } cases[] = {
        {500, 400, 0, 0, 1}, {500, 400, 1, 0, 1},   // rank numbers fall as the player climbs
        {400, 400, 0, 1, 0}, {300, 400, 1, 2, 0}, {10000000, 10000000, 0, 1, 0},
    };
    ChallengeRecord table[CHALLENGE_TABLE_SIZE] = {};
    ChallengeRecord *savedTable = CurrentChallengeTable;
    float savedTarget = ChallengeBrowserTarget;
    int32_t savedRank = PlayerRank;
    CurrentChallengeTable = table;
    ChallengeBrowserTarget = 3.6f;   // the picture of challenge 3
    RwTexture *picture = KitSampleChecker("pic3", 8, {255, 0, 0, 255}, {0, 0, 255, 255});
    ASSERT_NE(picture, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rank * 10 + c.beaten);
        table[3].rankToEnter = c.rankToEnter;
        table[3].beaten = (uint8_t)c.beaten;
        EXPECT_EQ(MenuModelPreset(&table[3], c.rank), c.preset);
        PlayerRank = c.rank;
        for (RwTexture *t : {(RwTexture *)nullptr, picture}) {
            RpClump *card = KitSampleClump();
            ASSERT_NE(card, nullptr);
            TrackPicTextures[3] = t;
            MenuModelDress(card);
            RpMaterial *m = card->atomics->geometry->matList.materials[0];
            int dark = t && c.grey;
            EXPECT_EQ(m->color.red, dark ? 48 : 255);
            EXPECT_EQ(m->color.alpha, 255);
            if (t && !m->texture)
                ADD_FAILURE() << "the picture was not put on an untextured material";
            RpClumpDestroy(card);
        }
    }
    TrackPicTextures[3] = nullptr;
    RwTextureDestroy(picture);
    CurrentChallengeTable = savedTable;
    ChallengeBrowserTarget = savedTarget;
    PlayerRank = savedRank;
}

TEST(MenuModel, TurnIsClampedToAQuarter)
{
    for (int i = 0; i < SINE_TABLE_SIZE; i++)
        SineTable[i] = sinf(6.2831853f * i / SINE_TABLE_SIZE);
    RwMatrix camera;
    RwMatrixSetIdentity(&camera);
    RwFrame *a = RwFrameCreate(), *b = RwFrameCreate();
    struct Case {
        float selected, displayed, clampedSelected;
    } cases[] = {{3.0f, 1.5f, 2.5f}, {0.0f, 1.5f, 0.5f}};
    for (const Case &c : cases) {
        MenuModelPlace(a, &camera, c.selected, c.displayed, 0, 0);
        MenuModelPlace(b, &camera, c.clampedSelected, c.displayed, 0, 0);
        const RwMatrix *ma = RwFrameGetLTM(a), *mb = RwFrameGetLTM(b);
        EXPECT_NEAR(ma->at.x, mb->at.x, 1e-5f);
        EXPECT_NEAR(ma->at.y, mb->at.y, 1e-5f);
        EXPECT_NEAR(ma->pos.y, mb->pos.y, 1e-4f);
        // a quarter turn about up takes at to +-x, then 45 degrees about the camera's at
        float sign = c.selected > c.displayed ? 1.0f : -1.0f;
        EXPECT_NEAR(ma->at.x, sign * 0.70710678f, 1e-5f);
        EXPECT_NEAR(ma->at.y, sign * 0.70710678f, 1e-5f);
    }
    // at rest: 35.5 ahead, 19.25 down, 2 along world x and 17.25 along the camera's right
    MenuModelPlace(a, &camera, 1.0f, 1.0f, 0, 0);
    const RwMatrix *m = RwFrameGetLTM(a);
    EXPECT_NEAR(m->pos.x, 19.25f, 1e-4f);
    EXPECT_NEAR(m->pos.y, -19.25f, 1e-4f);
    EXPECT_NEAR(m->pos.z, 35.5f, 1e-4f);
    MenuModelPlace(a, &camera, 1.0f, 1.0f, 0, 600);   // k = 256 while opening
    EXPECT_NEAR(RwFrameGetLTM(a)->pos.y, -19.25f - 12.8f, 1e-4f);
    // a camera elsewhere, turned: the model stands at the same place in the
    // camera's own axes (2 along the world's x still), the tilt turning it
    // about the camera's line of sight and not about the world's origin
    RwMatrix moved = MovedCamera(130.0f);
    MenuModelPlace(a, &moved, 3.0f, 2.5f, 0, 600);
    MenuModelPlace(b, &camera, 3.0f, 2.5f, 0, 600);
    const RwMatrix *ma = RwFrameGetLTM(a), *mb = RwFrameGetLTM(b);
    RwV3d d = {ma->pos.x - moved.pos.x - 2.0f, ma->pos.y - moved.pos.y, ma->pos.z - moved.pos.z};
    EXPECT_NEAR(RwV3dDotProduct(&d, &moved.right), mb->pos.x - 2.0f, 1e-3f);
    EXPECT_NEAR(RwV3dDotProduct(&d, &moved.up), mb->pos.y, 1e-3f);
    EXPECT_NEAR(RwV3dDotProduct(&d, &moved.at), mb->pos.z, 1e-3f);
    RwFrameDestroy(a);
    RwFrameDestroy(b);
}

} // namespace
