// sd_powermodels.cpp -- the models of power.lmp that the race draws (power-ups,
// the start signals and the result medal): small
// closed boxes centred on their origin, with normals and a faint prelight so
// the course's lights colour them, each in its own material colour, sized for
// the scales the drawing applies. The pick-up box and the shield bubble carry
// a second morph target (squashed along y) and a blend there and back.
#include "sampledata.h"

#include "kitgeometry.h"
#include "kitmaterial.h"
#include "kitsample.h"

struct PowerShape {
    int index;
    RwV3d half;
    RwRGBA colour;
    RwReal squash;   // above 0: the second morph target's y scale
};

static const PowerShape powerShapes[] = {
    {0, {0.25f, 0.25f, 0.25f}, {255, 255, 255, 255}, 0.8f},     // pick-up box
    {2, {0.2f, 0.2f, 0.05f}, {255, 220, 60, 255}, 0.0f},      // countdown signal (drawn at half size, 3 ahead)
    {3, {0.3f, 0.3f, 0.3f}, {200, 160, 90, 255}, 0.0f},       // start signal beside the road (15 ahead)
    {4, {0.2f, 0.2f, 0.2f}, {200, 120, 60, 255}, 0.0f},       // its companion
    {5, {0.1f, 0.1f, 0.025f}, {255, 255, 255, 255}, 0.0f},    // the result medal 1.5 ahead, in the portrait panel
    {6, {0.35f, 0.35f, 0.35f}, {120, 200, 255, 110}, 0.6f},     // shield bubble, see-through
    {7, {0.15f, 0.15f, 0.15f}, {90, 200, 255, 255}, 0.0f},      // held shield
    {8, {0.15f, 0.01f, 0.15f}, {255, 255, 180, 255}, 0.0f},     // halo: a flat square
    {13, {0.1f, 0.1f, 0.1f}, {255, 60, 60, 255}, 0.0f},         // homing shot
    {14, {0.1f, 0.1f, 0.1f}, {255, 190, 190, 255}, 0.0f},       // straight shot
    {15, {0.3f, 0.3f, 0.3f}, {192, 64, 255, 255}, 0.0f},        // boost
    {16, {4.0f, 4.0f, 4.0f}, {90, 90, 90, 255}, 0.0f},          // smoke bomb (drawn at 0.05)
    {17, {0.125f, 0.125f, 0.125f}, {0, 220, 0, 255}, 0.0f},     // toss-trap dispenser
    {18, {0.075f, 0.075f, 0.075f}, {0, 255, 0, 255}, 0.0f},     // toss trap
    {19, {0.25f, 0.02f, 0.25f}, {150, 170, 60, 255}, 0.0f},     // drag trap: a flat plate
    {20, {0.125f, 0.125f, 0.125f}, {192, 255, 128, 255}, 0.0f}, // drag-trap dispenser
};

RpClump *SamplePowerShape(int index)
{
    for (const PowerShape &shape : powerShapes) {
        if (shape.index != index)
            continue;
        static const RwV3d centre = {0.0f, 0.0f, 0.0f};
        RpGeometry *g = KitSampleBox(&shape.half, &centre, nullptr, shape.squash);
        if (!g)
            return nullptr;
        for (RwInt32 m = 0; m < g->matList.numMaterials; m++) {
            RpMaterialSetTexture(g->matList.materials[m], nullptr);
            g->matList.materials[m]->color = shape.colour;
        }
        RpGeometrySetFlags(g, RpGeometryGetFlags(g) & ~(RwUInt32)rpGEOMETRYTEXTURED);
        for (RwInt32 i = 0; i < g->numVertices; i++)
            g->preLitLum[i] = {64, 64, 64, 255};
        RpClump *clump = KitSampleSingleAtomicClump(g);
        RpGeometryDestroy(g);
        return clump;
    }
    return nullptr;
}
