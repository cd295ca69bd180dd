// sd_hazards.cpp -- the hazard courses' own content: boxes with several morph
// targets, a creature whose animation hierarchy sits on a child frame (node
// 25 among its nodes), open splines that run downhill across the road, and
// which of them each hazard course's description names.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include <stdio.h>
#include <string.h>

// ---------------------------------------------------------------- models

// A prelit box with targets morph targets, each flatter than the last.
static RpGeometry *MorphBox(int targets)
{
    const RwV3d half = {0.8f, 0.8f, 0.8f}, centre = {0.0f, 0.8f, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, "prop", targets > 1 ? 0.9f : 0.0f);
    // One or two targets come back just as KitSampleBox made them. From three up the array is
    // rebuilt below, which relies on the box already holding two.
    if (!g || targets <= 2)
        return g;
    RpMorphTarget *more = (RpMorphTarget *)RwCalloc((size_t)targets, sizeof(RpMorphTarget));
    if (!more) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    // Copies the records only: the vertex and normal arrays of targets 0 and 1 are shared until
    // the old record array is freed.
    memcpy(more, g->morphTarget, 2 * sizeof(RpMorphTarget));
    int ok = 1;
    for (int t = 2; t < targets; t++) {
        RwV3d *verts = (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d));
        RwV3d *normals = (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d));
        // Filled in before the check, so that even half a pair of arrays can be reached from the
        // geometry when it is destroyed. Target 0's sphere still serves, since squashing towards
        // the centre keeps the points inside its box.
        more[t] = {g, more[0].boundingSphere, verts, normals};
        if (!verts || !normals) {
            ok = 0;
            continue;
        }
        // Target 2 keeps 0.94 of the height and target 18, the last of morph19, 0.46: a vertex at
        // y 1.6 sinks to 0.8 + 0.8 * 0.46 = 1.168 and one at y 0 rises to 0.432. Past t 33 the
        // factor would turn negative and flip the box.
        float squash = 1.0f - 0.03f * (float)t;
        for (int i = 0; i < g->numVertices; i++) {
            verts[i] = more[0].verts[i];
            verts[i].y = centre.y + (verts[i].y - centre.y) * squash;
            normals[i] = more[0].normals[i];
        }
    }
    RwFree(g->morphTarget);
    g->morphTarget = more;
    g->numMorphTargets = targets;
    // Tested only after the swap, so that RpGeometryDestroy finds the new arrays through the
    // geometry.
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

// A clump of one atomic on the clump frame.
static RpClump *OneAtomic(RpGeometry *geometry)
{
    if (!geometry)
        return nullptr;
    geometry->flags |= rpGEOMETRYPRELIT;
    RpClump *clump = KitSampleSingleAtomicClump(geometry);
    // Drops this function's reference whether or not the clump was made; the clump's atomic keeps
    // its own. Callers hand the geometry over and must not use it again.
    RpGeometryDestroy(geometry);
    return clump;
}

// The creature: the clump frame, a body frame under it carrying the
// hierarchy (node ids 24 and 25) and the box, and a head frame (node 25)
// under the body.
static RpClump *Creature(void)
{
    RpClump *clump = OneAtomic(MorphBox(1));
    RwFrame *body = RwFrameCreate(), *head = RwFrameCreate();
    static const RwInt32 ids[2] = {24, 25};
    // The head has no children, so its node pops the parent matrix; the body's node keeps its
    // matrix for the head that follows.
    static const RwInt32 flags[2] = {0, rpHANIMPOPPARENTMATRIX};
    RpHAnimHierarchy *hierarchy = RpHAnimHierarchyCreate(2, ids, flags, 0, rpHANIMSTDKEYFRAMESIZE);
    // Nothing is linked yet, so each of the four has to be released by itself.
    if (!clump || !body || !head || !hierarchy) {
        RpClumpDestroy(clump);
        RwFrameDestroy(body);
        RwFrameDestroy(head);
        RpHAnimHierarchyDestroy(hierarchy);
        return nullptr;
    }
    RwFrameAddChild(clump->frame, body);
    RwFrameAddChild(body, head);
    head->modelling.pos = {0.0f, 1.2f, 0.6f};
    // OneAtomic put the box on the clump frame; moving it leaves that frame with neither the box
    // nor the hierarchy.
    RpAtomicSetFrame(clump->atomics, body);
    RpHAnimFrameSetID(body, ids[0]);
    RpHAnimFrameSetID(head, ids[1]);
    RpHAnimFrameSetHierarchy(body, hierarchy);
    // In the order of ids: frames[0] is node 24 and frames[1] is node 25.
    RwFrame *frames[2] = {body, head};
    RpHAnimHierarchyAttachFrames(hierarchy, frames, 2);
    return clump;
}

// Takes over the clump and destroys it on success and failure alike. A null clump counts as a
// failed write, so callers can pass a builder's result straight in.
static int WriteModel(const char *root, const char *name, RpClump *clump)
{
    char relative[128];
    snprintf(relative, sizeof(relative), SAMPLE_TRACK_FOLDER "\\models\\%s.dff", name);
    // Without a clump no stream is opened, so no empty file is left behind.
    RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    if (!ok)
        fprintf(stderr, "sampledata: cannot write %s\n", relative);
    RpClumpDestroy(clump);
    return ok;
}

// ---------------------------------------------------------------- splines

// Open splines that cross the road from one verge to the other, falling
// SAMPLE_SLOPE_DROP over SAMPLE_SLOPE_LENGTH.
static int WriteSlopes(const char *root)
{
    int ok = 1;
    for (int k = 0; ok && k < SAMPLE_SLOPES; k++) {
        RwV3d p, d;
        // Spline k stands at 10% of the loop plus 5% for each k: 0.10, 0.15, 0.20 and so on.
        SampleLoopPoint(SampleLoopLength() * (0.1f + 0.05f * (float)k), &p, &d);
        // The road's direction turned a quarter round in the ground plane: (0, 0, 1) gives (-1, 0,
        // 0).
        RwV3d side = {-d.z, 0.0f, d.x};
        RwV3d points[SAMPLE_SLOPE_POINTS];
        for (int i = 0; i < SAMPLE_SLOPE_POINTS; i++) {
            float f = (float)i / (float)(SAMPLE_SLOPE_POINTS - 1);
            // Runs from minus half the length to plus half, centred on the road, while the height
            // falls from the full drop plus 2 to 2 above it. At least two points are needed, or f
            // divides by zero.
            float across = (f - 0.5f) * SAMPLE_SLOPE_LENGTH;
            points[i] = {p.x + side.x * across, p.y + 2.0f + SAMPLE_SLOPE_DROP * (1.0f - f), p.z + side.z * across};
        }
        char name[24];
        snprintf(name, sizeof(name), "slope%02d", k);
        ok = SampleWriteSpline(root, name, SAMPLE_SLOPE_POINTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    }
    return ok;
}

int SampleWriteSplineFile(const char *root, const char *relative, const char *name, int count, int type,
                          const RwV3d *points)
{
    RpSpline *spline = RpSplineCreate(count, type, points);
    RwStream *stream = spline ? SampleOpenForWriting(root, relative) : nullptr;
    // The name is set first because it has to be on the spline when the stream is written.
    int ok = stream && SampleFinish(stream, RpSplineSetName(spline, name) && RpSplineStreamWrite(spline, stream));
    RpSplineDestroy(spline);
    return ok;
}

// Uses one name for both the file's stem and the spline inside it.
int SampleWriteSpline(const char *root, const char *name, int count, int type, const RwV3d *points)
{
    char relative[64];
    snprintf(relative, sizeof(relative), SAMPLE_TRACK_FOLDER "\\splines\\%s.spl", name);
    return SampleWriteSplineFile(root, relative, name, count, type, points);
}

// Stops at the first failure. The number in a morph model's name is its target count, and the
// clump lists below refer to these models by name.
int SampleWriteHazards(const char *root)
{
    return WriteModel(root, "morph2", OneAtomic(MorphBox(2))) && WriteModel(root, "morph3", OneAtomic(MorphBox(3))) &&
           WriteModel(root, "morph4", OneAtomic(MorphBox(4))) && WriteModel(root, "morph6", OneAtomic(MorphBox(6))) &&
           WriteModel(root, "morph19", OneAtomic(MorphBox(19))) && WriteModel(root, "creature", Creature()) &&
           WriteSlopes(root);
}

// ---------------------------------------------------------------- course rows

static const char *const dungClumps[] = {"morph2", "morph2", "morph2", "morph2", "morph2",
                                         "morph2", "morph2", "morph2", "morph2"};
static const char *const outcropClumps[] = {"gantry", "marker",  "creature", "creature", "morph19",
                                            "morph19", "marker", "marker",   "morph2",   "marker"};
static const char *const pondClumps[] = {"marker", "marker", "marker", "marker", "marker", "morph3",
                                         "morph3", "morph3", "morph3", "morph3", "morph2", "morph2",
                                         "morph2", "morph2", "morph2", "morph2", "morph2", "morph2",
                                         "morph4", "morph4", "morph4", "marker"};
static const char *const spiderClumps[] = {"gantry", "marker", "morph2", "morph2", "morph2", "morph2", "morph2",
                                           "morph2", "marker", "marker", "marker", "marker", "marker", "marker"};
static const char *const tree0Clumps[] = {"gantry", "marker", "marker", "marker"};
static const char *const tree1Clumps[] = {"marker", "gantry", "marker", "marker", "marker"};
static const char *const tree2Clumps[] = {"marker", "gantry", "morph2", "marker", "morph3", "morph3", "morph3"};
static const char *const tree3Clumps[] = {"gantry", "morph6", "marker", "marker", "marker", "marker", "marker"};
// extra worlds the routes switch: dung 1-2, pond 2-5, spiders 3-4
static const char *const threeExtras[] = {"loopprop", "loopprop", "loopprop"};
static const char *const fiveExtras[] = {"loopprop", "loopprop", "loopprop", "loopprop", "loopprop"};
static const char *const sixExtras[] = {"loopprop", "loopprop", "loopprop", "loopprop", "loopprop", "loopprop"};
static const char *const oneExtra[] = {"loopprop"};

// Counts come from the arrays themselves, so c and e must be arrays, not pointers: the pond row
// becomes 33, 22 clumps, 6 extras.
#define ROW(n, c, e) {n, (int)(sizeof(c) / sizeof(c[0])), c, (int)(sizeof(e) / sizeof(e[0])), e}
static const SampleScriptContent hazardContents[] = {
    ROW(15, dungClumps, threeExtras), ROW(9, outcropClumps, oneExtra),  ROW(33, pondClumps, sixExtras),
    ROW(13, spiderClumps, fiveExtras), ROW(3, tree0Clumps, oneExtra),   ROW(19, tree1Clumps, oneExtra),
    ROW(20, tree2Clumps, oneExtra),   ROW(21, tree3Clumps, oneExtra),
};

// Returns a row of the static table, not to be freed, or null for a course without one.
const SampleScriptContent *SampleHazardContentOf(int number)
{
    for (const SampleScriptContent &row : hazardContents)
        if (row.number == number)
            return &row;
    return nullptr;
}

// "slope" must match the file names WriteSlopes builds, slope00 onwards.
const char *SampleHazardSplineStem(int course) { return course == 15 ? "slope" : "path"; }

// Course 9 is the one whose clump list names the creature.
int SampleHazardCreatureAnims(int course) { return course == 9 ? 4 : 1; }
