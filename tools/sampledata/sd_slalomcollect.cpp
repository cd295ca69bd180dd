// sd_slalomcollect.cpp -- what the slalom and collect courses add to the sample: the
// anthill's gate post model (its clumps 6 and 7), the flying city's pick-up
// model (its clump 3) and its two placement files of pick-up points floating
// over the loop.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include <stdio.h>
#include <string.h>

enum {
    ANTHILL_COURSE = 29,
    CITYFLY_COURSE = 31,
    FIRST_FILE_POINTS = 249,
    SECOND_FILE_POINTS = 101,
};

static const char *const pickupFiles[2] = {SAMPLE_TRACK_FOLDER "\\pickups0.mts", SAMPLE_TRACK_FOLDER "\\pickups1.mts"};

const char *SampleScriptClumpFile(int course, int clump)
{
    if (course == ANTHILL_COURSE && (clump == 6 || clump == 7))
        return "post";
    if (course == CITYFLY_COURSE && clump == 3)
        return "pickup";
    return nullptr;
}

int SampleScriptMtsFiles(int course, const char **names, int capacity)
{
    if (course != CITYFLY_COURSE || capacity < 2)
        return 0;
    names[0] = pickupFiles[0];
    names[1] = pickupFiles[1];
    return 2;
}

static int WriteBoxClump(const char *root, const char *relative, RwV3d half, RwV3d centre, const char *texture)
{
    RpGeometry *geometry = KitSampleBox(&half, &centre, texture, 0.0f);
    RpClump *clump = geometry ? KitSampleSingleAtomicClump(geometry) : nullptr;
    if (geometry)
        RpGeometryDestroy(geometry);
    RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    if (clump)
        RpClumpDestroy(clump);
    return ok;
}

// Pick-up points 1.5 above the loop's centre line a unit apart, from two
// units behind the line on the straight ahead of the grid, the first within
// reach of grid slot 0: the first file holds the first 249, the second the
// next 101.
static int WritePickupPoints(const char *root)
{
    int ok = 1;
    float s = -2.0f;
    for (int file = 0; ok && file < 2; file++) {
        RwStream *stream = SampleOpenForWriting(root, pickupFiles[file]);
        ok = stream != nullptr;
        int count = file ? SECOND_FILE_POINTS : FIRST_FILE_POINTS;
        for (int i = 0; ok && i < count; i++, s += 1.0f) {
            RwV3d p, d;
            SampleLoopPoint(s, &p, &d);
            RwMatrix m;
            RwMatrixSetIdentity(&m);
            m.pos = {p.x, p.y + 1.5f, p.z};
            ok = RwMatrixStreamWrite(&m, stream) != nullptr;
        }
        ok = stream && SampleFinish(stream, ok);
    }
    return ok;
}

int SampleWriteSlalomCollectContent(const char *root)
{
    // a post one and a half units tall (three as the slalom draws it), a pick-up cube
    return WriteBoxClump(root, SAMPLE_TRACK_FOLDER "\\models\\post.dff", {0.15f, 0.75f, 0.15f}, {0.0f, 0.75f, 0.0f},
                         "prop") &&
           WriteBoxClump(root, SAMPLE_TRACK_FOLDER "\\models\\pickup.dff", {0.4f, 0.4f, 0.4f}, {0.0f, 0.0f, 0.0f},
                         "caustics.00") &&
           WritePickupPoints(root);
}
