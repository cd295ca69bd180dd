// kitmaterial.h -- materials (colour, surface properties, texture), material
// lists shared by geometries and worlds, the mesh lists built from triangles,
// and their chunks in streams.
#ifndef KITMATERIAL_H
#define KITMATERIAL_H

#include "kitcore.h"
#include "kitraster.h"
#include "kitstream.h"
#include "kitmatfx.h"

struct RwSurfaceProperties { RwReal ambient, specular, diffuse; };
struct RwTexCoords { RwReal u, v; };

// A triangle: three vertex indices and a material index (-1 none; in a world
// sector relative to the sector's material window).
struct RpTriangle {
    RwUInt16 vertIndex[3];
    RwInt16 matIndex;
};

struct RpMaterial {
    RwTexture *texture;
    RwRGBA color;
    RwSurfaceProperties surfaceProps;
    RwInt32 refCount;
    RpMatFXMaterial *matfx;  // material effects, or null
};

struct RpMaterialList {
    RpMaterial **materials;
    RwInt32 numMaterials;
};

// The triangles of one material as a list of vertex indices.
struct RpMesh {
    RwImVertexIndex *indices;
    RwUInt32 numIndices;
    RpMaterial *material;
};

struct RpMeshHeader {
    RwUInt32 flags;          // 1 when the owner asks for strips; the meshes hold triangle lists
    RwUInt32 numMeshes;
    RwUInt32 totalIndicesInMesh;
    RpMesh *meshes;          // numMeshes, ordered by material index
    RwUInt32 stripIndices;   // 1 when the meshes (as read from a file) hold strips, not lists
};

RpMaterial *RpMaterialCreate(void);
RwBool RpMaterialDestroy(RpMaterial *material);   // drops one reference
RpMaterial *RpMaterialAddRef(RpMaterial *material);
RpMaterial *RpMaterialSetTexture(RpMaterial *material, RwTexture *texture);   // takes a reference
// Reads after the Material header; textures are looked up with RwTextureRead.
RpMaterial *RpMaterialStreamRead(RwStream *stream);
const RpMaterial *RpMaterialStreamWrite(const RpMaterial *material, RwStream *stream);

// Material lists own one reference to each entry.
RwBool KitMaterialListAppend(RpMaterialList *list, RpMaterial *material);
void KitMaterialListDeinitialise(RpMaterialList *list);
typedef RpMaterial *(*RpMaterialCallBack)(RpMaterial *material, void *data);
// Visits the list in order; stops when a callback returns null.
void KitMaterialListForAll(const RpMaterialList *list, RpMaterialCallBack callback, void *data);
// Finds the Material list chunk and reads it into an empty list.
RwBool KitMaterialListStreamRead(RwStream *stream, RpMaterialList *list);
RwBool KitMaterialListStreamWrite(const RpMaterialList *list, RwStream *stream);

// Builds one mesh per material used by the triangles (material index plus
// base into list). Triangles without a material are left out.
RpMeshHeader *KitMeshBuild(const RpTriangle *triangles, RwInt32 numTriangles, RwInt32 base, const RpMaterialList *list,
                           RwUInt32 flags);
void KitMeshDestroy(RpMeshHeader *mesh);

#endif
