// kithanim.h -- hierarchical-animation data on frames: each frame's animation
// node id, and the hierarchy record a root frame carries (its nodes' ids,
// indices and push/pop flags), with the frame's plug-in block.
//
// The hierarchy is a plain record: node i names the node id whose frame it
// drives (found with RpHAnimHierarchyAttachFrames), its index in the
// hierarchy and its flags; when the hierarchy keeps node matrices (flag 0x02
// clear) `matrices` holds one matrix a node for the animation code to fill.
//
// Playback: a hierarchy plays one animation of standard keyframes (kitanim.h)
// at a current time. Its pose is one interpolated keyframe a node; the pose
// can also be copied or blended from other hierarchies (a sub-hierarchy made
// at a node shares its nodes' ids with the hierarchy it came from, and the
// sub-hierarchy blend matches nodes by id). Updating the matrices turns the
// pose into node matrices (each relative to the frame above node 0) and, with
// rpHANIMHIERARCHYUPDATEMODELLINGMATRICES, into the frames' local matrices.
//
// Node flags describe the tree in hierarchy order: a node with
// rpHANIMPUSHPARENTMATRIX has a sibling after its own subtree, and a node
// with rpHANIMPOPPARENTMATRIX is the last node of a branch (a leaf).
#ifndef KITHANIM_H
#define KITHANIM_H

#include "kitanim.h"
#include "kitstream.h"

struct RwFrame;

enum {
    rpHANIMPLUGINID = 0x11E,
    rpHANIMSTREAMVERSION = 0x100,
    rpHANIMSTDKEYFRAMESIZE = 36,
};
enum RpHAnimHierarchyFlag {
    rpHANIMHIERARCHYSUBHIERARCHY = 0x01,
    rpHANIMHIERARCHYNOMATRICES = 0x02,
    rpHANIMHIERARCHYUPDATEMODELLINGMATRICES = 0x1000,
};
enum RpHAnimNodeFlag { rpHANIMPOPPARENTMATRIX = 0x01, rpHANIMPUSHPARENTMATRIX = 0x02 };

struct RpHAnimNodeInfo {
    RwInt32 nodeID;          // the node id of the frame this node drives
    RwInt32 nodeIndex;       // the node's index in the hierarchy (below numNodes)
    RwInt32 flags;           // RpHAnimNodeFlag bits
    RwFrame *frame;          // the frame with that node id once attached, else null
};

struct RpHAnimHierarchy;
typedef RwMatrix *(*RpHAnimKeyFrameToMatrixCallBack)(RwMatrix *matrix, const RpHAnimStdKeyFrame *keyFrame);
typedef RpHAnimStdKeyFrame *(*RpHAnimKeyFrameBlendCallBack)(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                                            const RpHAnimStdKeyFrame *b, RwReal alpha);
typedef RpHAnimStdKeyFrame *(*RpHAnimKeyFrameInterpolateCallBack)(RpHAnimStdKeyFrame *out,
                                                                  const RpHAnimStdKeyFrame *a,
                                                                  const RpHAnimStdKeyFrame *b, RwReal time);
typedef RpHAnimHierarchy *(*RpHAnimHierarchyCallBack)(RpHAnimHierarchy *hierarchy, void *data);

struct RpHAnimHierarchy {
    RwInt32 flags;           // RpHAnimHierarchyFlag bits (other bits kept)
    RwInt32 numNodes;
    RwInt32 keyFrameSize;    // bytes a keyframe of the animations it plays
    RpHAnimNodeInfo *nodeInfo;   // numNodes, in hierarchy order
    RwMatrix *matrices;      // numNodes node matrices, or null with rpHANIMHIERARCHYNOMATRICES
    RwFrame *parentFrame;    // the frame that carries the hierarchy
    // playback (added)
    const RpHAnimAnimation *currentAnim;   // not owned, or null
    RwReal currentTime;
    RpHAnimStdKeyFrame *pose;              // numNodes interpolated keyframes
    RwInt32 *treeWork;                     // 2 x numNodes: parents, then a stack
    RwInt32 *keyFrameNode;                 // the node of each keyframe of the animation
    RpHAnimKeyFrameToMatrixCallBack keyFrameToMatrixCB;
    RpHAnimKeyFrameBlendCallBack keyFrameBlendCB;
    RpHAnimKeyFrameInterpolateCallBack keyFrameInterpolateCB;
    RpHAnimHierarchyCallBack animLoopCB;   // called when playback wraps past the end
    void *animLoopData;
    RwInt32 parentOffset;                  // a sub-hierarchy's first node in the hierarchy it came from
};

// nodeIDs and nodeFlags may be null (ids 0, flags 0); node i gets index i.
RpHAnimHierarchy *RpHAnimHierarchyCreate(RwInt32 numNodes, const RwInt32 *nodeIDs, const RwInt32 *nodeFlags,
                                         RwInt32 flags, RwInt32 keyFrameSize);
void RpHAnimHierarchyDestroy(RpHAnimHierarchy *hierarchy);
// The index of the node with that id, or -1.
RwInt32 RpHAnimIDGetIndex(const RpHAnimHierarchy *hierarchy, RwInt32 nodeID);
// Points every node at the frame among frames[0..count) carrying its id.
// Returns the number of nodes found.
RwInt32 RpHAnimHierarchyAttachFrames(RpHAnimHierarchy *hierarchy, RwFrame **frames, RwInt32 count);

// The flags (other bits kept as given).
RpHAnimHierarchy *RpHAnimHierarchySetFlags(RpHAnimHierarchy *hierarchy, RwInt32 flags);
RwInt32 RpHAnimHierarchyGetFlags(const RpHAnimHierarchy *hierarchy);
// Points every node at the frame carrying its id in the tree under the
// hierarchy's parent frame (the parent frame included). Returns the
// hierarchy, or null when a node's frame is missing (those nodes get null).
RpHAnimHierarchy *RpHAnimHierarchyAttach(RpHAnimHierarchy *hierarchy);
// A copy of the structure and playback state (the animation shared), not
// attached to any frame.
RpHAnimHierarchy *RpHAnimHierarchyClone(const RpHAnimHierarchy *hierarchy);
// A new hierarchy with the same nodes (ids, indices, flags), the given flags
// and keyframe size (-1 takes the hierarchy's), the keyframe callbacks and the
// current pose, not attached to any frame and playing nothing: a pose to
// blend into or out of. Null for a null hierarchy or a failed allocation.
RpHAnimHierarchy *RpHAnimHierarchyCreateFromHierarchy(const RpHAnimHierarchy *hierarchy, RwInt32 flags,
                                                      RwInt32 keyFrameSize);
// A hierarchy of node startNode and the nodes below it, with the frames of
// the hierarchy's nodes, carried by node startNode's frame (the frame does not
// own it: the caller destroys it). keyFrameSize -1 takes the hierarchy's.
// Null for a node out of range.
RpHAnimHierarchy *RpHAnimHierarchyCreateSubHierarchy(RpHAnimHierarchy *hierarchy, RwInt32 startNode, RwInt32 flags,
                                                     RwInt32 keyFrameSize);

// Plays the animation (standard keyframes; not owned) from time 0; null
// removes it and leaves the pose. Keyframes 0..numNodes-1 are the nodes'
// first ones; each later one belongs to the node of the keyframe it links to.
RwBool RpHAnimHierarchySetCurrentAnim(RpHAnimHierarchy *hierarchy, const RpHAnimAnimation *animation);
// The pose at a time, clamped to 0..duration.
RwBool RpHAnimHierarchySetCurrentAnimTime(RpHAnimHierarchy *hierarchy, RwReal time);
// Moves the time on; past the duration it wraps round (modulo the duration)
// and the loop callback, if any, is called once. A negative total stops at 0.
RwBool RpHAnimHierarchyAddAnimTime(RpHAnimHierarchy *hierarchy, RwReal delta);
RpHAnimHierarchy *RpHAnimHierarchySetAnimLoopCallBack(RpHAnimHierarchy *hierarchy, RpHAnimHierarchyCallBack callback,
                                                      void *data);
RpHAnimHierarchy *RpHAnimHierarchySetKeyFrameCallBacks(RpHAnimHierarchy *hierarchy,
                                                       RpHAnimKeyFrameToMatrixCallBack toMatrix,
                                                       RpHAnimKeyFrameBlendCallBack blend,
                                                       RpHAnimKeyFrameInterpolateCallBack interpolate);
// out's pose (and time) from in's, node for node; the node counts must match.
RwBool RpHAnimHierarchyCopy(RpHAnimHierarchy *out, const RpHAnimHierarchy *in);
// out's pose between in1's (alpha 0) and in2's (alpha 1), node for node; the
// node counts must match.
RwBool RpHAnimHierarchyBlend(RpHAnimHierarchy *out, const RpHAnimHierarchy *in1, const RpHAnimHierarchy *in2,
                             RwReal alpha);
// The same where any of the three may be a sub-hierarchy of the others:
// nodes are matched by id; an out node missing in one input takes the other
// input's, and one missing in both keeps its pose.
RwBool RpHAnimHierarchyBlendSubHierarchy(RpHAnimHierarchy *out, const RpHAnimHierarchy *in1,
                                         const RpHAnimHierarchy *in2, RwReal alpha);
// The pose into node matrices (when kept) and, with
// rpHANIMHIERARCHYUPDATEMODELLINGMATRICES, the nodes' frames' local matrices.
RwBool RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy *hierarchy);

// A frame's node id (and that the frame carries animation data at all).
RwFrame *RpHAnimFrameSetID(RwFrame *frame, RwInt32 nodeID);
RwInt32 RpHAnimFrameGetID(const RwFrame *frame);
// The frame takes the hierarchy (dropping any it had); null removes it.
RwFrame *RpHAnimFrameSetHierarchy(RwFrame *frame, RpHAnimHierarchy *hierarchy);
RpHAnimHierarchy *RpHAnimFrameGetHierarchy(const RwFrame *frame);

RwBool KitHAnimFrameRead(RwStream *stream, RwUInt32 length, void *frame);
RwBool KitHAnimFrameWrite(RwStream *stream, const void *frame);

#endif
