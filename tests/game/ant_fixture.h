// A stage for the ant physics: worlds of coloured quads made in code (flat
// floors, ramps), set into the current course as its main, invisible or
// hoppy world, and ants placed on them with the course's car defaults.
#ifndef ANT_FIXTURE_H
#define ANT_FIXTURE_H

#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "racers/antmove.h"
#include "racers/antphysics.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

#include <vector>

// A quad from (x0, y0, z0) to (x1, y1, z1): corners at (x0, y0, z0), (x1,
// y0, z0), (x0, y1, z1), (x1, y1, z1), so y rises along z for a ramp. Its
// triangles face up.
struct WorldQuad {
    float x0, y0, z0, x1, y1, z1;
    RwRGBA colour;
};

// A world of one sector holding the quads, each its own material, with a collision tree.
inline RpWorld *QuadWorld(const std::vector<WorldQuad> &quads)
{
    RwInt32 n = (RwInt32)quads.size();
    RpWorld *world = KitWorldCreate(0, 1, 4 * n, 2 * n, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS);
    if (!world)
        return nullptr;
    RpWorldSector *sector = KitWorldTakeSector(world, 4 * n, 2 * n);
    RwBBox box = {{-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}};
    box.sup = {-1e9f, -1e9f, -1e9f}, box.inf = {1e9f, 1e9f, 1e9f};
    for (RwInt32 q = 0; q < n; q++) {
        const WorldQuad &w = quads[q];
        RpMaterial *material = RpMaterialCreate();
        material->color = w.colour;
        KitMaterialListAppend(&world->matList, material);
        RpMaterialDestroy(material);
        RwV3d corners[4] = {{w.x0, w.y0, w.z0}, {w.x1, w.y0, w.z0}, {w.x0, w.y1, w.z1}, {w.x1, w.y1, w.z1}};
        for (int k = 0; k < 4; k++) {
            sector->vertices[4 * q + k] = corners[k];
            sector->normals[4 * q + k] = {0, 127, 0, 0};
            sector->preLitLum[4 * q + k] = w.colour;
            box.inf = RwV3d{fminf(box.inf.x, corners[k].x), fminf(box.inf.y, corners[k].y), fminf(box.inf.z, corners[k].z)};
            box.sup = RwV3d{fmaxf(box.sup.x, corners[k].x), fmaxf(box.sup.y, corners[k].y), fmaxf(box.sup.z, corners[k].z)};
        }
        RwUInt16 b = (RwUInt16)(4 * q);
        sector->triangles[2 * q] = {{b, (RwUInt16)(b + 2), (RwUInt16)(b + 1)}, (RwInt16)q};
        sector->triangles[2 * q + 1] = {{(RwUInt16)(b + 1), (RwUInt16)(b + 2), (RwUInt16)(b + 3)}, (RwInt16)q};
    }
    sector->boundingBox = box;
    world->rootSector = (RpSector *)sector;
    if (!KitWorldFinish(world) || !RpCollisionWorldSectorBuildData(sector)) {
        RpWorldDestroy(world);
        return nullptr;
    }
    return world;
}

const RwRGBA Grey = {128, 128, 128, 255};

struct AntStage : ::testing::Test {
    std::vector<RpWorld *> worlds;

    void SetUp() override
    {
        RacersClearState();
        CourseClearState();
        memset(ControlRecords, 0, sizeof(ControlRecords));
        RacersFrozen = 0;
        RacerCount = 1;
        CurrentCourse->gravity = 980.0f;
        PhysicsGravity = 980.0f * 0.0027778f;   // as an update sets them, for the movement called alone
        PhysicsGravityInverse = 3000.0f / PhysicsGravity;
        FrameTime = 50;
        FrameSeconds = 50.0f / 3000.0f;
        for (int i = 0; i < RACER_COUNT_MAX; i++)
            Ants[i].racerIndex = i;
        InitCarDefaults();
    }
    void TearDown() override
    {
        for (RpWorld *w : worlds)
            RpWorldDestroy(w);
        memset(CurrentCourse->invisibleWorlds, 0, sizeof(CurrentCourse->invisibleWorlds));
        memset(CurrentCourse->hoppyWorlds, 0, sizeof(CurrentCourse->hoppyWorlds));
        CurrentCourse->world = nullptr;
    }
    RpWorld *Keep(RpWorld *w)
    {
        EXPECT_NE(w, nullptr);
        worlds.push_back(w);
        return w;
    }
    // A flat grey floor at y 0 from -half to half in x and z as the main world.
    void Floor(float half = 50.0f) { CurrentCourse->world = Keep(QuadWorld({{-half, 0, -half, half, 0, half, Grey}})); }
    // Places ant i on foot and turns its feet to the mode's.
    Ant *Place(int i, float x, float y, float z, float heading, int mode = 0)
    {
        Ant *ant = &Ants[i];
        ant->inVehicle = 0;
        ant->mode = mode;
        InitCarDefaults();
        AntPlace(ant, x, y, z, heading);
        return ant;
    }
    void Run(int frames, uint32_t ticks = 50)
    {
        for (int f = 0; f < frames; f++)
            AntPhysicsUpdate(ticks);
    }
};

#endif
