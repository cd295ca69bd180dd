// scripthelpers.cpp -- shared course-script helpers: the route's AI data,
// morph loops, obstacle pushes and trigger tags.
#include "scripthelpers.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/laps.h"
#include "base/racers.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>

// ---------------------------------------------------------------- AI data

// The progress lines by wording: the usual three, the gorge's (its length
// line also closes the sequence), none, the lap-length opening.
static const char *const prepareLines[4][4] = {
    {"setting up course length\n", "reseting car lap data \n", "creating lap path data\n", nullptr},
    {"set up gorge course length\n", "reset car lap data\n", nullptr, "set up gorge course length\n"},
    {nullptr, nullptr, nullptr, nullptr},
    {"setting up lap length data\n", "reseting car lap data \n", "creating lap path data\n", nullptr},
};

// Quiet outranks the gorge's words, and those outrank the lap-length opening: PREPARE_QUIET with
// PREPARE_GORGE_WORDS logs nothing. A null entry is a step without a line.
static void PrepareLine(int options, int step)
{
    int wording = (options & PREPARE_QUIET)                ? 2
                  : (options & PREPARE_GORGE_WORDS)        ? 1
                  : (options & PREPARE_LAP_LENGTH_WORDING) ? 3
                                                           : 0;
    if (prepareLines[wording][step])
        DebugPrintf("%s", prepareLines[wording][step]);
}

void PrepareRouteAIData(Course *course, int options)
{
    int route = course->route;
    if (route < 0 || route >= COURSE_MAX_ROUTES)
        return;
    RpWorld *aiWorld = course->aiWorlds[route];
    if ((options & PREPARE_TEST_AI_WORLD) && !aiWorld)
        return;
    PrepareLine(options, 0);
    SetAIPolygonCountFromWorld(aiWorld, course);
    PrepareLine(options, 1);
    for (int i = 0; i < RacersInRace(); i++) {
        ClearTrackState(&Vehicles[i].trackState);
        if (options & PREPARE_CLEAR_ANTS)
            ClearTrackState(&Ants[i].trackState);
    }
    PrepareLine(options, 2);
    // PREPARE_ROUTE_ZERO changes just the file number; the polygon count above still comes from
    // the route's own AI world.
    LoadAIDataFile(course, (options & PREPARE_ROUTE_ZERO) ? 0 : route);
    PrepareLine(options, 3);
}

RpClump *CourseClump(Course *course, int index)
{
    // The index is held against both the loaded count and the array's capacity, so a count above
    // COURSE_MAX_CLUMPS cannot lead to a read past the array.
    return index >= 0 && index < course->clumpCount && index < COURSE_MAX_CLUMPS ? course->clumps[index] : nullptr;
}

// ---------------------------------------------------------------- course objects

RpSpline *ScriptSpline(Course *course, int index)
{
    return index >= 0 && index < course->splineCount && index < COURSE_MAX_SPLINES ? course->splines[index] : nullptr;
}

RwTexture *ScriptShadowNut(Course *course)
{
    RwTexture *texture =
        course->textureDictionary ? RwTexDictionaryFindNamedTexture(course->textureDictionary, "ShadowNut") : nullptr;
    if (texture) {
        // Filtering and addressing are stored in the texture itself, so other users of the same
        // texture get them too.
        RwTextureSetFilterMode(texture, rwFILTERLINEAR);
        RwTextureSetAddressing(texture, rwTEXTUREADDRESSCLAMP);
    }
    return texture;
}

// ---------------------------------------------------------------- morph loops

RpAtomic *MorphAtomicSetUpLoop(RpAtomic *atomic, void *)
{
    // Clones sharing one geometry each rebuild its blends; the kit replaces
    // (and frees) the previous set, so the last call leaves one set.
    float duration = 2.0f;
    return AtomicSetupMorphLoopCB(atomic, &duration);
}

// Returning the atomic keeps RpClumpForAllAtomics going; a null would end the walk at this atomic.
RpAtomic *MorphAtomicAdvanceCallback(RpAtomic *atomic, void *data)
{
    RpMorphAtomicAddTime(atomic, *(const float *)data);
    return atomic;
}

void ClumpAdvanceMorph(RpClump *clump, float time)
{
    // With this factor a 2-second blend from MorphAtomicSetUpLoop passes in 0.2 seconds of the
    // caller's time.
    float scaled = time * 10.0f;
    if (clump)
        RpClumpForAllAtomics(clump, MorphAtomicAdvanceCallback, &scaled);
}

// ---------------------------------------------------------------- cars

void PushCarsFromClump(RpClump *clump, float radius)
{
    if (!clump || !clump->frame)
        return;
    // the frame's own matrix: the obstacles hang from the world's origin
    const RwV3d c = clump->frame->modelling.pos;
    for (int i = 0; i < RacersInRace(); i++) {
        Vehicle *car = &Vehicles[i];
        const RwV3d q = VehicleCurrentPose(car)->pos;
        RwV3d d = {c.x - q.x, c.y - q.y, c.z - q.z};
        // First a test in three dimensions, body sphere against obstacle sphere, so a car well
        // above or below the obstacle is left alone.
        if (sqrtf(d.x * d.x + d.y * d.y + d.z * d.z) - (radius + car->bodyRadius) > 0.0f)
            continue;
        float hx = q.x - c.x, hz = q.z - c.z;
        // Here the car's centre itself must lie within the radius, seen from above. With radius 3
        // and body radius 1, a car 3.5 away on the level passes the first test but is not pushed.
        if (sqrtf(hx * hx + hz * hz) >= radius)
            continue;
        // Half the speed, but at least 1000: speed 3000 gives 1500, speed 800 gives 1000.
        float k = car->speed * 0.5f;
        if (k < 1000.0f)
            k = 1000.0f;
        // The offset is not normalised, so the push grows with the distance from the centre and is
        // zero exactly on it. Vertical velocity is left as it was.
        car->velocity[0] += hx * k;
        car->velocity[2] += hz * k;
    }
}

// ---------------------------------------------------------------- clumps

int ReportMissingClumps(Course *course, const char *script, int count)
{
    int lines = 0;
    for (int i = 0; i < count; i++) {
        // CourseClump gives null past the loaded clumps, so a count of 5 on a course with 3
        // reports clumps 3 and 4 as missing.
        RpClump *clump = CourseClump(course, i);
        if (!clump) {
            DebugPrintf("%s: clump %d is missing\n", script, i);
            lines++;
        } else if (!clump->atomics) {
            DebugPrintf("%s: clump %d has no atomic\n", script, i);
            lines++;
        }
    }
    return lines;
}

int PlaceClump(RpClump *clump, const RwV3d *at, int turn, float degrees)
{
    if (!clump || !clump->frame)
        return 0;
    // Replacing the matrix drops any earlier turn, so repeated calls do not add up their angles.
    RwFrameTranslate(clump->frame, at, rwCOMBINEREPLACE);
    if (turn) {
        static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
        // Preconcat applies the turn before the translation, so the clump spins about its own y
        // axis and stays at the given point; postconcat would swing it around the parent's origin.
        RwFrameRotate(clump->frame, &yAxis, degrees, rwCOMBINEPRECONCAT);
    }
    return 1;
}

uint32_t GetCarTriggerMaterial(Course *, int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    Vehicle *car = &Vehicles[racer];
    // The tag is copied before it may be cleared, so a car that has just left the ground reports
    // it one last time and then reads 0 until a new tag is stored.
    uint32_t tag = car->hopSurfaceColour;
    if (car->wheelsOnGround == 0.0f)
        car->hopSurfaceColour = 0;
    return tag == TRIGGER_TAG_1 || tag == TRIGGER_TAG_2 || tag == TRIGGER_TAG_3 ? tag : 0;
}

uint32_t WorldMaterialTag(const RpWorld *world, int index)
{
    if (!world || index < 0 || index >= world->matList.numMaterials || !world->matList.materials[index])
        return 0;
    const RwRGBA c = world->matList.materials[index]->color;
    // Alpha 255 with red, green and blue at 1 gives 0xff010101, which is TRIGGER_TAG_1. The casts
    // come before the shifts because alpha shifted by 24 would not fit a signed int.
    return (uint32_t)c.alpha << 24 | (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}
