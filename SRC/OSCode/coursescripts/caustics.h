// caustics.h -- underwater light: cycling the 32 caustics textures
// ("caustics.00".."caustics.31") over caustic materials. Two forms: a
// per-update one counted in two course words (a new frame every third
// update), and a timed one that keeps its own textures, index and clock (a
// new frame every 0.1 s). Targets are a world's caustic materials (texture
// names beginning "Causti") or a clump's first material.
#ifndef COURSESCRIPT_CAUSTICS_H
#define COURSESCRIPT_CAUSTICS_H

#include <stdint.h>

struct Course;
struct RpClump;
struct RpMaterial;
struct RpWorld;
struct RwTexDictionary;
struct RwTexture;

enum { CAUSTICS_FRAMES = 32 };

// Writes the name of frame k ("caustics.07") into out (at least 12 bytes).
void CausticsFrameName(int frame, char *out);

// Material callback: a material whose texture name begins with "Causti"
// (this case exactly) is given the texture (a RwTexture *, null allowed).
RpMaterial *CausticMaterialCallback(RpMaterial *material, void *texture);

// The per-update form, counted in course->persistentFlags words 0 (frame)
// and 1 (sub-counter): builds the current frame's name, then moves the
// counters, and returns the course dictionary's texture of that name (null
// when missing; with logMissing the miss is logged).
RwTexture *CausticsAnimator(Course *course, int logMissing);

// The timed form's state.
struct CausticsCycle {
    RwTexture *textures[CAUSTICS_FRAMES];
    int32_t index;
    float timer;
};
// Looks the 32 textures up in the dictionary (entries stay null when missing
// or without a dictionary); index and timer are kept.
void CausticsCycleLookUp(CausticsCycle *cycle, RwTexDictionary *dict);
// Adds the seconds; past 0.1 s the index moves on one frame. 1 with the new
// frame's texture in *texture (null when missing), or 0 when nothing moved.
int CausticsCycleAdvance(CausticsCycle *cycle, float seconds, RwTexture **texture);

// The targets: a world's caustic materials, and a clump's first material
// (whatever its texture). A missing world, atomic or material is passed over.
void CausticsApplyToWorld(RpWorld *world, RwTexture *texture);
void CausticsApplyToClump(RpClump *clump, RwTexture *texture);

#endif
