// coursescripts.cpp -- the script table. Each course's hooks live in its own
// module.
#include "coursescripts.h"

#include "anthill.h"
#include "bike.h"
#include "bin.h"
#include "bowl.h"
#include "city.h"
#include "cityfly.h"
#include "citysnow.h"
#include "dung.h"
#include "gfinale.h"
#include "gorge.h"
#include "grassy.h"
#include "inaflap.h"
#include "monolith.h"
#include "outcrop.h"
#include "oval.h"
#include "path.h"
#include "pond.h"
#include "pump.h"
#include "skatebd0.h"
#include "skatebd1.h"
#include "skatebd2.h"
#include "skatebd3.h"
#include "skatebd4.h"
#include "skatebd5.h"
#include "spiders.h"
#include "testtrack.h"
#include "tree0.h"
#include "tree1.h"
#include "tree2.h"
#include "tree3.h"
#include "treetops.h"

// Builds one constant table of course hooks, indexed by course identifier. The macros paste a
// course name onto fixed suffixes, so a course joins the table by defining functions with those
// exact names in its own module. Nothing runs here and nothing changes at run time: a caller picks
// an entry by identifier and calls through its pointers, testing for null first.
#define SCRIPT(name) {name##CourseInit, name##CourseUpdate, name##CourseRender, name##CourseDestroy, nullptr}
// Dung, for example, becomes DungCourseInit, DungCourseUpdate, DungCourseRender, DungCourseDestroy
// and DungCourseAI; the plain form leaves that last hook null.
#define SCRIPT_AI(name) {name##CourseInit, name##CourseUpdate, name##CourseRender, name##CourseDestroy, name##CourseAI}
#define NO_SCRIPT {nullptr, nullptr, nullptr, nullptr, nullptr}

// Position alone ties an entry to its identifier, so the empty entries must stay: without the one
// at 10, Path would move from 11 to 10 and each later course with it.
const CourseScript CourseScripts[COURSE_SCRIPT_IDS] = {
    NO_SCRIPT,                // 0
    SCRIPT(Testtrack),        // 1
    SCRIPT(Oval),             // 2
    SCRIPT(Tree0),            // 3
    SCRIPT(Inaflap),          // 4
    SCRIPT(Treetops),         // 5
    SCRIPT(Skatebd0),         // 6
    SCRIPT_AI(Gorge),         // 7
    SCRIPT(Monolith),         // 8
    SCRIPT(Outcrop),          // 9
    NO_SCRIPT,                // 10
    SCRIPT(Path),             // 11
    SCRIPT(Bowl),             // 12
    SCRIPT(Spiders),          // 13
    SCRIPT(Bike),             // 14
    SCRIPT_AI(Dung),          // 15
    SCRIPT(Pump),             // 16
    SCRIPT(City),             // 17
    SCRIPT(Bin),              // 18
    SCRIPT(Tree1),            // 19
    SCRIPT(Tree2),            // 20
    SCRIPT(Tree3),            // 21
    SCRIPT(Skatebd1),         // 22
    SCRIPT(Skatebd2),         // 23
    SCRIPT(Skatebd3),         // 24
    SCRIPT(Skatebd4),         // 25
    SCRIPT(Skatebd5),         // 26
    SCRIPT(Citysnow),         // 27
    SCRIPT(Grassy),           // 28
    SCRIPT(Anthill),          // 29
    NO_SCRIPT,                // 30
    SCRIPT(Cityfly),          // 31
    NO_SCRIPT,                // 32
    SCRIPT(Pond),             // 33
    SCRIPT(Gfinale),          // 34
};
