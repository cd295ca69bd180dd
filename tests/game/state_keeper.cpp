// state_keeper.cpp -- every in-process game test leaves the module state it
// found: the course record (which the loaders, the course scripts and the
// placing of karts read and write: route, origin, worlds) and the save image
// (the named blocks the menus read) are kept when a test starts and put back
// when it ends, after its fixture's TearDown, so the whole suite in one
// process runs as each test does alone.
#include <gtest/gtest.h>

#include "course/course.h"
#include "frontend/savegame.h"

#include <string.h>

namespace {

struct StateKeeper : ::testing::EmptyTestEventListener {
    Course course;
    Course *current = nullptr;
    SaveFileImage save;
    int32_t saveWhole = 0;

    void OnTestStart(const ::testing::TestInfo &) override
    {
        memcpy(&course, &CourseRecord, sizeof(course));
        current = CurrentCourse;
        memcpy(&save, &SaveImage, sizeof(save));
        saveWhole = SaveImageWhole;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        memcpy(&CourseRecord, &course, sizeof(course));
        CurrentCourse = current;
        memcpy(&SaveImage, &save, sizeof(save));
        SaveImageWhole = saveWhole;
    }
};

struct StateKeeperEnvironment : ::testing::Environment {
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new StateKeeper); }
};

const ::testing::Environment *const stateKeeper = ::testing::AddGlobalTestEnvironment(new StateKeeperEnvironment);

}   // namespace
