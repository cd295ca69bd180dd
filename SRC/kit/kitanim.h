// kitanim.h -- hierarchical animations: keyframe sets in a registered
// keyframe scheme (the standard one: time, rotation, translation and a link
// to the node's previous keyframe), and their Animation chunks in streams.
#ifndef KITANIM_H
#define KITANIM_H

#include "kitcore.h"
#include "kitstream.h"

enum { rpHANIMSTDKEYFRAMETYPEID = 1, rpHANIMSTREAMCURRENTVERSION = 0x100 };

struct RtQuat { RwV3d imag; RwReal real; };

struct RpHAnimStdKeyFrame {
    RpHAnimStdKeyFrame *prevFrame;   // the same node's previous keyframe
    RwReal time;
    RtQuat q;
    RwV3d t;
};

struct RpHAnimAnimation {
    RwInt32 typeID;          // keyframe scheme
    RwInt32 numFrames;
    RwInt32 flags;
    RwReal duration;
    void *pFrames;           // numFrames keyframes of the scheme
};

RpHAnimAnimation *RpHAnimAnimationCreate(RwInt32 typeID, RwInt32 numFrames, RwInt32 flags, RwReal duration);
RwBool RpHAnimAnimationDestroy(RpHAnimAnimation *animation);
// Standard keyframes: the matrix of a keyframe (the rotation of its unit
// quaternion, then its translation), and the keyframe between two at a time
// (rotation by spherical interpolation along the shorter arc, translation
// linearly; a time outside a..b is clamped to them).
RwMatrix *RpHAnimStdKeyFrameToMatrix(RwMatrix *matrix, const RpHAnimStdKeyFrame *keyFrame);
RpHAnimStdKeyFrame *RpHAnimStdKeyFrameInterpolate(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                                  const RpHAnimStdKeyFrame *b, RwReal time);
// The keyframe a fraction alpha (clamped to 0..1) of the way from a to b, in
// the same way; its time is a's.
RpHAnimStdKeyFrame *RpHAnimStdKeyFrameBlend(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                            const RpHAnimStdKeyFrame *b, RwReal alpha);
// The reader expects the stream just after the Animation chunk's header.
RpHAnimAnimation *RpHAnimAnimationStreamRead(RwStream *stream);
const RpHAnimAnimation *RpHAnimAnimationStreamWrite(const RpHAnimAnimation *animation, RwStream *stream);

#endif
