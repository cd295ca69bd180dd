// citysnow.cpp -- the snow city course's script: sixty torches, eight snow
// and spray emitters, scrolling textures on four placed clumps, fireflies,
// the torch and water loops, caustic light on two extra worlds, a slalom on
// routes 0 and 1, and black fog in split-screen play.
#include "citysnow.h"

#include "caustics.h"
#include "scripthelpers.h"
#include "slalom.h"
#include "torches.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "effects/particles.h"
#include "racers/antmodels.h"
#include "base/debughud.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include "kit.h"

// Builds the snow course's effects at load, steps them in Update and draws them in Render between
// BeginWorldPass and EndWorldPass. Fixed tables give the torches, emitters and placed clumps, and
// a row's index is also its emitter slot or clump number. CitysnowEmitters carries the emitters
// from set-up to the update and render loops, which pass over null slots. The slalom is built and
// torn down by a course word, while its update and drawing go by the route, so Init has to run
// before either.
enum { CITYSNOW_PLACED = 4, CITYSNOW_SLALOM_WORD = 10 };

// Torches and their fire sounds both read this list, so moving an entry moves the flame and its
// loop together. The entries run from the highest to the lowest.
const RwV3d CitysnowTorchPositions[CITYSNOW_TORCHES] = {
    {-472.02f, 1951.04f, -1958.98f}, {-273.89f, 1944.50f, -1895.14f}, {-478.76f, 1923.14f, -2040.08f},
    {-485.20f, 1883.36f, -1996.73f}, {-304.57f, 1835.49f, -1793.85f}, {-230.16f, 1796.00f, -1693.92f},
    {-480.24f, 1775.00f, -1808.60f}, {-445.90f, 1768.61f, -1935.14f}, {-160.36f, 1761.91f, -1853.41f},
    {-223.96f, 1740.20f, -1648.41f}, {-448.80f, 1700.13f, -1585.72f}, {-282.94f, 1652.27f, -1722.44f},
    {-56.53f, 1613.07f, -1823.54f},  {-236.42f, 1592.42f, -1706.16f}, {-372.17f, 1586.19f, -1507.53f},
    {-112.99f, 1579.32f, -1483.89f}, {0.28f, 1557.25f, -1635.14f},    {-243.78f, 1516.90f, -1704.95f},
    {-249.84f, 1469.05f, -1556.31f}, {40.09f, 1430.14f, -1372.24f},   {15.75f, 1409.85f, -1387.66f},
    {-223.59f, 1403.76f, -1545.24f}, {-93.27f, 1396.72f, -1579.38f},  {156.81f, 1374.29f, -1405.33f},
    {6.35f, 1333.67f, -1243.32f},    {-160.64f, 1285.84f, -1295.96f}, {77.16f, 1247.23f, -1451.39f},
    {227.18f, 1227.28f, -1447.16f},  {-4.96f, 1221.34f, -1254.73f},   {-50.86f, 1214.12f, -1121.27f},
    {237.43f, 1191.32f, -1207.56f},  {253.35f, 1150.44f, -1352.44f},  {5.27f, 1102.63f, -1308.92f},
    {97.59f, 1064.31f, -1106.01f},   {366.19f, 1044.72f, -1006.24f},  {248.96f, 1038.91f, -1121.02f},
    {54.89f, 1031.51f, -1247.47f},   {266.43f, 1008.35f, -1165.59f},  {450.31f, 967.20f, -960.60f},
    {235.69f, 919.42f, -898.06f},    {151.43f, 881.41f, -1034.86f},   {432.08f, 862.17f, -1135.84f},
    {488.33f, 856.48f, -1018.32f},   {237.50f, 848.89f, -819.73f},    {290.19f, 825.37f, -796.26f},
    {571.75f, 783.96f, -947.55f},    {490.82f, 736.22f, -1017.22f},   {274.42f, 698.52f, -868.47f},
    {455.44f, 679.62f, -684.47f},    {669.49f, 674.05f, -700.05f},    {477.63f, 666.27f, -857.64f},
    {357.33f, 642.39f, -891.63f},    {624.50f, 600.71f, -717.48f},    {720.27f, 553.02f, -559.80f},
    {472.73f, 515.63f, -608.37f},    {485.06f, 497.07f, -763.77f},    {773.74f, 491.63f, -759.38f},
    {731.33f, 483.64f, -566.89f},    {497.89f, 459.40f, -559.80f},    {685.97f, 409.91f, -559.84f},
};

ParticleEmitter *CitysnowEmitters[CITYSNOW_EMITTERS];
// Alpha falls from 60 to 10 while the colour goes from blue to white, so the whitest entry is also
// the faintest.
const RwRGBA SnowRamp[4] = {{1, 11, 115, 60}, {1, 11, 215, 40}, {150, 180, 255, 30}, {255, 255, 255, 10}};
const float SnowParticleFrame[1][4] = {{0.0f, 0.25f, 0.0f, 0.125f}};
static int32_t CitysnowScrollCounter;   // 0..100, kept for the program's lifetime

// The emitters A..H.
struct SnowEmitterRow {
    unsigned particles;
    RwV3d position, direction;
    float spread, speed;
    int perUpdate;
    float lifetime;
    int bounceMode;
    float bounceHeight, bounceFactor;
};
// The rows with bounce mode 4 leave height and factor at zero. The others give a height below
// their own start: the fourth begins at y 665.053 and has its bounce height at 620.
static const SnowEmitterRow SnowEmitterRows[CITYSNOW_EMITTERS] = {
    {360, {533.2f, 1400.5f, -2028.7f}, {0, -0.98f, -0.08f}, 2.0f, 20.0f, 2, 3.7f, 4, 0.0f, 0.0f},
    {64, {533.2f, 1350.0f, -2028.7f}, {0, 1, 0}, 4.0f, 10.0f, 1, 1.0f, 4, 0.0f, 0.0f},
    {100, {473.9f, 1093.5f, -1668.0f}, {0.6f, 0.35f, 0.8f}, 3.2f, 15.0f, 1, 3.3f, 1, 1067.0f, 0.5f},
    {180, {872.0f, 665.053f, -785.1f}, {0, -0.98f, -0.08f}, 1.5f, 8.0f, 1, 2.5f, 1, 620.0f, 0.5f},
    {180, {870.5f, 660.053f, -797.0f}, {0, -0.98f, -0.08f}, 1.5f, 8.0f, 1, 2.5f, 1, 623.0f, 0.5f},
    {100, {726.8f, 590.0f, -773.0f}, {0, -0.98f, -0.08f}, 1.0f, 12.0f, 1, 2.2f, 1, 547.1f, 0.5f},
    {95, {714.6f, 590.0f, -778.9f}, {0, -0.98f, -0.08f}, 1.0f, 12.0f, 1, 2.2f, 1, 547.1f, 0.5f},
    {95, {739.6f, 590.0f, -769.5f}, {0, -0.98f, -0.08f}, 1.2f, 12.0f, 1, 2.2f, 1, 552.5f, 0.5f},
};

// Where clumps 0..3 stand, and whether each is culled.
struct PlacedClump {
    RwV3d at;
    int cullBack;
};
static const PlacedClump PlacedClumps[CITYSNOW_PLACED] = {
    {{582.714f, 1190.442f, -1966.755f}, 0},
    {{513.712f, 1024.372f, -1610.078f}, 1},
    {{871.169f, 655.053f, -768.745f}, 0},
    {{734.438f, 590.844f, -779.16f}, 0},
};

// Checks the index against both the course's count and the array size, and gives null outside
// them, so callers have to allow for a null clump.
static RpClump *ClumpAt(Course *course, int i)
{
    return i >= 0 && i < course->clumpCount && i < COURSE_MAX_CLUMPS ? course->clumps[i] : nullptr;
}

static int SlalomRoute(const Course *course) { return course->route == 0 || course->route == 1; }

void CitysnowSetUpTorches(Course *course)
{
    course->clumpVisible[6] = course->clumpVisible[7] = 0;
    TorchesCreate(CitysnowTorchPositions, CITYSNOW_TORCHES, 1.0f);
}

void CitysnowSetUpEmitters(Course *course)
{
    PrepareRouteAIData(course, PREPARE_TEST_AI_WORLD | PREPARE_CLEAR_ANTS);
    // The word stops a second SlalomInit while a slalom is standing; Destroy sets it back to 0.
    if (SlalomRoute(course) && course->persistentFlags[CITYSNOW_SLALOM_WORD].i == 0) {
        DebugPrintf("Setting up slalom course\n");
        SlalomInit(ClumpAt(course, 8), ClumpAt(course, 9));
        DebugPrintf("Finished Setting up slalom coures\n");
        course->persistentFlags[CITYSNOW_SLALOM_WORD].i = 1;
    }
    for (int i = 0; i < CITYSNOW_PLACED; i++) {
        RpClump *clump = ClumpAt(course, i);
        if (!clump || !clump->frame)
            continue;
        // Replacing the transform rather than adding to it puts the clump at the same spot however
        // often set-up runs.
        RwFrameTranslate(clump->frame, &PlacedClumps[i].at, rwCOMBINEREPLACE);
        course->clumpLate[i] = 1;
        // The flag is only ever set here, so a 0 in the table leaves the course's own value alone.
        if (PlacedClumps[i].cullBack)
            course->clumpCullBack[i] = 1;
    }
    const float sizes[2] = {0.8f, 0.8f}, shrink[2] = {-1.1f, -1.5f};
    const RwV3d gravity = {0.0f, -9.0f, 0.0f};
    for (int i = 0; i < CITYSNOW_EMITTERS; i++) {
        const SnowEmitterRow &r = SnowEmitterRows[i];
        // All eight emitters share one particle frame, the sizes, the shrink rates, the gravity
        // and the colour ramp; only the row's values differ.
        ParticleEmitter *e = ParticlesCreateEmitter(r.particles, &r.position, &r.direction, r.spread, r.speed,
                                                    r.perUpdate, SnowParticleFrame, 1, r.lifetime, sizes, shrink,
                                                    &gravity);
        if (e) {
            ParticlesSetBounce(e, r.bounceMode, r.bounceHeight, r.bounceFactor);
            ParticlesSetColourRamp(e, SnowRamp, 4);
        }
        // A failed creation is stored as null too, which clears any pointer left in the slot by an
        // earlier load.
        CitysnowEmitters[i] = e;
    }
    // There is no branch for a single player, whose fog and clip settings stay as they were. With
    // more players the fog starts at 100, 50 short of the far clip distance.
    if (PlayerCount > 1) {
        FogEnabled = 1;
        FogDensity = 0.0f;
        FogType = 3;
        FogColour[0] = FogColour[1] = FogColour[2] = 0;
        FogColour[3] = 255;
        FogStart = 100.0f;
        FarClipDistance = 150.0f;
    }
}

void CitysnowCourseInit(Course *course)
{
    CitysnowSetUpTorches(course);
    CitysnowSetUpEmitters(course);
}

// Moves u of every vertex of the clump's first geometry by du; nothing for a
// clump without an atomic, a geometry or both the prelight and the texture
// coordinates the lock asks for.
static void ScrollClumpU(RpClump *clump, float du)
{
    RpAtomic *atomic = clump ? ClumpGetFirstAtomic(clump) : nullptr;
    RpGeometry *g = atomic ? atomic->geometry : nullptr;
    // Every test comes before or with the lock, so an early return never leaves the geometry
    // locked.
    if (!g || !g->preLitLum || !g->texCoords[0] || !RpGeometryLock(g, rpGEOMETRYLOCKPRELIGHT | rpGEOMETRYLOCKTEXCOORDS))
        return;
    RwTexCoords *uv = g->texCoords[0];
    for (int v = 0; v < g->numVertices; v++)
        uv[v].u += du;
    RpGeometryUnlock(g);
}

void CitysnowScrollTextures(Course *course)
{
    CitysnowScrollCounter += 1;
    // Ninety-nine steps move u by 0.01 and the hundredth also takes back a whole 1. Clump 0 moves
    // by -0.01 each time and then by -0.01 + 1 = 0.99, so a hundred steps add up to nothing and u
    // does not grow during a long race. On a repeating texture a shift of exactly 1 cannot be
    // seen.
    float wrap = CitysnowScrollCounter == 100 ? 1.0f : 0.0f;
    for (int i = 0; i < CITYSNOW_PLACED; i++) {
        // clumps 0 and 1 run one way, 2 and 3 the other
        float sign = i < 2 ? -1.0f : 1.0f;
        ScrollClumpU(ClumpAt(course, i), sign * 0.01f - sign * wrap);
    }
    // The reset has to follow the loop, since wrap is worked out from the count of 100.
    if (CitysnowScrollCounter > 99)
        CitysnowScrollCounter = 0;
}

void CitysnowTorchSounds(void)
{
    // The sound call takes plain float triples, so the vectors are copied into a static array,
    // refilled at each call.
    static float points[CITYSNOW_TORCHES][3];
    for (int i = 0; i < CITYSNOW_TORCHES; i++) {
        points[i][0] = CitysnowTorchPositions[i].x;
        points[i][1] = CitysnowTorchPositions[i].y;
        points[i][2] = CitysnowTorchPositions[i].z;
    }
    EmitterListSoundUpdate(points, CITYSNOW_TORCHES);
}

static void Firefly(void)
{
    // Picks a point on the line from (488, 1067, -1578) to (557, 1094, -1612), then scatters it. A
    // t of 40.5 gives the middle, (522.5, 1080.5, -1595). The height scatter leans upwards, from
    // -0.5 to 2.
    float t = RandomFloatRange(0.0f, 81.0f);
    RwV3d at = {488.0f + 69.0f * t / 81.0f, 1067.0f + 27.0f * t / 81.0f, -1578.0f - 34.0f * t / 81.0f};
    at.x += RandomFloatRange(-4.0f, 4.0f);
    at.y += RandomFloatRange(-0.5f, 2.0f);
    at.z += RandomFloatRange(-4.0f, 4.0f);
    EffectsTriggerEffect(7, at, RandomFloatRange(0.025f, 0.2f), nullptr);
}

void CitysnowCourseUpdate(Course *course, int)
{
    TorchesUpdate();
    if (SlalomRoute(course))
        SlalomUpdate();
    if (!LowDetail) {
        // With LowDetail set the animator is not called, so its counters stand still and the cycle
        // later resumes at the same frame. It counts in course words 0 and 1, clear of the
        // slalom's word 10.
        RwTexture *caustics = CausticsAnimator(course, 0);
        for (int w = 4; w <= 5; w++)
            if (w < course->extraWorldCount && w < COURSE_MAX_EXTRA_OBJECTS)
                CausticsApplyToWorld(course->extraWorlds[w], caustics);
    }
    // Repeated at each update, so a visible flag raised elsewhere for these two lasts no longer
    // than the next update.
    course->clumpVisible[4] = course->clumpVisible[5] = 0;
    CitysnowScrollTextures(course);
    Firefly();
    CitysnowTorchSounds();
    // the ant's model is loaded after the course
    const AntModel *model = Ants[0].model;
    if (model && model->rootFrame) {
        const RwV3d p = RwFrameGetLTM(model->rootFrame)->pos;
        DebugTuningValues[0] = p.x;
        DebugTuningValues[1] = p.y;
        DebugTuningValues[2] = p.z;
    }
    // Emitters advance by FrameSeconds; the tick count passed to this hook is not used.
    for (ParticleEmitter *e : CitysnowEmitters)
        if (e)
            ParticlesEmitAndUpdate(e, FrameSeconds);
    // The first water point lies almost straight below the last emitter, at that emitter's bounce
    // height of 552.5.
    static const float water0[3] = {739.1f, 552.5f, -771.3f}, water1[3] = {863.7f, 608.1f, -785.1f};
    SpotEffectAtNearer(water0, water1);
}

void CitysnowCourseRender(Course *course, RwCamera *camera)
{
    // A refused pass returns before anything is drawn and without calling EndWorldPass, which
    // belongs only to a pass that began.
    if (!BeginWorldPass(course->world, camera))
        return;
    TorchesRender();
    for (ParticleEmitter *e : CitysnowEmitters)
        if (e)
            ParticlesRender(e, CurrentViewIndex);
    if (SlalomRoute(course))
        SlalomRender(camera);
    EndWorldPass(course->world, camera);
}

// The slalom goes with every route change, so the next slalom route builds its own.
void CitysnowCourseDestroy(Course *course)
{
    // Goes by the word and not by the route, so a standing slalom is destroyed even if
    // course->route has already changed.
    if (course->persistentFlags[CITYSNOW_SLALOM_WORD].i == 1) {
        SlalomDestroy();
        course->persistentFlags[CITYSNOW_SLALOM_WORD].i = 0;
    }
}
