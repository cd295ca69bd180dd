// lumpread.h -- the scene lumps: a little-endian int32 count, then kit chunks
// found by type in a fixed order (chunks of other types skipped). The reader
// makes the lump's texture dictionary current around the read, so the
// materials find their textures there first, and puts the previous one back.
#ifndef LUMPREAD_H
#define LUMPREAD_H

#include <stdint.h>

struct RwTexDictionary;

// One chunk to read: its type (world 0x0B, spline 0x0C, clump 0x10,
// animation 0x1B) and where the object goes (a RpWorld **, RpSpline **,
// RpClump ** or RpHAnimAnimation **). A chunk not found leaves it null.
struct LumpChunk {
    uint32_t type;
    void **into;
};

// Logs "Loading %d chunks from lump file [%s]" with the leading count (0 for
// a file shorter than the count) and returns the chunks read. A file that
// cannot be opened reads nothing and returns 0. The dictionary may be null.
int32_t ReadLumpChunks(const char *path, RwTexDictionary *dictionary, const LumpChunk *chunks, int count);
// LoadTextureDictionary of TargetFolder + name (name starting with '/').
RwTexDictionary *LoadTargetTextureDictionary(const char *name);
// Destroys the objects of the table (each if present) and clears them.
void FreeLumpChunks(const LumpChunk *chunks, int count);

#endif
