// grassy.h -- the grassy course's script hooks: a meadow with a slalom on
// route 0, whose two morphing creatures wake (and shake the camera) while
// racer 0's ant is in a stretch of the lap, a scrolling texture, caustics
// and fireflies.
#ifndef COURSESCRIPT_GRASSY_H
#define COURSESCRIPT_GRASSY_H

struct Course;
struct RpClump;
struct RwCamera;

enum { GRASSY_WORD_SET_UP = 10 };   // persistent word: the slalom and the morph loops set up this load

extern const float GrassyPlace0[3], GrassyPlace1[3];
extern const float GrassySpots[4][3];

void GrassyCourseInit(Course *course);
void GrassyCourseUpdate(Course *course, int ticks);
void GrassyCourseRender(Course *course, RwCamera *camera);
void GrassyCourseDestroy(Course *course);
// Every atomic of the clump on by five times t through its morph loop.
void GrassyAdvanceMorph(RpClump *clump, float t);
// Adds (du, dv) to the texture coordinates of the clump's first geometry. 1,
// or 0 when the clump, its atomic or the geometry's coordinates are missing.
int ScrollGeometryUV(RpClump *clump, float du, float dv);

#endif
