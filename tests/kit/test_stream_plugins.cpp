// Plug-in blocks in Extension chunks: every block written and read back, the
// layouts' edge cases, and a table of hostile blocks each reader refuses.
#include <algorithm>
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "fuzz_readers.h"

#include "kit.h"

#include <functional>

namespace {

// The fixture adds nothing to its base; it gives the tests below a common name.
struct PluginStream : SampleDictionaryTest {};

// RpClumpStreamWrite returns a pointer that is null on failure, so the lambda turns it into the
// bool WriteBytes takes. The world, geometry and atomic writers below follow the same pattern.
Bytes WriteClump(const RpClump *c)
{
    return WriteBytes([&](RwStream *s) { return RpClumpStreamWrite(c, s) != nullptr; });
}
// The chunk id and the reader must belong together. The caller owns the object and destroys it; a
// null result is how the tests see a refused stream.
RpClump *ReadClump(const Bytes &b) { return ReadChunk<RpClump>(b, rwID_CLUMP, RpClumpStreamRead); }
Bytes WriteWorld(const RpWorld *w)
{
    return WriteBytes([&](RwStream *s) { return RpWorldStreamWrite(w, s) != nullptr; });
}
RpWorld *ReadWorld(const Bytes &b) { return ReadChunk<RpWorld>(b, rwID_WORLD, RpWorldStreamRead); }
Bytes WriteGeometry(const RpGeometry *g)
{
    return WriteBytes([&](RwStream *s) { return RpGeometryStreamWrite(g, s) != nullptr; });
}
RpGeometry *ReadGeometry(const Bytes &b) { return ReadChunk<RpGeometry>(b, rwID_GEOMETRY, RpGeometryStreamRead); }
Bytes WriteAtomic(const RpAtomic *a)
{
    return WriteBytes([&](RwStream *s) { return RpAtomicStreamWrite(a, s) != nullptr; });
}
RpAtomic *ReadAtomic(const Bytes &b) { return ReadChunk<RpAtomic>(b, rwID_ATOMIC, RpAtomicStreamRead); }

// The body of the nth block of a plug-in, or -1.
long Block(const Bytes &b, uint32_t id, int nth = 0)
{
    // FindHeader gives the offset of the header, counting nth from 0. A header is 12 bytes with
    // the id at 0 and the size at 4, so the body starts at +12 and the size field lies 8 bytes
    // before the body.
    long at = FindHeader(b, id, nth);
    return at < 0 ? -1 : at + 12;
}

// Removes n bytes at offset at, shrinking the chunks whose headers start at the given offsets.
void Cut(Bytes &b, size_t at, size_t n, std::initializer_list<long> headers)
{
    // The header offsets are used after the erase, so each must lie before at. Every chunk that
    // encloses the cut has to be listed, or its size would reach past its real end.
    b.erase(b.begin() + (long)at, b.begin() + (long)(at + n));
    for (long h : headers)
        Set32(b, (size_t)h + 4, Get32(b, (size_t)h + 4) - (uint32_t)n);
}

// Start it as {{0}, 0}: count is both the number of hits and the next free place, so a walk with a
// used Collect would append to the old hits.
struct Collect {
    RwInt32 hits[4096];
    RwInt32 count;
};
// Callback for the collision walk, with data pointing at a Collect. It returns TRUE for every
// triangle, and the tests rely on the walk then going on to the remaining ones.
RwBool CollectTriangle(RwInt32 triangle, void *data)
{
    Collect *c = (Collect *)data;
    c->hits[c->count++] = triangle;
    return TRUE;
}

} // namespace

// Writes the clump, reads it and writes it again. Equal bytes show that nothing is lost or
// reordered, but not that a value landed in the right field, so the rest of the test looks at the
// fields one by one.
TEST_F(PluginStream, RichClumpCarriesEveryBlockByteForByte)
{
    RpClump *clump = KitSampleRichClump();
    ASSERT_NE(clump, nullptr);
    Bytes first = WriteClump(clump);
    RpClump *read = ReadClump(first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteClump(read), first);

    // the root frame's hierarchy and every frame's node id
    RpHAnimHierarchy *h = RpHAnimFrameGetHierarchy(read->frameList[0]);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->numNodes, 3);
    EXPECT_EQ(h->keyFrameSize, rpHANIMSTDKEYFRAMESIZE);
    // In RpHAnim a node without children pops the parent matrix and a node with a following
    // sibling pushes it. Push and pop on node 1 with pop alone on node 2 describe a root with two
    // leaf children.
    EXPECT_EQ(h->nodeInfo[1].flags, rpHANIMPUSHPARENTMATRIX | rpHANIMPOPPARENTMATRIX);
    EXPECT_EQ(h->nodeInfo[2].flags, rpHANIMPOPPARENTMATRIX);
    ASSERT_NE(h->matrices, nullptr);
    // This has to run before the loop below, which goes through nodeInfo[i].frame. The result
    // counts the nodes that found their frame, here all three.
    EXPECT_EQ(RpHAnimHierarchyAttachFrames(h, read->frameList, read->numFrames), 3);
    // Ids and indices differ: node id 3 sits at index 2.
    EXPECT_EQ(RpHAnimIDGetIndex(h, 3), 2);
    for (RwInt32 i = 0; i < 3; i++)
        EXPECT_EQ(RpHAnimFrameGetID(h->nodeInfo[i].frame), h->nodeInfo[i].nodeID);

    // the atomic read first carries the level of detail; both share the skinned cube
    RpAtomic *rich = nullptr;
    for (RpAtomic *a = read->atomics; a; a = a->next)
        if (a->lod)
            rich = a;
    // Without an atomic carrying a level of detail every check below would dereference null, so
    // the test stops here.
    ASSERT_NE(rich, nullptr);
    RpGeometry *g = rich->geometry;
    EXPECT_EQ(rich->lod->geometries[0], g);
    ASSERT_NE(rich->lod->geometries[4], nullptr);
    EXPECT_EQ(rich->lod->geometries[4]->numTriangles, 12);
    // The selected level is passed straight back in, so the check ties distance to geometry: 90
    // must lead to the 12-triangle model in slot 4. At 1000 the selection ends at level 9, which
    // yields the atomic's own geometry g again.
    EXPECT_EQ(RpLODAtomicGetLevelGeometry(rich, RpLODAtomicSelectLevel(rich, 90.0f)), rich->lod->geometries[4]);
    EXPECT_EQ(RpLODAtomicSelectLevel(rich, 1000.0f), 9);
    EXPECT_EQ(RpLODAtomicGetLevelGeometry(rich, 9), g);

    ASSERT_NE(g->skin, nullptr);
    EXPECT_EQ(g->skin->numBones, 3);
    // Indices and weights are flat arrays with four entries per vertex, so 4 * 5 + 1 = 21 is the
    // second influence of vertex 5: bone 2 with weight 0.75.
    EXPECT_EQ(g->skin->boneIndices[4 * 5 + 1], 2);
    EXPECT_FLOAT_EQ(g->skin->weights[4 * 5 + 1], 0.75f);
    EXPECT_FLOAT_EQ(g->skin->inverseMatrices[2].pos.x, -2.0f);
    EXPECT_EQ(g->numMorphTargets, 2);
    ASSERT_EQ(g->numInterpolators, 2);
    EXPECT_EQ(g->interpolators[0].endMorphTarget, 1);
    // The next field is an index into the same interpolator array, so the second interpolator
    // leads back to the first.
    EXPECT_EQ(g->interpolators[1].next, 0);
    EXPECT_FLOAT_EQ(g->interpolators[1].time, 0.5f);

    RpMaterial *shiny = g->matList.materials[1];
    EXPECT_EQ(RpMatFXMaterialGetEffects(shiny), rpMATFXEFFECTENVMAP);
    EXPECT_FLOAT_EQ(RpMatFXMaterialGetEnvMapCoefficient(shiny), 0.5f);
    // Pointers are compared, not names: the texture read from the stream must resolve to the very
    // object that dict holds under "checker".
    EXPECT_EQ(RpMatFXMaterialGetSlot(shiny, rpMATFXSLOTENV)->texture, RwTexDictionaryFindNamedTexture(dict, "checker"));
    EXPECT_EQ(RpMatFXMaterialGetSlot(shiny, rpMATFXSLOTENV)->useFrameBufferAlpha, 1);

    RpGeometry *low = rich->lod->geometries[4];
    const RpMatFXSlot *dual = RpMatFXMaterialGetSlot(low->matList.materials[2], rpMATFXSLOTDUAL);
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(dual->srcBlend, rwBLENDONE);
    EXPECT_EQ(dual->destBlend, rwBLENDONE);
    RpMaterial *bump = low->matList.materials[3];
    EXPECT_EQ(RpMatFXMaterialGetEffects(bump), rpMATFXEFFECTBUMPENVMAP);
    EXPECT_FLOAT_EQ(RpMatFXMaterialGetSlot(bump, rpMATFXSLOTBUMP)->coefficient, 0.75f);
    EXPECT_FLOAT_EQ(RpMatFXMaterialGetEnvMapCoefficient(bump), 0.25f);
    EXPECT_NE(RpMatFXMaterialGetBumpTexture(bump), nullptr);
    ASSERT_NE(low->native, nullptr);
    EXPECT_EQ(low->native->size, 38u);

    // the skinned atomic keeps its pipeline owner and effects switch
    RpAtomic *skinned = nullptr;
    // A pluginID of 0 means that no plug-in owns the pipeline, so the loop picks the atomic that
    // has an owner.
    for (RpAtomic *a = read->atomics; a; a = a->next)
        if (a->pipeline.pluginID)
            skinned = a;
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->pipeline.pluginID, (RwUInt32)rpSKINPLUGINID);
    EXPECT_EQ(skinned->pipeline.data, rpSKINTYPEMATFX);
    EXPECT_TRUE(RpMatFXAtomicQueryEffects(skinned));

    // the collision tree finds the triangles of the +x face (faces spanning the
    // box may come too: the walk is conservative)
    ASSERT_NE(g->collision, nullptr);
    EXPECT_TRUE(RpCollisionTreeValid(g->collision, g->numTriangles));
    // RwBBox lists the upper corner first, then the lower one. The box runs from x = 0.9 to 2 and
    // so cuts the cube only near its x = +1 face.
    RwBBox box = {{2.0f, 0.5f, 0.5f}, {0.9f, -0.5f, -0.5f}};
    Collect hits = {{0}, 0};
    RpCollisionTreeForAllBoxTriangles(g->collision, &box, CollectTriangle, &hits);
    // Hits are turned into flags per triangle, so neither their order nor extra triangles matter.
    // With two triangles to a face, face 5 owns triangles 10 and 11.
    bool plusX[12] = {false};
    for (RwInt32 i = 0; i < hits.count; i++)
        plusX[hits.hits[i]] = true;
    EXPECT_TRUE(plusX[10] && plusX[11]);   // face 5: vertices 1, 3, 7, 5 (x = +1)
    RpClumpDestroy(read);
    RpClumpDestroy(clump);
}

// Sets owners and native data on a sample world before writing it, then checks the result twice:
// first the raw order of the blocks in the stream, then the world read back from it.
TEST_F(PluginStream, WorldBlocksVisibilityCollisionAndOwners)
{
    RpWorld *world = KitSampleWorld(512);
    ASSERT_NE(world, nullptr);
    KitPipelineSetOwner(&world->pipeline, rpMATFXPLUGINID, 7);
    KitPipelineSetOwner(&world->atomicSectors[0].pipeline, rpSKINPLUGINID, rpSKINTYPETOON);
    world->atomicSectors[1].native = KitSampleNativeData();
    Bytes first = WriteWorld(world);
    // the first atomic sector's blocks come in the order the plug-ins attach:
    // collision, then visibility, then material effects
    size_t at = 12;
    while (Get32(first, at) == 1u || Get32(first, at) == (uint32_t)rwID_MATLIST)
        at += 12 + Get32(first, at + 4);
    // Descends instead of skipping. A plane sector opens with its own header and that of its
    // Struct, 24 bytes together, and the Struct's size is at 12 + 4 = 16. Adding both lands on the
    // left child, until that child is an atomic sector.
    while (Get32(first, at) == (uint32_t)rwID_PLANESECT)
        at += 24 + Get32(first, at + 16);   // over the plane's Struct to its left child
    ASSERT_EQ(Get32(first, at), (uint32_t)rwID_ATOMICSECT);
    // The same arithmetic inside the atomic sector: two headers plus the Struct's size lead to the
    // chunk right after the Struct, which the next line requires to be the Extension.
    size_t extension = at + 24 + Get32(first, at + 16);
    ASSERT_EQ(Get32(first, extension), (uint32_t)rwID_EXTENSION);
    std::vector<uint32_t> blocks;
    for (size_t b = extension + 12; b < extension + 12 + Get32(first, extension + 4); b += 12 + Get32(first, b + 4))
        blocks.push_back(Get32(first, b));
    // An id that is missing gives blocks.size(). The three comparisons form a chain, so the last
    // one, which shows that the effects block exists, proves the other two present as well.
    auto Index = [&](uint32_t id) { return std::find(blocks.begin(), blocks.end(), id) - blocks.begin(); };
    EXPECT_LT(Index(rpCOLLISIONPLUGINID), Index(rpPVSPLUGINID));
    EXPECT_LT(Index(rpPVSPLUGINID), Index(rpMATFXPLUGINID));
    EXPECT_LT(Index(rpMATFXPLUGINID), (long)blocks.size());
    RpWorld *read = ReadWorld(first);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(RpPVSQuery(read));
    ASSERT_EQ(read->numAtomicSectors, 4);
    const RpWorldSector *s = read->atomicSectors;
    // Sectors whose indices differ by one are expected to see each other, while the pairs 0 and 2,
    // and 3 and 0, are not. The map therefore has to hold both kinds of answer after reading.
    EXPECT_TRUE(RpPVSWorldSectorVisible(&s[1], &s[0]));
    EXPECT_TRUE(RpPVSWorldSectorVisible(&s[1], &s[2]));
    EXPECT_FALSE(RpPVSWorldSectorVisible(&s[0], &s[2]));
    EXPECT_FALSE(RpPVSWorldSectorVisible(&s[3], &s[0]));
    EXPECT_TRUE(RpMatFXWorldSectorQueryEffects(&s[2]));
    EXPECT_FALSE(RpMatFXWorldSectorQueryEffects(&s[3]));
    EXPECT_EQ(read->pipeline.data, 7);
    // the toon skinning variant is not attached: its owner is told plain skinning
    EXPECT_EQ(s[0].pipeline.data, rpSKINTYPEGENERIC);
    ASSERT_NE(s[1].native, nullptr);
    EXPECT_EQ(memcmp(s[1].native->bytes, world->atomicSectors[1].native->bytes, 38), 0);
    // the sector's meshes index the world's list, not the sector's window
    EXPECT_EQ(s[1].mesh->meshes[0].material, read->matList.materials[1]);

    // a query visits exactly the triangles a brute-force box test finds (and maybe a few more)
    const RpWorldSector *q = &s[2];
    ASSERT_NE(q->collision, nullptr);
    // Upper corner first again: x runs from 2.5 to 3.5 beyond the sector's first vertex and z from
    // 1.5 to 2.5.
    RwBBox box = {{q->vertices[0].x + 3.5f, 1.0f, 2.5f}, {q->vertices[0].x + 2.5f, -1.0f, 1.5f}};
    Collect hits = {{0}, 0};
    RpCollisionTreeForAllBoxTriangles(q->collision, &box, CollectTriangle, &hits);
    // Without this limit a walk that simply returned every triangle would pass the loop below.
    // Fewer than a quarter of them shows that the tree leaves parts out.
    EXPECT_LT(hits.count, q->numTriangles / 4);
    for (RwInt32 t = 0; t < q->numTriangles; t++) {
        bool inside = false;
        for (int k = 0; k < 3; k++) {
            const RwV3d &v = q->vertices[q->triangles[t].vertIndex[k]];
            // One vertex within the x and z ranges is enough to demand the triangle; y is not
            // compared. A triangle that crosses the box with no vertex inside is not demanded, so
            // the check asks for no more than a correct walk must deliver.
            inside |= v.x >= box.inf.x && v.x <= box.sup.x && v.z >= box.inf.z && v.z <= box.sup.z;
        }
        if (!inside)
            continue;
        bool found = false;
        for (RwInt32 i = 0; i < hits.count; i++)
            found |= hits.hits[i] == t;
        EXPECT_TRUE(found) << "triangle " << t;
    }
    RpWorldDestroy(read);
    RpWorldDestroy(world);
}

// Checks block sizes and single words against the layouts by hand, since a writer and a reader
// that share the same mistake would still agree with each other.
TEST_F(PluginStream, LayoutEdgeCases)
{
    // a frame without a hierarchy: 0x100, its node id, 0
    RpClump *clump = KitSampleClump();
    Bytes b = WriteClump(clump);
    // Block 0 belongs to the root frame, which has the hierarchy, so nth = 1 is the first frame
    // without one.
    long child = FindHeader(b, rpHANIMPLUGINID, 1);
    ASSERT_GE(child, 0);
    EXPECT_EQ(Get32(b, (size_t)child + 4), 12u);
    EXPECT_EQ(Get32(b, (size_t)child + 12), 0x100u);
    EXPECT_EQ(Get32(b, (size_t)child + 16), 2u);
    EXPECT_EQ(Get32(b, (size_t)child + 20), 0u);
    // With a hierarchy the block has 20 fixed bytes, with the node count at offset 8, and then 12
    // bytes per node: 20 + 3 * 12 = 56.
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpHANIMPLUGINID, 0) + 4), 20u + 36);
    RpClumpDestroy(clump);

    // a skinned geometry of 4 vertices and 2 bones: 4 + 80 + 136 bytes
    RpGeometry *g = RpGeometryCreate(4, 2, rpGEOMETRYPOSITIONS);
    g->triangles[0] = {{0, 1, 2}, -1};
    g->triangles[1] = {{0, 2, 3}, -1};
    RpSkin *skin = RpSkinCreate(4, 2);
    // Only vertex 3 is bound to bone 1, at full weight, so that its index bytes can be recognised
    // in the stream further down.
    skin->boneIndices[4 * 3] = 1;
    skin->weights[4 * 3] = 1.0f;
    RpSkinGeometrySetSkin(g, skin);
    // one collision leaf: no splits, leaf 0 the root, 12 + 4T bytes
    RpCollisionGeometryBuildData(g);
    b = WriteGeometry(g);
    // 4 bytes of bone count, then 4 vertices with 4 index bytes and 16 weight bytes each (80),
    // then 2 bones with 68 bytes each (136): 220.
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpSKINPLUGINID) + 4), 220u);
    // Past the header (12), the bone count (4) and the indices of vertices 0 to 2 (12) come the
    // four index bytes of vertex 3. They are 1, 0, 0, 0, which is 1 as a little-endian word.
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpSKINPLUGINID) + 12 + 4 + 12), 1u);
    long col = Block(b, rpCOLLISIONPLUGINID);
    // col points at the body, so col - 8 is the size field. One leaf needs two leading words, one
    // leaf word and a map word for each of the 2 triangles: 20 bytes.
    EXPECT_EQ(Get32(b, (size_t)col - 8), 12u + 4 * 2);
    EXPECT_EQ(Get32(b, (size_t)col), 1u);
    // A leaf word holds its triangle count in the upper 16 bits and its first map entry in the
    // lower 16: two triangles from entry 0.
    EXPECT_EQ(Get32(b, (size_t)col + 8), (2u << 16) | 0);
    // meshes: 12 + 8 per mesh + 4 per index (the triangles have no material: no meshes)
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpMESHPLUGINID) + 4), 12u);
    RpGeometry *read = ReadGeometry(b);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->collision->numLeaves, 1);
    Collect hits = {{0}, 0};
    RwBBox anywhere = {{1, 1, 1}, {-1, -1, -1}};
    RpCollisionTreeForAllBoxTriangles(read->collision, &anywhere, CollectTriangle, &hits);
    EXPECT_EQ(hits.count, 2);
    RpGeometryDestroy(read);
    RpGeometryDestroy(g);

    g = KitSampleCube(1.0f);
    b = WriteGeometry(g);
    // The cube has 12 triangles, so 36 indices in two meshes: 12 + 16 + 144 = 172 bytes.
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpMESHPLUGINID) + 4), 12u + 8 * 2 + 4 * 36);
    // a native owner's meshes carry no indices
    g->flags |= rpGEOMETRYNATIVE;
    b = WriteGeometry(g);
    EXPECT_EQ(Get32(b, (size_t)FindHeader(b, rpMESHPLUGINID) + 4), 12u + 8 * 2);
    read = ReadGeometry(b);
    ASSERT_NE(read, nullptr);
    // The count is still stored and read although no indices follow, so code that walks a mesh
    // must look at the pointer and not only at numIndices.
    EXPECT_EQ(read->mesh->meshes[1].numIndices, 18u);
    EXPECT_EQ(read->mesh->meshes[1].indices, nullptr);
    EXPECT_EQ(read->mesh->meshes[1].material, read->matList.materials[1]);
    RpGeometryDestroy(read);

    // effect type 2: slot 0 the environment map, slot 1 of type 0 with no data
    RpMaterial *m = RpMaterialCreate();
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTENVMAP);
    RpMatFXMaterialSetupEnvMap(m, nullptr, nullptr, TRUE, 0.5f);
    b = WriteBytes([&](RwStream *s) { return RpMaterialStreamWrite(m, s) != nullptr; });
    long fx = Block(b, rpMATFXPLUGINID);
    // Six words: the effect type, the type of slot 0 with three words of its own at 8 to 16, and
    // the type of slot 1 at 20. With a null texture no texture chunk comes between the slots.
    EXPECT_EQ(Get32(b, (size_t)fx - 8), 4u + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(Get32(b, (size_t)fx + 4), 2u);
    EXPECT_EQ(Get32(b, (size_t)fx + 20), 0u);
    // a dual texture made without blend modes: source 5, destination 6
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTDUAL);
    EXPECT_EQ(RpMatFXMaterialGetSlot(m, rpMATFXSLOTDUAL)->srcBlend, 5);
    EXPECT_EQ(RpMatFXMaterialGetSlot(m, rpMATFXSLOTDUAL)->destBlend, 6);
    // Setting the dual effect replaced the environment map's slot, so there is nothing left to set
    // up and the call returns null.
    EXPECT_EQ(RpMatFXMaterialSetupEnvMap(m, nullptr, nullptr, TRUE, 1.0f), nullptr);
    // no effect: no block
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTNULL);
    b = WriteBytes([&](RwStream *s) { return RpMaterialStreamWrite(m, s) != nullptr; });
    EXPECT_EQ(FindHeader(b, rpMATFXPLUGINID), -1);
    RpMaterialDestroy(m);

    // pipeline ownership in 8 bytes, or the id alone in 4
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetGeometry(atomic, g);
    KitPipelineSetOwner(&atomic->pipeline, rpSKINPLUGINID, rpSKINTYPEMATFX);
    b = WriteAtomic(atomic);
    long owner = FindHeader(b, rpPIPELINEOWNERPLUGINID);
    EXPECT_EQ(Get32(b, (size_t)owner + 4), 8u);
    RpAtomic *a = ReadAtomic(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pipeline.data, rpSKINTYPEMATFX);
    RpAtomicDestroy(a);
    // This holds only while the ownership block is the first one in the atomic's Extension, so the
    // next line checks the id found there.
    long extension = owner - 12;
    ASSERT_EQ(Get32(b, (size_t)extension), (uint32_t)rwID_EXTENSION);
    // The block's own size is set here because Cut adjusts only the atomic at 0 and the Extension.
    // Offset 16 is the 12-byte header plus the plug-in id, so the cut removes just the data word.
    Set32(b, (size_t)owner + 4, 4);
    Cut(b, (size_t)owner + 16, 4, {0, extension});
    a = ReadAtomic(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pipeline.pluginID, (RwUInt32)rpSKINPLUGINID);
    // With the data word gone the owner is still known, and its data falls back to the generic
    // type.
    EXPECT_EQ(a->pipeline.data, rpSKINTYPEGENERIC);
    RpAtomicDestroy(a);
    RpAtomicDestroy(atomic);
    RpGeometryDestroy(g);
}

// Offset of the Extension chunk among the children of the chunk at 0.
static long TopExtension(const Bytes &b)
{
    // Steps from child to child and never into one, so the Extension chunks of nested chunks are
    // passed over. A plain search for the id could stop at one of those. The loop condition makes
    // sure a whole header is left to read.
    for (size_t at = 12; at + 12 <= b.size(); at += 12 + Get32(b, at + 4))
        if (Get32(b, at) == (uint32_t)rwID_EXTENSION)
            return (long)at;
    return -1;
}

TEST_F(PluginStream, BlocksInAnyOrderAndUnknownOnesSkipped)
{
    RpGeometry *g = KitSampleSkinnedCube(1.0f);
    Bytes b = WriteGeometry(g);
    // written in the order the plug-ins attach: skin before morph
    long skin = FindHeader(b, rpSKINPLUGINID), morph = FindHeader(b, rpMORPHPLUGINID);
    ASSERT_LT(skin, morph);
    // swap them and add a foreign block in front
    size_t morphSize = 12 + Get32(b, (size_t)morph + 4), skinSize = 12 + Get32(b, (size_t)skin + 4);
    // The two blocks must touch, because one erase below removes both as a single range.
    ASSERT_EQ((size_t)morph, (size_t)skin + skinSize);
    Bytes m(b.begin() + morph, b.begin() + morph + (long)morphSize), s(b.begin() + skin, b.begin() + skin + (long)skinSize);
    // Three words under a 12-byte header make 24 bytes. The swapped blocks keep their total
    // length, so 24 is also the whole growth of the stream.
    Bytes swapped = Chunk(0x7F7F, Words({1, 2, 3}));
    PutBytes(swapped, m);
    PutBytes(swapped, s);
    long extension = TopExtension(b);
    ASSERT_GE(extension, 0);
    ASSERT_LT(extension, skin);
    b.erase(b.begin() + skin, b.begin() + skin + (long)(morphSize + skinSize));
    b.insert(b.begin() + skin, swapped.begin(), swapped.end());
    // Both enclosing sizes must grow: the Extension's here and the geometry's, at offset 0, on the
    // next line. Otherwise the last 24 bytes would fall outside them.
    Set32(b, (size_t)extension + 4, Get32(b, (size_t)extension + 4) + 24);
    Set32(b, 4, Get32(b, 4) + 24);
    RpGeometry *read = ReadGeometry(b);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->skin->numBones, 3);
    EXPECT_EQ(read->numInterpolators, 2);
    // written back in registration order, without the foreign block
    EXPECT_EQ(WriteGeometry(read), WriteGeometry(g));
    RpGeometryDestroy(read);
    RpGeometryDestroy(g);
}

// Builds the older block by hand, as the writer puts skins in the geometry only, and appends it to
// an atomic whose geometry has no skin.
TEST_F(PluginStream, AtomicSkinIsReadIntoItsGeometryUnlessItHasOne)
{
    RpGeometry *g = KitSampleCube(1.0f);
    RpAtomic *atomic = RpAtomicCreate();
    RpAtomicSetGeometry(atomic, g);
    Bytes b = WriteAtomic(atomic);
    // the older atomic form: bone count, 4 ignored, V x 4 indices, V x 4 weights, per bone 12 ignored + matrix
    Bytes block = Words({2, 0});
    // Each word holds the four index bytes of a vertex. Shifting by 8 sets the second byte, so
    // vertex 3 gets 0, 1, 0, 0: bone 0 in its first place and bone 1 in its second, each weighted
    // 0.5 by the next loop.
    for (int v = 0; v < 8; v++)
        Put32(b.empty() ? block : block, (uint32_t)(v & 1) << 8);
    for (int v = 0; v < 8; v++)
        for (int k = 0; k < 4; k++)
            PutF(block, k == 0 ? 0.5f : k == 1 ? 0.5f : 0.0f);
    for (int bone = 0; bone < 2; bone++) {
        PutBytes(block, Bytes(12, 0));
        // Element 12 is the x of the matrix's position row. It receives the bone's number, so bone
        // 1 must come back with pos.x = 1; had the 12 ignored bytes not been skipped, the value
        // would land elsewhere.
        for (int k = 0; k < 16; k++)
            PutF(block, k == 12 ? (float)bone : 0.0f);
    }
    ASSERT_EQ(block.size(), 8u + 20 * 8 + 76 * 2);
    // Counts back from the end: the atomic's Extension is the last chunk and holds a single
    // 16-byte block. Bytes added at the end of the stream therefore belong to it once the sizes
    // have grown.
    long extension = (long)b.size() - 12 - 16;
    ASSERT_EQ(Get32(b, (size_t)extension), (uint32_t)rwID_EXTENSION);
    Bytes sub = Chunk(rpSKINPLUGINID, block);
    b.insert(b.end(), sub.begin(), sub.end());
    Set32(b, (size_t)extension + 4, Get32(b, (size_t)extension + 4) + (uint32_t)sub.size());
    Set32(b, 4, Get32(b, 4) + (uint32_t)sub.size());
    RpAtomic *read = ReadAtomic(b);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->geometry->skin, nullptr);
    EXPECT_EQ(read->geometry->skin->numBones, 2);
    EXPECT_EQ(read->geometry->skin->boneIndices[4 * 3 + 1], 1);
    EXPECT_FLOAT_EQ(read->geometry->skin->inverseMatrices[1].pos.x, 1.0f);
    // written back as the geometry's block only
    Bytes again = WriteAtomic(read);
    EXPECT_GE(FindHeader(again, rpSKINPLUGINID), 0);
    // The geometry is stored ahead of the atomic's own Extension, so a skin block in front of the
    // effects block is the geometry's.
    EXPECT_LT(FindHeader(again, rpSKINPLUGINID), FindHeader(again, rpMATFXPLUGINID));
    RpAtomicDestroy(read);
    // a bone index beyond the bone count refuses the atomic
    block[8 + 4 * 2] = 2;
    Bytes bad = b;
    // The block is the tail of the stream, so it can be overwritten in place without touching any
    // size.
    memcpy(bad.data() + bad.size() - block.size(), block.data(), block.size());
    EXPECT_EQ(ReadAtomic(bad), nullptr);
    RpAtomicDestroy(atomic);
    RpGeometryDestroy(g);
}

namespace {

struct HostileBlock {
    const char *what;
    const char *reader;   // "clump" (the rich clump) or "world"
    // Edits a fresh copy of the stream in place.
    std::function<void(Bytes &)> spoil;
};

Bytes RichClumpBytes()
{
    RpClump *clump = KitSampleRichClump();
    Bytes b = WriteClump(clump);
    RpClumpDestroy(clump);
    return b;
}

Bytes WorldBytes()
{
    const FuzzReader *reader = FuzzFindReader("world");
    // Uses the seed of the same fuzz reader that later reads the spoilt bytes, so the two agree on
    // the format.
    return WriteBytes([&](RwStream *s) { return reader->seed(s) != 0; });
}

size_t At(const Bytes &b, uint32_t id, size_t offset, int nth = 0)
{
    long body = Block(b, id, nth);
    // ASSERT cannot be used in a function that returns a value, so a missing block is recorded as
    // a failure here and the id is printed in hex.
    EXPECT_GE(body, 0) << std::hex << id;
    return body < 0 ? 0 : (size_t)body + offset;
}

} // namespace

TEST_F(PluginStream, HostileBlocksAreRefused)
{
    // Level-of-detail and native blocks wrap their data in a Struct, so their fields start at S
    // within the body.
    const uint32_t S = 12;   // a Struct header inside a block
    // Offsets count from the block's body; "- 8" reaches its size field. The clump's collision
    // tree has 3 splits of 16 bytes from offset 8, then 4 leaf words, then the map. So (3 << 16) |
    // 10 in the last leaf asks for entries 10 to 12 of a map that ends at 11. An entry of 0x10001
    // would pass as triangle 1 if cut to 16 bits. The world's tree has one split, so its map
    // starts at 8 + 16 + 8.
    const HostileBlock cases[] = {
        {"hierarchy version 0x101", "clump", [](Bytes &b) { Set32(b, At(b, rpHANIMPLUGINID, 0), 0x101); }},
        {"hierarchy node count huge", "clump", [](Bytes &b) { Set32(b, At(b, rpHANIMPLUGINID, 8), 0x10000000); }},
        {"hierarchy node count negative", "clump", [](Bytes &b) { Set32(b, At(b, rpHANIMPLUGINID, 8), 0xFFFFFFFF); }},
        {"hierarchy node index beyond", "clump", [](Bytes &b) { Set32(b, At(b, rpHANIMPLUGINID, 20 + 12 + 4), 3); }},
        {"hierarchy node index negative", "clump", [](Bytes &b) { Set32(b, At(b, rpHANIMPLUGINID, 20 + 4), 0xFFFFFFFF); }},
        {"skin bone count beyond the block", "clump", [](Bytes &b) { Set32(b, At(b, rpSKINPLUGINID, 0), 200); }},
        {"skin bone count negative", "clump", [](Bytes &b) { Set32(b, At(b, rpSKINPLUGINID, 0), 0x80000000); }},
        {"skin bone index beyond", "clump", [](Bytes &b) { b[At(b, rpSKINPLUGINID, 4 + 4 * 6 + 1)] = 3; }},
        {"morph start target beyond", "clump", [](Bytes &b) { Set32(b, At(b, rpMORPHPLUGINID, 4 + 4), 2); }},
        {"morph end target negative", "clump", [](Bytes &b) { Set32(b, At(b, rpMORPHPLUGINID, 4 + 8), 0xFFFFFFFF); }},
        {"morph next beyond", "clump", [](Bytes &b) { Set32(b, At(b, rpMORPHPLUGINID, 4 + 16), 2); }},
        {"morph count huge", "clump", [](Bytes &b) { Set32(b, At(b, rpMORPHPLUGINID, 0), 0x40000000); }},
        {"level-of-detail own slot 10", "clump", [S](Bytes &b) { Set32(b, At(b, rpLODPLUGINID, S + 20), 10); }},
        {"level-of-detail slot without geometry", "clump", [S](Bytes &b) { Set32(b, At(b, rpLODPLUGINID, S + 24 + 4 * 7), 1); }},
        {"level-of-detail Struct short", "clump", [](Bytes &b) { Set32(b, At(b, rpLODPLUGINID, 4), 60); }},
        {"collision no leaves", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 0), 0); }},
        {"collision leaves beyond the block", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 0), 5000); }},
        {"collision axis 12", "clump", [](Bytes &b) { b[At(b, rpCOLLISIONPLUGINID, 8 + 2)] = 12; }},
        {"collision child type 3", "clump", [](Bytes &b) { b[At(b, rpCOLLISIONPLUGINID, 8)] = 3; }},
        {"collision split points back", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 16), (4u << 16) | 0x0202); Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 16 + 4), 0); }},
        {"collision split reached twice", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 4), (1u << 16) | 1); }},
        {"collision leaf index beyond", "clump", [](Bytes &b) { b[At(b, rpCOLLISIONPLUGINID, 8 + 16 + 4)] = 9; }},
        {"collision leaf range beyond the map", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 48 + 12), (3u << 16) | 10); }},
        {"collision map entry beyond the triangles", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 48 + 16), 12); }},
        {"collision map entry above 16 bits", "clump", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 48 + 16), 0x10001); }},
        {"effect type 5", "clump", [](Bytes &b) { Set32(b, At(b, rpMATFXPLUGINID, 0), 5); }},
        {"effect type 0 stored", "clump", [](Bytes &b) { Set32(b, At(b, rpMATFXPLUGINID, 0), 0); }},
        {"effect slot type 3", "clump", [](Bytes &b) { Set32(b, At(b, rpMATFXPLUGINID, 4), 3); }},
        {"effect texture flag cleared before its chunk", "clump", [](Bytes &b) { Set32(b, At(b, rpMATFXPLUGINID, 16), 0); Set32(b, At(b, rpMATFXPLUGINID, 20), 0x7777); }},
        {"mesh material beyond the list", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 16), 2); }},
        {"mesh vertex beyond", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 20), 8); }},
        {"mesh index total beyond the meshes", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 8), 37); }},
        {"mesh index count beyond the total", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 12), 0x40000000); }},
        {"mesh count huge", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 4), 0x20000000); }},
        {"mesh flags 2", "clump", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 0), 2); }},
        {"native platform 9", "clump", [S](Bytes &b) { Set32(b, At(b, rpNATIVEDATAPLUGINID, S), 9); }},
        {"native header beyond the Struct", "clump", [S](Bytes &b) { Set32(b, At(b, rpNATIVEDATAPLUGINID, S + 4), 100); }},
        {"native Struct beyond the block", "clump", [](Bytes &b) { Set32(b, At(b, rpNATIVEDATAPLUGINID, 4), 27); }},
        {"pipeline block of 6 bytes", "clump", [](Bytes &b) { Set32(b, At(b, rpPIPELINEOWNERPLUGINID, 0) - 8, 6); }},
        {"block larger than its Extension", "clump", [](Bytes &b) { Set32(b, At(b, rpMORPHPLUGINID, 0) - 8, 0x7FFFFFF0); }},
        {"visibility sector id beyond", "world", [](Bytes &b) { Set32(b, At(b, rpPVSPLUGINID, 0), 4); }},
        {"visibility sector id negative", "world", [](Bytes &b) { Set32(b, At(b, rpPVSPLUGINID, 0), 0xFFFFFFFF); }},
        {"visibility map beyond the block", "world", [](Bytes &b) { Set32(b, At(b, rpPVSPLUGINID, 4), 0x7FFFFFFF); }},
        {"sector collision map beyond the sector", "world", [](Bytes &b) { Set32(b, At(b, rpCOLLISIONPLUGINID, 8 + 16 * 1 + 4 * 2), 200); }},
        {"sector mesh vertex beyond", "world", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 20), 100); }},
        {"sector mesh material beyond the world's list", "world", [](Bytes &b) { Set32(b, At(b, rpMESHPLUGINID, 16), 2); }},
        {"sector native platform 0", "world", [S](Bytes &b) { Set32(b, At(b, rpNATIVEDATAPLUGINID, S), 0); }},
        {"world pipeline block of 2 bytes", "world", [](Bytes &b) { Set32(b, At(b, rpPIPELINEOWNERPLUGINID, 0) - 8, 2); }},
    };
    // Both streams are made once, and every case spoils its own copy, so no case sees another's
    // damage.
    const Bytes clump = RichClumpBytes(), world = WorldBytes();
    ASSERT_FALSE(clump.empty());
    ASSERT_FALSE(world.empty());
    for (const HostileBlock &c : cases) {
        bool isClump = strcmp(c.reader, "clump") == 0;
        Bytes b = isClump ? clump : world;
        c.spoil(b);
        // A case that writes the value already there would test nothing, so the bytes must really
        // differ.
        ASSERT_NE(b, isClump ? clump : world) << c.what;
        // The heap block has exactly the stream's size, whereas a vector may own more. A reader
        // that runs past the end leaves the allocation, where a memory checker can report it.
        uint8_t *copy = (uint8_t *)malloc(b.size());
        memcpy(copy, b.data(), b.size());
        // Clears what an earlier case left behind, so the message required below must come from
        // this read. A refusal without a message counts as a failure too.
        RwStreamClearError();
        EXPECT_FALSE(FuzzReadBytes(FuzzFindReader(c.reader), copy, b.size())) << c.what;
        EXPECT_STRNE(RwStreamGetLastError(), "") << c.what;
        free(copy);
    }
}
