// kitview.cpp -- the view matrix of a perspective camera, and point transforms.
#include "kitview.h"
#include "kitcamera.h"

static RwReal Dot(const RwV3d *a, const RwV3d *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

RwMatrix *RwCameraGetViewMatrix(RwCamera *camera)
{
    RwMatrix ltm;
    if (camera->frame)
        ltm = *RwFrameGetLTM(camera->frame);
    else
        RwMatrixSetIdentity(&ltm);
    // Each view coordinate is a linear function k . p + c of the world point p:
    // x = 0.5 z - (camera x - offset x z) / (2 window x), likewise y, and z = depth.
    RwReal wx = camera->viewWindow.x != 0.0f ? camera->viewWindow.x : 1.0f;
    RwReal wy = camera->viewWindow.y != 0.0f ? camera->viewWindow.y : 1.0f;
    RwReal ax = 0.5f + camera->viewOffset.x / (2.0f * wx);
    RwReal ay = 0.5f + camera->viewOffset.y / (2.0f * wy);
    RwV3d k[3];
    k[0].x = ax * ltm.at.x - ltm.right.x / (2.0f * wx);
    k[0].y = ax * ltm.at.y - ltm.right.y / (2.0f * wx);
    k[0].z = ax * ltm.at.z - ltm.right.z / (2.0f * wx);
    k[1].x = ay * ltm.at.x - ltm.up.x / (2.0f * wy);
    k[1].y = ay * ltm.at.y - ltm.up.y / (2.0f * wy);
    k[1].z = ay * ltm.at.z - ltm.up.z / (2.0f * wy);
    k[2] = ltm.at;
    RwMatrix *m = &camera->viewMatrix;
    RwMatrixSetIdentity(m);
    m->right.x = k[0].x; m->right.y = k[1].x; m->right.z = k[2].x;
    m->up.x = k[0].y;    m->up.y = k[1].y;    m->up.z = k[2].y;
    m->at.x = k[0].z;    m->at.y = k[1].z;    m->at.z = k[2].z;
    m->pos.x = -Dot(&ltm.pos, &k[0]);
    m->pos.y = -Dot(&ltm.pos, &k[1]);
    m->pos.z = -Dot(&ltm.pos, &k[2]);
    m->flags = 0;
    return m;
}

RwV3d *RwV3dTransformPoints(RwV3d *out, const RwV3d *in, RwInt32 count, const RwMatrix *m)
{
    for (RwInt32 i = 0; i < count; i++) {
        RwV3d p = in[i];
        out[i].x = p.x * m->right.x + p.y * m->up.x + p.z * m->at.x + m->pos.x;
        out[i].y = p.x * m->right.y + p.y * m->up.y + p.z * m->at.y + m->pos.y;
        out[i].z = p.x * m->right.z + p.y * m->up.z + p.z * m->at.z + m->pos.z;
    }
    return out;
}
