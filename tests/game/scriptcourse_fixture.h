// scriptcourse_fixture.h -- a sample course root ready for a course's script:
// the game tables, every effect type and a clean effect pool, eight racers
// with one player and one view, full detail and a 60 Hz frame; the course
// the test loads is the one the game asked for.
#ifndef SCRIPTCOURSE_FIXTURE_H
#define SCRIPTCOURSE_FIXTURE_H

#include "course_fixture.h"
#include "effects_fixture.h"

#include "base/racers.h"
#include "base/viewdata.h"

#include <string.h>

#include <string>

struct ScriptCourseRoot : SampleCourseRoot {
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        InitGameTables();
        RegisterAllEffects();
        EffectsClearPool();
        RacersClearState();
        RacerCount = 8;
        PlayerCount = ViewCount = 1;
        memset(Views, 0, sizeof Views);
        LowDetail = 0;
        savedSeconds = FrameSeconds;
        FrameSeconds = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        // the whole course goes: every clone and crowd with it
        RequestedCourseNumber = 0;
        SampleCourseRoot::TearDown();
        RacerCount = 0;
        PlayerCount = ViewCount = 0;
        FrameSeconds = savedSeconds;
    }
    Course *Load(int number, int route) { return LoadRequestedCourse(number, route); }
    static std::string Init(Course *course) { return InitCourseLog(course); }
    float savedSeconds;
};

#endif
