// course.cpp -- the live course. Course files are not read yet: a load
// only records the course number, so the loop runs with an empty scene.
#include "course.h"

#include "shell/misc.h"

#include <string.h>

Course CourseRecord;
Course *CurrentCourse = &CourseRecord;
int32_t CourseFirstPlacement;

void CourseClearState(void)
{
    memset(&CourseRecord, 0, sizeof(CourseRecord));
    CourseFirstPlacement = 0;
}

int LoadCourse(Course *course, int courseNumber)
{
    DebugPrintf("Loading course %d\n", courseNumber);
    course->courseId = courseNumber;
    return 1;
}

void DestroyCourse(Course *course)
{
    DebugPrintf("Destroying course\n");
    course->courseId = 0;
}

void DestroyCourseSpecific(Course *) {}
void InitCourse(Course *) {}
void UpdateCourse(int, Course *) {}
void RenderCourse(Course *, RwCamera *, int) {}
