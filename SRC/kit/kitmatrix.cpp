// kitmatrix.cpp -- matrix and vector operations, orthonormalising and Matrix chunks.
#include "kitmatrix.h"

#include <math.h>
#include <string.h>

// Works on matrices whose right, up and at rows are the images of the three axes, with pos as the
// translation, so vectors multiply from the left. The operations build an elementary matrix in a
// local and hand it to one combine step, which replaces the target or multiplies on either side.
// Results are worked out before they are stored, so a matrix can be both input and output. The
// flags record whether the axes are orthonormal and follow each operation, and the stream
// functions keep just those bits.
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

RwMatrix *RwMatrixCopy(RwMatrix *out, const RwMatrix *in)
{
    *out = *in;
    return out;
}

// The three sums are formed before out is assigned, so out may be a or b. The same holds for the
// difference, the scaling and the cross product.
RwV3d *RwV3dAdd(RwV3d *out, const RwV3d *a, const RwV3d *b)
{
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}

RwV3d *RwV3dSub(RwV3d *out, const RwV3d *a, const RwV3d *b)
{
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

RwV3d *RwV3dScale(RwV3d *out, const RwV3d *in, RwReal scale)
{
    *out = {in->x * scale, in->y * scale, in->z * scale};
    return out;
}

RwReal RwV3dDotProduct(const RwV3d *a, const RwV3d *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

RwV3d *RwV3dCrossProduct(RwV3d *out, const RwV3d *a, const RwV3d *b)
{
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

RwReal RwV3dLength(const RwV3d *v) { return sqrtf(RwV3dDotProduct(v, v)); }

// Returns the length before scaling: (3, 0, 4) gives 5 and the vector (0.6, 0, 0.8).
RwReal RwV3dNormalize(RwV3d *out, const RwV3d *in)
{
    RwReal length = RwV3dLength(in);
    // Written as a negated comparison so that a NaN length takes this path too, like a zero
    // vector.
    if (!(length > 0.0f)) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0.0f;
    }
    RwV3dScale(out, in, 1.0f / length);
    return length;
}

// Adds up the matrix's axes weighted by the vector, so (1, 0, 0) gives right. The translation is
// left out.
RwV3d *RwV3dTransformVector(RwV3d *out, const RwV3d *in, const RwMatrix *m)
{
    RwV3d v = *in;
    *out = {v.x * m->right.x + v.y * m->up.x + v.z * m->at.x, v.x * m->right.y + v.y * m->up.y + v.z * m->at.y,
            v.x * m->right.z + v.y * m->up.z + v.z * m->at.z};
    return out;
}

// The vectors are done in ascending order, so out may equal in. An out that starts partway into in
// would overwrite vectors not yet read.
RwV3d *RwV3dTransformVectors(RwV3d *out, const RwV3d *in, RwInt32 count, const RwMatrix *matrix)
{
    for (RwInt32 i = 0; i < count; i++)
        RwV3dTransformVector(&out[i], &in[i], matrix);
    return out;
}

RwV3d *RwV3dTransformPoint(RwV3d *out, const RwV3d *in, const RwMatrix *m)
{
    // The first step already writes out, so out must not be the matrix's own pos, which is added
    // after it.
    RwV3dTransformVector(out, in, m);
    return RwV3dAdd(out, out, &m->pos);
}

// One row of a times b: the vector through b's axes, as RwV3dTransformVector.
static inline RwV3d Row(const RwV3d &v, const RwMatrix *m)
{
    return {v.x * m->right.x + v.y * m->up.x + v.z * m->at.x, v.x * m->right.y + v.y * m->up.y + v.z * m->at.y,
            v.x * m->right.z + v.y * m->up.z + v.z * m->at.z};
}

// The result applies a first and then b. Moving by (1, 0, 0) and then by (0, 2, 0) gives pos (1,
// 2, 0).
RwMatrix *RwMatrixMultiply(RwMatrix *out, const RwMatrix *a, const RwMatrix *b)
{
    // every row is worked out before out (which may be a or b) is written,
    // and written in place: a whole copy read back at once from the rows
    // just stored would wait on those stores
    RwV3d right = Row(a->right, b), up = Row(a->up, b), at = Row(a->at, b), pos = Row(a->pos, b);
    // The position of a has been turned by b's axes as a vector; b's own translation is added
    // here.
    pos = {pos.x + b->pos.x, pos.y + b->pos.y, pos.z + b->pos.z};
    // the product of two orthonormal matrices stays orthonormal
    RwUInt32 flags = a->flags & b->flags & rwMATRIXTYPEORTHONORMAL;
    out->right = right;
    out->flags = flags;
    out->up = up;
    out->pad1 = 0;
    out->at = at;
    out->pad2 = 0;
    out->pos = pos;
    out->pad3 = 0;
    return out;
}

// Puts the operation x into the matrix as the combine mode says.
static RwMatrix *Combine(RwMatrix *matrix, const RwMatrix *x, RwInt32 combine)
{
    switch (combine) {
    case rwCOMBINEREPLACE:
        *matrix = *x;
        return matrix;
    case rwCOMBINEPRECONCAT:
        // Before the matrix: x acts first, then what the matrix held. The other mode puts x last.
        return RwMatrixMultiply(matrix, x, matrix);
    case rwCOMBINEPOSTCONCAT:
        return RwMatrixMultiply(matrix, matrix, x);
    }
    // An unknown mode leaves the matrix unchanged.
    return nullptr;
}

RwMatrix *RwMatrixRotate(RwMatrix *matrix, const RwV3d *axis, RwReal angle, RwInt32 combine)
{
    RwV3d k;
    // The axis may have any length but zero; a zero axis returns null before the matrix is
    // touched.
    if (RwV3dNormalize(&k, axis) == 0.0f)
        return nullptr;
    // The angle is given in degrees.
    RwReal radians = angle * (3.14159265358979f / 180.0f);
    RwReal c = cosf(radians), s = sinf(radians), t = 1.0f - c;
    RwMatrix r;
    RwMatrixSetIdentity(&r);
    // each row is the image of a unit axis (Rodrigues' formula)
    r.right = {t * k.x * k.x + c, t * k.x * k.y + s * k.z, t * k.x * k.z - s * k.y};
    // For 90 degrees about z, c is 0 and s and t are 1, so right becomes (0, 1, 0) and up (-1, 0,
    // 0): x turns towards y.
    r.up = {t * k.x * k.y - s * k.z, t * k.y * k.y + c, t * k.y * k.z + s * k.x};
    r.at = {t * k.x * k.z + s * k.y, t * k.y * k.z - s * k.x, t * k.z * k.z + c};
    // Assigned outright, so nothing RwMatrixSetIdentity put in the flags is left.
    r.flags = rwMATRIXTYPEORTHONORMAL;
    return Combine(matrix, &r, combine);
}

RwMatrix *RwMatrixTranslate(RwMatrix *matrix, const RwV3d *translation, RwInt32 combine)
{
    RwMatrix r;
    RwMatrixSetIdentity(&r);
    r.pos = *translation;
    r.flags = rwMATRIXTYPEORTHONORMAL;
    return Combine(matrix, &r, combine);
}

RwMatrix *RwMatrixScale(RwMatrix *matrix, const RwV3d *scale, RwInt32 combine)
{
    RwMatrix r;
    RwMatrixSetIdentity(&r);
    r.right.x = scale->x, r.up.y = scale->y, r.at.z = scale->z;
    // Scaled axes need not have unit length, so the orthonormal bits are cleared, and the
    // multiplication then clears them in the product too.
    r.flags = 0;
    return Combine(matrix, &r, combine);
}

RwMatrix *RwMatrixTransform(RwMatrix *matrix, const RwMatrix *transform, RwInt32 combine)
{
    RwMatrix r = *transform;
    return Combine(matrix, &r, combine);
}

RwMatrix *RwMatrixInvert(RwMatrix *out, const RwMatrix *in)
{
    // These refer into in, which may also be out, so the result is built in r and stored at the
    // end.
    const RwV3d &a = in->right, &b = in->up, &c = in->at;
    RwV3d bc, ca, ab;
    RwV3dCrossProduct(&bc, &b, &c);
    RwV3dCrossProduct(&ca, &c, &a);
    RwV3dCrossProduct(&ab, &a, &b);
    RwReal det = RwV3dDotProduct(&a, &bc);
    // The size of the determinant is tested, so mirroring matrices invert too. A uniform scale of
    // 1e-7 gives about 1e-21 and is refused, as is NaN; out is then left alone.
    if (!(fabsf(det) > 1e-20f))
        return nullptr;
    RwReal inv = 1.0f / det;
    RwMatrix r;
    memset(&r, 0, sizeof(r));
    // the inverse of the 3x3 part has the cross products as its columns
    r.right = {bc.x * inv, ca.x * inv, ab.x * inv};
    r.up = {bc.y * inv, ca.y * inv, ab.y * inv};
    r.at = {bc.z * inv, ca.z * inv, ab.z * inv};
    RwV3d p;
    // Undoing a translation means sending it through the inverse axes and negating it: scale 2
    // with pos (4, 0, 0) gives scale 0.5 with pos (-2, 0, 0).
    RwV3dTransformVector(&p, &in->pos, &r);
    r.pos = {-p.x, -p.y, -p.z};
    r.flags = in->flags & rwMATRIXTYPEORTHONORMAL;
    *out = r;
    return out;
}

static RwV3d Cross(const RwV3d &a, const RwV3d &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// On a zero or NaN length the vector stays as it is and FALSE tells the caller to pick a
// replacement.
static RwBool Normalise(RwV3d *v)
{
    RwReal length = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    if (!(length > 0.0f))
        return FALSE;
    v->x /= length, v->y /= length, v->z /= length;
    return TRUE;
}

// The direction of at is kept, right is made perpendicular to up and at, and up is rebuilt from
// both. The incoming right is ignored, so a mirrored matrix loses its mirroring.
RwMatrix *RwMatrixOrthoNormalize(RwMatrix *out, const RwMatrix *in)
{
    RwMatrix m = *in;
    if (!Normalise(&m.at))
        m.at = {0.0f, 0.0f, 1.0f};
    m.right = Cross(m.up, m.at);
    if (!Normalise(&m.right)) {
        // With up zero or parallel to at, the y axis stands in for it. If at itself lies along y,
        // that fails too and right becomes the x axis.
        m.right = Cross({0.0f, 1.0f, 0.0f}, m.at);
        if (!Normalise(&m.right))
            m.right = {1.0f, 0.0f, 0.0f};
    }
    // No normalising is needed, as at and right are perpendicular unit vectors by now.
    m.up = Cross(m.at, m.right);
    m.flags = (m.flags & ~rwMATRIXINTERNALIDENTITY) | rwMATRIXTYPEORTHONORMAL;
    *out = m;
    return out;
}

RwMatrix *RwMatrixStreamRead(RwStream *stream, RwMatrix *matrix)
{
    size_t outer = KitStreamEnter(stream);
    // Twelve floats, row by row, followed by the flags in the thirteenth place.
    RwReal v[13];
    RwBool ok = KitStreamReadStruct(stream, v, sizeof(v), nullptr, "matrix");
    KitStreamLeave(stream, outer, ok);
    if (!ok)
        return nullptr;
    // With no matrix passed in, a new one is made, which the caller has to destroy. A failed read
    // has already returned with the given matrix unchanged.
    RwMatrix *out = matrix ? matrix : RwMatrixCreate();
    if (!out)
        return nullptr;
    RwUInt32 flags;
    // The place holds an integer's bits, so they are copied and not converted from a float.
    memcpy(&flags, &v[12], 4);
    memset(out, 0, sizeof(*out));
    out->right = {v[0], v[1], v[2]};
    out->up = {v[3], v[4], v[5]};
    out->at = {v[6], v[7], v[8]};
    out->pos = {v[9], v[10], v[11]};
    out->flags = flags & rwMATRIXTYPEORTHONORMAL;
    // Axes stored as orthonormal are computed afresh, so that they match the flag whatever values
    // the stream holds.
    if ((flags & rwMATRIXTYPEORTHONORMAL) == rwMATRIXTYPEORTHONORMAL)
        RwMatrixOrthoNormalize(out, out);
    return out;
}

const RwMatrix *RwMatrixStreamWrite(const RwMatrix *matrix, RwStream *stream)
{
    if (!matrix || !stream)
        return nullptr;
    // The final 0 just reserves the place that the flag bits are copied into below.
    RwReal v[13] = {matrix->right.x, matrix->right.y, matrix->right.z, matrix->up.x,  matrix->up.y,
                    matrix->up.z,    matrix->at.x,    matrix->at.y,    matrix->at.z,  matrix->pos.x,
                    matrix->pos.y,   matrix->pos.z,   0.0f};
    RwUInt32 flags = matrix->flags & rwMATRIXTYPEORTHONORMAL;
    memcpy(&v[12], &flags, 4);
    size_t chunk = KitStreamBeginChunk(stream, rwID_MATRIX);
    RwBool ok = KitStreamWriteStruct(stream, v, sizeof(v)) && KitStreamEndChunk(stream, chunk);
    return ok ? matrix : nullptr;
}
