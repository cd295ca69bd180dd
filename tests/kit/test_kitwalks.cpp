// Small kit lookups the course scripts and front-end scenes walk with: a
// spline's control points, a world's materials, and an empty geometry that
// only holds morph interpolators.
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
