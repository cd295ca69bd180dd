// kitclump.h -- clumps: a frame hierarchy with atomics (a geometry placed on a
// frame), lights and cameras, and their Clump, Atomic, Light and Camera chunks
// in streams.
#ifndef KITCLUMP_H
#define KITCLUMP_H

#include "kitcamera.h"
#include "kitframe.h"
#include "kitgeometry.h"
#include "kithanim.h"
#include "kitlight.h"
#include "kitlod.h"
#include "kitmatfx.h"
#include "kitpipeline.h"
#include "kitpvs.h"

enum RpAtomicFlag { rpATOMICCOLLISIONTEST = 0x01, rpATOMICRENDER = 0x04 };

struct RpClump;

struct RpAtomic {
    RwFrame *frame;
    RpGeometry *geometry;    // the atomic holds a reference
    RpClump *clump;
    RwUInt32 flags;          // low byte: RpAtomicFlag; other bits kept
    RpAtomic *next;          // next in the clump's list
    // plug-in data
    RpLODAtomic *lod;        // level-of-detail geometries, or null
    RwInt32 matfxEnabled;    // drawn through the material-effects pipeline
    RpPipelineOwner pipeline;
    RpHAnimHierarchy *skinHierarchy;   // drives the skinned geometry (not owned), or null
    RpMorphAtomicState morph;          // where the atomic is in its geometry's interpolators
};

struct RpClumpCamera {
    RwCamera *camera;
    RpClumpCamera *next;
};

struct RpClump {
    RwFrame *frame;          // frame 0 of the frame list
    RpAtomic *atomics;       // most recently added first
    RpLight *lights;
    RpClumpCamera *cameras;
    RwFrame **frameList;     // frames a read clump owns (else the hierarchy under frame)
    RwInt32 numFrames;
    RpWorld *world;          // the world the clump is in, or null
    KitWorldLink inWorld;
};

RpAtomic *RpAtomicCreate(void);
RwBool RpAtomicDestroy(RpAtomic *atomic);
RpAtomic *RpAtomicSetGeometry(RpAtomic *atomic, RpGeometry *geometry);   // takes a reference
RpAtomic *RpAtomicSetFrame(RpAtomic *atomic, RwFrame *frame);
RwFrame *RpAtomicGetFrame(const RpAtomic *atomic);   // null for a null atomic
// A new atomic sharing the geometry (a reference taken), with the same flags,
// skin hierarchy and morph state, no frame and no clump.
RpAtomic *RpAtomicClone(RpAtomic *atomic);

RpClump *RpClumpCreate(void);
// Takes the clump out of its world and destroys it, its atomics, lights,
// cameras and frames.
RwBool RpClumpDestroy(RpClump *clump);
RpClump *RpClumpSetFrame(RpClump *clump, RwFrame *frame);
typedef RpClump *(*RpClumpCallBack)(RpClump *clump, void *data);
RpWorld *RpClumpGetWorld(const RpClump *clump);
// Each goes to the front of its list.
RpClump *RpClumpAddAtomic(RpClump *clump, RpAtomic *atomic);
RpClump *RpClumpAddLight(RpClump *clump, RpLight *light);
RpClump *RpClumpAddCamera(RpClump *clump, RwCamera *camera);
// A copy of the clump: its own frame tree (local matrices copied), atomics
// sharing the geometries on the matching frames, and lights copied; cameras
// are not copied. The clone owns its frames. Node ids and hierarchies come
// with the frames; an atomic skinned to a hierarchy of the clump's frames is
// skinned to the copy of it, and keeps its morph state.
RpClump *RpClumpClone(RpClump *clump);
RwInt32 RpClumpGetNumAtomics(const RpClump *clump);
typedef RpAtomic *(*RpAtomicCallBack)(RpAtomic *atomic, void *data);
// Visits the atomics from the front of the list; stops when a callback returns null.
RpClump *RpClumpForAllAtomics(RpClump *clump, RpAtomicCallBack callback, void *data);

// Readers expect the stream just after their chunk's header.
RpClump *RpClumpStreamRead(RwStream *stream);
const RpClump *RpClumpStreamWrite(const RpClump *clump, RwStream *stream);
// A standalone atomic with its own geometry (no frame).
RpAtomic *RpAtomicStreamRead(RwStream *stream);
const RpAtomic *RpAtomicStreamWrite(const RpAtomic *atomic, RwStream *stream);
RpLight *RpLightStreamRead(RwStream *stream);
const RpLight *RpLightStreamWrite(const RpLight *light, RwStream *stream);
RwCamera *RwCameraStreamRead(RwStream *stream);
const RwCamera *RwCameraStreamWrite(const RwCamera *camera, RwStream *stream);

#endif
