// kitview.h -- the perspective camera's view matrix and point transforms.
// View space: z is the distance along the camera's at axis; x / z and y / z run
// from 0 to 1 across the view window, (0, 0) at its top-left corner. The camera
// is right-handed: its up axis points up the screen and its right axis points
// to the screen's left, so screen x grows against it.
#ifndef KITVIEW_H
#define KITVIEW_H

#include "kitcore.h"

struct RwCamera;

// Rebuilds the camera's view matrix from its frame's world matrix (identity
// without a frame), its view window and its view offset; returns it.
RwMatrix *RwCameraGetViewMatrix(RwCamera *camera);
// out[i] = in[i] transformed by the matrix (rows right, up, at, pos); out may be in.
RwV3d *RwV3dTransformPoints(RwV3d *out, const RwV3d *in, RwInt32 count, const RwMatrix *matrix);

#endif
