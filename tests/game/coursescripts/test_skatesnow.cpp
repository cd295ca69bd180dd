// The skateboard courses and the snow city on the sample data. Skateboards:
// records built once per course load with route 0's AI data, the ambient
// loops, the swarm, the crowds, the flare mode kept over restarts, the tongue
// creature's catch, its morph chains and the camera it gives back, the
// striking creature's beat and victims and the puddles. Snow city: its
// torches and emitters each race, the route's AI data, the caustic water
// worlds and the guarded texture scroll.
#include "course_fixture.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/coursedesc.h"
#include "coursescripts/caustics.h"
#include "coursescripts/citysnow.h"
#include "coursescripts/coursescripts.h"
#include "coursescripts/skatebd0.h"
#include "coursescripts/skatebd2.h"
#include "coursescripts/skatebd3.h"
#include "coursescripts/skatebd4.h"
#include "coursescripts/swarms.h"
#include "coursescripts/torches.h"
#include "effects/effects.h"
#include "effects/particles.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/racers.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "racers/cameramodes.h"
#include "shell/texbuild.h"
#include "base/gamestate.h"
#include "plat_files.h"

#include "kit.h"
#include "kitimagefile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct SkateboardCourse : SampleCourseRoot {
    int loaded = 0;
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        RacersClearState();
        SoundControlClearState();
        SwarmsClearState();
        RacerCount = 8;
        FrameSeconds = 1.0f / 60.0f;
        RegisterAllEffects();
        for (int r = 0; r < 8; r++)
            PutCar(r, {500.0f + 10.0f * r, 0, 500});
    }
    void TearDown() override
    {
        if (loaded)
            CourseScriptOf(loaded)->destroy(CurrentCourse);
        SwarmsClearState();
        RacerCount = 0;
        RaceSoundState = 0;
        Views[0].mode = 0;
        SampleCourseRoot::TearDown();
    }
    Course *Load(int number, int route)
    {
        if (loaded)
            CourseScriptOf(loaded)->destroy(CurrentCourse);
        loaded = 0;
        DestroyCourse(CurrentCourse);
        CourseClearState();
        if (!ReadCourseDescription((dir + CourseDescriptionFile(number, 0)).c_str(), &CurrentCourseDescription) ||
            !LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription))
            return nullptr;
        CurrentCourse->route = CurrentCourse->builtRoute = route;
        loaded = number;
        return CurrentCourse;
    }
    static std::string Init(Course *course)
    {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        InitCourse(course);
        std::string out = testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr() + out;
    }
    static void PutCar(int racer, RwV3d at) { VehicleCurrentPose(&Vehicles[racer])->pos = at; }
};

const int SkateboardCourses[] = {6, 22, 23, 24, 25, 26};

// Route 0's AI data is read when a record is built (a course load or route
// change, after Destroy), never on a restart.
TEST_F(SkateboardCourse, RecordsAreBuiltOncePerLoadWithRouteZerosAIData)
{
    for (int id : SkateboardCourses) {
        Course *c = Load(id, 2);
        ASSERT_NE(c, nullptr) << id;
        std::string first = Init(c);
        EXPECT_NE(first.find("setting up course length\n"), std::string::npos) << id << first;
        EXPECT_NE(first.find("Loading AI data file [kivo_art\\tracks\\shared\\loop_0.aid]\n"), std::string::npos)
            << id << first;
        std::string restart = Init(c);
        EXPECT_EQ(restart.find("setting up course length"), std::string::npos) << id << restart;
        EXPECT_EQ(restart.find("Loading AI data file"), std::string::npos) << id << restart;
        // a route change destroys the record: the next Init builds it again
        CourseScriptOf(id)->destroy(c);
        std::string again = Init(c);
        EXPECT_NE(again.find("setting up course length\n"), std::string::npos) << id << again;
        EXPECT_EQ(SwarmCount, id == 6 ? 1 : 0) << id;
    }
    CourseScriptOf(26)->destroy(CurrentCourse);
    loaded = 0;
    EXPECT_EQ(SwarmCount, 0);
}

// The two loops sound at their points only while the race sound runs; the
// flare mode of the tinted courses holds over a restart.
TEST_F(SkateboardCourse, AmbientLoopsAndFlareModesHoldEveryRace)
{
    struct Case {
        int id;
        int flare;   // -1: the route's own
    } cases[] = {{6, -1}, {22, -1}, {23, 1}, {24, -1}, {25, 0}, {26, 0}};
    for (const Case &k : cases) {
        Course *c = Load(k.id, 0);
        ASSERT_NE(c, nullptr);
        for (int race = 0; race < 2; race++) {
            Init(c);
            if (k.flare >= 0) {
                EXPECT_EQ(Views[0].sunShown, k.flare) << k.id << " race " << race;
            }
            for (int running : {0, 2}) {
                RaceSoundState = running;
                CourseScriptOf(k.id)->update(c, 50);
                const SpotEffectSlot &a = CourseSpotEffects[12], &b = CourseSpotEffects[13];
                EXPECT_EQ(a.mode, SPOT_LOOP);
                EXPECT_EQ(b.mode, SPOT_LOOP);
                EXPECT_EQ(a.bank, SOUND_BANK_COURSE);
                EXPECT_FLOAT_EQ(a.position[0], running ? -62.8f : 1000.0f) << k.id;
                EXPECT_FLOAT_EQ(b.position[2], running ? -45.3f : 1000.0f) << k.id;
            }
        }
    }
}

// A crowd stands on each of the first 13 splines; a course file with fewer
// leaves the rest empty, and the cheering comes from the nearest peopled one.
TEST_F(SkateboardCourse, CrowdsStandOnTheSplinesTheCourseHas)
{
    const int splines[] = {13, 5, 0};
    for (int n : splines) {
        Course *c = Load(6, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_GE(c->splineCount, 13);
        int kept = c->splineCount;
        c->splineCount = n;
        Init(c);
        EXPECT_EQ(Skatebd0PeopledCrowds(), n);
        RaceSoundState = 2;
        // the listener at the middle of spline 0's crowd
        const int points = RpSplineGetNumControlPoints(c->splines[0]) < 16 ? RpSplineGetNumControlPoints(c->splines[0]) : 16;
        ASSERT_GT(points, 0);
        float mid[3] = {0, 0, 0};
        for (int i = 0; i < points; i++) {
            RwV3d p;
            ASSERT_TRUE(RpSplineGetControlPoint(c->splines[0], i, &p));
            mid[0] += p.x / points;
            mid[1] += p.y / points;
            mid[2] += p.z / points;
        }
        memcpy(ListenerPositions[0], mid, sizeof(mid));
        PlayerCount = 1;
        CourseScriptOf(6)->update(c, 50);
        CourseScriptOf(6)->render(c, nullptr);
        const SpotEffectSlot &cheer = GlobalSpotEffects[25];
        EXPECT_EQ(cheer.mode, SPOT_LOOP);
        if (n > 0) {
            EXPECT_GT(cheer.pitchCode, 42) << n;
            EXPECT_NEAR(cheer.position[0], mid[0], 1.0f) << n;
        } else {
            EXPECT_EQ(cheer.position[0], 1000.0f);
        }
        c->splineCount = kept;
    }
    PlayerCount = 0;
}

// The creature takes the first car at the tongue's end, holds the first
// view in the TV camera while it pulls, and a restart during the capture
// gives the view its camera back.
TEST_F(SkateboardCourse, TheTongueCatchesOneCarAndARestartGivesTheCameraBack)
{
    Course *c = Load(23, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->splineCount, 0);
    Init(c);
    RwV3d end;
    RpSplineFindPosition(c->splines[0], rpSPLINEPATHSMOOTH, 1.0f, &end, nullptr);
    // the sample's tongue reaches from the infield to the near straight's
    // road (z -29..-21), low enough for a car there to be in reach
    RwV3d base;
    RpSplineFindPosition(c->splines[0], rpSPLINEPATHSMOOTH, 0.0f, &base, nullptr);
    EXPECT_GT(base.z, -21.0f);
    EXPECT_NEAR(end.z, -25.0f, 4.0f);
    EXPECT_LT(end.y, 1.0f);
    Views[0].mode = CAMERA_FAR_CHASE;
    PutCar(3, end);
    PutCar(5, {end.x + 1.0f, end.y, end.z});   // squared 1: in reach too
    Vehicles[3].velocity[0] = Vehicles[5].velocity[0] = 10.0f;
    CourseScriptOf(23)->update(c, 50);
    EXPECT_EQ(Skatebd2State(), 1);
    EXPECT_EQ(Views[0].mode, CAMERA_TV);
    EXPECT_FLOAT_EQ(Vehicles[5].velocity[0], 8.0f);   // slowed, not taken
    // the victim is pulled towards the end point while the tongue shoots out
    PutCar(3, {end.x, end.y - 1.0f, end.z});
    Vehicles[3].velocity[1] = 0.0f;
    CourseScriptOf(23)->update(c, 50);
    EXPECT_FLOAT_EQ(Vehicles[3].velocity[1], 100.0f * 0.8f);

    Init(c);   // a restart mid-capture
    EXPECT_EQ(Views[0].mode, CAMERA_FAR_CHASE);
    EXPECT_EQ(Skatebd2State(), 0);

    // a whole cycle: out at 0.25 a second, grab, back at 0.2 a second
    PutCar(5, {900, 0, 900});
    PutCar(3, end);
    CourseScriptOf(23)->update(c, 50);
    PutCar(3, {900, 0, 800});
    // the sample's body and tip have the targets their chains name: the body
    // plays its six blends once, the tip grabs for its three quarter seconds
    RpAtomic *body = ClumpGetFirstAtomic(c->clumps[0]), *tip = ClumpGetFirstAtomic(c->clumps[1]);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(body->geometry->numInterpolators, 6);
    ASSERT_EQ(tip->geometry->numInterpolators, 3);
    std::vector<int> states, bodySteps = {RpMorphAtomicGetCurrentInterpolator(body)}, tipSteps = {0};
    int grabbing = 0;
    for (int i = 0; i < 60 * 8 && Skatebd2State() != 0; i++) {
        CourseScriptOf(23)->update(c, 50);
        if (states.empty() || states.back() != Skatebd2State())
            states.push_back(Skatebd2State());
        grabbing += Skatebd2State() == 2;
        if (bodySteps.back() != RpMorphAtomicGetCurrentInterpolator(body))
            bodySteps.push_back(RpMorphAtomicGetCurrentInterpolator(body));
        if (tipSteps.back() != RpMorphAtomicGetCurrentInterpolator(tip))
            tipSteps.push_back(RpMorphAtomicGetCurrentInterpolator(tip));
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(bodySteps, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(tipSteps, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_NEAR(grabbing, 45, 1);
    EXPECT_EQ(Views[0].mode, CAMERA_FAR_CHASE);
    EXPECT_EQ(Vehicles[3].resetState, 1);   // put back on the track when let go
}

// A strike squashes the first car in reach; a car in reach already in a
// sequence shields every later racer.
TEST_F(SkateboardCourse, AStrikeTakesTheFirstCarInReach)
{
    const RwV3d s = {-45.8f, -0.1f, -2.68f};
    struct Case {
        float d0, d1;     // distances of racers 0 and 1 from the spot
        int state0;       // racer 0's sequence
        int struck;
        int after0, after1;
    } cases[] = {
        {4.4f, 1.0f, 0, 0, 10, 0},   // the first in reach is taken
        {4.6f, 1.0f, 0, 1, 0, 10},   // racer 0 out of reach
        {4.4f, 1.0f, 1, -1, 1, 0},   // racer 0 busy: racer 1 is shielded
        {4.6f, 4.6f, 0, -1, 0, 0},   // nobody in reach
    };
    for (const Case &k : cases) {
        Vehicles[0].resetState = k.state0;
        Vehicles[1].resetState = 0;
        PutCar(0, {s.x + k.d0, s.y, s.z});
        PutCar(1, {s.x, s.y, s.z + k.d1});
        EXPECT_EQ(Skatebd3StrikeCars(&s), k.struck) << k.d0 << " " << k.state0;
        EXPECT_EQ(Vehicles[0].resetState, k.after0);
        EXPECT_EQ(Vehicles[1].resetState, k.after1);
    }
}

// The striking creature of the sample loops its nine blends without a
// pause; it calls once in the sixth and strikes during the quarter second
// hold of the eighth, taking a car on the spot.
TEST_F(SkateboardCourse, TheCreatureCallsThenStrikesOnItsChainsBeat)
{
    Course *c = Load(24, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    RpAtomic *creature = ClumpGetFirstAtomic(c->clumps[0]);
    ASSERT_NE(creature, nullptr);
    ASSERT_EQ(creature->geometry->numInterpolators, 9);
    PutCar(0, {-45.8f, -0.1f, -2.68f});
    RaceSoundState = 2;
    std::vector<int> steps = {RpMorphAtomicGetCurrentInterpolator(creature)};
    int struckAt = -1, calledAt = -1;
    for (int u = 1; u <= 60 * 7; u++) {
        CourseSpotEffects[20].mode = SPOT_IDLE;
        CourseScriptOf(24)->update(c, 50);
        if (steps.back() != RpMorphAtomicGetCurrentInterpolator(creature))
            steps.push_back(RpMorphAtomicGetCurrentInterpolator(creature));
        if (calledAt < 0 && CourseSpotEffects[20].mode == SPOT_ONCE)
            calledAt = u;
        if (struckAt < 0 && Vehicles[0].resetState == 10)
            struckAt = u;
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_NEAR(calledAt, 6 * 60, 2);            // the sixth blend's first update
    EXPECT_NEAR(struckAt, 6.125f * 60.0f, 2);    // the hold after the quick snap
}

TEST_F(SkateboardCourse, PuddlesSlowACarOnce)
{
    Course *c = Load(25, 0);
    ASSERT_NE(c, nullptr);
    Init(c);
    struct Case {
        RwV3d at;
        float factor;
    } cases[] = {
        {{-2.5f + 1.2f, -0.1f, -0.3f}, 0.95f},   // P0, squared 1.44
        {{-2.5f + 1.3f, -0.1f, -0.3f}, 1.0f},    // P0, squared 1.69
        {{2.7f, -0.1f + 1.7f, -1.6f}, 0.95f},    // P1, squared 2.89
        {{14.6f, -0.1f, 1.4f + 1.8f}, 1.0f},     // P3, squared 3.24
    };
    for (const Case &k : cases) {
        PutCar(0, k.at);
        Vehicles[0].velocity[0] = Vehicles[0].velocity[1] = Vehicles[0].velocity[2] = 100.0f;
        CourseScriptOf(25)->update(c, 50);
        for (float v : Vehicles[0].velocity)
            EXPECT_FLOAT_EQ(v, 100.0f * k.factor) << k.at.x << " " << k.at.y << " " << k.at.z;
    }
}

static int LiveFlames()
{
    int n = 0;
    for (const EffectInstance &e : EffectPool)
        n += e.active && e.effectId == TORCH_FLAME_EFFECT;
    return n;
}

// Every race start rebuilds the torches and emitters after the reset of
// effects and emitters, and reads the route's own AI data.
TEST_F(SkateboardCourse, TheSnowCityLightsItsTorchesAndEmittersEveryRace)
{
    for (int route : {0, 1}) {
        Course *c = Load(27, route);
        ASSERT_NE(c, nullptr);
        for (int race = 0; race < 2; race++) {
            std::string out = Init(c);
            char aid[64];
            snprintf(aid, sizeof(aid), "downhill_%d.aid]\n", route);
            EXPECT_NE(out.find(aid), std::string::npos) << out;
            EXPECT_EQ(out.find("Too many torches"), std::string::npos);
            EXPECT_EQ(TorchCount, CITYSNOW_TORCHES);
            EXPECT_EQ(LiveFlames(), 2 * CITYSNOW_TORCHES);
            EXPECT_EQ(EmitterCount, CITYSNOW_TORCHES + CITYSNOW_EMITTERS);
            for (ParticleEmitter *e : CitysnowEmitters)
                EXPECT_NE(e, nullptr);
            EXPECT_EQ(CitysnowEmitters[0]->maxParticles, 360);
            EXPECT_EQ(CitysnowEmitters[7]->maxParticles, 95);
            EXPECT_EQ(CitysnowEmitters[2]->floorHeight, 1067.0f);
            EXPECT_EQ(CitysnowEmitters[0]->colourKeys, SnowRamp);
        }
        CourseScriptOf(27)->update(c, 50);   // the model-less ant is left alone
    }
}

// The slalom of routes 0 and 1 is built once per course load or route
// change (course word 10) and torn down by Destroy; route 2 has none.
TEST_F(SkateboardCourse, TheSnowCitySlalomIsBuiltOncePerRoute)
{
    struct Case {
        int route;
        int built;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}};
    for (const Case &k : cases) {
        Course *c = Load(27, k.route);
        ASSERT_NE(c, nullptr);
        std::string first = Init(c);
        std::string restart = Init(c);
        const std::vector<std::string> lines = {"Setting up slalom course\n", "INITIALISED SLALOM\n",
                                                "Finished Setting up slalom coures\n"};
        if (k.built) {
            EXPECT_EQ(FirstOutOfOrder(first, lines), -1) << k.route << first;
        } else {
            EXPECT_EQ(first.find("slalom"), std::string::npos) << first;
        }
        EXPECT_EQ(restart.find("Setting up slalom course"), std::string::npos) << k.route;
        EXPECT_EQ(c->persistentFlags[10].i, k.built);
        CourseScriptOf(27)->update(c, 50);
        CourseScriptOf(27)->destroy(c);
        EXPECT_EQ(c->persistentFlags[10].i, 0);
    }
}

// The sample snow city's extra worlds 4 and 5 are caustic water: with the
// dictionary built from the course's texture list, every update the current
// frame lands on their caustic materials, and the other worlds are left alone.
TEST_F(SkateboardCourse, TheSnowCitysWaterWorldsTakeTheCausticsFrames)
{
    const TextureListEntry *entry = nullptr;
    for (const TextureListEntry &e : TextureListTable)
        if (strstr(e.list, "/citysnow/"))
            entry = &e;
    ASSERT_NE(entry, nullptr);
    snprintf(DataRoot, sizeof(DataRoot), "%s", dir.c_str());
    RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite);
    RwImageRegisterImageFormat("png", RtPNGImageRead, RtPNGImageWrite);
    PlatMakeDirectory(TargetFolder);
    TextureListBuffer = ReadFileToBuffer((dir + entry->list).c_str(), "rb", TEXTURE_LIST_MAX_BYTES, &TextureListSize);
    ASSERT_NE(TextureListBuffer, nullptr);
    testing::internal::CaptureStderr();
    int built = BuildTextureDictionary((dir + entry->folder).c_str(), entry);
    testing::internal::GetCapturedStderr();
    RwFree(TextureListBuffer);
    TextureListBuffer = nullptr;
    ASSERT_TRUE(built);

    Course *c = Load(27, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->extraWorldCount, 6);
    ASSERT_NE(c->textureDictionary, nullptr);
    Init(c);
    c->persistentFlags[0].i = 31;
    c->persistentFlags[1].i = 0;
    CourseScriptOf(27)->update(c, 50);
    RwTexture *last = RwTexDictionaryFindNamedTexture(c->textureDictionary, "caustics.31");
    ASSERT_NE(last, nullptr);
    for (int w = 0; w < 6; w++) {
        int caustic = 0, others = 0;
        RpWorld *world = c->extraWorlds[w];
        ASSERT_NE(world, nullptr);
        for (int m = 0; m < world->matList.numMaterials; m++) {
            RwTexture *t = world->matList.materials[m]->texture;
            caustic += t == last;
            others += t && t != last;
        }
        if (w >= 4) {
            EXPECT_EQ(caustic, world->matList.numMaterials) << w;
        } else {
            EXPECT_EQ(caustic, 0) << w;
            EXPECT_GT(others, 0) << w;
        }
    }
    KitImageFormatsClear();
}

// Clumps 0 and 1 scroll one way and 2 and 3 the other, jumping back by 1 on
// every hundredth step; a clump without an atomic, prelight or texture
// coordinates is left alone.
TEST_F(SkateboardCourse, TheSnowCityScrollsOnlyWholeGeometries)
{
    struct Made {
        RwUInt32 format;
        int atomic;
    } made[] = {{rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED, 1},
                {rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED, 1},
                {rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED, 1},
                {rpGEOMETRYTEXTURED, 1},   // no prelight
                {rpGEOMETRYPRELIT, 1},     // no texture coordinates
                {0, 0}};                   // no atomic
    Course *course = (Course *)calloc(1, sizeof(Course));
    ASSERT_NE(course, nullptr);
    RpClump *clumps[6] = {};
    RpGeometry *geometries[6] = {};
    for (int i = 0; i < 6; i++) {
        clumps[i] = RpClumpCreate();
        RpClumpSetFrame(clumps[i], RwFrameCreate());
        if (made[i].atomic) {
            geometries[i] = RpGeometryCreate(3, 1, made[i].format);
            RpAtomic *atomic = RpAtomicCreate();
            RpAtomicSetFrame(atomic, RwFrameCreate());
            RpAtomicSetGeometry(atomic, geometries[i]);
            RpGeometryDestroy(geometries[i]);
            RpClumpAddAtomic(clumps[i], atomic);
        }
    }
    for (int i = 0; i < 4; i++)
        course->clumps[i] = clumps[i];
    course->clumpCount = 4;
    // 100 steps cross exactly one hundredth step, whatever the counter was on
    for (int step = 1; step <= 100; step++)
        CitysnowScrollTextures(course);
    EXPECT_NEAR(geometries[0]->texCoords[0][0].u, 0.0f, 1e-3f);
    EXPECT_NEAR(geometries[2]->texCoords[0][0].u, 0.0f, 1e-3f);
    CitysnowScrollTextures(course);
    EXPECT_NEAR(geometries[0]->texCoords[0][1].u, -0.01f, 1e-3f);
    EXPECT_NEAR(geometries[1]->texCoords[0][2].u, -0.01f, 1e-3f);
    EXPECT_NEAR(geometries[2]->texCoords[0][1].u, 0.01f, 1e-3f);
    // the two broken geometries and the bare clump in places 0, 1 and 3, a
    // missing clump in place 2: nothing is written
    course->clumps[0] = clumps[3];
    course->clumps[1] = clumps[4];
    course->clumps[2] = nullptr;
    course->clumps[3] = clumps[5];
    for (int step = 0; step < 150; step++)
        CitysnowScrollTextures(course);
    EXPECT_EQ(geometries[3]->texCoords[0][0].u, 0.0f);
    course->clumpCount = 2;   // fewer clumps than the script places
    CitysnowScrollTextures(course);
    for (RpClump *clump : clumps)
        RpClumpDestroy(clump);
    free(course);
}

}   // namespace
