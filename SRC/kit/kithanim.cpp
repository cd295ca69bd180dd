// kithanim.cpp -- animation node ids, hierarchy records and their frame block.
#include "kithanim.h"
#include "kitframe.h"

RpHAnimHierarchy *RpHAnimHierarchyCreate(RwInt32 numNodes, const RwInt32 *nodeIDs, const RwInt32 *nodeFlags,
                                         RwInt32 flags, RwInt32 keyFrameSize)
{
    if (numNodes < 1)
        return nullptr;
    RpHAnimHierarchy *h = (RpHAnimHierarchy *)RwCalloc(1, sizeof(RpHAnimHierarchy));
    if (!h)
        return nullptr;
    h->flags = flags;
    h->numNodes = numNodes;
    h->keyFrameSize = keyFrameSize;
    h->nodeInfo = (RpHAnimNodeInfo *)RwCalloc((size_t)numNodes, sizeof(RpHAnimNodeInfo));
    RwBool ok = h->nodeInfo != nullptr;
    if (ok && !(flags & rpHANIMHIERARCHYNOMATRICES))
        ok = (h->matrices = (RwMatrix *)RwCalloc((size_t)numNodes, sizeof(RwMatrix))) != nullptr;
    if (!ok) {
        RpHAnimHierarchyDestroy(h);
        return nullptr;
    }
    for (RwInt32 i = 0; i < numNodes; i++) {
        h->nodeInfo[i].nodeID = nodeIDs ? nodeIDs[i] : 0;
        h->nodeInfo[i].nodeIndex = i;
        h->nodeInfo[i].flags = nodeFlags ? nodeFlags[i] : 0;
    }
    return h;
}

void RpHAnimHierarchyDestroy(RpHAnimHierarchy *h)
{
    if (!h)
        return;
    RwFree(h->nodeInfo);
    RwFree(h->matrices);
    RwFree(h);
}

RwInt32 RpHAnimIDGetIndex(const RpHAnimHierarchy *h, RwInt32 nodeID)
{
    for (RwInt32 i = 0; h && i < h->numNodes; i++)
        if (h->nodeInfo[i].nodeID == nodeID)
            return i;
    return -1;
}

RwInt32 RpHAnimHierarchyAttachFrames(RpHAnimHierarchy *h, RwFrame **frames, RwInt32 count)
{
    RwInt32 found = 0;
    for (RwInt32 i = 0; h && i < h->numNodes; i++) {
        h->nodeInfo[i].frame = nullptr;
        for (RwInt32 f = 0; f < count; f++) {
            if (frames[f] && frames[f]->hanimPresent && frames[f]->hanimNodeID == h->nodeInfo[i].nodeID) {
                h->nodeInfo[i].frame = frames[f];
                found++;
                break;
            }
        }
    }
    return found;
}

RwFrame *RpHAnimFrameSetID(RwFrame *frame, RwInt32 nodeID)
{
    frame->hanimNodeID = nodeID;
    frame->hanimPresent = 1;
    return frame;
}

RwInt32 RpHAnimFrameGetID(const RwFrame *frame) { return frame->hanimNodeID; }

RwFrame *RpHAnimFrameSetHierarchy(RwFrame *frame, RpHAnimHierarchy *hierarchy)
{
    if (frame->hierarchy != hierarchy)
        RpHAnimHierarchyDestroy(frame->hierarchy);
    frame->hierarchy = hierarchy;
    if (hierarchy) {
        hierarchy->parentFrame = frame;
        frame->hanimPresent = 1;
    }
    return frame;
}

RpHAnimHierarchy *RpHAnimFrameGetHierarchy(const RwFrame *frame) { return frame->hierarchy; }

RwBool KitHAnimFrameRead(RwStream *stream, RwUInt32, void *object)
{
    RwFrame *frame = (RwFrame *)object;
    RwInt32 head[3];
    if (!KitStreamReadExact(stream, head, sizeof(head), "animation node"))
        return FALSE;
    if (head[0] != rpHANIMSTREAMVERSION) {
        RwStreamError("animation node: version 0x%X refused", (unsigned)head[0]);
        return FALSE;
    }
    RwInt32 numNodes = head[2];
    if (numNodes < 0) {
        RwStreamError("animation node: %d nodes refused", (int)numNodes);
        return FALSE;
    }
    if (numNodes > 0 && !KitStreamFits(stream, 8 + 12 * (uint64_t)numNodes, 1, "animation hierarchy"))
        return FALSE;
    RpHAnimHierarchy *h = nullptr;
    if (numNodes > 0) {
        RwInt32 more[2];
        if (!KitStreamReadExact(stream, more, sizeof(more), "animation hierarchy") ||
            !(h = RpHAnimHierarchyCreate(numNodes, nullptr, nullptr, more[0], more[1])))
            return FALSE;
        for (RwInt32 i = 0; i < numNodes; i++) {
            RwInt32 node[3];
            if (!KitStreamReadExact(stream, node, sizeof(node), "animation hierarchy node")) {
                RpHAnimHierarchyDestroy(h);
                return FALSE;
            }
            if (node[1] < 0 || node[1] >= numNodes) {
                RwStreamError("animation hierarchy: node %d has index %d of %d", (int)i, (int)node[1], (int)numNodes);
                RpHAnimHierarchyDestroy(h);
                return FALSE;
            }
            h->nodeInfo[i] = {node[0], node[1], node[2], nullptr};
        }
    }
    RpHAnimFrameSetID(frame, head[1]);
    RpHAnimFrameSetHierarchy(frame, h);
    return TRUE;
}

RwBool KitHAnimFrameWrite(RwStream *stream, const void *object)
{
    const RwFrame *frame = (const RwFrame *)object;
    if (!frame->hanimPresent)
        return TRUE;
    const RpHAnimHierarchy *h = frame->hierarchy;
    RwInt32 head[5] = {rpHANIMSTREAMVERSION, frame->hanimNodeID, h ? h->numNodes : 0, h ? h->flags : 0,
                       h ? h->keyFrameSize : 0};
    size_t chunk = KitStreamBeginChunk(stream, rpHANIMPLUGINID);
    RwBool ok = RwStreamWrite(stream, head, h ? 20 : 12) != nullptr;
    for (RwInt32 i = 0; ok && h && i < h->numNodes; i++) {
        RwInt32 node[3] = {h->nodeInfo[i].nodeID, h->nodeInfo[i].nodeIndex, h->nodeInfo[i].flags};
        ok = RwStreamWrite(stream, node, sizeof(node)) != nullptr;
    }
    return ok && KitStreamEndChunk(stream, chunk);
}
