// fuzz_readers.h -- the stream readers under fuzzing, one line each: the chunk
// a file starts with, how to read and free it, and how to write a seed for it.
// Shared by the fuzz targets, the seed writer and the regression replay test.
#ifndef FUZZ_READERS_H
#define FUZZ_READERS_H

#include "kit2d.h"
#include "kitanim.h"
#include "kitclump.h"
#include "kitfrustum.h"
#include "kitimage.h"
#include "kitintersect.h"
#include "kitmatrix.h"
#include "kitsample.h"
#include "kitspline.h"
#include "kittexdict.h"

#include <vector>
#include "kitworld.h"

#include <string.h>

// Reads one object after its header; writes it back and reads that again
// (the writers must give bytes their readers take). Returns 1 when read.
typedef int (*FuzzReadFn)(RwStream *stream);
// Writes one well-formed object, chunk header included, so that FuzzReadBytes can find it again;
// returns 1 when written.
typedef int (*FuzzSeedFn)(RwStream *stream);

// Takes ownership of the object and destroys it here. A null object, meaning the reader refused
// the bytes, gives 0. A writer that fails is no fault and still gives 1; only written bytes that
// cannot be read back trap.
template <typename T>
static inline int FuzzRoundTrip(T *object, RwUInt32 type, const T *(*write)(const T *, RwStream *), T *(*read)(RwStream *),
                         RwBool (*destroy)(T *))
{
    if (!object)
        return 0;
    // Starts empty: the writing stream allocates the block, and closing that stream with &memory
    // hands it over, so this function must free it.
    RwMemory memory = {nullptr, 0};
    RwStream *out = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    int written = write(object, out) != nullptr;
    RwStreamClose(out, &memory);
    // The first object goes before the second is read, so the copy has to stand on the written
    // bytes alone.
    destroy(object);
    if (written) {
        RwStream *in = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
        // The read functions expect the stream just past the chunk header, which is where
        // RwStreamFindChunk leaves it.
        T *again = RwStreamFindChunk(in, type, nullptr, nullptr) ? read(in) : nullptr;
        if (!again)
            __builtin_trap();   // a writer made bytes its reader refuses
        destroy(again);
        RwStreamClose(in, nullptr);
    }
    RwFree(memory.start);
    return 1;
}

static inline RwBool FuzzMatrixDestroy(RwMatrix *m) { return RwMatrixDestroy(m); }
// Fits the two-argument matrix reader to the one-argument pointer FuzzRoundTrip takes; with null
// the reader supplies the matrix itself, which is then destroyed like any other object.
static inline RwMatrix *FuzzMatrixRead(RwStream *s) { return RwMatrixStreamRead(s, nullptr); }

// The pixels of a read dictionary are decoded on first use: decode them all.
static inline RwTexDictionary *FuzzTexDictReadAndDecode(RwStream *s)
{
    RwTexDictionary *dict = RwTexDictionaryStreamRead(s);
    // A refused dictionary skips the loop and is returned as null, which FuzzRoundTrip turns into
    // 0.
    for (RwTexture *t = dict ? dict->first : nullptr; t; t = t->dictNext) {
        if (!KitRasterPixels(t->raster))
            __builtin_trap();   // a texture the reader took cannot be decoded
        // every stored level below it decodes at its own size too
        const RwUInt8 *bytes = nullptr;
        RwUInt32 size = 0;
        // Level 0 was decoded above, so this starts at 1 and ends at the first level the raster
        // does not store.
        for (RwInt32 level = 1; KitRasterStoredLevel(t->raster, level, &bytes, &size); level++) {
            RwInt32 w = 0, h = 0;
            KitRasterLevelSize(t->raster, level, &w, &h);
            // Sized to exactly four bytes a pixel, so a 2 x 2 level gets 16 bytes and a decoder
            // that writes more leaves the buffer.
            std::vector<RwUInt8> rgba((size_t)w * (size_t)h * 4);
            if (!KitRasterDecodeLevel(t->raster, level, rgba.data()))
                __builtin_trap();
        }
    }
    return dict;
}
static inline int FuzzTexDict(RwStream *s)
{
    // Only the first read decodes the pixels; the copy goes through the plain reader, so it is
    // checked for being accepted, not for its pixels.
    return FuzzRoundTrip(FuzzTexDictReadAndDecode(s), rwID_TEXDICTIONARY, RwTexDictionaryStreamWrite,
                         RwTexDictionaryStreamRead, RwTexDictionaryDestroy);
}
static inline int FuzzImage(RwStream *s)
{
    return FuzzRoundTrip(RwImageStreamRead(s), rwID_IMAGE, RwImageStreamWrite, RwImageStreamRead, RwImageDestroy);
}
// A font read is measured over every code, then written and read again.
static inline int FuzzFont(RwStream *s)
{
    Rt2dFont *font = Rt2dFontStreamRead(s);
    if (font) {
        char every[256];
        // Gives codes 1 to 255 in order; 0 is left out because it would end the string early.
        for (int i = 0; i < 255; i++)
            every[i] = (char)(i + 1);
        every[255] = 0;
        // Written as a negated "less than" so that a NaN width traps as well as a huge one.
        if (!(Rt2dFontGetStringWidth(font, every, 0.1f) < 1.0e6f))
            __builtin_trap();   // widths stay bounded by the checked metrics
    }
    return FuzzRoundTrip(font, rwID_2DFONT, Rt2dFontStreamWrite, Rt2dFontStreamRead, Rt2dFontDestroy);
}
static inline int FuzzMatrix(RwStream *s)
{
    return FuzzRoundTrip(RwMatrixStreamRead(s, nullptr), rwID_MATRIX, RwMatrixStreamWrite, FuzzMatrixRead, FuzzMatrixDestroy);
}
static inline int FuzzSpline(RwStream *s)
{
    return FuzzRoundTrip(RpSplineStreamRead(s), rwID_SPLINE, RpSplineStreamWrite, RpSplineStreamRead, RpSplineDestroy);
}
static inline int FuzzAnimation(RwStream *s)
{
    return FuzzRoundTrip(RpHAnimAnimationStreamRead(s), rwID_HANIMANIMATION, RpHAnimAnimationStreamWrite,
                         RpHAnimAnimationStreamRead, RpHAnimAnimationDestroy);
}
static inline int FuzzClump(RwStream *s)
{
    return FuzzRoundTrip(RpClumpStreamRead(s), rwID_CLUMP, RpClumpStreamWrite, RpClumpStreamRead, RpClumpDestroy);
}
static inline int FuzzAtomic(RwStream *s)
{
    return FuzzRoundTrip(RpAtomicStreamRead(s), rwID_ATOMIC, RpAtomicStreamWrite, RpAtomicStreamRead, RpAtomicDestroy);
}
static inline int FuzzWorld(RwStream *s)
{
    return FuzzRoundTrip(RpWorldStreamRead(s), rwID_WORLD, RpWorldStreamWrite, RpWorldStreamRead, RpWorldDestroy);
}

// A read world answers queries: a sphere and a line at the first vertex of
// each sector (the first 64), a line across its box and a sphere holding it,
// the view sector of its centre and a camera test of its box. Every triangle
// handed over must lie in its sector.
static inline RpCollisionTriangle *FuzzCheckTriangle(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *t,
                                                     RwReal, void *data)
{
    // Vertices are compared by address, so the query must hand over pointers into the sector's own
    // array, not copies.
    for (RwV3d *v : t->vertices)
        if (v < sector->vertices || v >= sector->vertices + sector->numVertices)
            __builtin_trap();
    if (t->index < 0 || t->index >= sector->numTriangles)
        __builtin_trap();
    // Returning null ends the query. The count is shared by all queries on one world, so once it
    // reaches 100000 each later query stops at its first triangle, which bounds the time a dense
    // world can take.
    return ++*(int *)data < 100000 ? t : nullptr;
}

// Unlike the other readers this writes nothing back; it reads the world, queries it and destroys
// it.
static inline int FuzzWorldQueries(RwStream *s)
{
    RpWorld *world = RpWorldStreamRead(s);
    if (!world)
        return 0;
    int seen = 0;
    RpIntersection is = {};
    for (RwInt32 i = 0; i < world->numAtomicSectors && i < 64; i++) {
        const RpWorldSector &sector = world->atomicSectors[i];
        // Sectors without vertices are passed over, since the queries below are placed at
        // vertices[0].
        if (!sector.vertices || !sector.numVertices)
            continue;
        RwV3d v = sector.vertices[0];
        is.type = rpINTERSECTSPHERE;
        is.t.sphere = {v, 0.75f};
        RpCollisionWorldForAllIntersections(world, &is, FuzzCheckTriangle, &seen);
        is.type = rpINTERSECTLINE;
        // A vertical line of 12 units centred on the vertex: for y = 2 it runs from 8 down to -4.
        is.t.line = {{v.x, v.y + 6.0f, v.z}, {v.x, v.y - 6.0f, v.z}};
        RpCollisionWorldForAllIntersections(world, &is, FuzzCheckTriangle, &seen);
    }
    // A reference into the world, still used by the camera test below, so the world must be
    // destroyed last.
    const RwBBox &b = world->boundingBox;
    is.type = rpINTERSECTLINE;
    is.t.line = {b.inf, b.sup};
    RpCollisionWorldForAllIntersections(world, &is, FuzzCheckTriangle, &seen);
    RwV3d centre = {(b.inf.x + b.sup.x) * 0.5f, (b.inf.y + b.sup.y) * 0.5f, (b.inf.z + b.sup.z) * 0.5f};
    is.type = rpINTERSECTSPHERE;
    // The two corner lengths add up to at least the box's diagonal, so the sphere holds the box
    // wherever it lies. For corners (-1,-1,-1) and (1,1,1) the radius is about 3.46, and 1.73
    // would reach the corners.
    is.t.sphere = {centre, RwV3dLength(&b.sup) + RwV3dLength(&b.inf)};
    RpCollisionWorldForAllIntersections(world, &is, FuzzCheckTriangle, &seen);
    // The order matters: hook, set the view position, ask each sector, then unhook. The visibility
    // loop covers all sectors, not just the first 64.
    RpPVSHook(world);
    RpPVSSetViewPosition(world, &centre);
    for (RwInt32 i = 0; i < world->numAtomicSectors; i++)
        seen += RpPVSWorldSectorVisible(&world->atomicSectors[i]);
    RpPVSUnhook(world);
    RwCamera *camera = RwCameraCreate();
    if (camera) {
        RpWorldAddCamera(world, camera);
        seen += KitCameraFrustumTestBox(camera, &b);
        RwCameraDestroy(camera);
    }
    RpWorldDestroy(world);
    return seen >= 0;
}

// ---- seeds ----

static inline int SeedTexDict(RwStream *s)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    // Each pair is a raster format and the value passed after it to KitSampleTexture. The one
    // format with bit 0x8000 gets three levels, which gives the level loop in
    // FuzzTexDictReadAndDecode something to decode; the rest get one.
    static const RwUInt32 formats[][2] = {{0x0100, 0}, {0x0200, 0}, {0x0300, 0}, {0x0400, 0}, {0x0500, 0},
                                          {0x0600, 0}, {0x0A00, 0}, {0x2500, 0}, {0x4500, 0}, {0x8200, 1},
                                          {0x0500, 3}, {0x0500, 5}};
    int n = 0;
    for (const auto &f : formats) {
        // Names run from "ta" to "tl" over the twelve formats, so no two textures share one.
        char name[8] = {'t', (char)('a' + n++), 0};
        RwTexture *t = KitSampleTexture(name, f[0], (RwInt32)f[1], 4, 4, (f[0] & 0x8000) ? 3 : 1);
        if (t)
            RwTexDictionaryAddTexture(dict, t);
    }
    int ok = RwTexDictionaryStreamWrite(dict, s) != nullptr;
    RwTexDictionaryDestroy(dict);
    return ok;
}

static inline int SeedImage(RwStream *s)
{
    RwImage *image = RwImageCreate(3, 2, 8);
    int ok = image && RwImageAllocatePixels(image);
    // Pixels take the values 0 to 5 row by row, stepping by stride rather than width because rows
    // may be padded: i = 4 lands at row 1, column 1.
    for (int i = 0; ok && i < 6; i++)
        image->cpPixels[(i / 3) * image->stride + i % 3] = (RwUInt8)i;
    ok = ok && RwImageStreamWrite(image, s);
    RwImageDestroy(image);
    return ok;
}

// Two glyphs ('A' and e acute) in an 8 x 4 alpha atlas.
static inline int SeedFont(RwStream *s)
{
    RwImage *atlas = RwImageCreate(8, 4, 8);
    if (!atlas || !RwImageAllocatePixels(atlas)) {
        RwImageDestroy(atlas);
        return 0;
    }
    // White throughout with alpha equal to the index, so a pixel's value is its opacity.
    for (int i = 0; i < 256; i++)
        atlas->palette[i] = {255, 255, 255, (RwUInt8)i};
    // A ramp across the atlas from 0 to 248 in steps of 8.
    for (int i = 0; i < 32; i++)
        atlas->cpPixels[(i / 8) * atlas->stride + i % 8] = (RwUInt8)(i * 8);
    Rt2dFontMetrics m = {rt2dFONTVERSION, 2, 4, 3, 1};
    // Each glyph covers 4 x 4 pixels, the second starting at x = 4, so together they fill the
    // atlas. The count of 2 in the metrics must match this array.
    Rt2dGlyph glyphs[2] = {{'A', 0, 0, 4, 4, 0, 3, 4}, {0xE9, 4, 0, 4, 4, 0, 3, 5}};
    Rt2dFont *font = Rt2dFontCreate(&m, glyphs, atlas);
    int ok = font && Rt2dFontStreamWrite(font, s);
    Rt2dFontDestroy(font);
    return ok;
}

static inline int SeedMatrix(RwStream *s)
{
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    m.pos = {1.0f, 2.0f, 3.0f};
    return RwMatrixStreamWrite(&m, s) != nullptr;
}

static inline int SeedSpline(RwStream *s)
{
    // Four control points for a closed loop, so the last is not a repeat of the first.
    RwV3d points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    RpSpline *spline = RpSplineCreate(4, rpSPLINETYPECLOSEDLOOPBSPLINE, points);
    int ok = spline && RpSplineSetName(spline, "route") && RpSplineStreamWrite(spline, s);
    RpSplineDestroy(spline);
    return ok;
}

static inline int SeedAnimation(RwStream *s)
{
    RpHAnimAnimation *a = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 6, 0, 1.0f);
    if (!a)
        return 0;
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)a->pFrames;
    for (int i = 0; i < 6; i++) {
        // Two frames at each of the times 0, 0.5 and 1, making two interleaved tracks of three
        // frames.
        f[i].time = i < 2 ? 0.0f : (i < 4 ? 0.5f : 1.0f);
        f[i].q.real = 1.0f;
        // Each frame links to the one two places back, in its own track, and the first two link to
        // themselves: frame 4, at time 1, points to frame 2, at 0.5.
        f[i].prevFrame = i < 2 ? &f[i] : &f[i - 2];
    }
    int ok = RpHAnimAnimationStreamWrite(a, s) != nullptr;
    RpHAnimAnimationDestroy(a);
    return ok;
}

static inline int SeedClump(RwStream *s)
{
    RpClump *clump = KitSampleRichClump();
    int ok = clump && RpClumpStreamWrite(clump, s);
    RpClumpDestroy(clump);
    return ok;
}

static inline int SeedAtomic(RwStream *s)
{
    RpAtomic *atomic = RpAtomicCreate();
    RpGeometry *cube = KitSampleCube(1.0f);
    int ok = atomic && cube && RpAtomicSetGeometry(atomic, cube) && RpAtomicStreamWrite(atomic, s);
    // Drops only this function's hold on the cube; the atomic keeps its own reference until it is
    // destroyed.
    RpGeometryDestroy(cube);
    RpAtomicDestroy(atomic);
    return ok;
}

static inline int SeedWorld(RwStream *s)
{
    RpWorld *world = KitSampleWorld(64);
    if (world) {
        // Pipeline owners and native data are added so that the seed carries these parts as well
        // as plain geometry. Indexing sector 1 relies on the sample world having at least two
        // sectors.
        KitPipelineSetOwner(&world->pipeline, rpMATFXPLUGINID, 0);
        KitPipelineSetOwner(&world->atomicSectors[0].pipeline, rpSKINPLUGINID, rpSKINTYPETOON);
        world->atomicSectors[1].native = KitSampleNativeData();
    }
    int ok = world && RpWorldStreamWrite(world, s);
    RpWorldDestroy(world);
    return ok;
}

// Ties a name to a chunk type and the two functions for it; type must be the chunk that seed
// writes and read expects.
struct FuzzReader {
    const char *name;
    RwUInt32 type;
    FuzzReadFn read;
    FuzzSeedFn seed;
};

// The name is the key, not the type: "world" and "worldquery" share a chunk type and a seed and
// differ only in what is done after reading.
static const FuzzReader fuzzReaders[] = {
    {"texdict", rwID_TEXDICTIONARY, FuzzTexDict, SeedTexDict},
    {"image", rwID_IMAGE, FuzzImage, SeedImage},
    {"font", rwID_2DFONT, FuzzFont, SeedFont},
    {"matrix", rwID_MATRIX, FuzzMatrix, SeedMatrix},
    {"spline", rwID_SPLINE, FuzzSpline, SeedSpline},
    {"anim", rwID_HANIMANIMATION, FuzzAnimation, SeedAnimation},
    {"clump", rwID_CLUMP, FuzzClump, SeedClump},
    {"atomic", rwID_ATOMIC, FuzzAtomic, SeedAtomic},
    {"world", rwID_WORLD, FuzzWorld, SeedWorld},
    {"worldquery", rwID_WORLD, FuzzWorldQueries, SeedWorld},
};

// Matches the whole name, case included, and gives null for an unknown one. FuzzReadBytes uses its
// reader unchecked, so callers must pass a name from the table.
static inline const FuzzReader *FuzzFindReader(const char *name)
{
    for (const FuzzReader &r : fuzzReaders)
        if (strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

// Finds the reader's chunk in the bytes and reads it. Returns 1 when read.
static inline int FuzzReadBytes(const FuzzReader *reader, const uint8_t *data, size_t size)
{
    // The cast drops const only to fit RwMemory; the stream is opened for reading.
    RwMemory memory = {(RwUInt8 *)data, (RwUInt32)size};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    if (!stream)
        return 0;
    // The read function runs only if the chunk was found, and frees whatever it made, so nothing
    // is left to release but the stream.
    int ok = RwStreamFindChunk(stream, reader->type, nullptr, nullptr) && reader->read(stream);
    RwStreamClose(stream, nullptr);
    return ok;
}

#endif
