// Karts: the vehicle types, the header checks, a load's values, reflection
// maps and morph loops, the type handling, the driver's seat, destroying,
// the fatal failures and a headless run loading the first demo's karts.
#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "frontend/present.h"
#include "racers/creatureanim.h"
#include "base/racers.h"
#include "racers/vehicle.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include "startdata.h"
#include "testutil.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

// The sample data root with its dictionaries built, made once for the suite.
std::string sampleRoot;

// Suite setup writes the data root once, and every test then runs inside it with cleared racers,
// full detail and its own texture dictionary. The root on disk is shared, so a test that alters a
// file there has to put it back before it ends.
struct Karts : ::testing::Test {
    static void SetUpTestSuite()
    {
        sampleRoot = MakeScratchFolder("karts");
        ASSERT_TRUE(WritePlayableRoot(sampleRoot, sampleRoot + "/kivotexdic"));
    }
    static void TearDownTestSuite() { RemoveFolder(sampleRoot); }
    void SetUp() override
    {
        // The vehicle files are opened by paths relative to the working directory, such as
        // vehicles/woody.vcl, so each test has to stand in the data root before it loads a kart.
        ASSERT_EQ(chdir(sampleRoot.c_str()), 0);
        snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", sampleRoot.c_str());
        RacersClearState();
        // The reflection test ends with this set to 1 and does not reset it; without this line a
        // later test would load karts that reflect nothing.
        LowDetail = 0;
        PermTexDictionary = RwTexDictionaryCreate();
        RwRGBA grey = {128, 128, 128, 255};
        RwTexDictionaryAddTexture(PermTexDictionary, Solid("refmap", grey));
    }
    void TearDown() override
    {
        // Karts go before the dictionary, so no loaded model is left over when its textures are
        // released. Every slot is destroyed whether or not the test filled it, which relies on
        // VehicleDestroy accepting an empty slot.
        for (int r = 0; r < RACER_COUNT_MAX; r++)
            VehicleDestroy(r);
        RwTexDictionaryDestroy(PermTexDictionary);
        PermTexDictionary = nullptr;
        // Leaves the scratch root, so the suite's teardown does not remove the folder the process
        // is standing in.
        EXPECT_EQ(chdir("/"), 0);
    }
};

// Gives the environment map slot of the atomic's first material, or null when the atomic, its
// geometry or its materials are missing or the material has another effect. Callers can therefore
// use a null test as "does not reflect". Later materials are not looked at.
const RpMatFXSlot *EnvMap(RpAtomic *atomic)
{
    RpMaterial *material = atomic && atomic->geometry && atomic->geometry->matList.numMaterials
                               ? atomic->geometry->matList.materials[0]
                               : nullptr;
    return material && RpMatFXMaterialGetEffects(material) == rpMATFXEFFECTENVMAP
               ? RpMatFXMaterialGetSlot(material, rpMATFXSLOTENV)
               : nullptr;
}

TEST(VehicleTypes, TwentyFourTypesAndTheirGroups)
{
    int defined = 0;
    // Runs past both ends of the numbering, so an entry answering for a negative or large number
    // would raise the count. The total fits types 1 to 26 without 15 and 25: 26 - 2 = 24.
    for (int type = -1; type <= 300; type++)
        defined += VehicleTypeGet(type) != nullptr;
    EXPECT_EQ(defined, 24);
    for (int type : {0, 15, 25, 27, 255})
        EXPECT_EQ(VehicleTypeGet(type), nullptr) << type;
    // A handling of 0 marks a type with no group letter, here 9 and 26. The handling test further
    // down loads both and expects the same values for them.
    struct Case {
        int type;
        const char *stem;
        char handling;
        int nearCamera;
    } cases[] = {{1, "buzzcart", 'A', 0}, {8, "spiderB", 'D', 1}, {9, "dragster", 0, 0}, {11, "fly", 'E', 0},
                 {19, "seedster", 'B', 1}, {22, "shell", 'C', 0}, {26, "empty", 0, 0}};
    for (const Case &c : cases) {
        const VehicleTypeInfo *info = VehicleTypeGet(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        EXPECT_STREQ(info->stem, c.stem);
        EXPECT_EQ(info->handling, c.handling) << c.type;
        EXPECT_EQ(info->nearCamera, c.nearCamera) << c.type;
    }
}

// Returns a fresh valid header by value, so each case can spoil its own copy and a refusal comes
// from that one change alone.
VehicleFileHeader GoodHeader()
{
    VehicleFileHeader h;
    VehicleSampleHeader(&h, 0);
    return h;
}

TEST(VehicleHeader, ValuesThatWouldBreakThePhysicsAreRefused)
{
    VehicleFileHeader h = GoodHeader();
    // Starts as a non-null text so that the null expected after a valid header shows the check
    // cleared it, not that it was never touched.
    const char *reason = "unset";
    EXPECT_TRUE(VehicleHeaderValid(&h, &reason));
    EXPECT_EQ(reason, nullptr);
    // Each spoil function is a lambda without captures, which converts to a plain function
    // pointer, and it breaks one thing in an otherwise good header.
    struct Case {
        const char *what;
        void (*spoil)(VehicleFileHeader *);
    } cases[] = {
        {"wheel on the ground plane", [](VehicleFileHeader *v) { v->wheelPositions[2][1] = 0.0f; }},
        {"wheel at the origin", [](VehicleFileHeader *v) { memset(v->wheelPositions[0], 0, 12); }},
        {"no top speed", [](VehicleFileHeader *v) { v->power[0] = 0.0f; }},
        {"no gear ratio", [](VehicleFileHeader *v) { v->power[4] = 0.0f; }},
        {"no class", [](VehicleFileHeader *v) { v->lift[0] = 0.0f; }},
        {"NaN box", [](VehicleFileHeader *v) { v->bodyBox[5][1] = NAN; }},
        {"infinite camera", [](VehicleFileHeader *v) { v->camera[3] = INFINITY; }},
        {"NaN centre of gravity", [](VehicleFileHeader *v) { v->centreOfGravity = NAN; }},
    };
    for (const Case &c : cases) {
        VehicleFileHeader spoilt = GoodHeader();
        c.spoil(&spoilt);
        EXPECT_FALSE(VehicleHeaderValid(&spoilt, &reason)) << c.what;
        EXPECT_NE(reason, nullptr) << c.what;
    }
    // the unused power value and the reserved bytes may hold anything
    h.power[7] = NAN;
    // Four bytes of 0xFF read as a float are a NaN, so a finiteness check that ran on into the
    // reserved area would refuse this header.
    memset(h.reserved, 0xFF, sizeof(h.reserved));
    EXPECT_TRUE(VehicleHeaderValid(&h, &reason));
}

TEST_F(Karts, ALoadSetsTheModelAndThePhysicsValues)
{
    ASSERT_EQ(VehicleLoad(2, 4), 1);   // midget
    Vehicle *v = &Vehicles[2];
    EXPECT_EQ(v->vehicleType, 4);
    EXPECT_EQ(v->racerIndex, 2);
    EXPECT_FLOAT_EQ(v->mass, 1000.0f);
    EXPECT_FLOAT_EQ(v->inverseMass, 0.001f);
    EXPECT_FLOAT_EQ(v->dragBase, 0.15f);
    EXPECT_FLOAT_EQ(v->dragFactor, 1.5f);
    EXPECT_FLOAT_EQ(v->dragScale, 1.29f);
    const uint8_t tint[4] = {255, 255, 255, 64};
    EXPECT_EQ(memcmp(v->tint, tint, 4), 0);
    EXPECT_EQ(v->ghostFlag, 0);
    EXPECT_EQ(v->currentSlot, 0);
    EXPECT_EQ(v->otherSlot, 1);
    // The current pose is picked by currentSlot, so slot 0 after a load must mean poseMatrices[0].
    EXPECT_EQ(VehicleCurrentPose(v), v->poseMatrices[0]);
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(v->centreOfGravity[i], 0.1f);
    EXPECT_NEAR(v->wheelRadius, 0.42327f, 1e-4f);
    EXPECT_NEAR(v->bodyRadius, 0.73874f, 1e-4f);
    EXPECT_NEAR(v->contacts[0].leverLength, 0.96933f, 1e-4f);
    EXPECT_NEAR(v->contacts[4].leverLength, 1.46233f, 1e-4f);
    EXPECT_NEAR(v->wheels[0].lever, 1.45121f, 1e-4f);
    EXPECT_NEAR(v->wheels[0].radius, 0.36f, 1e-5f);
    // The inertia equals mass times the first wheel's lever: 1000 x 1.45121 is about 1451.21. The
    // next value is its reciprocal, 1 / 1451.206 = 6.8908e-4, so a change to the mass or the lever
    // moves all of them.
    EXPECT_NEAR(v->inertia, 1451.206f, 1e-2f);
    EXPECT_NEAR(v->inverseInertia, 6.8908e-4f, 1e-7f);
    // the wheel contact points stand at the file's x and z
    EXPECT_FLOAT_EQ(v->localContactPoints[0][0], 0.25f);
    EXPECT_FLOAT_EQ(v->localContactPoints[0][1], 0.0f);
    EXPECT_FLOAT_EQ(v->localContactPoints[3][2], -0.3f);
    EXPECT_FLOAT_EQ(v->localContactPoints[11][1], 0.45f);
    // the file's own values until the type handling replaces them
    EXPECT_FLOAT_EQ(v->topSpeed, 7500.0f);
    EXPECT_FLOAT_EQ(v->chaseCamera[0], 2.0f);
    EXPECT_FLOAT_EQ(v->cruiseHeight, 0.5f);
    EXPECT_FLOAT_EQ(v->tiltAverage[1], -1.0f);
    // the parts hang in the kart's frames, prelit, with the chassis reflecting
    ASSERT_NE(v->rootFrame, nullptr);
    // The frames form a chain: root, chassis, creature, wing. The wheels hang straight from the
    // root, so moving the chassis frame alone carries the creature and wing with it but leaves the
    // wheels where they are.
    RwFrame *chassis = RpAtomicGetFrame(v->chassisAtomic);
    EXPECT_EQ(RwFrameGetParent(chassis), v->rootFrame);
    EXPECT_EQ(RwFrameGetParent(RpAtomicGetFrame(v->creaturePart.atomic)), chassis);
    EXPECT_EQ(RwFrameGetParent(RpAtomicGetFrame(v->wingAtomic)), RpAtomicGetFrame(v->creaturePart.atomic));
    EXPECT_EQ(RwFrameGetParent(RpAtomicGetFrame(v->wheelParts[1].atomic)), v->rootFrame);
    const RwRGBA *prelit = &v->wingAtomic->geometry->preLitLum[0];
    EXPECT_EQ(prelit->red, 48);
    EXPECT_EQ(prelit->green, 32);
    const RpMatFXSlot *env = EnvMap(v->chassisAtomic);
    ASSERT_NE(env, nullptr);
    EXPECT_NEAR(env->coefficient, 0.15f, 1e-6f);
    EXPECT_NE(EnvMap(v->wheelParts[3].atomic), nullptr);
    EXPECT_NE(v->chassisShadow.texture, nullptr);
    EXPECT_NE(v->creatureShadow.texture, nullptr);
    EXPECT_EQ(v->chassisShadow.enabled, 1);
    // the ant's seat
    EXPECT_FLOAT_EQ(Ants[2].seat[1], 0.08f);
    EXPECT_FLOAT_EQ(AntCurrentPose(&Ants[2])->pos.y, 0.08f);
    // Loading prepares the seat but does not put the ant in it; that takes RacerAttachToVehicle.
    EXPECT_EQ(Ants[2].inVehicle, 0);
}

// 1 when the atomic's shapes loop with a duration drawn for the kart.
int Loops(const RpAtomic *atomic)
{
    const RpGeometry *g = atomic->geometry;
    // One interpolator or none cannot loop, and returning here also keeps the reads of the first
    // and last entries inside the array.
    if (g->numInterpolators < 2)
        return 0;
    float time = g->interpolators[0].time;
    // The duration is tested as a range because it varies from kart to kart. The last interpolator
    // leading back to 0 is what closes the loop.
    return time >= 0.11f && time <= 0.14f && g->interpolators[g->numInterpolators - 1].next == 0;
}

TEST_F(Karts, ReflectionMapsAndMorphLoopsFollowTheType)
{
    struct Case {
        int type;
        int chassis, wheels, wing;   // reflecting
        float wingCoefficient;
        int wingLoops, creatureLoops;
    } cases[] = {
        {1, 0, 1, 0, 0, 0, 0},        {5, 1, 1, 1, 0.15f, 1, 0},  {7, 1, 1, 1, 0.8f / 6, 1, 0},
        {11, 0, 0, 0, 0, 0, 1},       {12, 1, 1, 0, 0, 0, 1},     {19, 1, 0, 0, 0, 0, 0},
        {21, 1, 1, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        VehicleLoad(0, c.type);
        Vehicle *v = &Vehicles[0];
        EXPECT_EQ(EnvMap(v->chassisAtomic) != nullptr, c.chassis != 0);
        EXPECT_EQ(EnvMap(v->wheelParts[0].atomic) != nullptr, c.wheels != 0);
        const RpMatFXSlot *wing = EnvMap(v->wingAtomic);
        EXPECT_EQ(wing != nullptr, c.wing != 0);
        // The coefficient is compared only where a wing reflects; in the other rows the 0 in that
        // column is just a filler.
        if (wing) {
            EXPECT_NEAR(wing->coefficient, c.wingCoefficient, 1e-6f);
        }
        EXPECT_EQ(Loops(v->wingAtomic), c.wingLoops);
        EXPECT_EQ(Loops(v->creaturePart.atomic), c.creatureLoops);
        // Empties slot 0 before the next type is loaded into it, and the null checks after it make
        // sure no pointer to the freed model stays in the record.
        VehicleDestroy(0);
        EXPECT_EQ(v->chassisAtomic, nullptr);
        EXPECT_EQ(v->rootFrame, nullptr);
        EXPECT_EQ(v->textureDictionary, nullptr);
    }
    // low detail: no reflections at all
    LowDetail = 1;
    // Type 4 has a reflecting chassis in the load test above, so the null here comes from the low
    // detail setting and not from the type.
    VehicleLoad(0, 4);
    EXPECT_EQ(EnvMap(Vehicles[0].chassisAtomic), nullptr);
}

// The sample flies beat through four shapes: flight from the first, the slow
// cycle from the fourth below speed 5040.
TEST_F(Karts, AFlySwitchesBetweenItsFlightAndSlowCycles)
{
    VehicleLoad(0, 11);
    Vehicle *v = &Vehicles[0];
    RpAtomic *fly = v->creaturePart.atomic;
    // Stops the test if the shapes are missing, since the steps below expect interpolator 3 to
    // exist.
    ASSERT_EQ(fly->geometry->numInterpolators, 4);
    FrameSeconds = 1.0f / 60.0f;
    // The repeated 5000 checks that a fly already in the slow cycle stays there, and 5040 itself
    // already counts as flight.
    struct Step {
        float speed;
        int interpolator;
    } steps[] = {{6000, 0}, {5000, 3}, {5000, 3}, {5040, 0}, {9000, 0}, {100, 3}};
    for (const Step &s : steps) {
        v->speed = s.speed;
        VehicleAnimateRacer(v, 0);
        EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(fly), s.interpolator) << s.speed;
    }
    // slow: half a frame's time at the least rate (0.5)
    EXPECT_NEAR(RpMorphAtomicGetTime(fly), 0.5f / 60.0f, 1e-6f);
    // a fly with two shapes has no slow cycle and keeps flying
    RpMorphGeometryCreateInterpolators(fly->geometry, 2);
    RpMorphGeometrySetInterpolator(fly->geometry, 0, 0, 1, 0.12f, 1);
    RpMorphGeometrySetInterpolator(fly->geometry, 1, 1, 0, 0.12f, 0);
    // The steps ended on interpolator 3, which a set of two does not hold, so the atomic is set
    // back to 0 first. The speed is still 100, so a slow cycle would be chosen here if the fly had
    // one.
    RpMorphAtomicSetCurrentInterpolator(fly, 0);
    VehicleAnimateRacer(v, 0);
    EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(fly), 0);
}

TEST_F(Karts, TypeHandlingReplacesTheFilesValues)
{
    struct Case {
        int type;
        float topSpeed, acceleration, gear0, vehicleClass, pitchPower, stickiness, maxLock;
        int status0, status2;
        float camera0;
    } cases[] = {
        {1, 8000, 70000, 6, 512, 100, 1.4f, 34, 2, 1, 1.88f},   {2, 8000, 80000, 7, 512, 100, 1.1f, 34, 1, 2, 1.88f},
        {4, 7000, 70000, 7, 512, 100, 2.4f, 34, 2, 1, 1.5f},    {6, 7000, 70000, 7, 512, 100, 2.4f, 34, 2, 1, 1.5f},
        {11, 7500, 70000, 6, 16, 100, 0.4f, 90, 2, 1, 1.88f},   {9, 7500, 70000, 6, 512, 100, 1.4f, 34, 2, 1, 1.88f},
        {26, 7500, 70000, 6, 512, 100, 1.4f, 34, 2, 1, 1.88f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        VehicleLoad(0, c.type);
        Vehicle *v = &Vehicles[0];
        VehicleSetTypeHandling(v);
        EXPECT_FLOAT_EQ(v->topSpeed, c.topSpeed);
        // The base value must match as well, because the computer drivers' progress rules work out
        // topSpeed from it: their test expects a base of 8000 to give 7920, a factor of 0.99.
        EXPECT_FLOAT_EQ(v->topSpeedBase, c.topSpeed);
        EXPECT_FLOAT_EQ(v->acceleration, c.acceleration);
        EXPECT_FLOAT_EQ(v->gearRatios[0], c.gear0);
        EXPECT_FLOAT_EQ(v->vehicleClass, c.vehicleClass);
        EXPECT_FLOAT_EQ(v->pitchPower, c.pitchPower);
        EXPECT_FLOAT_EQ(v->wheels[1].stickiness, c.stickiness);
        EXPECT_FLOAT_EQ(v->wheels[3].maxLock, c.maxLock);
        EXPECT_EQ(v->wheels[0].status, c.status0);
        EXPECT_EQ(v->wheels[2].status, c.status2);
        EXPECT_FLOAT_EQ(v->chaseCamera[0], c.camera0);
        VehicleDestroy(0);
    }
    // group B drives the front wheels on the course with identifier 9
    VehicleLoad(0, 3);
    CurrentCourse->courseId = 9;
    VehicleSetTypeHandling(&Vehicles[0]);
    EXPECT_EQ(Vehicles[0].wheels[0].status, 2);
    EXPECT_EQ(Vehicles[0].wheels[3].status, 1);
    // The course record is global and SetUp does not assign this field, so it is put back by hand.
    CurrentCourse->courseId = 0;
}

TEST_F(Karts, TheAntTakesItsSeatOnceAndLeavesAboveIt)
{
    VehicleLoad(1, 21);
    Ant *ant = &Ants[1];
    RwV3d move = {5.0f, 1.0f, -2.0f};
    RwFrameTranslate(Vehicles[1].rootFrame, &move, rwCOMBINEREPLACE);
    RacerAttachToVehicle(1);
    EXPECT_EQ(ant->inVehicle, 1);
    // While seated, the ant's pose is relative to the kart: y is the seat's 0.08, although the
    // kart stands at y 1.
    EXPECT_FLOAT_EQ(AntCurrentPose(ant)->pos.y, 0.08f);
    RacerAttachToVehicle(1);   // a second attach changes nothing
    EXPECT_EQ(ant->inVehicle, 1);
    RacerDetachFromVehicle(1);
    EXPECT_EQ(ant->inVehicle, 0);
    const RwV3d *at = &AntCurrentPose(ant)->pos;
    // Leaving turns the pose into a world position: the kart's place plus the seat height plus 0.1
    // of clearance, so y is 1 + 0.08 + 0.1 = 1.18.
    EXPECT_NEAR(at->x, 5.0f, 1e-5f);
    EXPECT_NEAR(at->y, 1.0f + 0.08f + 0.1f, 1e-5f);
    EXPECT_NEAR(at->z, -2.0f, 1e-5f);
    RacerDetachFromVehicle(1);   // on foot: nothing changes
    EXPECT_NEAR(AntCurrentPose(ant)->pos.y, 1.18f, 1e-5f);
    // no kart, no seat
    RacerAttachToVehicle(5);
    EXPECT_EQ(Ants[5].inVehicle, 0);
}

TEST_F(Karts, PlacingAtTheStartPutsBothPoseSlotsOnTheGrid)
{
    VehicleLoad(3, 22);
    CurrentCourse->route = 1;
    // The grid arrays hold eight places per route, so place 2 on route 1 is entry 8 + 2 = 10.
    // Using the place alone would read entry 2, which belongs to route 0.
    CurrentCourse->gridPositions[8 + 2][0] = 10.0f;
    CurrentCourse->gridPositions[8 + 2][2] = -4.0f;
    CurrentCourse->gridHeadings[8 + 2] = 90.0f;
    Vehicle *v = &Vehicles[3];
    // A leftover speed and the second pose slot are set on purpose, so the checks show that
    // placing resets both.
    v->velocity[0] = 55.0f;
    v->currentSlot = 1;
    VehiclePlaceAtStart(v, 2);
    EXPECT_EQ(v->currentSlot, 0);
    EXPECT_FLOAT_EQ(v->velocity[0], 0.0f);
    EXPECT_FLOAT_EQ(v->wheelsOnGround, 4.0f);
    // Both slots must hold the grid pose, otherwise a switch of slots would bring back the kart's
    // old place.
    for (const RwMatrix *pose : {&v->poseMatrix0, &v->poseMatrix1}) {
        EXPECT_FLOAT_EQ(pose->pos.x, 10.0f);
        EXPECT_FLOAT_EQ(pose->pos.z, -4.0f);
        EXPECT_NEAR(pose->at.x, 1.0f, 1e-5f);   // heading 90 degrees about y
    }
    CurrentCourse->route = 0;
    memset(CurrentCourse->gridPositions, 0, sizeof(CurrentCourse->gridPositions));
    memset(CurrentCourse->gridHeadings, 0, sizeof(CurrentCourse->gridHeadings));
}

TEST_F(Karts, EmptySlotsAreLeftAloneAndDestroyingTwiceIsHarmless)
{
    VehicleDestroy(6);   // never loaded
    EXPECT_EQ(Vehicles[6].vehicleType, VEHICLE_NONE);
    VehicleLoad(6, 16);
    VehicleDestroy(6);
    VehicleDestroy(6);
    EXPECT_EQ(Vehicles[6].wingAtomic, nullptr);
}

// Writes vehicles/<stem>.vcl with a header chunk of the given size (the
// sample header cut or padded) and nothing after it.
void WriteBrokenVehicle(const std::string &root, const char *stem, int headerBytes)
{
    std::string path = root + "/vehicles/" + stem + ".vcl";
    RwStream *out = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path.c_str());
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_NE(out, nullptr);
    // The body is all zeros at either size. The chunk header below declares the same length, so
    // the chunk is consistent in itself and only its size or its values can be refused.
    std::string body(headerBytes, '\0');
    RwStreamWriteVersionedChunkHeader(out, VEHICLE_FILE_CHUNK, headerBytes, 0x33002, 0xFFFF);
    RwStreamWrite(out, body.data(), (RwUInt32)body.size());
    RwStreamClose(out, nullptr);
}

TEST_F(Karts, UnloadableVehiclesEndTheGame)
{
    // In this style the child process starts the program anew and runs this test from the
    // beginning up to the statement under test, so the setup steps before each EXPECT_EXIT run in
    // the child too.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(VehicleLoad(0, 15), testing::ExitedWithCode(255),
                "VEHICLE LOAD ERROR: the vehicle type \\[15\\] has not been defined yet.");
    ASSERT_EQ(rename("vehicles/nibbler.vcl", "vehicles/nibbler.away"), 0);
    EXPECT_EXIT(VehicleLoad(0, 23), testing::ExitedWithCode(255), "VEHICLE ERROR: opening read stream");
    // Restored because the other tests of the suite share this root.
    ASSERT_EQ(rename("vehicles/nibbler.away", "vehicles/nibbler.vcl"), 0);
    // a short header chunk, and a whole header of zeros (no wheels, no top speed)
    std::string root = MakeScratchFolder("brokenkart");
    // The broken files are written into vehicles/, and opening a stream for writing does not
    // create a folder, so an empty file is placed there first.
    ASSERT_TRUE(WriteTextFile(root + "/vehicles/keep", ""));
    ASSERT_EQ(chdir(root.c_str()), 0);
    WriteBrokenVehicle(root, "woody", 100);
    EXPECT_EXIT(VehicleLoad(0, 16), testing::ExitedWithCode(255), "VEHICLE ERROR: finding vehicle chunk");
    // At 300 bytes the chunk is accepted and the zeros get as far as the value checks; at 100 the
    // load already stops at the chunk.
    WriteBrokenVehicle(root, "woody", 300);
    EXPECT_EXIT(VehicleLoad(0, 16), testing::ExitedWithCode(255), "VEHICLE ERROR: .* in vehicles/woody.vcl");
    // Steps back into the shared root before the scratch folder is removed.
    ASSERT_EQ(chdir(sampleRoot.c_str()), 0);
    RemoveFolder(root);
}

// Starts the real program twice on the same data, target folder and environment, with -C1 and then
// -C2, and reads the second run's output. The first run must exit with 0 before the second is
// tried.
TEST(KartRun, TheFirstLoadBuildsEveryKartOfTheFirstDemo)
{
    std::string root = MakeScratchFolder("kartrun");
    ASSERT_TRUE(WriteSampleData(root));
    std::vector<std::string> env = {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                    "TARNWICK_FRAMES=40", "TARNWICK_REGISTRY=" + root + "/registry.reg"};
    std::string target = "-T" + root + "\\kivotexdic";
    ASSERT_EQ(RunProgram(TARNWICK_BIN, {"-S" + root, target, "-C1"}, env).status, 0);
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, target, "-C2"}, env);
    EXPECT_EQ(run.status, 0) << run.output;
    // the first demo's grid: 21 21 18 5 22 21 18 4
    const char *stems[8] = {"rollcage", "rollcage", "rider", "hopper", "shell", "rollcage", "rider", "midget"};
    // Each search begins at the previous match, which forces the messages into slot order. Without
    // it the opening line of rollcage, expected for slots 0, 1 and 5, could be met three times by
    // the same text.
    size_t at = 0;
    for (int i = 0; i < 8; i++) {
        std::string lines[] = {"Loading vehicle [" + std::to_string(i) + "]\n",
                               std::string("\nOpening VCL file vehicles/") + stems[i] + ".vcl\n",
                               "Vehicle [" + std::to_string(i) + "] loaded\n\n"};
        for (const std::string &line : lines) {
            size_t found = run.output.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << run.output;
            // Moves to the start of the match, not its end: the first message ends with the
            // newline that the next one begins with, and both may match the same character.
            at = found;
        }
    }
    // Searched from the beginning, since its place among the karts is not fixed, while "Cars
    // Loaded" has to follow the last kart.
    EXPECT_NE(run.output.find("shellshocktextures.txd", 0), std::string::npos);
    EXPECT_NE(run.output.find("Cars Loaded\n\n", at), std::string::npos);
    // Both vehicle texts are needed: "VEHICLE LOAD ERROR" does not contain "VEHICLE ERROR".
    for (const char *error : {"VEHICLE ERROR", "VEHICLE LOAD ERROR", "SHADOW ERROR"})
        EXPECT_EQ(run.output.find(error), std::string::npos) << run.output;
    // The text has to match the program's output letter for letter, spelling included.
    EXPECT_NE(run.output.find("Game has finshed. Goodbye."), std::string::npos);
    RemoveFolder(root);
}

}  // namespace
