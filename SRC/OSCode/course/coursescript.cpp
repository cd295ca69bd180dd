// coursescript.cpp -- the registered script table, its lookup and the
// drivers' course hook.
#include "coursescript.h"

#include "course.h"

#include "base/misc.h"

// Hands out course scripts by identifier from a table it points to but does not copy, so the table
// must outlive its registration.
static const CourseScript *registeredScripts;
static int registeredCount;

void CourseScriptsRegister(const CourseScript *table, int count)
{
    registeredScripts = table;
    // A null table forces the count to 0, so both range checks fail before the pointer is read.
    registeredCount = table ? count : 0;
}

const CourseScript *CourseScriptOf(int courseId)
{
    // An entry without init counts as no script, even if its other hooks are set.
    if (courseId < 0 || courseId >= registeredCount || !registeredScripts[courseId].init)
        return nullptr;
    return &registeredScripts[courseId];
}

void RunCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track)
{
    int id = course ? course->courseId : 0;
    if (id == 10 || id == 32 || id < 1 || id >= COURSE_SCRIPT_IDS) {
        DebugPrintf("NO COURSE SPECIFIC AI ROUTINES FOR COURSE NUMBER %d\n", id);
        return;
    }
    // Tests ai alone, not init; a missing hook is passed over silently.
    if (id < registeredCount && registeredScripts[id].ai)
        registeredScripts[id].ai(course, ai, pose, track);
}
