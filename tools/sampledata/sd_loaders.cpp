// sd_loaders.cpp -- sample content for the asset loaders: power.lmp (the 23
// models the power-up sets are made from), leaves.mts (the leaf border's 121
// matrices), the twelve interface models, a spline, an animation, an "fnt"
// image and the same small world in the "BSPS", "PCBSPS" and "LOWPCBSPS"
// folders of a track.
#include "sampledata.h"

#include "kitanim.h"
#include "kitimage.h"
#include "kitmaterial.h"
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

// An interface model's rectangles in pixels of the 640 x 480 screen (y down),
// each in a part 0..4.
struct PanelRect {
    int part;
    float left, top, right, bottom;
};

// A flat model of rectangles: white prelit, clockwise on screen, extending
// down from its origin (a unit is 160 pixels both ways at 640 x 480), its
// bounding sphere about the first few units.
static RpClump *RectPanelClump(const PanelRect *rects, int count)
{
    RpGeometry *g = KitSampleQuadGeometry(count, 5, TRUE);
    if (!g)
        return nullptr;
    RpMorphTarget *target = &g->morphTarget[0];
    for (int q = 0; q < count; q++) {
        const PanelRect &r = rects[q];
        const float xs[4] = {r.left, r.right, r.left, r.right}, ys[4] = {r.top, r.top, r.bottom, r.bottom};
        for (int k = 0; k < 4; k++) {
            target->verts[4 * q + k] = {xs[k] / 160.0f, -ys[k] / 160.0f, 0.0f};
            g->preLitLum[4 * q + k] = {255, 255, 255, 255};
        }
        RwUInt16 b = (RwUInt16)(4 * q);
        RwInt16 part = (RwInt16)r.part;
        g->triangles[2 * q] = {{b, (RwUInt16)(b + 1), (RwUInt16)(b + 3)}, part};
        g->triangles[2 * q + 1] = {{b, (RwUInt16)(b + 3), (RwUInt16)(b + 2)}, part};
    }
    target->boundingSphere = {{1.0f, -0.5f, 0.0f}, 4.0f};
    RpGeometryBuildMeshes(g);
    RpClump *clump = KitSampleSingleAtomicClump(g);
    RpGeometryDestroy(g);
    return clump;
}

// The leaf the border is made of (power models 10 to 12): a small white
// card centred on its origin, so the border's colours show as they are.
static const PanelRect leafRects[] = {{0, -40, -28, 40, 28}};

// The challenge browser's model (power model 9): the challenge's picture on
// a card, its two faces back to back. The browser stands the model's origin
// 35.5 units ahead, 17.25 to the left and 19.25 down (just past the
// bottom-left corner of the view), rolls it 45 degrees and turns it about its
// up axis as the choice moves; the card rises CARD_RISE along that axis, so at
// rest it leans in the bottom-left corner below the player's panel and left
// of the picture row, and turns over in place.
enum { CARD_QUADS = 2 };
static const RwReal CARD_HALF_WIDTH = 2.8f, CARD_HALF_HEIGHT = 2.1f, CARD_RISE = 13.0f, CARD_GAP = 0.05f;

static RpClump *MenuCardClump(void)
{
    RpGeometry *g = RpGeometryCreate(4 * CARD_QUADS, 2 * CARD_QUADS,
                                     rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED);
    RpMaterial *material = g ? RpMaterialCreate() : nullptr;
    RwBool ok = material && KitMaterialListAppend(&g->matList, material);
    RpMaterialDestroy(material);
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    RpMorphTarget *target = &g->morphTarget[0];
    for (int q = 0; q < CARD_QUADS; q++) {
        // each face a little to its own side, mirrored so that its picture
        // reads the right way round from there (the camera at rest looks
        // along +z at the second)
        RwReal facing = q == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 4; k++) {
            int v = 4 * q + k;
            RwReal x = (k & 1) ? CARD_HALF_WIDTH : -CARD_HALF_WIDTH, y = (k & 2) ? -CARD_HALF_HEIGHT : CARD_HALF_HEIGHT;
            target->verts[v] = {facing * x, CARD_RISE + y, facing * CARD_GAP};
            g->preLitLum[v] = {255, 255, 255, 255};
            g->texCoords[0][v] = {(RwReal)(k & 1), (RwReal)((k >> 1) & 1)};
        }
        RwUInt16 b = (RwUInt16)(4 * q);
        g->triangles[2 * q] = {{b, (RwUInt16)(b + 1), (RwUInt16)(b + 3)}, 0};
        g->triangles[2 * q + 1] = {{b, (RwUInt16)(b + 3), (RwUInt16)(b + 2)}, 0};
    }
    target->boundingSphere = {{0.0f, CARD_RISE, 0.0f}, 3.5f};
    RpGeometryBuildMeshes(g);
    RpClump *clump = KitSampleSingleAtomicClump(g);
    RpGeometryDestroy(g);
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
        RpClump *clump = SamplePowerShape(i);   // the power-ups the race draws have shapes
        if (!clump)
            clump = i == 9                 ? MenuCardClump()
                    : i >= 10 && i <= 12 ? RectPanelClump(leafRects, 1)
                                         : PanelClump(1 + i % 3);
        ok = clump && RpClumpStreamWrite(clump, stream);
        RpClumpDestroy(clump);
    }
    return SampleFinish(stream, ok);
}

// The leaves stand on a rectangle in the camera's plane (z 0) just inside
// what the main camera sees 8.5 units ahead (4.25 x 3.19 each way): |x| 3.8
// to 4.2 on the sides, |y| 2.8 to 3.1 along the top and bottom.
static int WriteLeaves(const char *root)
{
    RwStream *stream = SampleOpenForWriting(root, "leaves.mts");
    int ok = stream != nullptr;
    for (int i = 0; ok && i < SAMPLE_LEAVES; i++) {
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        static const RwV3d look = {0.0f, 0.0f, 1.0f};
        RwMatrixRotate(&m, &look, (RwReal)(i * 37 % 360), rwCOMBINEREPLACE);
        // walk the rectangle's edge: 2 x (8.0 + 6.0) units long
        RwReal t = 28.0f * (RwReal)i / SAMPLE_LEAVES, wobble = 0.19f * (RwReal)(i % 3) - 0.19f, x, y;
        if (t < 8.0f)
            x = t - 4.0f, y = 2.95f + 0.7f * wobble;
        else if (t < 14.0f)
            x = 4.0f + wobble, y = 3.0f - (t - 8.0f);
        else if (t < 22.0f)
            x = 4.0f - (t - 14.0f), y = -2.95f - 0.7f * wobble;
        else
            x = -4.0f - wobble, y = -3.0f + (t - 22.0f);
        m.pos = {x, y, 0.0f};
        ok = RwMatrixStreamWrite(&m, stream) != nullptr;
    }
    return stream && SampleFinish(stream, ok);
}

// The panels the menus and the challenge page draw, with the parts they use
// and vertices on both sides of the stretch limits they are drawn with, each
// big enough for the texts the pages put on it where they put them:
// - an item bar is drawn at the item's (x - 68, y - 24) with everything past 20
//   pulled back by 10, its text standing on y + 10: the bar (part 0) runs from
//   6 to 44 below its origin, its light band (part 1) along the top above the
//   letters, its shadow (part 2) below and to the right. The same bar is the
//   panel of each player on the multiplayer choice, drawn at (54, 108) or
//   (536, 108) with the name starting 48 to the right or ending 8 to the left
//   of it: so it reaches 84 left of its origin, where the right-hand players'
//   names stand (the widest name is 66 wide). The right-hand panels run past
//   the right edge of the screen: the menus need the bar 276 long past its
//   origin for their item texts, and the choice page draws the same bar at
//   x 536, so it cannot end on the screen there; the names stand inside it.
//   Each name stands on the bar's shadow, which the choice page draws last
//   in black. Black is the best ground the panel can give the players'
//   colours: its other parts are drawn in the player's colour or in white,
//   both through the panel texture (84 of 255 at most), so nothing there is
//   lighter than a dark grey, and the white, red and green names need a dark
//   ground. The blue name on black reads 3.4 : 1 once its player is ready
//   and down to 2.3 : 1 as the choice page's pulse dims it;
// - a title panel (part 2, its border part 3, its shadow part 0, an inner
//   panel part 1) is drawn at y 20 with everything past 32 pushed down 18 and
//   everything past 30 across stretched by the title's width less 120: a
//   title standing on y 78 with its descenders fits inside, with a margin at
//   the right of the widest;
// - a value bar is drawn at the value line's (x - 24, y - 12), everything past
//   80 across pulled back 70 and past 16 down pulled up 4, and the line's
//   label stands on y + 10 from x - 16: the gauge (part 0, its fill part 2
//   from the fixed left end to a right end that follows the value) is a thin
//   strip along the top, above the label's letters, and the black backing
//   (part 1) holds gauge and label;
// - the name bar (part 0 with its frame part 1 and shadow part 2) stands at
//   y 28 or 32 with everything past 16 pushed down 3 and everything past 64
//   stretched by the name's width less 92 to 115: the name stands on y 72 or 78,
//   34 or 32 in from its left;
// - the player panel of the challenge page (part 1, its inner part 2) at
//   (20, 28), pulled back 408 across past 40 and 4 down past 40, holds the
//   character's name, rank and points down to y 257; on the results page,
//   drawn at (428, 28) with its shadow (part 0), the panel hangs a column
//   down under the portrait in the panel's own parts and shadow, which holds
//   the ranking ladder (centred on x 552, from y 222 to just above the
//   "Continue" legend at y 408) on the panel's dark face;
// - a challenge tile, drawn at (x, 360) as it is, reaches 30 above its origin
//   and ends 42 below it (its shadow 46), above the legend's keys at y 408.
static const PanelRect ebuttonRects[] = {{2, -78, 12, 286, 60}, {0, -84, 0, 280, 54}, {1, -76, 8, 272, 11}};
static const PanelRect titleRects[] = {
    {0, 6, 6, 166, 58}, {1, 8, 8, 152, 46}, {2, 0, 0, 160, 52}, {3, 0, 50, 160, 52}, {3, 0, 0, 8, 52}};
static const PanelRect sliderRects[] = {{1, -4, -1, 164, 30}, {0, 0, 0, 160, 5}, {2, 1, 1, 159, 4}};
static const PanelRect selectRects[] = {{0, 4, 4, 624, 244},      {0, 476, 236, 598, 386},
                                        {1, 0, 0, 620, 240},      {1, 472, 232, 594, 382},
                                        {2, 8, 8, 612, 232},      {2, 480, 232, 586, 374}};
static const PanelRect navbarRects[] = {{1, -4, -4, 168, 57}, {0, 0, 0, 164, 53}, {2, 4, 4, 172, 61}};
static const PanelRect buttonRects[] = {
    {1, 0, -30, 88, 42}, {0, 6, -24, 82, 36}, {2, 88, -26, 92, 46}, {2, 4, 42, 88, 46}};

struct InterfaceModelSample {
    const char *name;
    const PanelRect *rects;   // null: a plain panel of parts
    int count;
};
#define RECTS(r) r, (int)(sizeof(r) / sizeof(r[0]))
static const InterfaceModelSample interfaceModelSamples[] = {
    {"wborder", nullptr, 1},       {"ebutton", RECTS(ebuttonRects)}, {"title", RECTS(titleRects)},
    {"navbar", RECTS(navbarRects)}, {"button", RECTS(buttonRects)},  {"position", nullptr, 6},
    {"select", RECTS(selectRects)}, {"posnlap", nullptr, 8},         {"laptime", nullptr, 1},
    {"slider", RECTS(sliderRects)}, {"cross", nullptr, 3},           {"tick", nullptr, 4},
};
#undef RECTS

static int WriteInterfaceModels(const char *root)
{
    int ok = 1;
    for (const InterfaceModelSample &sample : interfaceModelSamples) {
        if (!ok)
            break;
        char relative[64];
        snprintf(relative, sizeof(relative), "intface\\%s.dff", sample.name);
        RpClump *clump = sample.rects ? RectPanelClump(sample.rects, sample.count) : PanelClump(sample.count);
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
    int ok = SampleWriteSplineFile(root, "splines\\loop.spl", "loop", 8, rpSPLINETYPECLOSEDLOOPBSPLINE, points);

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
        RwStream *stream = SampleOpenForWriting(root, "anims\\turn.anm");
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
