// outcrop.h -- the outcrop course's script: gnat swarms, two lunging
// creatures, halos and the route's scenery clumps.
#ifndef COURSESCRIPT_OUTCROP_H
#define COURSESCRIPT_OUTCROP_H

struct Course;
struct RwCamera;
struct RwV3d;
struct RpHAnimHierarchy;

void OutcropCourseInit(Course *course);
void OutcropCourseUpdate(Course *course, int ticks);
void OutcropCourseRender(Course *course, RwCamera *camera);
// Keeps everything over a restart or route change; leaving the course frees
// the halo matrix and the creatures' sub-hierarchies (the main hierarchies
// go with their clumps).
void OutcropCourseDestroy(Course *course);

void OutcropUpdateGnats(Course *course);
void OutcropUpdateCreatures(Course *course);
void OutcropRenderSwarms(Course *course);
// Binds the creatures of clumps 2 and 3; a creature without its clump,
// hierarchy, node 25 or four creature animations stays idle.
void OutcropSetUpCreatures(Course *course);
RpHAnimHierarchy *OutcropAnimCallback1(RpHAnimHierarchy *hierarchy, void *data);
RpHAnimHierarchy *OutcropAnimCallback2(RpHAnimHierarchy *hierarchy, void *data);
RpHAnimHierarchy *OutcropAnimCallback3(RpHAnimHierarchy *hierarchy, void *data);
RpHAnimHierarchy *OutcropAnimCallback4(RpHAnimHierarchy *hierarchy, void *data);
void OutcropDrawHalo(const RwV3d *point, int tilted, RwCamera *camera);
// The creatures' hierarchies (main, sub) for creature 0 or 1; null when idle.
RpHAnimHierarchy *OutcropCreatureHierarchy(int creature, int sub);

#endif
