// Worlds made empty, and what they hold: cameras, lights and clumps, their
// walks (which survive callbacks that destroy what they are given), and the
// lights' types and fields.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include <math.h>
#include <vector>

// Exercises a world and its member lists through the library's public calls, with some fields read
// directly. The fixture gives each of its tests a fresh world from a box 20 by 10 by 20 units and
// destroys it afterwards, so a test destroys only the lights, clumps, cameras and extra worlds it
// made itself. Lists are checked by walking them into vectors, which shows membership and order
// together. The light and camera tests at the end need no shared world and use plain test cases.
struct WorldMembers : ::testing::Test {
    RpWorld *world = nullptr;
    void SetUp() override
    {
        RwBBox box = {{10.0f, 5.0f, 10.0f}, {-10.0f, -5.0f, -10.0f}};
        world = RpWorldCreate(&box);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override { RpWorldDestroy(world); }
};

// The callback captures nothing, so it converts to a plain function pointer, and the vector
// travels through the data argument. It returns the light it was given because a null return would
// end the walk early.
static std::vector<RpLight *> Lights(RpWorld *world)
{
    std::vector<RpLight *> out;
    RpWorldForAllLights(
        world, [](RpLight *l, void *d) { return ((std::vector<RpLight *> *)d)->push_back(l), l; }, &out);
    return out;
}

static std::vector<RpClump *> Clumps(RpWorld *world)
{
    std::vector<RpClump *> out;
    RpWorldForAllClumps(
        world, [](RpClump *c, void *d) { return ((std::vector<RpClump *> *)d)->push_back(c), c; }, &out);
    return out;
}

TEST_F(WorldMembers, EmptyWorldHasOneEmptySectorAndItsBox)
{
    // The type is asserted before the cast because the root is only a world sector when it is an
    // atomic one; a failure here ends the test before the fields are read.
    ASSERT_EQ(world->rootSector->type, rpSECTORATOMIC);
    const RpWorldSector *s = (const RpWorldSector *)world->rootSector;
    EXPECT_EQ(s->numTriangles, 0);
    EXPECT_EQ(world->numAtomicSectors, 1);
    const RwBBox *b = RpWorldGetBBox(world);
    EXPECT_FLOAT_EQ(b->inf.y, -5.0f);
    EXPECT_FLOAT_EQ(b->sup.x, 10.0f);
    // a box given the wrong way round is put right
    RwBBox swapped = {{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}};
    // The box lists its upper corner first, so this one arrives with sup.z = -3 and inf.z = 3, and
    // the world has to hold them exchanged.
    RpWorld *other = RpWorldCreate(&swapped);
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(RpWorldGetBBox(other)->inf.z, -3.0f);
    EXPECT_FLOAT_EQ(RpWorldGetBBox(other)->sup.z, 3.0f);
    RpWorldDestroy(other);
    EXPECT_EQ(RpWorldCreate(nullptr), nullptr);
}

TEST_F(WorldMembers, OriginIsMinusTheStoredOffset)
{
    // Every component changes sign on the way out: (-1, 2, -3) is read back as (1, -2, 3).
    world->invOrigin = {-1.0f, 2.0f, -3.0f};
    const RwV3d *o = RpWorldGetOrigin(world);
    EXPECT_FLOAT_EQ(o->x, 1.0f);
    EXPECT_FLOAT_EQ(o->y, -2.0f);
    EXPECT_FLOAT_EQ(o->z, 3.0f);
}

TEST_F(WorldMembers, MembersJoinInOrderMoveBetweenWorldsAndLeave)
{
    RpLight *a = RpLightCreate(rpLIGHTDIRECTIONAL), *b = RpLightCreate(rpLIGHTAMBIENT), *c = RpLightCreate(rpLIGHTPOINT);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(RpWorldAddLight(world, a), world);
    RpWorldAddLight(world, b);
    RpWorldAddLight(world, c);
    EXPECT_EQ(Lights(world), (std::vector<RpLight *>{a, b, c}));
    EXPECT_EQ(RpLightGetWorld(b), world);
    // removing from the middle, then a light the world does not hold
    EXPECT_EQ(RpWorldRemoveLight(world, b), world);
    EXPECT_EQ(RpLightGetWorld(b), nullptr);
    // The light already has no world, so a second removal reports null and must leave the list of
    // a and c untouched.
    EXPECT_EQ(RpWorldRemoveLight(world, b), nullptr);
    EXPECT_EQ(Lights(world), (std::vector<RpLight *>{a, c}));
    // adding to a second world takes the light out of the first
    RwBBox box = {{1, 1, 1}, {0, 0, 0}};
    RpWorld *second = RpWorldCreate(&box);
    // No removal comes first: the add itself has to unlink a from the old list, or a would stand
    // in both.
    RpWorldAddLight(second, a);
    EXPECT_EQ(Lights(world), (std::vector<RpLight *>{c}));
    EXPECT_EQ(Lights(second), (std::vector<RpLight *>{a}));
    // destroying a light takes it out; destroying a world frees its members
    RpLightDestroy(c);
    EXPECT_TRUE(Lights(world).empty());
    // The second world lets go of a without destroying it, so a reads back a null world and the
    // test still has to destroy it.
    RpWorldDestroy(second);
    EXPECT_EQ(RpLightGetWorld(a), nullptr);
    RpLightDestroy(a);
    RpLightDestroy(b);

    RwCamera *camera = RwCameraCreate();
    EXPECT_EQ(RpWorldAddCamera(world, camera), world);
    EXPECT_EQ(RwCameraGetWorld(camera), world);
    EXPECT_EQ(RpWorldRemoveCamera(world, camera), world);
    EXPECT_EQ(RwCameraGetWorld(camera), nullptr);
    RpWorldAddCamera(world, camera);
    // The camera is destroyed while still a member, so its destruction must unlink it; otherwise
    // the list head would point at freed memory.
    RwCameraDestroy(camera);
    EXPECT_EQ(world->cameras.first, nullptr);
}

// The course teardown's pattern: each callback removes and destroys the
// member it is given, and the walk still visits every one.
TEST_F(WorldMembers, WalksSurviveCallbacksThatDestroyTheirMember)
{
    // Each light gets a frame of its own, because the callback below destroys the frame along with
    // the light.
    for (int i = 0; i < 4; i++) {
        RpLight *light = RpLightCreate(rpLIGHTPOINT);
        RwObjectHasFrameSetFrame(light, RwFrameCreate());
        RpWorldAddLight(world, light);
        RpWorldAddClump(world, KitSampleClump());
    }
    int visited = 0;
    RpWorldForAllLights(
        world,
        [](RpLight *light, void *data) {
            ++*(int *)data;
            RwFrame *frame = RpLightGetFrame(light);
            // The light leaves the world and drops its frame before either is destroyed, so
            // neither the list nor the light is left pointing at something gone. The walk must
            // have fetched the next member before this call, since the link inside the light is
            // lost here.
            RpWorldRemoveLight(RpLightGetWorld(light), light);
            RwObjectHasFrameSetFrame(light, nullptr);
            RwFrameDestroy(frame);
            RpLightDestroy(light);
            return light;
        },
        &visited);
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(Lights(world).empty());
    visited = 0;
    RpWorldForAllClumps(
        world, [](RpClump *clump, void *data) { return ++*(int *)data, RpClumpDestroy(clump), clump; }, &visited);
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(Clumps(world).empty());
    // a null return stops the walk
    RpWorldAddClump(world, KitSampleClump());
    RpWorldAddClump(world, KitSampleClump());
    visited = 0;
    // Two clumps are in the world, but the first callback returns null, so the count stays at 1.
    RpWorldForAllClumps(world, [](RpClump *, void *data) { return ++*(int *)data, (RpClump *)nullptr; }, &visited);
    EXPECT_EQ(visited, 1);
    // The pointers are copied into a vector first, so destroying the clumps cannot disturb this
    // loop.
    for (RpClump *clump : Clumps(world))
        RpClumpDestroy(clump);
}

TEST(Lights, EveryTypeTheGameUsesAndNoOther)
{
    for (RwInt32 type : {rpLIGHTDIRECTIONAL, rpLIGHTAMBIENT, rpLIGHTPOINT, rpLIGHTSPOT, rpLIGHTSPOTSOFT}) {
        RpLight *light = RpLightCreate(type);
        ASSERT_NE(light, nullptr) << type;
        EXPECT_EQ(RpLightGetType(light), type);
        EXPECT_EQ(RpLightGetFlags(light), (RwUInt32)(rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD));
        EXPECT_EQ(RpLightGetColor(light)->red, 1.0f);
        RpLightDestroy(light);
    }
    // These lie below, between and just past the valid types, and one is negative; each must give
    // null.
    for (RwInt32 type : {0, 3, 0x7F, 0x83, -1})
        EXPECT_EQ(RpLightCreate(type), nullptr) << type;
    // a stored light of an unknown type is refused too
    RpLight *light = RpLightCreate(rpLIGHTPOINT);
    // Creation would refuse type 3, so it is put straight into the field. Writing does not check
    // it, which leaves the refusal to the read.
    light->type = 3;
    RwMemory memory = {nullptr, 0};
    RwStream *out = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    ASSERT_NE(RpLightStreamWrite(light, out), nullptr);
    RwStreamClose(out, &memory);
    RpLightDestroy(light);
    // The failing read below is expected, so its error is kept out of the test's output.
    RwStreamSetErrorEcho(FALSE);
    RwStream *in = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    // The read expects the stream to stand just inside the light's chunk, so the chunk header is
    // found and consumed first.
    ASSERT_TRUE(RwStreamFindChunk(in, rwID_LIGHT, nullptr, nullptr));
    EXPECT_EQ(RpLightStreamRead(in), nullptr);
    RwStreamClose(in, nullptr);
    RwFree(memory.start);
}

TEST(Lights, FieldsReadBackAsSet)
{
    RpLight *light = RpLightCreate(rpLIGHTSPOT);
    RwRGBAReal colour = {0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(RpLightSetColor(light, &colour), light);
    EXPECT_EQ(RpLightGetColor(light)->green, 0.5f);
    RpLightSetRadius(light, 12.5f);
    EXPECT_EQ(RpLightGetRadius(light), 12.5f);
    RpLightSetConeAngle(light, 30.0f);
    EXPECT_NEAR(RpLightGetConeAngle(light), 30.0f, 1e-3);
    // The angle goes in as degrees, but the light stores the negated cosine: 30 / 57.29578 is
    // 0.5236 radians, whose cosine is 0.8660, so the field holds about -0.8660.
    EXPECT_NEAR(light->minusCosAngle, -cosf(30.0f / 57.29578f), 1e-6);
    RpLightSetFlags(light, rpLIGHTLIGHTATOMICS);
    EXPECT_EQ(RpLightGetFlags(light), (RwUInt32)rpLIGHTLIGHTATOMICS);
    RwFrame *frame = RwFrameCreate();
    EXPECT_EQ(RwObjectHasFrameSetFrame(light, frame), light);
    EXPECT_EQ(RpLightGetFrame(light), frame);
    EXPECT_EQ(RwObjectHasFrameGetFrame(light), frame);
    RwObjectHasFrameSetFrame(light, nullptr);
    EXPECT_EQ(RpLightGetFrame(light), nullptr);
    RwFrameDestroy(frame);
    RpLightDestroy(light);
}

TEST(Lights, ClumpCopiesOfALightInAWorldAreNotInIt)
{
    RpClump *clump = KitSampleClump();
    ASSERT_NE(clump->lights, nullptr);
    RwBBox box = {{1, 1, 1}, {0, 0, 0}};
    RpWorld *world = RpWorldCreate(&box);
    // The light joins the world by a call of its own, apart from its clump, so the clone starts
    // from an original whose clump and light are both members.
    RpWorldAddLight(world, clump->lights);
    RpWorldAddClump(world, clump);
    RpClump *copy = RpClumpClone(clump);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RpLightGetWorld(copy->lights), nullptr);
    EXPECT_EQ(RpClumpGetWorld(copy), nullptr);
    EXPECT_EQ(Lights(world).size(), 1u);
    RpClumpDestroy(copy);
    RpClumpDestroy(clump);   // its light and itself leave the world
    EXPECT_TRUE(Lights(world).empty());
    EXPECT_TRUE(Clumps(world).empty());
    RpWorldDestroy(world);
}

TEST(Cameras, FarPlaneMustLieBeyondTheNearPlane)
{
    RwCamera *camera = RwCameraCreate();
    RwCameraSetNearClipPlane(camera, 0.5f);
    EXPECT_EQ(RwCameraSetFarClipPlane(camera, 600.0f), camera);
    // Equal planes are refused too: the far plane must be strictly greater than 0.5.
    EXPECT_EQ(RwCameraSetFarClipPlane(camera, 0.5f), nullptr);
    EXPECT_EQ(RwCameraSetFarClipPlane(camera, 0.0f), nullptr);
    // Comparisons with NaN are false, so a check that only refused "far <= near" would let it
    // through.
    EXPECT_EQ(RwCameraSetFarClipPlane(camera, NAN), nullptr);
    // The three refused calls must leave the last accepted value in place.
    EXPECT_EQ(camera->farPlane, 600.0f);
    RwCameraDestroy(camera);
}
