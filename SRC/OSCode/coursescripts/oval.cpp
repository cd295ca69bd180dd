// oval.cpp -- the oval course's script. Its initialisation prepares the AI
// data of the current route; the scenery switches, the morph and reflective
// copies and the other hooks are still to come.
#include "oval.h"

#include "scripthelpers.h"

#include "base/misc.h"

void OvalCourseInit(Course *course)
{
    DebugPrintf("Initialising Oval course\n");
    PrepareRouteAIData(course, 0);
    DebugPrintf("Oval course Initialised \n");
}

void OvalCourseUpdate(Course *, int) {}
void OvalCourseRender(Course *, RwCamera *) {}
void OvalCourseDestroy(Course *) {}
