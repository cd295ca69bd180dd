// kitworld.cpp -- worlds and their chunks. A world's storage is one block
// sized from the totals in its Struct; sectors take their arrays from it in
// file order, so a sector that asks for more than is left is refused. The
// sector tree is read and written with an explicit stack, never recursion.
#include "kitworld.h"
#include "kitcamera.h"
#include "kitclump.h"
#include "kitlight.h"

#include <string.h>

// Builds, destroys, reads and writes worlds, and keeps the lists of cameras, lights and clumps in
// them. KitWorldCreate lays out the memory, KitWorldTakeSector and KitWorldTakePlane hand out
// records from it by advancing the counters kept here, and KitWorldFinish must follow once the
// sectors are filled, to derive the bounds and the meshes. RpWorldStreamRead drives these in that
// order and destroys the partial world on failure. RpWorldStreamWrite walks the finished tree
// twice, first for the totals and then for the chunks. Membership is separate: Join and Leave
// relink nodes embedded in the member objects.
struct WorldStorage {
    // The array pointers stay null in a native world, and KitWorldTakeSector tests vertices to
    // tell the two cases apart.
    RwV3d *vertices;
    RpVertexNormal *normals;
    RwRGBA *preLitLum;
    RwTexCoords *texCoords[rwMAXTEXTURECOORDS];
    RpTriangle *triangles;
    RwUInt8 *collision;
    // How much has been handed out so far, so each count is also the index of the next free
    // element. usedCollision counts bytes and is only a budget, since collision data is allocated
    // per sector.
    RwInt32 usedVertices, usedTriangles, usedPlanes, usedSectors, usedCollision;
};

// Rounds up to a multiple of 16, so 60 becomes 64 and 64 stays 64. The sizes and the pointer steps
// in KitWorldCreate must both go through it, or the arrays would overlap.
static size_t Align(size_t n) { return (n + 15) & ~(size_t)15; }

// Returns a world with no sectors taken, no root and no materials, or null for refused counts or
// lack of memory. At least one atomic sector is required, while zero planes, vertices or triangles
// are allowed.
RpWorld *KitWorldCreate(RwInt32 numPlaneSectors, RwInt32 numAtomicSectors, RwInt32 numVertices, RwInt32 numTriangles,
                        RwUInt32 format)
{
    // The set count is checked against the maximum because both the storage header and each sector
    // hold a fixed array of that many pointers.
    RwInt32 sets = KitFormatTexCoordSets(format);
    if (numPlaneSectors < 0 || numAtomicSectors < 1 || numVertices < 0 || numTriangles < 0 || sets > rwMAXTEXTURECOORDS)
        return nullptr;
    // A native world reserves no array space here, but its vertex and triangle totals are still
    // recorded and still limit what sectors may take.
    RwBool native = (format & rpGEOMETRYNATIVE) != 0;
    size_t v = native ? 0 : (size_t)numVertices, t = native ? 0 : (size_t)numTriangles;
    // Bytes per region, in block order: header, planes, atomic sectors, per-vertex arrays, texture
    // coordinates, triangles. With 5 vertices, normals, no prelit colours, one set and 3 triangles
    // the last three are 64 + 32, 48 and 32.
    size_t sizes[6] = {
        Align(sizeof(WorldStorage)),
        Align(sizeof(RpPlaneSector) * (size_t)numPlaneSectors),
        Align(sizeof(RpWorldSector) * (size_t)numAtomicSectors),
        Align(12 * v) + ((format & rpGEOMETRYNORMALS) ? Align(4 * v) : 0) + ((format & rpGEOMETRYPRELIT) ? Align(4 * v) : 0),
        Align(8 * v) * (size_t)sets,
        Align(8 * t),
    };
    size_t total = 0;
    for (size_t s : sizes)
        total += s;
    RpWorld *world = (RpWorld *)RwCalloc(1, sizeof(RpWorld));
    RwUInt8 *block = (RwUInt8 *)RwMalloc(total);
    // Either allocation may have failed alone, so both pointers are released.
    if (!world || !block) {
        RwFree(world);
        RwFree(block);
        return nullptr;
    }
    // sector records and the storage header are zeroed; the arrays are filled by their owners
    memset(block, 0, sizes[0] + sizes[1] + sizes[2]);
    WorldStorage *store = (WorldStorage *)block;
    world->storage = block;
    world->planeSectors = (RpPlaneSector *)(block + sizes[0]);
    world->atomicSectors = (RpWorldSector *)(block + sizes[0] + sizes[1]);
    // The arrays start after the zeroed records. From here p must advance by the same aligned
    // steps that were summed in sizes, or the last array would run past the block.
    RwUInt8 *p = block + sizes[0] + sizes[1] + sizes[2];
    if (!native) {
        store->vertices = (RwV3d *)p, p += Align(12 * v);
        if (format & rpGEOMETRYNORMALS)
            store->normals = (RpVertexNormal *)p, p += Align(4 * v);
        if (format & rpGEOMETRYPRELIT)
            store->preLitLum = (RwRGBA *)p, p += Align(4 * v);
        for (RwInt32 i = 0; i < sets; i++)
            store->texCoords[i] = (RwTexCoords *)p, p += Align(8 * v);
        store->triangles = (RpTriangle *)p;
    }
    world->flags = KitFormatKeptFlags(format, sets);
    world->numTexCoordSets = sets;
    world->surfaceProps = {1.0f, 1.0f, 1.0f};
    world->numPlaneSectors = numPlaneSectors;
    world->numAtomicSectors = numAtomicSectors;
    world->numVertices = numVertices;
    world->numTriangles = numTriangles;
    return world;
}

// Hands out the next sector record with its slices of the shared arrays, or null when the totals
// would be exceeded. The sector belongs to the world's storage and must not be freed by itself.
RpWorldSector *KitWorldTakeSector(RpWorld *world, RwInt32 numVertices, RwInt32 numTriangles)
{
    WorldStorage *store = (WorldStorage *)world->storage;
    // Comparing with what is left, not adding to what is used, keeps a huge count from
    // overflowing. With 100 vertices in total and 60 used, 40 are granted and 41 refused.
    if (store->usedSectors >= world->numAtomicSectors || numVertices < 0 || numTriangles < 0 ||
        numVertices > world->numVertices - store->usedVertices ||
        numTriangles > world->numTriangles - store->usedTriangles)
        return nullptr;
    RpWorldSector *sector = &world->atomicSectors[store->usedSectors++];
    sector->type = rpSECTORATOMIC;
    sector->world = world;
    sector->numVertices = numVertices;
    sector->numTriangles = numTriangles;
    // A sector without vertices keeps null array pointers from the zeroed record, and so does one
    // in a native world. Readers and writers use those nulls to skip the arrays.
    if (store->vertices && numVertices) {
        RwInt32 at = store->usedVertices;
        sector->vertices = store->vertices + at;
        sector->normals = store->normals ? store->normals + at : nullptr;
        sector->preLitLum = store->preLitLum ? store->preLitLum + at : nullptr;
        for (RwInt32 i = 0; i < world->numTexCoordSets; i++)
            sector->texCoords[i] = store->texCoords[i] + at;
    }
    if (store->vertices && numTriangles)
        sector->triangles = store->triangles + store->usedTriangles;
    // Advanced for native sectors too, so the totals are enforced even where no arrays exist.
    store->usedVertices += numVertices;
    store->usedTriangles += numTriangles;
    return sector;
}

// Returns null once the world's plane count is used up, which is what bounds the tree and the
// stack in ReadSectorTree.
RpPlaneSector *KitWorldTakePlane(RpWorld *world)
{
    WorldStorage *store = (WorldStorage *)world->storage;
    if (store->usedPlanes >= world->numPlaneSectors)
        return nullptr;
    return &world->planeSectors[store->usedPlanes++];
}

// Call after the sectors have their boxes, triangles and materials, because all of these are read
// here. On null the world is still the caller's to destroy, with the meshes built so far attached.
RpWorld *KitWorldFinish(RpWorld *world)
{
    WorldStorage *store = (WorldStorage *)world->storage;
    for (RwInt32 i = 0; i < store->usedSectors; i++) {
        RpWorldSector *s = &world->atomicSectors[i];
        // The first box seeds the union. Starting from the zeroed world box would wrongly pull the
        // origin into the bounds.
        if (i == 0) {
            world->boundingBox = s->boundingBox;
        } else {
            RwBBox *b = &world->boundingBox;
            if (s->boundingBox.inf.x < b->inf.x) b->inf.x = s->boundingBox.inf.x;
            if (s->boundingBox.inf.y < b->inf.y) b->inf.y = s->boundingBox.inf.y;
            if (s->boundingBox.inf.z < b->inf.z) b->inf.z = s->boundingBox.inf.z;
            if (s->boundingBox.sup.x > b->sup.x) b->sup.x = s->boundingBox.sup.x;
            if (s->boundingBox.sup.y > b->sup.y) b->sup.y = s->boundingBox.sup.y;
            if (s->boundingBox.sup.z > b->sup.z) b->sup.z = s->boundingBox.sup.z;
        }
        // A sector that already has a mesh keeps it, and native sectors are left without one. A
        // sector with no triangle array is built with a count of 0, so it does not read through a
        // null pointer.
        if (!s->mesh && !(world->flags & rpGEOMETRYNATIVE)) {
            s->mesh = KitMeshBuild(s->triangles, s->triangles ? s->numTriangles : 0, s->matListWindowBase,
                                   &world->matList, world->flags & rpGEOMETRYTRISTRIP);
            if (!s->mesh)
                return nullptr;
        }
    }
    return world;
}

static void DetachMembers(RpWorld *world);

// Frees the world and what its sectors own; cameras, lights and clumps are only detached. Returns
// FALSE for null, which lets RpWorldCreate call it after a failed allocation.
RwBool RpWorldDestroy(RpWorld *world)
{
    if (!world)
        return FALSE;
    // Members hold a pointer to the world and links into its lists, so they must be unhooked while
    // it still exists.
    DetachMembers(world);
    // Goes over the full count, not just the sectors taken, so it also meets records that a failed
    // read never reached. Their fields are still zero from KitWorldCreate.
    for (RwInt32 i = 0; i < world->numAtomicSectors; i++) {
        KitMeshDestroy(world->atomicSectors[i].mesh);
        RwFree(world->atomicSectors[i].legacyCollision);
        RpPVSDestroy(world->atomicSectors[i].pvs);
        RpCollisionTreeDestroy(world->atomicSectors[i].collision);
        KitNativeDataDestroy(world->atomicSectors[i].native);
        KitRenderCacheRelease(&world->atomicSectors[i].renderCache);
    }
    KitMaterialListDeinitialise(&world->matList);
    // The sector records live in this block, so it can go only after the loop has released what
    // they point to.
    RwFree(world->storage);
    RwFree(world);
    return TRUE;
}

// Makes an empty world whose tree is a single atomic sector covering the box, with no geometry.
RpWorld *RpWorldCreate(const RwBBox *box)
{
    if (!box)
        return nullptr;
    RpWorld *world = KitWorldCreate(0, 1, 0, 0, 0);
    RpWorldSector *sector = world ? KitWorldTakeSector(world, 0, 0) : nullptr;
    if (sector) {
        // Sorts the corners on each axis, so a box given with x from 5 to 2 is stored as 2 to 5.
        RwBBox &b = sector->boundingBox;
        b.inf.x = box->inf.x < box->sup.x ? box->inf.x : box->sup.x;
        b.inf.y = box->inf.y < box->sup.y ? box->inf.y : box->sup.y;
        b.inf.z = box->inf.z < box->sup.z ? box->inf.z : box->sup.z;
        b.sup.x = box->inf.x < box->sup.x ? box->sup.x : box->inf.x;
        b.sup.y = box->inf.y < box->sup.y ? box->sup.y : box->inf.y;
        b.sup.z = box->inf.z < box->sup.z ? box->sup.z : box->inf.z;
        world->rootSector = (RpSector *)sector;
    }
    // A null world also leaves sector null, so KitWorldFinish is reached only with a valid one.
    if (!sector || !KitWorldFinish(world)) {
        RpWorldDestroy(world);
        return nullptr;
    }
    return world;
}

// Recomputed from invOrigin on each call into a field of the world. The pointer stays valid as
// long as the world does, but the value behind it is refreshed only by calling again.
const RwV3d *RpWorldGetOrigin(RpWorld *world)
{
    world->origin = {-world->invOrigin.x, -world->invOrigin.y, -world->invOrigin.z};
    return &world->origin;
}

const RwBBox *RpWorldGetBBox(const RpWorld *world) { return &world->boundingBox; }

// ---- membership ----

enum { kitMEMBERCAMERA, kitMEMBERLIGHT, kitMEMBERCLUMP };

// Any kind other than camera or light falls through to the clumps, so a new kind needs its own
// case here and in MemberWorld.
static KitWorldList *MemberList(RpWorld *world, RwInt32 kind)
{
    return kind == kitMEMBERCAMERA ? &world->cameras : kind == kitMEMBERLIGHT ? &world->lights : &world->clumps;
}

// The world field and the link of a camera, light or clump.
static RpWorld **MemberWorld(void *object, RwInt32 kind, KitWorldLink **link)
{
    // The comma expression stores the link's address and then returns the address of the world
    // field. The object must really be of the given kind, as the cast is unchecked.
    if (kind == kitMEMBERCAMERA)
        return *link = &((RwCamera *)object)->inWorld, &((RwCamera *)object)->world;
    if (kind == kitMEMBERLIGHT)
        return *link = &((RpLight *)object)->inWorld, &((RpLight *)object)->world;
    return *link = &((RpClump *)object)->inWorld, &((RpClump *)object)->world;
}

// Unlinks the object in constant time. Returns null and changes nothing when the object is null or
// is not in this world, so a member of another world is not disturbed.
static RpWorld *Leave(RpWorld *world, void *object, RwInt32 kind)
{
    KitWorldLink *link;
    RpWorld **in = object ? MemberWorld(object, kind, &link) : nullptr;
    if (!world || !in || *in != world)
        return nullptr;
    KitWorldList *list = MemberList(world, kind);
    // A missing neighbour means the object was at that end of the list, so the list's own end
    // pointer is moved instead. A sole member leaves both ends null.
    if (link->prev)
        link->prev->next = link->next;
    else
        list->first = link->next;
    if (link->next)
        link->next->prev = link->prev;
    else
        list->last = link->prev;
    *link = {};
    *in = nullptr;
    return world;
}

// Appends the object, taking it out of its former world first, so an object is in one world at a
// time. Adding it again to the same world moves it to the end of the list.
static RpWorld *Join(RpWorld *world, void *object, RwInt32 kind)
{
    KitWorldLink *link;
    RpWorld **in = object ? MemberWorld(object, kind, &link) : nullptr;
    if (!world || !in)
        return nullptr;
    // Must happen before list->last is read below. If the object were already the last member of
    // this world, its new link would otherwise point back to itself.
    if (*in)
        Leave(*in, object, kind);
    KitWorldList *list = MemberList(world, kind);
    *link = {object, list->last, nullptr};
    if (list->last)
        list->last->next = link;
    else
        list->first = link;
    list->last = link;
    *in = world;
    return world;
}

// Takes the head again each time, since Leave clears the link it removes. The outer loop relies on
// the three kinds being consecutive, from camera to clump.
static void DetachMembers(RpWorld *world)
{
    for (RwInt32 kind = kitMEMBERCAMERA; kind <= kitMEMBERCLUMP; kind++)
        while (MemberList(world, kind)->first)
            Leave(world, MemberList(world, kind)->first->object, kind);
}

RpWorld *RpWorldAddCamera(RpWorld *world, RwCamera *camera) { return Join(world, camera, kitMEMBERCAMERA); }
RpWorld *RpWorldRemoveCamera(RpWorld *world, RwCamera *camera) { return Leave(world, camera, kitMEMBERCAMERA); }
RpWorld *RpWorldAddLight(RpWorld *world, RpLight *light) { return Join(world, light, kitMEMBERLIGHT); }
RpWorld *RpWorldRemoveLight(RpWorld *world, RpLight *light) { return Leave(world, light, kitMEMBERLIGHT); }
RpWorld *RpWorldAddClump(RpWorld *world, RpClump *clump) { return Join(world, clump, kitMEMBERCLUMP); }
RpWorld *RpWorldRemoveClump(RpWorld *world, RpClump *clump) { return Leave(world, clump, kitMEMBERCLUMP); }
// Null while the clump is in no world, because Leave clears the field.
RpWorld *RpClumpGetWorld(const RpClump *clump) { return clump->world; }

// Takes the next link before calling back: the callback may remove or destroy its object.
template <typename T> static RpWorld *ForAllMembers(RpWorld *world, KitWorldList *list, T *(*callback)(T *, void *), void *data)
{
    if (!world || !callback)
        return nullptr;
    for (KitWorldLink *link = list->first, *next; link; link = next) {
        next = link->next;
        // A null result from the callback ends the walk early, but the world is still returned.
        if (!callback((T *)link->object, data))
            break;
    }
    return world;
}

RpWorld *RpWorldForAllLights(RpWorld *world, RpLightCallBack callback, void *data)
{
    // The test keeps a member address from being formed from a null world; ForAllMembers then
    // returns null.
    return ForAllMembers(world, world ? &world->lights : nullptr, callback, data);
}

RpWorld *RpWorldForAllMaterials(RpWorld *world, RpMaterialCallBack callback, void *data)
{
    if (!world)
        return nullptr;
    // The result of the walk is not passed on, so a callback that stops early still yields the
    // world.
    KitMaterialListForAll(&world->matList, callback, data);
    return world;
}

RpWorld *RpWorldForAllClumps(RpWorld *world, RpClump *(*callback)(RpClump *clump, void *data), void *data)
{
    return ForAllMembers(world, world ? &world->clumps : nullptr, callback, data);
}

// ---- reading ----

struct WorldStruct {
    RwInt32 rootIsAtomic;
    RwV3d invOrigin;
    RwSurfaceProperties surfaceProps;
    // Triangles come before vertices in the stream, the reverse of KitWorldCreate's parameters.
    // colSectorSize is the total of the sectors' collision data in bytes.
    RwInt32 numTriangles, numVertices, numPlaneSectors, numAtomicSectors, colSectorSize;
    RwUInt32 format;
};
// 4 + 12 + 12 + 5 * 4 + 4 = 52. The struct is copied to and from the stream as it stands, so
// reordered fields or padding would change the format.
static_assert(sizeof(WorldStruct) == 52, "world Struct is 52 bytes");

struct PlaneStruct {
    RwInt32 type;
    RwReal value;
    // The children's kinds are stored in the parent, so the reader knows which chunk to look for
    // next on each side.
    RwInt32 leftIsAtomic, rightIsAtomic;
    RwReal leftValue, rightValue;
};
static_assert(sizeof(PlaneStruct) == 24, "plane sector Struct is 24 bytes");

struct SectorStruct {
    // Added to a triangle's material index to give its place in the world's material list.
    RwInt32 matListWindowBase;
    RwInt32 numTriangles, numVertices;
    RwV3d inf, sup;
    // Used as a flag: nonzero means that kitLEGACYCOLLISIONSIZE bytes follow the triangles.
    RwInt32 legacyCollision;
    RwInt32 reserved;
};
static_assert(sizeof(SectorStruct) == 44, "atomic sector Struct starts with 44 bytes");

// Reads an atomic sector's Struct; the stream is bounded by it.
static RpWorldSector *ReadSectorStruct(RwStream *stream, RpWorld *world)
{
    SectorStruct h;
    if (!KitStreamReadExact(stream, &h, sizeof(h), "atomic sector"))
        return nullptr;
    WorldStorage *store = (WorldStorage *)world->storage;
    // The record counts as taken even if a later check fails; the world is then destroyed as a
    // whole, so nothing is handed back.
    RpWorldSector *s = KitWorldTakeSector(world, h.numVertices, h.numTriangles);
    if (!s || h.matListWindowBase < 0) {
        RwStreamError("atomic sector %d: %d vertices, %d triangles, window %d exceed the world's totals",
                      (int)store->usedSectors, (int)h.numVertices, (int)h.numTriangles, (int)h.matListWindowBase);
        return nullptr;
    }
    s->matListWindowBase = h.matListWindowBase;
    s->boundingBox.inf = h.inf;
    s->boundingBox.sup = h.sup;
    s->reserved = h.reserved;
    size_t v = (size_t)h.numVertices;
    RwBool ok = TRUE;
    // The arrays follow one another in this fixed order with no markers between them. Which of
    // them are present depends only on the world's format, so skipping one would shift everything
    // after it.
    if (s->vertices) {
        ok = KitStreamReadExact(stream, s->vertices, 12 * v, "sector positions") &&
             (!s->normals || KitStreamReadExact(stream, s->normals, 4 * v, "sector normals")) &&
             (!s->preLitLum || KitStreamReadExact(stream, s->preLitLum, 4 * v, "sector prelit colours"));
        for (RwInt32 i = 0; ok && i < world->numTexCoordSets; i++)
            ok = KitStreamReadExact(stream, s->texCoords[i], 8 * v, "sector texture coordinates");
    }
    if (ok && s->triangles) {
        // materials count from the sector's window and are never negative
        RwInt32 low, high;
        // low and high receive the range of material indices met. With a window of 2 and a highest
        // index of 3, the list must hold at least 6 materials. The sum is made in 64 bits so that
        // a large window cannot wrap.
        ok = KitReadTriangles(stream, s->triangles, h.numTriangles, h.numVertices, kitTRIANGLESSECTOR, &low, &high);
        if (ok && (low < 0 || (int64_t)h.matListWindowBase + high >= world->matList.numMaterials)) {
            RwStreamError("atomic sector: triangle materials %d to %d from window %d, %d in the list", (int)low,
                          (int)high, (int)h.matListWindowBase, (int)world->matList.numMaterials);
            ok = FALSE;
        }
    } else if (ok && h.numTriangles && !(world->flags & rpGEOMETRYNATIVE)) {
        RwStreamError("atomic sector: %d triangles without vertices", (int)h.numTriangles);
        ok = FALSE;
    }
    if (ok && h.legacyCollision) {
        // The header's total is a budget shared by all sectors, so a file cannot make the reader
        // allocate more collision data than it declared.
        if (store->usedCollision + kitLEGACYCOLLISIONSIZE > world->colSectorSize) {
            RwStreamError("atomic sector: collision data beyond the world's total of %d", (int)world->colSectorSize);
            ok = FALSE;
        } else {
            store->usedCollision += kitLEGACYCOLLISIONSIZE;
            // The pointer is stored in the sector before the bytes are read, so RpWorldDestroy
            // frees it if the read fails.
            ok = (s->legacyCollision = (RwUInt8 *)RwMalloc(kitLEGACYCOLLISIONSIZE)) &&
                 KitStreamReadExact(stream, s->legacyCollision, kitLEGACYCOLLISIONSIZE, "sector collision data");
        }
    }
    return ok ? s : nullptr;
}

static RpWorldSector *ReadAtomicSector(RwStream *stream, RpWorld *world)
{
    // Enter and Leave work as pairs, the inner one closed before the outer. The Extension is read
    // between the two Leaves, inside the sector's chunk but after its Struct, when the sector's
    // arrays are already filled.
    size_t outer = KitStreamEnter(stream);
    RpWorldSector *sector = nullptr;
    if (RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr)) {
        size_t inner = KitStreamEnter(stream);
        sector = ReadSectorStruct(stream, world);
        KitStreamLeave(stream, inner, sector != nullptr);
    } else {
        RwStreamError("atomic sector: no Struct chunk");
    }
    if (sector && !KitStreamReadExtension(stream, kitOWNERSECTOR, sector))
        sector = nullptr;
    KitStreamLeave(stream, outer, sector != nullptr);
    return sector;
}

enum { kitPENDINGPLANE, kitPENDINGATOMIC, kitPENDINGLEAVE };

struct PendingSector {
    // Where the finished sector's pointer is stored: the root or a child field of a plane. Null
    // for a leave entry.
    RpSector **slot;
    RwInt32 kind;
    // What KitStreamEnter returned for a plane, used only by its leave entry.
    size_t saved;
};

// Reads the sector tree depth first, left before right. Every plane sector
// comes from the world's storage, so the tree can hold no more than the
// world's plane count, and the stack no more than twice that.
static RwBool ReadSectorTree(RwStream *stream, RpWorld *world, RwBool rootIsAtomic)
{
    // A plane pops one entry and pushes three, a net gain of two. One plane therefore needs at
    // most 3 entries of the 4 allocated, and n planes 2n + 1 of 2n + 2.
    RwInt32 capacity = 2 * world->numPlaneSectors + 2, top = 0;
    PendingSector *stack = (PendingSector *)RwMalloc(sizeof(PendingSector) * (size_t)capacity);
    if (!stack)
        return FALSE;
    RwBool ok = TRUE;
    stack[top++] = {&world->rootSector, rootIsAtomic ? kitPENDINGATOMIC : kitPENDINGPLANE, 0};
    while (ok && top > 0) {
        PendingSector p = stack[--top];
        if (p.kind == kitPENDINGLEAVE) {
            // Reached only after both subtrees were read, since this entry lies beneath them on
            // the stack. The plane's chunk is left here because its children are nested inside it.
            KitStreamLeave(stream, p.saved, TRUE);
        } else if (p.kind == kitPENDINGATOMIC) {
            RpWorldSector *sector = nullptr;
            if (RwStreamFindChunk(stream, rwID_ATOMICSECT, nullptr, nullptr))
                sector = ReadAtomicSector(stream, world);
            else
                RwStreamError("world: atomic sector missing");
            *p.slot = (RpSector *)sector;
            ok = sector != nullptr;
        } else {
            RpPlaneSector *plane = nullptr;
            PlaneStruct s;
            if (!RwStreamFindChunk(stream, rwID_PLANESECT, nullptr, nullptr)) {
                RwStreamError("world: plane sector missing");
            } else if (!(plane = KitWorldTakePlane(world))) {
                RwStreamError("world: more plane sectors than its count of %d", (int)world->numPlaneSectors);
            } else {
                size_t saved = KitStreamEnter(stream);
                if (!KitStreamReadStruct(stream, &s, sizeof(s), nullptr, "plane sector")) {
                    plane = nullptr;
                } else if (s.type != 0 && s.type != 4 && s.type != 8) {
                    // The type also tells sector kinds apart later: RpWorldStreamWrite takes
                    // anything other than rpSECTORATOMIC for a plane.
                    RwStreamError("plane sector: axis %d refused", (int)s.type);
                    plane = nullptr;
                } else {
                    plane->type = s.type;
                    plane->value = s.value;
                    // Without the overlap flag the stored side values are ignored and both sides
                    // end at the plane. For a value of 10 with sides 12 and 8, the flag keeps 12
                    // and 8, and its absence gives 10 and 10.
                    RwBool overlap = (world->flags & rpWORLDSECTORSOVERLAP) != 0;
                    plane->leftValue = overlap ? s.leftValue : s.value;
                    plane->rightValue = overlap ? s.rightValue : s.value;
                    // Pushed in reverse of the order wanted: left is popped first, then right,
                    // then the leave entry. The file holds the left subtree first, so swapping
                    // these would read the wrong chunks.
                    stack[top++] = {nullptr, kitPENDINGLEAVE, saved};
                    stack[top++] = {&plane->rightSubTree, s.rightIsAtomic ? kitPENDINGATOMIC : kitPENDINGPLANE, 0};
                    stack[top++] = {&plane->leftSubTree, s.leftIsAtomic ? kitPENDINGATOMIC : kitPENDINGPLANE, 0};
                }
            }
            *p.slot = (RpSector *)plane;
            ok = plane != nullptr;
        }
    }
    RwFree(stack);
    return ok;
}

// Returns a complete world or null, never a partly read one. KitStreamLeave is called on both
// paths and told which it was.
RpWorld *RpWorldStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    WorldStruct h;
    RwUInt32 length = 0;
    RpWorld *world = nullptr;
    RwBool ok = KitStreamReadStruct(stream, &h, sizeof(h), &length, "world");
    if (ok) {
        RwBool native = (h.format & rpGEOMETRYNATIVE) != 0;
        // The least number of bytes the declared counts need, compared with what remains before
        // anything is allocated. 100 vertices, 50 triangles and one atomic sector need 1200 + 400
        // + 80 = 1680. The 64-bit sums cannot wrap.
        uint64_t arrays = native ? 0 : 12 * (uint64_t)(RwUInt32)h.numVertices + 8 * (uint64_t)(RwUInt32)h.numTriangles;
        uint64_t sectors = 48 * (uint64_t)(RwUInt32)h.numPlaneSectors + 80 * (uint64_t)(RwUInt32)h.numAtomicSectors;
        if (length < sizeof(h) || h.numTriangles < 0 || h.numVertices < 0 || h.numPlaneSectors < 0 ||
            h.numAtomicSectors < 1 || h.colSectorSize < 0 || KitFormatTexCoordSets(h.format) > rwMAXTEXTURECOORDS ||
            arrays + sectors + (uint64_t)h.colSectorSize > KitStreamRemaining(stream)) {
            RwStreamError("world: %d vertices, %d triangles, %d plane and %d atomic sectors refused",
                          (int)h.numVertices, (int)h.numTriangles, (int)h.numPlaneSectors, (int)h.numAtomicSectors);
            ok = FALSE;
        }
    }
    if (ok && !(world = KitWorldCreate(h.numPlaneSectors, h.numAtomicSectors, h.numVertices, h.numTriangles, h.format))) {
        RwStreamError("world: out of memory");
        ok = FALSE;
    }
    if (ok) {
        world->invOrigin = h.invOrigin;
        world->surfaceProps = h.surfaceProps;
        world->colSectorSize = h.colSectorSize;
        // Materials must come first, because ReadSectorStruct checks triangle materials against
        // the list's count. colSectorSize is set above for the same reason.
        ok = KitMaterialListStreamRead(stream, &world->matList) && ReadSectorTree(stream, world, h.rootIsAtomic != 0);
    }
    // the sectors' own blocks (visibility maps) number the sectors by the
    // header's count, so a tree holding fewer is not the world it claims
    if (ok && ((WorldStorage *)world->storage)->usedSectors != world->numAtomicSectors) {
        // Only a shortfall can occur, since KitWorldTakeSector refuses a sector beyond the count.
        RwStreamError("world: the sector tree holds %d atomic sectors, the header %d",
                      (int)((WorldStorage *)world->storage)->usedSectors, (int)world->numAtomicSectors);
        ok = FALSE;
    }
    // Runs after the sectors' extensions and before the world's own, so the latter is read with
    // bounds and meshes in place.
    if (ok && !(ok = KitWorldFinish(world) != nullptr))
        RwStreamError("world: out of memory for meshes");
    ok = ok && KitStreamReadExtension(stream, kitOWNERWORLD, world);
    if (!ok && world) {
        RpWorldDestroy(world);
        world = nullptr;
    }
    KitStreamLeave(stream, outer, ok);
    return world;
}

// ---- writing ----

static RwBool WriteAtomicSector(RwStream *stream, const RpWorld *world, const RpWorldSector *s)
{
    // Positional, so it must follow SectorStruct's order, with triangles before vertices. The
    // collision pointer is reduced to 0 or 1.
    SectorStruct h = {s->matListWindowBase, s->numTriangles, s->numVertices, s->boundingBox.inf, s->boundingBox.sup,
                      s->legacyCollision != nullptr, s->reserved};
    size_t v = (size_t)s->numVertices;
    size_t chunk = KitStreamBeginChunk(stream, rwID_ATOMICSECT);
    size_t body = KitStreamBeginChunk(stream, rwID_STRUCT);
    RwBool ok = RwStreamWrite(stream, &h, sizeof(h)) != nullptr;
    if (ok && s->vertices && v) {
        // An array that the world's flags promise but the sector lacks fails the write. Leaving it
        // out would make a reader take the next array's bytes for it.
        ok = RwStreamWrite(stream, s->vertices, (RwUInt32)(12 * v)) &&
             (!(world->flags & rpGEOMETRYNORMALS) || (s->normals && RwStreamWrite(stream, s->normals, (RwUInt32)(4 * v)))) &&
             (!(world->flags & rpGEOMETRYPRELIT) || (s->preLitLum && RwStreamWrite(stream, s->preLitLum, (RwUInt32)(4 * v))));
        for (RwInt32 i = 0; ok && i < world->numTexCoordSets; i++)
            ok = s->texCoords[i] && RwStreamWrite(stream, s->texCoords[i], (RwUInt32)(8 * v));
    }
    for (RwInt32 i = 0; ok && s->triangles && i < s->numTriangles; i++) {
        const RpTriangle &t = s->triangles[i];
        // Eight bytes per triangle, the material index first and then the three corners.
        RwUInt16 out[4] = {(RwUInt16)t.matIndex, t.vertIndex[0], t.vertIndex[1], t.vertIndex[2]};
        ok = RwStreamWrite(stream, out, sizeof(out)) != nullptr;
    }
    if (ok && s->legacyCollision)
        ok = RwStreamWrite(stream, s->legacyCollision, kitLEGACYCOLLISIONSIZE) != nullptr;
    // The Struct is closed before the Extension begins, and the sector's chunk last, so that it
    // encloses both.
    return ok && KitStreamEndChunk(stream, body) && KitStreamWriteExtension(stream, kitOWNERSECTOR, s) &&
           KitStreamEndChunk(stream, chunk);
}

struct WriteItem {
    const RpSector *sector;
    size_t endChunk;         // header to close, when sector is null
};

// Returns the world, or null if anything failed, in which case part of the output may already be
// in the stream.
const RpWorld *RpWorldStreamWrite(const RpWorld *world, RwStream *stream)
{
    if (!world || !world->rootSector || !stream)
        return nullptr;
    // totals from the tree
    RwInt32 capacity = 2 * world->numPlaneSectors + 2, top = 0;
    WriteItem *stack = (WriteItem *)RwMalloc(sizeof(WriteItem) * (size_t)capacity);
    if (!stack)
        return nullptr;
    WorldStruct h;
    // The totals are counted up from zero in the first pass. They have to be known before the tree
    // is written, because the header precedes it, and they come from the tree itself, not from the
    // world's fields.
    memset(&h, 0, sizeof(h));
    RwBool ok = TRUE;
    stack[top++] = {world->rootSector, 0};
    while (ok && top > 0) {
        const RpSector *sector = stack[--top].sector;
        if (sector->type == rpSECTORATOMIC) {
            const RpWorldSector *s = (const RpWorldSector *)sector;
            h.numAtomicSectors++;
            h.numVertices += s->numVertices;
            h.numTriangles += s->numTriangles;
            h.colSectorSize += s->legacyCollision ? kitLEGACYCOLLISIONSIZE : 0;
        } else if (top + 2 > capacity || h.numPlaneSectors >= world->numPlaneSectors) {
            // The plane limit also ends the walk if the links form a loop.
            RwStreamError("world write: more plane sectors than the world's count");
            ok = FALSE;
        } else {
            const RpPlaneSector *p = (const RpPlaneSector *)sector;
            h.numPlaneSectors++;
            stack[top++] = {p->rightSubTree, 0};
            stack[top++] = {p->leftSubTree, 0};
            // A missing child stops the loop before the null is popped. The second pass relies on
            // this when it reads the type of both children untested.
            ok = p->leftSubTree && p->rightSubTree;
        }
    }
    h.rootIsAtomic = world->rootSector->type == rpSECTORATOMIC;
    h.invOrigin = world->invOrigin;
    h.surfaceProps = world->surfaceProps;
    // Bits 16 to 23 are cleared and given the set count, so 2 sets put 0x00020000 there. The
    // overlap flag is always set because the planes' side values are written as they stand, and a
    // reader ignores them without it.
    h.format = (world->flags & 0xFF00FFFFu) | ((RwUInt32)world->numTexCoordSets << 16) | rpWORLDSECTORSOVERLAP;
    size_t chunk = KitStreamBeginChunk(stream, rwID_WORLD);
    ok = ok && KitStreamWriteStruct(stream, &h, sizeof(h)) && KitMaterialListStreamWrite(&world->matList, stream);
    top = 0;
    stack[top++] = {world->rootSector, 0};
    while (ok && top > 0) {
        WriteItem item = stack[--top];
        if (!item.sector) {
            // Closes a plane's chunk once both of its subtrees are written, mirroring the leave
            // entries in ReadSectorTree.
            ok = KitStreamEndChunk(stream, item.endChunk);
        } else if (item.sector->type == rpSECTORATOMIC) {
            ok = WriteAtomicSector(stream, world, (const RpWorldSector *)item.sector);
        } else if (top + 3 > capacity) {
            ok = FALSE;
        } else {
            const RpPlaneSector *p = (const RpPlaneSector *)item.sector;
            PlaneStruct s = {p->type, p->value, p->leftSubTree->type == rpSECTORATOMIC,
                             p->rightSubTree->type == rpSECTORATOMIC, p->leftValue, p->rightValue};
            size_t plane = KitStreamBeginChunk(stream, rwID_PLANESECT);
            ok = KitStreamWriteStruct(stream, &s, sizeof(s));
            // Pushed first so that it is popped last; the chunk stays open around both children,
            // and the left one is written before the right.
            stack[top++] = {nullptr, plane};
            stack[top++] = {p->rightSubTree, 0};
            stack[top++] = {p->leftSubTree, 0};
        }
    }
    RwFree(stack);
    // The world's Extension follows the whole tree but still lies inside the world chunk, matching
    // the order in RpWorldStreamRead.
    ok = ok && KitStreamWriteExtension(stream, kitOWNERWORLD, world) && KitStreamEndChunk(stream, chunk);
    return ok ? world : nullptr;
}
