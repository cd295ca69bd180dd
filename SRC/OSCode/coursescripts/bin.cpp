// bin.cpp -- the bin course's script.
#include "bin.h"

#include "scripthelpers.h"
#include "course/course.h"
#include "course/courseframe.h"

void BinCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD);
    course->clumpVisible[0] = 0;
}

void BinCourseUpdate(Course *, int) {}

void BinCourseRender(Course *course, RwCamera *camera)
{
    // a course file without clumps has no bin to draw
    RpClump *bin = course->clumpCount > 0 ? course->clumps[0] : nullptr;
    if (!bin || !BeginWorldPass(course->world, camera))
        return;
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RpClumpRender(bin);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
    EndWorldPass(course->world, camera);
}

void BinCourseDestroy(Course *) {}
