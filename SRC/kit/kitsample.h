// kitsample.h -- small objects made in code for the sample data, the tests,
// the fuzz seeds and the benchmarks: textures in any stored format, a texture
// dictionary, a clump and a grid world of a chosen size.
#ifndef KITSAMPLE_H
#define KITSAMPLE_H

#include "kitclump.h"
#include "kittexdict.h"
#include "kitworld.h"

// A texture whose stored levels (levels of them) are a pattern in the given
// raster format and compression; like a read one, its RGBA pixels are decoded
// from them when first asked for.
RwTexture *KitSampleTexture(const char *name, RwUInt32 format, RwInt32 compression, RwInt32 width, RwInt32 height,
                            RwInt32 levels);
// A texture with a checker of two colours in 32-bit colour and no stored levels.
RwTexture *KitSampleChecker(const char *name, RwInt32 size, RwRGBA a, RwRGBA b);
// "checker", "grass" (DXT1) and "leaf" (palettised).
RwTexDictionary *KitSampleTexDictionary(void);
// A root frame with two children (an animation hierarchy of three nodes on the
// root), on each child the skinned, morphing, reflecting cube (one shared
// geometry), a light and a camera.
RpClump *KitSampleClump(void);
// A cube of 8 vertices and 12 triangles with two materials (the first
// textured "checker").
RpGeometry *KitSampleCube(RwReal size);
// The cube with a second morph target and two interpolators, skinned to
// three bones, its second material environment-mapped with "checker".
RpGeometry *KitSampleSkinnedCube(RwReal size);
// A box of the given half sizes about centre, prelit white, its first
// material textured with a checker of the given name. With
// secondTargetScaleY above 0 it has a second morph target squashed along y by
// that factor and two interpolators blending there and back.
RpGeometry *KitSampleBox(const RwV3d *half, const RwV3d *centre, const char *textureName, RwReal secondTargetScaleY);
// The box with `targets` morph targets (at least 1), target i squashed along
// y about the centre by 1 - i / (2 targets); no interpolators.
RpGeometry *KitSampleMorphBox(const RwV3d *half, const RwV3d *centre, const char *textureName, RwInt32 targets);
// Native instancing data as a native owner stores it: a Struct with platform
// 8, a 4-byte header, then two indices and a 12-byte vertex.
KitNativeData *KitSampleNativeData(void);
// The sample clump with more plug-in data on its first atomic: a collision
// tree on the shared geometry, level-of-detail slots, a dual-texture material
// and a bump-mapped one, and native data.
RpClump *KitSampleRichClump(void);
// A flat grid world of sectors along x (a power of two of them) under a tree of
// plane sectors, about numTriangles triangles in all; each sector has a
// collision tree and a visibility map (itself and its neighbours), even ones
// the material-effects switch.
RpWorld *KitSampleWorld(RwInt32 numTriangles);
// An empty geometry with room for numQuads quads (4 vertices, 2 triangles
// each), positions (and prelit colours when prelit is set) and numMaterials
// untextured materials.
RpGeometry *KitSampleQuadGeometry(RwInt32 numQuads, RwInt32 numMaterials, RwBool prelit);
// A flat panel of numQuads unit quads side by side along x (y from 0 to 1,
// z 0), two triangles a quad, quad q's triangles with material index
// quadMaterials[q]; numMaterials untextured materials, and prelit colours
// when prelit is set.
RpGeometry *KitSamplePanel(RwInt32 numQuads, const RwInt16 *quadMaterials, RwInt32 numMaterials, RwBool prelit);
// A clump of one frame and one atomic holding the geometry (a reference taken).
RpClump *KitSampleSingleAtomicClump(RpGeometry *geometry);

#endif
