// kithanim.h -- hierarchical-animation data on frames: each frame's animation
// node id, and the hierarchy record a root frame carries (its nodes' ids,
// indices and push/pop flags), with the frame's plug-in block.
//
// The hierarchy is a plain record: node i names the node id whose frame it
// drives (found with RpHAnimHierarchyAttachFrames), its index in the
// hierarchy and its flags; when the hierarchy keeps node matrices (flag 0x02
// clear) `matrices` holds one matrix a node for the animation code to fill.
#ifndef KITHANIM_H
#define KITHANIM_H

#include "kitstream.h"

struct RwFrame;

enum {
    rpHANIMPLUGINID = 0x11E,
    rpHANIMSTREAMVERSION = 0x100,
    rpHANIMSTDKEYFRAMESIZE = 36,
};
enum RpHAnimHierarchyFlag { rpHANIMHIERARCHYNOMATRICES = 0x02 };
enum RpHAnimNodeFlag { rpHANIMPOPPARENTMATRIX = 0x01, rpHANIMPUSHPARENTMATRIX = 0x02 };

struct RpHAnimNodeInfo {
    RwInt32 nodeID;          // the node id of the frame this node drives
    RwInt32 nodeIndex;       // the node's index in the hierarchy (below numNodes)
    RwInt32 flags;           // RpHAnimNodeFlag bits
    RwFrame *frame;          // the frame with that node id once attached, else null
};

struct RpHAnimHierarchy {
    RwInt32 flags;           // RpHAnimHierarchyFlag bits (other bits kept)
    RwInt32 numNodes;
    RwInt32 keyFrameSize;    // bytes a keyframe of the animations it plays
    RpHAnimNodeInfo *nodeInfo;   // numNodes, in hierarchy order
    RwMatrix *matrices;      // numNodes node matrices, or null with rpHANIMHIERARCHYNOMATRICES
    RwFrame *parentFrame;    // the frame that carries the hierarchy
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

// A frame's node id (and that the frame carries animation data at all).
RwFrame *RpHAnimFrameSetID(RwFrame *frame, RwInt32 nodeID);
RwInt32 RpHAnimFrameGetID(const RwFrame *frame);
// The frame takes the hierarchy (dropping any it had); null removes it.
RwFrame *RpHAnimFrameSetHierarchy(RwFrame *frame, RpHAnimHierarchy *hierarchy);
RpHAnimHierarchy *RpHAnimFrameGetHierarchy(const RwFrame *frame);

RwBool KitHAnimFrameRead(RwStream *stream, RwUInt32 length, void *frame);
RwBool KitHAnimFrameWrite(RwStream *stream, const void *frame);

#endif
