// sd_ifx.cpp -- the end sequence's crowd rows: 23 short rows of spectators
// on three terraces round the far side of its stage, each row a spline whose
// control points are where its members stand.
#include "sampledata.h"

#include "kit.h"

#include <math.h>

enum { END_ROWS = 23, END_TERRACES = 3, END_ROW_POINTS = 4 };

int SampleWriteEndGameCrowdRow(RwStream *stream, int row)
{
    if (row < 0 || row >= END_ROWS)
        return 0;
    // rows 0-7 on the lowest terrace, 8-15 on the middle one, 16-22 on the top
    int terrace = row / 8, place = row % 8, places = terrace == END_TERRACES - 1 ? END_ROWS - 16 : 8;
    float radius = 2.4f + 0.6f * (float)terrace, y = -0.3f + 0.3f * (float)terrace;
    // the far half of the ring (from the camera's side) from 200 to 340 degrees
    float from = 200.0f + 140.0f * (float)place / (float)places, span = 140.0f / (float)places;
    RwV3d points[END_ROW_POINTS];
    for (int k = 0; k < END_ROW_POINTS; k++) {
        float a = (from + span * ((float)k + 0.5f) / (float)END_ROW_POINTS) * 3.14159265f / 180.0f;
        points[k] = {radius * cosf(a), y, radius * sinf(a)};
    }
    RpSpline *spline = RpSplineCreate(END_ROW_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    int ok = spline && RpSplineStreamWrite(spline, stream);
    RpSplineDestroy(spline);
    return ok;
}
