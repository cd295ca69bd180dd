// frames.h -- routines over the kit's frames, animations and morphs shared by
// the course scripts, the racers, the cameras and the front end: turning a
// frame to look at another, sampling an animation, finding and splitting
// animation hierarchies, morph loops, and two small conversions (16-bit text
// to 8-bit, screen fractions to pixels).
#ifndef FRAMES_H
#define FRAMES_H

#include <stdint.h>

struct RpAtomic;
struct RpClump;
struct RpLight;
struct RpHAnimAnimation;
struct RpHAnimHierarchy;
struct RwFrame;
struct RwMatrix;

void PointFrameAt(RwFrame *frame, RwFrame *target, int32_t withPitch);
// The animation's single track of standard keyframes at a time, clamped to
// its first and last keyframes.
void AnimSampleAtTime(RwMatrix *matrix, const RpHAnimAnimation *animation, float time);
// Morph loops: each atomic's geometry gets one interpolator a morph target,
// target i blending into i + 1 in duration seconds and the last back into 0
// (a single target blends into itself); the atomic starts at the first.
RpClump *ClumpSetupMorphLoop(RpClump *clump, float duration);
RpAtomic *AtomicSetupMorphLoopCB(RpAtomic *atomic, void *duration);   // data: float *
// Moves every atomic of the clump on through its morph loop.
RpClump *ClumpAddMorphTime(RpClump *clump, float delta);

enum { MORPH_CHAIN_STEPS = 16 };   // the longest chain a scene sets up

// A morphing part's steps (at most 16), one row an interpolator: start target, end
// target, and its seconds drawn between the two times (once, here). The
// clump's frame back to identity, its first atomic's geometry lit by the
// scene (not prelit), the steps chained in a loop, the first one current.
// The first atomic, or null when the clump has none.
RpAtomic *ClumpSetUpMorphSteps(RpClump *clump, const float (*steps)[4], int count);

// A morph chain: step i blends target from into target to in seconds and
// hands on to step i + 1, the last back to step 0; the atomic starts at step
// 0. 0 (and nothing changed) for a null atomic or a target the geometry
// lacks.
struct MorphStep {
    int from, to;
    float seconds;
};
int AtomicSetMorphChain(RpAtomic *atomic, const MorphStep *steps, int count);

// A clump hung on another's frame taken down and destroyed (null: nothing).
void ClumpDestroyDetached(RpClump *clump);
// A light of a kind in grey at level; all but an ambient one on a frame of
// its own turned xTurn degrees about x, then yTurn about y (pre-concatenated,
// when not 0). Null when it cannot be made.
RpLight *LightCreateTurned(int32_t type, float level, float xTurn, float yTurn);
// A light out of its world, its frame detached and destroyed, the light destroyed.
void LightDestroyWithFrame(RpLight *light);

// Hierarchies: the first found below the clump's frame (depth first; a find at
// an outer level replaces a deeper one), the frame below the hierarchy's
// frame carrying a node id (not re-entrant), a skinned atomic driven by a
// hierarchy, and a sub-hierarchy at a node that updates its frames' local
// matrices (null, with a log line, for a node the hierarchy lacks).
RpHAnimHierarchy *ClumpFindHierarchy(RpClump *clump);
// The same walk below any frame (the frame itself is not looked at).
RpHAnimHierarchy *FrameFindHierarchy(RwFrame *frame);
RwFrame *ClumpFindFrameById(RpHAnimHierarchy *hierarchy, int32_t nodeId);
void HierarchyAttach(RpAtomic *atomic, RpHAnimHierarchy *hierarchy);
RpHAnimHierarchy *HierarchyCreateSubAtNode(RpHAnimHierarchy *hierarchy, int32_t nodeId);
// src: a signed 16-bit count and that many 16-bit characters. Writes their
// low bytes to dst (dstSize bytes, at most dstSize - 1 characters) and a NUL.
void UnicodeToChars(char *dst, int dstSize, const int16_t *src);
// A point given as fractions of the screen, in pixels.
void ScaleToScreen(float dst[2], const float src[2]);

#endif
