// Clumps, atomics, geometries and material lists in streams.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "kitsample.h"

// Builds clumps, atomics, geometries and material lists, writes them to bytes, reads them back and
// checks the fields, then in several tests writes the result again and compares the bytes.
// WriteClump and ReadClump wrap the two directions for clumps, while HandGeometry and HandMaterial
// compose chunks directly, including a short form that the writer does not produce. The offsets in
// the checks rest on one layout: a chunk is a 12-byte header of type, size and library stamp, then
// its body, and the size counts the body alone.
static Bytes WriteClump(const RpClump *clump)
{
    return WriteBytes([&](RwStream *s) { return RpClumpStreamWrite(clump, s) != nullptr; });
}
static RpClump *ReadClump(const Bytes &b) { return ReadChunk<RpClump>(b, rwID_CLUMP, RpClumpStreamRead); }

// The fixture supplies dict. It has to be the current dictionary while a clump is read, because a
// material stores only the name of its texture and the reader looks that name up there.
struct ClumpStream : SampleDictionaryTest {};

TEST_F(ClumpStream, SampleClumpRoundTripsByteForByte)
{
    RpClump *clump = KitSampleClump();
    Bytes first = WriteClump(clump);
    RpClump *read = ReadClump(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numFrames, 3);
    EXPECT_EQ(RpClumpGetNumAtomics(read), 2);
    ASSERT_NE(read->lights, nullptr);
    EXPECT_EQ(read->lights->type, rpLIGHTDIRECTIONAL);
    EXPECT_FLOAT_EQ(read->lights->color.green, 0.9f);
    ASSERT_NE(read->cameras, nullptr);
    // Frames are stored as indices, so comparing pointers shows that the camera was attached to
    // the clump's own root frame and not to a second frame with equal contents.
    EXPECT_EQ(read->cameras->camera->frame, read->frame);
    // both atomics share the one geometry, textured from the current dictionary
    RpGeometry *g = read->atomics->geometry;
    EXPECT_EQ(read->atomics->next->geometry, g);
    // Two atomics give two references; a third would mean that the reader kept one of its own, and
    // the geometry would then outlive the clump.
    EXPECT_EQ(g->refCount, 2);
    ASSERT_EQ(g->matList.numMaterials, 2);
    EXPECT_EQ(g->matList.materials[0]->texture, RwTexDictionaryFindNamedTexture(dict, "checker"));
    EXPECT_EQ(g->matList.materials[1]->color.blue, 200);
    EXPECT_EQ(g->numTexCoordSets, 1);
    EXPECT_EQ(g->flags & (rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED), 0x1Cu);
    ASSERT_NE(g->mesh, nullptr);
    EXPECT_EQ(g->mesh->numMeshes, 2u);
    EXPECT_EQ(g->mesh->totalIndicesInMesh, 36u);
    // Equal bytes also cover fields not checked above, and show that reading changes neither the
    // order nor the number of objects in the file.
    EXPECT_EQ(WriteClump(read), first);
    RpClumpDestroy(read);
    RpClumpDestroy(clump);
}

// Atomics, lights and frames built in file order A0, A1, A2.
static RpClump *ThreeAtomicClump(RpGeometry *g)
{
    RpClump *clump = RpClumpCreate();
    RwFrame *root = RwFrameCreate();
    RpClumpSetFrame(clump, root);
    for (int i = 0; i < 3; i++) {
        RwFrame *child = RwFrameCreate();
        child->modelling.pos.x = (RwReal)i;
        RwFrameAddChild(root, child);
        RpAtomic *a = RpAtomicCreate();
        a->flags = 0x100 + i;   // tells them apart
        RpAtomicSetFrame(a, child);
        RpAtomicSetGeometry(a, g);
        RpClumpAddAtomic(clump, a);
    }
    return clump;
}

TEST_F(ClumpStream, AtomicsAndChildFramesComeInReverseFileOrder)
{
    RpGeometry *g = KitSampleCube(1.0f);
    RpClump *clump = ThreeAtomicClump(g);
    Bytes b = WriteClump(clump);
    // file order A0 A1 A2
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rwID_ATOMIC, i) + 24 + 8), 0x100u + i);
    RpClump *read = ReadClump(b);
    ASSERT_NE(read, nullptr);
    std::vector<RwUInt32> order;
    // The callback has to return the atomic; a null result would end the walk early and leave
    // order incomplete.
    RpClumpForAllAtomics(read, [](RpAtomic *a, void *data) {
        ((std::vector<RwUInt32> *)data)->push_back(a->flags);
        return a;
    }, &order);
    EXPECT_EQ(order, (std::vector<RwUInt32>{0x102, 0x101, 0x100}));
    // frames 1, 2, 3 are children of frame 0; the last read is visited first
    RwFrame *child = read->frame->child;
    EXPECT_FLOAT_EQ(child->modelling.pos.x, 2.0f);
    EXPECT_FLOAT_EQ(child->next->next->modelling.pos.x, 0.0f);
    // Atomics and frames are reversed alike, so the first atomic, flags 0x102, must still sit on
    // the frame at x = 2. Reversing just one of the two lists would pair them wrongly.
    EXPECT_EQ(read->atomics->frame, child);
    // The lists in memory run backwards, yet the bytes are the same: the writer puts the objects
    // back into file order, so repeated saving does not flip them.
    EXPECT_EQ(WriteClump(read), b);
    RpClumpDestroy(read);
    RpClumpDestroy(clump);
    RpGeometryDestroy(g);
}

TEST_F(ClumpStream, OldClumpStructHoldsOnlyTheAtomicCount)
{
    RpGeometry *g = KitSampleCube(1.0f);
    RpClump *clump = ThreeAtomicClump(g);
    Bytes b = WriteClump(clump);
    // replace the 12-byte Struct by a 4-byte one stamped 0x33000
    Bytes old(b.begin(), b.begin() + 12);
    PutBytes(old, Chunk(rwID_STRUCT, Words({3}), RwStreamPackLibraryStamp(0x33000, 0xFFFF)));
    old.insert(old.end(), b.begin() + 36, b.end());
    // The new Struct is 8 bytes shorter, so the Clump size has to be set again; with the old one
    // the chunk would claim more bytes than there are.
    Set32(old, 4, (uint32_t)old.size() - 12);
    RpClump *read = ReadClump(old);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(RpClumpGetNumAtomics(read), 3);
    EXPECT_EQ(read->lights, nullptr);
    EXPECT_EQ(read->cameras, nullptr);
    RpClumpDestroy(read);
    // stamped 0x33001 it is the 12-byte form: the missing counts are not taken from the next chunk
    Set32(old, 20, RwStreamPackLibraryStamp(0x33001, 0xFFFF));
    read = ReadClump(old);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->lights, nullptr);
    RpClumpDestroy(read);
    RpClumpDestroy(clump);
    RpGeometryDestroy(g);
}

TEST_F(ClumpStream, StandaloneAtomicCarriesItsGeometry)
{
    RpAtomic *atomic = RpAtomicCreate();
    RpGeometry *g = KitSampleCube(2.0f);
    RpAtomicSetGeometry(atomic, g);
    Bytes b = WriteBytes([&](RwStream *s) { return RpAtomicStreamWrite(atomic, s) != nullptr; });
    long geometry = FindHeader(b, rwID_GEOMETRY);
    // Struct, Geometry, Extension holding the effects switch (always written)
    EXPECT_EQ(Get32(b, 4), 12 + 16 + 12 + Get32(b, (size_t)geometry + 4) + 12 + 16);
    RpAtomic *read = ReadChunk<RpAtomic>(b, rwID_ATOMIC, RpAtomicStreamRead);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->geometry, nullptr);
    // The atomic was never given a frame, and a standalone chunk has no frame list to take one
    // from.
    EXPECT_EQ(read->frame, nullptr);
    EXPECT_FLOAT_EQ(read->geometry->morphTarget[0].verts[7].z, 2.0f);
    EXPECT_EQ(WriteBytes([&](RwStream *s) { return RpAtomicStreamWrite(read, s) != nullptr; }), b);
    RpAtomicDestroy(read);
    RpAtomicDestroy(atomic);
    RpGeometryDestroy(g);
}

TEST_F(ClumpStream, GeometryWithMorphTargetsAndTwoTextureSets)
{
    RpGeometry *g = RpGeometryCreate(3, 1, rpGEOMETRYTEXTURED2 | rpGEOMETRYNORMALS);
    // A material index of -1 means no material. It has to come back as -1 and not as 65535,
    // although the list of this geometry is empty.
    g->triangles[0] = {{0, 1, 2}, -1};
    for (int i = 0; i < 3; i++) {
        g->morphTarget[0].verts[i] = {(RwReal)i, 0, 0};
        g->texCoords[1][i] = {0.5f, (RwReal)i};
    }
    Bytes b = WriteBytes([&](RwStream *s) { return RpGeometryStreamWrite(g, s) != nullptr; });
    RpGeometry *read = ReadChunk<RpGeometry>(b, rwID_GEOMETRY, RpGeometryStreamRead);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numTexCoordSets, 2);
    EXPECT_FLOAT_EQ(read->texCoords[1][2].v, 2.0f);
    EXPECT_EQ(read->triangles[0].matIndex, -1);
    EXPECT_EQ(read->triangles[0].vertIndex[1], 1);
    ASSERT_NE(read->morphTarget[0].normals, nullptr);
    // Struct: 28 + 2 sets x 8V + 8T + morph target 24 + 12V + 12V
    EXPECT_EQ(Get32(b, 16), 28u + 48 + 8 + 24 + 36 + 36);
    EXPECT_EQ(WriteBytes([&](RwStream *s) { return RpGeometryStreamWrite(read, s) != nullptr; }), b);
    RpGeometryDestroy(read);
    RpGeometryDestroy(g);
}

// A geometry chunk made by hand: flags, V, T, optional arrays, and a material list.
static Bytes HandGeometry(uint32_t flags, uint32_t vertices, const Bytes &arrays, const Bytes &materialList)
{
    Bytes s = Words({flags, 0, vertices, 1});
    for (int i = 0; i < 3; i++)
        PutF(s, 0.5f);
    PutBytes(s, arrays);
    PutBytes(s, Words({0, 0, 0, 0, 0, 0}));   // morph target without arrays
    Bytes body = Chunk(rwID_STRUCT, s);
    PutBytes(body, materialList);
    PutBytes(body, Chunk(rwID_EXTENSION, {}));
    return Chunk(rwID_GEOMETRY, body);
}

TEST_F(ClumpStream, GeometryFlagsCountTheTextureSets)
{
    // 0x0C with one set named in bits 16-23: prelit colours and one set stored
    Bytes arrays = Words({0x11223344});
    PutF(arrays, 0.25f);
    PutF(arrays, 0.75f);
    Bytes emptyList = Chunk(rwID_MATLIST, Chunk(rwID_STRUCT, Words({0})));
    RpGeometry *g = ReadChunk<RpGeometry>(HandGeometry(0x1000C, 1, arrays, emptyList), rwID_GEOMETRY, RpGeometryStreamRead);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->numTexCoordSets, 1);
    // The set count in bits 16-23 is moved to numTexCoordSets and does not stay in the flags, so
    // 0x1000C becomes 0x0C.
    EXPECT_EQ(g->flags, 0x0Cu);
    // Colours are stored as bytes in the order red, green, blue, alpha. The little-endian word
    // 0x11223344 begins with 0x44, which is red.
    EXPECT_EQ(g->preLitLum[0].red, 0x44);
    EXPECT_FLOAT_EQ(g->texCoords[0][0].v, 0.75f);
    EXPECT_FLOAT_EQ(g->surfaceProps.specular, 0.5f);
    RpGeometryDestroy(g);
    // 65535 vertices are allowed (native: no arrays), 65536 refused
    Bytes none;
    g = ReadChunk<RpGeometry>(HandGeometry(0x01000000, 65535, none, emptyList), rwID_GEOMETRY, RpGeometryStreamRead);
    EXPECT_NE(g, nullptr);
    RpGeometryDestroy(g);
    // Clears the last error first, so that the text checked below can come only from the refusal
    // of 65536 vertices.
    RwStreamClearError();
    EXPECT_EQ(ReadChunk<RpGeometry>(HandGeometry(0x01000000, 65536, none, emptyList), rwID_GEOMETRY, RpGeometryStreamRead),
              nullptr);
    EXPECT_STRNE(RwStreamGetLastError(), "");
}

// structSize merely picks one of two forms: up to 16 gives flags, colour and two more words,
// anything larger adds three reals and makes 28 bytes. The third real is the diffuse value, 0.3.
static Bytes HandMaterial(uint32_t structSize, RwRGBA colour)
{
    Bytes s = Words({0});
    s.insert(s.end(), {colour.red, colour.green, colour.blue, colour.alpha});
    PutBytes(s, Words({0, 0}));
    if (structSize > 16) {
        PutF(s, 0.1f);
        PutF(s, 0.2f);
        PutF(s, 0.3f);
    }
    Bytes body = Chunk(rwID_STRUCT, s);
    PutBytes(body, Chunk(rwID_EXTENSION, {}));
    return Chunk(rwID_MATERIAL, body);
}

TEST_F(ClumpStream, MaterialListBackReferencesAndShortMaterials)
{
    // Three entries but only two Material chunks: each 0xFFFFFFFF takes the next chunk in turn,
    // and the final 0 points back at entry 0. A back reference uses up no chunk.
    Bytes list = Chunk(rwID_STRUCT, Words({3, 0xFFFFFFFF, 0xFFFFFFFF, 0}));
    PutBytes(list, HandMaterial(16, {1, 2, 3, 4}));
    PutBytes(list, HandMaterial(28, {5, 6, 7, 8}));
    Bytes none;
    RpGeometry *g = ReadChunk<RpGeometry>(HandGeometry(0, 0, none, Chunk(rwID_MATLIST, list)), rwID_GEOMETRY,
                                          RpGeometryStreamRead);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->matList.numMaterials, 3);
    // The same pointer, not an equal copy: entries 0 and 2 share one material, which is what lets
    // the writer find the repeat and store it as 0 again.
    EXPECT_EQ(g->matList.materials[2], g->matList.materials[0]);
    EXPECT_EQ(g->matList.materials[0]->color.alpha, 4);
    EXPECT_FLOAT_EQ(g->matList.materials[0]->surfaceProps.ambient, 1.0f);   // 16-byte Struct
    EXPECT_FLOAT_EQ(g->matList.materials[0]->surfaceProps.diffuse, 1.0f);
    EXPECT_FLOAT_EQ(g->matList.materials[1]->surfaceProps.diffuse, 0.3f);
    // written back: entries -1, -1, 0 and two Material chunks
    Bytes b = WriteBytes([&](RwStream *s) { return RpGeometryStreamWrite(g, s) != nullptr; });
    long at = FindHeader(b, rwID_MATLIST);
    ASSERT_GE(at, 0);
    // 24 passes the header of the list and that of its Struct, reaching the count; the three
    // entries follow at 28, 32 and 36.
    EXPECT_EQ(Get32(b, (size_t)at + 24), 3u);
    EXPECT_EQ(Get32(b, (size_t)at + 28), 0xFFFFFFFFu);
    EXPECT_EQ(Get32(b, (size_t)at + 32), 0xFFFFFFFFu);
    EXPECT_EQ(Get32(b, (size_t)at + 36), 0u);
    EXPECT_EQ(FindHeader(b, rwID_MATERIAL, 1) > 0, true);
    EXPECT_EQ(FindHeader(b, rwID_MATERIAL, 2), -1);
    // body size: 16 + 4N + each new material (12 + 28 + 12)
    EXPECT_EQ(Get32(b, (size_t)at + 4), 16u + 12 + 2 * (12 + 12 + 28 + 12));
    RpGeometryDestroy(g);
}
