// kitmesh.h -- the mesh-list blocks of geometries and world sectors (each
// mesh's material and vertex indices, as triangle lists or strips), the
// native-data blocks kept as opaque bytes, and the renderer's cache record of
// an owner's static data.
#ifndef KITMESH_H
#define KITMESH_H

#include "kitstream.h"

enum { rpMESHPLUGINID = 0x50E, rpNATIVEDATAPLUGINID = 0x510, rpNATIVEDATAPLATFORM = 8 };

// A native owner's instancing data exactly as stored (a Struct chunk holding
// the platform, the header size, the header, index and vertex data).
struct KitNativeData {
    RwUInt8 *bytes;
    RwUInt32 size;
};
void KitNativeDataDestroy(KitNativeData *native);

// What the renderer keeps of a geometry's or a world sector's static vertex
// and index data (its buffer objects), built on the first draw and rebuilt
// when the owner changes. Zeroed means nothing is kept.
struct KitRenderCache {
    RwUInt32 vertexBuffer, indexBuffer;
    RwInt32 vertexAlpha;     // some prelit colour is not opaque
    RwUInt32 generation;     // the renderer's context the buffers belong to
    RwInt32 numVertices, numIndices;
};
// Hands the cache's buffers back to the renderer and zeroes it.
void KitRenderCacheRelease(KitRenderCache *cache);

RwBool KitMeshGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitMeshGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitMeshSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitMeshSectorWrite(RwStream *stream, const void *sector);
RwBool KitNativeGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitNativeGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitNativeSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitNativeSectorWrite(RwStream *stream, const void *sector);

#endif
