// sd_scriptcontent.cpp -- what the oval, monolith, city and grassy scripts look up on
// the shared loop: their clump lists (boxes, posts and morphing boxes of 2 or
// 16 targets), extra-world lists with a caustic water plane, the 32 caustics
// textures and "reftex" in their texture lists, and the crowd sheet.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#define MODELS SAMPLE_TRACK_FOLDER "\\models\\"
#define BSPS SAMPLE_TRACK_FOLDER "\\bsps\\"

// Repeated names stay separate entries: ovalClumps counts 7 although it holds 5 distinct names.
// The stems "box", "morph02" and "morph16" match the .dff files written by
// SampleWriteScriptContent, and "loopwater" matches its .bsp, so a rename has to be made in both
// places.
static const char *const ovalClumps[] = {"box", "morph02", "box", "gantry", "marker", "morph16", "marker"};
static const char *const ovalExtras[] = {"loopprop", "loopprop", "loopprop", "loopprop",
                                         "loopprop", "loopwater", "loopprop", "loopprop"};
static const char *const monolithClumps[] = {"box", "marker"};
static const char *const monolithExtras[] = {"loopprop", "loopprop", "loopwater", "loopprop", "loopprop", "loopprop"};
static const char *const cityClumps[] = {"box", "box", "marker", "box", "marker", "box"};
static const char *const cityExtras[] = {"loopprop", "loopprop", "loopprop", "loopprop"};
static const char *const grassyClumps[] = {"box", "morph16", "morph16", "gantry", "marker", "marker"};
static const char *const grassyExtras[] = {"loopprop", "loopprop", "loopprop", "loopwater", "loopwater"};

// Both counts come from sizeof, so c and e must be true arrays; a pointer would compile and give a
// wrong count. The oval row expands to 7 clumps and 8 extras.
#define ROW(n, c, e) {n, (int)(sizeof(c) / sizeof(c[0])), c, (int)(sizeof(e) / sizeof(e[0])), e}
static const SampleScriptContent scriptContents[] = {
    ROW(2, ovalClumps, ovalExtras),
    ROW(8, monolithClumps, monolithExtras),
    ROW(17, cityClumps, cityExtras),
    ROW(28, grassyClumps, grassyExtras),
};

// Returns a pointer into the static table, so the caller must not free it. A number without a row,
// such as 3, gives null.
const SampleScriptContent *SampleScriptContentOf(int number)
{
    for (const SampleScriptContent &row : scriptContents)
        if (row.number == number)
            return &row;
    return nullptr;
}

// The match is exact and case-sensitive, and folder must not be null because strcmp reads it. A
// folder outside the list gets an empty string rather than null.
const char *SampleScriptTextures(const char *folder)
{
    // Shared by all calls, which write the same text each time, so the result stays valid but is
    // not the caller's to free. Each caustics line takes 13 characters: 32 of them plus 8 for the
    // reftex line and the terminator make 425 of the 640 bytes.
    static char lines[16 * 40];
    static const char *const folders[] = {"oval", "monolith", "city", "grassy", "cityfly", "citysnow"};
    for (const char *own : folders)
        if (strcmp(folder, own) == 0) {
            size_t used = 0;
            for (int k = 0; k < 32; k++)
                used += (size_t)snprintf(lines + used, sizeof(lines) - used, "Caustics.%02d\r\n", k);
            snprintf(lines + used, sizeof(lines) - used, "reftex\r\n");
            return lines;
        }
    return "";
}

// The crowd sheet: 8 x 4 cells of 16 x 16 texels on pure black; rows 0-2,
// columns 0-5 hold a figure whose arms rise with the column.
RwImage *SampleCrowdImage(void)
{
    enum { CELL = 16 };
    RwImage *image = SampleNewImage(8 * CELL, 4 * CELL, 32);
    if (!image)
        return nullptr;
    // Cleared row by row through stride, which may be larger than width * 4. Alpha is zeroed too,
    // so only texels set by put end up opaque.
    for (int y = 0; y < image->height; y++)
        memset(image->cpPixels + (size_t)y * image->stride, 0, (size_t)image->width * 4);
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 6; col++) {
            // Takes cell-local coordinates and does no range check, so x and y must stay within 0
            // to 15 or the texel lands in a neighbouring cell. The colour depends on the row: row
            // 0 gives 200, 160, 90 and row 2 gives 140, 160, 150.
            auto put = [&](int x, int y) {
                RwUInt8 *p = image->cpPixels + (size_t)(row * CELL + y) * image->stride + (col * CELL + x) * 4;
                p[0] = (RwUInt8)(200 - 30 * row), p[1] = 160, p[2] = (RwUInt8)(90 + 30 * row), p[3] = 255;
            };
            for (int y = 5; y < CELL; y++)   // body and legs
                for (int x = 6; x < 10; x++)
                    put(x, y);
            for (int y = 1; y < 5; y++)      // head
                for (int x = 6; x < 10; x++)
                    put(x, y);
            int arm = 9 - col;               // arms from the shoulders, higher each column
            for (int x = 1; x < 6; x++) {
                int y = arm + (6 - x) * (col - 2) / 3;
                y = y < 0 ? 0 : y > CELL - 1 ? CELL - 1 : y;
                put(x, y);
                // Mirrors the arm: x of 1 to 5 becomes 14 to 10, right beside the body's columns 6
                // to 9.
                put(CELL - 1 - x, y);
            }
        }
    return image;
}

// A box of targets shapes about (0, 1, 0), its first material textured
// "prop": target i stretched along y by 1 + 0.4 sin(i), blending i into i + 1
// in half a second and the last back into the first.
static RpGeometry *MorphBox(int targets)
{
    const RwV3d half = {0.5f, 1.0f, 0.5f}, centre = {0.0f, 1.0f, 0.0f};
    RpGeometry *g = KitSampleBox(&half, &centre, "prop", 0.0f);
    if (!g || targets < 2)
        return g;
    RpMorphTarget *all = (RpMorphTarget *)RwCalloc((size_t)targets, sizeof(RpMorphTarget));
    if (!all || !RpMorphGeometryCreateInterpolators(g, targets)) {
        RwFree(all);
        RpGeometryDestroy(g);
        return nullptr;
    }
    // Target 0 keeps the unstretched shape. The struct copy carries its vertex and normal pointers
    // into the larger array, and the loop below reads them as the source for the other targets.
    all[0] = g->morphTarget[0];
    RwFree(g->morphTarget);
    g->morphTarget = all;
    g->numMorphTargets = targets;
    int ok = 1;
    for (int t = 1; t < targets; t++) {
        RwV3d *verts = (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d));
        RwV3d *normals = all[0].normals ? (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d)) : nullptr;
        all[t] = {g, all[0].boundingSphere, verts, normals};
        // Carries on instead of breaking out, so every target still gets its entry filled in
        // before the geometry is destroyed below.
        if (!verts || (all[0].normals && !normals)) {
            ok = 0;
            continue;
        }
        float stretch = 1.0f + 0.4f * sinf((float)t);
        for (int i = 0; i < g->numVertices; i++) {
            verts[i] = all[0].verts[i];
            // Scales about the box centre, not the origin. For target 1 the stretch is about 1.34,
            // so the top moves from 2 to 2.34 and the bottom from 0 to -0.34.
            verts[i].y = centre.y + (verts[i].y - centre.y) * stretch;
            if (normals)
                normals[i] = all[0].normals[i];
        }
        // The stretch cannot exceed 1.4, so this one factor covers every target.
        all[t].boundingSphere.radius *= 1.4f;
    }
    // The modulo closes the loop: with 16 targets, interpolator 15 blends into target 0 and a full
    // cycle lasts 8 seconds. The first failure ends the loop.
    for (int t = 0; ok && t < targets; t++)
        ok = RpMorphGeometrySetInterpolator(g, t, t, (t + 1) % targets, 0.5f, (t + 1) % targets) != nullptr;
    if (!ok) {
        RpGeometryDestroy(g);
        return nullptr;
    }
    return g;
}

// Takes over the caller's reference to g and releases it whether or not the write succeeds. A null
// g, from a failed build, is reported as a failed write of that file.
static int WriteGeometryClump(const char *root, const char *relative, RpGeometry *g)
{
    RpClump *clump = g ? KitSampleSingleAtomicClump(g) : nullptr;
    RpGeometryDestroy(g);
    RwStream *stream = clump ? SampleOpenForWriting(root, relative) : nullptr;
    int ok = stream && SampleFinish(stream, RpClumpStreamWrite(clump, stream) != nullptr);
    RpClumpDestroy(clump);
    if (!ok)
        fprintf(stderr, "sampledata: cannot write %s\n", relative);
    return ok;
}

// A small flat water plane whose materials are caustic.
static int WriteWaterWorld(const char *root)
{
    RpWorld *world = KitSampleWorld(32);
    int ok = world != nullptr;
    for (int m = 0; ok && m < world->matList.numMaterials; m++) {
        // Created without a raster, since only the name is needed for the stream.
        RwTexture *t = RwTextureCreate(nullptr);
        ok = t != nullptr;
        if (ok) {
            char name[24];
            // Steps by 5 to spread the names: materials 0, 1 and 7 get 00, 05 and 03. As 5 and 32
            // share no factor, the first 32 materials all differ, and each name is one that
            // SampleScriptTextures lists.
            snprintf(name, sizeof(name), "Caustics.%02d", (5 * m) % 32);
            RwTextureSetName(t, name);
            RpMaterialSetTexture(world->matList.materials[m], t);
            // The material holds its own reference by now, so this drops only the one from
            // creation.
            RwTextureDestroy(t);
        }
    }
    // Opened only once every material has its texture, so a failure above does not start a file.
    RwStream *stream = ok ? SampleOpenForWriting(root, SAMPLE_TRACK_FOLDER "\\pcbsps\\loopwater.bsp") : nullptr;
    ok = stream && SampleFinish(stream, RpWorldStreamWrite(world, stream) != nullptr);
    if (world)
        RpWorldDestroy(world);
    if (!ok)
        fprintf(stderr, "sampledata: cannot write the water world\n");
    return ok;
}

// Stops at the first failure and returns 0; files already written stay on disk.
int SampleWriteScriptContent(const char *root)
{
    const RwV3d half = {0.5f, 1.0f, 0.5f}, centre = {0.0f, 1.0f, 0.0f};
    return WriteGeometryClump(root, MODELS "box.dff", KitSampleBox(&half, &centre, "prop", 0.0f)) &&
           WriteGeometryClump(root, MODELS "morph02.dff", MorphBox(2)) &&
           WriteGeometryClump(root, MODELS "morph16.dff", MorphBox(16)) && WriteWaterWorld(root);
}
