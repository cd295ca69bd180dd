// kitspline.h -- splines: named lists of control points, open or closed, and
// their Spline chunks in streams.
#ifndef KITSPLINE_H
#define KITSPLINE_H

#include "kitcore.h"
#include "kitstream.h"

enum RpSplineType { rpSPLINETYPEOPENLOOPBSPLINE = 1, rpSPLINETYPECLOSEDLOOPBSPLINE = 2 };
enum { rpSPLINENAMELENGTH = 32 };
enum RpSplinePath { rpSPLINEPATHSMOOTH = 10 };

struct RpSpline {
    char name[rpSPLINENAMELENGTH];
    RwInt32 numCtrlPoints;   // the points the user gave
    RwInt32 splineType;
    // numCtrlPoints points, then the ones kept for evaluation: an open spline
    // repeats its last point twice, a closed one its first three (wrapping)
    RwV3d *ctrlPoints;
};

RpSpline *RpSplineCreate(RwInt32 numCtrlPoints, RwInt32 type, const RwV3d *ctrlPoints);
RwBool RpSplineDestroy(RpSpline *spline);
RpSpline *RpSplineSetName(RpSpline *spline, const char *name);
// The number of control points the spline was made with (0 for null), and
// control point index copied into point: returns point, or null for an index
// outside 0..count-1.
RwInt32 RpSplineGetNumControlPoints(const RpSpline *spline);
RwV3d *RpSplineGetControlPoint(const RpSpline *spline, RwInt32 index, RwV3d *point);
// Evaluating a spline along path type 10 (rpSPLINEPATHSMOOTH): a smooth
// curve through every control point (Catmull-Rom, tangents from the
// neighbouring points). The parameter where runs from 0 to 1 over the whole
// spline: on an open spline of N points 0 is the first point and 1 the last
// (point i at i / (N - 1)); on a closed one 0 is point 0 and the curve comes
// back to it at 1 (point i at i / N), repeating with period 1 for any where.
// An open spline holds its end point (with the last segment's tangent) past 1
// and its first point before 0; at the ends of an open spline the missing
// neighbour is the end point itself.
// RpSplineFindPosition gives the point and the tangent (the derivative along
// where; either may be null) and returns the parameter used (where brought
// into 0..1), or -1.0 for an unknown path type or a where that is not a
// finite number.
RwReal RpSplineFindPosition(const RpSpline *spline, RwInt32 path, RwReal where, RwV3d *position, RwV3d *tangent);
// A matrix at the point: at along the tangent, right = up x at, up
// completing the axes (all unit length), pos the point. Where the tangent is
// zero (one control point) at stays the z axis. Returns as RpSplineFindPosition.
RwReal RpSplineFindMatrix(const RpSpline *spline, RwInt32 path, RwReal where, const RwV3d *up, RwMatrix *matrix);
// The reader expects the stream just after the Spline chunk's header.
RpSpline *RpSplineStreamRead(RwStream *stream);
const RpSpline *RpSplineStreamWrite(const RpSpline *spline, RwStream *stream);

#endif
