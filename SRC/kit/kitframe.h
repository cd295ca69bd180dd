// kitframe.h -- frames: a local matrix in a tree, with the world matrix derived.
#ifndef KITFRAME_H
#define KITFRAME_H

#include "kitcore.h"

struct RwFrame {
    RwMatrix modelling;      // local matrix
    RwMatrix ltm;            // world matrix
    RwFrame *parent;
    RwFrame *child;
    RwFrame *next;           // next sibling
    RwInt32 dirty;
    // hierarchical animation (kithanim.h)
    RwInt32 hanimPresent;    // the frame carries an animation node id
    RwInt32 hanimNodeID;
    struct RpHAnimHierarchy *hierarchy;   // owned, or null
};

RwFrame *RwFrameCreate(void);
RwBool RwFrameDestroy(RwFrame *frame);
RwFrame *RwFrameSetIdentity(RwFrame *frame);
RwMatrix *RwFrameGetMatrix(RwFrame *frame);
RwMatrix *RwFrameGetLTM(RwFrame *frame);
RwFrame *RwFrameGetParent(const RwFrame *frame);
RwFrame *RwFrameAddChild(RwFrame *parent, RwFrame *child);
RwFrame *RwFrameRemoveChild(RwFrame *child);
RwFrame *RwFrameUpdateObjects(RwFrame *frame);

#endif
