// kitfrustum.cpp -- a camera's view planes in world space and the sphere and
// box tests against them.
#include "kitfrustum.h"

#include <math.h>
#include <string.h>

// What a camera's planes are made from: its axes and position, view window
// and offset, near and far planes and projection.
struct FrustumKey {
    RwReal values[18];
    RwInt32 projection;
};

// The last few cameras' planes: a frame tests many spheres and boxes against
// the same views, so the planes are made again only when what they are made
// from has changed.
enum { FRUSTUM_CACHE = 4 };
static FrustumKey cachedKeys[FRUSTUM_CACHE];
static KitFrustum cachedFrustums[FRUSTUM_CACHE];
static int cachedCount, cachedNext, cachedLast;

static void MakeFrustum(const RwMatrix &ltm, const RwCamera *camera, KitFrustum *frustum);

// Whether a kept key holds the same bits as the view's values, read where
// they are: every sphere and box test asks it, so no key is made for a view
// that is kept already.
static bool KeyHolds(const FrustumKey &k, const RwMatrix &ltm, const RwCamera *camera)
{
    return memcmp(&k.values[0], &ltm.right, 12) == 0 && memcmp(&k.values[3], &ltm.up, 12) == 0 &&
           memcmp(&k.values[6], &ltm.at, 12) == 0 && memcmp(&k.values[9], &ltm.pos, 12) == 0 &&
           memcmp(&k.values[12], &camera->viewWindow, 8) == 0 && memcmp(&k.values[14], &camera->viewOffset, 8) == 0 &&
           memcmp(&k.values[16], &camera->nearPlane, 4) == 0 && memcmp(&k.values[17], &camera->farPlane, 4) == 0 &&
           k.projection == camera->projection;
}

// The six planes from the camera's frame (its axes as they are), view window,
// offset and near and far planes.
void KitFrustumFromCamera(const RwCamera *camera, KitFrustum *frustum)
{
    RwMatrix identity;
    const RwMatrix &ltm = camera->frame ? *RwFrameGetLTM(camera->frame) : *RwMatrixSetIdentity(&identity);
    // the view asked last is asked again most often: it is looked at first
    // (the keys kept differ, so the order finds the same planes)
    for (int n = 0; n < cachedCount; n++) {
        int i = cachedLast + n < cachedCount ? cachedLast + n : cachedLast + n - cachedCount;
        if (KeyHolds(cachedKeys[i], ltm, camera)) {
            cachedLast = i;
            *frustum = cachedFrustums[i];
            return;
        }
    }
    FrustumKey key;
    memset(&key, 0, sizeof(key));
    const RwV3d *axes[4] = {&ltm.right, &ltm.up, &ltm.at, &ltm.pos};
    for (int i = 0; i < 4; i++) {
        key.values[i * 3] = axes[i]->x;
        key.values[i * 3 + 1] = axes[i]->y;
        key.values[i * 3 + 2] = axes[i]->z;
    }
    key.values[12] = camera->viewWindow.x, key.values[13] = camera->viewWindow.y;
    key.values[14] = camera->viewOffset.x, key.values[15] = camera->viewOffset.y;
    key.values[16] = camera->nearPlane, key.values[17] = camera->farPlane;
    key.projection = camera->projection;
    MakeFrustum(ltm, camera, frustum);
    cachedLast = cachedNext;
    cachedKeys[cachedNext] = key;
    cachedFrustums[cachedNext] = *frustum;
    cachedNext = (cachedNext + 1) % FRUSTUM_CACHE;
    if (cachedCount < FRUSTUM_CACHE)
        cachedCount++;
}

static void MakeFrustum(const RwMatrix &ltm, const RwCamera *camera, KitFrustum *frustum)
{
    KitFrustumPlane *planes = frustum->planes;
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

// A box of half sizes half about centre, grown by radius in every direction:
// outside when it lies wholly beyond a plane, inside when wholly within all.
static RwFrustumTestResult Classify(const KitFrustum *frustum, const RwV3d &centre, const RwV3d &half, RwReal radius)
{
    RwFrustumTestResult result = rwSPHEREINSIDE;
    for (const KitFrustumPlane &p : frustum->planes) {
        const RwV3d &n = p.normal;
        RwReal beyond = n.x * centre.x + n.y * centre.y + n.z * centre.z - p.distance;
        RwReal reach = radius + fabsf(n.x) * half.x + fabsf(n.y) * half.y + fabsf(n.z) * half.z;
        if (!(beyond - reach <= 0.0f))
            return rwSPHEREOUTSIDE;
        if (beyond + reach > 0.0f)
            result = rwSPHEREBOUNDARY;
    }
    return result;
}

RwFrustumTestResult KitFrustumTestSphere(const KitFrustum *frustum, const RwSphere *sphere)
{
    return Classify(frustum, sphere->center, {0, 0, 0}, sphere->radius);
}

RwFrustumTestResult KitFrustumTestBox(const KitFrustum *frustum, const RwBBox *box)
{
    RwV3d centre = {(box->inf.x + box->sup.x) * 0.5f, (box->inf.y + box->sup.y) * 0.5f, (box->inf.z + box->sup.z) * 0.5f};
    RwV3d half = {(box->sup.x - box->inf.x) * 0.5f, (box->sup.y - box->inf.y) * 0.5f, (box->sup.z - box->inf.z) * 0.5f};
    return Classify(frustum, centre, half, 0.0f);
}

RwFrustumTestResult RwCameraFrustumTestSphere(RwCamera *camera, const RwSphere *sphere)
{
    if (!camera || !sphere)
        return rwSPHEREOUTSIDE;
    KitFrustum frustum;
    KitFrustumFromCamera(camera, &frustum);
    return KitFrustumTestSphere(&frustum, sphere);
}

RwFrustumTestResult KitCameraFrustumTestBox(RwCamera *camera, const RwBBox *box)
{
    if (!camera || !box)
        return rwSPHEREOUTSIDE;
    KitFrustum frustum;
    KitFrustumFromCamera(camera, &frustum);
    return KitFrustumTestBox(&frustum, box);
}
