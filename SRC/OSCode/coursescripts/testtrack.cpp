// testtrack.cpp -- the test track's script.
#include "testtrack.h"

#include "scripthelpers.h"
#include "base/racers.h"
#include "base/misc.h"

// Does the test track's set-up in Init alone, since the Update, Render and Destroy hooks are
// empty.
void TesttrackCourseInit(Course *course)
{
    DebugPrintf("\nInitialising TestTrack course\n");
    PrepareRouteAIData(course, 0);
    AIDriverState *ai = &Ants[0].aiDriver;
    // Cleared first, because state takes its value from it.
    ai->lapList = 0;
    ai->state = ai->lapList;
    DebugPrintf("TestTrack course Initialised \n\n");
}

void TesttrackCourseUpdate(Course *, int) {}
void TesttrackCourseRender(Course *, RwCamera *) {}
void TesttrackCourseDestroy(Course *) {}
