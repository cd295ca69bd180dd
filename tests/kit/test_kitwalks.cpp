// Small kit lookups the course scripts and front-end scenes walk with: a
// spline's control points, a world's materials, and an empty geometry that
// only holds morph interpolators; frames' world matrices as they move.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include <vector>

TEST(KitSpline, ControlPointsAreTheOnesGivenAndNoOthers)
{
    const RwV3d points[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (RwInt32 type : {(RwInt32)rpSPLINETYPEOPENLOOPBSPLINE, (RwInt32)rpSPLINETYPECLOSEDLOOPBSPLINE}) {
        RpSpline *spline = RpSplineCreate(3, type, points);
        ASSERT_NE(spline, nullptr);
        EXPECT_EQ(RpSplineGetNumControlPoints(spline), 3);
        RwV3d p;
        for (RwInt32 i = 0; i < 3; i++) {
            ASSERT_EQ(RpSplineGetControlPoint(spline, i, &p), &p);
            EXPECT_EQ(p.x, points[i].x);
            EXPECT_EQ(p.z, points[i].z);
        }
        // the evaluation copies kept past the end are not control points
        for (RwInt32 bad : {-1, 3, 4})
            EXPECT_EQ(RpSplineGetControlPoint(spline, bad, &p), nullptr) << bad;
        EXPECT_EQ(RpSplineGetControlPoint(spline, 0, nullptr), nullptr);
        RpSplineDestroy(spline);
    }
    EXPECT_EQ(RpSplineGetNumControlPoints(nullptr), 0);
}

TEST(KitWorld, MaterialWalkVisitsInOrderAndStopsOnNull)
{
    RpWorld *world = KitSampleWorld(12);
    ASSERT_NE(world, nullptr);
    ASSERT_GE(world->matList.numMaterials, 1);
    std::vector<RpMaterial *> seen;
    EXPECT_EQ(RpWorldForAllMaterials(
                  world, [](RpMaterial *m, void *d) { return ((std::vector<RpMaterial *> *)d)->push_back(m), m; },
                  &seen),
              world);
    ASSERT_EQ((RwInt32)seen.size(), world->matList.numMaterials);
    for (size_t i = 0; i < seen.size(); i++)
        EXPECT_EQ(seen[i], world->matList.materials[i]);
    seen.clear();
    RpWorldForAllMaterials(
        world, [](RpMaterial *m, void *d) { return ((std::vector<RpMaterial *> *)d)->push_back(m), (RpMaterial *)nullptr; },
        &seen);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(RpWorldForAllMaterials(nullptr, nullptr, nullptr), nullptr);
    RpWorldDestroy(world);
}

TEST(KitGeometry, SpaceHoldsInterpolatorsAndNothingToDraw)
{
    RpGeometry *g = RpGeometryCreateSpace(1.0f);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->numVertices, 0);
    EXPECT_EQ(g->numTriangles, 0);
    EXPECT_EQ(g->numMorphTargets, 1);
    EXPECT_EQ(g->morphTarget[0].boundingSphere.radius, 1.0f);
    ASSERT_NE(RpMorphGeometryCreateInterpolators(g, 8), nullptr);
    EXPECT_EQ(g->numInterpolators, 8);
    RpAtomic *atomic = RpAtomicCreate();
    ASSERT_NE(atomic, nullptr);
    RpAtomicSetGeometry(atomic, g);
    RpGeometryDestroy(g);   // the atomic keeps its reference
    RpAtomicDestroy(atomic);
}

// Frames moved and asked in every order (a parent asked before or after its
// child, frames moved again before anyone asks, a child moved to another
// parent): each world position is always the sum of the moves above it.
TEST(KitFrame, WorldMatricesFollowEveryMoveInAnyOrder)
{
    enum { ROOT, MID, LEAF, SIDE, FRAMES };
    RwFrame *f[FRAMES];
    for (RwFrame *&frame : f)
        frame = RwFrameCreate();
    int parent[FRAMES] = {-1, ROOT, MID, ROOT};
    RwFrameAddChild(f[ROOT], f[MID]);
    RwFrameAddChild(f[MID], f[LEAF]);
    RwFrameAddChild(f[ROOT], f[SIDE]);
    float local[FRAMES] = {0, 0, 0, 0};
    // a step moves frame `move` by 1 along x (with move < 0 makes LEAF SIDE's
    // child instead), asks for frame `ask`'s world matrix when ask >= 0, and
    // checks every frame's when check is set
    struct Step {
        int move, ask, check;
    } steps[] = {{ROOT, LEAF, 1}, {MID, -1, 0}, {ROOT, -1, 0},  {LEAF, MID, 0}, {ROOT, LEAF, 1},
                 {ROOT, ROOT, 0}, {MID, -1, 0}, {ROOT, MID, 1}, {-1, SIDE, 0},  {ROOT, -1, 0},
                 {SIDE, ROOT, 0}, {MID, LEAF, 1}};
    for (size_t s = 0; s < sizeof(steps) / sizeof(steps[0]); s++) {
        if (steps[s].move < 0) {
            RwFrameAddChild(f[SIDE], f[LEAF]);
            parent[LEAF] = SIDE;
        } else {
            RwV3d by = {1, 0, 0};
            RwFrameTranslate(f[steps[s].move], &by, rwCOMBINEPOSTCONCAT);
            local[steps[s].move] += 1.0f;
        }
        if (steps[s].ask >= 0)
            RwFrameGetLTM(f[steps[s].ask]);
        for (int i = 0; steps[s].check && i < FRAMES; i++) {
            float want = 0.0f;
            for (int k = i; k >= 0; k = parent[k])
                want += local[k];
            EXPECT_EQ(RwFrameGetLTM(f[i])->pos.x, want) << "step " << s << " frame " << i;
        }
    }
    for (RwFrame *frame : f)
        RwFrameDestroy(frame);
}
