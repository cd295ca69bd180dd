// Hostile and truncated content: every reader refuses it cleanly, with an
// error line, and never reads outside the bytes it was given.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "fuzz_readers.h"

#include <functional>

namespace {

// Takes the valid seed of a reader, damages it in one way and runs the reader on the result. Seed
// produces the good bytes and Reads feeds bytes to the reader and tells whether it accepted them;
// both need a name that is listed in fuzzReaders. The tests cut seeds short, alter chunk sizes,
// spoil single fields and build one very deep world. Where refusal is required the reader must
// return failure, and for spoiled fields it must leave an error text too.
Bytes Seed(const char *name)
{
    const FuzzReader *reader = FuzzFindReader(name);
    return WriteBytes([&](RwStream *s) { return reader->seed(s) != 0; });
}

// Clears the last error before reading, so afterwards RwStreamGetLastError speaks of this input
// alone. An empty input still gets one byte of memory, because malloc(0) may return null.
bool Reads(const char *name, const Bytes &b)
{
    // copied into a buffer of exactly its size, so the sanitizers see any overrun
    uint8_t *copy = (uint8_t *)malloc(b.size() ? b.size() : 1);
    if (!b.empty())
        memcpy(copy, b.data(), b.size());
    RwStreamClearError();
    bool ok = FuzzReadBytes(FuzzFindReader(name), copy, b.size()) != 0;
    free(copy);
    return ok;
}

} // namespace

TEST(HostileStream, EveryTruncationIsRefused)
{
    for (const FuzzReader &reader : fuzzReaders) {
        Bytes whole = Seed(reader.name);
        ASSERT_FALSE(whole.empty()) << reader.name;
        // The untouched seed has to be accepted first; otherwise the refusals below would prove
        // nothing about the cuts.
        ASSERT_TRUE(Reads(reader.name, whole)) << reader.name;
        // Runs from no bytes at all up to one byte short of the whole. An assert is used so that a
        // reader which accepts a cut stops at the first one and does not report thousands.
        for (size_t n = 0; n < whole.size(); n++) {
            Bytes part(whole.begin(), whole.begin() + (long)n);
            // the top chunk keeps its size: it overruns what is there
            ASSERT_FALSE(Reads(reader.name, part)) << reader.name << " cut at " << n;
        }
    }
}

TEST(HostileStream, ShrunkChunkSizesAreRefusedOrBounded)
{
    // every header in a seed made one byte shorter or one byte longer: the reader
    // either refuses or reads without leaving the buffer
    for (const FuzzReader &reader : fuzzReaders) {
        Bytes whole = Seed(reader.name);
        // Steps by single bytes, since a chunk need not start on a multiple of four. A header is
        // recognised by the stamp in its third word; data that happens to look the same is altered
        // too, which does no harm here.
        for (size_t at = 0; at + 12 <= whole.size(); at++) {
            if (Get32(whole, at + 8) != 0x0C02FFFF)
                continue;
            for (int delta : {-1, 1, 0x40000000}) {
                Bytes b = whole;
                // The sum is unsigned and wraps: a size of 0 with -1 becomes 0xFFFFFFFF, so empty
                // chunks also test the largest claim.
                Set32(b, at + 4, Get32(b, at + 4) + (uint32_t)delta);
                // No expectation on the result, because some changed sizes can still be read; an
                // access outside the exact-size copy is what the sanitizers would report.
                Reads(reader.name, b);
            }
        }
    }
}

// One way of spoiling a valid input. what appears only in the failure message, and reader selects
// both the seed and the reader that must refuse it.
struct HostileCase {
    const char *what;
    const char *reader;
    std::function<void(Bytes &)> spoil;   // applied to the reader's seed
};

// Offset of a field inside the Struct body of the nth chunk of a type.
static size_t StructField(const Bytes &b, uint32_t type, int nth, size_t offset)
{
    long at = FindHeader(b, type, nth);
    long st = FindHeader(Bytes(b.begin() + at, b.end()), rwID_STRUCT);
    return (size_t)(at + st + 12) + offset;
}

TEST(HostileStream, SpoiledFieldsAreRefused)
{
    // Offsets follow the stored layout. Spline and animation chunks have no Struct, so their
    // fields start at 12; the world's start at 12 + 12. A frame takes 56 bytes after a 4-byte
    // count, with its parent at 48, so 4 + 48 is the parent of frame 0, and 1 names a later frame.
    // In the atomic, 28 + 32 + 64 passes the fixed fields, eight colours and eight texture
    // coordinate pairs to reach the first triangle.
    const HostileCase cases[] = {
        {"texture count huge", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXDICTIONARY, 0, 0), 0x7FFFFFFF); }},
        {"texture count negative", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXDICTIONARY, 0, 0), 0xFFFFFFFF); }},
        {"platform 9", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXTURENATIVE, 0, 0), 9); }},
        {"width 0", "texdict", [](Bytes &b) { b[StructField(b, rwID_TEXTURENATIVE, 0, 80)] = 0, b[StructField(b, rwID_TEXTURENATIVE, 0, 81)] = 0; }},
        {"width 65535", "texdict", [](Bytes &b) { b[StructField(b, rwID_TEXTURENATIVE, 0, 80)] = 0xFF, b[StructField(b, rwID_TEXTURENATIVE, 0, 81)] = 0xFF; }},
        {"height beyond the level", "texdict", [](Bytes &b) { b[StructField(b, rwID_TEXTURENATIVE, 0, 82)] = 200; }},
        {"no levels", "texdict", [](Bytes &b) { b[StructField(b, rwID_TEXTURENATIVE, 0, 85)] = 0; }},
        {"compression 6", "texdict", [](Bytes &b) { b[StructField(b, rwID_TEXTURENATIVE, 0, 87)] = 6; }},
        {"format code unknown", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXTURENATIVE, 0, 72), 0x0700); }},
        {"level size beyond the Struct", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXTURENATIVE, 0, 88), 0x7FFFFFF0); }},
        {"level 0 too short", "texdict", [](Bytes &b) { Set32(b, StructField(b, rwID_TEXTURENATIVE, 0, 88), 2); }},
        {"image stride below its row", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 12), 1); }},
        {"image height huge", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 4), 0x10000000); }},
        {"image width huge", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 0), 0x7FFFFFFF); }},
        {"image depth 7", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 8), 7); }},
        {"image depth negative", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 8), 0xFFFFFFFB); }},
        {"image depth 40", "image", [](Bytes &b) { Set32(b, StructField(b, rwID_IMAGE, 0, 8), 40); }},
        {"spline type 3", "spline", [](Bytes &b) { Set32(b, 12 + 36, 3); }},
        {"spline points huge", "spline", [](Bytes &b) { Set32(b, 12 + 32, 0x7FFFFFFF); }},
        {"spline no points", "spline", [](Bytes &b) { Set32(b, 12 + 32, 0); }},
        {"keyframe count huge", "anim", [](Bytes &b) { Set32(b, 12 + 8, 0x7FFFFFFF); }},
        {"keyframe link beyond", "anim", [](Bytes &b) { Set32(b, 12 + 20 + 32, 36 * 6); }},
        {"frame parent after itself", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_FRAMELIST, 0, 4 + 48), 1); }},
        {"frame parent below -1", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_FRAMELIST, 0, 4 + 56 + 48), 0xFFFFFFFE); }},
        {"frame count huge", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_FRAMELIST, 0, 0), 0x10000000); }},
        {"atomic frame index", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_ATOMIC, 0, 0), 3); }},
        {"atomic geometry index", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_ATOMIC, 1, 4), 1); }},
        {"atomic count huge", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_CLUMP, 0, 0), 0x01000000); }},
        {"light count negative", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_CLUMP, 0, 4), 0xFFFFFFFF); }},
        {"light frame index", "clump", [](Bytes &b) { Set32(b, (size_t)FindHeader(b, rwID_LIGHT) - 4, 7); }},
        {"geometry count huge", "clump", [](Bytes &b) { Set32(b, StructField(b, rwID_GEOMETRYLIST, 0, 0), 0x00FFFFFF); }},
        {"triangle vertex index", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_GEOMETRY, 0, 28 + 32 + 64), 0x00000009); }},
        {"triangle material index", "atomic", [](Bytes &b) { b[StructField(b, rwID_GEOMETRY, 0, 28 + 32 + 64 + 4)] = 2; }},
        {"65536 vertices", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_GEOMETRY, 0, 8), 65536); }},
        {"nine texture sets", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_GEOMETRY, 0, 0), 0x90000); }},
        {"no morph targets", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_GEOMETRY, 0, 12), 0); }},
        {"material back reference forward", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_MATLIST, 0, 8), 1); }},
        {"material entry -2", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_MATLIST, 0, 4), 0xFFFFFFFE); }},
        {"material count huge", "atomic", [](Bytes &b) { Set32(b, StructField(b, rwID_MATLIST, 0, 0), 0x40000000); }},
        {"inner Struct version", "atomic", [](Bytes &b) { Set32(b, (size_t)FindHeader(b, rwID_STRUCT, 1) + 8, 0x1003FFFF); }},
        {"world vertex total short", "world", [](Bytes &b) { Set32(b, 12 + 12 + 32, Get32(b, 12 + 12 + 32) - 1); }},
        {"world triangle total short", "world", [](Bytes &b) { Set32(b, 12 + 12 + 28, Get32(b, 12 + 12 + 28) - 1); }},
        {"world totals huge", "world", [](Bytes &b) { Set32(b, 12 + 12 + 32, 0x7FFFFFFF); }},
        {"world atomic sectors 0", "world", [](Bytes &b) { Set32(b, 12 + 12 + 40, 0); }},
        {"world plane count too low", "world", [](Bytes &b) { Set32(b, 12 + 12 + 36, 2); }},
        {"plane axis 12", "world", [](Bytes &b) { Set32(b, StructField(b, rwID_PLANESECT, 0, 0), 12); }},
        {"plane child flag says plane", "world", [](Bytes &b) { Set32(b, StructField(b, rwID_PLANESECT, 1, 8), 0); }},
        {"sector material beyond the list", "world", [](Bytes &b) { Set32(b, StructField(b, rwID_ATOMICSECT, 0, 0), 5); }},
        {"sector collision beyond the total", "world", [](Bytes &b) { Set32(b, StructField(b, rwID_ATOMICSECT, 0, 36), 1); }},
        {"sector triangle vertex", "world", [](Bytes &b) {
             size_t s = StructField(b, rwID_ATOMICSECT, 0, 0);
             // The vertex count is read from the seed, since the triangles lie behind arrays whose
             // length depends on it.
             uint32_t v = Get32(b, s + 8);
             // 44 bytes of fixed fields, then 28 bytes for each vertex: position, two 4-byte items
             // and a texture coordinate pair. Two bytes further on, the write puts 65535 into the
             // triangle's second 16-bit value, and 0 into the third.
             Set32(b, s + 44 + v * (12 + 4 + 4 + 8) + 2, 0xFFFF);
         }},
    };
    for (const HostileCase &c : cases) {
        // A fresh seed for each case, so that one spoiled field is the only fault and the refusal
        // can't come from an earlier case.
        Bytes b = Seed(c.reader);
        c.spoil(b);
        EXPECT_FALSE(Reads(c.reader, b)) << c.what;
        EXPECT_STRNE(RwStreamGetLastError(), "") << c.what;
    }
}

TEST(HostileStream, DeepPlaneChainIsBoundedByThePlaneCount)
{
    // 100,000 nested plane sectors claimed by a world that counts 100,000 planes:
    // read without recursion, and refused at the end for want of atomic sectors
    const int depth = 100000;
    Bytes tail = Chunk(rwID_STRUCT, Words({0, 0, 1, 1, 0, 0}));
    // The tenth word, at 36, is the plane count and the eleventh, at 40, the atomic sector count
    // of 1. The plane count must match the depth, or the world would be refused before the chain
    // is followed.
    Bytes world = Words({0, 0, 0, 0, 0, 0, 0, 0, 0, depth, 1, 0, 0x40000000});
    Bytes body = Chunk(rwID_STRUCT, world);
    PutBytes(body, Chunk(rwID_MATLIST, Chunk(rwID_STRUCT, Words({0}))));
    // nest by writing headers whose sizes cover everything after them
    size_t planeBytes = 12 + 24;
    std::vector<uint8_t> chain;
    // Reserves the full 4.8 million bytes at once, as the chain grows by small appends.
    chain.reserve((size_t)depth * (12 + planeBytes));
    for (int i = 0; i < depth; i++) {
        // Each size covers the plane's own Struct and all deeper planes. The first is 100000 x 48
        // - 12 = 4799988, the last 48 - 12 = 36, just its Struct. A wrong size here would get the
        // world refused early and leave the depth untested.
        uint32_t size = (uint32_t)((depth - i) * (12 + planeBytes) - 12);
        Put32(chain, rwID_PLANESECT);
        Put32(chain, size);
        Put32(chain, 0x0C02FFFF);
        // The third and fourth words tell what the two children are: 0 for a plane, 1 for an
        // atomic sector. Only the innermost plane promises atomic sectors, and none follow.
        PutBytes(chain, Chunk(rwID_STRUCT, Words({0, 0, i == depth - 1, i == depth - 1, 0, 0})));
    }
    PutBytes(body, chain);
    EXPECT_FALSE(Reads("world", Chunk(rwID_WORLD, body)));
    (void)tail;
}
