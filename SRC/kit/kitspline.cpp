// kitspline.cpp -- splines and Spline chunks.
#include "kitspline.h"

#include "kitmatrix.h"

#include <math.h>
#include <string.h>

// Creates, streams and evaluates splines that pass through their control points. RpSplineCreate
// copies the caller's points and appends the repeated ones; the stream reader builds its spline
// through it, so the same checks apply to both. For evaluation, RpSplineFindPosition turns the
// parameter into a segment and a fraction, fetches four neighbouring points through SplinePoint
// and blends them, and RpSplineFindMatrix builds axes on that result. Evaluation changes nothing
// in the spline, and its failures come back as a negative parameter.
enum { kitSPLINEMAXPOINTS = 1 << 24 };

RpSpline *RpSplineCreate(RwInt32 numCtrlPoints, RwInt32 type, const RwV3d *ctrlPoints)
{
    if (numCtrlPoints <= 0 || numCtrlPoints > kitSPLINEMAXPOINTS ||
        (type != rpSPLINETYPEOPENLOOPBSPLINE && type != rpSPLINETYPECLOSEDLOOPBSPLINE))
        return nullptr;
    RwInt32 extra = type == rpSPLINETYPEOPENLOOPBSPLINE ? 2 : 3;
    RpSpline *spline = (RpSpline *)RwCalloc(1, sizeof(RpSpline));
    RwV3d *points = (RwV3d *)RwMalloc(sizeof(RwV3d) * (size_t)(numCtrlPoints + extra));
    if (!spline || !points) {
        RwFree(spline);
        RwFree(points);
        return nullptr;
    }
    if (ctrlPoints)
        memcpy(points, ctrlPoints, sizeof(RwV3d) * (size_t)numCtrlPoints);
    else
        memset(points, 0, sizeof(RwV3d) * (size_t)numCtrlPoints);
    // Open points A B C are stored as A B C C C. A closed spline of A B becomes A B A B A, the
    // modulo wrapping because there are fewer points than extras.
    for (RwInt32 i = 0; i < extra; i++)
        points[numCtrlPoints + i] = type == rpSPLINETYPEOPENLOOPBSPLINE ? points[numCtrlPoints - 1] : points[i % numCtrlPoints];
    spline->numCtrlPoints = numCtrlPoints;
    spline->splineType = type;
    spline->ctrlPoints = points;
    return spline;
}

RwBool RpSplineDestroy(RpSpline *spline)
{
    if (!spline)
        return FALSE;
    RwFree(spline->ctrlPoints);
    RwFree(spline);
    return TRUE;
}

// Names longer than 31 characters are cut to leave room for the terminator, and a null name gives
// an empty one. The spline itself must not be null.
RpSpline *RpSplineSetName(RpSpline *spline, const char *name)
{
    size_t n = name ? strlen(name) : 0;
    if (n > rpSPLINENAMELENGTH - 1)
        n = rpSPLINENAMELENGTH - 1;
    memcpy(spline->name, name, n);
    spline->name[n] = 0;
    return spline;
}

struct SplineHeader {
    char name[32];
    RwInt32 numCtrlPoints;
    RwInt32 type;
};

RpSpline *RpSplineStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    SplineHeader h;
    RpSpline *spline = nullptr;
    if (KitStreamReadExact(stream, &h, sizeof(h), "spline")) {
        // The name comes straight from the stream, so it is terminated before the messages below
        // print it as a string.
        h.name[31] = 0;
        if (h.type != rpSPLINETYPEOPENLOOPBSPLINE && h.type != rpSPLINETYPECLOSEDLOOPBSPLINE)
            RwStreamError("spline \"%s\": type %d refused", h.name, (int)h.type);
        else if (h.numCtrlPoints <= 0 || !KitStreamFits(stream, (uint64_t)h.numCtrlPoints, 12, "spline points"))
            RwStreamError("spline \"%s\": %d points refused", h.name, (int)h.numCtrlPoints);
        else if ((spline = RpSplineCreate(h.numCtrlPoints, h.type, (const RwV3d *)(stream->data + stream->position))))
            RpSplineSetName(spline, h.name), stream->position += (size_t)h.numCtrlPoints * 12;
    }
    KitStreamLeave(stream, outer, spline != nullptr);
    return spline;
}

const RpSpline *RpSplineStreamWrite(const RpSpline *spline, RwStream *stream)
{
    if (!spline || !stream)
        return nullptr;
    SplineHeader h;
    memset(&h, 0, sizeof(h));
    memcpy(h.name, spline->name, sizeof(h.name));
    h.numCtrlPoints = spline->numCtrlPoints;
    h.type = spline->splineType;
    size_t chunk = KitStreamBeginChunk(stream, rwID_SPLINE);
    // Only the caller's points are written, not the repeated ones, since RpSplineCreate makes
    // those again on reading.
    RwBool ok = RwStreamWrite(stream, &h, sizeof(h)) &&
                RwStreamWrite(stream, spline->ctrlPoints, (RwUInt32)(12 * spline->numCtrlPoints)) &&
                KitStreamEndChunk(stream, chunk);
    return ok ? spline : nullptr;
}

// Control point i of the spline, with the ends of an open one repeated.
static const RwV3d *SplinePoint(const RpSpline *spline, RwInt32 i)
{
    RwInt32 n = spline->numCtrlPoints;
    // With n = 4 a closed spline maps -1 to 3 and 5 to 1; adding n before the second modulo is
    // needed because the C++ remainder of a negative number is not positive. An open spline maps
    // -1 to 0 and 4 to 3.
    if (spline->splineType == rpSPLINETYPECLOSEDLOOPBSPLINE)
        i = ((i % n) + n) % n;
    else
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    return &spline->ctrlPoints[i];
}

RwReal RpSplineFindPosition(const RpSpline *spline, RwInt32 path, RwReal where, RwV3d *position, RwV3d *tangent)
{
    if (!spline || path != rpSPLINEPATHSMOOTH || !isfinite(where) || spline->numCtrlPoints <= 0)
        return -1.0f;
    RwInt32 n = spline->numCtrlPoints;
    int closed = spline->splineType == rpSPLINETYPECLOSEDLOOPBSPLINE;
    // where runs 0..1 over the whole spline; used is where brought into that
    // range, span the number of segments it covers
    RwReal used, span = (RwReal)(closed ? n : n - 1);
    // On a closed spline of 4 points, where = -0.25 gives used = 0.75 and u = 3, so the segment
    // runs from point 3 back to point 0.
    if (closed) {
        used = where - floorf(where);
        if (used >= 1.0f)   // a tiny negative where rounds up to 1
            used = 0.0f;
    } else {
        used = where < 0.0f ? 0.0f : (where > 1.0f ? 1.0f : where);
    }
    RwReal u = used * span;
    RwInt32 segment = (RwInt32)floorf(u);
    if (closed && segment >= n)
        segment = n - 1;   // rounding of used * n
    // For 5 open points where = 1 gives u = 4, and segment 4 would have no end point. Stepping
    // back to segment 3 makes t = 1, which lands exactly on point 4. A single point uses segment
    // 0, with all four neighbours the same point and a zero tangent.
    if (!closed && segment >= n - 1)
        segment = n > 1 ? n - 2 : 0;   // the end point is the end of the last segment
    RwReal t = u - (RwReal)segment;
    const RwV3d *p0 = SplinePoint(spline, segment - 1), *p1 = SplinePoint(spline, segment);
    const RwV3d *p2 = SplinePoint(spline, segment + 1), *p3 = SplinePoint(spline, segment + 2);
    // Catmull-Rom in Hermite form: tangents m1 = (p2 - p0) / 2, m2 = (p3 - p1) / 2
    RwReal t2 = t * t, t3 = t2 * t;
    RwReal h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    RwReal d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1, d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
    const RwReal *a = &p0->x, *b = &p1->x, *c = &p2->x, *d = &p3->x;
    RwReal pos[3], tan[3];
    for (int k = 0; k < 3; k++) {
        RwReal m1 = 0.5f * (c[k] - a[k]), m2 = 0.5f * (d[k] - b[k]);
        pos[k] = h00 * b[k] + h10 * m1 + h01 * c[k] + h11 * m2;
        // The d weights are derivatives along t within one segment. Since t advances span times as
        // fast as where, the chain rule multiplies by span, 4 for an open spline of 5 points.
        tan[k] = (d00 * b[k] + d10 * m1 + d01 * c[k] + d11 * m2) * span;
    }
    if (position)
        *position = {pos[0], pos[1], pos[2]};
    if (tangent)
        *tangent = {tan[0], tan[1], tan[2]};
    return used;
}

RwReal RpSplineFindMatrix(const RpSpline *spline, RwInt32 path, RwReal where, const RwV3d *up, RwMatrix *matrix)
{
    RwV3d position, tangent;
    RwReal used = RpSplineFindPosition(spline, path, where, &position, &tangent);
    // A valid parameter lies in 0..1, so a negative one can only mean failure. A null matrix also
    // gives -1, even if the position was found.
    if (used < 0.0f || !matrix)
        return used < 0.0f ? used : -1.0f;
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    // A zero length means the tangent has no direction to normalise, so at is set to the z axis.
    if (RwV3dNormalize(&m.at, &tangent) == 0.0f)
        m.at = {0.0f, 0.0f, 1.0f};
    m.up = up ? *up : RwV3d{0.0f, 1.0f, 0.0f};
    m.flags = 0;
    // The given up need not be perpendicular to the tangent or of unit length, as this step
    // squares the axes. The result is built in a local matrix, leaving the caller's untouched on
    // failure.
    RwMatrixOrthoNormalize(&m, &m);
    m.pos = position;
    *matrix = m;
    return used;
}

RwInt32 RpSplineGetNumControlPoints(const RpSpline *spline)
{
    return spline ? spline->numCtrlPoints : 0;
}

// The bound is the count of points given at creation, so the repeated points stored after them
// cannot be reached. The caller gets a copy, and changing it does not alter the spline.
RwV3d *RpSplineGetControlPoint(const RpSpline *spline, RwInt32 index, RwV3d *point)
{
    if (!spline || !point || index < 0 || index >= spline->numCtrlPoints)
        return nullptr;
    *point = spline->ctrlPoints[index];
    return point;
}
