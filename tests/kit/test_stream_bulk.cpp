// The readers' bulk passes: 32-bit indices read into 16-bit ones, stored
// triangles reordered, and meshes built from triangles, each against the plain
// one-at-a-time reading it stands for, wherever in a block the odd value sits.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "kitgeometry.h"

#include <algorithm>

namespace {

// A stream over count 32-bit words, read with a limit.
bool ReadIndices(const std::vector<uint32_t> &words, uint32_t limit, std::vector<uint16_t> *out, size_t *used)
{
    Bytes b;
    for (uint32_t w : words)
        Put32(b, w);
    ReadStream r(b);
    // One element more than is read, all filled with a marker, so that a write past the end can be
    // noticed.
    out->assign(words.size() + 1, 0xBEEF);
    // Callers check that a refusal leaves a message, so an older one must not remain.
    RwStreamClearError();
    bool ok = KitStreamReadIndices(r.stream, out->data(), words.size(), limit, "test indices") != 0;
    *used = RwStreamTell(r.stream);
    return ok;
}

} // namespace

TEST(BulkRead, IndicesAreCheckedWhereverTheBadOneIs)
{
    // From a limit that admits index 0 alone to 0x10000, which admits every 16-bit value.
    for (uint32_t limit : {1u, 7u, 0xFFFFu, 0x10000u}) {
        // Lengths up to 19 give a pass that takes 4 or 8 words at a time every possible remainder,
        // as well as inputs shorter than one block.
        for (size_t count = 0; count <= 19; count++) {
            std::vector<uint32_t> words(count);
            // Scatters the values while the remainder keeps each one legal: with limit 0x10000, i
            // = 2 gives 81006 - 65536 = 15470.
            for (size_t i = 0; i < count; i++)
                words[i] = (uint32_t)(i * 40503u) % limit;
            std::vector<uint16_t> out;
            size_t used;
            ASSERT_TRUE(ReadIndices(words, limit, &out, &used)) << limit << " " << count;
            // Exactly the indices' own bytes are consumed, leaving the stream at whatever follows.
            EXPECT_EQ(used, 4 * count);
            for (size_t i = 0; i < count; i++)
                ASSERT_EQ(out[i], words[i]);
            EXPECT_EQ(out[count], 0xBEEF);   // nothing written past the end
            for (size_t bad = 0; bad < count; bad++) {
                // The first illegal value and its neighbour, then ones that a careless check would
                // let through: 0x10000 becomes 0 when cut to 16 bits, and the last two are
                // negative if taken as signed.
                for (uint32_t value : {limit, limit + 1, 0x10000u, 0xFFFFFFFFu, 0x80000000u}) {
                    std::vector<uint32_t> spoilt = words;
                    spoilt[bad] = value;
                    ASSERT_FALSE(ReadIndices(spoilt, limit, &out, &used)) << limit << " " << count << " " << bad;
                    EXPECT_STRNE(RwStreamGetLastError(), "");
                }
            }
        }
    }
    // more indices than bytes, or any index into nothing
    std::vector<uint16_t> out(4);
    // Two words hold 8 bytes where three indices need 12.
    ReadStream r(Words({1, 2}));
    EXPECT_FALSE(KitStreamReadIndices(r.stream, out.data(), 3, 10, "test"));
    // With a limit of 0 even index 0 is out of range.
    ReadStream none(Words({0}));
    EXPECT_FALSE(KitStreamReadIndices(none.stream, out.data(), 1, 0, "test"));
}

TEST(BulkRead, TrianglesAreReorderedAndCheckedInEitherOrder)
{
    for (RwInt32 order : {kitTRIANGLESGEOMETRY, kitTRIANGLESSECTOR}) {
        for (RwInt32 count = 1; count <= 9; count++) {
            SCOPED_TRACE(testing::Message() << "order " << order << ", " << count << " triangles");
            RwInt32 numVertices = 11;
            // stored records, and the triangles they stand for
            std::vector<RpTriangle> want(count);
            Bytes b;
            for (RwInt32 i = 0; i < count; i++) {
                // The corners differ within a triangle, so a swapped pair is noticed. Triangle 2
                // is (2, 7, 5) with material -1, which stands for none and must come through as a
                // signed value.
                RpTriangle t = {{(RwUInt16)(i % 11), (RwUInt16)((i * 3 + 1) % 11), (RwUInt16)((i * 7 + 2) % 11)},
                                (RwInt16)(i % 3 == 2 ? -1 : i % 4)};
                want[i] = t;
                // Geometry records put the material third and the first two corners swapped;
                // sector records put the material first and the corners in order. Triangle 2 is
                // stored as 7, 2, 0xFFFF, 5 in the one and 0xFFFF, 2, 7, 5 in the other.
                RwUInt16 stored[4] = {t.vertIndex[1], t.vertIndex[0], (RwUInt16)t.matIndex, t.vertIndex[2]};
                if (order == kitTRIANGLESSECTOR)
                    stored[0] = (RwUInt16)t.matIndex, stored[1] = t.vertIndex[0], stored[2] = t.vertIndex[1],
                    stored[3] = t.vertIndex[2];
                for (RwUInt16 v : stored)
                    Put16(b, v);
            }
            // Material -1 counts towards the range: three triangles with 0, 1 and -1 give a low of
            // -1 and a high of 1.
            RwInt32 low = 99, high = -99;
            for (const RpTriangle &t : want)
                low = std::min(low, (RwInt32)t.matIndex), high = std::max(high, (RwInt32)t.matIndex);
            {
                ReadStream r(b);
                std::vector<RpTriangle> got(count + 1, RpTriangle{{7, 7, 7}, 7});
                RwInt32 gotLow, gotHigh;
                ASSERT_TRUE(KitReadTriangles(r.stream, got.data(), count, numVertices, order, &gotLow, &gotHigh));
                // A stored triangle is four 16-bit words, 8 bytes.
                EXPECT_EQ(RwStreamTell(r.stream), 8u * count);
                for (RwInt32 i = 0; i < count; i++) {
                    EXPECT_EQ(memcmp(&got[i], &want[i], sizeof(RpTriangle)), 0) << i;
                }
                EXPECT_EQ(got[count].vertIndex[0], 7);   // nothing written past the end
                EXPECT_EQ(gotLow, low);
                EXPECT_EQ(gotHigh, high);
            }
            // a vertex at the count, or 0xFFFF, in any corner of any triangle
            for (RwInt32 i = 0; i < count; i++) {
                for (int corner = 0; corner < 3; corner++) {
                    // 11 is the first index out of range, and 0xFFFF would pass as -1 in a signed
                    // comparison.
                    for (RwUInt16 bad : {(RwUInt16)numVertices, (RwUInt16)0xFFFF}) {
                        // the stored word of each corner
                        static const int geometryWord[3] = {1, 0, 3}, sectorWord[3] = {1, 2, 3};
                        int word = order == kitTRIANGLESGEOMETRY ? geometryWord[corner] : sectorWord[corner];
                        Bytes spoilt = b;
                        // Overwrites one word, low byte first. Triangle 2's last corner is word 3
                        // in both orders, at byte 8 * 2 + 2 * 3 = 22.
                        spoilt[8 * i + 2 * word] = (uint8_t)bad;
                        spoilt[8 * i + 2 * word + 1] = (uint8_t)(bad >> 8);
                        ReadStream r(spoilt);
                        std::vector<RpTriangle> got(count);
                        RwInt32 gotLow, gotHigh;
                        RwStreamClearError();
                        EXPECT_FALSE(KitReadTriangles(r.stream, got.data(), count, numVertices, order, &gotLow, &gotHigh))
                            << i << " " << corner;
                        EXPECT_STRNE(RwStreamGetLastError(), "");
                    }
                }
            }
            // a sector may hold more vertices than 16 bits index: all of them are fine
            ReadStream wide(b);
            std::vector<RpTriangle> got(count);
            RwInt32 gotLow, gotHigh;
            EXPECT_TRUE(KitReadTriangles(wide.stream, got.data(), count, 70000, order, &gotLow, &gotHigh));
            // no vertices, or fewer bytes than triangles
            ReadStream empty(b);
            EXPECT_FALSE(KitReadTriangles(empty.stream, got.data(), count, 0, order, &gotLow, &gotHigh));
            // A single missing byte is enough to refuse the whole read.
            ReadStream shortStream(Bytes(b.begin(), b.end() - 1));
            EXPECT_FALSE(KitReadTriangles(shortStream.stream, got.data(), count, numVertices, order, &gotLow, &gotHigh));
        }
    }
}

TEST(MeshBuild, MatchesTheTrianglesTakenOneAtATime)
{
    RpMaterialList list = {nullptr, 0};
    RpMaterial *materials[4];
    for (RpMaterial *&m : materials) {
        m = RpMaterialCreate();
        ASSERT_TRUE(KitMaterialListAppend(&list, m));
    }
    // material sequences: runs of every length around the blocks of four,
    // triangles without a material or outside the list, one material throughout
    struct Case {
        const char *what;
        std::vector<RwInt16> materials;
        // Added to a triangle's material to find its place in the list. With base 2, materials 0
        // and 1 mean entries 2 and 3, and material 2 means entry 4, beyond the list of four.
        RwInt32 base;
    } cases[] = {
        {"one material", std::vector<RwInt16>(13, 2), 0},
        {"runs of 1 to 9", {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                            3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"alternating", {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0}, 0},
        {"none and beyond", {-1, -1, -1, -1, -1, 0, 0, 4, 4, 4, 4, 4, -1, 1, 7, 1}, 0},
        {"window base", {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 0, -1}, 2},
        {"no triangles", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RpTriangle> triangles;
        // The longest case has 45 triangles, so the three corner ranges do not overlap and each
        // index tells which triangle and corner it came from.
        for (size_t i = 0; i < c.materials.size(); i++)
            triangles.push_back({{(RwUInt16)i, (RwUInt16)(i + 100), (RwUInt16)(i + 200)}, c.materials[i]});
        RpMeshHeader *h = KitMeshBuild(triangles.data(), (RwInt32)triangles.size(), c.base, &list, 1);
        // The case without triangles must also give a header, one with no meshes, and not null.
        ASSERT_NE(h, nullptr);
        // one mesh per material used, in list order, its triangles in their order
        std::vector<std::vector<RwImVertexIndex>> want(4);
        for (const RpTriangle &t : triangles) {
            // A negative material is kept apart before the base is added; otherwise -1 with base 2
            // would turn into entry 1.
            RwInt32 m = t.matIndex < 0 ? -1 : c.base + t.matIndex;
            if (m >= 0 && m < 4)
                want[m].insert(want[m].end(), t.vertIndex, t.vertIndex + 3);
        }
        RwUInt32 mesh = 0, total = 0;
        for (int m = 0; m < 4; m++) {
            // A material no triangle uses gets no mesh, so the mesh number and the material number
            // drift apart and are counted separately.
            if (want[m].empty())
                continue;
            // Stops the test before it reads a mesh past the end of the array.
            ASSERT_LT(mesh, h->numMeshes);
            const RpMesh &got = h->meshes[mesh++];
            EXPECT_EQ(got.material, materials[m]);
            ASSERT_EQ(got.numIndices, want[m].size()) << m;
            EXPECT_TRUE(std::equal(want[m].begin(), want[m].end(), got.indices)) << m;
            total += got.numIndices;
        }
        // Catches surplus meshes, which the walk above would not reach.
        EXPECT_EQ(h->numMeshes, mesh);
        EXPECT_EQ(h->totalIndicesInMesh, total);
        // The flags are the last argument given to the build, carried over unchanged.
        EXPECT_EQ(h->flags, 1u);
        KitMeshDestroy(h);
    }
    for (RpMaterial *m : materials)
        RpMaterialDestroy(m);
    KitMaterialListDeinitialise(&list);
}
