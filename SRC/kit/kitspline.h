// kitspline.h -- splines: named lists of control points, open or closed, and
// their Spline chunks in streams.
#ifndef KITSPLINE_H
#define KITSPLINE_H

#include "kitcore.h"
#include "kitstream.h"

enum RpSplineType { rpSPLINETYPEOPENLOOPBSPLINE = 1, rpSPLINETYPECLOSEDLOOPBSPLINE = 2 };
enum { rpSPLINENAMELENGTH = 32 };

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
// The reader expects the stream just after the Spline chunk's header.
RpSpline *RpSplineStreamRead(RwStream *stream);
const RpSpline *RpSplineStreamWrite(const RpSpline *spline, RwStream *stream);

#endif
