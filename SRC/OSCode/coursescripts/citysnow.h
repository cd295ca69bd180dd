// citysnow.h -- the snow city course's script hooks.
#ifndef COURSESCRIPT_CITYSNOW_H
#define COURSESCRIPT_CITYSNOW_H

struct Course;
struct RwCamera;
struct ParticleEmitter;

#include "kitcore.h"

void CitysnowCourseInit(Course *course);
void CitysnowCourseUpdate(Course *course, int ticks);
void CitysnowCourseRender(Course *course, RwCamera *camera);
void CitysnowCourseDestroy(Course *course);

enum { CITYSNOW_TORCHES = 60, CITYSNOW_EMITTERS = 8 };
extern const RwV3d CitysnowTorchPositions[CITYSNOW_TORCHES];
// The snow and spray emitters A..H, null where one could not be made.
extern ParticleEmitter *CitysnowEmitters[CITYSNOW_EMITTERS];
extern const RwRGBA SnowRamp[4];
// Hides the two spare clumps and lights the sixty torches.
void CitysnowSetUpTorches(Course *course);
// The AI data, the placed clumps, the eight emitters and the split-screen fog.
void CitysnowSetUpEmitters(Course *course);
// Scrolls the textures of clumps 0-3 by one step.
void CitysnowScrollTextures(Course *course);
// The torch fire loops at the torches nearest the listeners.
void CitysnowTorchSounds(void);

#endif
