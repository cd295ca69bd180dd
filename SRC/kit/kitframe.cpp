// kitframe.cpp -- frame trees and their world matrices.
#include "kitframe.h"
#include "kithanim.h"

#include "kitmatrix.h"

#include <string.h>

// Keeps trees of frames, each with a local matrix and a world matrix that is worked out only when
// asked for. Changes go to modelling and mark the frame and all below it dirty through
// RwFrameUpdateObjects; RwFrameGetLTM later recomputes what is dirty, parents first. The rule
// shared by these functions is that below a dirty frame every frame is dirty, and changes to links
// or matrices must keep it. Walks over whole trees use the child, next and parent links instead of
// recursion.
RwFrame *RwFrameCreate(void)
{
    RwFrame *frame = (RwFrame *)RwCalloc(1, sizeof(RwFrame));
    if (!frame)
        return nullptr;
    RwMatrixSetIdentity(&frame->modelling);
    RwMatrixSetIdentity(&frame->ltm);
    frame->dirty = 1;
    return frame;
}

RwBool RwFrameDestroy(RwFrame *frame)
{
    if (!frame)
        return FALSE;
    // The frame leaves its parent's list before it is freed, so the parent keeps no link to it.
    RwFrameRemoveChild(frame);
    for (RwFrame *c = frame->child; c;) {
        // The link is read first because the child's next is cleared when it is cut loose. The
        // children are not destroyed; they become roots.
        RwFrame *next = c->next;
        c->parent = nullptr;
        c->next = nullptr;
        c = next;
    }
    RpHAnimHierarchyDestroy(frame->hierarchy);
    RwFree(frame);
    return TRUE;
}

RwFrame *RwFrameSetIdentity(RwFrame *frame)
{
    RwMatrixSetIdentity(&frame->modelling);
    return RwFrameUpdateObjects(frame);
}

RwMatrix *RwFrameGetMatrix(RwFrame *frame)
{
    // The caller may write through the returned pointer, so the frame is marked dirty beforehand.
    // Writes made after a later RwFrameGetLTM go unnoticed unless RwFrameUpdateObjects is called.
    RwFrameUpdateObjects(frame);
    return &frame->modelling;
}

RwMatrix *RwFrameGetLTM(RwFrame *frame)
{
    if (!frame->dirty)
        return &frame->ltm;
    // The recursion climbs only as far as the nearest clean ancestor and leaves each frame on the
    // way clean. The local matrix is on the left, so it acts before the parent's.
    if (frame->parent)
        RwMatrixMultiply(&frame->ltm, &frame->modelling, RwFrameGetLTM(frame->parent));
    else
        frame->ltm = frame->modelling;
    frame->dirty = 0;
    return &frame->ltm;
}

RwFrame *RwFrameGetParent(const RwFrame *frame) { return frame->parent; }

RwFrame *RwFrameAddChild(RwFrame *parent, RwFrame *child)
{
    if (child->parent)
        RwFrameRemoveChild(child);
    child->parent = parent;
    // New children go to the front of the list: adding A and then B gives the order B, A.
    child->next = parent->child;
    parent->child = child;
    RwFrameUpdateObjects(child);
    return parent;
}

RwFrame *RwFrameRemoveChild(RwFrame *child)
{
    RwFrame *parent = child->parent;
    if (!parent)
        return child;
    // Walking the links rather than the frames lets the first child be unhooked in the same way as
    // a later one.
    RwFrame **link = &parent->child;
    while (*link && *link != child)
        link = &(*link)->next;
    if (*link)
        *link = child->next;
    child->parent = nullptr;
    child->next = nullptr;
    return RwFrameUpdateObjects(child);
}

RwFrame *KitFrameNextInTree(RwFrame *frame, const RwFrame *root)
{
    if (frame->child)
        return frame->child;
    // With no child to enter, climb until a frame has a next sibling. Stopping at root before
    // reading its next keeps the walk inside the subtree.
    while (frame != root) {
        if (frame->next)
            return frame->next;
        frame = frame->parent;
    }
    return nullptr;
}

// A frame is made clean only after its parent (RwFrameGetLTM), and marking
// one marks all below it, so below a dirty frame every frame is dirty
// already: the walk is needed only from a clean one.
RwFrame *RwFrameUpdateObjects(RwFrame *frame)
{
    if (frame->dirty)
        return frame;
    for (RwFrame *f = frame; f; f = KitFrameNextInTree(f, frame))
        f->dirty = 1;
    return frame;
}

RwFrame *RwFrameRotate(RwFrame *frame, const RwV3d *axis, RwReal angle, RwInt32 combine)
{
    // If the matrix call fails, null is returned and the frame is not marked; the three functions
    // below do the same.
    return RwMatrixRotate(&frame->modelling, axis, angle, combine) ? RwFrameUpdateObjects(frame) : nullptr;
}

RwFrame *RwFrameTranslate(RwFrame *frame, const RwV3d *translation, RwInt32 combine)
{
    return RwMatrixTranslate(&frame->modelling, translation, combine) ? RwFrameUpdateObjects(frame) : nullptr;
}

RwFrame *RwFrameScale(RwFrame *frame, const RwV3d *scale, RwInt32 combine)
{
    return RwMatrixScale(&frame->modelling, scale, combine) ? RwFrameUpdateObjects(frame) : nullptr;
}

RwFrame *RwFrameTransform(RwFrame *frame, const RwMatrix *transform, RwInt32 combine)
{
    return RwMatrixTransform(&frame->modelling, transform, combine) ? RwFrameUpdateObjects(frame) : nullptr;
}

RwFrame *RwFrameOrthoNormalize(RwFrame *frame)
{
    RwMatrixOrthoNormalize(&frame->modelling, &frame->modelling);
    return RwFrameUpdateObjects(frame);
}

RwFrame *RwFrameForAllChildren(RwFrame *frame, RwFrameCallBack callback, void *data)
{
    for (RwFrame *c = frame->child; c;) {
        // Reading next first lets the callback remove or destroy the child it is given; a null
        // return ends the loop.
        RwFrame *next = c->next;
        if (!callback(c, data))
            break;
        c = next;
    }
    return frame;
}

void KitFrameDestroyHierarchy(RwFrame *root)
{
    RwFrame *f = root;
    while (f) {
        if (f->child) {
            f = f->child;
            continue;
        }
        // The parent is noted before the frame is freed. RwFrameDestroy unhooks each leaf, so the
        // parent's child link moves on to the next one and the parent in time becomes a leaf. The
        // root gives null, which ends the loop even if it hangs under another frame.
        RwFrame *parent = f == root ? nullptr : f->parent;
        RwFrameDestroy(f);
        f = parent;
    }
}

// A new frame with the source's local matrix, added last among parent's children.
static RwFrame *CopyFrameUnder(const RwFrame *source, RwFrame *parent)
{
    RwFrame *copy = RwFrameCreate();
    if (!copy)
        return nullptr;
    // Only the local matrix is copied; the new frame is dirty from its creation, so its world
    // matrix is worked out under its new parent.
    copy->modelling = source->modelling;
    copy->hanimPresent = source->hanimPresent;
    copy->hanimNodeID = source->hanimNodeID;
    if (source->hierarchy) {
        RpHAnimHierarchy *hierarchy = RpHAnimHierarchyClone(source->hierarchy);
        if (!hierarchy) {
            RwFrameDestroy(copy);
            return nullptr;
        }
        RpHAnimFrameSetHierarchy(copy, hierarchy);
    }
    if (parent) {
        // Appending at the end keeps the source's child order, which RwFrameAddChild would
        // reverse.
        RwFrame **link = &parent->child;
        while (*link)
            link = &(*link)->next;
        *link = copy;
        copy->parent = parent;
    }
    return copy;
}

RwFrame *RwFrameCloneHierarchy(RwFrame *root)
{
    RwFrame *copyRoot = CopyFrameUnder(root, nullptr);
    // walk the source depth first, keeping the copy of the current frame
    RwFrame *src = root, *dst = copyRoot;
    while (dst) {
        if (src->child) {
            src = src->child;
            dst = CopyFrameUnder(src, dst);
            continue;
        }
        // Both pointers climb together, so dst is always the copy of src and dst->parent is the
        // right parent for the copy of the next sibling.
        while (src != root && !src->next)
            src = src->parent, dst = dst->parent;
        // Back at the root, the tree is complete. Hierarchies are attached only now, when all the
        // frames they may drive exist.
        if (src == root) {
            // the copied hierarchies drive the copied frames
            for (RwFrame *f = copyRoot; f; f = KitFrameNextInTree(f, copyRoot))
                if (f->hierarchy)
                    RpHAnimHierarchyAttach(f->hierarchy);
            return copyRoot;
        }
        src = src->next;
        dst = CopyFrameUnder(src, dst->parent);
    }
    // out of memory: dst is null; drop what was made
    KitFrameDestroyHierarchy(copyRoot);
    return nullptr;
}
