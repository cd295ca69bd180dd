// kitmatrix.h -- matrices and vectors: products, rotations, translations and
// scales combined by replacing, pre- or post-concatenating, the inverse,
// making the axes orthonormal, transforming points and vectors, and matrices
// in streams (Matrix chunks).
//
// Matrices act on row vectors: a point p goes to p.x right + p.y up + p.z at
// + pos. "a then b" is the product a * b. Pre-concatenating an operation X
// gives X * M (X acts first, in the matrix's own space); post-concatenating
// gives M * X (X acts after, in the parent's space). Angles are in degrees,
// positive turning counter-clockwise when looking down the axis at the origin.
#ifndef KITMATRIX_H
#define KITMATRIX_H

#include "kitcore.h"
#include "kitstream.h"

RwMatrix *RwMatrixCreate(void);
RwMatrix *RwMatrixCopy(RwMatrix *out, const RwMatrix *in);
// out = a * b (a first, then b); out may be a or b.
RwMatrix *RwMatrixMultiply(RwMatrix *out, const RwMatrix *a, const RwMatrix *b);
RwMatrix *RwMatrixRotate(RwMatrix *matrix, const RwV3d *axis, RwReal angle, RwInt32 combine);
RwMatrix *RwMatrixTranslate(RwMatrix *matrix, const RwV3d *translation, RwInt32 combine);
RwMatrix *RwMatrixScale(RwMatrix *matrix, const RwV3d *scale, RwInt32 combine);
RwMatrix *RwMatrixTransform(RwMatrix *matrix, const RwMatrix *transform, RwInt32 combine);
// The inverse of an affine matrix; null (out untouched) when it is singular.
RwMatrix *RwMatrixInvert(RwMatrix *out, const RwMatrix *in);

RwV3d *RwV3dAdd(RwV3d *out, const RwV3d *a, const RwV3d *b);
RwV3d *RwV3dSub(RwV3d *out, const RwV3d *a, const RwV3d *b);
RwV3d *RwV3dScale(RwV3d *out, const RwV3d *in, RwReal scale);
RwReal RwV3dDotProduct(const RwV3d *a, const RwV3d *b);
RwV3d *RwV3dCrossProduct(RwV3d *out, const RwV3d *a, const RwV3d *b);
RwReal RwV3dLength(const RwV3d *v);
// out = in at unit length; returns the old length (0, and out zero, for a zero vector).
RwReal RwV3dNormalize(RwV3d *out, const RwV3d *in);
// A point (with the translation) or a direction (without) through the matrix; out may be in.
RwV3d *RwV3dTransformPoint(RwV3d *out, const RwV3d *in, const RwMatrix *matrix);
RwV3d *RwV3dTransformVector(RwV3d *out, const RwV3d *in, const RwMatrix *matrix);
// count directions through the matrix (RwV3dTransformPoints, in kitview.h, for points); out may be in.
RwV3d *RwV3dTransformVectors(RwV3d *out, const RwV3d *in, RwInt32 count, const RwMatrix *matrix);
RwBool RwMatrixDestroy(RwMatrix *matrix);
// out may be in. Makes at unit length, right perpendicular to up and at, and
// up perpendicular to both.
RwMatrix *RwMatrixOrthoNormalize(RwMatrix *out, const RwMatrix *in);
// The reader expects the stream just after the Matrix chunk's header; it fills
// matrix, or a new one when matrix is null.
RwMatrix *RwMatrixStreamRead(RwStream *stream, RwMatrix *matrix);
const RwMatrix *RwMatrixStreamWrite(const RwMatrix *matrix, RwStream *stream);

#endif
