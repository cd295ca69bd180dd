// kitfrustum.cpp -- a camera's view planes in world space and the sphere and
// box tests against them.
#include "kitfrustum.h"

#include <math.h>

struct Plane {
    RwV3d normal;            // pointing out of the view
    RwReal distance;         // a point p is beyond the plane when normal . p > distance
};

// The six planes from the camera's frame (its axes as they are), view window,
// offset and near and far planes.
static void FrustumPlanes(RwCamera *camera, Plane planes[6])
{
    RwMatrix ltm;
    if (camera->frame)
        ltm = *RwFrameGetLTM(camera->frame);
    else
        RwMatrixSetIdentity(&ltm);
    RwReal wx = camera->viewWindow.x, wy = camera->viewWindow.y;
    RwReal ox = camera->viewOffset.x, oy = camera->viewOffset.y;
    // in the camera's (right, up, at) coordinates: normal and distance
    RwV3d local[6];
    RwReal d[6];
    if (camera->projection == rwPARALLEL) {
        local[0] = {1, 0, 0}, d[0] = ox + wx;
        local[1] = {-1, 0, 0}, d[1] = wx - ox;
        local[2] = {0, 1, 0}, d[2] = oy + wy;
        local[3] = {0, -1, 0}, d[3] = wy - oy;
    } else {
        local[0] = {1, 0, -(ox + wx)}, local[1] = {-1, 0, ox - wx};
        local[2] = {0, 1, -(oy + wy)}, local[3] = {0, -1, oy - wy};
        for (RwInt32 i = 0; i < 4; i++) {
            RwV3d &n = local[i];
            RwReal k = 1.0f / sqrtf(n.x * n.x + n.y * n.y + n.z * n.z);
            n = {n.x * k, n.y * k, n.z * k};
            d[i] = 0.0f;
        }
    }
    local[4] = {0, 0, -1}, d[4] = -camera->nearPlane;
    local[5] = {0, 0, 1}, d[5] = camera->farPlane;
    for (RwInt32 i = 0; i < 6; i++) {
        const RwV3d &n = local[i];
        RwV3d w = {n.x * ltm.right.x + n.y * ltm.up.x + n.z * ltm.at.x, n.x * ltm.right.y + n.y * ltm.up.y + n.z * ltm.at.y,
                   n.x * ltm.right.z + n.y * ltm.up.z + n.z * ltm.at.z};
        planes[i].normal = w;
        planes[i].distance = d[i] + w.x * ltm.pos.x + w.y * ltm.pos.y + w.z * ltm.pos.z;
    }
}

RwFrustumTestResult RwCameraFrustumTestSphere(RwCamera *camera, const RwSphere *sphere)
{
    if (!camera || !sphere)
        return rwSPHEREOUTSIDE;
    Plane planes[6];
    FrustumPlanes(camera, planes);
    RwFrustumTestResult result = rwSPHEREINSIDE;
    const RwV3d &c = sphere->center;
    for (const Plane &p : planes) {
        RwReal beyond = p.normal.x * c.x + p.normal.y * c.y + p.normal.z * c.z - p.distance;
        if (!(beyond <= sphere->radius))
            return rwSPHEREOUTSIDE;
        if (beyond > -sphere->radius)
            result = rwSPHEREBOUNDARY;
    }
    return result;
}

RwFrustumTestResult KitCameraFrustumTestBox(RwCamera *camera, const RwBBox *box)
{
    if (!camera || !box)
        return rwSPHEREOUTSIDE;
    Plane planes[6];
    FrustumPlanes(camera, planes);
    RwFrustumTestResult result = rwSPHEREINSIDE;
    for (const Plane &p : planes) {
        const RwV3d &n = p.normal;
        // the corners furthest out along the normal and furthest in
        RwReal out = (n.x > 0 ? n.x * box->sup.x : n.x * box->inf.x) + (n.y > 0 ? n.y * box->sup.y : n.y * box->inf.y) +
                     (n.z > 0 ? n.z * box->sup.z : n.z * box->inf.z) - p.distance;
        RwReal in = (n.x > 0 ? n.x * box->inf.x : n.x * box->sup.x) + (n.y > 0 ? n.y * box->inf.y : n.y * box->sup.y) +
                    (n.z > 0 ? n.z * box->inf.z : n.z * box->sup.z) - p.distance;
        if (!(in <= 0.0f))
            return rwSPHEREOUTSIDE;
        if (out > 0.0f)
            result = rwSPHEREBOUNDARY;
    }
    return result;
}
