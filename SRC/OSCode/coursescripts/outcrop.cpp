// outcrop.cpp -- the outcrop course's script: gnat swarms that bob over the
// track, puff and shove the cars; two animated creatures that lunge at fast
// cars and send them spinning; additive halos at fixed points; the route's
// scenery clumps.
#include "outcrop.h"

#include "scripthelpers.h"
#include "swarms.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>

// Runs the course's moving scenery by route: gnats on routes 1 and 3, creatures on 2 and 3, halos
// on 0 to 3 and one swarm on any route. Init builds what is missing and sets the clump switches;
// creature and morph set-up runs once, behind a persistent flag. Update advances the animations
// and pushes the cars, and Render draws from the same state. A lunging creature reaches the cars
// through the spins array: a hit marks the racer's entry, and the next update starts the spin.
enum { OUTCROP_CREATURES = 2, OUTCROP_HALOS = 8, OUTCROP_SUB_NODE = 25 };

// One racer's spin. A hit moves it from 0 to 1 only while it is idle, so a spin under way runs to
// its target and is not restarted.
struct OutcropSpin {
    int32_t state;           // 0 idle, 1 start, 2 spinning
    float angle, target;     // degrees
};

struct OutcropCreature {
    RpHAnimHierarchy *main;  // held by a frame of the creature's clump: never freed here
    RpHAnimHierarchy *sub;   // from node 25; ours to free
    RwV3d position;
    // Set by the loop callbacks and cleared when a lunge or fidget starts; the update reads them
    // before it adds time, so an ended loop is noticed one update later.
    int32_t mainLoopDone, subLoopDone;
    int32_t state;           // 0 idle, 1 fidget, 2 lunge
};

struct OutcropGnats {
    RwV3d at;
    float rate;
};

static Swarm *swarm;
static RwMatrix *haloMatrix;
static RwIm3DVertex haloQuad[4];
static OutcropSpin spins[RACER_COUNT_MAX];
static OutcropCreature creatures[OUTCROP_CREATURES];

static const OutcropGnats gnatTable[4] = {
    {{-80.6f, 2.2f, -13.6f}, 1.0f},
    {{4.3f, 2.3f, 23.0f}, 0.75f},
    {{20.2f, 3.7f, 29.3f}, 1.0f},
    {{-46.0f, 3.9f, 8.0f}, 0.75f},
};
static const RwV3d haloPoints[OUTCROP_HALOS] = {
    {-53.223f, -0.926f, -30.402f}, {-42.164f, -2.501f, -36.223f}, {-30.014f, -1.596f, -32.207f},
    {-20.636f, -1.352f, -24.878f}, {-12.654f, -1.128f, -24.596f}, {-3.834f, 0.034f, -29.591f},
    {-11.127f, -1.511f, -13.701f}, {-0.137f, -1.248f, 0.303f},
};
// The puffs rise about 3.7 and 3.4 units from the creatures' own places, while hits are measured
// from the creature.
static const RwV3d puffPoints[OUTCROP_CREATURES] = {{77.0f, 13.5f, 22.5f}, {-75.0f, 1.75f, -23.0f}};
static const RwV3d creaturePlaces[OUTCROP_CREATURES] = {{79.87f, 16.2f, 24.91f}, {-75.78f, 4.55f, -26.36f}};
static const float creatureTurns[OUTCROP_CREATURES] = {-155.0f, 0.0f};
static const float soundPoint[3] = {55.5f, 8.9f, -31.7f};
static const float awayPoint[3] = {1000.0f, 1000.0f, 1000.0f};
static const float quarterTurn = 1.5708075f;

// Route clump switches: shown, then hidden; -1 ends a list.
struct OutcropRouteClumps {
    // Entries left out of an initialiser are zero, which is a real clump index, so a short list
    // needs its -1.
    int shown[8], hidden[8];
};
// Rows 0 to 3 are the routes and row 4 serves any other number. The first four rows each name the
// same seven clumps, so a change of route leaves no switch over from the last one.
static const OutcropRouteClumps routeClumps[5] = {
    {{0, 7, -1}, {1, 2, 3, 6, 9, -1}},
    {{0, 6, -1}, {1, 2, 3, 7, 9, -1}},
    {{1, 2, 3, 6, -1}, {0, 7, 9, -1}},
    {{2, 3, 7, 9, -1}, {0, 1, 6, -1}},
    {{0, 1, 2, 3, 6, 7, 9, -1}, {-1}},
};

static void SetClumpVisible(Course *course, int index, int shown)
{
    if (index < course->clumpCount && index < COURSE_MAX_CLUMPS)
        course->clumpVisible[index] = shown;
}

static void SwitchClumps(Course *course, const int *list, int shown)
{
    for (int n = 0; n < 8 && list[n] >= 0; n++)
        SetClumpVisible(course, list[n], shown);
}

// ---------------------------------------------------------------- creatures

static RpHAnimHierarchy *LoopDone(RpHAnimHierarchy *hierarchy, void *flag)
{
    *(int32_t *)flag = 1;
    return hierarchy;
}

// Each callback names its own flag, as they are registered with null data.
RpHAnimHierarchy *OutcropAnimCallback1(RpHAnimHierarchy *h, void *) { return LoopDone(h, &creatures[0].mainLoopDone); }
RpHAnimHierarchy *OutcropAnimCallback2(RpHAnimHierarchy *h, void *) { return LoopDone(h, &creatures[0].subLoopDone); }
RpHAnimHierarchy *OutcropAnimCallback3(RpHAnimHierarchy *h, void *) { return LoopDone(h, &creatures[1].mainLoopDone); }
RpHAnimHierarchy *OutcropAnimCallback4(RpHAnimHierarchy *h, void *) { return LoopDone(h, &creatures[1].subLoopDone); }

static const RpHAnimHierarchyCallBack loopCallbacks[OUTCROP_CREATURES][2] = {
    {OutcropAnimCallback1, OutcropAnimCallback2},
    {OutcropAnimCallback3, OutcropAnimCallback4},
};

void OutcropSetUpCreatures(Course *course)
{
    // a creature needs its main and fidget animations: without four, or
    // without its clump, hierarchy or node 25, it stays idle
    int animated = course->creatureAnimCount >= 2 * OUTCROP_CREATURES;
    for (int k = 0; k < OUTCROP_CREATURES; k++) {
        OutcropCreature *c = &creatures[k];
        c->main = c->sub = nullptr;
        c->position = creaturePlaces[k];
        RpClump *clump = CourseClump(course, 2 + k);
        RpAtomic *atomic = ClumpGetFirstAtomic(clump);
        if (!atomic || !clump->frame) {
            DebugPrintf("Outcrop creature %d has no clump\n", k);
            continue;
        }
        if (2 * k < COURSE_MAX_CREATURE_ANIMS)
            course->creatureAnims[2 * k].atomic = atomic;
        const RwV3d up = {0.0f, 1.0f, 0.0f};
        // The turn replaces the old matrix and the move follows it; the other way round, the turn
        // would swing the creature about the world's origin.
        RwFrameRotate(clump->frame, &up, creatureTurns[k], rwCOMBINEREPLACE);
        RwFrameTranslate(clump->frame, &creaturePlaces[k], rwCOMBINEPOSTCONCAT);
        RpHAnimHierarchy *main = ClumpFindHierarchy(clump);
        RpHAnimHierarchy *sub = HierarchyCreateSubAtNode(main, OUTCROP_SUB_NODE);
        if (!main || !sub || !animated) {
            DebugPrintf("Outcrop creature %d has no animation\n", k);
            // No creature holds the sub-hierarchy yet, so it has to be freed here.
            if (sub)
                RpHAnimHierarchyDestroy(sub);
            continue;
        }
        HierarchyAttach(atomic, main);
        RpHAnimHierarchySetCurrentAnim(main, course->creatureAnims[2 * k].animation);
        RpHAnimHierarchySetCurrentAnim(sub, course->creatureAnims[2 * k + 1].animation);
        RpHAnimHierarchySetAnimLoopCallBack(main, loopCallbacks[k][0], nullptr);
        RpHAnimHierarchySetAnimLoopCallBack(sub, loopCallbacks[k][1], nullptr);
        // Stored only once everything is bound, so main and sub are either both set or both null.
        c->main = main;
        c->sub = sub;
    }
    for (OutcropCreature &c : creatures)
        c.state = c.mainLoopDone = c.subLoopDone = 0;
}

static float HorizontalDistance(const RwV3d &a, const RwV3d &b)
{
    float dx = a.x - b.x, dz = a.z - b.z;
    return sqrtf(dx * dx + dz * dz);
}

static RwV3d CarPosition(int racer) { return VehicleCurrentPose(&Vehicles[racer])->pos; }

// Four dust puffs round a point (each twice when asked); where the first went.
static RwV3d Puffs(const RwV3d &at, int twice)
{
    RwV3d first = at;
    for (int j = 0; j < 4; j++) {
        float r1 = RandomFloatRange(-0.1f, 0.1f), r2 = RandomFloatRange(-0.1f, 0.1f);
        // Steps of a quarter turn put the puffs near z + 0.5, x + 0.5, z - 0.5 and x - 0.5; the
        // jitter moves each by up to 0.1 in x and z.
        RwV3d p = {at.x + 0.5f * sinf((float)j * quarterTurn) + r1, at.y,
                   at.z + 0.5f * cosf((float)j * quarterTurn) + r2};
        if (j == 0)
            first = p;
        EffectsTriggerEffect(5, p, 0.1f, nullptr);
        if (twice)
            EffectsTriggerEffect(5, p, 0.1f, nullptr);
    }
    return first;
}

void OutcropUpdateCreatures(Course *)
{
    const RwV3d up = {0.0f, 1.0f, 0.0f};
    // Spins are advanced before the creatures are, so a hit scored below takes effect at the next
    // update.
    for (int i = 0; i < RacersInRace(); i++) {
        OutcropSpin *s = &spins[i];
        if (s->state == 1) {
            s->state = 2;
            s->angle = 0.0f;
            // The target falls between 315 and 405 degrees. At 8 degrees an update, a target of
            // 360 gives 44 turns, 352 degrees in all, as the 45th step reaches the target and ends
            // the spin without turning.
            s->target = 360.0f + RandomFloatRange(-45.0f, 45.0f);
        } else if (s->state == 2) {
            // The turn is combined in front of the pose, so the car spins in place; combined after
            // it, the car would swing round the world's origin. The step is per update, not scaled
            // by frame time.
            s->angle += 8.0f;
            if (s->angle >= s->target)
                s->state = 0;
            else
                RwMatrixRotate(VehicleCurrentPose(&Vehicles[i]), &up, 8.0f, rwCOMBINEPRECONCAT);
        }
    }
    for (int k = 0; k < OUTCROP_CREATURES; k++) {
        OutcropCreature *c = &creatures[k];
        if (!c->main)
            continue;
        if (c->state < 2) {
            for (int i = 0; i < RacersInRace(); i++) {
                // A fast car within 6 units starts a lunge from idle or in the middle of a fidget.
                // The flag is cleared because a 1 left from an earlier loop would end the lunge at
                // once.
                if (Vehicles[i].speed >= 1500.0f && HorizontalDistance(CarPosition(i), c->position) < 6.0f) {
                    c->state = 2;
                    c->mainLoopDone = 0;
                    break;
                }
            }
        }
        if (c->state == 0) {
            int wake = RandomIntRange(0, 128) == 128;
            for (int i = 0; i < RacersInRace() && !wake; i++) {
                int n = Vehicles[i].trackState.currentPolygon;
                wake = n == 1 || n == 26 || n == 30 || n == 55;
            }
            if (wake) {
                c->state = 1;
                c->subLoopDone = 0;
            }
        } else if (c->state == 1) {
            if (c->subLoopDone)
                c->state = 0;
            else
                RpHAnimHierarchyAddAnimTime(c->sub, FrameSeconds);
        } else if (c->state == 2) {
            if (c->mainLoopDone) {
                c->state = 0;
            } else {
                RpHAnimHierarchyAddAnimTime(c->main, FrameSeconds);
                // The strike is this tenth of a second of the animation. Puffs, sound and hit test
                // repeat on each update inside it: at 0.02 seconds a frame that is about five
                // times.
                if (c->main->currentTime > 0.3f && c->main->currentTime < 0.4f) {
                    const RwV3d first = Puffs(puffPoints[k], 0);
                    const float at[3] = {first.x, first.y, first.z};   // the roar comes from the first puff
                    SpotEffectTrigger(at, 20, SPOT_ONCE, 2);
                    // The hit radius of 4 is smaller than the 6 that starts the lunge, so the car
                    // that set it off can get away.
                    for (int i = 0; i < RacersInRace(); i++)
                        if (HorizontalDistance(CarPosition(i), c->position) < 4.0f && spins[i].state == 0)
                            spins[i].state = 1;
                }
            }
        }
    }
    // Matrices are rebuilt for idle creatures too, main before sub, because the sub hangs from one
    // of main's nodes.
    for (OutcropCreature &c : creatures) {
        if (c.main)
            RpHAnimHierarchyUpdateMatrices(c.main);
        if (c.sub)
            RpHAnimHierarchyUpdateMatrices(c.sub);
    }
}

// ---------------------------------------------------------------- gnats

// The route's gnat swarms: table entries and their clumps.
static int RouteGnats(int route, int entries[2], int clumps[2])
{
    if (route == 1) {
        entries[0] = 0;
        clumps[0] = 4;
        return 1;
    }
    if (route == 3) {
        entries[0] = 2, entries[1] = 3;
        clumps[0] = 4, clumps[1] = 5;
        return 2;
    }
    return 0;
}

void OutcropUpdateGnats(Course *course)
{
    int entries[2], clumps[2];
    int count = RouteGnats(course->route, entries, clumps);
    for (int s = 0; s < count; s++) {
        const OutcropGnats &g = gnatTable[entries[s]];
        RpClump *clump = CourseClump(course, clumps[s]);
        RpAtomic *first = ClumpGetFirstAtomic(clump);
        if (!first)
            continue;
        RpMorphAtomicAddTime(first, FrameSeconds * g.rate);
        int m = RpMorphAtomicGetCurrentInterpolator(first);
        // Dust shows at morph steps 0 to 9 and from 18 on, doubled at 0 and 18, where each burst
        // begins.
        if (m < 10 || m > 17)
            Puffs(g.at, m == 0 || m == 18);
        for (int i = 0; i < RacersInRace(); i++) {
            Vehicle *car = &Vehicles[i];
            const RwV3d q = CarPosition(i);
            if (HorizontalDistance(q, g.at) >= 1.5f)
                continue;
            // The push grows with the car's offset from the centre. At speed 500 the factor is
            // raised to 1000, so a car 0.5 along x gains 500 in velocity[0]; dead centre gives
            // none.
            float k = car->speed < 1000.0f ? 1000.0f : car->speed;
            car->velocity[0] += (q.x - g.at.x) * k;
            car->velocity[2] += (q.z - g.at.z) * k;
        }
        // The sound sinks under the swarm as the morph runs on: 8 below at step 0, 59 below at 17,
        // back at the swarm's height at 18, then 11 below at 19.
        float y = g.at.y;
        if (m < 18)
            y = g.at.y - 3.0f * (float)m - 8.0f;
        else if (m > 18)
            y = g.at.y - (3.0f * (float)m - 54.0f) - 8.0f;
        const float at[3] = {g.at.x, y, g.at.z};
        // Swarm 0 uses loop 12 and swarm 1 loop 13, the two that Init starts.
        SpotEffectTriggerEx(at, 12 + s, SPOT_LOOP, 2, 52);
    }
}

void OutcropRenderSwarms(Course *course)
{
    int entries[2], clumps[2];
    int count = RouteGnats(course->route, entries, clumps);
    for (int s = 0; s < count; s++) {
        RpClump *clump = CourseClump(course, clumps[s]);
        if (!clump || !clump->frame)
            continue;
        RwFrameTranslate(clump->frame, &gnatTable[entries[s]].at, rwCOMBINEREPLACE);
        RpClumpRender(clump);
    }
}

// ---------------------------------------------------------------- halos

static void SetHaloVertex(RwIm3DVertex *v, float x, float y, RwUInt32 colour, float u, float tv)
{
    RwIm3DVertexSetPos(v, x, y, -0.1f);
    v->color = colour;
    v->u = u;
    v->v = tv;
}

static void FillHaloQuad(float half, RwUInt32 lower)
{
    SetHaloVertex(&haloQuad[0], -half, -half, lower, 0.0f, 0.0f);
    SetHaloVertex(&haloQuad[1], half, -half, lower, 1.0f, 0.0f);
    SetHaloVertex(&haloQuad[2], -half, half, 0xFFFFFFFFu, 0.0f, 1.0f);
    SetHaloVertex(&haloQuad[3], half, half, 0xFFFFFFFFu, 1.0f, 1.0f);
}

void OutcropDrawHalo(const RwV3d *point, int tilted, RwCamera *camera)
{
    if (!haloMatrix || !camera)
        return;
    // A flicker changes size and colour together: an offset of 0.1 gives a half size of 1.6 and
    // green 236, -0.1 gives 1.4 and 220. Otherwise the steady values are written again, because
    // all halos share one quad.
    if (RandomIntRange(0, 4) == 4) {
        float a = RandomFloatRange(-0.1f, 0.1f);
        RwUInt32 green = (RwUInt32)(228 + (int)(a * 80.0f)) & 0xFFu;
        FillHaloQuad(1.5f + a, 0x80FF0000u | (green << 8));
    } else {
        FillHaloQuad(1.5f, 0x80FFE400u);
    }
    RwMatrixCopy(haloMatrix, RwFrameGetLTM(RwCameraGetFrame(camera)));
    // The camera's axes make the quad follow the view. Its position is zeroed before the tilt,
    // since turning about the origin would swing any offset away; the point is added last.
    haloMatrix->pos = {0.0f, 0.0f, 0.0f};
    RwMatrixRotate(haloMatrix, &haloMatrix->right, tilted ? -64.0f : -58.0f, rwCOMBINEPOSTCONCAT);
    RwMatrixTranslate(haloMatrix, point, rwCOMBINEPOSTCONCAT);
    if (RwIm3DTransform(haloQuad, 4, haloMatrix, rwIM3D_VERTEXUV)) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRISTRIP);
        RwIm3DEnd();
    }
}

static void HaloStates(RwRaster *raster)
{
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, (void *)raster);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)rwFILTERLINEAR);
    // Alpha-weighted colour is added to what is there: the upper corners add in full, the lower
    // ones, with alpha 0x80, about half.
    RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)rwBLENDSRCALPHA);
    RwRenderStateSet(rwRENDERSTATEDESTBLEND, (void *)rwBLENDONE);
}

// ---------------------------------------------------------------- hooks

void OutcropCourseInit(Course *course)
{
    DebugPrintf("Initialising Outcrop course\n");
    PrepareRouteAIData(course, PREPARE_QUIET);
    // Destroy keeps the swarm and the halo matrix over a restart, so they are made only when
    // missing.
    if (!swarm) {
        const RwV3d centre = {soundPoint[0], soundPoint[1], soundPoint[2]};
        swarm = SwarmCreate(10, &centre, 1.0f);
    }
    SwitchClumps(course, routeClumps[4].shown, 1);
    SetClumpVisible(course, 4, 0);
    SetClumpVisible(course, 5, 0);
    if (!haloMatrix) {
        haloMatrix = RwMatrixCreate();
        FillHaloQuad(1.5f, 0x80FFE400u);
    }
    for (OutcropSpin &s : spins)
        s.state = 0;
    // Guards against a second run over a restart: OutcropSetUpCreatures overwrites the
    // sub-hierarchy pointers without freeing what they held.
    if (course->persistentFlags[0].i == 0) {
        RwTexture *reftex = course->textureDictionary
                                ? RwTexDictionaryFindNamedTexture(course->textureDictionary, "reftex")
                                : nullptr;
        for (int g = 4; g <= 5; g++) {
            RpClump *clump = CourseClump(course, g);
            RpAtomic *first = ClumpGetFirstAtomic(clump);
            if (!first)
                continue;
            float step = 0.3f;
            AtomicSetupMorphLoopCB(first, &step);
            EnvMapParams env = {0.5f, reftex, 0};
            if (reftex)
                AtomicEnableEnvMap(first, &env);
        }
        SpotEffectTriggerEx(soundPoint, 12, SPOT_LOOP, 2, 52);
        SpotEffectTriggerEx(soundPoint, 13, SPOT_LOOP, 2, 52);
        OutcropSetUpCreatures(course);
        if (RpClump *eight = CourseClump(course, 8))
            ClumpSetupMorphLoop(eight, 1.0f);
        course->persistentFlags[0].i = 1;
    }
    int route = course->route >= 0 && course->route <= 3 ? course->route : 4;
    SwitchClumps(course, routeClumps[route].shown, 1);
    SwitchClumps(course, routeClumps[route].hidden, 0);
    DebugPrintf("Finished Initialising Outcrop course\n");
}

void OutcropCourseUpdate(Course *course, int)
{
    int route = course->route;
    if (route == 1 || route == 3)
        OutcropUpdateGnats(course);
    if (route == 2 || route == 3)
        OutcropUpdateCreatures(course);
    if (RpClump *eight = CourseClump(course, 8))
        ClumpAddMorphTime(eight, FrameSeconds);
    if (swarm)
        SwarmUpdate(swarm);
    // These routes have no gnats, so their two loops are kept out at the far point.
    if (route == 0 || route == 2) {
        SpotEffectTriggerEx(awayPoint, 12, SPOT_LOOP, 2, 52);
        SpotEffectTriggerEx(awayPoint, 13, SPOT_LOOP, 2, 52);
    }
}

void OutcropCourseRender(Course *course, RwCamera *camera)
{
    if (!BeginWorldPass(course->lightWorld, camera))
        return;
    int route = course->route;
    if (route == 1 || route == 3)
        OutcropRenderSwarms(course);
    // without its texture there is no halo to draw
    RwTexture *halo = course->textureDictionary
                          ? RwTexDictionaryFindNamedTexture(course->textureDictionary, "gnathalo")
                          : nullptr;
    if (halo && halo->raster && route >= 0 && route <= 3) {
        HaloStates(halo->raster);
        // Halos leave no depth behind, so they can't block each other or the swarm drawn after
        // them.
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
        for (int p = 0; p < OUTCROP_HALOS; p++)
            OutcropDrawHalo(&haloPoints[p], route == 3 && p >= 6, camera);
        RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    }
    // Plain alpha blending is set back for the swarm, also on a frame without halos.
    RwRenderStateSet(rwRENDERSTATESRCBLEND, (void *)rwBLENDSRCALPHA);
    RwRenderStateSet(rwRENDERSTATEDESTBLEND, (void *)rwBLENDINVSRCALPHA);
    if (swarm)
        SwarmRender(camera, swarm);
    EndWorldPass(course->lightWorld, camera);
}

void OutcropCourseDestroy(Course *course)
{
    // a route change or restart keeps everything; leaving the course (or
    // the program) gives it back
    if (RequestedCourseNumber == course->courseId && !course->destroying)
        return;
    if (haloMatrix)
        RwMatrixDestroy(haloMatrix);
    haloMatrix = nullptr;
    SwarmDestroy(swarm);
    swarm = nullptr;
    // the main hierarchies belong to their clumps' frames, which free them
    // with the clumps; only the sub-hierarchies are ours
    for (OutcropCreature &c : creatures) {
        if (c.sub)
            RpHAnimHierarchyDestroy(c.sub);
        c.sub = nullptr;
        // Nulling main makes the update skip the creature until it is bound again.
        c.main = nullptr;
        c.state = 0;
    }
}

RpHAnimHierarchy *OutcropCreatureHierarchy(int creature, int sub)
{
    if (creature < 0 || creature >= OUTCROP_CREATURES)
        return nullptr;
    return sub ? creatures[creature].sub : creatures[creature].main;
}
