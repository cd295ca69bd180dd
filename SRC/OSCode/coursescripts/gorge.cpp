// gorge.cpp -- the gorge course's script: four routes with their own light
// (midnight fireflies, the midday spline creature, two dawns), arrow signs
// with lamps, boost pads, two insect swarms and an ambient sound.
#include "gorge.h"

#include "scripthelpers.h"
#include "splinecreature.h"
#include "swarms.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "course/timeofday.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "base/viewdata.h"
#include "effects/glow.h"
#include "racers/vehiclerender.h"

#include <math.h>
#include <string.h>

// Sets up and runs one of four routes, chosen by course->route, which picks the light, the visible
// extra world and clump, and the arrow signs. Init builds the route, the update moves fireflies or
// the spline creature along with the signs, and render draws them in an order that suits their
// blending. Fireflies exist only on route 0 and GorgeNightRoute tells that they are ready. Signs
// sit in a fixed array that grows with each one added and is emptied by Destroy, which reads the
// route again and so needs the same one that Init saw. The two swarms don't depend on the route.
enum { GORGE_SIGNS_MAX = 9 };

struct ArrowSign {
    RpClump *clump;
    // Frames of the sign's own, not children of the clump, so BobSigns moves them one by one and
    // Destroy frees them separately.
    RwFrame *lampA, *lampB;
    RwV3d base, pointA, pointB;
    float angle;
};

float GorgeFireflyPhase[GORGE_RACERS];
RwFrame *GorgeFireflyMarkers[GORGE_RACERS];
static ArrowSign ArrowSigns[GORGE_SIGNS_MAX];
static int32_t ArrowSignCount;
// Seconds of bobbing, shared by all signs, so they rise and fall together.
static float ArrowSignClock;
// Created once a load, kept over races and route changes.
static Swarm *GorgeSwarms[2];

int GorgeSignCount(void) { return ArrowSignCount; }

struct SignRow {
    int route;
    RwV3d base, pointA, pointB;
    float angle;
};

// Route 1 has nine rows and fills ArrowSigns completely; another row for it would be dropped
// unless GORGE_SIGNS_MAX grows too.
static const SignRow signRows[] = {
    {0, {90.5f, -6, 15}, {89.15f, -3.6f, 14.8f}, {91.6f, -3.6f, 15.25f}, 350},
    {0, {134.19f, -6, 49.49f}, {133.09f, -3.6f, 49.88f}, {135.3f, -3.6f, 49.09f}, 20},
    {0, {161.5f, -7, -14.1f}, {160.35f, -4.6f, -14.4f}, {162.8f, -4.6f, -13.75f}, 165},
    {0, {101.8f, -7, -18.9f}, {102.19f, -4.6f, -17.69f}, {101.39f, -4.6f, -20.1f}, 110},
    {0, {72.2f, -7, -76.7f}, {70.79f, -4.6f, -76.29f}, {73.29f, -4.6f, -77.1f}, 200},
    {1, {90.5f, -6, 15}, {89.15f, -3.6f, 14.8f}, {91.6f, -3.6f, 15.25f}, 350},
    {1, {127.7f, -6, 43.6f}, {128.85f, -3.6f, 42.3f}, {126.6f, -3.6f, 44.95f}, 230},
    {1, {10, -4, 40}, {11, -1.6f, 39}, {9, -1.6f, 41}, 45},
    {1, {40, -8, 9}, {39, -5.6f, 8.8f}, {41, -5.6f, 9.2f}, 340},
    {1, {71, -6, 50}, {70, -3.6f, 50}, {72, -3.6f, 50}, 0},
    {1, {100, -7, -113}, {99.5f, -4.6f, -112}, {100.5f, -4.6f, -114}, 250},
    {1, {76, -8, -54}, {77, -5.6f, -54}, {75, -5.6f, -54}, 180},
    {1, {-108, -2, -48}, {-108, 0.4f, -47}, {-108, 0.4f, -49}, 270},
    {1, {-104, -2.2f, 42}, {-103, 0.2f, 42}, {-105, 0.2f, 42}, 0},
    {2, {117.9f, -4.2f, 36}, {117.2f, -1.9f, 37.5f}, {119.39f, -1.9f, 34.9f}, 230},
    {2, {117.9f, -8.2f, 36}, {117.2f, -5.9f, 37.5f}, {119.39f, -5.9f, 34.9f}, 230},
    {2, {100, -7, -113}, {99.5f, -4.6f, -112}, {100.5f, -4.6f, -114}, 250},
    {2, {168, -6.8f, -5.4f}, {167.5f, -4.6f, -4.4f}, {168.5f, -4.6f, -6.4f}, 250},
    {3, {94.37f, -7, -125.67f}, {96.07f, -4.6f, -125.17f}, {92.67f, -4.6f, -125.97f}, 525},
};

// By route: time of day, sky dome 1's colour, the one extra world (2..5) and
// the one clump (0..8) shown.
struct GorgeRoute {
    int timeOfDay;
    RwRGBA sky;
    int clump;
};
static const GorgeRoute gorgeRoutes[4] = {
    {0, {32, 32, 64, 255}, 0},
    {3, {255, 255, 255, 255}, 1},
    {1, {110, 80, 80, 255}, 2},
    {1, {110, 80, 80, 255}, 2},
};

// Glow colours by index, alpha 128.
static const uint8_t glowColours[8][3] = {
    {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 114, 255},
    {255, 228, 0}, {255, 144, 0}, {255, 0, 246}, {163, 0, 255},
};

void GorgeAddArrowSign(RwV3d base, RwV3d pointA, RwV3d pointB, float angle, Course *course, int daylight)
{
    // Tested before cloning, so a sign too many leaves no clone behind. The count returns to 0
    // only in Destroy, so setting up a route twice without it would add to the signs already
    // there.
    if (ArrowSignCount >= GORGE_SIGNS_MAX)
        return;
    RpClump *model = CourseClump(course, 3);
    RpClump *clone = model ? RpClumpClone(model) : nullptr;
    // A sign without a model takes no slot, so the signs in the array all have a clump and both
    // lamps, which BobSigns uses without testing.
    if (!clone) {
        DebugPrintf("Gorge: no sign model (clump 3), sign skipped\n");
        return;
    }
    ArrowSign *s = &ArrowSigns[ArrowSignCount++];
    s->clump = clone;
    s->lampA = RwFrameCreate();
    s->lampB = RwFrameCreate();
    s->base = base;
    s->pointA = pointA;
    s->pointB = pointB;
    s->angle = angle;
    RwTexture *texture = course->textureDictionary
                             ? RwTexDictionaryFindNamedTexture(course->textureDictionary,
                                                               daylight ? "Arrows" : "ArrowsNight")
                             : nullptr;
    ClumpSetTexture(clone, texture);
}

void GorgeCreateFireflyFrame(int i)
{
    // Keeps a frame that is already there, so a repeated set-up neither leaks it nor leaves others
    // holding a dead pointer.
    if (!GorgeFireflyFrames[i])
        GorgeFireflyFrames[i] = RwFrameCreate();
}

int GorgeCarIsLit(int) { return 0; }

static void SetUpFireflies(Course *course)
{
    for (int i = 0; i < GORGE_RACERS; i++) {
        GorgeCreateFireflyFrame(i);
        RwTexture *light = course->textureDictionary
                               ? RwTexDictionaryFindNamedTexture(course->textureDictionary, "lightfx2")
                               : nullptr;
        if (!light) {
            DebugPrintf("ERROR: FireFly Light texture not in dictionary\n");
            FatalExit(-1);
        }
        // Borrowed from the course's dictionary, which is why Destroy only clears the pointer and
        // doesn't destroy the texture.
        GorgeFireflyShadows[i].texture = light;
    }
    GorgeNightRoute = 1;
    for (int i = 0; i < GORGE_RACERS; i++)
        if (!GorgeFireflyMarkers[i])
            GorgeFireflyMarkers[i] = RwFrameCreate();
}

static void GorgeSetUpRoute(Course *course, int route);

void GorgeCourseInit(Course *course)
{
    PrepareRouteAIData(course, PREPARE_GORGE_WORDS);
    course->extraWorldVisible[0] = 0;
    // Cleared first so that a route other than 0 doesn't inherit the flag; SetUpFireflies raises
    // it again.
    GorgeNightRoute = 0;
    int route = course->route;
    if (route >= 0 && route <= 3)
        GorgeSetUpRoute(course, route);
    static const RwV3d swarmCentres[2] = {{59.1f, -17.0f, 89.2f}, {150.6f, -5.0f, 23.3f}};
    static const int swarmSizes[2] = {15, 20};
    // Swarms already made are kept, so calling Init again doesn't create a second pair.
    for (int k = 0; k < 2; k++)
        if (!GorgeSwarms[k])
            GorgeSwarms[k] = SwarmCreate(swarmSizes[k], &swarmCentres[k], 3.0f);
}

static void GorgeSetUpRoute(Course *course, int route)
{
    const GorgeRoute *row = &gorgeRoutes[route];
    SetTimeOfDay(course, row->timeOfDay);
    RwRGBA sky = row->sky;
    ClumpSetMaterialColour(course->skyDomes[1], nullptr, &sky);
    // Shows exactly one of the extra worlds 2 to 5: route 0 shows 2 and route 3 shows 5.
    for (int w = 2; w <= 5 && w < COURSE_MAX_EXTRA_OBJECTS; w++)
        course->extraWorldVisible[w] = w == 2 + route;
    // Clump 3, the sign model, is hidden by this on each route, as the rows name only clumps 0 to
    // 2; the signs seen are clones drawn by DrawSignClones.
    for (int c = 0; c <= 8 && c < COURSE_MAX_CLUMPS; c++)
        course->clumpVisible[c] = c == row->clump;
    if (route == 0) {
        // Done before the signs are added below, since they are cloned from this clump.
        RwRGBA white = {255, 255, 255, 255};
        ClumpSetMaterialColour(CourseClump(course, 3), nullptr, &white);
        SetUpFireflies(course);
    } else if (route == 1) {
        SplineCreatureSetUp(course, CREATURE_GORGE);
    }
    for (const SignRow &s : signRows)
        if (s.route == route)
            GorgeAddArrowSign(s.base, s.pointA, s.pointB, s.angle, course, route != 0);
}

static void BoostPads(Course *course)
{
    for (int r = 0; r < RacersInRace(); r++) {
        if (GetCarTriggerMaterial(course, r) != TRIGGER_TAG_1)
            continue;
        Vehicle *car = &Vehicles[r];
        int late = car->trackState.currentPolygon >= 64;
        // The window ends the boost: each update on the pad multiplies the velocity again, and
        // only a speed strictly inside the limits qualifies. Before polygon 64 a speed of 5000
        // gets nothing, from there on it still does.
        float low = late ? 3000.0f : 2500.0f, high = late ? 7000.0f : 4800.0f;
        if (car->speed > low && car->speed < high)
            for (float &v : car->velocity)
                v *= 1.1f;
    }
}

// Keeps each racer's firefly a little ahead of the car on the line between two course AI points,
// swaying sideways as seen from the first view's camera and bobbing by up to half a unit.
static void MoveFireflies(Course *course, int ticks)
{
    int count = course->aiPolygonCount;
    RwCamera *camera = Views[0].camera;
    if (count <= 0 || !camera)
        return;
    const RwMatrix *view = RwCameraGetViewMatrix(camera);
    for (int i = 0; i < RacersInRace() && i < GORGE_RACERS; i++) {
        Vehicle *car = &Vehicles[i];
        float v = car->speed / 100.0f;
        // The floor rules out a division by zero for a standing car and caps the pace of the sway.
        // At a speed of 6000 the phase moves half as fast as at 3000 or below.
        if (v < 30.0f)
            v = 30.0f;
        GorgeFireflyPhase[i] += (float)ticks / v;
        float s = sinf(GorgeFireflyPhase[i] / 5.5f);
        float c = cosf(GorgeFireflyPhase[i] / 5.5f / 2.2f);
        int k = car->trackState.currentPolygon;
        // Aims 0.8 of a node ahead: at pp = 12.5 on polygon 12, f is 1.3, which becomes 0.3 on
        // node 13. Past the last node it carries on at 0.
        float f = car->trackState.pp - (float)k + 0.8f;
        if (f > 1.0f) {
            f -= 1.0f;
            k++;
            if (k == count)
                k = 0;
        }
        // an empty lap table gives a negative next node
        if (k < 0 || k >= count)
            k = 0;
        int next = NextNodeInLapList(k, 0);
        if (next < 0 || next >= count)
            next = 0;
        const float *p0 = course->aiPoints[k], *p1 = course->aiPoints[next];
        RwV3d light = {p0[0] + (p1[0] - p0[0]) * f + s * view->right.x, p0[1] + (p1[1] - p0[1]) * f + c / 2.0f,
                       p0[2] + (p1[2] - p0[2]) * f + s * view->right.z};
        if (GorgeFireflyFrames[i])
            RwFrameTranslate(GorgeFireflyFrames[i], &light, rwCOMBINEREPLACE);
        RwV3d marker = {light.x, light.y + 0.95f, light.z};
        if (GorgeFireflyMarkers[i])
            RwFrameTranslate(GorgeFireflyMarkers[i], &marker, rwCOMBINEREPLACE);
    }
}

static void BobSigns(int ticks)
{
    ArrowSignClock += (float)ticks / 60.0f;
    // Up to a third of a unit either way, with one full swing taking about 31 seconds.
    float b = sinf(ArrowSignClock / 5.0f) / 3.0f;
    RwV3d up = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < ArrowSignCount; i++) {
        ArrowSign *s = &ArrowSigns[i];
        RwV3d a = {s->pointA.x, s->pointA.y + b, s->pointA.z};
        RwV3d c = {s->pointB.x, s->pointB.y + b, s->pointB.z};
        RwV3d base = {s->base.x, s->base.y + b, s->base.z};
        // The lamps and the sign are placed from their stored points each time, with the same b,
        // so they stay together and rounding errors don't build up.
        RwFrameTranslate(s->lampA, &a, rwCOMBINEREPLACE);
        RwFrameTranslate(s->lampB, &c, rwCOMBINEREPLACE);
        RwFrameTranslate(s->clump->frame, &base, rwCOMBINEREPLACE);
        // Turning before the translation in the matrix keeps the sign on its base; the other order
        // would swing it round the world origin.
        RwFrameRotate(s->clump->frame, &up, s->angle, rwCOMBINEPRECONCAT);
    }
}

void GorgeCourseUpdate(Course *course, int ticks)
{
    const float ambient[3] = {17.0f, -7.0f, -32.0f};
    SpotEffectTrigger(ambient, 12, 1, 2);
    BoostPads(course);
    int route = course->route;
    if (route == 0 && GorgeNightRoute)
        MoveFireflies(course, ticks);
    if (route == 1) {
        // timed by the step, not the frame, as on the path (see there)
        SplineCreatureUpdate(course, CREATURE_GORGE, (float)ticks / 3000.0f);
        // Copied after the creature's update, so the darkness levels follow this step's hit
        // counters.
        for (int r = 0; r < GORGE_RACERS; r++)
            GorgeDarknessLevels[r] = SplineCreature.hitCounter[r];
    }
    if ((route == 0 && GorgeNightRoute) || (route >= 1 && route <= 3))
        BobSigns(ticks);
    for (Swarm *swarm : GorgeSwarms)
        if (swarm)
            SwarmUpdate(swarm);
}

// Screen depth of a view-space depth z between the camera's planes.
static float ScreenDepth(const RwCamera *camera, float z)
{
    // Gives n at the near plane and f at the far one, with most of the range used up close: with
    // planes at 1 and 100, a depth of 2 is already half way. The callers keep z at or beyond the
    // near plane, so it is not divided by zero.
    float n = RwIm2DGetNearScreenZ(), f = RwIm2DGetFarScreenZ();
    float nearZ = camera->nearPlane, farZ = camera->farPlane;
    return n + (f - n) / (farZ - nearZ) * (z - nearZ) * farZ / z;
}

// Builds a screen-space square round the point, shrinking with distance, and trims it to the
// screen. It returns 0 and leaves out untouched when the point is outside the clip planes or the
// whole square lies off the screen.
int GorgeGlowSpriteVertices(RwV3d point, RwCamera *camera, int colourIndex, RwIm2DVertex out[4])
{
    RwV3d q;
    RwV3dTransformPoints(&q, &point, 1, RwCameraGetViewMatrix(camera));
    if (!(q.z > camera->nearPlane && q.z < camera->farPlane))
        return 0;
    float W = (float)ScreenWidth, H = (float)ScreenHeight;
    // Whole-number division: both 4:3 and 16:9 give 1, and only a screen at least twice as wide as
    // high makes the glow wider.
    int aspect = ScreenHeight > 0 ? ScreenWidth / ScreenHeight : 1;
    if (aspect < 1)
        aspect = 1;   // a portrait screen would give a square of no width
    float r = 1.0f / q.z;
    // Dividing by depth turns view x and y into fractions of the screen, 0 to 1 across its width
    // and height.
    float sx = W * r * q.x, sy = H * r * q.y;
    float hw = W * 0.6f * r * (float)aspect, hh = W * 0.6f * r;
    // The margin of half a size keeps glows whose centre is just outside but whose edge still
    // shows. It also ensures that only left corners can fall below 0 and only right ones beyond W,
    // which the trimming below counts on.
    if (!(sx > -hw && sx < W + hw && sy > -hh && sy < H + hh))
        return 0;
    float z = ScreenDepth(camera, q.z);
    const uint8_t *rgb = glowColours[colourIndex & 7];
    uint32_t colour = 128u << 24 | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
    // Corners go left, right, left, right from top to bottom, the order a triangle strip needs.
    for (int k = 0; k < 4; k++) {
        RwIm2DVertex *v = &out[k];
        v->x = sx + ((k & 1) ? hw : -hw);
        v->y = sy + ((k & 2) ? hh : -hh);
        v->u = (k & 1) ? 1.0f : 0.0f;
        v->v = (k & 2) ? 1.0f : 0.0f;
        if (v->x < 0.0f) {
            // Moves the texture along with the cut so the glow is cropped, not squeezed: with hw =
            // 96 and sx = 48 the left edge lies at -48 and u becomes 48 / 192 = 0.25.
            v->u = -v->x / (2.0f * hw);
            v->x = 0.0f;
        } else if (v->x > W) {
            v->u = 1.0f - (v->x - W) / (2.0f * hw);
            v->x = W;
        }
        if (v->y < 0.0f) {
            v->v = -v->y / (2.0f * hh);
            v->y = 0.0f;
        } else if (v->y > H) {
            v->v = 1.0f - (v->y - H) / (2.0f * hh);
            v->y = H;
        }
        v->z = z;
        v->rhw = r;
        v->emissiveColor = colour;
    }
    return 1;
}

void GorgeDrawGlowSprite(RwV3d point, RwCamera *camera, int colourIndex)
{
    RwIm2DVertex v[4];
    if (GorgeGlowSpriteVertices(point, camera, colourIndex, v))
        RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, v, 4);
}

static int SortedRacers[GORGE_RACERS];

// Fills order with racer numbers, largest screen depth first, so that far fireflies are drawn
// before near ones. Entries from the returned count onwards are not set.
int GorgeSortCarsByDepth(RwCamera *camera, int order[GORGE_RACERS])
{
    float depth[GORGE_RACERS];
    int n = RacersInRace() < GORGE_RACERS ? RacersInRace() : GORGE_RACERS;
    const RwMatrix *view = RwCameraGetViewMatrix(camera);
    for (int i = 0; i < n; i++) {
        RwV3d p = GorgeFireflyFrames[i] ? GorgeFireflyFrames[i]->modelling.pos : RwV3d{0.0f, 0.0f, 0.0f};
        RwV3d q;
        RwV3dTransformPoints(&q, &p, 1, view);
        // Also keeps ScreenDepth from dividing by a zero or negative depth.
        if (q.z < camera->nearPlane)
            q.z = camera->nearPlane;   // behind the camera: nearest
        depth[i] = ScreenDepth(camera, q.z);
        order[i] = i;
    }
    for (int i = 0; i < n - 1; i++)
        for (int j = 0; j < n - 1 - i; j++)
            if (depth[j] < depth[j + 1]) {
                float d = depth[j];
                depth[j] = depth[j + 1];
                depth[j + 1] = d;
                int o = order[j];
                order[j] = order[j + 1];
                order[j + 1] = o;
            }
    return n;
}

static RwV3d Above(const RwFrame *frame, float lift)
{
    RwV3d p = frame->modelling.pos;
    p.y += lift;
    return p;
}

static void DrawSignClones(void)
{
    for (int i = 0; i < ArrowSignCount; i++) {
        // With depth writes off, a sign doesn't hide what is drawn behind it later, such as the
        // glows and markers; they are switched on again after each sign.
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
        RpClumpRender(ArrowSigns[i].clump);
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    }
}

static void DrawSignMarkers(RwCamera *camera)
{
    for (int i = 0; i < ArrowSignCount; i++) {
        DrawColouredMarker(camera, Views[0].zoom, Above(ArrowSigns[i].lampA, 0.25f), 4, 0.0f, 1.5f);
        DrawColouredMarker(camera, Views[0].zoom, Above(ArrowSigns[i].lampB, 0.25f), 4, 0.0f, 1.5f);
    }
}

// Draws signs, then lamp glows, then each racer's glow and marker from far to near, and the sign
// markers last. Without the glow texture only the glows are left out.
static void RenderNight(Course *course, RwCamera *camera)
{
    DrawSignClones();
    RwTexture *glow = course->textureDictionary ? RwTexDictionaryFindNamedTexture(course->textureDictionary, "gnathalo")
                                                : nullptr;
    int n = GorgeSortCarsByDepth(camera, SortedRacers);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
    if (glow) {
        RwRenderStateSet(rwRENDERSTATETEXTURERASTER, RwTextureGetRaster(glow));
        RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);
        RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)rwBLENDSRCALPHA);
        // Adds the glow to what is already on the screen, so overlapping lights get brighter
        // instead of covering each other.
        RwRenderStateSet(rwRENDERSTATEDESTBLEND, (void *)rwBLENDONE);
        for (int i = 0; i < ArrowSignCount; i++) {
            GorgeDrawGlowSprite(Above(ArrowSigns[i].lampA, 0.25f), camera, 0);
            GorgeDrawGlowSprite(Above(ArrowSigns[i].lampB, 0.25f), camera, 0);
        }
    }
    for (int k = 0; k < n; k++) {
        int r = SortedRacers[k];
        if (glow && GorgeFireflyFrames[r]) {
            // Set again for each racer, because a marker is drawn between two glows and may use a
            // texture of its own.
            RwRenderStateSet(rwRENDERSTATETEXTURERASTER, RwTextureGetRaster(glow));
            GorgeDrawGlowSprite(Above(GorgeFireflyFrames[r], 1.2f), camera, r);
        }
        if (GorgeFireflyMarkers[r])
            DrawColouredMarker(camera, Views[0].zoom, Above(GorgeFireflyMarkers[r], 0.25f), (uint32_t)(r + 4), 0.0f,
                               1.5f);
    }
    // Puts depth writes and ordinary alpha blending back before the sign markers and the swarms,
    // which would otherwise be drawn with the additive mode.
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)rwBLENDSRCALPHA);
    RwRenderStateSet(rwRENDERSTATEDESTBLEND, (void *)rwBLENDINVSRCALPHA);
    DrawSignMarkers(camera);
}

void GorgeCourseRender(Course *course, RwCamera *camera)
{
    int route = course->route;
    // Nothing may be drawn and EndWorldPass must not be reached if the pass did not open.
    if (!BeginWorldPass(course->world, camera))
        return;
    if (route == 0) {
        RenderNight(course, camera);
    } else if (route >= 1 && route <= 3) {
        if (route == 1)
            SplineCreatureRender(course, CREATURE_GORGE);
        DrawSignClones();
        DrawSignMarkers(camera);
    }
    for (Swarm *swarm : GorgeSwarms)
        if (swarm)
            SwarmRender(camera, swarm);
    EndWorldPass(course->world, camera);
}

// The route must still be the one that was set up: if it were changed from 0 beforehand, the
// firefly frames would not be freed here.
void GorgeCourseDestroy(Course *course)
{
    GorgeNightRoute = 0;
    int route = course->route;
    if (route == 0)
        for (int i = 0; i < GORGE_RACERS; i++) {
            if (GorgeFireflyFrames[i])
                RwFrameDestroy(GorgeFireflyFrames[i]);
            if (GorgeFireflyMarkers[i])
                RwFrameDestroy(GorgeFireflyMarkers[i]);
            GorgeFireflyFrames[i] = GorgeFireflyMarkers[i] = nullptr;
            GorgeFireflyShadows[i].texture = nullptr;
        }
    if (route >= 0 && route <= 3) {
        for (int i = 0; i < ArrowSignCount; i++) {
            ArrowSign *s = &ArrowSigns[i];
            if (s->clump)
                RpClumpDestroy(s->clump);
            if (s->lampA)
                RwFrameDestroy(s->lampA);
            if (s->lampB)
                RwFrameDestroy(s->lampB);
            // Leaves no old pointers in the slot, so a later sign starts from an empty one.
            memset(s, 0, sizeof(*s));
        }
        ArrowSignCount = 0;
    }
    for (Swarm *&swarm : GorgeSwarms)
        if (swarm) {
            SwarmDestroy(swarm);
            swarm = nullptr;
        }
}

// Steers nobody: its only effect is the message for a route outside 0 to 3, the same range that
// Init accepts.
void GorgeCourseAI(Course *course, AIDriverState *, RwMatrix *, TrackState *)
{
    if (course->route < 0 || course->route > 3)
        DebugPrintf("Gorge has no routenum [%d]\n", course->route);
}
