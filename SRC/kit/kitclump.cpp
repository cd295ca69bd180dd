// kitclump.cpp -- clumps, atomics, lights and cameras, and their chunks:
// frame lists, geometry lists, atomics, lights and cameras inside a clump.
#include "kitclump.h"
#include "kitworld.h"

#include <math.h>
#include <string.h>

// Builds, copies and destroys clumps, and reads and writes them as nested chunks. A clump owns
// linked lists of atomics, lights and cameras, each filled at the front, so code that must keep an
// order walks them backwards. Objects point at frames, which the clump owns through a frame list
// or through its root's hierarchy. In a stream the frames come first, then the geometries, then
// the objects, which name both by index; the reader checks each index before using it. Readers
// destroy what they have built when a step fails and return null.
enum { kitFRAMERECORDSIZE = 56, kitCLUMPSTRUCTVERSIONWITHLIGHTS = 0x33000 };

// ---- objects ----

RpAtomic *RpAtomicCreate(void)
{
    RpAtomic *atomic = (RpAtomic *)RwCalloc(1, sizeof(RpAtomic));
    if (atomic)
        atomic->flags = rpATOMICCOLLISIONTEST | rpATOMICRENDER;
    return atomic;
}

RwBool RpAtomicDestroy(RpAtomic *atomic)
{
    if (!atomic)
        return FALSE;
    // This gives up the atomic's one reference to the geometry, which other atomics may share. The
    // frame is left alone because the atomic only points at it.
    RpGeometryDestroy(atomic->geometry);
    RpLODAtomicDestroy(atomic->lod);
    RwFree(atomic);
    return TRUE;
}

RpAtomic *RpAtomicSetGeometry(RpAtomic *atomic, RpGeometry *geometry)
{
    // The new reference is taken before the old one is dropped. Setting the geometry the atomic
    // already has would otherwise release its last reference and store a dead pointer. A null
    // geometry just empties the atomic.
    if (geometry)
        RpGeometryAddRef(geometry);
    RpGeometryDestroy(atomic->geometry);
    atomic->geometry = geometry;
    return atomic;
}

RpAtomic *RpAtomicSetFrame(RpAtomic *atomic, RwFrame *frame)
{
    if (!atomic)
        return nullptr;
    atomic->frame = frame;
    return atomic;
}

RwFrame *RpAtomicGetFrame(const RpAtomic *atomic)
{
    return atomic ? atomic->frame : nullptr;
}

RpClump *RpClumpCreate(void) { return (RpClump *)RwCalloc(1, sizeof(RpClump)); }

// Takes the clump out of its world, then destroys its contents, then its frames, and the record
// last. The atomics, lights and cameras added to the clump are owned by it, so a caller must not
// destroy them again.
RwBool RpClumpDestroy(RpClump *clump)
{
    if (!clump)
        return FALSE;
    if (clump->world)
        RpWorldRemoveClump(clump->world, clump);
    while (clump->atomics) {
        // The link is read before the atomic holding it is freed; the light and camera loops do
        // the same.
        RpAtomic *next = clump->atomics->next;
        RpAtomicDestroy(clump->atomics);
        clump->atomics = next;
    }
    while (clump->lights) {
        RpLight *next = clump->lights->next;
        RpLightDestroy(clump->lights);
        clump->lights = next;
    }
    while (clump->cameras) {
        RpClumpCamera *next = clump->cameras->next;
        // The camera and the link node are separate allocations, and both belong to the clump.
        // RwCameraDestroy also takes the camera out of any world it is in.
        RwCameraDestroy(clump->cameras->camera);
        RwFree(clump->cameras);
        clump->cameras = next;
    }
    // A clump that was read or cloned lists every frame it owns, so each is destroyed by itself
    // and several roots are covered. A clump put together by hand has only its root, and the whole
    // hierarchy below that goes.
    if (clump->frameList) {
        for (RwInt32 i = 0; i < clump->numFrames; i++)
            RwFrameDestroy(clump->frameList[i]);
        RwFree(clump->frameList);
    } else {
        KitFrameDestroyHierarchy(clump->frame);
    }
    RwFree(clump);
    return TRUE;
}

RpClump *RpClumpSetFrame(RpClump *clump, RwFrame *frame)
{
    clump->frame = frame;
    return clump;
}

// Puts the atomic at the head of the list, so the last one added comes first. The atomic must not
// be in another clump's list, since its next link is overwritten. From here on the clump owns it.
RpClump *RpClumpAddAtomic(RpClump *clump, RpAtomic *atomic)
{
    atomic->clump = clump;
    atomic->next = clump->atomics;
    clump->atomics = atomic;
    return clump;
}

RpClump *RpClumpAddLight(RpClump *clump, RpLight *light)
{
    light->next = clump->lights;
    clump->lights = light;
    return clump;
}

// The link node is allocated here because a camera has no next pointer of its own. On null nothing
// was attached and the caller still owns the camera, as RpClumpStreamRead relies on.
RpClump *RpClumpAddCamera(RpClump *clump, RwCamera *camera)
{
    RpClumpCamera *link = (RpClumpCamera *)RwCalloc(1, sizeof(RpClumpCamera));
    if (!link)
        return nullptr;
    link->camera = camera;
    link->next = clump->cameras;
    clump->cameras = link;
    return clump;
}

// The copy shares the geometry by taking another reference to it. It starts without a frame or
// clump, and its skin hierarchy is still the source's; CloneContents sets all three for a copy
// that goes into a cloned clump.
RpAtomic *RpAtomicClone(RpAtomic *atomic)
{
    if (!atomic)
        return nullptr;
    RpAtomic *copy = RpAtomicCreate();
    if (!copy)
        return nullptr;
    copy->flags = atomic->flags;
    copy->skinHierarchy = atomic->skinHierarchy;
    copy->morph = atomic->morph;
    RpAtomicSetGeometry(copy, atomic->geometry);
    return copy;
}

// The copy of a source frame: the frame at the same place in the walk of the
// copied tree, or the copy's root for a frame outside the source tree.
static RwFrame *MatchingFrame(RwFrame *const *sources, RwFrame *const *copies, RwInt32 count, const RwFrame *frame)
{
    for (RwInt32 i = 0; i < count; i++)
        if (sources[i] == frame)
            return copies[i];
    // With no frames at all the result is null, which is what a clone of a clump without a root
    // frame gets.
    return count ? copies[0] : nullptr;
}

// Adds copies of the atomics (kept in the source's order) and lights.
static RwBool CloneContents(RpClump *copy, RpClump *clump, RwFrame *const *sources)
{
    RwInt32 n = copy->numFrames;
    RwInt32 numAtomics = RpClumpGetNumAtomics(clump);
    for (RwInt32 k = numAtomics - 1; k >= 0; k--) {   // the list is built at the front
        // Each pass walks to item k, from the last to the first. For a list A, B, C the copies are
        // added as C, B, A, and since each goes to the front the new list reads A, B, C again.
        RpAtomic *a = clump->atomics;
        for (RwInt32 j = 0; j < k; j++)
            a = a->next;
        RpAtomic *atomic = RpAtomicClone(a);
        if (!atomic)
            return FALSE;
        RpAtomicSetFrame(atomic, MatchingFrame(sources, copy->frameList, n, a->frame));
        // RpAtomicClone left the source's hierarchy in place. If that hierarchy hangs on one of
        // the source frames, the copy has to use the one on the matching new frame, or it would
        // follow the source's skeleton. A hierarchy found on none of them stays shared.
        for (RwInt32 i = 0; i < n; i++)   // skinned to the copy of a hierarchy of the clump
            if (a->skinHierarchy && sources[i]->hierarchy == a->skinHierarchy)
                atomic->skinHierarchy = copy->frameList[i]->hierarchy;
        RpClumpAddAtomic(copy, atomic);
    }
    RwInt32 numLights = 0;
    for (RpLight *l = clump->lights; l; l = l->next)
        numLights++;
    for (RwInt32 k = numLights - 1; k >= 0; k--) {
        RpLight *l = clump->lights;
        for (RwInt32 j = 0; j < k; j++)
            l = l->next;
        RpLight *light = RpLightCreate(l->type);
        if (!light)
            return FALSE;
        *light = *l;
        // The assignment above copied the whole record, links included. They are reset because the
        // copy is in no list and no world yet; stale values would tie it to the source's
        // neighbours.
        light->next = nullptr;
        light->world = nullptr;
        light->inWorld = {};
        light->frame = MatchingFrame(sources, copy->frameList, n, l->frame);
        RpClumpAddLight(copy, light);
    }
    return TRUE;
}

// Copies the frame tree first, then pairs old and new frames by walking both trees in step, and
// last copies the atomics and lights, whose frames are looked up in those pairs. Returns null on a
// null clump or on any failure, with the partial copy destroyed.
RpClump *RpClumpClone(RpClump *clump)
{
    if (!clump)
        return nullptr;
    RpClump *copy = RpClumpCreate();
    if (!copy)
        return nullptr;
    RwFrame **sources = nullptr;
    RwBool ok = TRUE;
    if (clump->frame) {
        RwInt32 n = 0;
        // Counts the frames with the same walk that fills the arrays below, so the sizes agree.
        for (RwFrame *f = clump->frame; f; f = KitFrameNextInTree(f, clump->frame))
            n++;
        copy->frame = RwFrameCloneHierarchy(clump->frame);
        sources = (RwFrame **)RwMalloc(sizeof(RwFrame *) * (size_t)n);
        copy->frameList = (RwFrame **)RwMalloc(sizeof(RwFrame *) * (size_t)n);
        ok = copy->frame && sources && copy->frameList;
        if (ok) {
            RwFrame *s = clump->frame, *d = copy->frame;
            // Both trees have the same shape, so the two walks reach matching frames at the same
            // i. MatchingFrame depends on this pairing.
            for (RwInt32 i = 0; i < n; i++, s = KitFrameNextInTree(s, clump->frame), d = KitFrameNextInTree(d, copy->frame))
                sources[i] = s, copy->frameList[i] = d;
            // The count is set only once the list is filled, so RpClumpDestroy never runs over
            // unset entries.
            copy->numFrames = n;
        } else {
            // With the list freed and cleared, RpClumpDestroy below takes its other branch and
            // frees the copied frames through the root.
            RwFree(copy->frameList);
            copy->frameList = nullptr;
        }
    }
    ok = ok && CloneContents(copy, clump, sources);
    RwFree(sources);
    if (!ok) {
        // The copy already owns whatever was added to it, so destroying it cleans up after a
        // failure halfway.
        RpClumpDestroy(copy);
        return nullptr;
    }
    return copy;
}

RwInt32 RpClumpGetNumAtomics(const RpClump *clump)
{
    RwInt32 n = 0;
    for (const RpAtomic *a = clump->atomics; a; a = a->next)
        n++;
    return n;
}

RpClump *RpClumpForAllAtomics(RpClump *clump, RpAtomicCallBack callback, void *data)
{
    for (RpAtomic *a = clump->atomics; a;) {
        // The next link is taken before the call, so the callback may destroy or move the atomic
        // it is given. A null return from the callback ends the walk early; the clump is returned
        // either way.
        RpAtomic *next = a->next;
        if (!callback(a, data))
            break;
        a = next;
    }
    return clump;
}

// ---- frame lists ----

static RwBool AxesOrthonormal(const RwMatrix *m)
{
    const RwV3d *axes[3] = {&m->right, &m->up, &m->at};
    for (int i = 0; i < 3; i++) {
        // Starting j at i covers each pair once: an axis with itself must give about 1, two
        // different axes about 0. An axis of length 1.004 gives 1.008 and passes, one of length
        // 1.01 gives 1.0201 and fails. The negated test makes NaN fail as well.
        for (int j = i; j < 3; j++) {
            RwReal dot = axes[i]->x * axes[j]->x + axes[i]->y * axes[j]->y + axes[i]->z * axes[j]->z;
            if (!(fabsf(dot - (i == j ? 1.0f : 0.0f)) < 0.01f))
                return FALSE;
        }
    }
    return TRUE;
}

// The count is the number of frames really created, which can be less than the size of the array.
static void DestroyFrames(RwFrame **frames, RwInt32 count)
{
    for (RwInt32 i = 0; i < count; i++)
        RwFrameDestroy(frames[i]);
    RwFree(frames);
}

// Finds and reads a Frame list chunk: frames created and linked, then their extensions.
static RwBool ReadFrameList(RwStream *stream, RwFrame ***framesOut, RwInt32 *countOut)
{
    if (!RwStreamFindChunk(stream, rwID_FRAMELIST, nullptr, nullptr)) {
        RwStreamError("clump: frame list missing");
        return FALSE;
    }
    size_t outer = KitStreamEnter(stream);
    RwInt32 count = 0, made = 0;
    RwFrame **frames = nullptr;
    RwBool ok = RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr);
    if (ok) {
        size_t inner = KitStreamEnter(stream);
        ok = KitStreamReadExact(stream, &count, 4, "frame list");
        // The records are read straight from the stream's memory below, so the count is checked
        // against the space first. Three frames, for example, need 168 bytes.
        if (ok && (count < 0 || !KitStreamFits(stream, (uint64_t)count, kitFRAMERECORDSIZE, "frame list"))) {
            RwStreamError("frame list: %d frames refused", (int)count);
            ok = FALSE;
        }
        // An empty list still gets one slot, so that null means a failed allocation and nothing
        // else.
        ok = ok && (frames = (RwFrame **)RwCalloc((size_t)(count ? count : 1), sizeof(RwFrame *)));
        for (; ok && made < count; made++) {
            RwReal v[12];
            RwInt32 parent;
            // The position stays where it is during the loop, and each record is found by its
            // offset: frame 2 starts 112 bytes in. The first 48 bytes are the twelve matrix
            // values, followed by the parent index and a flags word that is not read.
            const RwUInt8 *record = stream->data + stream->position + (size_t)made * kitFRAMERECORDSIZE;
            memcpy(v, record, sizeof(v));
            memcpy(&parent, record + 48, 4);
            // A parent must come earlier in the list, or be -1 for a root. So frame 0 can only be
            // a root, frames[parent] below is already made, and no cycle can form.
            if (parent < -1 || parent >= made) {
                RwStreamError("frame list: frame %d has parent %d", (int)made, (int)parent);
                ok = FALSE;
                break;
            }
            RwFrame *frame = RwFrameCreate();
            if (!(ok = frame != nullptr))
                break;
            RwMatrix *m = &frame->modelling;
            m->right = {v[0], v[1], v[2]};
            m->up = {v[3], v[4], v[5]};
            m->at = {v[6], v[7], v[8]};
            m->pos = {v[9], v[10], v[11]};
            // The matrix type is worked out from the axes, not taken from the file.
            m->flags = AxesOrthonormal(m) ? rwMATRIXTYPEORTHONORMAL : 0;
            frames[made] = frame;
            if (parent >= 0)
                RwFrameAddChild(frames[parent], frame);
        }
        KitStreamLeave(stream, inner, ok);
    } else {
        RwStreamError("frame list: no Struct chunk");
    }
    // Extensions are read in a second pass, after the record loop, when the whole tree is linked.
    // They follow in the same order as the frames.
    for (RwInt32 i = 0; ok && i < count; i++)
        ok = KitStreamReadExtension(stream, kitOWNERFRAME, frames[i]);
    KitStreamLeave(stream, outer, ok);
    if (!ok) {
        // made counts only stored frames, since a break skips its increment. The output pointers
        // are untouched on failure, so the caller's clump keeps its empty list.
        if (frames)
            DestroyFrames(frames, made);
        return FALSE;
    }
    *framesOut = frames;
    *countOut = count;
    return TRUE;
}

// The frames of a clump in list order: the ones it owns, or its hierarchy
// depth first with children in the order they were attached.
static RwFrame **CollectFrames(const RpClump *clump, RwInt32 *countOut)
{
    *countOut = 0;
    if (clump->frameList) {
        // The caller gets its own array and frees it in both branches. The extra slot keeps the
        // size above zero for a clump without frames.
        RwFrame **frames = (RwFrame **)RwMalloc(sizeof(RwFrame *) * (size_t)(clump->numFrames + 1));
        if (frames && clump->numFrames)
            memcpy(frames, clump->frameList, sizeof(RwFrame *) * (size_t)clump->numFrames);
        *countOut = clump->numFrames;
        return frames;
    }
    RwInt32 total = 0;
    for (RwFrame *f = clump->frame; f;) {   // count without recursion
        total++;
        if (f->child) {
            f = f->child;
            continue;
        }
        // Climbs from a leaf until a frame has a next sibling, and stops at the clump's root so
        // that the root's own siblings are not counted.
        while (f && f != clump->frame && !f->next)
            f = f->parent;
        f = (f && f != clump->frame) ? f->next : nullptr;
    }
    RwFrame **frames = (RwFrame **)RwMalloc(sizeof(RwFrame *) * (size_t)(total + 1));
    RwFrame **stack = (RwFrame **)RwMalloc(sizeof(RwFrame *) * (size_t)(total + 1));
    RwInt32 n = 0, top = 0;
    if (frames && stack && clump->frame)
        stack[top++] = clump->frame;
    while (frames && stack && top > 0) {
        RwFrame *f = stack[--top];
        frames[n++] = f;
        // The child list has the newest child first. With A attached before B it reads B, A; B is
        // pushed, then A, and A is popped first. Each frame is pushed once, so the stack needs no
        // more than total slots.
        for (RwFrame *c = f->child; c; c = c->next)
            stack[top++] = c;   // the first attached is pushed last and so comes first
    }
    RwFree(stack);
    // The counts differ when the stack could not be allocated for a clump that has frames. Null
    // then reports the failure instead of a short list.
    if (frames && n != total) {
        RwFree(frames);
        return nullptr;
    }
    *countOut = n;
    return frames;
}

// Finds an item by its address, not its content, and gives the first match or -1. The writers use
// it to turn pointers into the indices stored in the stream.
static RwInt32 IndexOf(void *const *items, RwInt32 count, const void *item)
{
    for (RwInt32 i = 0; i < count; i++)
        if (items[i] == item)
            return i;
    return -1;
}

static RwBool WriteFrameList(RwStream *stream, RwFrame **frames, RwInt32 count)
{
    size_t chunk = KitStreamBeginChunk(stream, rwID_FRAMELIST);
    size_t body = KitStreamBeginChunk(stream, rwID_STRUCT);
    RwBool ok = RwStreamWrite(stream, &count, 4) != nullptr;
    for (RwInt32 i = 0; ok && i < count; i++) {
        const RwMatrix *m = &frames[i]->modelling;
        RwReal v[12] = {m->right.x, m->right.y, m->right.z, m->up.x,  m->up.y,  m->up.z,
                        m->at.x,    m->at.y,    m->at.z,    m->pos.x, m->pos.y, m->pos.z};
        // Only the i frames already written are searched, which keeps the reader's rule that a
        // parent comes earlier. A parent that is not among them, even one outside the clump, stops
        // the write.
        RwInt32 parent = frames[i]->parent ? IndexOf((void *const *)frames, i, frames[i]->parent) : -1;
        if (frames[i]->parent && parent < 0) {
            RwStreamError("clump write: frame %d comes before its parent", (int)i);
            return FALSE;
        }
        RwUInt32 flags = m->flags & rwMATRIXTYPEORTHONORMAL;   // the matrix type; in-memory bits stay out
        ok = RwStreamWrite(stream, v, sizeof(v)) && RwStreamWrite(stream, &parent, 4) && RwStreamWrite(stream, &flags, 4);
    }
    ok = ok && KitStreamEndChunk(stream, body);
    // One extension for each frame, after the Struct and in list order, as ReadFrameList expects
    // them.
    for (RwInt32 i = 0; ok && i < count; i++)
        ok = KitStreamWriteExtension(stream, kitOWNERFRAME, frames[i]);
    return ok && KitStreamEndChunk(stream, chunk);
}

// ---- atomics, lights, cameras ----

struct AtomicStruct {
    RwInt32 frameIndex;
    RwInt32 geometryIndex;
    RwUInt32 flags;
    // Written as 0 and not looked at when read.
    RwInt32 reserved;
};

// Reads an Atomic chunk's body: inside a clump (frames and geometries given)
// or standalone (geometries null: its Geometry chunk follows the Struct).
static RpAtomic *ReadAtomic(RwStream *stream, RwFrame **frames, RwInt32 numFrames, RpGeometry **geometries,
                            RwInt32 numGeometries)
{
    size_t outer = KitStreamEnter(stream);
    AtomicStruct s;
    RpAtomic *atomic = nullptr;
    RwBool ok = KitStreamReadStruct(stream, &s, sizeof(s), nullptr, "atomic");
    // The indices are used directly on the two arrays below, so both are checked here. A
    // standalone atomic has no arrays to index, and its indices are ignored.
    if (ok && geometries &&
        (s.frameIndex < 0 || s.frameIndex >= numFrames || s.geometryIndex < 0 || s.geometryIndex >= numGeometries)) {
        RwStreamError("atomic: frame %d of %d, geometry %d of %d refused", (int)s.frameIndex, (int)numFrames,
                      (int)s.geometryIndex, (int)numGeometries);
        ok = FALSE;
    }
    ok = ok && (atomic = RpAtomicCreate());
    if (ok) {
        // The stored flags replace the defaults from RpAtomicCreate.
        atomic->flags = s.flags;
        if (geometries) {
            atomic->frame = frames[s.frameIndex];
            // This adds a reference; RpClumpStreamRead still holds its own and drops it at the
            // end.
            RpAtomicSetGeometry(atomic, geometries[s.geometryIndex]);
        } else {
            RpGeometry *geometry = nullptr;
            if (RwStreamFindChunk(stream, rwID_GEOMETRY, nullptr, nullptr))
                geometry = RpGeometryStreamRead(stream);
            else
                RwStreamError("atomic: geometry missing");
            ok = geometry != nullptr;
            // The geometry was just read and nobody else holds it, so the atomic takes over that
            // reference without adding one.
            atomic->geometry = geometry;
        }
    }
    // The extension comes last, so the atomic already has its geometry, and inside a clump its
    // frame, when the extension is read.
    ok = ok && KitStreamReadExtension(stream, kitOWNERATOMIC, atomic);
    if (!ok && atomic) {
        RpAtomicDestroy(atomic);
        atomic = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return atomic;
}

RpAtomic *RpAtomicStreamRead(RwStream *stream) { return ReadAtomic(stream, nullptr, 0, nullptr, 0); }

static RwBool WriteAtomic(RwStream *stream, const RpAtomic *atomic, RwInt32 frameIndex, RwInt32 geometryIndex,
                          RwBool standalone)
{
    AtomicStruct s = {frameIndex, geometryIndex, atomic->flags, 0};
    size_t chunk = KitStreamBeginChunk(stream, rwID_ATOMIC);
    RwBool ok = KitStreamWriteStruct(stream, &s, sizeof(s));
    if (ok && standalone)
        ok = RpGeometryStreamWrite(atomic->geometry, stream) != nullptr;
    return ok && KitStreamWriteExtension(stream, kitOWNERATOMIC, atomic) && KitStreamEndChunk(stream, chunk);
}

const RpAtomic *RpAtomicStreamWrite(const RpAtomic *atomic, RwStream *stream)
{
    if (!atomic || !atomic->geometry || !stream)
        return nullptr;
    // Both indices are written as 0, because the geometry follows inside the chunk and no frame
    // list goes with it.
    return WriteAtomic(stream, atomic, 0, 0, TRUE) ? atomic : nullptr;
}

// The body of a light's Struct, moved as one block of 24 bytes, so the order of the fields is the
// file format. The type is in the upper 16 bits of the last word and the flags in the lower 16:
// 0x00800003 is type 128 with flags 3.
struct LightStruct {
    RwReal radius;
    RwReal red, green, blue;
    RwReal minusCosAngle;
    RwUInt32 typeAndFlags;
};

RpLight *RpLightStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    LightStruct s;
    RpLight *light = nullptr;
    RwBool ok = KitStreamReadStruct(stream, &s, sizeof(s), nullptr, "light");
    // The type is passed on unchecked, and a null from RpLightCreate is reported as a refused
    // type.
    if (ok && !(light = RpLightCreate((RwInt32)(s.typeAndFlags >> 16)))) {
        RwStreamError("light: type %d refused", (int)(s.typeAndFlags >> 16));
        ok = FALSE;
    }
    if (ok) {
        light->radius = s.radius;
        // The stream has no alpha, so it is set to 1. The frame is not part of the light's chunk
        // either; RpClumpStreamRead sets it from the index stored before the light.
        light->color = {s.red, s.green, s.blue, 1.0f};
        light->minusCosAngle = s.minusCosAngle;
        light->flags = s.typeAndFlags & 0xFFFF;
    }
    ok = ok && KitStreamReadExtension(stream, kitOWNERLIGHT, light);
    if (!ok && light) {
        RpLightDestroy(light);
        light = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return light;
}

const RpLight *RpLightStreamWrite(const RpLight *light, RwStream *stream)
{
    if (!light || !stream)
        return nullptr;
    // The flags are masked so that high bits cannot run into the type.
    LightStruct s = {light->radius, light->color.red, light->color.green, light->color.blue, light->minusCosAngle,
                     ((RwUInt32)light->type << 16) | (light->flags & 0xFFFF)};
    size_t chunk = KitStreamBeginChunk(stream, rwID_LIGHT);
    RwBool ok = KitStreamWriteStruct(stream, &s, sizeof(s)) && KitStreamWriteExtension(stream, kitOWNERLIGHT, light) &&
                KitStreamEndChunk(stream, chunk);
    return ok ? light : nullptr;
}

// The body of a camera's Struct, 32 bytes moved as one block. Rasters, frame and world are not
// stored, so a camera read back has none until they are set.
struct CameraStruct {
    RwV2d viewWindow;
    RwV2d viewOffset;
    RwReal nearPlane, farPlane, fogPlane;
    RwInt32 projection;
};

RwCamera *RwCameraStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    CameraStruct s;
    RwCamera *camera = nullptr;
    RwBool ok = KitStreamReadStruct(stream, &s, sizeof(s), nullptr, "camera") && (camera = RwCameraCreate());
    if (ok) {
        camera->viewWindow = s.viewWindow;
        camera->viewOffset = s.viewOffset;
        camera->nearPlane = s.nearPlane;
        camera->farPlane = s.farPlane;
        camera->fogPlane = s.fogPlane;
        camera->projection = s.projection;
    }
    ok = ok && KitStreamReadExtension(stream, kitOWNERCAMERA, camera);
    if (!ok && camera) {
        RwCameraDestroy(camera);
        camera = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return camera;
}

const RwCamera *RwCameraStreamWrite(const RwCamera *camera, RwStream *stream)
{
    if (!camera || !stream)
        return nullptr;
    CameraStruct s = {camera->viewWindow, camera->viewOffset, camera->nearPlane,
                      camera->farPlane,   camera->fogPlane,   camera->projection};
    size_t chunk = KitStreamBeginChunk(stream, rwID_CAMERA);
    RwBool ok = KitStreamWriteStruct(stream, &s, sizeof(s)) &&
                KitStreamWriteExtension(stream, kitOWNERCAMERA, camera) && KitStreamEndChunk(stream, chunk);
    return ok ? camera : nullptr;
}

// ---- clumps ----

// Reads a 4-byte Struct holding a frame index, checked against the frame count.
static RwBool ReadFrameIndex(RwStream *stream, RwInt32 numFrames, RwInt32 *index, const char *what)
{
    if (!KitStreamReadStruct(stream, index, 4, nullptr, what))
        return FALSE;
    // With no frames every index is refused, so a caller that gets TRUE can use the index on the
    // frame list as it is.
    if (*index < 0 || *index >= numFrames) {
        RwStreamError("%s: frame %d of %d", what, (int)*index, (int)numFrames);
        return FALSE;
    }
    return TRUE;
}

RpClump *RpClumpStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RwUInt32 length, version;
    RwInt32 counts[3] = {0, 0, 0};
    RpClump *clump = nullptr;
    RpGeometry **geometries = nullptr;
    RwInt32 numGeometries = 0;
    RwBool ok = RwStreamFindChunk(stream, rwID_STRUCT, &length, &version);
    if (ok) {
        // Only versions above 0x33000 carry all three counts; older ones have just the number of
        // atomics, and the other two stay 0. A shorter Struct fills what it has, and a longer one
        // is skipped by its full length.
        RwUInt32 want = version > kitCLUMPSTRUCTVERSIONWITHLIGHTS ? 12 : 4;
        memcpy(counts, stream->data + stream->position, length < want ? length : want);
        stream->position += length;
        // an atomic takes at least 52 bytes, a light or a camera 64
        if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0 ||
            (uint64_t)counts[0] * 52 + ((uint64_t)counts[1] + (uint64_t)counts[2]) * 64 > KitStreamRemaining(stream)) {
            RwStreamError("clump: %d atomics, %d lights, %d cameras refused", (int)counts[0], (int)counts[1],
                          (int)counts[2]);
            ok = FALSE;
        }
    } else {
        RwStreamError("clump: no Struct chunk");
    }
    ok = ok && (clump = RpClumpCreate());
    // The frames are handed to the clump at once, so from here on RpClumpDestroy frees them if a
    // later step fails.
    ok = ok && ReadFrameList(stream, &clump->frameList, &clump->numFrames);
    // The first frame becomes the root. It can have no parent, because a parent must come earlier
    // in the list.
    if (ok)
        clump->frame = clump->numFrames ? clump->frameList[0] : nullptr;

    // geometry list
    if (ok && !(ok = RwStreamFindChunk(stream, rwID_GEOMETRYLIST, nullptr, nullptr)))
        RwStreamError("clump: geometry list missing");
    if (ok) {
        size_t inner = KitStreamEnter(stream);
        RwInt32 count = 0;
        ok = KitStreamReadStruct(stream, &count, 4, nullptr, "geometry list");
        if (ok && (count < 0 || !KitStreamFits(stream, (uint64_t)count, 12, "geometry list"))) {
            RwStreamError("geometry list: %d geometries refused", (int)count);
            ok = FALSE;
        }
        ok = ok && (geometries = (RpGeometry **)RwCalloc((size_t)(count ? count : 1), sizeof(RpGeometry *)));
        for (; ok && numGeometries < count; numGeometries++) {
            RpGeometry *g = nullptr;
            if (RwStreamFindChunk(stream, rwID_GEOMETRY, nullptr, nullptr))
                g = RpGeometryStreamRead(stream);
            else
                RwStreamError("geometry list: geometry %d of %d missing", (int)numGeometries, (int)count);
            if (!(ok = g != nullptr))
                break;
            // The loop counter is also the number of geometries held, so the clean-up below
            // releases exactly those read before a failure.
            geometries[numGeometries] = g;
        }
        KitStreamLeave(stream, inner, ok);
    }

    for (RwInt32 i = 0; ok && i < counts[0]; i++) {
        RpAtomic *atomic = nullptr;
        if (RwStreamFindChunk(stream, rwID_ATOMIC, nullptr, nullptr))
            atomic = ReadAtomic(stream, clump->frameList, clump->numFrames, geometries, numGeometries);
        else
            RwStreamError("clump: atomic %d of %d missing", (int)i, (int)counts[0]);
        // Atomics are added as they are read, so the list ends up in reverse file order;
        // RpClumpStreamWrite turns it round again.
        if ((ok = atomic != nullptr))
            RpClumpAddAtomic(clump, atomic);
    }
    for (RwInt32 i = 0; ok && i < counts[1]; i++) {
        RwInt32 frame;
        RpLight *light = nullptr;
        if (ReadFrameIndex(stream, clump->numFrames, &frame, "clump light")) {
            if (RwStreamFindChunk(stream, rwID_LIGHT, nullptr, nullptr))
                light = RpLightStreamRead(stream);
            else
                RwStreamError("clump: light %d missing", (int)i);
        }
        if ((ok = light != nullptr)) {
            // The index was checked and set, because a light exists only if ReadFrameIndex
            // succeeded.
            light->frame = clump->frameList[frame];
            RpClumpAddLight(clump, light);
        }
    }
    for (RwInt32 i = 0; ok && i < counts[2]; i++) {
        RwInt32 frame;
        RwCamera *camera = nullptr;
        if (ReadFrameIndex(stream, clump->numFrames, &frame, "clump camera")) {
            if (RwStreamFindChunk(stream, rwID_CAMERA, nullptr, nullptr))
                camera = RwCameraStreamRead(stream);
            else
                RwStreamError("clump: camera %d missing", (int)i);
        }
        if ((ok = camera != nullptr)) {
            RwCameraSetFrame(camera, clump->frameList[frame]);
            // A camera that could not be attached is not yet owned by the clump, so it has to be
            // destroyed here.
            if (!(ok = RpClumpAddCamera(clump, camera) != nullptr))
                RwCameraDestroy(camera);
        }
    }
    ok = ok && KitStreamReadExtension(stream, kitOWNERCLUMP, clump);

    // This runs on success and on failure. A geometry that no atomic took is freed here.
    for (RwInt32 i = 0; i < numGeometries; i++)   // the atomics hold their own references
        RpGeometryDestroy(geometries[i]);
    RwFree(geometries);
    if (!ok && clump) {
        RpClumpDestroy(clump);
        clump = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return clump;
}

const RpClump *RpClumpStreamWrite(const RpClump *clump, RwStream *stream)
{
    if (!clump || !stream)
        return nullptr;
    RwInt32 numFrames = 0, numAtomics = RpClumpGetNumAtomics(clump), numLights = 0, numCameras = 0, numGeometries = 0;
    for (const RpLight *l = clump->lights; l; l = l->next)
        numLights++;
    for (const RpClumpCamera *c = clump->cameras; c; c = c->next)
        numCameras++;
    // The place of a frame in this array is the index stored for it, so the same array serves the
    // frame list and the objects.
    RwFrame **frames = CollectFrames(clump, &numFrames);
    // atomics, lights and cameras in file order: the reverse of their lists
    RwInt32 numObjects = numAtomics + numLights + numCameras;
    void **objects = (void **)RwMalloc(sizeof(void *) * (size_t)(numObjects + 1));
    RpGeometry **geometries = (RpGeometry **)RwMalloc(sizeof(RpGeometry *) * (size_t)(numAtomics + 1));
    RwBool ok = frames && objects && geometries;
    if (ok) {
        // Each kind fills its own stretch from the back. With 2 atomics, 1 light and 1 camera, the
        // atomics take places 1 and 0, the light 2 and the camera 3. This restores the order in
        // which they were added.
        RwInt32 n = numAtomics;
        for (RpAtomic *a = clump->atomics; a; a = a->next)
            objects[--n] = a;
        n = numAtomics + numLights;
        for (RpLight *l = clump->lights; l; l = l->next)
            objects[--n] = l;
        n = numObjects;
        for (RpClumpCamera *c = clump->cameras; c; c = c->next)
            objects[--n] = c->camera;
        for (RwInt32 i = 0; ok && i < numAtomics; i++) {
            RpGeometry *g = ((RpAtomic *)objects[i])->geometry;
            if (!(ok = g != nullptr))
                RwStreamError("clump write: atomic %d has no geometry", (int)i);
            else if (IndexOf((void *const *)geometries, numGeometries, g) < 0)
                geometries[numGeometries++] = g;
        }
    }
    size_t chunk = KitStreamBeginChunk(stream, rwID_CLUMP);
    RwInt32 counts[3] = {numAtomics, numLights, numCameras};
    ok = ok && KitStreamWriteStruct(stream, counts, sizeof(counts)) && WriteFrameList(stream, frames, numFrames);
    if (ok) {
        size_t list = KitStreamBeginChunk(stream, rwID_GEOMETRYLIST);
        ok = KitStreamWriteStruct(stream, &numGeometries, 4);
        for (RwInt32 i = 0; ok && i < numGeometries; i++)
            ok = RpGeometryStreamWrite(geometries[i], stream) != nullptr;
        ok = ok && KitStreamEndChunk(stream, list);
    }
    for (RwInt32 i = 0; ok && i < numObjects; i++) {
        // The pointers carry no type, so the kind is told by position alone. These ranges must
        // match the way the array was filled above.
        RwFrame *frame = i < numAtomics               ? ((RpAtomic *)objects[i])->frame
                         : i < numAtomics + numLights ? ((RpLight *)objects[i])->frame
                                                      : ((RwCamera *)objects[i])->frame;
        RwInt32 f = IndexOf((void *const *)frames, numFrames, frame);
        // An object without a frame ends up here too, so it cannot be written inside a clump.
        if (f < 0) {
            RwStreamError("clump write: object %d is not on one of the clump's frames", (int)i);
            ok = FALSE;
        } else if (i < numAtomics) {
            RpAtomic *a = (RpAtomic *)objects[i];
            ok = WriteAtomic(stream, a, f, IndexOf((void *const *)geometries, numGeometries, a->geometry), FALSE);
        } else if (i < numAtomics + numLights) {
            // Lights and cameras have no frame index in their own Struct, so it goes in a small
            // Struct in front of each, which ReadFrameIndex reads back. Atomics carry theirs
            // inside.
            ok = KitStreamWriteStruct(stream, &f, 4) && RpLightStreamWrite((RpLight *)objects[i], stream);
        } else {
            ok = KitStreamWriteStruct(stream, &f, 4) && RwCameraStreamWrite((RwCamera *)objects[i], stream);
        }
    }
    ok = ok && KitStreamWriteExtension(stream, kitOWNERCLUMP, clump) && KitStreamEndChunk(stream, chunk);
    // Only the arrays are freed; the frames, objects and geometries they point at still belong to
    // the clump.
    RwFree(frames);
    RwFree(objects);
    RwFree(geometries);
    return ok ? clump : nullptr;
}
