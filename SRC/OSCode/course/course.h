// course.h -- the one live course: loading, per-race set-up, update and drawing.
#ifndef COURSE_H
#define COURSE_H

#include <stdint.h>

struct RwCamera;
struct RpWorld;
struct RwV3d;

struct Course {
    int32_t courseId;        // the identifier of the loaded course, 0 when none
    int32_t route;           // the requested route 0..3
    int32_t builtRoute;      // the route the course-specific part was built for
    RpWorld *world;          // the main world, null when none is loaded
    float worldOrigin[3];
    RpWorld *groundWorld;    // the world effects probe for the ground, null when none
    float gridPositions[64][3];   // start grid, 8 per route, route-major
    float gridHeadings[64];       // heading of each grid position in degrees
};

extern Course CourseRecord;
extern Course *CurrentCourse;
extern int32_t CourseFirstPlacement;   // the renderer's one-time placement flag

int LoadCourse(Course *course, int courseNumber);
void DestroyCourse(Course *course);
void DestroyCourseSpecific(Course *course);
void InitCourse(Course *course);
void UpdateCourse(int ticks, Course *course);
void RenderCourse(Course *course, RwCamera *camera, int view);
void CourseClearState(void);

#endif
