// coursescripts.h -- the script table: for each course identifier the hooks
// the course frame calls (initialise for a race, step, draw in a view, tear
// down) and the computer drivers' course hook (RunCourseAI). Identifiers
// 1-34 have a script except 10, 30 and 32; the others (and 1001) have none.
#ifndef COURSESCRIPTS_H
#define COURSESCRIPTS_H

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

// Indexed by course identifier; identifiers without a script have null hooks.
extern const CourseScript CourseScripts[COURSE_SCRIPT_IDS];
// The script of an identifier, or null when it has none.
const CourseScript *CourseScriptOf(int courseId);

// The course's own steering for a computer driver (its pose and track
// progress given), run once per step from the driver's race state. Courses
// 10 and 32 and identifiers outside 1-34 log that they have none.
void RunCourseAI(Course *course, AIDriverState *ai, RwMatrix *pose, TrackState *track);

#endif
