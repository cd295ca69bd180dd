// kitmatrix.h -- matrices in streams (Matrix chunks) and making a matrix's
// axes orthonormal.
#ifndef KITMATRIX_H
#define KITMATRIX_H

#include "kitcore.h"
#include "kitstream.h"

RwMatrix *RwMatrixCreate(void);
RwBool RwMatrixDestroy(RwMatrix *matrix);
// out may be in. Makes at unit length, right perpendicular to up and at, and
// up perpendicular to both.
RwMatrix *RwMatrixOrthoNormalize(RwMatrix *out, const RwMatrix *in);
// The reader expects the stream just after the Matrix chunk's header; it fills
// matrix, or a new one when matrix is null.
RwMatrix *RwMatrixStreamRead(RwStream *stream, RwMatrix *matrix);
const RwMatrix *RwMatrixStreamWrite(const RwMatrix *matrix, RwStream *stream);

#endif
