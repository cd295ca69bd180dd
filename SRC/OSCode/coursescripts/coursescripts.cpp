// coursescripts.cpp -- the script table. Every scripted identifier starts with
// hooks that do nothing; each course's own module takes its row.
#include "coursescripts.h"

static void NoInit(Course *) {}
static void NoUpdate(Course *, int) {}
static void NoRender(Course *, RwCamera *) {}
static void NoDestroy(Course *) {}

#define PLAIN_SCRIPT {NoInit, NoUpdate, NoRender, NoDestroy}
#define NO_SCRIPT {nullptr, nullptr, nullptr, nullptr}

const CourseScript CourseScripts[COURSE_SCRIPT_IDS] = {
    NO_SCRIPT,      // 0
    PLAIN_SCRIPT,   // 1 test track
    PLAIN_SCRIPT,   // 2 oval
    PLAIN_SCRIPT,   // 3 tree 0
    PLAIN_SCRIPT,   // 4 inaflap
    PLAIN_SCRIPT,   // 5 treetops
    PLAIN_SCRIPT,   // 6 skateboard 0
    PLAIN_SCRIPT,   // 7 gorge
    PLAIN_SCRIPT,   // 8 monolith
    PLAIN_SCRIPT,   // 9 outcrop
    NO_SCRIPT,      // 10
    PLAIN_SCRIPT,   // 11 path
    PLAIN_SCRIPT,   // 12 bowl
    PLAIN_SCRIPT,   // 13 spiders
    PLAIN_SCRIPT,   // 14 bike
    PLAIN_SCRIPT,   // 15 dung
    PLAIN_SCRIPT,   // 16 pump
    PLAIN_SCRIPT,   // 17 city
    PLAIN_SCRIPT,   // 18 bin
    PLAIN_SCRIPT,   // 19 tree 1
    PLAIN_SCRIPT,   // 20 tree 2
    PLAIN_SCRIPT,   // 21 tree 3
    PLAIN_SCRIPT,   // 22 skateboard 1
    PLAIN_SCRIPT,   // 23 skateboard 2
    PLAIN_SCRIPT,   // 24 skateboard 3
    PLAIN_SCRIPT,   // 25 skateboard 4
    PLAIN_SCRIPT,   // 26 skateboard 5
    PLAIN_SCRIPT,   // 27 snow city
    PLAIN_SCRIPT,   // 28 grassy
    PLAIN_SCRIPT,   // 29 anthill
    NO_SCRIPT,      // 30
    PLAIN_SCRIPT,   // 31 flying city
    NO_SCRIPT,      // 32
    PLAIN_SCRIPT,   // 33 pond
    PLAIN_SCRIPT,   // 34 grand finale
};

const CourseScript *CourseScriptOf(int courseId)
{
    if (courseId < 0 || courseId >= COURSE_SCRIPT_IDS || !CourseScripts[courseId].init)
        return nullptr;
    return &CourseScripts[courseId];
}
