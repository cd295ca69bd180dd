// kitmatrix.cpp -- Matrix chunks and orthonormalising.
#include "kitmatrix.h"

#include <math.h>
#include <string.h>

RwMatrix *RwMatrixCreate(void)
{
    RwMatrix *matrix = (RwMatrix *)RwMalloc(sizeof(RwMatrix));
    return matrix ? RwMatrixSetIdentity(matrix) : nullptr;
}

RwBool RwMatrixDestroy(RwMatrix *matrix)
{
    RwFree(matrix);
    return matrix != nullptr;
}

static RwV3d Cross(const RwV3d &a, const RwV3d &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

static RwBool Normalise(RwV3d *v)
{
    RwReal length = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    if (!(length > 0.0f))
        return FALSE;
    v->x /= length, v->y /= length, v->z /= length;
    return TRUE;
}

RwMatrix *RwMatrixOrthoNormalize(RwMatrix *out, const RwMatrix *in)
{
    RwMatrix m = *in;
    if (!Normalise(&m.at))
        m.at = {0.0f, 0.0f, 1.0f};
    m.right = Cross(m.up, m.at);
    if (!Normalise(&m.right)) {
        m.right = Cross({0.0f, 1.0f, 0.0f}, m.at);
        if (!Normalise(&m.right))
            m.right = {1.0f, 0.0f, 0.0f};
    }
    m.up = Cross(m.at, m.right);
    m.flags = (m.flags & ~rwMATRIXINTERNALIDENTITY) | rwMATRIXTYPEORTHONORMAL;
    *out = m;
    return out;
}

RwMatrix *RwMatrixStreamRead(RwStream *stream, RwMatrix *matrix)
{
    size_t outer = KitStreamEnter(stream);
    RwReal v[13];
    RwBool ok = KitStreamReadStruct(stream, v, sizeof(v), nullptr, "matrix");
    KitStreamLeave(stream, outer, ok);
    if (!ok)
        return nullptr;
    RwMatrix *out = matrix ? matrix : RwMatrixCreate();
    if (!out)
        return nullptr;
    RwUInt32 flags;
    memcpy(&flags, &v[12], 4);
    memset(out, 0, sizeof(*out));
    out->right = {v[0], v[1], v[2]};
    out->up = {v[3], v[4], v[5]};
    out->at = {v[6], v[7], v[8]};
    out->pos = {v[9], v[10], v[11]};
    out->flags = flags & rwMATRIXTYPEORTHONORMAL;
    if ((flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL)
        RwMatrixOrthoNormalize(out, out);
    return out;
}

const RwMatrix *RwMatrixStreamWrite(const RwMatrix *matrix, RwStream *stream)
{
    if (!matrix || !stream)
        return nullptr;
    RwReal v[13] = {matrix->right.x, matrix->right.y, matrix->right.z, matrix->up.x,  matrix->up.y,
                    matrix->up.z,    matrix->at.x,    matrix->at.y,    matrix->at.z,  matrix->pos.x,
                    matrix->pos.y,   matrix->pos.z,   0.0f};
    RwUInt32 flags = matrix->flags & rwMATRIXTYPEORTHONORMAL;
    memcpy(&v[12], &flags, 4);
    size_t chunk = KitStreamBeginChunk(stream, rwID_MATRIX);
    RwBool ok = KitStreamWriteStruct(stream, v, sizeof(v)) && KitStreamEndChunk(stream, chunk);
    return ok ? matrix : nullptr;
}
