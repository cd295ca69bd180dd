// frames.h -- routines over the kit's frames, splines, animations and morphs
// shared by the course scripts, the racers, the cameras and the front end:
// the time-of-day presets, turning a frame to look at another, objects that
// follow spline paths, sampling an animation, finding and splitting
// animation hierarchies, morph loops, and two small
// conversions (16-bit text to 8-bit, screen fractions to pixels).
#ifndef FRAMES_H
#define FRAMES_H

#include <stdint.h>

struct Course;
struct RpAtomic;
struct RpClump;
struct RpHAnimAnimation;
struct RpHAnimHierarchy;
struct RpSpline;
struct RwFrame;
struct RwMatrix;

enum { TIME_OF_DAY_PRESETS = 11 };

struct TimeOfDayPreset {
    const char *skyTexture;
    int32_t sunGlare;
    uint8_t colour[4];       // course material colour, RGBA
    int32_t hasSun;
    float sun[3];            // sun position
    uint8_t flare[4];        // flare colour, RGBA
};
extern const TimeOfDayPreset TimeOfDayPresets[TIME_OF_DAY_PRESETS];
extern uint8_t TimeOfDayColour[4];   // of the last preset applied
enum { SUN_FLARE_SIZE = 12 };

// An object travelling along a spline.
struct ObjectPath {
    RpSpline *spline;
    int32_t splineIndex;
    RwFrame *frame;          // of the clump that travels
    int32_t clumpIndex;
    float speed;             // spline parameter per second
    float position;          // spline parameter
};

void SetTimeOfDay(Course *course, int preset);
void PointFrameAt(RwFrame *frame, RwFrame *target, int32_t withPitch);
// Moves the object on by FrameSeconds x speed and places its frame; null when
// the path is null or the spline cannot place it.
ObjectPath *ObjectFollowPath(ObjectPath *path);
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
