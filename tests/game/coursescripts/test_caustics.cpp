// Caustics: the per-update form (a new frame every third update, the name
// taken before the counters move, a miss logged or not) and the timed form
// (every tenth of a second, one step a call), over a world whose caustic
// materials keep matching after the first change and over a clump's first
// material.
#include <gtest/gtest.h>

#include "coursescripts/caustics.h"
#include "course/course.h"

#include "kit.h"
#include "kitsample.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct CausticsScene : ::testing::Test {
    RwTexDictionary *dict = nullptr;
    RpWorld *world = nullptr;
    std::unique_ptr<Course> course{new Course()};
    void SetUp() override
    {
        dict = RwTexDictionaryCreate();
        for (int k = 0; k < CAUSTICS_FRAMES; k++) {
            char name[16];
            snprintf(name, sizeof(name), "Caustics.%02d", k);
            RwTexDictionaryAddTexture(dict, KitSampleTexture(name, 0x0500, 0, 2, 2, 1));
        }
        // two materials: a caustic one and one that is not ("causti" differs in case)
        world = KitSampleWorld(8);
        const char *names[2] = {"Caustics.17", "caustic_lower"};
        for (int m = 0; m < 2; m++) {
            RwTexture *t = RwTextureCreate(nullptr);
            RwTextureSetName(t, names[m]);
            RpMaterialSetTexture(world->matList.materials[m], t);
            RwTextureDestroy(t);
        }
        course->textureDictionary = dict;
    }
    void TearDown() override
    {
        RpWorldDestroy(world);
        RwTexDictionaryDestroy(dict);
    }
    const char *MaterialTexture(int m) const
    {
        RwTexture *t = world->matList.materials[m]->texture;
        return t ? t->name : "(none)";
    }
};

// Per update: frame k's name is taken, then the counters move; so the frame
// shown changes on updates 4, 7, ... and the world's caustic material keeps
// taking each one.
TEST_F(CausticsScene, PerUpdateFramesMoveEveryThirdUpdate)
{
    const char *shown[10] = {"", "Caustics.00", "Caustics.00", "Caustics.00", "Caustics.01",
                             "Caustics.01", "Caustics.01", "Caustics.02", "Caustics.02", "Caustics.02"};
    const int frameWord[10] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    for (int update = 1; update <= 9; update++) {
        RwTexture *t = CausticsAnimator(course.get(), 1);
        ASSERT_NE(t, nullptr) << update;
        EXPECT_STREQ(t->name, shown[update]) << update;
        EXPECT_EQ(course->persistentFlags[0].i, frameWord[update]) << update;
        CausticsApplyToWorld(world, t);
        EXPECT_STREQ(MaterialTexture(0), shown[update]) << update;
        EXPECT_STREQ(MaterialTexture(1), "caustic_lower") << update;
    }
    // the last frame wraps to the first
    course->persistentFlags[0].i = 31;
    course->persistentFlags[1].i = 2;
    EXPECT_STREQ(CausticsAnimator(course.get(), 0)->name, "Caustics.31");
    EXPECT_EQ(course->persistentFlags[0].i, 0);
    EXPECT_EQ(course->persistentFlags[1].i, 0);
}

// The variants' handling of a missing frame: the logging ones (oval, grassy)
// say so, the others (city, snow city) stay quiet; every one applies nothing
// (the water keeps its last frame and takes the next one found), and the
// timed form's entry is null.
TEST_F(CausticsScene, AMissingFrameAppliesNothing)
{
    RwTextureDestroy(RwTexDictionaryRemoveTexture(RwTexDictionaryFindNamedTexture(dict, "caustics.00")));
    struct Case {
        int log;
        const char *line;
    } cases[] = {{1, "error finding named texture caustics.00\n"}, {0, ""}};
    RpClump *clump = KitSampleSingleAtomicClump(KitSampleCube(1.0f));
    for (const Case &c : cases) {
        course->persistentFlags[0].i = course->persistentFlags[1].i = 0;
        testing::internal::CaptureStderr();
        RwTexture *t = CausticsAnimator(course.get(), c.log);
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(out, c.line);
        CausticsApplyToClump(clump, t);
        EXPECT_EQ(clump->atomics->geometry->matList.materials[0]->texture, nullptr);
        // the water keeps the frame it shows, so the next frame found still
        // matches its caustic name
        CausticsApplyToWorld(world, t);
        EXPECT_STREQ(MaterialTexture(0), "Caustics.17");
    }
    course->persistentFlags[0].i = 1;
    course->persistentFlags[1].i = 0;
    CausticsApplyToWorld(world, CausticsAnimator(course.get(), 0));
    EXPECT_STREQ(MaterialTexture(0), "Caustics.01");
    CausticsCycle cycle = {};
    CausticsCycleLookUp(&cycle, dict);
    EXPECT_EQ(cycle.textures[0], nullptr);
    EXPECT_NE(cycle.textures[1], nullptr);
    CausticsCycleLookUp(&cycle, nullptr);
    EXPECT_EQ(cycle.textures[1], nullptr);
    RpClumpDestroy(clump);
}

// Timed: a step each time the clock passes 0.1 s, one step a call however
// long the frame, wrapping after the last.
TEST_F(CausticsScene, TimedFramesMoveEveryTenthOfASecond)
{
    CausticsCycle cycle = {};
    CausticsCycleLookUp(&cycle, dict);
    struct Step {
        float seconds;
        int moved, index;
    } steps[] = {{0.05f, 0, 0}, {0.04f, 0, 0}, {0.02f, 1, 1}, {0.099f, 1, 2}, {5.0f, 1, 3}, {0.0f, 1, 4}};
    for (const Step &s : steps) {
        RwTexture *t = nullptr;
        EXPECT_EQ(CausticsCycleAdvance(&cycle, s.seconds, &t), s.moved) << s.seconds;
        EXPECT_EQ(cycle.index, s.index) << s.seconds;
        if (s.moved) {
            EXPECT_EQ(t, cycle.textures[s.index]);
            CausticsApplyToWorld(world, t);
            EXPECT_EQ(world->matList.materials[0]->texture, t);
        }
    }
    cycle.index = 31;
    cycle.timer = 0.0f;
    RwTexture *t = nullptr;
    EXPECT_EQ(CausticsCycleAdvance(&cycle, 0.2f, &t), 1);
    EXPECT_EQ(cycle.index, 0);
    // targets that are not there are passed over
    CausticsApplyToWorld(nullptr, t);
    CausticsApplyToClump(nullptr, t);
    RpClump *empty = RpClumpCreate();
    CausticsApplyToClump(empty, t);
    RpClumpDestroy(empty);
}

} // namespace
