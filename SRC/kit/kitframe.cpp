// kitframe.cpp -- frame trees and their world matrices.
#include "kitframe.h"
#include "kithanim.h"

#include <string.h>

RwFrame *RwFrameCreate(void)
{
    RwFrame *frame = (RwFrame *)RwCalloc(1, sizeof(RwFrame));
    if (!frame)
        return nullptr;
    RwMatrixSetIdentity(&frame->modelling);
    RwMatrixSetIdentity(&frame->ltm);
    return frame;
}

RwBool RwFrameDestroy(RwFrame *frame)
{
    if (!frame)
        return FALSE;
    RwFrameRemoveChild(frame);
    for (RwFrame *c = frame->child; c;) {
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
    frame->dirty = 1;
    return frame;
}

RwMatrix *RwFrameGetMatrix(RwFrame *frame) { return &frame->modelling; }

static void MatrixMultiply(RwMatrix *out, const RwMatrix *a, const RwMatrix *b)
{
    // out = a * b with row vectors: a's axes expressed in b's space
    const RwV3d *ra[4] = {&a->right, &a->up, &a->at, &a->pos};
    RwV3d *ro[4] = {&out->right, &out->up, &out->at, &out->pos};
    for (int i = 0; i < 4; i++) {
        const RwV3d v = *ra[i];
        ro[i]->x = v.x * b->right.x + v.y * b->up.x + v.z * b->at.x;
        ro[i]->y = v.x * b->right.y + v.y * b->up.y + v.z * b->at.y;
        ro[i]->z = v.x * b->right.z + v.y * b->up.z + v.z * b->at.z;
    }
    out->pos.x += b->pos.x;
    out->pos.y += b->pos.y;
    out->pos.z += b->pos.z;
    out->flags = 0;
}

RwMatrix *RwFrameGetLTM(RwFrame *frame)
{
    if (frame->parent) {
        RwMatrix *parent = RwFrameGetLTM(frame->parent);
        MatrixMultiply(&frame->ltm, &frame->modelling, parent);
    } else {
        frame->ltm = frame->modelling;
    }
    frame->dirty = 0;
    return &frame->ltm;
}

RwFrame *RwFrameGetParent(const RwFrame *frame) { return frame->parent; }

RwFrame *RwFrameAddChild(RwFrame *parent, RwFrame *child)
{
    if (child->parent)
        RwFrameRemoveChild(child);
    child->parent = parent;
    child->next = parent->child;
    parent->child = child;
    return parent;
}

RwFrame *RwFrameRemoveChild(RwFrame *child)
{
    RwFrame *parent = child->parent;
    if (!parent)
        return child;
    RwFrame **link = &parent->child;
    while (*link && *link != child)
        link = &(*link)->next;
    if (*link)
        *link = child->next;
    child->parent = nullptr;
    child->next = nullptr;
    return child;
}

RwFrame *RwFrameUpdateObjects(RwFrame *frame)
{
    frame->dirty = 1;
    return frame;
}
