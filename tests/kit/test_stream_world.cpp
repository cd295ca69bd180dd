// Worlds in streams: the sector tree, totals, triangles and boundaries.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "kitsample.h"

// Writes sample worlds to bytes, reads them back and checks the sector tree, the packed sector
// data and the header words. A world of 2000 gives a tree with plane sectors, one of 8 a lone
// atomic sector as the root. Some tests look at or change words in the written bytes; the world's
// fields start at offset 24, after the outer chunk header and the struct's.
static Bytes WriteWorld(const RpWorld *world)
{
    return WriteBytes([&](RwStream *s) { return RpWorldStreamWrite(world, s) != nullptr; });
}
static RpWorld *ReadWorld(const Bytes &b) { return ReadChunk<RpWorld>(b, rwID_WORLD, RpWorldStreamRead); }

TEST(WorldStream, SampleWorldRoundTripsByteForByte)
{
    RpWorld *world = KitSampleWorld(2000);
    ASSERT_NE(world, nullptr);
    ASSERT_GT(world->numPlaneSectors, 0);
    Bytes first = WriteWorld(world);
    RpWorld *read = ReadWorld(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numAtomicSectors, world->numAtomicSectors);
    EXPECT_EQ(read->numPlaneSectors, world->numPlaneSectors);
    EXPECT_EQ(read->numTriangles, world->numTriangles);
    EXPECT_EQ(read->flags & rpWORLDSECTORSOVERLAP, (RwUInt32)rpWORLDSECTORSOVERLAP);
    EXPECT_EQ(read->rootSector->type, 0);
    // tree order is the file order: the first atomic sector read is the leftmost
    RpSector *s = read->rootSector;
    while (s->type != rpSECTORATOMIC)
        s = ((RpPlaneSector *)s)->leftSubTree;
    EXPECT_EQ((RpWorldSector *)s, &read->atomicSectors[0]);
    // Sector 1 is compared because its material window starts at 1. In sector 0 a reader that
    // ignored the window base could go unnoticed.
    const RpWorldSector &a = world->atomicSectors[1], &b = read->atomicSectors[1];
    EXPECT_EQ(memcmp(a.vertices, b.vertices, 12 * (size_t)a.numVertices), 0);
    EXPECT_EQ(memcmp(a.triangles, b.triangles, 8 * (size_t)a.numTriangles), 0);
    EXPECT_EQ(memcmp(a.normals, b.normals, 4 * (size_t)a.numVertices), 0);
    EXPECT_EQ(b.matListWindowBase, 1);
    // sector 1's triangles use world material 0 + 1
    ASSERT_NE(b.mesh, nullptr);
    ASSERT_EQ(b.mesh->numMeshes, 1u);
    EXPECT_EQ(b.mesh->meshes[0].material, read->matList.materials[1]);
    // The world's box is not compared with the original's but with its last sector's upper x,
    // which it has to reach.
    EXPECT_FLOAT_EQ(read->boundingBox.sup.x, world->atomicSectors[world->numAtomicSectors - 1].boundingBox.sup.x);
    EXPECT_EQ(WriteWorld(read), first);
    RpWorldDestroy(read);
    RpWorldDestroy(world);
}

TEST(WorldStream, SingleSectorWorld)
{
    RpWorld *world = KitSampleWorld(8);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->numAtomicSectors, 1);
    Bytes b = WriteWorld(world);
    EXPECT_EQ(Get32(b, 24), 1u);        // root is an atomic sector
    EXPECT_EQ(Get32(b, 24 + 36), 0u);   // no plane sectors
    long list = FindHeader(b, rwID_MATLIST);
    long sector = FindHeader(b, rwID_ATOMICSECT);
    // The first sector follows the material list directly: the list's position, plus its 12-byte
    // header, plus the size stored in that header.
    EXPECT_EQ(sector, list + 12 + (long)Get32(b, (size_t)list + 4));
    RpWorld *read = ReadWorld(b);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rootSector, (RpSector *)&read->atomicSectors[0]);
    RpWorldDestroy(read);
    RpWorldDestroy(world);
}

TEST(WorldStream, WithoutOverlapFlagBoundariesComeFromThePlaneValue)
{
    RpWorld *world = KitSampleWorld(2000);
    ((RpPlaneSector *)world->rootSector)->leftValue += 1.0f;
    Bytes b = WriteWorld(world);
    RpWorld *read = ReadWorld(b);
    ASSERT_NE(read, nullptr);
    RpPlaneSector *root = (RpPlaneSector *)read->rootSector;
    // The boundary was moved 1 off the plane before writing. With the flag set, the stored
    // boundary is kept as it is.
    EXPECT_FLOAT_EQ(root->leftValue, root->value + 1.0f);
    RpWorldDestroy(read);
    // Clears the overlap flag in the bytes alone. The moved boundary is still stored, so the same
    // data must now read back with both sides at the plane value.
    Set32(b, 24 + 48, Get32(b, 24 + 48) & ~0x40000000u);
    read = ReadWorld(b);
    ASSERT_NE(read, nullptr);
    root = (RpPlaneSector *)read->rootSector;
    EXPECT_FLOAT_EQ(root->leftValue, root->value);
    EXPECT_FLOAT_EQ(root->rightValue, root->value);
    RpWorldDestroy(read);
    RpWorldDestroy(world);
}

TEST(WorldStream, LegacyCollisionIsCarried)
{
    RpWorld *world = KitSampleWorld(8);
    world->atomicSectors[0].legacyCollision = (RwUInt8 *)RwMalloc(kitLEGACYCOLLISIONSIZE);
    for (int i = 0; i < kitLEGACYCOLLISIONSIZE; i++)
        world->atomicSectors[0].legacyCollision[i] = (RwUInt8)i;
    Bytes b = WriteWorld(world);
    EXPECT_EQ(Get32(b, 24 + 44), (uint32_t)kitLEGACYCOLLISIONSIZE);
    RpWorld *read = ReadWorld(b);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->atomicSectors[0].legacyCollision, nullptr);
    // The pattern wraps at 256, so byte 383 holds 383 - 256 = 127.
    EXPECT_EQ(read->atomicSectors[0].legacyCollision[383], (RwUInt8)383);
    EXPECT_EQ(WriteWorld(read), b);
    RpWorldDestroy(read);
    RpWorldDestroy(world);
}
