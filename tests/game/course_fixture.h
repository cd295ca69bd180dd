// course_fixture.h -- a test worked from a freshly written sample data root
// (course description names are relative to it), with the course record
// cleared before and the loaded course destroyed after.
#ifndef COURSE_FIXTURE_H
#define COURSE_FIXTURE_H

#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/gamestate.h"

#include <stdio.h>
#include <unistd.h>

#include <string>

struct SampleCourseRoot : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = MakeScratchFolder("course");
        ASSERT_TRUE(WriteSampleData(dir));
        ASSERT_EQ(chdir(dir.c_str()), 0);
        snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", dir.c_str());
        CourseClearState();
    }
    // Reads and loads the course description at relative (from the root).
    void LoadSampleCourse(const char *relative)
    {
        ASSERT_NE(ReadCourseDescription((dir + relative).c_str(), &CurrentCourseDescription), nullptr);
        ASSERT_EQ(LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription), 1);
    }
    // Loads the description of the course number as the current course, on
    // the route (as built); null when it does not load.
    Course *LoadCourseNumber(int number, int route)
    {
        if (!ReadCourseDescription((dir + CourseDescriptionFile(number, 0)).c_str(), &CurrentCourseDescription) ||
            !LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription))
            return nullptr;
        CurrentCourse->route = CurrentCourse->builtRoute = route;
        return CurrentCourse;
    }
    // The same, as the course the game asked for (the scripts read it).
    Course *LoadRequestedCourse(int number, int route)
    {
        Course *course = LoadCourseNumber(number, route);
        if (course)
            RequestedCourseNumber = number;
        return course;
    }
    // Runs the course's Init and gives back what it logged.
    static std::string InitCourseLog(Course *course)
    {
        testing::internal::CaptureStderr();
        InitCourse(course);
        return testing::internal::GetCapturedStderr();
    }
    void TearDown() override
    {
        DestroyCourse(CurrentCourse);
        EXPECT_EQ(chdir("/"), 0);
        EXPECT_TRUE(RemoveFolder(dir));
    }
};

#endif
