// vec3.h -- small vector helpers the racers' physics share: the records keep
// float triples, the kit works in RwV3d.
#ifndef VEC3_H
#define VEC3_H

#include "kit.h"

#include <math.h>

inline RwV3d V(const float *f) { return {f[0], f[1], f[2]}; }
inline void Put(float *f, RwV3d v) { f[0] = v.x, f[1] = v.y, f[2] = v.z; }
inline RwV3d Add(RwV3d a, RwV3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline RwV3d Sub(RwV3d a, RwV3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline RwV3d Scale(RwV3d a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(RwV3d a, RwV3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(RwV3d a) { return sqrtf(Dot(a, a)); }
inline RwV3d Cross(RwV3d a, RwV3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The unit vector; (0, 0, 0) stays (0, 0, 0).
inline RwV3d Unit(RwV3d a)
{
    RwV3d out;
    RwV3dNormalize(&out, &a);
    return out;
}
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
// A local point, or a direction, through a matrix.
inline RwV3d Point(const RwMatrix *m, const float *local)
{
    RwV3d in = V(local), out;
    RwV3dTransformPoint(&out, &in, m);
    return out;
}
inline RwV3d Vector(const RwMatrix *m, RwV3d in)
{
    RwV3d out;
    RwV3dTransformVector(&out, &in, m);
    return out;
}
// v turned by degrees about axis; unchanged when the axis has no length (the
// kit refuses such a rotation and would leave a stale matrix).
inline RwV3d Rotated(RwV3d v, RwV3d axis, float degrees)
{
    RwMatrix r;
    if (!RwMatrixRotate(&r, &axis, degrees, rwCOMBINEREPLACE))
        return v;
    return Vector(&r, v);
}

#endif
