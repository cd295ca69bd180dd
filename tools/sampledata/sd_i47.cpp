// sd_i47.cpp -- what the skateboard creatures and the snow city look up on
// the shared loop: the tongue creature's body and tip (morphing boxes of 16
// targets) and its stretch box, the striking creature's body, and the snow
// city's ten clumps (prelit textured boxes to scroll, gate posts) and six
// extra worlds, the last two the caustic water plane.
#include "sampledata.h"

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
