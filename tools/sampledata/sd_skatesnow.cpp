// sd_skatesnow.cpp -- what the skateboard creatures and the snow city look up on
// the shared loop: the tongue creature's body and tip (morphing boxes of 16
// targets), its stretch box and its open splines from the infield to the
// road's centre line, the striking creature's body, and the snow city's ten
// clumps (prelit textured boxes to scroll, gate posts) and six extra worlds,
// the last two the caustic water plane.
#include "sampledata.h"

#include "kit.h"

#include <stdio.h>
#include <string.h>

static const char *const tongueClumps[] = {"morph16", "morph16", "box"};
static const char *const strikerClumps[] = {"morph16", "marker"};
static const char *const oneExtra[] = {"loopprop"};
static const char *const snowClumps[] = {"box",    "box",    "box",  "box",  "marker",
                                         "marker", "marker", "marker", "post", "post"};
static const char *const snowExtras[] = {"loopprop", "loopprop", "loopprop", "loopprop", "loopwater", "loopwater"};

#define ROW(n, c, e) {n, (int)(sizeof(c) / sizeof(c[0])), c, (int)(sizeof(e) / sizeof(e[0])), e}
static const SampleScriptContent skateSnowContents[] = {
    ROW(23, tongueClumps, oneExtra),
    ROW(24, strikerClumps, oneExtra),
    ROW(27, snowClumps, snowExtras),
};

const SampleScriptContent *SampleSkateSnowContentOf(int number)
{
    for (const SampleScriptContent &row : skateSnowContents)
        if (row.number == number)
            return &row;
    return nullptr;
}

// The tongue's course names its splines "tongue00".. (one more than the 13
// it reads, as the long lists take): each runs straight from 10 units inside
// the infield to the road's centre line half a unit up, where the cars pass;
// the first ends 20 units past the start line.
enum { TONGUE_COURSE = 23, TONGUE_SPLINES = 14, TONGUE_POINTS = 5 };

const char *SampleTongueSplineStem(int course) { return course == TONGUE_COURSE ? "tongue" : nullptr; }

int SampleWriteSkateSnowContent(const char *root)
{
    int ok = 1;
    for (int k = 0; ok && k < TONGUE_SPLINES; k++) {
        RwV3d p, d;
        SampleLoopPoint(20.0f + 25.0f * (float)k, &p, &d);
        const RwV3d inward = {-d.z, 0.0f, d.x};
        RwV3d points[TONGUE_POINTS];
        for (int i = 0; i < TONGUE_POINTS; i++) {
            float in = 10.0f * (float)(TONGUE_POINTS - 1 - i) / (float)(TONGUE_POINTS - 1);
            points[i] = {p.x + inward.x * in, p.y + 0.5f, p.z + inward.z * in};
        }
        char name[24];
        snprintf(name, sizeof(name), "tongue%02d", k);
        ok = SampleWriteSpline(root, name, TONGUE_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    }
    return ok;
}
