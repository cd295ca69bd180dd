// kitgl3d.cpp -- the OpenGL renderer's 3D path: geometries and world sectors
// cached in buffer objects, lights, the material's texture, colour,
// environment map or dual texture on units 0-2, the prelit alpha of lit
// draws on unit 3, and each part blended or not.
#include "kitgl.h"
#include "kitcamera.h"
#include "kitclump.h"
#include "kitmatrix.h"
#include "kitworld.h"

#include <stddef.h>

// A kit matrix (row vectors: right, up, at, pos) as a GL matrix.
void KitGLMatrix(const RwMatrix *m, GLfloat out[16])
{
    const RwV3d *rows[4] = {&m->right, &m->up, &m->at, &m->pos};
    for (int c = 0; c < 4; c++) {
        out[c * 4 + 0] = rows[c]->x;
        out[c * 4 + 1] = rows[c]->y;
        out[c * 4 + 2] = rows[c]->z;
        out[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

struct GLVertex {
    GLfloat position[3];
    GLfloat normal[3];
    GLubyte colour[4];
    GLfloat uv[2][2];
    GLfloat alphaCoord;   // the prelit alpha as a coordinate into kitGL.alphaRamp
};

void KitGLCacheRelease(KitRenderCache *cache)
{
    if (kitGL.open && cache->generation == kitGL.generation && kitGL.deleteBuffers) {
        GLuint names[2] = {cache->vertexBuffer, cache->indexBuffer};
        kitGL.deleteBuffers(2, names);
    }
    cache->vertexBuffer = cache->indexBuffer = 0;
}

// Puts the owner's static vertices and indices into buffer objects, on the
// first draw, when the owner changed, and in a new context. 1 or 0.
static int BuildCache(const KitDraw3D *d)
{
    KitRenderCache *cache = d->cache;
    const KitMeshSource *src = d->source;
    if (cache->vertexBuffer && cache->generation == kitGL.generation && !d->rebuild)
        return 1;
    if (cache->generation != kitGL.generation)
        cache->vertexBuffer = cache->indexBuffer = 0;   // names of a context that is gone
    RwInt32 numIndices = 0;
    for (RwUInt32 i = 0; i < src->mesh->numMeshes; i++)
        numIndices += (RwInt32)src->mesh->meshes[i].numIndices;
    size_t vertexBytes = sizeof(GLVertex) * (size_t)src->numVertices, indexBytes = 2 * (size_t)numIndices;
    GLVertex *vertices = (GLVertex *)RwCalloc((size_t)src->numVertices, sizeof(GLVertex));
    GLushort *indices = (GLushort *)RwMalloc(indexBytes ? indexBytes : 1);
    if (!vertices || !indices) {
        RwFree(vertices);
        RwFree(indices);
        return 0;
    }
    int alpha = 0;
    for (RwInt32 i = 0; i < src->numVertices; i++) {
        GLVertex *v = &vertices[i];
        v->position[0] = src->positions[i].x, v->position[1] = src->positions[i].y;
        v->position[2] = src->positions[i].z;
        if (src->normals) {
            v->normal[0] = src->normals[i].x, v->normal[1] = src->normals[i].y, v->normal[2] = src->normals[i].z;
        } else if (src->packedNormals) {
            v->normal[0] = src->packedNormals[i].x / 127.0f;
            v->normal[1] = src->packedNormals[i].y / 127.0f;
            v->normal[2] = src->packedNormals[i].z / 127.0f;
        }
        if (src->colours) {
            const RwRGBA &c = src->colours[i];
            v->colour[0] = c.red, v->colour[1] = c.green, v->colour[2] = c.blue, v->colour[3] = c.alpha;
            alpha |= c.alpha != 255;
            v->alphaCoord = 0.25f + 0.5f * (c.alpha / 255.0f);
        }
        for (int k = 0; k < 2; k++)
            if (src->texCoords[k])
                v->uv[k][0] = src->texCoords[k][i].u, v->uv[k][1] = src->texCoords[k][i].v;
    }
    RwInt32 n = 0;
    for (RwUInt32 i = 0; i < src->mesh->numMeshes; i++) {
        const RpMesh *m = &src->mesh->meshes[i];
        for (RwUInt32 k = 0; k < m->numIndices; k++, n++)
            indices[n] = m->indices[k] < src->numVertices ? m->indices[k] : 0;
    }
    if (!cache->vertexBuffer) {
        GLuint names[2];
        kitGL.genBuffers(2, names);
        cache->vertexBuffer = names[0];
        cache->indexBuffer = names[1];
    }
    kitGL.bindBuffer(GL_ARRAY_BUFFER, cache->vertexBuffer);
    kitGL.bufferData(GL_ARRAY_BUFFER, (GLsizeiptr)vertexBytes, vertices, GL_STATIC_DRAW);
    kitGL.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, cache->indexBuffer);
    kitGL.bufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)indexBytes, indices, GL_STATIC_DRAW);
    RwFree(vertices);
    RwFree(indices);
    cache->generation = kitGL.generation;
    cache->numVertices = src->numVertices;
    cache->numIndices = numIndices;
    cache->vertexAlpha = alpha;
    KitRenderStatsGet()->staticBytes += (RwUInt32)(vertexBytes + indexBytes);
    return 1;
}

static void SetLights(const KitDraw3D *d)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    GLfloat ambient[4] = {d->ambient.red, d->ambient.green, d->ambient.blue, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < kitMAXLIGHTS; i++) {
        GLenum id = GL_LIGHT0 + i;
        if (i >= d->numLights) {
            glDisable(id);
            continue;
        }
        const KitLight *l = &d->lights[i];
        glEnable(id);
        GLfloat colour[4] = {l->colour.red, l->colour.green, l->colour.blue, 1.0f};
        glLightfv(id, GL_DIFFUSE, colour);
        glLightfv(id, GL_AMBIENT, black);
        glLightfv(id, GL_SPECULAR, black);
        if (l->type == rpLIGHTDIRECTIONAL) {
            // towards the light, with w 0
            GLfloat towards[4] = {-l->direction.x, -l->direction.y, -l->direction.z, 0.0f};
            glLightfv(id, GL_POSITION, towards);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        GLfloat position[4] = {l->position.x, l->position.y, l->position.z, 1.0f};
        glLightfv(id, GL_POSITION, position);
        // point and spot lights fade with distance, to a fifth at their radius
        RwReal r = l->radius > 0.0f ? l->radius : 1.0f;
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 4.0f / (r * r));
        if (l->type == rpLIGHTSPOT || l->type == rpLIGHTSPOTSOFT) {
            GLfloat direction[3] = {l->direction.x, l->direction.y, l->direction.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            RwReal cone = l->coneAngle < 0.0f ? 0.0f : l->coneAngle > 90.0f ? 90.0f : l->coneAngle;
            glLightf(id, GL_SPOT_CUTOFF, cone);
            glLightf(id, GL_SPOT_EXPONENT, l->type == rpLIGHTSPOTSOFT ? 4.0f : 0.0f);
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
}

static void SetCombine(GLenum rgb, GLenum src0, GLenum src1, GLenum src2, GLenum operand2)
{
    kitGL.units[2].env = kUnitOther;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, rgb);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, src0);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, src1);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, src2);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, operand2);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// Unit 2: the environment map (texture coordinates from the eye-space normal,
// turned into the map frame's space: u = 0.5 - 0.5 n.right, v = 0.5 - 0.5 n.up)
// added by its coefficient.
static int SetEnvironmentMap(const KitDrawPart *p, const RwMatrix *camera)
{
    if (!KitGLBindRaster(p->envTexture, rwFILTERLINEAR, rwTEXTUREADDRESSCLAMP, rwTEXTUREADDRESSCLAMP, 0))
        return 0;
    KitGLSetUnitTexture2D(2, 1);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    kitGL.units[2].texGen = 1;
    RwV3d fr, fu;
    RwV3dNormalize(&fr, &p->envFrame.right);
    RwV3dNormalize(&fu, &p->envFrame.up);
    // eye (x, y, z) is -x right + y up - z at of the camera in world space
    const RwV3d *axes[3] = {&camera->right, &camera->up, &camera->at};
    const float signs[3] = {-1.0f, 1.0f, -1.0f};
    GLfloat m[16] = {0};
    for (int k = 0; k < 3; k++) {
        m[k * 4 + 0] = -0.5f * signs[k] * RwV3dDotProduct(axes[k], &fr);
        m[k * 4 + 1] = -0.5f * signs[k] * RwV3dDotProduct(axes[k], &fu);
    }
    m[12] = 0.5f, m[13] = 0.5f, m[15] = 1.0f;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    kitGL.units[2].identity = 0;
    GLfloat c = p->envCoefficient < 0.0f ? 0.0f : p->envCoefficient > 1.0f ? 1.0f : p->envCoefficient;
    GLfloat constant[4] = {c, c, c, c};
    KitGLSetUnitConstant(2, constant);
    if (kitGL.hasCombineAdd)   // previous + map x coefficient
        SetCombine(GL_MODULATE_ADD_ATI, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    else                   // between the two by the coefficient
        SetCombine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    return 1;
}

// Unit 2: a dual texture over the base, by its blend modes read as the second
// texture being the source and what is below it the destination.
static int SetDualTexture(const KitDrawPart *p)
{
    if (!KitGLBindRaster(p->dualTexture, p->dualFilter, p->dualAddressU, p->dualAddressV, 0))
        return 0;
    KitGLSetUnitTexture2D(2, 1);
    KitGLPlainUnitCoordinates(2);
    RwInt32 src = p->dualSrcBlend, dest = p->dualDestBlend;
    if (src == rwBLENDONE && dest == rwBLENDONE)
        SetCombine(GL_ADD, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    else if (src == rwBLENDSRCALPHA && dest == rwBLENDINVSRCALPHA)
        SetCombine(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE, GL_SRC_ALPHA);
    else if (src == rwBLENDSRCALPHA && dest == rwBLENDONE && kitGL.hasCombineAdd)
        SetCombine(GL_MODULATE_ADD_ATI, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE, GL_SRC_ALPHA);
    else   // zero / source colour, destination colour / zero and the rest multiply
        SetCombine(GL_MODULATE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_SRC_COLOR);
    return 1;
}

// Unit 1, 2 or 3 off. What else it holds (its combiner, generated coordinates,
// texture matrix) does nothing while it is off, and whoever turns it on sets
// those. Changes the active unit only when there is something to turn off:
// callers choose the unit after.
static void DisableUnit(int unit)
{
    if (kitGL.units[unit].texture2D == 0)
        return;
    kitGL.activeTexture(GL_TEXTURE0 + unit);
    KitGLSetUnitTexture2D(unit, 0);
}

// Whether a draw needs unit 3: lighting replaces the vertex colour's alpha,
// so a lit draw whose prelit colours are not all opaque takes it from there.
static int PrelitAlphaUnit(const KitDraw3D *d)
{
    return kitGL.alphaRamp && d->lit && d->source->colours && d->cache->vertexAlpha;
}

// Unit 3: the colour so far, its alpha times the vertex's prelit alpha.
static void SetPrelitAlpha(void)
{
    kitGL.activeTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, kitGL.alphaRamp);
    KitGLSetUnitTexture2D(3, 1);
    KitGLPlainUnitCoordinates(3);
    if (kitGL.units[3].env != kUnitOther) {
        kitGL.units[3].env = kUnitOther;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }
}

// The arrays from the cache, with this frame's positions and normals over them.
static void SetArrays(const KitDraw3D *d, int dualFromSecondSet)
{
    const KitMeshSource *src = d->source;
    const GLsizei stride = sizeof(GLVertex);
    kitGL.bindBuffer(GL_ARRAY_BUFFER, d->cache->vertexBuffer);
    kitGL.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->cache->indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, (const void *)offsetof(GLVertex, position));
    int normals = src->normals || src->packedNormals;
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, (const void *)offsetof(GLVertex, normal));
    }
    if (src->colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, (const void *)offsetof(GLVertex, colour));
    }
    kitGL.clientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, (const void *)offsetof(GLVertex, uv));
    kitGL.clientActiveTexture(GL_TEXTURE2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, (const void *)(offsetof(GLVertex, uv) + (dualFromSecondSet ? 8 : 0)));
    if (PrelitAlphaUnit(d)) {
        kitGL.clientActiveTexture(GL_TEXTURE3);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(1, GL_FLOAT, stride, (const void *)offsetof(GLVertex, alphaCoord));
    }
    kitGL.clientActiveTexture(GL_TEXTURE0);
    if (d->positions) {
        KitRenderStats *stats = KitRenderStatsGet();
        kitGL.bindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexPointer(3, GL_FLOAT, 0, d->positions);
        stats->dynamicBytes += (RwUInt32)(12 * src->numVertices);
        if (normals && d->normals) {
            glNormalPointer(GL_FLOAT, 0, d->normals);
            stats->dynamicBytes += (RwUInt32)(12 * src->numVertices);
        }
    }
}

static void ResetArrays(void)
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (kitGL.hasAlphaUnit) {
        kitGL.clientActiveTexture(GL_TEXTURE3);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    kitGL.clientActiveTexture(GL_TEXTURE2);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    kitGL.clientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    kitGL.bindBuffer(GL_ARRAY_BUFFER, 0);
    kitGL.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

int KitGLDraw3D(const KitDraw3D *d)
{
    RwCamera *camera = RwCameraGetCurrentCamera();
    if (!kitGL.open || !kitGL.has3D || !camera || camera != kitGL.target || !d->source->mesh || d->numParts <= 0)
        return 0;
    if (!BuildCache(d))
        return 0;
    KitGLLoad3DMatrices();
    const KitRenderStates *states = KitRenderStatesCurrent();
    KitGLApplyPipelineStates(states, camera, 1);

    // lights are placed in world space, before the object's matrix
    if (d->lit) {
        SetLights(d);
        if (d->source->colours) {   // prelit colours add to the light
            glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            glDisable(GL_COLOR_MATERIAL);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        }
    } else {
        glDisable(GL_LIGHTING);
        if (!d->source->colours)
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glEnable(GL_NORMALIZE);   // frames may scale
    if (d->transform) {
        GLfloat m[16];
        KitGLMatrix(d->transform, m);
        glMultMatrixf(m);
    }
    int dualFromSecondSet = d->source->texCoords[1] != nullptr;
    SetArrays(d, dualFromSecondSet);
    if (PrelitAlphaUnit(d))
        SetPrelitAlpha();
    const int opaqueUnblended = KitGLOpaqueDrawsUnblended(states);
    RwMatrix cameraLTM;
    if (camera->frame)
        cameraLTM = *RwFrameGetLTM(camera->frame);
    else
        RwMatrixSetIdentity(&cameraLTM);

    for (RwInt32 i = 0; i < d->numParts; i++) {
        const KitDrawPart *p = &d->parts[i];
        if (p->numIndices <= 0 || p->firstIndex < 0 || p->firstIndex + p->numIndices > d->cache->numIndices)
            continue;
        if (d->lit) {
            GLfloat a[4] = {p->ambient, p->ambient, p->ambient, 1.0f};
            GLfloat f[4] = {p->diffuse, p->diffuse, p->diffuse, 1.0f};
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, f);
        }
        // unit 0: the texture times the vertex colour
        kitGL.activeTexture(GL_TEXTURE0);
        int textured = p->texture && KitGLBindRaster(p->texture, p->filter, p->addressU, p->addressV, 0);
        if (textured) {
            glEnable(GL_TEXTURE_2D);
            if (kitGL.units[0].env != kUnitModulate) {
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                kitGL.units[0].env = kUnitModulate;
            }
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // unit 1: times the material colour
        kitGL.activeTexture(GL_TEXTURE1);
        const RwRGBAReal &c = p->colour;
        if (c.red != 1.0f || c.green != 1.0f || c.blue != 1.0f || c.alpha != 1.0f) {
            glBindTexture(GL_TEXTURE_2D, kitGL.whiteTexture);
            KitGLSetUnitTexture2D(1, 1);
            KitGLPlainUnitCoordinates(1);
            GLfloat constant[4] = {c.red, c.green, c.blue, c.alpha};
            KitGLSetUnitConstant(1, constant);
        }
        if (kitGL.units[1].texture2D == 1 && kitGL.units[1].env != kUnitColour) {
            kitGL.units[1].env = kUnitColour;
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
        }
        if (c.red == 1.0f && c.green == 1.0f && c.blue == 1.0f && c.alpha == 1.0f)
            KitGLSetUnitTexture2D(1, 0);
        // unit 2: the environment map or the dual texture
        kitGL.activeTexture(GL_TEXTURE2);
        int second = 0;
        if (p->envTexture && (d->source->normals || d->source->packedNormals))
            second = SetEnvironmentMap(p, &cameraLTM);
        else if (p->dualTexture)
            second = SetDualTexture(p);
        if (!second)
            DisableUnit(2);
        kitGL.activeTexture(GL_TEXTURE0);

        RwRaster *top = textured ? KitGLTopRaster(p->texture) : nullptr;
        // with no alpha below 1 in the material, the vertices or the texture
        // every fragment is opaque: blended only because the states say so,
        // it is drawn unblended (the same pixels, without reading the frame).
        // Border addressing samples the border colour (0: alpha 0) at and past
        // the texture's edge, so such a part is not opaque there and keeps
        // the blending its states ask for.
        int seeThrough = p->colour.alpha != 1.0f || d->cache->vertexAlpha || (top && top->hasAlpha);
        int bordered = top && (p->addressU == rwTEXTUREADDRESSBORDER || p->addressV == rwTEXTUREADDRESSBORDER);
        KitGLApplyBlend(states, seeThrough || (p->blend && (bordered || !opaqueUnblended)));
        glDrawElements(p->strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, p->numIndices, GL_UNSIGNED_SHORT,
                       (const void *)(size_t)(2 * p->firstIndex));
    }

    // back to what the 2D path and the next draw expect
    ResetArrays();
    if (kitGL.hasAlphaUnit)
        DisableUnit(3);
    DisableUnit(2);
    DisableUnit(1);
    kitGL.activeTexture(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glLoadMatrixf(kitGL.view3D);
    return 1;
}
