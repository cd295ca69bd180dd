// cityfly.cpp -- the flying city course's script: floating scenery, the
// scrolling and turning objects, flight tuning, the trackside camera and the
// collect challenge's pick-ups.
#include "cityfly.h"

#include "collect.h"
#include "scripthelpers.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include "kit.h"

#include <math.h>
#include <string.h>

enum { CITYFLY_PICKUP_CLUMP = 3, CITYFLY_UV_WRAP = 100 };

CausticsCycle CityflyCaustics;
RpMaterial *CityflyPickupMaterial;
int32_t CityflyUvCounter;

static int CityflyCollectRace(const Course *course)
{
    return course->route == CITYFLY_COLLECT_ROUTE && GameType == CITYFLY_COLLECT_GAME_TYPE;
}

int CityflyPickupPoints(const Course *course, float (*points)[3], int capacity)
{
    static const int wanted[2] = {CITYFLY_FIRST_FILE_PICKUPS, CITYFLY_SECOND_FILE_PICKUPS};
    int n = 0;
    for (int file = 0; file < 2 && file < course->mtsFileCount; file++) {
        int count = course->placementMatrixCounts[file];
        if (count > wanted[file])
            count = wanted[file];
        for (int i = 0; i < count && n < capacity; i++, n++) {
            const RwV3d &p = course->placementMatrices[file][i].pos;
            points[n][0] = p.x;
            points[n][1] = p.y;
            points[n][2] = p.z;
        }
    }
    return n;
}

void CityflyCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD);
    static const RwV3d places[3] = {
        {330.899f, 321.555f, -216.312f}, {509.783f, 360.063f, -94.039f}, {214.0f, 351.0f, -370.0f}};
    for (int i = 0; i < 3; i++) {
        RpClump *clump = CourseClump(course, i);
        if (clump && clump->frame)
            RwFrameTranslate(clump->frame, &places[i], rwCOMBINEREPLACE);
        course->clumpCullBack[i] = 1;
        course->clumpLate[i] = 1;
    }
    RpClump *pickup = CourseClump(course, CITYFLY_PICKUP_CLUMP);
    if (CityflyCollectRace(course)) {
        static float points[CITYFLY_FIRST_FILE_PICKUPS + CITYFLY_SECOND_FILE_PICKUPS][3];
        int n = CityflyPickupPoints(course, points, CITYFLY_FIRST_FILE_PICKUPS + CITYFLY_SECOND_FILE_PICKUPS);
        CollectInit(pickup, points, n);
        CityflyPickupMaterial = ClumpGetFirstMaterial(pickup);
        if (pickup) {
            EnvMapParams env = {0.75f, PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap")
                                                         : nullptr,
                                0};
            ClumpEnableEnvMap(pickup, &env);
        }
    }
    // the frames belong to this load's dictionary: none without one
    CausticsCycleLookUp(&CityflyCaustics, course->textureDictionary);
}

float CityflyMinimumHeight(float lapPosition)
{
    if (lapPosition >= 241.0f && lapPosition <= 245.0f)
        return lapPosition - 240.0f;
    if (lapPosition <= 4.0f)
        return 5.0f - lapPosition;
    return 1.0f;
}

// Every vehicle flies with the course's tuning. The flight model has no lift
// or climb factor of its own: lift is the drive power, which the computer
// drivers rebuild from the flight reserve every step, so both carry it, and
// climb is the pitch power.
static void CityflyTuneFlight(void)
{
    for (int i = 0; i < RacersInRace(); i++) {
        Vehicle *v = &Vehicles[i];
        v->cruiseHoldOff = 1;
        v->drivePower = v->flightReserve = 50000.0f;
        v->pitchPower = 80.0f;
        v->cruiseHeight = CityflyMinimumHeight(v->trackState.pp);
    }
}

// Scrolls the texture of clump 0's first atomic along u, a hundredth a step,
// wrapping once a hundred steps.
static void CityflyScrollTexture(Course *course)
{
    CityflyUvCounter++;
    RpAtomic *atomic = ClumpGetFirstAtomic(CourseClump(course, 0));
    RpGeometry *geometry = atomic ? atomic->geometry : nullptr;
    if (geometry && RpGeometryLock(geometry, rpGEOMETRYLOCKPRELIGHT | rpGEOMETRYLOCKTEXCOORDS)) {
        RwTexCoords *uv = geometry->texCoords[0];
        if (uv) {
            float wrap = CityflyUvCounter == CITYFLY_UV_WRAP ? 1.0f : 0.0f;
            for (int i = 0; i < geometry->numVertices; i++)
                uv[i].u = uv[i].u - wrap + 0.01f;
        }
        RpGeometryUnlock(geometry);
    }
    if (CityflyUvCounter >= CITYFLY_UV_WRAP)
        CityflyUvCounter = 0;
}

void CityflyCourseUpdate(Course *course, int ticks)
{
    CityflyTuneFlight();
    if (course->route == 0) {
        int racer = Views[0].followedRacer;
        if (racer < 0 || racer >= RACER_COUNT_MAX)
            racer = 0;
        int k = (int)Vehicles[racer].trackState.pp;
        if (k <= 58 || (k >= 115 && k <= 244) || k > 290)
            Views[0].tracksideTimer += 2.0f * (float)ticks;
    }
    CityflyScrollTexture(course);
    RpClump *turning = CourseClump(course, 2);
    if (turning && turning->frame) {
        static const RwV3d axis = {-0.762f, 0.277f, -0.585f};
        RwMatrix turn;
        RwMatrixSetIdentity(&turn);
        RwMatrixRotate(&turn, &axis, (float)ticks / 300.0f, rwCOMBINEREPLACE);
        RwFrameTransform(turning->frame, &turn, rwCOMBINEPRECONCAT);
    }
    if (CityflyCollectRace(course) && RaceOverTime == 0) {
        const RwV3d at = VehicleCurrentPose(&Vehicles[0])->pos;
        const float player[3] = {at.x, at.y, at.z};
        CollectUpdate(player);
        RwTexture *frame = nullptr;
        if (CausticsCycleAdvance(&CityflyCaustics, FrameSeconds, &frame) && CourseClump(course, CITYFLY_PICKUP_CLUMP) &&
            CityflyPickupMaterial)
            RpMaterialSetTexture(CityflyPickupMaterial, frame);
    }
}

void CityflyCourseRender(Course *course, RwCamera *camera)
{
    if (CityflyCollectRace(course) && BeginWorldPass(course->world, camera)) {
        CollectRender(camera);
        EndWorldPass(course->world, camera);
    }
}

void CityflyCourseDestroy(Course *)
{
    CollectDestroy();
    // the material and the frames belong to this course's clump and dictionary
    CityflyPickupMaterial = nullptr;
    memset(CityflyCaustics.textures, 0, sizeof(CityflyCaustics.textures));
}
