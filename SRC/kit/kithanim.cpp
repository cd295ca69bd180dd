// kithanim.cpp -- animation node ids, hierarchy records and their frame block.
#include "kithanim.h"
#include "kitframe.h"
#include "kitmatrix.h"

#include <math.h>
#include <string.h>

// Builds node hierarchies, plays and blends animations on them, and reads and writes them with the
// frames that hold them. The tree is a flat array, parents before children, whose push and pop
// flags say where branches open and close. Choosing an animation maps its keyframes to nodes,
// setting a time samples them into the pose, and updating matrices turns the pose into matrices
// and, by flag, frame transforms. Frames must be attached before that update can move them.
// Sampling and the matrix update share one scratch array, so neither may expect its contents to
// last between calls.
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
    h->pose = (RpHAnimStdKeyFrame *)RwCalloc((size_t)numNodes, sizeof(RpHAnimStdKeyFrame));
    // Two integers for each node: sampling uses both halves, the matrix update uses the second
    // half as its stack. With 3 nodes that is 6 integers, and the second half starts at index 3.
    h->treeWork = (RwInt32 *)RwCalloc((size_t)numNodes, 2 * sizeof(RwInt32));
    RwBool ok = h->nodeInfo && h->pose && h->treeWork;
    if (ok && !(flags & rpHANIMHIERARCHYNOMATRICES))
        ok = (h->matrices = (RwMatrix *)RwCalloc((size_t)numNodes, sizeof(RwMatrix))) != nullptr;
    // The record was allocated zeroed, so arrays that were not obtained are null and Destroy can
    // take a half-built record.
    if (!ok) {
        RpHAnimHierarchyDestroy(h);
        return nullptr;
    }
    for (RwInt32 i = 0; i < numNodes; i++) {
        // CopyNodes and the stream reader pass no ids or flags and fill in the node records
        // themselves afterwards.
        h->nodeInfo[i].nodeID = nodeIDs ? nodeIDs[i] : 0;
        h->nodeInfo[i].nodeIndex = i;
        h->nodeInfo[i].flags = nodeFlags ? nodeFlags[i] : 0;
        h->pose[i].q.real = 1.0f;   // at rest until an animation plays
    }
    // Sampling, blending and the matrix update call these without a null check, so a hierarchy
    // must have all three from the start.
    RpHAnimHierarchySetKeyFrameCallBacks(h, RpHAnimStdKeyFrameToMatrix, RpHAnimStdKeyFrameBlend,
                                         RpHAnimStdKeyFrameInterpolate);
    return h;
}

// Frees the record and its own arrays, but neither the frames nor the current animation, which it
// only points to. The pointer in a frame that holds the hierarchy is not cleared here.
void RpHAnimHierarchyDestroy(RpHAnimHierarchy *h)
{
    if (!h)
        return;
    RwFree(h->nodeInfo);
    RwFree(h->matrices);
    RwFree(h->pose);
    RwFree(h->treeWork);
    RwFree(h->keyFrameNode);
    RwFree(h);
}

// Linear search; when ids repeat, the lowest index wins. A null hierarchy also gives -1.
RwInt32 RpHAnimIDGetIndex(const RpHAnimHierarchy *h, RwInt32 nodeID)
{
    for (RwInt32 i = 0; h && i < h->numNodes; i++)
        if (h->nodeInfo[i].nodeID == nodeID)
            return i;
    return -1;
}

// Binds each node to the first listed frame that carries its id, and returns how many nodes were
// bound. Earlier bindings are dropped first, so an unmatched node ends with no frame. Null entries
// in the list are skipped.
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

RpHAnimHierarchy *RpHAnimHierarchySetFlags(RpHAnimHierarchy *h, RwInt32 flags)
{
    // Only the flag word changes: the matrix array is neither made nor freed, which is why later
    // code tests the array pointer and not the flag.
    if (h)
        h->flags = flags;
    return h;
}

RwInt32 RpHAnimHierarchyGetFlags(const RpHAnimHierarchy *h) { return h ? h->flags : 0; }

// Binds nodes to frames found in the tree under parentFrame. A null result means at least one node
// found no frame, but the matches that were made stay bound.
RpHAnimHierarchy *RpHAnimHierarchyAttach(RpHAnimHierarchy *h)
{
    if (!h)
        return nullptr;
    RwInt32 found = 0;
    for (RwInt32 i = 0; i < h->numNodes; i++) {
        h->nodeInfo[i].frame = nullptr;
        for (RwFrame *f = h->parentFrame; f; f = KitFrameNextInTree(f, h->parentFrame)) {
            if (f->hanimPresent && f->hanimNodeID == h->nodeInfo[i].nodeID) {
                h->nodeInfo[i].frame = f;
                found++;
                break;
            }
        }
    }
    return found == h->numNodes ? h : nullptr;
}

// A new hierarchy of count nodes copied from h's nodes first..first+count-1.
static RpHAnimHierarchy *CopyNodes(const RpHAnimHierarchy *h, RwInt32 first, RwInt32 count, RwInt32 flags,
                                   RwInt32 keyFrameSize)
{
    RpHAnimHierarchy *copy = RpHAnimHierarchyCreate(count, nullptr, nullptr, flags, keyFrameSize);
    if (!copy)
        return nullptr;
    for (RwInt32 i = 0; i < count; i++) {
        // The whole record is copied, frame pointer included. Full copies clear that pointer
        // afterwards, while a sub-hierarchy keeps it.
        copy->nodeInfo[i] = h->nodeInfo[first + i];
        // Indices restart at 0 in the copy: with first = 4, source nodes 4 and 5 become 0 and 1.
        copy->nodeInfo[i].nodeIndex = i;
        copy->pose[i] = h->pose[first + i];
    }
    copy->keyFrameToMatrixCB = h->keyFrameToMatrixCB;
    copy->keyFrameBlendCB = h->keyFrameBlendCB;
    copy->keyFrameInterpolateCB = h->keyFrameInterpolateCB;
    return copy;
}

// Copies nodes, pose and keyframe callbacks, but no animation, time or frame bindings. A negative
// keyFrameSize keeps the source's.
RpHAnimHierarchy *RpHAnimHierarchyCreateFromHierarchy(const RpHAnimHierarchy *h, RwInt32 flags, RwInt32 keyFrameSize)
{
    if (!h)
        return nullptr;
    RpHAnimHierarchy *copy = CopyNodes(h, 0, h->numNodes, flags, keyFrameSize < 0 ? h->keyFrameSize : keyFrameSize);
    if (!copy)
        return nullptr;
    for (RwInt32 i = 0; i < copy->numNodes; i++)
        copy->nodeInfo[i].frame = nullptr;
    return copy;
}

// A full playing copy with its own keyframe table, sharing the animation by pointer. Its nodes
// have no frames and its parentFrame is null until it is attached to a frame.
RpHAnimHierarchy *RpHAnimHierarchyClone(const RpHAnimHierarchy *h)
{
    if (!h)
        return nullptr;
    RpHAnimHierarchy *copy = CopyNodes(h, 0, h->numNodes, h->flags, h->keyFrameSize);
    if (!copy)
        return nullptr;
    for (RwInt32 i = 0; i < copy->numNodes; i++)
        copy->nodeInfo[i].frame = nullptr;
    // This must come before the time and pose are copied, because it resets the time to 0 and
    // samples the pose there.
    if (h->currentAnim && !RpHAnimHierarchySetCurrentAnim(copy, h->currentAnim)) {
        RpHAnimHierarchyDestroy(copy);
        return nullptr;
    }
    copy->currentTime = h->currentTime;
    // The source pose may come from a blend, so it is copied and not sampled again from the
    // animation.
    memcpy(copy->pose, h->pose, sizeof(RpHAnimStdKeyFrame) * (size_t)h->numNodes);
    if (h->matrices && copy->matrices)
        memcpy(copy->matrices, h->matrices, sizeof(RwMatrix) * (size_t)h->numNodes);
    copy->animLoopCB = h->animLoopCB;
    copy->animLoopData = h->animLoopData;
    copy->parentOffset = h->parentOffset;
    return copy;
}

// The number of nodes in the subtree starting at node start (itself included).
static RwInt32 SubtreeSize(const RpHAnimHierarchy *h, RwInt32 start)
{
    // level counts pushes still waiting for their pop; a pop at level 0 ends the subtree. Take
    // four nodes with flags none, push, pop, pop. From node 1, its own push is ignored and node 2
    // pops at level 0, giving size 2. Counting node 1's push would run on into its sibling, node
    // 3. If no such pop comes, the subtree reaches the end of the array.
    RwInt32 level = 0, i = start;
    for (; i < h->numNodes; i++) {
        RwInt32 flags = h->nodeInfo[i].flags;
        if (i != start && (flags & rpHANIMPUSHPARENTMATRIX))   // the start's siblings lie outside
            level++;
        if (flags & rpHANIMPOPPARENTMATRIX) {
            if (level == 0)
                break;
            level--;
        }
    }
    return (i < h->numNodes ? i + 1 : h->numNodes) - start;
}

RpHAnimHierarchy *RpHAnimHierarchyCreateSubHierarchy(RpHAnimHierarchy *h, RwInt32 startNode, RwInt32 flags,
                                                     RwInt32 keyFrameSize)
{
    if (!h || startNode < 0 || startNode >= h->numNodes)
        return nullptr;
    // The sub-hierarchy flag is added whatever the caller passes. Here exactly -1, not any
    // negative value, keeps the source's key size.
    RpHAnimHierarchy *sub = CopyNodes(h, startNode, SubtreeSize(h, startNode), flags | rpHANIMHIERARCHYSUBHIERARCHY,
                                      keyFrameSize == -1 ? h->keyFrameSize : keyFrameSize);
    if (!sub)
        return nullptr;
    sub->nodeInfo[0].flags &= ~rpHANIMPUSHPARENTMATRIX;   // the sub-hierarchy's root has no siblings
    // Attaching the sub-hierarchy later searches from this frame. It is null if the start node had
    // no frame.
    sub->parentFrame = h->nodeInfo[startNode].frame;
    sub->parentOffset = startNode;
    return sub;
}

// ---- playback ----

RpHAnimHierarchy *RpHAnimHierarchySetKeyFrameCallBacks(RpHAnimHierarchy *h, RpHAnimKeyFrameToMatrixCallBack toMatrix,
                                                       RpHAnimKeyFrameBlendCallBack blend,
                                                       RpHAnimKeyFrameInterpolateCallBack interpolate)
{
    // All three or nothing: if one is missing, the callbacks already set stay in place.
    if (!h || !toMatrix || !blend || !interpolate)
        return nullptr;
    h->keyFrameToMatrixCB = toMatrix;
    h->keyFrameBlendCB = blend;
    h->keyFrameInterpolateCB = interpolate;
    return h;
}

RpHAnimHierarchy *RpHAnimHierarchySetAnimLoopCallBack(RpHAnimHierarchy *h, RpHAnimHierarchyCallBack callback,
                                                      void *data)
{
    if (h) {
        h->animLoopCB = callback;
        h->animLoopData = data;
    }
    return h;
}

// A wrong keyframe type is refused before anything changes, so the old animation goes on. A null
// animation stops playback and leaves the pose as it is. The animation is kept by pointer and must
// outlive its use here.
RwBool RpHAnimHierarchySetCurrentAnim(RpHAnimHierarchy *h, const RpHAnimAnimation *animation)
{
    if (!h || (animation && animation->typeID != rpHANIMSTDKEYFRAMETYPEID))
        return FALSE;
    RwFree(h->keyFrameNode);
    h->keyFrameNode = nullptr;
    h->currentAnim = nullptr;
    h->currentTime = 0.0f;
    if (!animation)
        return TRUE;
    RwInt32 count = animation->numFrames;
    // An animation without keyframes is accepted with no table, since sampling then never reads
    // it.
    if (count > 0 && !(h->keyFrameNode = (RwInt32 *)RwMalloc(sizeof(RwInt32) * (size_t)count)))
        return FALSE;
    // the first keyframe of each node, then each later one takes the node of
    // the earlier keyframe it links to (a link forward or out of the set is ignored)
    const RpHAnimStdKeyFrame *frames = (const RpHAnimStdKeyFrame *)animation->pFrames;
    for (RwInt32 k = 0; k < count; k++) {
        ptrdiff_t link = frames[k].prevFrame ? frames[k].prevFrame - frames : -1;
        // With 3 nodes, keyframes 0 to 2 belong to nodes 0 to 2. If keyframe 3 links to 0 it gets
        // node 0, and if keyframe 7 links to 3 it also gets node 0. Links must point backwards
        // because only earlier entries are filled in. Keyframes marked -1 are skipped when
        // sampling.
        h->keyFrameNode[k] = k < h->numNodes ? k : (link >= 0 && link < k ? h->keyFrameNode[link] : -1);
    }
    h->currentAnim = animation;
    return RpHAnimHierarchySetCurrentAnimTime(h, 0.0f);
}

RwBool RpHAnimHierarchySetCurrentAnimTime(RpHAnimHierarchy *h, RwReal time)
{
    if (!h || !h->currentAnim)
        return FALSE;
    const RpHAnimAnimation *animation = h->currentAnim;
    time = time > animation->duration ? animation->duration : time;
    // Written so that a NaN time or a negative duration also ends up as 0.
    time = time > 0.0f ? time : 0.0f;
    h->currentTime = time;
    // for each node the last keyframe at or before the time (a) and the one after it (b)
    RwInt32 *a = h->treeWork, *b = h->treeWork + h->numNodes;
    for (RwInt32 i = 0; i < h->numNodes; i++)
        a[i] = b[i] = -1;
    const RpHAnimStdKeyFrame *frames = (const RpHAnimStdKeyFrame *)animation->pFrames;
    // once every node has its keyframe after the time the rest of the list
    // changes nothing: the walk stops there
    RwInt32 open = h->numNodes;
    for (RwInt32 k = 0; k < animation->numFrames && open > 0; k++) {
        RwInt32 n = h->keyFrameNode[k];
        if (n < 0 || b[n] >= 0)
            continue;
        // Relies on each node's keyframes coming in time order. For keys at 0, 0.5 and 1 and time
        // 0.6, a ends on 0.5 and b on 1. The second test takes a node's first keyframe even if it
        // lies after the time, so the node still has a key to start from.
        if (frames[k].time <= time || a[n] < 0) {
            a[n] = k;
        } else {
            b[n] = k;
            open--;
        }
    }
    for (RwInt32 i = 0; i < h->numNodes; i++) {
        if (a[i] < 0)
            continue;   // a node without keyframes keeps its pose
        // Past its last keyframe a node holds that keyframe.
        if (b[i] < 0)
            h->pose[i] = frames[a[i]];
        else
            h->keyFrameInterpolateCB(&h->pose[i], &frames[a[i]], &frames[b[i]], time);
        // The link points into the animation's keyframe array and means nothing in a pose.
        h->pose[i].prevFrame = nullptr;
    }
    return TRUE;
}

RwBool RpHAnimHierarchyAddAnimTime(RpHAnimHierarchy *h, RwReal delta)
{
    if (!h || !h->currentAnim)
        return FALSE;
    RwReal duration = h->currentAnim->duration, time = h->currentTime + delta;
    // With duration 2, time 1.75 and delta 0.5, 2.25 wraps to 0.25. Landing exactly on the
    // duration does not wrap, and a time below 0 is clamped to 0 by the setter. The loop callback
    // runs once even if delta spans several durations.
    if (duration > 0.0f && time > duration) {
        time = fmodf(time, duration);
        if (h->animLoopCB) {
            const RpHAnimAnimation *before = h->currentAnim;
            h->animLoopCB(h, h->animLoopData);
            // The callback may switch animations; the wrapped remainder then carries over into the
            // new one.
            if (h->currentAnim != before && h->currentAnim)   // the callback moved on to another animation
                return RpHAnimHierarchySetCurrentAnimTime(h, time);
            // A callback that cleared the animation has ended playback, which counts as success,
            // while the setter would return FALSE.
            if (!h->currentAnim)
                return TRUE;
        }
    }
    return RpHAnimHierarchySetCurrentAnimTime(h, time);
}

// The index in h of the node that matches node i of out: the same index, or
// the node with the same id; -1 when there is none.
static RwInt32 MatchNode(const RpHAnimHierarchy *h, const RpHAnimHierarchy *out, RwInt32 i, RwBool byID)
{
    return byID ? RpHAnimIDGetIndex(h, out->nodeInfo[i].nodeID) : i;
}

static RwBool BlendPoses(RpHAnimHierarchy *out, const RpHAnimHierarchy *in1, const RpHAnimHierarchy *in2,
                         RwReal alpha, RwBool byID)
{
    if (!out || !in1 || !in2)
        return FALSE;
    // Matching by index reads the pose arrays directly, so all three must have the same number of
    // nodes.
    if (!byID && (in1->numNodes != out->numNodes || in2->numNodes != out->numNodes))
        return FALSE;
    for (RwInt32 i = 0; i < out->numNodes; i++) {
        RwInt32 k1 = MatchNode(in1, out, i, byID), k2 = MatchNode(in2, out, i, byID);
        // A local result keeps the blend callback from writing into a pose it is still reading
        // when out is also an input.
        RpHAnimStdKeyFrame result;
        if (k1 >= 0 && k2 >= 0)
            out->keyFrameBlendCB(&result, &in1->pose[k1], &in2->pose[k2], alpha);
        else if (k1 >= 0 || k2 >= 0)
            result = k1 >= 0 ? in1->pose[k1] : in2->pose[k2];
        else
            continue;
        out->pose[i] = result;
    }
    return TRUE;
}

RwBool RpHAnimHierarchyCopy(RpHAnimHierarchy *out, const RpHAnimHierarchy *in)
{
    // The copy goes through out's blend callback, with the same pose on both sides. Only pose and
    // time are taken over; out keeps its own animation.
    if (!BlendPoses(out, in, in, 0.0f, FALSE))
        return FALSE;
    out->currentTime = in->currentTime;
    return TRUE;
}

RwBool RpHAnimHierarchyBlend(RpHAnimHierarchy *out, const RpHAnimHierarchy *in1, const RpHAnimHierarchy *in2,
                             RwReal alpha)
{
    return BlendPoses(out, in1, in2, alpha, FALSE);
}

RwBool RpHAnimHierarchyBlendSubHierarchy(RpHAnimHierarchy *out, const RpHAnimHierarchy *in1,
                                         const RpHAnimHierarchy *in2, RwReal alpha)
{
    // Matching by id lets the inputs differ in size, as when a sub-hierarchy is blended over a
    // full one.
    return BlendPoses(out, in1, in2, alpha, TRUE);
}

RwBool RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy *h)
{
    if (!h)
        return FALSE;
    // node 0 hangs below the frame above node 0's frame (or the world)
    RwMatrix base;
    RwFrame *rootFrame = h->nodeInfo[0].frame;
    if (rootFrame && RwFrameGetParent(rootFrame))
        base = *RwFrameGetLTM(RwFrameGetParent(rootFrame));
    else
        RwMatrixSetIdentity(&base);
    RwInt32 *stack = h->treeWork + h->numNodes, depth = 0, parent = -1;
    // A parent's matrix is always done before its children need it. With flags none, push, pop,
    // pop, node 1 hangs under 0 and saves it on the stack, node 2 hangs under 1 and its pop brings
    // 0 back, and node 3 hangs under 0.
    for (RwInt32 i = 0; i < h->numNodes; i++) {
        RwMatrix local;
        h->keyFrameToMatrixCB(&local, &h->pose[i]);
        if (h->matrices)
            RwMatrixMultiply(&h->matrices[i], &local, parent >= 0 ? &h->matrices[parent] : &base);
        // Frames get the transform relative to their parent, not the combined matrix.
        if ((h->flags & rpHANIMHIERARCHYUPDATEMODELLINGMATRICES) && h->nodeInfo[i].frame)
            RwFrameTransform(h->nodeInfo[i].frame, &local, rwCOMBINEREPLACE);
        RwInt32 flags = h->nodeInfo[i].flags;
        // Push must come before pop: a node with both flags saves its parent and gets it straight
        // back, so the next node becomes its sibling.
        if ((flags & rpHANIMPUSHPARENTMATRIX) && depth < h->numNodes)
            stack[depth++] = parent;
        if (flags & rpHANIMPOPPARENTMATRIX)
            parent = depth > 0 ? stack[--depth] : -1;
        else
            parent = i;
    }
    return TRUE;
}

RwFrame *RpHAnimFrameSetID(RwFrame *frame, RwInt32 nodeID)
{
    frame->hanimNodeID = nodeID;
    frame->hanimPresent = 1;
    return frame;
}

RwInt32 RpHAnimFrameGetID(const RwFrame *frame) { return frame->hanimNodeID; }

// The frame takes ownership: a hierarchy it held before is destroyed, unless the same one is set
// again. Passing null detaches and destroys.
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

// Reads version, node id and node count; only a count above 0 is followed by flags, key size and
// three integers for each node. The frame is left unchanged until everything has been read.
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
    // Checked before allocating for a count taken from the stream: 20 nodes need 8 + 12 * 20 = 248
    // bytes. The 64-bit sum cannot overflow for any 32-bit count.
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
    // With no nodes in the stream h is null, and this removes any hierarchy the frame had.
    RpHAnimFrameSetHierarchy(frame, h);
    return TRUE;
}

RwBool KitHAnimFrameWrite(RwStream *stream, const void *object)
{
    const RwFrame *frame = (const RwFrame *)object;
    // A frame without animation data writes no chunk at all and still succeeds.
    if (!frame->hanimPresent)
        return TRUE;
    const RpHAnimHierarchy *h = frame->hierarchy;
    RwInt32 head[5] = {rpHANIMSTREAMVERSION, frame->hanimNodeID, h ? h->numNodes : 0, h ? h->flags : 0,
                       h ? h->keyFrameSize : 0};
    size_t chunk = KitStreamBeginChunk(stream, rpHANIMPLUGINID);
    // Without a hierarchy only the first three integers go out, matching what the reader expects
    // for a count of 0.
    RwBool ok = RwStreamWrite(stream, head, h ? 20 : 12) != nullptr;
    for (RwInt32 i = 0; ok && h && i < h->numNodes; i++) {
        RwInt32 node[3] = {h->nodeInfo[i].nodeID, h->nodeInfo[i].nodeIndex, h->nodeInfo[i].flags};
        ok = RwStreamWrite(stream, node, sizeof(node)) != nullptr;
    }
    return ok && KitStreamEndChunk(stream, chunk);
}
