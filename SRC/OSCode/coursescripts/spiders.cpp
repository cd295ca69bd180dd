// spiders.cpp -- the spiders course's script: the night sky, the route's
// scenery, six spiders on their threads, the tagged road that pulls and
// upsets the cars, and the torches' fire sounds.
#include "spiders.h"

#include "scripthelpers.h"
#include "torches.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "powerups/power.h"
#include "effects/effects.h"
#include "racers/vehicleupdate.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Runs six spiders that drop near passing cars, a tagged road that pulls or upsets cars, and the
// torches. Init checks the route, sets what is visible and builds the spider array if the route
// uses it. An update takes each spider through waiting, dropping, bottom and climbing: the state
// sets the speed, the speed moves d from 0 at the top to 1 at the bottom, and d gives the tilt and
// position for the frames. Last, each racer's road tag picks a pull point or acts on the car.
static Spider *spiders;                      // SPIDER_COUNT records, or null
static int spidersOff;                       // route 3
// Tags 1 and 2 set a racer's point and it stays after the car leaves them, so tag 3 pulls towards
// the last one touched; null until then.
static const RwV3d *pullPoints[RACER_COUNT_MAX];

static const RwV3d pullTag1 = {-146.829f, -10.599f, 60.35f}, pullTag2 = {-59.2f, -6.2f, -3.5f};
// The spider's turning point, measured after its 1.5 scale. PlaceThread repeats these numbers with
// the signs turned, so change both together.
static const RwV3d pivot = {0.0f, -3.405f, 2.517f};

struct SpiderPlace {
    RwV3d bottom, anchor;
    int nodes[4];            // by route
};
static const SpiderPlace spiderPlaces[SPIDER_COUNT] = {
    {{92.151f, -19.5f, -29.85f}, {92.151f, 0.0f, -29.85f}, {10, 10, 84, 0}},
    {{30.324f, -21.456f, -60.865f}, {30.324f, 0.0f, -60.865f}, {20, 20, 72, 0}},
    {{9.116f, -21.076f, -57.275f}, {9.116f, 0.0f, -57.275f}, {22, 22, 71, 0}},
    {{-18.055f, -19.8f, -69.552f}, {-19.5f, 0.0f, -69.552f}, {26, 26, 68, 0}},
    {{-42.967f, -17.85f, -99.207f}, {-42.967f, 0.0f, -99.207f}, {32, 32, 62, 0}},
    {{-75.301f, -5.18f, -121.91f}, {-75.301f, 12.3f, -121.91f}, {38, 38, 56, 0}},
};

static const RwV3d torchPoints[SPIDER_TORCHES] = {
    {28.6f, 3.9f, -7.4f},     {56.2f, 1.2f, 7.91f},     {96.4f, -13.2f, -38.1f}, {71.9f, -12.0f, -36.3f},
    {27.6f, -13.8f, -68.4f},  {29.5f, -15.0f, -51.4f},  {-27.7f, -12.2f, -86.7f}, {-31.4f, -12.4f, -65.5f},
    {-63.9f, -3.3f, -106.0f}, {-84.0f, 6.8f, -73.6f},   {-78.2f, 7.5f, -23.1f},   {-149.8f, 8.1f, -23.4f},
    {-189.4f, 3.2f, 7.6f},    {-160.2f, -5.4f, 53.8f},  {-130.0f, -6.4f, 59.0f},  {-25.3f, 6.3f, 7.3f},
};

// Per route: clump 0 shown, clump 1 shown, extra worlds 3 and 4, spiders on.
struct SpiderRoute {
    int clump0, clump1, world3, world4, spiders;
};
static const SpiderRoute spiderRoutes[4] = {
    {1, 0, 1, 0, 1}, {0, 1, 1, 0, 1}, {1, 0, 0, 1, 1}, {0, 1, 1, 0, 0},
};

Spider *SpidersRecord(void) { return spiders; }

// A straight line from top at d 0 to bottom at d 1: for spider 0, y runs from -8 to -19.5 and is
// -13.75 halfway.
static RwV3d SpiderPosition(const Spider *s)
{
    return {s->top.x + s->d * s->drop.x, s->top.y + s->d * s->drop.y, s->top.z + s->d * s->drop.z};
}

void SpidersCourseCreate(Course *course)
{
    spiders = (Spider *)RwMalloc(sizeof(Spider) * SPIDER_COUNT);
    memset(spiders, 0, sizeof(Spider) * SPIDER_COUNT);
    // Indexes nodes, so it must be 0 to 3; Init checks that before calling here.
    int route = course->route;
    for (int i = 0; i < SPIDER_COUNT; i++) {
        Spider *s = &spiders[i];
        const SpiderPlace &p = spiderPlaces[i];
        // Clumps 2 to 7 are the spiders and 8 to 13 their threads, the same range Init hides
        // because Render draws them.
        s->clump = CourseClump(course, 2 + i);
        s->thread = CourseClump(course, 8 + i);
        s->atomic = ClumpGetFirstAtomic(s->clump);
        // a spider without its clump, atomic or frame stays out of the race
        if (!s->atomic || !s->clump->frame) {
            DebugPrintf("Spider %d has no clump\n", i);
            s->clump = nullptr;
            s->atomic = nullptr;
        } else {
            RpClumpForAllAtomics(s->clump, MorphAtomicSetUpLoop, nullptr);
            RwRGBA yellow = {255, 255, 0, 255};
            AtomicSetPrelitColour(s->atomic, &yellow);
            s->targets = s->atomic->geometry ? s->atomic->geometry->numMorphTargets : 0;
        }
        if (s->thread && !s->thread->frame)
            s->thread = nullptr;
        s->node = p.nodes[route];
        s->anchor = p.anchor;
        s->bottom = p.bottom;
        s->threadHeight = 8.0f;
        s->top = {p.anchor.x, p.anchor.y - s->threadHeight, p.anchor.z};
        s->drop = {s->bottom.x - s->top.x, s->bottom.y - s->top.y, s->bottom.z - s->top.z};
        s->state = SPIDER_WAITING;
        s->tilt = 40.0f;
        s->victim = 0;
    }
}

void SpidersCourseInit(Course *course)
{
    int route = course->route;
    if (route < 0 || route > 3) {
        DebugPrintf("Invalid spiders route : %d", route);
        FatalExit(-2222);
    }
    PrepareRouteAIData(course, PREPARE_QUIET);
    ClumpSetTextureByName(course, "midnight");
    for (int i = 2; i <= 13 && i < course->clumpCount; i++)
        course->clumpVisible[i] = 0;
    const SpiderRoute &r = spiderRoutes[route];
    if (course->clumpCount > 0)
        course->clumpVisible[0] = r.clump0;
    if (course->clumpCount > 1)
        course->clumpVisible[1] = r.clump1;
    course->extraWorldVisible[3] = r.world3;
    course->extraWorldVisible[4] = r.world4;
    spidersOff = !r.spiders;
    // A record that exists is kept with its states and nodes; Destroy has to run before Init
    // builds them anew.
    if (!spidersOff && !spiders)
        SpidersCourseCreate(course);
    TorchesCreate(torchPoints, SPIDER_TORCHES, 1.0f);
}

// ---------------------------------------------------------------- spiders

float SpidersHeadingTo(const RwV3d *from, const RwV3d *to)
{
    // atan(dx / dz), a half turn on when dz is negative, then 359 (not 360)
    // on while still negative. atan2 gives the same and holds where dz is 0
    // (straight across, or on top of the car), but its half turn is already
    // in: a car behind on the left comes out negative and takes a whole turn
    // (-135 is 225), one ahead on the left the 359 (-45 is 314).
    float dx = to->x - from->x, dz = to->z - from->z;
    float h = atan2f(dx, dz) * (180.0f / 3.14159265f);
    if (h < 0.0f)
        h += dz < 0.0f ? 360.0f : 359.0f;
    if (h > 360.0f)
        h -= 360.0f;
    return h;
}

void SpidersDropDepth(Spider *spider, float d)
{
    // Full tilt down to halfway, then evenly to level: a depth of 0.75 gives 20 and 1 gives 0.
    spider->tilt = d <= 0.5f ? 40.0f : (1.0f - d) * 80.0f;
}

void SpidersPlaceSpider(RpClump *clump, const RwV3d *about, const RwV3d *axis, float angle)
{
    if (!clump || !clump->frame)
        return;
    // Turning about a point means moving it to the origin, rotating and moving back. The steps add
    // to the frame's matrix, so the caller must reset it first, and further turns about the same
    // point stack up.
    RwV3d back = {-about->x, -about->y, -about->z};
    RwFrameTranslate(clump->frame, &back, rwCOMBINEPOSTCONCAT);
    RwFrameRotate(clump->frame, axis, angle, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(clump->frame, about, rwCOMBINEPOSTCONCAT);
}

int SpidersFindCar(Spider *spider)
{
    RwV3d p = SpiderPosition(spider);
    // The test point is 1.2 above the spider, and the reach is 2.1 plus the car's radius, so a
    // radius of 1 is caught within 3.1.
    p.y += 1.2f;
    for (int i = 0; i < RacersInRace(); i++) {
        Vehicle *car = &Vehicles[i];
        if (car->ghostFlag != 0)
            continue;
        const RwV3d q = VehicleCurrentPose(car)->pos;
        float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        if (sqrtf(dx * dx + dy * dy + dz * dz) - (car->bodyRadius + 2.1f) <= 0.0f) {
            spider->caught = 1;
            spider->victim = i;
            return 1;
        }
    }
    return 0;
}

void SpidersReleaseCar(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle *car = &Vehicles[racer];
    // A spider on the bottom calls this on each update that finds a car in reach; without this
    // test the car would gain 2500 upwards every time.
    if (car->launched)
        return;
    PowerKickCamera(racer);
    car->velocity[1] += 2500.0f;
    // Keeps the spin from being faint: 0.3 becomes 1 and -0.4 becomes -1, so the car gains between
    // 2.2 and 4.4 either way, bar an exact 0.
    float c = RandomFloatRange(-2.0f, 2.0f);
    if (c > -1.0f && c < 0.0f)
        c = -1.0f;
    else if (c > 0.0f && c < 1.0f)
        c = 1.0f;
    car->angularVelocity[1] += 2.2f * c;
    car->wheelsOnGround = 0.0f;
    for (WheelRecord &w : car->wheels)
        w.contactState = 0;
    car->launched = 1;
    HitSoundDone[racer] = 1;   // this throw makes no hit sound
}

void SpidersTorchSounds(void)
{
    // the torch points as the sound helper takes them: three floats each
    float points[SPIDER_TORCHES][3];
    for (int i = 0; i < SPIDER_TORCHES; i++) {
        points[i][0] = torchPoints[i].x;
        points[i][1] = torchPoints[i].y;
        points[i][2] = torchPoints[i].z;
    }
    EmitterListSoundUpdate(points, SPIDER_TORCHES);
}

static int Interpolator(const Spider *s) { return s->atomic ? RpMorphAtomicGetCurrentInterpolator(s->atomic) : 0; }

static void WaitAtTop(Spider *s, int m)
{
    s->heading += 1.0f;
    if (s->heading > 360.0f)
        s->heading = 1.0f;
    // Plays the rest of the loop at double speed until the first blend comes round, then holds
    // there.
    if (m != 0)
        ClumpAdvanceMorph(s->clump, 2.0f * FrameSeconds);
    // The first 256 updates pass without looking for cars; wait is not set back after a drop, so
    // later waits skip this.
    if (s->wait <= 255) {
        s->wait++;
        return;
    }
    for (int i = 0; i < RacersInRace(); i++) {
        const Vehicle *car = &Vehicles[i];
        int n = car->trackState.currentPolygon;
        // One polygon either side counts: node 10 wakes on 9, 10 or 11.
        if (car->ghostFlag == 0 && n >= s->node - 1 && n <= s->node + 1) {
            s->state = SPIDER_DROPPING;
            return;
        }
    }
}

static void Drop(Spider *s, int m)
{
    const RwV3d at = SpiderPosition(s);
    const RwV3d car = VehicleCurrentPose(&Vehicles[s->victim])->pos;
    float h = SpidersHeadingTo(&at, &car);
    if (s->heading < 0.0f)
        s->heading = 359.0f;
    if (s->heading > 359.0f)
        s->heading = 0.0f;
    // Turns 5 degrees an update and stops within 5 of the target, so it doesn't swing to and fro:
    // for 100, 80 goes to 85, 90, 95 and stays.
    if (s->heading < h - 5.0f)
        s->heading += 5.0f;
    else if (s->heading > h + 5.0f)
        s->heading -= 5.0f;
    if (m != 0)
        ClumpAdvanceMorph(s->clump, FrameSeconds);
    // From rest the bottom takes about 50 updates. After a climb the speed starts at -0.03, so the
    // spider first hangs at the top for about 37 updates.
    s->speed += 0.0008f;
    if (s->speed > 0.04f)
        s->speed = 0.04f;
    // d is clamped at the end of every update, so the bottom is exactly 1
    if (s->d == 1.0f) {
        s->state = SPIDER_BOTTOM;
        const float b[3] = {s->bottom.x, s->bottom.y, s->bottom.z};
        SpotEffectTrigger(b, 20, SPOT_ONCE, 2);
    }
}

static void AtBottom(Spider *s, int m)
{
    if (m < s->targets - 1)
        ClumpAdvanceMorph(s->clump, 0.8f * FrameSeconds);
    else
        s->state = SPIDER_CLIMBING;
    if (AnimFrameCount % 5 == 0) {
        const RwV3d p = SpiderPosition(s);
        float rx = RandomFloatRange(-3.5f, 3.5f), rz = RandomFloatRange(-3.5f, 3.5f);
        EffectsTriggerEffect(16, {p.x + rx, p.y, p.z + rz}, 1.0f, nullptr);
    }
    if (SpidersFindCar(s))
        SpidersReleaseCar(s->victim);
}

static void PlaceThread(Spider *s, const RwV3d &at, int m)
{
    if (!s->thread)
        return;
    float e = m == 1 ? -0.5f : m == 2 ? -1.0f : m == 3 ? -0.5f : m == 5 ? 0.5f : 0.0f;
    RwV3d place = {at.x, at.y + e + 3.405f, at.z - 2.517f};
    RwFrameTranslate(s->thread->frame, &place, rwCOMBINEREPLACE);
    // past the anchor's height the scale runs through 0: the thread shrinks away
    s->threadScale = {1.0f, fabsf(at.y / 8.0f * 6.0f), 1.0f};
    // Scaled in the thread's own space, so its place is kept; a spider at height -8 gives 6, one
    // at -19.5 gives 14.625.
    RwFrameScale(s->thread->frame, &s->threadScale, rwCOMBINEPRECONCAT);
}

void SpidersUpdateSpiders(Spider *s)
{
    if (!s->clump)
        return;
    int m = Interpolator(s);
    switch (s->state) {
    case SPIDER_WAITING: WaitAtTop(s, m); break;
    case SPIDER_DROPPING: Drop(s, m); break;
    case SPIDER_BOTTOM: AtBottom(s, m); break;
    case SPIDER_CLIMBING:
        s->speed = -0.03f;
        if (s->d <= 0.0f) {
            s->state = SPIDER_WAITING;
            s->caught = 0;
        }
        break;
    }
    // d is then held between 0 and 1, which Drop's test for exactly 1 and the end of the climb
    // depend on.
    s->d += s->speed;
    if (s->d < 0.0f)
        s->d = 0.0f;
    if (s->d > 1.0f)
        s->d = 1.0f;
    SpidersDropDepth(s, s->d);
    static const RwV3d scale = {1.5f, 1.5f, 1.5f};
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, yAxis = {0.0f, 1.0f, 0.0f}, zAxis = {0.0f, 0.0f, 1.0f};
    // Replacing starts the matrix afresh each update; the turns follow about the pivot and the
    // move to the world position comes last, or the turns would swing the spider's position round
    // as well.
    RwFrameScale(s->clump->frame, &scale, rwCOMBINEREPLACE);
    SpidersPlaceSpider(s->clump, &pivot, &xAxis, s->tilt);
    SpidersPlaceSpider(s->clump, &pivot, &yAxis, s->heading);
    SpidersPlaceSpider(s->clump, &pivot, &zAxis, s->roll);
    const RwV3d at = SpiderPosition(s);
    RwFrameTranslate(s->clump->frame, &at, rwCOMBINEPOSTCONCAT);
    PlaceThread(s, at, Interpolator(s));
    SpidersTorchSounds();
}

void SpidersSpinHeldCar(Course *course, int racer)
{
    const RwV3d *p = pullPoints[racer];
    if (!p)
        return;
    Vehicle *car = &Vehicles[racer];
    const RwV3d q = VehicleCurrentPose(car)->pos;
    car->velocity[0] += (p->x - q.x) * 360.0f * 2.2f;
    // Sideways the pull adds 792 per unit of distance; the vertical speed is instead made positive
    // first, so -10 becomes 10 before the pull to the point is added.
    car->velocity[1] = fabsf(car->velocity[1]) + (p->y - q.y) * course->gravity * 2.2f;
    car->velocity[2] += (p->z - q.z) * 360.0f * 2.2f;
}

void SpidersCourseUpdate(Course *course, int)
{
    // Comes before the return so that the torches run on the route without spiders too.
    TorchesUpdate();
    if (spidersOff || !spiders)
        return;
    for (int i = 0; i < SPIDER_COUNT; i++)
        SpidersUpdateSpiders(&spiders[i]);
    for (int i = 0; i < RacersInRace(); i++) {
        uint32_t tag = GetCarTriggerMaterial(course, i);
        Vehicle *car = &Vehicles[i];
        if (tag == TRIGGER_TAG_1) {
            pullPoints[i] = &pullTag1;
        } else if (tag == TRIGGER_TAG_2) {
            pullPoints[i] = &pullTag2;
        } else if (tag == TRIGGER_TAG_3) {
            // Route 1 pulls straight away; routes 0 and 2 start sequence 1 while resetState is 0
            // and pull when it is not.
            if (course->route == 1 || car->resetState != 0)
                SpidersSpinHeldCar(course, i);
            else if (course->route == 0 || course->route == 2)
                VehicleSetAnimStateWithSound(car, 1);
        }
    }
}

void SpidersCourseRender(Course *course, RwCamera *camera)
{
    if (!BeginWorldPass(course->world, camera))
        return;
    TorchesRender();
    for (int i = 0; spiders && !spidersOff && i < SPIDER_COUNT; i++) {
        if (spiders[i].clump)
            RpClumpRender(spiders[i].clump);
        if (spiders[i].thread)
            RpClumpRender(spiders[i].thread);
    }
    EndWorldPass(course->world, camera);
}

void SpidersCourseDestroy(Course *)
{
    RwFree(spiders);
    spiders = nullptr;
}
