// coursescript.h -- what a course script offers the course frame and the
// computer drivers: the hooks of one script (initialise for a race, step,
// draw in a view, tear down, and the drivers' course hook), the table of
// scripts by course identifier that the program registers at start-up, the
// lookup and the drivers' dispatcher. Without a registered table no course has
// a script.
#ifndef COURSESCRIPT_H
#define COURSESCRIPT_H

struct Course;
struct RwCamera;
struct RwMatrix;
struct AIDriverState;
struct TrackState;

typedef void (*CourseInitHook)(Course *course);
typedef void (*CourseUpdateHook)(Course *course, int ticks);
typedef void (*CourseRenderHook)(Course *course, RwCamera *camera);
typedef void (*CourseDestroyHook)(Course *course);
typedef void (*CourseAIHook)(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

struct CourseScript {
    CourseInitHook init;
    CourseUpdateHook update;
    CourseRenderHook render;
    CourseDestroyHook destroy;
    CourseAIHook ai;         // null for most courses
};

enum { COURSE_SCRIPT_IDS = 35 };

// The table indexed by course identifier (count entries; identifiers without
// a script have null hooks); null unregisters it.
void CourseScriptsRegister(const CourseScript *table, int count);
// The script of an identifier, or null when it has none.
const CourseScript *CourseScriptOf(int courseId);

// The course's own steering for a computer driver (its pose and track
// progress given), run once per step from the driver's race state. Courses
// 10 and 32 and identifiers outside 1-34 log that they have none.
void RunCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

#endif
