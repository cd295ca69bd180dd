// kitmesh.h -- the mesh-list blocks of geometries and world sectors (each
// mesh's material and vertex indices, as triangle lists or strips) and the
// native-data blocks kept as opaque bytes.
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

RwBool KitMeshGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitMeshGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitMeshSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitMeshSectorWrite(RwStream *stream, const void *sector);
RwBool KitNativeGeometryRead(RwStream *stream, RwUInt32 length, void *geometry);
RwBool KitNativeGeometryWrite(RwStream *stream, const void *geometry);
RwBool KitNativeSectorRead(RwStream *stream, RwUInt32 length, void *sector);
RwBool KitNativeSectorWrite(RwStream *stream, const void *sector);

#endif
