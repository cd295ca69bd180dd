// Collision queries: lines and spheres against a hand-made world of
// three sectors (one with a collision tree, one without, one empty) and
// against a placed atomic; the triangles' normals, order and distances.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include <math.h>
#include <vector>

// One reported triangle, copied out by value so that the tests can look at it after the query has
// returned. The material is an index into the world's list, not the sector's.
struct Hit {
    RpWorldSector *sector;
    RwInt32 index;
    RwReal distance;
    RwV3d normal;
    RwInt32 material;
};

// The data pointer must be a vector of Hit. Returning the triangle tells the query to go on; a
// null would end it.
static RpCollisionTriangle *Collect(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *t, RwReal distance,
                                    void *data)
{
    // A triangle's matIndex counts from its sector's window base: index 0 in the right sector,
    // whose base is 1, is material 1 of the world.
    RpTriangle &tri = sector->triangles[t->index];
    ((std::vector<Hit> *)data)->push_back({sector, t->index, distance, t->normal, sector->matListWindowBase + tri.matIndex});
    return t;
}

// Records the triangle as Collect does, then returns null to end the query after one hit.
static RpCollisionTriangle *StopAtFirst(RpIntersection *i, RpWorldSector *s, RpCollisionTriangle *t, RwReal d, void *data)
{
    Collect(i, s, t, d, data);
    return nullptr;
}

// Sector L (x -10..0): a floor at y 0 over z -5..5 and a wall at x -8 facing
// +x; it has a collision tree. Sector R (x 0..10): a floor at y 0, its
// materials from window base 1, no tree. Sector E (x above 10): empty.
struct HandWorld : ::testing::Test {
    RpWorld *world = nullptr;
    RpWorldSector *left = nullptr, *right = nullptr, *empty = nullptr;

    // Two triangles share the edge from vertex 1 to vertex 2. On the left floor it runs from (0,
    // 0, -5) to (-10, 0, 5) and so passes through (-5, 0, 0), the point the shared-edge case aims
    // at.
    static void Floor(RpWorldSector *s, RwReal x0, RwReal x1)
    {
        s->vertices[0] = {x0, 0, -5};
        s->vertices[1] = {x1, 0, -5};
        s->vertices[2] = {x0, 0, 5};
        s->vertices[3] = {x1, 0, 5};
        s->triangles[0] = {{0, 2, 1}, 0};   // wound to face +y
        s->triangles[1] = {{1, 2, 3}, 0};
        // The upper corner comes first, then the lower one. The height of 2 leaves room for the
        // wall in the left sector.
        s->boundingBox = {{x1, 2, 5}, {x0, 0, -5}};
    }

    void SetUp() override
    {
        // The counts must cover what the sectors take below: 7 + 4 + 0 = 11 vertices and 3 + 2 + 0
        // = 5 triangles, with 2 planes and 3 sectors.
        world = KitWorldCreate(2, 3, 11, 5, rpGEOMETRYPOSITIONS);
        ASSERT_NE(world, nullptr);
        RpMaterial *m = RpMaterialCreate();
        // The same material goes in twice so that the right sector's window, which starts at 1,
        // has an entry to point to.
        KitMaterialListAppend(&world->matList, m);
        KitMaterialListAppend(&world->matList, m);
        RpMaterialDestroy(m);
        left = KitWorldTakeSector(world, 7, 3);
        right = KitWorldTakeSector(world, 4, 2);
        empty = KitWorldTakeSector(world, 0, 0);
        ASSERT_TRUE(left && right && empty);
        Floor(left, -10, 0);
        // The wall is a single triangle. Its slanted edge runs from (-8, 2, -1) to (-8, 0, 1) and
        // passes through (-8, 1, 0), where the wall cases strike.
        left->vertices[4] = {-8, 0, -1};
        left->vertices[5] = {-8, 2, -1};
        left->vertices[6] = {-8, 0, 1};
        left->triangles[2] = {{4, 5, 6}, 0};
        Floor(right, 0, 10);
        right->matListWindowBase = 1;
        empty->boundingBox = {{20, 2, 5}, {10, 0, -5}};
        // Both planes split along x. The root, at 0, has the left sector on its left and the
        // second plane on its right; that one, at 10, parts the right sector from the empty one.
        RpPlaneSector *root = KitWorldTakePlane(world), *second = KitWorldTakePlane(world);
        *root = {0, 0.0f, (RpSector *)left, (RpSector *)second, 0.0f, 0.0f};
        *second = {0, 10.0f, (RpSector *)right, (RpSector *)empty, 10.0f, 10.0f};
        world->rootSector = (RpSector *)root;
        ASSERT_NE(KitWorldFinish(world), nullptr);
        // Built last, once the sector's triangles are filled in. With a tree on one side only, a
        // query across x = 0 tests both ways of finding triangles.
        ASSERT_NE(RpCollisionWorldSectorBuildData(left), nullptr);
    }
    void TearDown() override { RpWorldDestroy(world); }

    // The query must return the world even when it hits nothing or the callback stops it early, so
    // the count of hits is the only sign of either.
    std::vector<Hit> Query(RpIntersection *is, RpIntersectionCallBackWorldTriangle cb = Collect)
    {
        std::vector<Hit> hits;
        EXPECT_EQ(RpCollisionWorldForAllIntersections(world, is, cb, &hits), world);
        return hits;
    }
};

// The type has to match the member of t that is filled in, as the query goes by it.
static RpIntersection Line(RwV3d a, RwV3d b)
{
    RpIntersection is = {};
    is.type = rpINTERSECTLINE;
    is.t.line = {a, b};
    return is;
}

static RpIntersection Sphere(RwV3d c, RwReal r)
{
    RpIntersection is = {};
    is.type = rpINTERSECTSPHERE;
    is.t.sphere = {c, r};
    return is;
}

TEST_F(HandWorld, QueriesFindWhatTheyTouch)
{
    struct Case {
        const char *what;
        RpIntersection query;
        int hits;
        // For a line this is the fraction of the way from start to end: from y 5 to y -5 the floor
        // is met at 0.5, from -1 to 3 at 0.25. For a sphere it is the distance to the triangle's
        // plane over the radius, so 0.5 / 0.75 for a centre half a unit up.
        RwReal distance;     // of the first hit
        // The normal is the triangle's own and does not turn towards the query: the cases from
        // behind and below still expect +y.
        RwReal normalX, normalY;
    } cases[] = {
        {"line down onto the floor", Line({-3, 5, 0}, {-3, -5, 0}), 1, 0.5f, 0, 1},
        {"line up through the floor from behind", Line({-3, -1, 0}, {-3, 3, 0}), 1, 0.25f, 0, 1},
        {"line beside the floor", Line({-3, 5, 7}, {-3, -5, 7}), 0, 0, 0, 0},
        {"line ending above the floor", Line({-3, 5, 0}, {-3, 0.5f, 0}), 0, 0, 0, 0},
        {"line ending on the floor", Line({-3, 5, 0}, {-3, 0, 0}), 1, 1.0f, 0, 1},
        {"line on the shared edge meets both triangles", Line({-5, 1, 0}, {-5, -1, 0}), 2, 0.5f, 0, 1},
        {"line along the floor's plane", Line({-9, 0, 3}, {-1, 0, 3}), 0, 0, 0, 0},
        {"line into the wall", Line({-6, 1, 0}, {-10, 1, 0}), 1, 0.5f, 1, 0},
        {"line of no length", Line({-3, 0, 0}, {-3, 0, 0}), 0, 0, 0, 0},
        {"sphere resting on the floor", Sphere({-3, 0.5f, 0}, 0.75f), 1, 0.5f / 0.75f, 0, 1},
        {"sphere above reach", Sphere({-3, 1, 0}, 0.75f), 0, 0, 0, 0},
        {"sphere below, touching from behind", Sphere({-3, -0.7f, 0}, 0.75f), 1, 0.7f / 0.75f, 0, 1},
        {"sphere on the wall's slanted edge", Sphere({-7.5f, 1, 0}, 0.75f), 1, 0.5f / 0.75f, 1, 0},
        {"sphere past the wall's corner", Sphere({-7.5f, 3, 1.5f}, 0.75f), 0, 0, 0, 0},
        {"sphere over the empty sector", Sphere({15, 0, 0}, 2), 0, 0, 0, 0},
    };
    for (Case &c : cases) {
        std::vector<Hit> hits = Query(&c.query);
        // This stops the test on a wrong count, which also guards the reads of hits[0] below.
        ASSERT_EQ((int)hits.size(), c.hits) << c.what;
        if (!c.hits)
            continue;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-5) << c.what;
        EXPECT_NEAR(hits[0].normal.x, c.normalX, 1e-6) << c.what;
        EXPECT_NEAR(hits[0].normal.y, c.normalY, 1e-6) << c.what;
    }
}

TEST_F(HandWorld, SpanningSectorsInTreeOrderWithTheirMaterials)
{
    // At height 0.5 a radius of 0.75 reaches about 0.56 along the floor, so the sphere touches
    // both floors at x = 0 but stays far from their shared edges. That leaves one triangle in each
    // sector.
    RpIntersection sphere = Sphere({0, 0.5f, 0}, 0.75f);
    std::vector<Hit> hits = Query(&sphere);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].sector, left);
    EXPECT_EQ(hits[0].index, 1);
    EXPECT_EQ(hits[0].material, 0);
    EXPECT_EQ(hits[1].sector, right);
    EXPECT_EQ(hits[1].index, 0);
    // Both triangles have matIndex 0; the 1 comes from the right sector's window base.
    EXPECT_EQ(hits[1].material, 1);
    // a line across the boundary, and a callback that stops at the first triangle
    RpIntersection line = Line({-5, 1, 0}, {-5, -1, 0});
    EXPECT_EQ(Query(&line, StopAtFirst).size(), 1u);
    RpIntersection both = Sphere({0, 0.5f, 0}, 0.75f);
    // The same sphere found two triangles in two sectors above, so a single hit shows that the
    // callback's null ends the walk over sectors as well.
    hits = Query(&both, StopAtFirst);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sector, left);
}

TEST_F(HandWorld, BadQueriesAreRefused)
{
    // All the refused calls share this list, so its being empty at the end shows that none of them
    // reached the callback.
    std::vector<Hit> hits;
    // A zeroed query has no line or sphere type set and must not be taken for either.
    RpIntersection none = {};
    EXPECT_EQ(RpCollisionWorldForAllIntersections(world, &none, Collect, &hits), nullptr);
    RpIntersection negative = Sphere({0, 0, 0}, -1);
    EXPECT_EQ(RpCollisionWorldForAllIntersections(world, &negative, Collect, &hits), nullptr);
    RpIntersection nan = Line({NAN, 0, 0}, {0, 0, 0});
    EXPECT_EQ(RpCollisionWorldForAllIntersections(world, &nan, Collect, &hits), nullptr);
    // This sphere is valid, so the null world and the null callback are the sole reasons for the
    // next two refusals.
    RpIntersection fine = Sphere({0, 0, 0}, 1);
    EXPECT_EQ(RpCollisionWorldForAllIntersections(nullptr, &fine, Collect, &hits), nullptr);
    EXPECT_EQ(RpCollisionWorldForAllIntersections(world, &fine, nullptr, &hits), nullptr);
    EXPECT_TRUE(hits.empty());
}

// The normal is unit((v1 - v0) x (v2 - v0)) with the vertices in the order
// handed over, so the physics' inside-edge tests hold: a point over the
// triangle lies inside all three edges.
TEST(CollisionTriangles, NormalFollowsTheVertexOrderAndTheSampleFloorFacesUp)
{
    RpWorld *world = KitSampleWorld(2000);
    ASSERT_NE(world, nullptr);
    RpIntersection line = Line({5.3f, 3, 2.6f}, {5.3f, -3, 2.6f});
    std::vector<RpCollisionTriangle> tris;
    std::vector<RwV3d> corners;
    // The lambda captures nothing, as it has to convert to a plain callback pointer; both lists
    // reach it through the data pointer instead.
    std::pair<std::vector<RpCollisionTriangle> *, std::vector<RwV3d> *> both = {&tris, &corners};
    RpCollisionWorldForAllIntersections(
        world, &line,
        [](RpIntersection *, RpWorldSector *, RpCollisionTriangle *t, RwReal, void *data) {
            auto *out = (std::pair<std::vector<RpCollisionTriangle> *, std::vector<RwV3d> *> *)data;
            out->first->push_back(*t);
            // The triangle holds pointers to its vertices, so the positions are copied out while
            // the callback runs.
            for (RwV3d *v : t->vertices)
                out->second->push_back(*v);
            return t;
        },
        &both);
    // Exactly one triangle also means that corners holds exactly three entries, which the next
    // lines rely on.
    ASSERT_EQ(tris.size(), 1u);
    const RpCollisionTriangle &t = tris[0];
    RwV3d a = corners[0], b = corners[1], c = corners[2], e1, e2, n;
    RwV3dSub(&e1, &b, &a);
    RwV3dSub(&e2, &c, &a);
    RwV3dCrossProduct(&n, &e1, &e2);
    RwV3dNormalize(&n, &n);
    EXPECT_NEAR(t.normal.x, n.x, 1e-6);
    EXPECT_NEAR(t.normal.y, n.y, 1e-6);
    EXPECT_NEAR(t.normal.z, n.z, 1e-6);
    EXPECT_GT(t.normal.y, 0.9f);
    // The triangle's point is its first vertex.
    EXPECT_EQ(t.point.x, a.x);
    // The height of p does not matter much: the vectors it is tested against are at right angles
    // to the normal, so moving p along the normal changes nothing.
    RwV3d p = {5.3f, 0, 2.6f};
    const RwV3d *v[3] = {&a, &b, &c};
    for (int k = 0; k < 3; k++) {
        RwV3d edge, cross, rel;
        RwV3dSub(&edge, v[(k + 1) % 3], v[k]);
        // Normal cross edge points into the triangle when the vertices run in the normal's order:
        // with normal +y and an edge along +z it is +x. A product of zero or more then puts p on
        // the edge or inside it.
        RwV3dCrossProduct(&cross, &t.normal, &edge);
        RwV3dSub(&rel, &p, v[k]);
        EXPECT_GE(RwV3dDotProduct(&rel, &cross), 0.0f) << "edge " << k;
    }
    RpWorldDestroy(world);
}

TEST(CollisionAtomics, PlacedGeometryWithAndWithoutItsTree)
{
    RpGeometry *cube = KitSampleCube(1.0f);
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetGeometry(atomic, cube);
    RwFrame *frame = RwFrameCreate();
    RwFrameSetIdentity(frame);
    RwV3d yAxis = {0, 1, 0}, at = {10, 0, 0};
    // The turn comes first and the move is added after it, so the cube spins about its own centre
    // and then lands at x = 10. In the other order the turn would swing the offset round the y
    // axis as well.
    RwFrameRotate(frame, &yAxis, 45.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(frame, &at, rwCOMBINEPOSTCONCAT);
    RpAtomicSetFrame(atomic, frame);
    // The pass without a tree has to come first, since the tree stays on the geometry once built.
    // Both passes must give the same answers.
    for (int withTree = 0; withTree < 2; withTree++) {
        if (withTree) {
            ASSERT_NE(RpCollisionGeometryBuildData(cube), nullptr);
        }
        std::vector<std::pair<RwReal, RwV3d>> hits;
        auto collect = [](RpIntersection *, RpCollisionTriangle *t, RwReal d, void *data) {
            ((std::vector<std::pair<RwReal, RwV3d>> *)data)->push_back({d, t->normal});
            return t;
        };
        // a line through the turned cube's centre from above meets its top and bottom
        RpIntersection line = Line({10.3f, 5, 0.1f}, {10.3f, -5, 0.1f});
        EXPECT_EQ(RpAtomicForAllIntersections(atomic, &line, collect, &hits), atomic);
        // The turned faces have their diagonals along world x and z through the cube's centre. The
        // line is 0.3 and 0.1 away from them, so it crosses one triangle per face rather than a
        // shared edge.
        ASSERT_EQ(hits.size(), 2u) << withTree;
        // From y 5 to y -5 the top at 1 is met at 0.4 and the bottom at -1 at 0.6. Their sum is 1
        // in whichever order they are reported.
        EXPECT_NEAR(hits[0].first + hits[1].first, 1.0f, 1e-5);
        EXPECT_NEAR(fabsf(hits[0].second.y), 1.0f, 1e-5);
        // a sphere by the corner the turn brought out along x (at 10 + 1.414)
        hits.clear();
        // The sphere reaches down to x = 11.35, just past the corner at about 11.414.
        RpIntersection sphere = Sphere({11.6f, 0, 0}, 0.25f);
        RpAtomicForAllIntersections(atomic, &sphere, collect, &hits);
        EXPECT_FALSE(hits.empty()) << withTree;
        hits.clear();
        // A tenth further out the sphere ends at 11.45 and misses the corner by less than 0.04. A
        // query that tested bounding boxes too loosely, or ignored the turn, would not tell the
        // two apart.
        RpIntersection far = Sphere({11.7f, 0, 0}, 0.25f);
        RpAtomicForAllIntersections(atomic, &far, collect, &hits);
        EXPECT_TRUE(hits.empty()) << withTree;
    }
    // The atomic refers to the frame and the geometry, so it goes first.
    RpAtomicDestroy(atomic);
    RwFrameDestroy(frame);
    RpGeometryDestroy(cube);
}

// A tree of plane sectors 300 deep down its left side (each plane's right
// child a sector, every other one empty), and a sector of 65536 vertices
// whose last triangle uses the last vertex, under a collision tree 200 splits
// deep: a sphere over everything reaches every triangle in tree order.
TEST(HostileWorlds, DeepTreesEmptySectorsAndIndexLimits)
{
    // 65536 vertices is the most that 16-bit indices can address, the last index being 65535.
    enum { PLANES = 300, BIG = 65536 };
    // Every second plane has a filled sector with 3 vertices and 1 triangle, 150 in all, and the
    // big sector adds 65536 vertices and 200 triangles: 65986 and 350 together.
    RpWorld *world = KitWorldCreate(PLANES, PLANES + 1, BIG + 3 * (PLANES / 2), 200 + PLANES / 2, rpGEOMETRYPOSITIONS);
    ASSERT_NE(world, nullptr);
    RpMaterial *m = RpMaterialCreate();
    KitMaterialListAppend(&world->matList, m);
    RpMaterialDestroy(m);
    RpPlaneSector *planes[PLANES];
    // All planes are taken before any is filled in, because plane i points to plane i + 1.
    for (int i = 0; i < PLANES; i++)
        planes[i] = KitWorldTakePlane(world);
    for (int i = 0; i < PLANES; i++) {
        bool filled = i % 2 == 0;
        // Sectors are taken in step with the planes, so plane i's right child is atomicSectors[i].
        // The order checks at the end depend on this.
        RpWorldSector *s = KitWorldTakeSector(world, filled ? 3 : 0, filled ? 1 : 0);
        ASSERT_NE(s, nullptr);
        if (filled) {
            s->vertices[0] = {(RwReal)i, 0, 0};
            s->vertices[1] = {(RwReal)i, 0, 1};
            s->vertices[2] = {(RwReal)i + 1, 0, 0};
            s->triangles[0] = {{0, 1, 2}, 0};
        }
        // plane i splits at x = i: its left the deeper planes, its right this sector
        RpSector *left = i + 1 < PLANES ? (RpSector *)planes[i + 1] : nullptr;
        *planes[i] = {0, (RwReal)i, left, (RpSector *)s, (RwReal)PLANES, -1.0f};
    }
    RpWorldSector *big = KitWorldTakeSector(world, BIG, 200);
    ASSERT_NE(big, nullptr);
    // The vertices form a flat grid of 256 by 256 with x from -10 down to -12.55, to the left of
    // every plane.
    for (int v = 0; v < BIG; v++)
        big->vertices[v] = {-10.0f - (RwReal)(v % 256) * 0.01f, 0, (RwReal)(v / 256) * 0.01f};
    for (int t = 0; t < 200; t++)
        big->triangles[t] = {{(RwUInt16)(t * 3), (RwUInt16)(t * 3 + 256), (RwUInt16)(t * 3 + 1)}, 0};
    // Replaces the last triangle with one at the far corner of the grid that uses index 65535, the
    // highest a 16-bit index can hold.
    big->triangles[199] = {{BIG - 258, BIG - 1, BIG - 257}, 0};
    // The loop left this child null because the big sector had not been taken yet.
    planes[PLANES - 1]->leftSubTree = (RpSector *)big;
    world->rootSector = (RpSector *)planes[0];
    ASSERT_NE(KitWorldFinish(world), nullptr);
    // the big sector's tree: split k's left child is split k + 1, its right leaf k
    RpCollisionTree *tree = RpCollisionTreeCreateFlat(200);
    ASSERT_NE(tree, nullptr);
    // The flat tree's leaves give way to 200 of one triangle each. A binary tree with 200 leaves
    // has 199 splits.
    RwFree(tree->leaves);
    tree->numLeaves = 200;
    tree->leaves = (RpColTreeLeaf *)RwCalloc(200, sizeof(RpColTreeLeaf));
    tree->splits = (RpColTreeSplit *)RwCalloc(199, sizeof(RpColTreeSplit));
    for (int k = 0; k < 200; k++)
        tree->leaves[k] = {1, k};
    // Split 198 ends the chain with leaves 199 and 198 as its children. The last two values, 1000
    // and -1000, make the two sides overlap widely, so the query has to go down both at each
    // split.
    for (int k = 0; k < 199; k++)
        tree->splits[k] = {0, k + 1 < 199 ? rpCOLTREESPLIT : rpCOLTREELEAF, rpCOLTREELEAF, k + 1 < 199 ? k + 1 : 199, k,
                           1000.0f, -1000.0f};
    ASSERT_TRUE(RpCollisionTreeValid(tree, 200));
    big->collision = tree;

    RpIntersection all = Sphere({0, 0, 0}, 1000);
    std::vector<Hit> hits;
    ASSERT_EQ(RpCollisionWorldForAllIntersections(world, &all, Collect, &hits), world);
    // Each triangle is reported once: 150 from the small sectors and 200 from the big one.
    ASSERT_EQ(hits.size(), (size_t)(PLANES / 2 + 200));
    EXPECT_EQ(hits[0].sector, big);      // the deepest left comes first
    EXPECT_EQ(hits[0].index, 199);       // the tree's deepest split, then back up
    EXPECT_EQ(hits[199].index, 0);
    // Plane 299's own sector is empty, so the next hit on the way back up comes from sector 298,
    // the last filled one. The walk ends with sector 0, the root's right child.
    EXPECT_EQ(hits[200].sector, &world->atomicSectors[PLANES - 2]);
    EXPECT_EQ(hits.back().sector, &world->atomicSectors[0]);
    RpWorldDestroy(world);
}
