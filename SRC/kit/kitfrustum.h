// kitfrustum.h -- what a camera can see, worked out on the CPU (so it holds
// under the null renderer too): spheres and boxes against the six planes of
// its view (the four edges of the view window, the near and far planes).
#ifndef KITFRUSTUM_H
#define KITFRUSTUM_H

#include "kitcamera.h"

enum RwFrustumTestResult { rwSPHEREOUTSIDE = 0, rwSPHEREBOUNDARY = 1, rwSPHEREINSIDE = 2 };

// Outside when the sphere lies wholly beyond one plane, inside when it lies
// wholly within all six, on the boundary otherwise. A perspective camera's
// view window is the width and height (each half of it) at distance 1 along
// its at axis, shifted by the view offset; a parallel camera's is the same
// in world units at every distance.
RwFrustumTestResult RwCameraFrustumTestSphere(RwCamera *camera, const RwSphere *sphere);
// The same answers for an axis-aligned box (a world sector's).
RwFrustumTestResult KitCameraFrustumTestBox(RwCamera *camera, const RwBBox *box);

// A camera's planes in world space, for testing many things against one view.
struct KitFrustumPlane {
    RwV3d normal;            // pointing out of the view
    RwReal distance;         // a point p is beyond the plane when normal . p > distance
};
struct KitFrustum {
    KitFrustumPlane planes[6];
};
void KitFrustumFromCamera(const RwCamera *camera, KitFrustum *frustum);
RwFrustumTestResult KitFrustumTestSphere(const KitFrustum *frustum, const RwSphere *sphere);
RwFrustumTestResult KitFrustumTestBox(const KitFrustum *frustum, const RwBBox *box);

#endif
