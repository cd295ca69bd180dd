// sd_loaders.cpp -- sample content for the asset loaders: power.lmp (the 23
// models the power-up sets are made from), leaves.mts (the leaf border's 121
// matrices), the twelve interface models, a spline, an animation, an "fnt"
// image and the same small world in the "BSPS", "PCBSPS" and "LOWPCBSPS"
// folders of a track.
#include "sampledata.h"

#include "kitanim.h"
#include "kitimage.h"
#include "kitmatrix.h"
#include "kitsample.h"
#include "kitspline.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

enum { SAMPLE_POWER_MODELS = 23, SAMPLE_LEAVES = 121 };

// A panel model of a few quads with the materials the interface models use.
static RpClump *PanelClump(RwInt32 numQuads)
{
    static const RwInt16 groups[] = {0, 1, 2, 3, 4, 0, 1, 2};
    RpGeometry *panel = KitSamplePanel(numQuads, groups, 5, TRUE);
    RpClump *clump = panel ? KitSampleSingleAtomicClump(panel) : nullptr;
    RpGeometryDestroy(panel);
    return clump;
}

static int WritePowerLump(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "power.lmp");
    if (!stream)
        return 0;
    RwInt32 count = SAMPLE_POWER_MODELS;
    int ok = RwStreamWrite(stream, &count, 4) != nullptr;
    for (int i = 0; ok && i < SAMPLE_POWER_MODELS; i++) {
        RpClump *clump = PanelClump(1 + i % 3);
        ok = clump && RpClumpStreamWrite(clump, stream);
        RpClumpDestroy(clump);
    }
    return SampleFinish(stream, ok);
}

static int WriteLeaves(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "leaves.mts");
    int ok = stream != nullptr;
    for (int i = 0; ok && i < SAMPLE_LEAVES; i++) {
        // a ring of leaves, each turned to face out
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        static const RwV3d up = {0.0f, 1.0f, 0.0f};
        RwReal angle = 360.0f * (RwReal)i / SAMPLE_LEAVES;
        RwMatrixRotate(&m, &up, angle, rwCOMBINEREPLACE);
        m.pos = {10.0f * sinf(angle / 57.29578f), (RwReal)(i % 3) * 0.25f, 10.0f * cosf(angle / 57.29578f)};
        ok = RwMatrixStreamWrite(&m, stream) != nullptr;
    }
    return stream && SampleFinish(stream, ok);
}

// A framed panel as the results page and the menus draw it: part 0 a fill
// over the whole box, part 2 a frame round its edge and part 1 a thin line
// inside the frame. Sizes are pixels of the 640 x 480 screen; the game reads
// model units as quarters of the screen's width and thirds of its height
// (160 pixels there), y growing upwards. Vertices are white (the fill a
// little transparent), so the panel takes the colour it is drawn in.
static RpClump *FramedPanelClump(float width, float height, float frame)
{
    enum { QUADS = 9 };
    static const RwInt16 groups[QUADS] = {0, 2, 2, 2, 2, 1, 1, 1, 1};
    const float line = 2.0f, inset = frame + 2.0f;
    // left, top, right, bottom of each quad
    const float boxes[QUADS][4] = {
        {0, 0, width, height},
        {0, 0, width, frame}, {0, height - frame, width, height},
        {0, frame, frame, height - frame}, {width - frame, frame, width, height - frame},
        {inset, inset, width - inset, inset + line}, {inset, height - inset - line, width - inset, height - inset},
        {inset, inset + line, inset + line, height - inset - line},
        {width - inset - line, inset + line, width - inset, height - inset - line},
    };
    RpGeometry *panel = KitSamplePanel(QUADS, groups, 5, TRUE);
    if (!panel)
        return nullptr;
    RpMorphTarget *target = &panel->morphTarget[0];
    for (int q = 0; q < QUADS; q++)
        for (int k = 0; k < 4; k++) {
            float x = boxes[q][(k & 1) ? 2 : 0], y = boxes[q][(k >> 1) ? 3 : 1];
            target->verts[4 * q + k] = {x / 160.0f, -y / 160.0f, 0.0f};
            panel->preLitLum[4 * q + k] = {255, 255, 255, (RwUInt8)(q == 0 ? 200 : 255)};
        }
    target->boundingSphere = {{width / 320.0f, -height / 320.0f, 0.0f}, (width + height) / 160.0f};
    RpClump *clump = KitSampleSingleAtomicClump(panel);
    RpGeometryDestroy(panel);
    return clump;
}

static int WriteInterfaceModels(const char *root)
{
    static const char *names[] = {"wborder", "ebutton", "title", "navbar", "button", "position",
                                  "select",  "posnlap", "laptime", "slider", "cross", "tick"};
    int ok = 1;
    for (int i = 0; ok && i < 12; i++) {
        char relative[64];
        snprintf(relative, sizeof(relative), "intface\\%s.dff", names[i]);
        // the title and select panels framed, stretched by their users from a small box
        RpClump *clump = strcmp(names[i], "title") == 0    ? FramedPanelClump(140.0f, 64.0f, 6.0f)
                         : strcmp(names[i], "select") == 0 ? FramedPanelClump(600.0f, 190.0f, 6.0f)
                                                           : PanelClump(1 + i % 8);
        RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
        ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
        RpClumpDestroy(clump);
    }
    return ok;
}

static int WriteSplineAndAnimation(const char *root)
{
    RwV3d points[8];
    for (int i = 0; i < 8; i++)
        points[i] = {20.0f * cosf((RwReal)i * 0.785398f), 1.0f, 20.0f * sinf((RwReal)i * 0.785398f)};
    RpSpline *spline = RpSplineCreate(8, rpSPLINETYPECLOSEDLOOPBSPLINE, points);
    RwStream *stream = spline ? SampleOpenForWriting(root, "splines\\loop.spl") : nullptr;
    int ok = stream && SampleFinish(stream, RpSplineSetName(spline, "loop") && RpSplineStreamWrite(spline, stream));
    RpSplineDestroy(spline);

    // one node turning a quarter round about y while rising by 2
    RpHAnimAnimation *animation = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 3, 0, 2.0f);
    if (ok && animation) {
        RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)animation->pFrames;
        for (int i = 0; i < 3; i++) {
            RwReal half = 0.3926991f * (RwReal)i;   // a quarter turn by the end
            f[i].time = (RwReal)i;
            f[i].q = {{0.0f, sinf(half), 0.0f}, cosf(half)};
            f[i].t = {0.0f, (RwReal)i, 0.0f};
            f[i].prevFrame = i ? &f[i - 1] : &f[0];
        }
        stream = SampleOpenForWriting(root, "anims\\turn.anm");
        ok = stream && SampleFinish(stream, RpHAnimAnimationStreamWrite(animation, stream) != nullptr);
    } else {
        ok = 0;
    }
    RpHAnimAnimationDestroy(animation);
    return ok;
}

static int WriteFntImage(const char *root)
{
    RwImage *image = RwImageCreate(16, 8, 32);
    int ok = image && RwImageAllocatePixels(image);
    for (int y = 0; ok && y < 8; y++)
        for (int x = 0; x < 16; x++) {
            RwUInt8 *p = image->cpPixels + y * image->stride + x * 4;
            p[0] = p[1] = p[2] = (RwUInt8)(((x / 2) ^ (y / 2)) & 1 ? 255 : 0);
            p[3] = p[0];
        }
    RwStream *stream = ok ? SampleOpenForWriting(root, "fonts\\digits.fnt") : nullptr;
    ok = stream && SampleFinish(stream, RwImageStreamWrite(image, stream) != nullptr);
    RwImageDestroy(image);
    return ok;
}

static int WriteTrackWorlds(const char *root)
{
    static const char *paths[] = {"tracks\\bsps\\oval.bsp", "tracks\\pcbsps\\oval.bsp", "tracks\\lowpcbsps\\oval.bsp"};
    RpWorld *world = KitSampleWorld(64);
    int ok = world != nullptr;
    for (const char *path : paths) {
        RwStream *stream = ok ? SampleOpenForWriting(root, path) : nullptr;
        ok = stream && SampleFinish(stream, RpWorldStreamWrite(world, stream) != nullptr);
    }
    RpWorldDestroy(world);
    return ok;
}

int SampleWriteLoaders(const char *root)
{
    return WritePowerLump(root) && WriteLeaves(root) && WriteInterfaceModels(root) && WriteSplineAndAnimation(root) &&
           WriteFntImage(root) && WriteTrackWorlds(root);
}
