// kitspline.cpp -- splines and Spline chunks.
#include "kitspline.h"

#include <string.h>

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
    RwBool ok = RwStreamWrite(stream, &h, sizeof(h)) &&
                RwStreamWrite(stream, spline->ctrlPoints, (RwUInt32)(12 * spline->numCtrlPoints)) &&
                KitStreamEndChunk(stream, chunk);
    return ok ? spline : nullptr;
}
