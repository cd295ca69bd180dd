// kitsample.cpp -- sample kit objects made in code.
#include "kitsample.h"

#include <math.h>
#include "kitpixels.h"
#include "kitrender.h"

#include <string.h>

// Builds sample textures, geometries, clumps and worlds from formulas, with no input files. The
// builders stack up: KitSampleCube is the base of the skinned cube and the boxes, KitSampleClump
// puts the skinned cube on two atomics, and KitSampleRichClump adds level-of-detail, collision and
// further material effects to that clump. A builder typically creates its parts, tests them
// together, and on failure releases them and returns null. Parts that get shared, such as
// textures, materials and geometries, are attached first and then the builder drops its own
// reference, so the object they were attached to keeps them alive.
RwTexture *KitSampleTexture(const char *name, RwUInt32 format, RwInt32 compression, RwInt32 width, RwInt32 height,
                            RwInt32 levels)
{
    // DXT1 counts as 16 bits and the other compressions as 32; uncompressed formats take their own
    // depth. A depth of 0 marks a format that cannot be built and ends the call below.
    RwInt32 depth = compression ? (compression == 1 ? 16 : 32) : KitPixelFormatDepth(format);
    if (!depth || levels < 1 || levels > 16)
        return nullptr;
    // Adds up the block in the nativeLevels layout, a 4-byte count before each level's bytes. A 16
    // x 16 DXT1 texture of 3 levels, at 8 bytes a 4 x 4 block, needs 128 + 32 + 8 bytes and three
    // counts, 180 in all.
    size_t total = 0;
    for (RwInt32 i = 0; i < levels; i++) {
        // Halves per level but stops at 1, the same rule as KitRasterLevelSize, so long mip chains
        // and narrow textures keep a valid size.
        RwInt32 w = width >> i > 0 ? width >> i : 1, h = height >> i > 0 ? height >> i : 1;
        total += 4 + (size_t)KitPixelLevelSize(format, compression, w, h);
    }
    // The pixels are left unmade because they can be decoded later from the stored levels. The
    // format bits passed here include the palette flags, which the raster needs to get its
    // palette.
    RwRaster *raster =
        RwRasterCreate(width, height, depth, rwRASTERTYPETEXTURE | rwRASTERDONTALLOCATE | (RwInt32)(format & 0xFF00));
    RwUInt8 *bytes = (RwUInt8 *)RwMalloc(total);
    if (!raster || !bytes) {
        RwRasterDestroy(raster);
        RwFree(bytes);
        return nullptr;
    }
    RwUInt8 *p = bytes;
    for (RwInt32 i = 0; i < levels; i++) {
        RwInt32 w = width >> i > 0 ? width >> i : 1, h = height >> i > 0 ? height >> i : 1;
        RwUInt32 size = (RwUInt32)KitPixelLevelSize(format, compression, w, h);
        // Copied bytewise because a level of odd size leaves the next count unaligned.
        memcpy(p, &size, 4);
        // A repeatable pattern that differs between levels: byte 40 of level 1 is 280 + 13 + 3 =
        // 296, stored as 40.
        for (RwUInt32 k = 0; k < size; k++)
            p[4 + k] = (RwUInt8)(k * 7 + i * 13 + (k >> 5) * 3);
        p += 4 + size;
    }
    // Fills whole RGBA entries, 32 of them for PAL4 and 256 otherwise; entry 0 becomes 1, 6, 11,
    // 16.
    if (raster->palette) {
        RwInt32 entries = (format & rwRASTERFORMATPAL4) ? 32 : 256;
        for (RwInt32 i = 0; i < entries * 4; i++)
            raster->palette[i] = (RwUInt8)(i * 5 + 1);
    }
    raster->format = (RwInt32)format;
    raster->numLevels = levels;
    raster->compression = compression;
    // Alpha follows from the format alone, not from the bytes: 8888, 1555 and 4444 count as having
    // it, and so does any compression above DXT1.
    raster->hasAlpha = (format & 0x0F00) == rwRASTERFORMAT8888 || (format & 0x0F00) == rwRASTERFORMAT1555 ||
                       (format & 0x0F00) == rwRASTERFORMAT4444 || compression > 1;
    // The raster owns the block from here on, which is why the failure path below destroys the
    // raster and does not free bytes as well.
    raster->nativeLevels = bytes;
    raster->nativeLevelsSize = (RwUInt32)total;
    RwTexture *texture = RwTextureCreate(raster);
    if (!texture) {
        RwRasterDestroy(raster);
        return nullptr;
    }
    RwTextureSetName(texture, name);
    // Packs the filter into the low byte, u addressing from bit 8 and v from bit 12, giving
    // 0x1102.
    texture->filterAddressing = rwFILTERLINEAR | (rwTEXTUREADDRESSWRAP << 8) | (rwTEXTUREADDRESSWRAP << 12);
    return texture;
}

// Draws cells of 4 x 4 pixels. Unlike KitSampleTexture it has the raster allocate its pixels at
// once and writes them directly, so there are no stored levels.
RwTexture *KitSampleChecker(const char *name, RwInt32 size, RwRGBA a, RwRGBA b)
{
    RwRaster *raster = RwRasterCreate(size, size, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    RwTexture *texture = raster ? RwTextureCreate(raster) : nullptr;
    if (!texture) {
        RwRasterDestroy(raster);
        return nullptr;
    }
    // Cells whose column and row add up to an odd number take a, so the top left cell is b. Size
    // 16 gives 4 x 4 cells, while size 4 is a single cell of b.
    for (RwInt32 y = 0; y < size; y++)
        for (RwInt32 x = 0; x < size; x++)
            memcpy(raster->cpuPixels + ((size_t)y * size + x) * 4, ((x / 4 + y / 4) & 1) ? &a : &b, 4);
    raster->hasAlpha = a.alpha != 255 || b.alpha != 255;
    RwTextureSetName(texture, name);
    return texture;
}

RwTexDictionary *KitSampleTexDictionary(void)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    // One texture for each way a raster can hold its data: plain 32-bit pixels, DXT1 with mip
    // levels, and palette indices.
    RwTexture *textures[3] = {
        KitSampleChecker("checker", 16, {200, 40, 40, 255}, {240, 240, 240, 255}),
        KitSampleTexture("grass", rwRASTERFORMAT565 | rwRASTERFORMATMIPMAP, 1, 16, 16, 3),
        KitSampleTexture("leaf", rwRASTERFORMAT8888 | rwRASTERFORMATPAL8, 0, 8, 8, 1),
    };
    for (RwTexture *t : textures) {
        if (!dict || !t) {
            RwTexDictionaryDestroy(dict);
            for (RwTexture *u : textures)
                if (u && !u->dict)
                    RwTextureDestroy(u);
            return nullptr;
        }
        RwTexDictionaryAddTexture(dict, t);
    }
    return dict;
}

// Makes a cube centred on the origin that reaches size to each side, so its edges are 2 * size
// long. Size must not be 0, as the normals divide by it.
RpGeometry *KitSampleCube(RwReal size)
{
    RpGeometry *g = RpGeometryCreate(8, 12, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED | rpGEOMETRYLIGHT |
                                                rpGEOMETRYPOSITIONS);
    RpMaterial *materials[2] = {RpMaterialCreate(), RpMaterialCreate()};
    RwTexture *texture = KitSampleChecker("checker", 4, {0, 0, 0, 255}, {255, 255, 255, 255});
    RwBool ok = g && materials[0] && materials[1] && texture;
    if (ok) {
        RpMaterialSetTexture(materials[0], texture);
        materials[1]->color = {60, 120, 200, 255};
        ok = KitMaterialListAppend(&g->matList, materials[0]) && KitMaterialListAppend(&g->matList, materials[1]);
    }
    // Runs on success and failure alike. The material and the list hold references of their own by
    // now, so this only gives up the builder's.
    RwTextureDestroy(texture);
    RpMaterialDestroy(materials[0]);
    RpMaterialDestroy(materials[1]);
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    RpMorphTarget *target = &g->morphTarget[0];
    for (RwInt32 i = 0; i < 8; i++) {
        // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // (size, -size, size).
        RwV3d p = {(i & 1) ? size : -size, (i & 2) ? size : -size, (i & 4) ? size : -size};
        target->verts[i] = p;
        // The normal points along the corner's diagonal; 0.57735 is 1 / sqrt(3), which makes its
        // length 1.
        target->normals[i] = {p.x / size * 0.57735f, p.y / size * 0.57735f, p.z / size * 0.57735f};
        g->preLitLum[i] = {(RwUInt8)(i * 30), 128, 255, 255};
        g->texCoords[0][i] = {(RwReal)(i & 1), (RwReal)((i >> 1) & 1)};
    }
    // Each row walks round one face, counter-clockwise seen from outside, and is split into
    // corners 0, 1, 2 and 0, 2, 3. Changing the order of a row would turn its triangles inwards
    // and back-face culling would drop them.
    static const RwUInt16 faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (RwInt32 f = 0; f < 6; f++) {
        RpTriangle *t = &g->triangles[f * 2];
        // Faces alternate between the two materials, so the textured one gets the sides facing -z,
        // -y and -x.
        t[0] = {{faces[f][0], faces[f][1], faces[f][2]}, (RwInt16)(f & 1)};
        t[1] = {{faces[f][0], faces[f][2], faces[f][3]}, (RwInt16)(f & 1)};
    }
    // The corners lie size * sqrt(3) from the centre, so the sphere just touches them.
    target->boundingSphere = {{0.0f, 0.0f, 0.0f}, size * 1.7320508f};
    // Comes last because the meshes are built from the triangles and their material indices.
    RpGeometryBuildMeshes(g);
    return g;
}

RpGeometry *KitSampleSkinnedCube(RwReal size)
{
    RpGeometry *g = KitSampleCube(size);
    if (!g)
        return nullptr;
    // a second morph target, the cube stretched along y, and a blend there and back
    RpMorphTarget *targets = (RpMorphTarget *)RwCalloc(2, sizeof(RpMorphTarget));
    RwV3d *verts = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
    RwV3d *normals = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
    RpSkin *skin = RpSkinCreate(8, 3);
    RwTexture *envMap = KitSampleChecker("checker", 4, {0, 0, 0, 255}, {255, 255, 255, 255});
    // Everything is allocated before the geometry's arrays are touched, so a failure here leaves
    // only loose blocks to free. The interpolators come last in the chain and are made only when
    // the rest succeeded.
    RwBool ok = targets && verts && normals && skin && envMap && RpMorphGeometryCreateInterpolators(g, 2);
    if (ok) {
        // Copying the struct carries the first target's vertex and normal pointers into the larger
        // array, so only the old array itself is freed.
        targets[0] = g->morphTarget[0];
        RwFree(g->morphTarget);
        g->morphTarget = targets;
        g->numMorphTargets = 2;
        // The geometry owns the array now; clearing the local keeps the shared cleanup below from
        // freeing it. The same goes for verts, normals and skin further down.
        targets = nullptr;
        for (RwInt32 i = 0; i < 8; i++) {
            verts[i] = g->morphTarget[0].verts[i];
            verts[i].y *= 2.0f;
            normals[i] = g->morphTarget[0].normals[i];
        }
        // Stretched corners lie at (1, 2, 1) times size, and sqrt(6) is about 2.449, so 2.45
        // encloses them.
        g->morphTarget[1] = {g, {{0.0f, 0.0f, 0.0f}, size * 2.45f}, verts, normals};
        verts = normals = nullptr;
        // Interpolator 0 blends target 0 to 1 and names 1 as the next; interpolator 1 goes back
        // and names 0, which closes the loop.
        RpMorphGeometrySetInterpolator(g, 0, 0, 1, 0.5f, 1);
        RpMorphGeometrySetInterpolator(g, 1, 1, 0, 0.5f, 0);
        // three bones: the root and one for each half along x
        for (RwInt32 i = 0; i < 8; i++) {
            // Each vertex has four index and weight slots. The first follows the root by a
            // quarter, the second bone 1 on the low x side or bone 2 on the high side, and the
            // weights add up to 1.
            skin->boneIndices[4 * i] = 0;
            skin->boneIndices[4 * i + 1] = (RwUInt8)(1 + (i & 1));
            skin->weights[4 * i] = 0.25f;
            skin->weights[4 * i + 1] = 0.75f;
        }
        for (RwInt32 b = 0; b < 3; b++) {
            RwMatrix *m = &skin->inverseMatrices[b];
            m->right = {1, 0, 0}, m->up = {0, 1, 0}, m->at = {0, 0, 1};
            // Undoes the bones' rest positions: KitSampleClump puts its child frames at x = -2 and
            // x = 2, so the inverses move by 2 and -2. Change both together.
            m->pos = {b == 1 ? 2.0f : b == 2 ? -2.0f : 0.0f, 0, 0};
            m->flags = rwMATRIXTYPEORTHONORMAL;
        }
        RpSkinGeometrySetSkin(g, skin);
        skin = nullptr;
        // the second material reflects the checker
        RpMaterial *shiny = g->matList.materials[1];
        ok = RpMatFXMaterialSetEffects(shiny, rpMATFXEFFECTENVMAP) &&
             RpMatFXMaterialSetupEnvMap(shiny, envMap, nullptr, TRUE, 0.5f);
    }
    // Reached on both paths; what was handed to the geometry is null here, so only leftovers are
    // released.
    RwFree(targets);
    RwFree(verts);
    RwFree(normals);
    RpSkinDestroy(skin);
    RwTextureDestroy(envMap);
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

// Reshapes the unit cube into a box of the given half sizes, with a second morph target when
// secondTargetScaleY is above 0.
RpGeometry *KitSampleBox(const RwV3d *half, const RwV3d *centre, const char *textureName, RwReal secondTargetScaleY)
{
    RpGeometry *g = KitSampleCube(1.0f);
    if (!g)
        return nullptr;
    RpMaterial *material = g->matList.materials[0];
    RwTexture *texture = KitSampleChecker(textureName ? textureName : "checker", 4, {0, 0, 0, 255}, {255, 255, 255, 255});
    if (!texture) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    // Takes the place of the texture KitSampleCube gave this material.
    RpMaterialSetTexture(material, texture);
    RwTextureDestroy(texture);
    g->matList.materials[1]->color = {200, 200, 200, 255};
    RpMorphTarget *target = &g->morphTarget[0];
    // The cube's corners are at -1 and 1, so they scale straight to the half sizes: centre 10 with
    // half 2 gives 8 and 12. The vertex light becomes white, so it adds no tint.
    for (RwInt32 i = 0; i < 8; i++) {
        RwV3d *v = &target->verts[i];
        *v = {centre->x + v->x * half->x, centre->y + v->y * half->y, centre->z + v->z * half->z};
        g->preLitLum[i] = {255, 255, 255, 255};
    }
    // Half the box's diagonal, the distance to a corner; half sizes 3, 4 and 0 give 5.
    RwReal radius = sqrtf(half->x * half->x + half->y * half->y + half->z * half->z);
    target->boundingSphere = {*centre, radius};
    // KitSampleMorphBox passes 0 to stop here and add its own targets.
    if (secondTargetScaleY <= 0.0f)
        return g;
    // a second shape squashed along y about the centre, and a blend there and back
    RpMorphTarget *targets = (RpMorphTarget *)RwCalloc(2, sizeof(RpMorphTarget));
    RwV3d *verts = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
    RwV3d *normals = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
    if (!targets || !verts || !normals || !RpMorphGeometryCreateInterpolators(g, 2)) {
        RwFree(targets);
        RwFree(verts);
        RwFree(normals);
        RpGeometryDestroy(g);
        return nullptr;
    }
    targets[0] = g->morphTarget[0];
    RwFree(g->morphTarget);
    g->morphTarget = targets;
    g->numMorphTargets = 2;
    for (RwInt32 i = 0; i < 8; i++) {
        verts[i] = targets[0].verts[i];
        // Scales the distance from the centre, not y itself: centre 5, corner 7 and scale 0.5 give
        // 6.
        verts[i].y = centre->y + (verts[i].y - centre->y) * secondTargetScaleY;
        normals[i] = targets[0].normals[i];
    }
    // Reuses the first shape's sphere, which encloses this one only while the scale is at most 1.
    targets[1] = {g, {*centre, radius}, verts, normals};
    RpMorphGeometrySetInterpolator(g, 0, 0, 1, 0.5f, 1);
    RpMorphGeometrySetInterpolator(g, 1, 1, 0, 0.5f, 0);
    return g;
}

// Gives a box with the asked number of morph targets, each flatter than the one before, and no
// interpolators. A count of 1 or less returns the plain box.
RpGeometry *KitSampleMorphBox(const RwV3d *half, const RwV3d *centre, const char *textureName, RwInt32 targets)
{
    RpGeometry *g = KitSampleBox(half, centre, textureName, 0.0f);
    if (!g || targets <= 1)
        return g;
    RpMorphTarget *all = (RpMorphTarget *)RwCalloc((size_t)targets, sizeof(RpMorphTarget));
    if (!all) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    all[0] = g->morphTarget[0];
    RwFree(g->morphTarget);
    g->morphTarget = all;
    // The count grows only once a target is complete, so destroying the geometry after a failed
    // allocation meets no half-made target.
    g->numMorphTargets = 1;
    for (RwInt32 t = 1; t < targets; t++) {
        RwV3d *verts = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
        RwV3d *normals = (RwV3d *)RwCalloc(8, sizeof(RwV3d));
        if (!verts || !normals) {
            RwFree(verts);
            RwFree(normals);
            RpGeometryDestroy(g);
            return nullptr;
        }
        // With 4 targets the factors are 0.875, 0.75 and 0.625. They stay above 0.5 and below 1,
        // so the first target's sphere encloses them all.
        RwReal squash = 1.0f - (RwReal)t / (RwReal)(2 * targets);
        for (RwInt32 i = 0; i < 8; i++) {
            verts[i] = all[0].verts[i];
            verts[i].y = centre->y + (verts[i].y - centre->y) * squash;
            normals[i] = all[0].normals[i];
        }
        all[t] = {g, all[0].boundingSphere, verts, normals};
        g->numMorphTargets = t + 1;
    }
    return g;
}

KitNativeData *KitSampleNativeData(void)
{
    static const RwUInt32 words[] = {rwID_STRUCT, 26, 0x0C02FFFF, 8, 4, 0xABCD, 0x00010000, 0, 0};
    KitNativeData *native = (KitNativeData *)RwCalloc(1, sizeof(KitNativeData));
    // 38 bytes are a 12-byte chunk header of three words and the 26 bytes it announces. The words
    // fill 36 of them, and the last two stay 0 from RwCalloc.
    if (!native || !(native->bytes = (RwUInt8 *)RwCalloc(1, 38))) {
        RwFree(native);
        return nullptr;
    }
    memcpy(native->bytes, words, sizeof(words));
    native->size = 38;
    return native;
}

RpClump *KitSampleRichClump(void)
{
    RpClump *clump = KitSampleClump();
    RpGeometry *low = KitSampleCube(0.5f);
    RpMaterial *dual = RpMaterialCreate(), *bump = RpMaterialCreate();
    RwTexture *texture = KitSampleChecker("checker", 4, {0, 0, 0, 255}, {255, 255, 255, 255});
    RpAtomic *atomic = clump ? clump->atomics : nullptr;
    // The order matters: an effect must be chosen before its textures are set, and the LOD data
    // must exist before it gets a geometry. The chain stops at the first failure. Both atomics
    // share one geometry, so the collision data serves both.
    RwBool ok = atomic && low && dual && bump && texture && RpCollisionGeometryBuildData(atomic->geometry) &&
                RpLODAtomicCreate(atomic, 0, 0.05f) && RpLODAtomicSetGeometry(atomic, 4, low) &&
                RpMatFXMaterialSetEffects(dual, rpMATFXEFFECTDUAL) &&
                RpMatFXMaterialSetupDualTexture(dual, texture, rwBLENDONE, rwBLENDONE) &&
                RpMatFXMaterialSetEffects(bump, rpMATFXEFFECTBUMPENVMAP) &&
                RpMatFXMaterialSetupBumpMap(bump, texture, nullptr, 0.75f) &&
                RpMatFXMaterialSetupEnvMap(bump, texture, nullptr, FALSE, 0.25f) &&
                KitMaterialListAppend(&low->matList, dual) && KitMaterialListAppend(&low->matList, bump);
    // Attached last, so no later step can fail and leave it behind. The two added materials are
    // entries 2 and 3, while the triangles use 0 and 1, so the meshes built earlier still fit.
    if (ok)
        ok = (low->native = KitSampleNativeData()) != nullptr;
    RpGeometryDestroy(low);
    RpMaterialDestroy(dual);
    RpMaterialDestroy(bump);
    RwTextureDestroy(texture);
    if (!ok) {
        RpClumpDestroy(clump);
        return nullptr;
    }
    return clump;
}

// Builds a root frame with two child frames, an atomic on each child, and a light and a camera on
// the root. The basic parts are all required, but the hierarchy, the skinned cube and the camera's
// place in the clump are not: without them a simpler clump is returned.
RpClump *KitSampleClump(void)
{
    RpClump *clump = RpClumpCreate();
    RwFrame *frames[3] = {RwFrameCreate(), RwFrameCreate(), RwFrameCreate()};
    RpGeometry *cube = KitSampleCube(1.0f);
    RpAtomic *atomics[2] = {RpAtomicCreate(), RpAtomicCreate()};
    RpLight *light = RpLightCreate(rpLIGHTDIRECTIONAL);
    RwCamera *camera = RwCameraCreate();
    RwBool ok = clump && frames[0] && frames[1] && frames[2] && cube && atomics[0] && atomics[1] && light && camera;
    // Nothing is attached to anything else yet, so each part is released on its own.
    if (!ok) {
        RwFree(clump);
        for (RwFrame *f : frames)
            RwFrameDestroy(f);
        RpGeometryDestroy(cube);
        RpAtomicDestroy(atomics[0]);
        RpAtomicDestroy(atomics[1]);
        RpLightDestroy(light);
        RwCameraDestroy(camera);
        return nullptr;
    }
    RpClumpSetFrame(clump, frames[0]);
    RwFrameAddChild(frames[0], frames[1]);
    RwFrameAddChild(frames[0], frames[2]);
    frames[1]->modelling.pos = {-2.0f, 0.0f, 0.0f};
    frames[2]->modelling.pos = {2.0f, 0.0f, 0.0f};
    // the frames form an animation hierarchy of three nodes: two leaves under the root
    static const RwInt32 nodeIDs[3] = {1, 2, 3};
    // The first leaf pushes the root's matrix so that the second starts from it too; each leaf
    // pops because it has no children.
    static const RwInt32 nodeFlags[3] = {0, rpHANIMPUSHPARENTMATRIX | rpHANIMPOPPARENTMATRIX, rpHANIMPOPPARENTMATRIX};
    for (RwInt32 i = 0; i < 3; i++)
        RpHAnimFrameSetID(frames[i], nodeIDs[i]);
    RpHAnimHierarchy *hierarchy = RpHAnimHierarchyCreate(3, nodeIDs, nodeFlags, 0, rpHANIMSTDKEYFRAMESIZE);
    if (hierarchy) {
        RpHAnimFrameSetHierarchy(frames[0], hierarchy);
        RpHAnimHierarchyAttachFrames(hierarchy, frames, 3);
    }
    // both atomics share the skinned, morphing, reflecting cube; the second
    // draws through the skinning pipeline with material effects
    RpGeometry *skinned = KitSampleSkinnedCube(1.0f);
    for (RwInt32 i = 0; i < 2; i++) {
        // Frame 0 is the root, so atomic i goes on child frame i + 1. If the skinned cube could
        // not be made, both atomics show the plain one.
        RpAtomicSetFrame(atomics[i], frames[1 + i]);
        RpAtomicSetGeometry(atomics[i], skinned ? skinned : cube);
        RpClumpAddAtomic(clump, atomics[i]);
    }
    if (skinned) {
        RpMatFXAtomicEnableEffects(atomics[1]);
        KitPipelineSetOwner(&atomics[1]->pipeline, rpSKINPLUGINID, rpSKINTYPEMATFX);
    }
    // Drops the builder's references to both cubes; the one the atomics use lives on through them,
    // and the other is freed.
    RpGeometryDestroy(skinned);
    RpGeometryDestroy(cube);
    light->frame = frames[0];
    light->color = {1.0f, 0.9f, 0.8f, 1.0f};
    RpClumpAddLight(clump, light);
    RwCameraSetFrame(camera, frames[0]);
    if (!RpClumpAddCamera(clump, camera))
        RwCameraDestroy(camera);
    return clump;
}

// Builds the plane tree over sectors [first, first + count) along x; count is a power of two.
static RpSector *BuildPlanes(RpWorld *world, RwInt32 first, RwInt32 count, RwReal sectorWidth)
{
    // A single sector needs no split and is itself the leaf. Splitting down to this takes count -
    // 1 planes, the number KitSampleWorld asks for.
    if (count == 1)
        return (RpSector *)&world->atomicSectors[first];
    RpPlaneSector *plane = KitWorldTakePlane(world);
    RwInt32 half = count / 2;
    plane->type = 0;
    // The three values are equal because the halves meet exactly at the plane. Four sectors of
    // width 10 split at 20 first, then at 10 and 30.
    plane->value = plane->leftValue = plane->rightValue = (RwReal)(first + half) * sectorWidth;
    plane->leftSubTree = BuildPlanes(world, first, half, sectorWidth);
    plane->rightSubTree = BuildPlanes(world, first + half, half, sectorWidth);
    return (RpSector *)plane;
}

// Lays flat square sectors side by side along x, with about numTriangles triangles in total and at
// least 2 a sector.
RpWorld *KitSampleWorld(RwInt32 numTriangles)
{
    // sectors of g x g quads, at most 16384 triangles (and 65536 vertices) each; one sector
    // for a tiny world, else at least four
    RwInt32 sectors = numTriangles < 64 ? 1 : 4;
    // Doubling keeps the count a power of two, which BuildPlanes needs to halve it down to single
    // sectors.
    while (numTriangles / sectors > 16384)
        sectors *= 2;
    // Finds the largest grid within the budget: 1000 triangles over 4 sectors give g = 11, with
    // 242 triangles and 144 vertices each.
    RwInt32 g = 1;
    while (2 * (g + 1) * (g + 1) * sectors <= numTriangles)
        g++;
    RwInt32 verts = (g + 1) * (g + 1), tris = 2 * g * g;
    RpWorld *world = KitWorldCreate(sectors - 1, sectors, verts * sectors, tris * sectors,
                                    rpGEOMETRYTEXTURED | rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYLIGHT);
    RpMaterial *materials[2] = {RpMaterialCreate(), RpMaterialCreate()};
    RwBool ok = world && materials[0] && materials[1];
    if (ok) {
        materials[0]->color = {90, 160, 60, 255};
        materials[1]->color = {0, 64, 0, 255};
        ok = KitMaterialListAppend(&world->matList, materials[0]) && KitMaterialListAppend(&world->matList, materials[1]);
    }
    RpMaterialDestroy(materials[0]);
    RpMaterialDestroy(materials[1]);
    const RwReal cell = 1.0f;
    for (RwInt32 s = 0; ok && s < sectors; s++) {
        RpWorldSector *sector = KitWorldTakeSector(world, verts, tris);
        if (!(ok = sector != nullptr))
            break;
        // The triangles below all name material 0, counted from this base, so odd sectors show the
        // second material.
        sector->matListWindowBase = s & 1;
        RwReal x0 = (RwReal)s * g * cell;
        for (RwInt32 z = 0; z <= g; z++) {
            for (RwInt32 x = 0; x <= g; x++) {
                RwInt32 i = z * (g + 1) + x;
                // Heights step through 0 to 0.4 by the remainder of 5, which is where the 0.4 in
                // the bounding box comes from; raise both together.
                sector->vertices[i] = {x0 + x * cell, (RwReal)((x * 7 + z * 3) % 5) * 0.1f, z * cell};
                sector->normals[i] = {0, 127, 0, 0};
                sector->preLitLum[i] = {(RwUInt8)(x * 3), (RwUInt8)(z * 3), 128, 255};
                sector->texCoords[0][i] = {(RwReal)x, (RwReal)z};
            }
        }
        for (RwInt32 z = 0, t = 0; z < g; z++) {
            for (RwInt32 x = 0; x < g; x++) {
                // a and b are neighbours in a row, c and d the same two in the next. With g = 11,
                // the first quad of row 1 has 12, 13, 24 and 25. Both triangles face up.
                RwUInt16 a = (RwUInt16)(z * (g + 1) + x), b = (RwUInt16)(a + 1), c = (RwUInt16)(a + g + 1),
                         d = (RwUInt16)(c + 1);
                sector->triangles[t++] = {{a, c, b}, 0};
                sector->triangles[t++] = {{b, c, d}, 0};
            }
        }
        sector->boundingBox.inf = {x0, 0.0f, 0.0f};
        sector->boundingBox.sup = {x0 + g * cell, 0.4f, g * cell};
    }
    if (ok) {
        // Needs the sectors taken and filled first. The visibility maps must in turn exist before
        // the loop below marks sectors in them.
        world->rootSector = BuildPlanes(world, 0, sectors, g * cell);
        ok = KitWorldFinish(world) != nullptr && RpPVSWorldCreateMaps(world) != nullptr;
    }
    // each sector sees itself and its neighbours; even sectors carry effects
    for (RwInt32 s = 0; ok && s < sectors; s++) {
        RpWorldSector *sector = &world->atomicSectors[s];
        // The range test drops neighbours past either end, so sector 0 sees only itself and sector
        // 1.
        for (RwInt32 n = s - 1; n <= s + 1; n++)
            if (n >= 0 && n < sectors)
                RpPVSSetVisible(sector, &world->atomicSectors[n], TRUE);
        if (!(s & 1))
            RpMatFXWorldSectorEnableEffects(sector);
        ok = RpCollisionWorldSectorBuildData(sector) != nullptr;
    }
    if (!ok) {
        RpWorldDestroy(world);
        return nullptr;
    }
    return world;
}

// Only sizes the geometry and adds default materials. The caller still has to fill in vertices and
// triangles and build the meshes, as KitSamplePanel does.
RpGeometry *KitSampleQuadGeometry(RwInt32 numQuads, RwInt32 numMaterials, RwBool prelit)
{
    RpGeometry *g = RpGeometryCreate(4 * numQuads, 2 * numQuads, rpGEOMETRYPOSITIONS | (prelit ? rpGEOMETRYPRELIT : 0));
    if (!g)
        return nullptr;
    for (RwInt32 m = 0; m < numMaterials; m++) {
        RpMaterial *material = RpMaterialCreate();
        RwBool ok = material && KitMaterialListAppend(&g->matList, material);
        RpMaterialDestroy(material);
        if (!ok) {
            RpGeometryDestroy(g);
            return nullptr;
        }
    }
    return g;
}

// Makes a row of unit quads in the z = 0 plane. quadMaterials needs numQuads entries, each below
// numMaterials.
RpGeometry *KitSamplePanel(RwInt32 numQuads, const RwInt16 *quadMaterials, RwInt32 numMaterials, RwBool prelit)
{
    RpGeometry *g = KitSampleQuadGeometry(numQuads, numMaterials, prelit);
    if (!g)
        return nullptr;
    RpMorphTarget *target = &g->morphTarget[0];
    for (RwInt32 q = 0; q < numQuads; q++) {
        for (RwInt32 k = 0; k < 4; k++) {
            RwInt32 i = 4 * q + k;
            // Bit 0 of k steps right and bit 1 up, so corner 2 of quad 3 is (3, 1, 0). Quads share
            // no vertices, which lets each have its own colours.
            target->verts[i] = {(RwReal)q + (RwReal)(k & 1), (RwReal)(k >> 1), 0.0f};
            if (prelit)
                g->preLitLum[i] = {(RwUInt8)(40 * k), (RwUInt8)(20 * q), 200, 255};
        }
        // Indices are 16 bits wide, so 16384 quads, ending at vertex 65535, are the most that fit.
        RwUInt16 b = (RwUInt16)(4 * q);
        g->triangles[2 * q] = {{b, (RwUInt16)(b + 1), (RwUInt16)(b + 2)}, quadMaterials[q]};
        g->triangles[2 * q + 1] = {{(RwUInt16)(b + 1), (RwUInt16)(b + 3), (RwUInt16)(b + 2)}, quadMaterials[q]};
    }
    // Larger than needed but enough: the far corners lie about numQuads / 2 from the centre.
    target->boundingSphere = {{(RwReal)numQuads / 2, 0.5f, 0.0f}, (RwReal)numQuads};
    RpGeometryBuildMeshes(g);
    return g;
}

// A null geometry gives null, so a builder's result can be passed in unchecked. The caller keeps
// its own reference to the geometry in either case and must release it.
RpClump *KitSampleSingleAtomicClump(RpGeometry *geometry)
{
    RpClump *clump = RpClumpCreate();
    RwFrame *frame = RwFrameCreate();
    RpAtomic *atomic = RpAtomicCreate();
    if (!clump || !frame || !atomic || !geometry) {
        RwFree(clump);
        RwFrameDestroy(frame);
        RpAtomicDestroy(atomic);
        return nullptr;
    }
    // One frame serves as both the clump's root and the atomic's frame, so moving the clump moves
    // the atomic directly.
    RpClumpSetFrame(clump, frame);
    RpAtomicSetFrame(atomic, frame);
    RpAtomicSetGeometry(atomic, geometry);
    RpClumpAddAtomic(clump, atomic);
    return clump;
}
