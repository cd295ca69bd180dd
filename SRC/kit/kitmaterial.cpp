// kitmaterial.cpp -- materials, material lists and meshes built from triangles.
#include "kitmaterial.h"
#include "kittexdict.h"

#include <string.h>

// Keeps reference-counted materials, the lists that share them, and the meshes that group
// triangles by material. A material starts with one reference, and its texture and effects go when
// the last one is dropped. Lists hold a reference for each entry and store repeated materials in a
// stream as back references, so sharing survives a write and a read. Mesh building walks the
// triangles twice, first to count them per material, then to write their indices into one block
// behind the header. The meshes borrow the list's material pointers, so those materials must
// outlive them.
enum { kitMATERIALSTRUCTSIZE = 28 };

// The caller owns the first reference. Texture and effects start as null through the zeroed
// allocation.
RpMaterial *RpMaterialCreate(void)
{
    RpMaterial *material = (RpMaterial *)RwCalloc(1, sizeof(RpMaterial));
    if (!material)
        return nullptr;
    material->color = {255, 255, 255, 255};
    material->surfaceProps = {1.0f, 1.0f, 1.0f};
    material->refCount = 1;
    return material;
}

RwBool RpMaterialDestroy(RpMaterial *material)
{
    if (!material)
        return FALSE;
    // While other holders remain, the call still returns TRUE and releases nothing.
    if (--material->refCount > 0)
        return TRUE;
    if (material->texture)
        RwTextureDestroy(material->texture);
    RpMatFXMaterialDataDestroy(material->matfx);
    RwFree(material);
    return TRUE;
}

RpMaterial *RpMaterialAddRef(RpMaterial *material)
{
    material->refCount++;
    return material;
}

RpMaterial *RpMaterialSetTexture(RpMaterial *material, RwTexture *texture)
{
    // The new texture is referenced before the old one is released, so setting the texture the
    // material already has cannot free it in between.
    if (texture)
        RwTextureAddRef(texture);
    if (material->texture)
        RwTextureDestroy(material->texture);
    material->texture = texture;
    return material;
}

// The Struct chunk's bytes as they lie in the stream: 16 bytes up to and including textured, then
// 12 of surface properties.
struct MaterialStruct {
    RwInt32 flags;
    RwRGBA color;
    RwInt32 reserved;
    RwInt32 textured;
    RwSurfaceProperties surfaceProps;
};
static_assert(sizeof(MaterialStruct) == kitMATERIALSTRUCTSIZE, "material Struct is 28 bytes");

RpMaterial *RpMaterialStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    MaterialStruct s;
    RwUInt32 length = 0;
    RpMaterial *material = nullptr;
    // The material is created once the Struct has been read, so ok being true from here on also
    // means material is not null.
    RwBool ok = KitStreamReadStruct(stream, &s, sizeof(s), &length, "material") && (material = RpMaterialCreate());
    if (ok) {
        material->color = s.color;
        // Surface properties begin at byte 16. A Struct of 16 bytes or fewer has none, and the
        // material keeps the 1.0 values from RpMaterialCreate.
        if (length > 16)
            material->surfaceProps = s.surfaceProps;
        if (s.textured) {
            ok = RwStreamFindChunk(stream, rwID_TEXTURE, nullptr, nullptr);
            if (!ok)
                RwStreamError("material: Texture chunk missing");
            ok = ok && KitTextureStreamRead(stream, &material->texture);
        }
    }
    ok = ok && KitStreamReadExtension(stream, kitOWNERMATERIAL, material);
    // Destroying the half-read material also releases a texture or effects it had already been
    // given.
    if (!ok && material) {
        RpMaterialDestroy(material);
        material = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return material;
}

const RpMaterial *RpMaterialStreamWrite(const RpMaterial *material, RwStream *stream)
{
    if (!material || !stream)
        return nullptr;
    MaterialStruct s = {0, material->color, 0, material->texture != nullptr, material->surfaceProps};
    // The order is Struct, Texture if there is one, then extension, as RpMaterialStreamRead
    // expects. The outer chunk is ended last, after all its contents.
    size_t chunk = KitStreamBeginChunk(stream, rwID_MATERIAL);
    RwBool ok = KitStreamWriteStruct(stream, &s, sizeof(s));
    if (ok && material->texture)
        ok = RwTextureStreamWrite(material->texture, stream) != nullptr;
    ok = ok && KitStreamWriteExtension(stream, kitOWNERMATERIAL, material) && KitStreamEndChunk(stream, chunk);
    return ok ? material : nullptr;
}

// ---- material lists ----

RwBool KitMaterialListAppend(RpMaterialList *list, RpMaterial *material)
{
    // A new array one entry longer is filled before the old one is freed, so a failed allocation
    // leaves the list as it was. Each append copies the whole array.
    RpMaterial **materials = (RpMaterial **)RwMalloc(sizeof(RpMaterial *) * (size_t)(list->numMaterials + 1));
    if (!materials)
        return FALSE;
    if (list->numMaterials)
        memcpy(materials, list->materials, sizeof(RpMaterial *) * (size_t)list->numMaterials);
    RwFree(list->materials);
    // The list takes its own reference and the caller keeps the one it had.
    materials[list->numMaterials++] = RpMaterialAddRef(material);
    list->materials = materials;
    return TRUE;
}

void KitMaterialListForAll(const RpMaterialList *list, RpMaterialCallBack callback, void *data)
{
    // A null list or callback fails the loop condition at once, so the call then does nothing.
    for (RwInt32 i = 0; list && callback && i < list->numMaterials; i++)
        if (!callback(list->materials[i], data))
            break;
}

void KitMaterialListDeinitialise(RpMaterialList *list)
{
    for (RwInt32 i = 0; i < list->numMaterials; i++)
        RpMaterialDestroy(list->materials[i]);
    RwFree(list->materials);
    // The list is left empty, so it can be filled again by an append or a read.
    list->materials = nullptr;
    list->numMaterials = 0;
}

// The Struct holds a count and one number per entry: -1 for a new material whose chunk follows, or
// the index of an earlier entry to share. Entries -1, -1, 0 are followed by two Material chunks,
// and the third entry is the first material again. On failure the list is emptied.
RwBool KitMaterialListStreamRead(RwStream *stream, RpMaterialList *list)
{
    if (!RwStreamFindChunk(stream, rwID_MATLIST, nullptr, nullptr)) {
        RwStreamError("material list missing");
        return FALSE;
    }
    size_t outer = KitStreamEnter(stream);
    RwBool ok = RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr);
    RwInt32 count = 0;
    const RwInt32 *entries = nullptr;
    if (ok) {
        size_t inner = KitStreamEnter(stream);
        ok = KitStreamReadExact(stream, &count, 4, "material list");
        // each new material takes at least 36 bytes of chunks after the Struct
        if (ok && (count < 0 || !KitStreamFits(stream, (uint64_t)count, 4, "material list entries"))) {
            RwStreamError("material list: %d entries refused", (int)count);
            ok = FALSE;
        }
        // The numbers are not copied: this points into the stream's own data, which is read below
        // after the position has moved past the Struct.
        entries = (const RwInt32 *)(stream->data + stream->position);
        KitStreamLeave(stream, inner, ok);
    } else {
        RwStreamError("material list: no Struct chunk");
    }
    // An empty list still asks for one pointer, so a null result means that the allocation failed
    // and not that count was 0.
    if (ok)
        ok = (list->materials = (RpMaterial **)RwCalloc((size_t)(count ? count : 1), sizeof(RpMaterial *))) != nullptr;
    for (RwInt32 i = 0; ok && i < count; i++) {
        RwInt32 entry;
        // Copied bytewise because the entries need not be aligned for a 32-bit read.
        memcpy(&entry, entries + i, 4);
        RpMaterial *material = nullptr;
        if (entry == -1) {
            if (RwStreamFindChunk(stream, rwID_MATERIAL, nullptr, nullptr))
                material = RpMaterialStreamRead(stream);
            else
                RwStreamError("material list: material %d of %d missing", (int)i, (int)count);
        } else if (entry >= 0 && entry < i) {
            // The index is below i, so it names an entry that is already loaded; an entry naming
            // itself or a later one is refused.
            material = RpMaterialAddRef(list->materials[entry]);
        } else {
            RwStreamError("material list: entry %d refers to %d", (int)i, (int)entry);
        }
        ok = material != nullptr;
        // The count grows with each stored entry, so a failure at entry 3 makes the clean-up
        // release entries 0 to 2. Back references agree with positions because the list started
        // empty.
        if (ok)
            list->materials[list->numMaterials++] = material;
    }
    if (!ok)
        KitMaterialListDeinitialise(list);
    KitStreamLeave(stream, outer, ok);
    return ok;
}

RwBool KitMaterialListStreamWrite(const RpMaterialList *list, RwStream *stream)
{
    RwInt32 count = list->numMaterials;
    size_t chunk = KitStreamBeginChunk(stream, rwID_MATLIST);
    size_t body = KitStreamBeginChunk(stream, rwID_STRUCT);
    RwBool ok = RwStreamWrite(stream, &count, 4) != nullptr;
    for (RwInt32 i = 0; ok && i < count; i++) {
        RwInt32 entry = -1;
        // The search runs backwards and stops at the nearest earlier match. The list A, B, A, A is
        // written as -1, -1, 0, 2, and the reader follows 2 to the same A.
        for (RwInt32 j = i - 1; j >= 0 && entry < 0; j--)
            if (list->materials[j] == list->materials[i])
                entry = j;
        ok = RwStreamWrite(stream, &entry, 4) != nullptr;
    }
    ok = ok && KitStreamEndChunk(stream, body);
    for (RwInt32 i = 0; ok && i < count; i++) {
        // A material is written at its first place in the list, which gives one Material chunk for
        // each -1 above.
        RwBool earlier = FALSE;
        for (RwInt32 j = 0; j < i; j++)
            earlier |= list->materials[j] == list->materials[i];
        if (!earlier)
            ok = RpMaterialStreamWrite(list->materials[i], stream) != nullptr;
    }
    return ok && KitStreamEndChunk(stream, chunk);
}

// ---- meshes ----

// A triangle material's slot: its place in the list, or numMaterials for no
// material or one outside the list.
static inline RwUInt32 MeshSlot(RwInt16 matIndex, RwUInt32 base, RwUInt32 numMaterials)
{
    // The sum is unsigned, so a negative total wraps to a large number and fails the range test.
    // With 6 materials and base 2, index 1 gives slot 3, while index 4 and index -1 both give slot
    // 6.
    RwUInt32 m = base + (RwUInt32)matIndex;
    return matIndex >= 0 && m < numMaterials ? m : numMaterials;
}

// On a little-endian machine the record's last two bytes are the top 16 bits of the word; the
// casts restore the sign.
static inline RwInt16 TriangleMaterial(uint64_t record) { return (RwInt16)(RwUInt16)(record >> 48); }

// Whether the four triangle records from records all have material key.
static inline RwBool RunOfFour(const uint64_t *records, RwInt16 key)
{
    // Each XOR is 0 when the material equals key, so one test of the combined bits covers all
    // four.
    return !((TriangleMaterial(records[0]) ^ key) | (TriangleMaterial(records[1]) ^ key) |
             (TriangleMaterial(records[2]) ^ key) | (TriangleMaterial(records[3]) ^ key));
}

RpMeshHeader *KitMeshBuild(const RpTriangle *triangles, RwInt32 numTriangles, RwInt32 base, const RpMaterialList *list,
                           RwUInt32 flags)
{
    static_assert(sizeof(RpTriangle) == 8, "a triangle record is one 64-bit word, material last");
    // Triangles come in runs of one material: both walks keep the run's
    // material and count (or write position) at hand, take four triangles at
    // once while the run lasts, and look a slot up only where a run ends. Per
    // slot: its triangle count, then where its next indices go.
    RwUInt32 numMaterials = list->numMaterials > 0 ? (RwUInt32)list->numMaterials : 0, slots = numMaterials + 1;
    // One allocation holds the counts and, behind them, the cursors. The odd-slot padding aligns
    // the pointers: with 2 materials there are 3 slots, the counts take 12 bytes, and 8-byte
    // pointers start at byte 16. The extra element leaves room for that gap.
    RwUInt32 *counts = (RwUInt32 *)RwCalloc(slots + 1, sizeof(RwUInt32) + sizeof(RwImVertexIndex *));
    if (!counts)
        return nullptr;
    RwImVertexIndex **cursors = (RwImVertexIndex **)(void *)(counts + slots + (slots & 1));
    const uint64_t *records = (const uint64_t *)(const void *)triangles;
    size_t count = numTriangles > 0 ? (size_t)numTriangles : 0;
    RwInt16 key = count ? TriangleMaterial(records[0]) : 0;
    RwUInt32 run = 0;
    for (size_t i = 0; i < count; i += 4) {
        size_t end = i + 4 <= count ? i + 4 : count;
        // The length test comes first because RunOfFour reads four records; a shorter tail goes
        // through the loop below.
        if (end == i + 4 && RunOfFour(records + i, key)) {
            run += 4;
            continue;
        }
        for (size_t k = i; k < end; k++) {
            RwInt16 m = TriangleMaterial(records[k]);
            if (m != key) {
                // For materials 0, 0, 1, 1 the run of 2 is added to slot 0 here, and the run of 1s
                // is carried into the next group.
                counts[MeshSlot(key, (RwUInt32)base, numMaterials)] += run;
                key = m, run = 0;
            }
            run++;
        }
    }
    // No change of material follows the last run, so it is added here. With no triangles this adds
    // 0.
    counts[MeshSlot(key, (RwUInt32)base, numMaterials)] += run;
    RwUInt32 used = 0, total = 0;
    for (RwUInt32 m = 0; m < numMaterials; m++) {
        used += counts[m] != 0;
        total += 3 * counts[m];
    }
    // Each triangle is written as its whole 8-byte record, the next one
    // starting 6 bytes on, so each slot's indices are followed by one spare
    // index that the last record's material lands in. The triangles without a
    // material go to a scratch slot at the end.
    size_t bytes = sizeof(RpMeshHeader) + sizeof(RpMesh) * used +
                   sizeof(RwImVertexIndex) * (total + used + 3 * (size_t)counts[numMaterials] + 1);
    // Two triangles of material 0, one of material 1 and one without give 9 + 2 + 3 + 1 = 15
    // indices: slot 0 starts at 0, slot 1 at 7 and the scratch slot at 11.
    RpMeshHeader *header = (RpMeshHeader *)RwMalloc(bytes);
    if (!header) {
        RwFree(counts);
        return nullptr;
    }
    header->flags = flags & 1;
    header->numMeshes = used;
    header->totalIndicesInMesh = total;
    header->meshes = (RpMesh *)(header + 1);
    header->stripIndices = 0;
    RwImVertexIndex *indices = (RwImVertexIndex *)(header->meshes + used);
    RwUInt32 n = 0;
    for (RwUInt32 m = 0; m < slots; m++) {
        // An empty slot's cursor equals the next slot's start, but no triangle is written through
        // it.
        cursors[m] = indices;
        if (!counts[m])
            continue;
        if (m < numMaterials) {
            header->meshes[n].indices = indices;
            header->meshes[n].numIndices = 3 * counts[m];
            header->meshes[n].material = list->materials[m];
            n++;
        }
        indices += 3 * counts[m] + 1;
    }
    key = count ? TriangleMaterial(records[0]) : 0;
    RwUInt32 slot = MeshSlot(key, (RwUInt32)base, numMaterials);
    RwImVertexIndex *out = cursors[slot];
    for (size_t i = 0; i < count; i += 4) {
        size_t end = i + 4 <= count ? i + 4 : count;
        if (end == i + 4 && RunOfFour(records + i, key)) {
            // The records must go out in ascending order: each one overwrites the material that
            // the one before left in its fourth index.
            for (int k = 0; k < 4; k++)
                memcpy(out + 3 * k, &records[i + k], 8);
            out += 12;
            continue;
        }
        for (size_t k = i; k < end; k++) {
            uint64_t record = records[k];
            if (TriangleMaterial(record) != key) {
                // The position is saved because the material may come back: in 0, 1, 0 the third
                // triangle continues behind the first.
                cursors[slot] = out;
                key = TriangleMaterial(record);
                slot = MeshSlot(key, (RwUInt32)base, numMaterials);
                out = cursors[slot];
            }
            memcpy(out, &record, 8);
            out += 3;
        }
    }
    RwFree(counts);
    return header;
}

// One free covers the header, the meshes and the indices, which share a block. No material
// reference is dropped, since building took none.
void KitMeshDestroy(RpMeshHeader *mesh) { RwFree(mesh); }
