// kitframe.h -- frames: a local matrix in a tree, with the world matrix derived.
// Changing a frame's local matrix (through these calls, or by writing through
// RwFrameGetMatrix) marks it and everything below it dirty; a dirty frame's
// world matrix is rebuilt from its parent's the next time it is asked for.
#ifndef KITFRAME_H
#define KITFRAME_H

#include "kitcore.h"

struct RwFrame {
    RwMatrix modelling;      // local matrix
    RwMatrix ltm;            // world matrix
    RwFrame *parent;
    RwFrame *child;
    RwFrame *next;           // next sibling
    RwInt32 dirty;           // the world matrix must be rebuilt
    // hierarchical animation (kithanim.h)
    RwInt32 hanimPresent;    // the frame carries an animation node id
    RwInt32 hanimNodeID;
    struct RpHAnimHierarchy *hierarchy;   // owned, or null
};

RwFrame *RwFrameCreate(void);
RwBool RwFrameDestroy(RwFrame *frame);
RwFrame *RwFrameSetIdentity(RwFrame *frame);
// The local matrix; the frame is taken as changed (the caller may write to it).
RwMatrix *RwFrameGetMatrix(RwFrame *frame);
RwMatrix *RwFrameGetLTM(RwFrame *frame);
RwFrame *RwFrameGetParent(const RwFrame *frame);
RwFrame *RwFrameAddChild(RwFrame *parent, RwFrame *child);
RwFrame *RwFrameRemoveChild(RwFrame *child);
// Marks the frame and all below it changed.
RwFrame *RwFrameUpdateObjects(RwFrame *frame);

// The local matrix combined with an operation (kitmatrix.h for the modes).
RwFrame *RwFrameRotate(RwFrame *frame, const RwV3d *axis, RwReal angle, RwInt32 combine);
RwFrame *RwFrameTranslate(RwFrame *frame, const RwV3d *translation, RwInt32 combine);
RwFrame *RwFrameScale(RwFrame *frame, const RwV3d *scale, RwInt32 combine);
RwFrame *RwFrameTransform(RwFrame *frame, const RwMatrix *transform, RwInt32 combine);
// Turns the local matrix's axes orthonormal.
RwFrame *RwFrameOrthoNormalize(RwFrame *frame);

typedef RwFrame *(*RwFrameCallBack)(RwFrame *frame, void *data);
// Visits the direct children in order; stops when a callback returns null.
RwFrame *RwFrameForAllChildren(RwFrame *frame, RwFrameCallBack callback, void *data);
// A copy of the frame and everything below it: local matrices, animation node
// ids and copies of the hierarchies they carry (attached to the copied frames).
RwFrame *RwFrameCloneHierarchy(RwFrame *root);
// The frame after this one in a depth-first walk of the tree under root
// (root first, children before siblings), or null at the end.
RwFrame *KitFrameNextInTree(RwFrame *frame, const RwFrame *root);
// Destroys the frame and everything below it.
void KitFrameDestroyHierarchy(RwFrame *root);

#endif
