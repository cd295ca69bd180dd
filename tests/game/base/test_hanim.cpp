// Hierarchical animation and morph playback in the kit, and the game's
// hierarchy and morph-loop routines over them: keyframes played through a
// hierarchy of frames, loop callbacks, blends of whole and sub-hierarchies,
// morph loops, the frame-by-id search and clones keeping all of it.
#include <gtest/gtest.h>

#include "kit.h"

#include "base/frames.h"

#include <math.h>
#include <string.h>

#include <string>

namespace {

void ExpectV3(const RwV3d &v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// A clump whose frame carries the tree root(1) { A(2) { A1(3) }, B(4) }, the
// hierarchy on root, and a two-second animation: A turns 0 to 90 degrees about
// y and rises 2; A1 stands 1 ahead of A, B 1 to the left of root.
struct Rig {
    RpClump *clump;
    RwFrame *node[4];
    RpHAnimHierarchy *h;
    RpHAnimAnimation *anim;
};

RpHAnimAnimation *RigAnimation(float duration)
{
    RpHAnimAnimation *a = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 8, 0, duration);
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)a->pFrames;
    static const RwV3d t[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int k = 0; k < 8; k++) {
        int node = k % 4;
        f[k].time = k < 4 ? 0.0f : duration;
        f[k].q = {{0, 0, 0}, 1};
        f[k].t = t[node];
        f[k].prevFrame = &f[k < 4 ? k : k - 4];
    }
    f[5].q = {{0, sinf(0.78539816f), 0}, cosf(0.78539816f)};   // 90 degrees about y
    f[5].t.y = 2.0f;
    return a;
}

Rig MakeRig()
{
    Rig r;
    r.clump = RpClumpCreate();
    RpClumpSetFrame(r.clump, RwFrameCreate());
    static const RwInt32 ids[4] = {1, 2, 3, 4}, parents[4] = {-1, 0, 1, 0};
    static const RwInt32 flags[4] = {0, rpHANIMPUSHPARENTMATRIX, rpHANIMPOPPARENTMATRIX, rpHANIMPOPPARENTMATRIX};
    for (int i = 0; i < 4; i++) {
        r.node[i] = RpHAnimFrameSetID(RwFrameCreate(), ids[i]);
        RwFrameAddChild(parents[i] < 0 ? r.clump->frame : r.node[parents[i]], r.node[i]);
    }
    r.h = RpHAnimHierarchyCreate(4, ids, flags, 0, rpHANIMSTDKEYFRAMESIZE);
    RpHAnimFrameSetHierarchy(r.node[0], r.h);
    EXPECT_EQ(RpHAnimHierarchyAttach(r.h), r.h);
    r.anim = RigAnimation(2.0f);
    EXPECT_TRUE(RpHAnimHierarchySetCurrentAnim(r.h, r.anim));
    return r;
}

void FreeRig(Rig &r)
{
    RpClumpDestroy(r.clump);
    RpHAnimAnimationDestroy(r.anim);
}

// Node matrices of a rig hierarchy with A turned by degrees and risen by rise.
void ExpectRigMatrices(const RpHAnimHierarchy *h, float degrees, float rise)
{
    float a = degrees / 57.29578f;
    ExpectV3(h->matrices[1].at, sinf(a), 0, cosf(a));
    ExpectV3(h->matrices[1].pos, 1, rise, 0);
    ExpectV3(h->matrices[2].pos, 1 + sinf(a), rise, cosf(a));   // A1 follows A
    ExpectV3(h->matrices[3].pos, -1, 0, 0);                     // B hangs from root, not from A
}

RpGeometry *MorphGeometry(int targets)
{
    RpGeometry *g = RpGeometryCreate(3, 1, 0);
    RpMorphTarget *list = (RpMorphTarget *)RwCalloc((size_t)targets, sizeof(RpMorphTarget));
    list[0] = g->morphTarget[0];
    for (int i = 1; i < targets; i++)
        list[i].parentGeom = g;
    RwFree(g->morphTarget);
    g->morphTarget = list;
    g->numMorphTargets = targets;
    return g;
}

RpAtomic *AddAtomic(RpClump *clump, RwFrame *frame, RpGeometry *geometry)
{
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetGeometry(atomic, geometry);
    RpGeometryDestroy(geometry);   // the atomic holds it now
    RpAtomicSetFrame(atomic, frame);
    RpClumpAddAtomic(clump, atomic);
    return atomic;
}

TEST(KitHAnim, KeyFramesPlayThroughTheHierarchy)
{
    Rig r = MakeRig();
    RpHAnimHierarchySetFlags(r.h, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    struct Case {
        float time, degrees, rise;
    } cases[] = {{0.0f, 0, 0}, {1.0f, 45, 1}, {2.0f, 90, 2}, {-1.0f, 0, 0}, {5.0f, 90, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(RpHAnimHierarchySetCurrentAnimTime(r.h, c.time));
        ASSERT_TRUE(RpHAnimHierarchyUpdateMatrices(r.h));
        ExpectRigMatrices(r.h, c.degrees, c.rise);
        // the frames follow the pose
        ExpectV3(RwFrameGetLTM(r.node[2])->pos, r.h->matrices[2].pos.x, r.h->matrices[2].pos.y,
                 r.h->matrices[2].pos.z);
    }
    EXPECT_TRUE(RpHAnimHierarchySetCurrentAnim(r.h, nullptr));
    EXPECT_FALSE(RpHAnimHierarchySetCurrentAnimTime(r.h, 1.0f));   // nothing to play
    FreeRig(r);
}

struct LoopSwitch {
    int loops;
    const RpHAnimAnimation *next;
};

RpHAnimHierarchy *SwitchOnSecondLoop(RpHAnimHierarchy *h, void *data)
{
    LoopSwitch *s = (LoopSwitch *)data;
    if (++s->loops == 2)
        RpHAnimHierarchySetCurrentAnim(h, s->next);
    return h;
}

TEST(KitHAnim, AddTimeWrapsAndCallsTheLoopCallBack)
{
    Rig r = MakeRig();
    RpHAnimAnimation *slow = RigAnimation(4.0f);
    LoopSwitch s = {0, slow};
    RpHAnimHierarchySetAnimLoopCallBack(r.h, SwitchOnSecondLoop, &s);
    ASSERT_TRUE(RpHAnimHierarchyAddAnimTime(r.h, 1.5f));
    EXPECT_FLOAT_EQ(r.h->currentTime, 1.5f);
    EXPECT_EQ(s.loops, 0);
    ASSERT_TRUE(RpHAnimHierarchyAddAnimTime(r.h, 1.5f));   // past the end: round to 1.0
    EXPECT_EQ(s.loops, 1);
    EXPECT_FLOAT_EQ(r.h->currentTime, 1.0f);
    RpHAnimHierarchyUpdateMatrices(r.h);
    ExpectRigMatrices(r.h, 45, 1);
    ASSERT_TRUE(RpHAnimHierarchyAddAnimTime(r.h, -5.0f));   // back before the start stops at 0
    EXPECT_FLOAT_EQ(r.h->currentTime, 0.0f);
    // a wrap after which the callback plays the slower animation, at the wrapped time
    ASSERT_TRUE(RpHAnimHierarchyAddAnimTime(r.h, 3.0f));
    EXPECT_EQ(s.loops, 2);
    EXPECT_EQ(r.h->currentAnim, slow);
    RpHAnimHierarchyUpdateMatrices(r.h);
    ExpectRigMatrices(r.h, 22.5f, 0.5f);
    FreeRig(r);
    RpHAnimAnimationDestroy(slow);
}

TEST(KitHAnim, BlendsOfWholeAndSubHierarchies)
{
    Rig r = MakeRig();
    RpHAnimHierarchy *end = RpHAnimHierarchyClone(r.h);
    RpHAnimHierarchy *out = RpHAnimHierarchyClone(r.h);
    ASSERT_TRUE(end && out);
    RpHAnimHierarchySetCurrentAnimTime(end, 2.0f);
    ASSERT_TRUE(RpHAnimHierarchyBlend(out, r.h, end, 0.5f));
    RpHAnimHierarchyUpdateMatrices(out);
    ExpectRigMatrices(out, 45, 1);
    ASSERT_TRUE(RpHAnimHierarchyCopy(out, end));
    RpHAnimHierarchyUpdateMatrices(out);
    ExpectRigMatrices(out, 90, 2);

    // the sub-hierarchy at A holds A and A1 and drives their frames
    RpHAnimHierarchy *sub = HierarchyCreateSubAtNode(r.h, 2);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(RpHAnimHierarchyGetFlags(r.h) & rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    EXPECT_TRUE(RpHAnimHierarchyGetFlags(sub) & rpHANIMHIERARCHYSUBHIERARCHY);
    ASSERT_EQ(sub->numNodes, 2);
    EXPECT_EQ(sub->nodeInfo[1].nodeID, 3);
    EXPECT_EQ(sub->nodeInfo[1].frame, r.node[2]);
    EXPECT_EQ(sub->parentFrame, r.node[1]);
    EXPECT_FALSE(RpHAnimHierarchyBlend(out, r.h, sub, 0.5f));   // node for node needs equal counts
    ASSERT_TRUE(RpHAnimHierarchyBlendSubHierarchy(sub, end, end, 0.0f));   // the end pose of A and A1
    RpHAnimHierarchyUpdateMatrices(sub);
    ExpectV3(RwFrameGetLTM(r.node[2])->pos, 2, 2, 0);
    // a sub-hierarchy blended with itself at 0 into the whole one copies its
    // nodes exactly and leaves the others
    RpHAnimHierarchy *fold = RpHAnimHierarchyClone(r.h);
    ASSERT_NE(fold, nullptr);
    ASSERT_TRUE(RpHAnimHierarchyBlendSubHierarchy(fold, sub, sub, 0.0f));
    for (RwInt32 i = 0; i < fold->numNodes; i++) {
        RwInt32 k = RpHAnimIDGetIndex(sub, fold->nodeInfo[i].nodeID);
        const RpHAnimStdKeyFrame &want = k >= 0 ? sub->pose[k] : r.h->pose[i];
        EXPECT_EQ(memcmp(&fold->pose[i].q, &want.q, sizeof(want.q)), 0) << i;
        EXPECT_EQ(memcmp(&fold->pose[i].t, &want.t, sizeof(want.t)), 0) << i;
    }
    RpHAnimHierarchyDestroy(fold);
    // the whole hierarchy at 0 blended half way to the sub-hierarchy: only A and A1 move
    ASSERT_TRUE(RpHAnimHierarchyBlendSubHierarchy(out, r.h, sub, 0.5f));
    RpHAnimHierarchyUpdateMatrices(out);
    ExpectRigMatrices(out, 45, 1);
    RpHAnimHierarchy *leaf = HierarchyCreateSubAtNode(r.h, 4);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->numNodes, 1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(HierarchyCreateSubAtNode(r.h, 99), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("HierarchyCreateSubAtNode: no node 99 in the hierarchy\n"),
              std::string::npos);
    for (RpHAnimHierarchy *h : {end, out, sub, leaf})
        RpHAnimHierarchyDestroy(h);
    FreeRig(r);
}

TEST(KitHAnim, PosesMadeFromAHierarchyMatchItNodeForNodeAndDriveNoFrames)
{
    Rig r = MakeRig();
    EXPECT_EQ(RpHAnimHierarchyCreateFromHierarchy(nullptr, 0, -1), nullptr);
    RpHAnimHierarchy *end = RpHAnimHierarchyCreateFromHierarchy(r.h, 0, -1);
    RpHAnimHierarchy *out = RpHAnimHierarchyClone(r.h);
    ASSERT_TRUE(end && out);
    EXPECT_EQ(end->flags, 0);
    EXPECT_EQ(end->keyFrameSize, r.h->keyFrameSize);
    EXPECT_EQ(end->currentAnim, nullptr);
    ASSERT_EQ(end->numNodes, r.h->numNodes);
    for (RwInt32 i = 0; i < end->numNodes; i++) {
        EXPECT_EQ(end->nodeInfo[i].nodeID, r.h->nodeInfo[i].nodeID);
        EXPECT_EQ(end->nodeInfo[i].flags, r.h->nodeInfo[i].flags);
        EXPECT_EQ(end->nodeInfo[i].frame, nullptr);
    }
    // the rig's end pose copied in, then blended half way from the start
    RpHAnimHierarchySetCurrentAnimTime(r.h, 2.0f);
    ASSERT_TRUE(RpHAnimHierarchyCopy(end, r.h));
    RpHAnimHierarchySetCurrentAnimTime(r.h, 0.0f);
    ASSERT_TRUE(RpHAnimHierarchyBlend(out, r.h, end, 0.5f));
    RpHAnimHierarchyUpdateMatrices(out);
    ExpectRigMatrices(out, 45, 1);
    RpHAnimHierarchyDestroy(end);
    RpHAnimHierarchyDestroy(out);
    FreeRig(r);
}

TEST(Frames, FindHierarchyAndFramesById)
{
    Rig r = MakeRig();
    EXPECT_EQ(ClumpFindHierarchy(r.clump), r.h);
    EXPECT_EQ(ClumpFindFrameById(r.h, 3), r.node[2]);
    EXPECT_EQ(ClumpFindFrameById(r.h, 4), r.node[3]);
    EXPECT_EQ(ClumpFindFrameById(r.h, 99), nullptr);
    EXPECT_EQ(ClumpFindFrameById(nullptr, 3), nullptr);
    EXPECT_EQ(ClumpFindHierarchy(nullptr), nullptr);
    FreeRig(r);
}

TEST(Frames, MorphLoopsWrapToTheNextAndTheLastBackToTheFirst)
{
    for (int targets : {1, 3}) {
        SCOPED_TRACE(targets);
        RpClump *clump = RpClumpCreate();
        RpClumpSetFrame(clump, RwFrameCreate());
        RpAtomic *atomic = AddAtomic(clump, clump->frame, MorphGeometry(targets));
        EXPECT_EQ(ClumpSetupMorphLoop(clump, 0.5f), clump);
        const RpGeometry *g = atomic->geometry;
        ASSERT_EQ(g->numInterpolators, targets);
        for (int i = 0; i < targets; i++) {
            EXPECT_EQ(g->interpolators[i].startMorphTarget, i);
            EXPECT_EQ(g->interpolators[i].endMorphTarget, (i + 1) % targets);
            EXPECT_EQ(g->interpolators[i].next, (i + 1) % targets);
            EXPECT_FLOAT_EQ(g->interpolators[i].time, 0.5f);
        }
        // 0.75: a quarter into the second; 1.0 more: through the rest of the loop
        struct Step {
            float delta;
            int current[2];   // for one target, for three
            float time;
        } steps[] = {{0.25f, {0, 0}, 0.25f}, {0.5f, {0, 1}, 0.25f}, {1.0f, {0, 0}, 0.25f}};
        for (const Step &s : steps) {
            ClumpAddMorphTime(clump, s.delta);
            EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(atomic), s.current[targets == 3]);
            EXPECT_NEAR(RpMorphAtomicGetTime(atomic), s.time, 1e-5f);
        }
        // a huge step still ends inside an interpolator
        ClumpAddMorphTime(clump, 1e9f);
        EXPECT_GE(RpMorphAtomicGetTime(atomic), 0.0f);
        EXPECT_LE(RpMorphAtomicGetTime(atomic), 0.5f);
        RpClumpDestroy(clump);
    }
}

TEST(KitClump, ClonesKeepNodeIdsHierarchiesSkinAndMorphState)
{
    Rig r = MakeRig();
    RpAtomic *atomic = AddAtomic(r.clump, r.node[2], MorphGeometry(2));
    HierarchyAttach(atomic, r.h);
    EXPECT_EQ(RpSkinAtomicGetHAnimHierarchy(atomic), r.h);
    ClumpSetupMorphLoop(r.clump, 1.0f);
    ClumpAddMorphTime(r.clump, 1.25f);
    RpHAnimHierarchySetCurrentAnimTime(r.h, 1.0f);

    RpClump *copy = RpClumpClone(r.clump);
    ASSERT_NE(copy, nullptr);
    RpHAnimHierarchy *h = ClumpFindHierarchy(copy);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, r.h);
    EXPECT_EQ(h->currentAnim, r.anim);
    EXPECT_FLOAT_EQ(h->currentTime, 1.0f);
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(h->nodeInfo[i].frame, nullptr);
        EXPECT_NE(h->nodeInfo[i].frame, r.node[i]);
        EXPECT_EQ(RpHAnimFrameGetID(h->nodeInfo[i].frame), i + 1);
    }
    EXPECT_EQ(ClumpFindFrameById(h, 3), h->nodeInfo[2].frame);
    RpAtomic *cloned = copy->atomics;
    EXPECT_EQ(RpSkinAtomicGetHAnimHierarchy(cloned), h);
    EXPECT_EQ(cloned->frame, h->nodeInfo[2].frame);
    EXPECT_EQ(RpMorphAtomicGetCurrentInterpolator(cloned), 1);
    EXPECT_FLOAT_EQ(RpMorphAtomicGetTime(cloned), 0.25f);
    // the copy moves on its own
    RpHAnimHierarchySetFlags(h, rpHANIMHIERARCHYUPDATEMODELLINGMATRICES);
    RpHAnimHierarchySetCurrentAnimTime(h, 2.0f);
    RpHAnimHierarchyUpdateMatrices(h);
    ExpectV3(RwFrameGetLTM(h->nodeInfo[2].frame)->pos, 2, 2, 0);
    ExpectV3(RwFrameGetLTM(r.node[2])->pos, 0, 0, 0);
    RpClumpDestroy(copy);
    FreeRig(r);
}

}   // namespace
