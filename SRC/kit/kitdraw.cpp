// kitdraw.cpp -- worlds, clumps and atomics drawn into the current camera:
// culling, lights, morphs, skinning and materials resolved into the
// renderer's draws (kitbackend.h).
#include "kitdraw.h"
#include "kitbackend.h"
#include "kitfrustum.h"
#include "kitlod.h"
#include "kitmatrix.h"
#include "kitrender.h"

#include <math.h>
#include <string.h>

// Turns atomics and world sectors into KitDraw3D records and hands them to the current backend.
// RpWorldRender walks the sector tree and passes visible sectors to the world's callback, while
// RpClumpRender passes flagged atomics to RpAtomicRender. Both paths fill a KitMeshSource, gather
// lights when the draw is lit, and end in Submit, which makes one part a mesh and counts the draw
// if the backend accepts it. When the backend does not read draws, vertices, lights and parts are
// not made and only the statistics are kept. The scratch, bone, part and sector stack arrays are
// static, so drawing must stay on one thread.
static RwV3d Combine(const RwV3d *a, RwReal ka, const RwV3d *b, RwReal kb)
{
    return {a->x * ka + b->x * kb, a->y * ka + b->y * kb, a->z * ka + b->z * kb};
}

// A frame's world matrix; the identity without a frame.
static void FrameMatrix(RwFrame *frame, RwMatrix *out)
{
    if (frame)
        *out = *RwFrameGetLTM(frame);
    else
        RwMatrixSetIdentity(out);
}

// ---- the camera's frustum ----

RwBool KitCameraSphereVisible(const RwCamera *camera, const RwSphere *sphere)
{
    // The frustum is built afresh on each call; code with many volumes to test should build it
    // once and reuse it, as RpWorldRender does.
    KitFrustum f;
    KitFrustumFromCamera(camera, &f);
    return KitFrustumTestSphere(&f, sphere) != rwSPHEREOUTSIDE;
}

RwBool KitCameraBoxVisible(const RwCamera *camera, const RwBBox *box)
{
    KitFrustum f;
    KitFrustumFromCamera(camera, &f);
    return KitFrustumTestBox(&f, box) != rwSPHEREOUTSIDE;
}

// ---- lights ----

// Up to kitMAXLIGHTS lights of the world with the flag that reach the sphere,
// and the sum of its ambient lights. Returns the number of lights.
static RwInt32 GatherLights(const RpWorld *world, RwUInt32 flag, const RwSphere *bounds, KitDraw3D *draw)
{
    // The ambient sum starts black and is not clamped, so several ambient lights can take it above
    // 1. A null world leaves it black with no lights.
    draw->ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    draw->numLights = 0;
    for (const KitWorldLink *link = world ? world->lights.first : nullptr; link; link = link->next) {
        const RpLight *light = (const RpLight *)link->object;
        if (!(light->flags & flag))
            continue;
        // Ambient lights are added before any distance test and take no slot in the light array.
        if (light->type == rpLIGHTAMBIENT) {
            draw->ambient.red += light->color.red;
            draw->ambient.green += light->color.green;
            draw->ambient.blue += light->color.blue;
            continue;
        }
        RwMatrix ltm;
        FrameMatrix(light->frame, &ltm);
        KitLight k;
        k.type = light->type;
        k.colour = light->color;
        k.position = ltm.pos;
        // The axis is normalized because a scaled frame has axes that are not of unit length.
        RwV3dNormalize(&k.direction, &ltm.at);
        k.radius = light->radius;
        k.coneAngle = RpLightGetConeAngle(light);
        if (light->type == rpLIGHTPOINT || light->type == rpLIGHTSPOT || light->type == rpLIGHTSPOTSOFT) {
            RwV3d d;
            RwV3dSub(&d, &bounds->center, &k.position);
            // The light is kept while its sphere touches the bounds: with radius 10 against bounds
            // of radius 2, a light 12 away stays and one 12.5 away is dropped.
            if (RwV3dLength(&d) > light->radius + bounds->radius)
                continue;
        } else if (light->type != rpLIGHTDIRECTIONAL) {
            continue;
        }
        // A full array does not end the loop, since ambient lights later in the list must still be
        // summed. Which lights win is decided by list order, not by distance or brightness.
        if (draw->numLights < kitMAXLIGHTS)
            draw->lights[draw->numLights++] = k;
    }
    return draw->numLights;
}

// ---- materials ----

static RwRGBAReal RealColour(RwRGBA c, RwBool modulate)
{
    // Without modulation the colour is white but the alpha still counts: an alpha of 51 gives {1,
    // 1, 1, 0.2}.
    RwRGBAReal r = {1.0f, 1.0f, 1.0f, c.alpha / 255.0f};
    if (modulate)
        r = {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f};
    return r;
}

static RwRaster *TextureRaster(const RwTexture *texture)
{
    // A raster without width counts as no texture, so callers have only null to check.
    return texture && texture->raster && texture->raster->width > 0 ? texture->raster : nullptr;
}

// A material's environment map and dual texture, when its owner draws effects.
static void MaterialEffects(const RpMaterial *m, KitDrawPart *part, const RwCamera *camera)
{
    const RpMatFXSlot *env = RpMatFXMaterialGetSlot(m, rpMATFXSLOTENV);
    // The slot counts only if its texture has a usable raster; otherwise the part keeps the zeros
    // BuildParts cleared it to.
    if (env && (part->envTexture = TextureRaster(env->texture)) != nullptr) {
        part->envCoefficient = env->coefficient;
        // An environment map without a frame of its own follows the camera's frame.
        RwFrame *frame = env->frame ? env->frame : camera->frame;
        FrameMatrix(frame, &part->envFrame);
    }
    const RpMatFXSlot *dual = RpMatFXMaterialGetSlot(m, rpMATFXSLOTDUAL);
    if (dual && (part->dualTexture = TextureRaster(dual->texture)) != nullptr) {
        part->dualSrcBlend = dual->srcBlend;
        part->dualDestBlend = dual->destBlend;
        part->dualFilter = RwTextureGetFilterMode(dual->texture);
        part->dualAddressU = RwTextureGetAddressingU(dual->texture);
        part->dualAddressV = RwTextureGetAddressingV(dual->texture);
    }
}

// The size of the part array in Submit. Usable meshes after the 64th are neither drawn nor
// counted.
enum { kitMAXPARTS = 64 };

// A strip yields one triangle for each index after the second, a list one for every three: 12
// indices make 10 triangles as a strip and 4 as a list.
static RwInt32 MeshTriangles(RwBool strip, RwInt32 count) { return strip ? (count > 2 ? count - 2 : 0) : count / 3; }

// One part a mesh. Returns the number of parts and adds the triangles drawn;
// with no parts only counts them.
static RwInt32 BuildParts(const RpMeshHeader *mesh, RwUInt32 flags, RwBool effects, const RwCamera *camera,
                          KitDrawPart *parts, RwInt32 *triangles)
{
    const KitRenderStates *states = KitRenderStatesCurrent();
    RwBool textured = (flags & (rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2)) != 0;
    RwBool modulate = (flags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0;
    RwInt32 n = 0, first = 0;
    for (RwUInt32 i = 0; mesh && i < mesh->numMeshes; i++) {
        const RpMesh *m = &mesh->meshes[i];
        RwInt32 count = (RwInt32)m->numIndices;
        // A skipped mesh still advances first, because firstIndex counts through the indices of
        // all the meshes in order. With meshes of 30, 12 and 9 indices and no material on the
        // second, the two parts start at 0 and 42.
        if (n == kitMAXPARTS || !m->material) {
            first += count;
            continue;
        }
        // The counting pass applies the same skips and the same limit as the filling pass, so both
        // give the same part and triangle counts.
        if (!parts) {
            *triangles += MeshTriangles(mesh->stripIndices != 0, count);
            first += count;
            n++;
            continue;
        }
        KitDrawPart *p = &parts[n];
        // The entries are reused from draw to draw; clearing them keeps an earlier material's
        // textures and effects from leaking into this part.
        memset(p, 0, sizeof(*p));
        p->firstIndex = first;
        p->numIndices = count;
        p->strip = mesh->stripIndices != 0;
        const RpMaterial *material = m->material;
        p->texture = textured ? TextureRaster(material->texture) : nullptr;
        if (p->texture) {
            p->filter = RwTextureGetFilterMode(material->texture);
            p->addressU = RwTextureGetAddressingU(material->texture);
            p->addressV = RwTextureGetAddressingV(material->texture);
        }
        p->colour = RealColour(material->color, modulate);
        p->ambient = material->surfaceProps.ambient;
        p->diffuse = material->surfaceProps.diffuse;
        // Blending is needed if the render state asks for vertex alpha or the material itself is
        // translucent, that is, has an alpha below 255.
        p->blend = states->vertexAlpha || material->color.alpha < 255;
        if (effects && material->matfx)
            MaterialEffects(material, p, camera);
        *triangles += MeshTriangles(p->strip, count);
        first += count;
        n++;
    }
    return n;
}

// ---- morphs and skinning ----

struct Scratch {
    // Working vertices shared by all morphed and skinned atomics. Both arrays hold capacity
    // vertices, and their contents last only until the next such atomic is drawn.
    RwV3d *positions, *normals;
    RwInt32 capacity;
};
static Scratch scratch;

static RwBool ScratchReserve(RwInt32 count)
{
    if (count <= scratch.capacity)
        return TRUE;
    // Both new arrays are allocated before the old ones are freed, so a failure leaves scratch as
    // it was. Old contents are not copied, because callers refill the arrays after reserving.
    RwV3d *p = (RwV3d *)RwMalloc(sizeof(RwV3d) * (size_t)count);
    RwV3d *n = (RwV3d *)RwMalloc(sizeof(RwV3d) * (size_t)count);
    if (!p || !n) {
        RwFree(p);
        RwFree(n);
        return FALSE;
    }
    RwFree(scratch.positions);
    RwFree(scratch.normals);
    scratch = {p, n, count};
    return TRUE;
}

// Blends two morph targets into the scratch arrays.
static void Morph(const RpGeometry *g, RwInt32 start, RwInt32 end, RwReal alpha, RwBool normals)
{
    const RpMorphTarget *a = &g->morphTarget[start], *b = &g->morphTarget[end];
    for (RwInt32 i = 0; i < g->numVertices; i++) {
        // An end target without vertices stands in as the start target, so the blend leaves the
        // vertex where it was. Otherwise x values of 2 and 6 at alpha 0.25 give 2 + 4 * 0.25 = 3.
        const RwV3d *p = &a->verts[i], *q = b->verts ? &b->verts[i] : p;
        scratch.positions[i] = {p->x + (q->x - p->x) * alpha, p->y + (q->y - p->y) * alpha, p->z + (q->z - p->z) * alpha};
        // The caller sets normals only when the start target has them; the blended result is not
        // brought back to unit length.
        if (normals) {
            const RwV3d *m = &a->normals[i], *o = b->normals ? &b->normals[i] : m;
            scratch.normals[i] = {m->x + (o->x - m->x) * alpha, m->y + (o->y - m->y) * alpha,
                                  m->z + (o->z - m->z) * alpha};
        }
    }
}

// The size of the static matrix array in Skin; a skin with more bones is refused there.
enum { kitMAXBONES = 256 };

// Moves the vertices in the scratch arrays by the bones: each vertex goes
// through its bones' inverse matrices and the hierarchy's node matrices (in
// world space), weighted. Returns 0 when the hierarchy cannot drive the skin.
static RwBool Skin(const RpGeometry *g, const RpHAnimHierarchy *h, RwBool normals)
{
    const RpSkin *skin = g->skin;
    if (!h || skin->numBones > kitMAXBONES || skin->numVertices < g->numVertices)
        return FALSE;
    static RwMatrix bones[kitMAXBONES];
    for (RwInt32 b = 0; b < skin->numBones; b++) {
        RwMatrix node;
        // Bone b is driven by node b. The hierarchy's matrix array comes first, then the node's
        // frame, and a bone with neither gets the identity.
        if (b < h->numNodes && h->matrices)
            node = h->matrices[b];
        else if (b < h->numNodes && h->nodeInfo[b].frame)
            node = *RwFrameGetLTM(h->nodeInfo[b].frame);
        else
            RwMatrixSetIdentity(&node);
        // The left matrix acts first, as in RwFrameGetLTM: the inverse takes the vertex into the
        // bone's space, then the node matrix takes it to its place in the world.
        RwMatrixMultiply(&bones[b], &skin->inverseMatrices[b], &node);
    }
    for (RwInt32 i = 0; i < g->numVertices; i++) {
        // The vertex is copied out first because the result overwrites the same scratch entry.
        RwV3d p = scratch.positions[i], n = normals ? scratch.normals[i] : RwV3d{0, 0, 0};
        RwV3d sp = {0, 0, 0}, sn = {0, 0, 0};
        RwReal total = 0.0f;
        for (RwInt32 k = 0; k < 4; k++) {
            RwReal w = skin->weights[4 * i + k];
            RwInt32 b = skin->boneIndices[4 * i + k];
            // Each vertex has four weight and index slots; those with no weight or with a bone
            // outside the skin are passed over.
            if (w <= 0.0f || b >= skin->numBones)
                continue;
            RwV3d t;
            RwV3dTransformPoint(&t, &p, &bones[b]);
            sp = Combine(&sp, 1.0f, &t, w);
            if (normals) {
                RwV3dTransformVector(&t, &n, &bones[b]);
                sn = Combine(&sn, 1.0f, &t, w);
            }
            total += w;
        }
        // The sums are not divided by total, so a vertex's weights are expected to add up to 1.
        // With no usable weight the scratch entry stays unchanged.
        if (total > 0.0f) {
            scratch.positions[i] = sp;
            if (normals)
                scratch.normals[i] = sn;
        }
    }
    return TRUE;
}

// The arrays every owner has: positions, prelit colours (with the prelit
// flag), two texture-coordinate sets and the meshes.
static void FillSource(KitMeshSource *source, RwUInt32 flags, RwInt32 numSets, RwInt32 numVertices,
                       const RwV3d *positions, const RwRGBA *colours, RwTexCoords *const *texCoords,
                       const RpMeshHeader *mesh)
{
    // Both normal fields are left null here; the caller then sets normals for an atomic or
    // packedNormals for a sector.
    memset(source, 0, sizeof(*source));
    source->numVertices = numVertices;
    source->positions = positions;
    source->colours = (flags & rpGEOMETRYPRELIT) ? colours : nullptr;
    source->texCoords[0] = numSets > 0 ? texCoords[0] : nullptr;
    source->texCoords[1] = numSets > 1 ? texCoords[1] : nullptr;
    source->mesh = mesh;
}

// Resolves the materials and hands the draw to the renderer; counts it when drawn.
static RwBool Submit(KitDraw3D *draw, RwUInt32 flags, RwBool effects, const RwCamera *camera, RwInt32 *counter)
{
    // The next Submit overwrites these parts, so draw->parts holds good only for this one draw.
    static KitDrawPart parts[kitMAXPARTS];
    RwInt32 triangles = 0;
    KitDrawPart *filled = KitBackendReadsDraws() ? parts : nullptr;
    draw->parts = filled;
    draw->numParts = BuildParts(draw->source->mesh, flags, effects, camera, filled, &triangles);
    // A refused draw changes no statistics, and RpAtomicRender relies on the result to know
    // whether the geometry still needs rebuilding.
    if (!KitBackendCurrent()->draw3d(draw))
        return FALSE;
    (*counter)++;
    KitRenderStatsGet()->triangles += triangles;
    return TRUE;
}

// ---- atomics ----

static RwBool MorphBlend(const RpAtomic *atomic, const RpGeometry *g, RwInt32 *start, RwInt32 *end, RwReal *alpha)
{
    if (g->numMorphTargets < 2 || !RpMorphAtomicGetBlend(atomic, start, end, alpha))
        return FALSE;
    if (*start < 0 || *start >= g->numMorphTargets || *end < 0 || *end >= g->numMorphTargets)
        return FALSE;
    // A blend that comes to target 0 alone is no morph, as the source already carries that target:
    // start 0, end 3, alpha 0 gives false. Start 2, end 2 gives true, because its vertices differ
    // from the source's.
    return !(*start == 0 && (*end == 0 || *alpha == 0.0f));
}

// The atomic's bounding sphere in world space.
static void AtomicWorldSphere(const RpGeometry *g, const RwMatrix *ltm, RwInt32 start, RwInt32 end, RwSphere *out)
{
    RwSphere s = g->morphTarget[start].boundingSphere;
    // The sphere keeps the start target's centre and takes the larger of the two radii.
    if (end != start && g->morphTarget[end].boundingSphere.radius > s.radius)
        s.radius = g->morphTarget[end].boundingSphere.radius;
    RwV3dTransformPoint(&out->center, &s.center, ltm);
    // The longest axis scales the radius, so an unevenly scaled atomic stays covered: axis lengths
    // 1, 2 and 1 turn a radius of 3 into 6.
    RwReal scale = RwV3dLength(&ltm->right);
    RwReal su = RwV3dLength(&ltm->up), sa = RwV3dLength(&ltm->at);
    if (su > scale)
        scale = su;
    if (sa > scale)
        scale = sa;
    out->radius = s.radius * scale;
}

// The geometry a level-of-detail atomic draws for the camera: the level is
// its distance along the camera's view direction times the atomic's index
// scale; a level without a geometry draws the atomic's own.
static RpGeometry *LevelGeometry(const RpAtomic *atomic, const RwCamera *camera, const RwMatrix *ltm)
{
    if (!atomic->lod)
        return atomic->geometry;
    RwMatrix view;
    FrameMatrix(camera->frame, &view);
    RwV3d offset;
    RwV3dSub(&offset, &ltm->pos, &view.pos);
    RwV3d at;
    // The unit view axis makes the dot product a true distance even if the camera's frame is
    // scaled. An atomic 10 ahead and 50 to the side counts as 10 away.
    RwV3dNormalize(&at, &view.at);
    return RpLODAtomicGetLevelGeometry(atomic, RpLODAtomicSelectLevel(atomic, RwV3dDotProduct(&offset, &at)));
}

RpAtomic *RpAtomicRender(RpAtomic *atomic)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!camera || !atomic || !atomic->geometry)
        return nullptr;
    RwMatrix ltm;
    FrameMatrix(atomic->frame, &ltm);
    RpGeometry *g = LevelGeometry(atomic, camera, &ltm);
    if (g->numVertices <= 0 || g->numMorphTargets < 1 || !g->morphTarget[0].verts || !g->mesh)
        return atomic;   // nothing the kit can draw (a native geometry keeps only its bytes)
    RwInt32 start = 0, end = 0;
    RwReal alpha = 0.0f;
    RwBool morphing = MorphBlend(atomic, g, &start, &end, &alpha);
    RwSphere bounds;
    // MorphBlend can write start and end and still return false, even with indices out of range,
    // so they are used only while morphing is set.
    AtomicWorldSphere(g, &ltm, morphing ? start : 0, morphing ? end : 0, &bounds);
    KitRenderStats *stats = KitRenderStatsGet();
    // A sphere without a radius tells nothing about the extent, so such an atomic is drawn without
    // a test.
    if (bounds.radius > 0.0f && !KitCameraSphereVisible(camera, &bounds)) {
        stats->culledAtomics++;
        return atomic;
    }

    KitDraw3D draw;
    memset(&draw, 0, sizeof(draw));
    KitMeshSource source;
    const RpMorphTarget *target = &g->morphTarget[morphing ? start : 0];
    // The source names target 0 even while morphing: it describes the geometry's unchanging data,
    // and moved vertices travel separately in draw.positions and draw.normals.
    FillSource(&source, g->flags, g->numTexCoordSets, g->numVertices, g->morphTarget[0].verts, g->preLitLum,
               g->texCoords, g->mesh);
    source.normals = (g->flags & rpGEOMETRYNORMALS) ? g->morphTarget[0].normals : nullptr;
    // The cache belongs to the geometry, so atomics that share a geometry share it too.
    draw.cache = &g->renderCache;
    draw.rebuild = g->lockedSinceLastInst != 0;
    draw.source = &source;
    draw.transform = &ltm;

    // Both target 0 and the start target must have normals, as the morph reads the one and the
    // plain copy the other.
    RwBool normals = source.normals != nullptr && target->normals != nullptr;
    RwBool skinned = g->skin && atomic->skinHierarchy;
    RwBool reads = KitBackendReadsDraws();
    if (morphing || skinned) {
        if (!ScratchReserve(g->numVertices))
            return atomic;
        if (!reads) {
            // the vertices would be made for a renderer that does not read them
        } else if (morphing) {
            Morph(g, start, end, alpha, normals);
        } else {
            // Skin works in place on the scratch arrays, so an unmorphed atomic first needs its
            // vertices copied there.
            memcpy(scratch.positions, g->morphTarget[0].verts, sizeof(RwV3d) * (size_t)g->numVertices);
            if (normals)
                memcpy(scratch.normals, g->morphTarget[0].normals, sizeof(RwV3d) * (size_t)g->numVertices);
        }
        // If Skin refuses the hierarchy, the scratch arrays keep the unskinned vertices and the
        // transform stays the atomic's matrix, so the atomic is drawn rigid.
        if (reads && skinned && Skin(g, atomic->skinHierarchy, normals))
            draw.transform = nullptr;   // the node matrices are world matrices
        draw.positions = scratch.positions;
        draw.normals = normals ? scratch.normals : nullptr;
    }

    draw.lit = (g->flags & rpGEOMETRYLIGHT) && source.normals;
    if (draw.lit && reads)
        GatherLights((const RpWorld *)camera->world, rpLIGHTLIGHTATOMICS, &bounds, &draw);
    // The rebuild request is cleared only after an accepted draw; a refused one leaves it set for
    // the next attempt.
    if (Submit(&draw, g->flags, RpMatFXAtomicQueryEffects(atomic), camera, &stats->atomics))
        g->lockedSinceLastInst = 0;
    return atomic;
}

RpClump *RpClumpRender(RpClump *clump)
{
    if (!clump || !RwCameraGetCurrentCamera())
        return nullptr;
    // The clump has no test of its own; each atomic is culled on its own sphere, and its result
    // does not stop the loop.
    for (RpAtomic *a = clump->atomics; a; a = a->next)
        if (a->flags & rpATOMICRENDER)
            RpAtomicRender(a);
    return clump;
}

// ---- worlds ----

RpWorldSector *RpWorldSectorRender(RpWorldSector *sector)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    RpWorld *world = sector ? sector->world : nullptr;
    if (!camera || !world)
        return nullptr;
    // Nothing is culled here: a direct call draws the sector wherever the camera looks, as the
    // visibility tests are in RpWorldRender.
    if (sector->numVertices <= 0 || !sector->vertices || !sector->mesh)
        return sector;
    KitDraw3D draw;
    // The transform stays null, as it does for skinned atomics, because a sector's vertices are
    // already in world space.
    memset(&draw, 0, sizeof(draw));
    KitMeshSource source;
    FillSource(&source, world->flags, world->numTexCoordSets, sector->numVertices, sector->vertices,
               sector->preLitLum, sector->texCoords, sector->mesh);
    source.packedNormals = (world->flags & rpGEOMETRYNORMALS) ? sector->normals : nullptr;
    draw.cache = &sector->renderCache;
    draw.source = &source;
    draw.lit = (world->flags & rpGEOMETRYLIGHT) && source.packedNormals;
    if (draw.lit && KitBackendReadsDraws()) {
        const RwBBox *b = &sector->boundingBox;
        RwSphere bounds;
        // The lights are tested against the sphere around the box, centred at its midpoint with
        // half its diagonal as radius. A box from (0, 0, 0) to (4, 6, 12) gives centre (2, 3, 6)
        // and radius 7.
        bounds.center = {(b->inf.x + b->sup.x) * 0.5f, (b->inf.y + b->sup.y) * 0.5f, (b->inf.z + b->sup.z) * 0.5f};
        RwV3d half;
        RwV3dSub(&half, &b->sup, &bounds.center);
        bounds.radius = RwV3dLength(&half);
        GatherLights(world, rpLIGHTLIGHTWORLD, &bounds, &draw);
    }
    Submit(&draw, world->flags, sector->matfxEnabled, camera, &KitRenderStatsGet()->sectors);
    return sector;
}

RpWorld *RpWorldSetSectorRenderCallBack(RpWorld *world, RpWorldSectorCallBackRender callback)
{
    if (!world)
        return nullptr;
    // Null is stored as it is and turned into RpWorldSectorRender when read, so
    // RpWorldGetSectorRenderCallBack never returns null.
    world->renderCallBack = callback;
    return world;
}

RpWorldSectorCallBackRender RpWorldGetSectorRenderCallBack(const RpWorld *world)
{
    return world && world->renderCallBack ? world->renderCallBack : RpWorldSectorRender;
}

RpWorld *RpWorldRender(RpWorld *world)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!world || !camera)
        return nullptr;
    // The frustum and the callback are fetched once before the walk; a callback that changes
    // either affects only the next RpWorldRender.
    KitFrustum f;
    KitFrustumFromCamera(camera, &f);
    RpWorldSectorCallBackRender callback = RpWorldGetSectorRenderCallBack(world);
    KitRenderStats *stats = KitRenderStatsGet();
    // the sectors in tree order (left before right), each tested by its box
    enum { kitSTACK = 1024 };
    // The stack is static, so a sector callback must not call RpWorldRender: the inner walk would
    // overwrite the entries still waiting here.
    static const RpSector *stack[kitSTACK];
    RwInt32 depth = 0;
    if (world->rootSector)
        stack[depth++] = world->rootSector;
    while (depth > 0) {
        const RpSector *item = stack[--depth];
        if (item->type == rpSECTORATOMIC) {
            RpWorldSector *sector = (RpWorldSector *)item;
            // The box test comes first, so a sector counts as hidden only if it is inside the
            // frustum and the PVS rules it out.
            if (KitFrustumTestBox(&f, &sector->boundingBox) == rwSPHEREOUTSIDE)
                stats->culledSectors++;
            else if (!RpPVSWorldSectorVisible(sector))
                stats->hiddenSectors++;
            else
                callback(sector);
            continue;
        }
        const RpPlaneSector *plane = (const RpPlaneSector *)item;
        // Each plane sector takes one entry off and puts up to two on, so a level of the tree adds
        // at most one entry to the stack.
        if (depth + 2 > kitSTACK)
            continue;   // deeper than any tree the readers accept
        // The right side is pushed first so that the left side is popped, and drawn, first.
        if (plane->rightSubTree)
            stack[depth++] = plane->rightSubTree;
        if (plane->leftSubTree)
            stack[depth++] = plane->leftSubTree;
    }
    return world;
}
