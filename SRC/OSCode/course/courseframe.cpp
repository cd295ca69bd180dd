// courseframe.cpp -- the course through a race: InitCourse before each race,
// UpdateCourse each step, RenderCourse once per view and frame, and the
// script hooks of the course's identifier.
#include "courseframe.h"

#include "course.h"
#include "laps.h"
#include "coursescript.h"
#include "effects/effects.h"
#include "effects/glow.h"
#include "effects/particles.h"
#include "effects/sunflare.h"
#include "base/racers.h"
#include "base/viewdata.h"
#include "base/input.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Compared in InitCourse only when CourseScriptOf finds no script for the course; a course with
// this identifier then still gets its shadow textures set up.
enum { COURSE_NO_SCRIPT_SHADOWS = 1001 };
static const float FULL_DETAIL_FAR_CLIP = 600.0f;

// One-shot request: the next RenderCourse that gets past its argument checks places the camera
// over the whole world and sets this back to 0, so only one view's camera is moved.
int32_t CourseFirstPlacement;
float FogDensity;
int32_t FogType;
float FogStart;
// 0 means not set; SetCourseFogStates uses it only when it lies beyond the camera's near plane.
float FarClipDistance;
uint8_t FogColour[4];
int32_t PositionIconsOn[4];
int32_t OnFootRaceMode;
// Indexed by route. The textures belong to the course's dictionary, so these pointers are good
// only as long as that dictionary is.
RwTexture *CourseMapTextures[COURSE_MAP_TEXTURES];
// Each hook may be null and is tested before its call. CourseFrameClearState leaves the hooks as
// they are.
CourseRaceHooks CourseHooks;

void CourseFrameClearState(void)
{
    CourseFirstPlacement = 0;
    FogDensity = FogStart = FarClipDistance = 0.0f;
    FogType = OnFootRaceMode = 0;
    memset(FogColour, 0, sizeof(FogColour));
    memset(PositionIconsOn, 0, sizeof(PositionIconsOn));
    memset(CourseMapTextures, 0, sizeof(CourseMapTextures));
}

// ---------------------------------------------------------------- set-up

void InitCarDefaults(void)
{
    // Three layers of four points, at heights 0, 0.05 and 1. The first four are the ones the
    // simple control moves below, so their order matters there.
    static const float body[RACER_CONTACT_POINTS][3] = {
        {0.08f, 0.0f, 0.08f},   {-0.08f, 0.0f, 0.08f},  {0.08f, 0.0f, -0.08f},  {-0.08f, 0.0f, -0.08f},
        {0.1f, 0.05f, 0.1f},    {-0.1f, 0.05f, 0.1f},   {0.1f, 0.05f, -0.1f},   {-0.1f, 0.05f, -0.1f},
        {0.05f, 1.0f, 0.05f},   {-0.05f, 1.0f, 0.05f},  {0.05f, 1.0f, -0.05f},  {-0.05f, 1.0f, -0.05f},
    };
    for (Ant &ant : Ants) {
        ant.mass = 100.0f;
        ant.inverseMass = 1.0f / ant.mass;
        // The whole table is copied for each ant before any change, so one that was in mode 1
        // earlier loses its longer feet again.
        memcpy(ant.localContactPoints, body, sizeof(body));
        if (ant.mode == 1) {
            // the simple control stands on longer feet
            static const float z[4] = {0.18f, 0.18f, -0.18f, -0.18f};
            // Only z changes, and the signs follow the table: points 0 and 1 go from 0.08 to 0.18,
            // points 2 and 3 from -0.08 to -0.18.
            for (int k = 0; k < 4; k++)
                ant.localContactPoints[k][2] = z[k];
        }
        // Must follow the mode 1 change, as the lever comes from the final position. Point 0 gives
        // sqrt(0.08² + 0.08²) * 3.6, about 0.41, or about 0.71 with z at 0.18.
        for (int k = 0; k < RACER_CONTACT_POINTS; k++) {
            const float *p = ant.localContactPoints[k];
            ant.contacts[k].leverLength = sqrtf(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) * 3.6f;
        }
        // Foot k shares contact point k, so this needs the levers computed just above and ANT_FEET
        // no larger than RACER_CONTACT_POINTS.
        for (int k = 0; k < ANT_FEET; k++)
            ant.feet[k].leverLength = ant.contacts[k].leverLength;
        ant.runForce = ant.baseRunForce = 7000.0f;
        ant.runLimit = ant.baseRunLimit = 4000.0f;
    }
}

static void SetUpMapTextures(Course *course)
{
    // a previous course's textures went with its dictionary
    memset(CourseMapTextures, 0, sizeof(CourseMapTextures));
    if (course->textureDictionary) {
        DebugPrintf("Setting up %d map textures\n", course->routeCount);
        for (int r = 0; r < course->routeCount && r < COURSE_MAP_TEXTURES; r++) {
            char name[32];
            // Course 7, route 1 looks for "map7_1". A missing texture is only logged, and its
            // table entry stays null.
            snprintf(name, sizeof(name), "map%d_%d", course->courseId, r);
            CourseMapTextures[r] = RwTexDictionaryFindNamedTexture(course->textureDictionary, name);
            if (CourseMapTextures[r]) {
                DebugPrintf("map texture %d is available\n", r);
                TextureKeyBlack(CourseMapTextures[r]);
            } else {
                DebugPrintf("no texture for map %d (%s)\n", r, name);
            }
        }
    }
    // Judged for the current route alone and after the lookup. With no dictionary the table was
    // just cleared, so the result is false.
    int route = course->route;
    course->miniMapAvailable = route >= 0 && route < COURSE_MAP_TEXTURES && CourseMapTextures[route] != nullptr;
}

// Null when the route is out of range or has no AI world; InitCourse then skips both the track
// states and the drivers.
static RpWorld *RouteAIWorld(const Course *course)
{
    return course->route >= 0 && course->route < COURSE_MAX_ROUTES ? course->aiWorlds[course->route] : nullptr;
}

// The course must be loaded and its route chosen beforehand, since the sun, the AI set-up and the
// mini map all depend on the route. The result is 1 in every case.
int InitCourse(Course *course)
{
    EffectsReset();
    if (CourseHooks.resetPowerUps)
        CourseHooks.resetPowerUps();
    ParticlesReset();
    course->finaleFlag = 0;
    // Cleared before the script's init runs, so marks made there survive for the race.
    memset(course->extraWorldLate, 0, sizeof(course->extraWorldLate));
    course->screenPulse = 0;

    // the sun of the route (sun i belongs to route i)
    const CourseDescription *desc = &CurrentCourseDescription;
    int route = course->route;
    // The range test comes first because route indexes sunOn. The && also reduces any non-zero
    // setting to 1, so the cast to uint8_t below cannot turn a value such as 256 into 0.
    int sun = route >= 0 && route < COURSE_MAX_SUNS && desc->sunOn[route];
    // Covers every view slot, not just the ViewCount in use, so no slot keeps the flag of an
    // earlier race.
    for (int v = 0; v < VIEW_COUNT_MAX; v++) {
        Views[v].sunShown = (uint8_t)sun;
        if (sun)
            InitSunFlare(v, Views[v].camera, desc->sunPositions[route], desc->sunSizes[route], desc->sunColours[route]);
    }

    SetUpLapData(course);
    // Low detail keeps its fog flag and far planes. This comes before the script's init, which can
    // therefore still choose its own fog.
    if (!LowDetail) {
        FogEnabled = 0;
        for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
            if (Views[v].camera)
                RwCameraSetFarClipPlane(Views[v].camera, FULL_DETAIL_FAR_CLIP);
    }
    if (RouteAIWorld(course)) {
        for (int i = 0; i < RacerCount && i < RACER_COUNT_MAX; i++) {
            ClearTrackState(&Vehicles[i].trackState);
            ClearTrackState(&Ants[i].trackState);
        }
    }

    DebugPrintf("Initialising course number %d\n", course->courseId);
    // The script runs after laps, fog and track states are reset, and before the drivers are set
    // up, so it starts from a fresh state and the drivers see its result.
    if (const CourseScript *script = CourseScriptOf(course->courseId))
        script->init(course);
    else if (course->courseId == COURSE_NO_SCRIPT_SHADOWS)
        SetUpCourseShadowTextures(course);
    DebugPrintf("Setting up ai data for course %d\n", course->courseId);
    if (RouteAIWorld(course) && CourseHooks.setUpDrivers)
        CourseHooks.setUpDrivers(course);
    DebugPrintf("Course initialisation complete\n");
    // Comes after the script and driver hooks: it reads each ant's mode, and it overwrites any
    // mass, contact points or run forces those steps have set.
    InitCarDefaults();
    SetUpMapTextures(course);
    return 1;
}

// The script goes first, so with the night look on, the tint and the hidden sun win over whatever
// it set in the same step.
int UpdateCourse(int ticks, Course *course)
{
    if (const CourseScript *script = CourseScriptOf(course->courseId))
        script->update(course, ticks);
    if (NightLookOption) {
        RwRGBA night = {48, 48, 80, 255};
        CourseSetMaterialColours(course, &night);
        // CourseSetMaterialColours leaves the sky domes out, so they are tinted here.
        for (int i = 0; i < COURSE_MAX_SKY_DOMES; i++)
            if (course->skyDomes[i])
                ClumpSetMaterialColour(course->skyDomes[i], nullptr, &night);
        for (ViewData &view : Views)
            view.sunShown = 0;
    }
    return 1;
}

void DestroyCourseSpecific(Course *course)
{
    if (const CourseScript *script = CourseScriptOf(course->courseId))
        script->destroy(course);
}

// ---------------------------------------------------------------- drawing helpers

void GetWorldBoxCentre(const RpWorld *world, RwV3d *centre)
{
    const RwBBox &box = world->boundingBox;
    // Half the extent is added to the lower corner: from -100 to 300 the centre is -100 + 400 *
    // 0.5 = 100.
    centre->x = box.inf.x + (box.sup.x - box.inf.x) * 0.5f;
    centre->y = box.inf.y + (box.sup.y - box.inf.y) * 0.5f;
    centre->z = box.inf.z + (box.sup.z - box.inf.z) * 0.5f;
}

// Puts the camera above the middle of the world, looking straight down. A box of 600 by 0 by 800
// has a diagonal of 1000, so the camera ends 500 above the centre.
void PlaceNewCourseCamera(RwFrame *frame, const RpWorld *world)
{
    const RwBBox &box = world->boundingBox;
    RwV3d diagonal = {box.sup.x - box.inf.x, box.sup.y - box.inf.y, box.sup.z - box.inf.z};
    RwV3d back = {0.0f, 0.0f, -0.5f * RwV3dLength(&diagonal)};
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f};
    RwV3d centre;
    GetWorldBoxCentre(world, &centre);
    // The order matters: the replace drops the old placement, the rotation about the origin swings
    // the backward offset up to +y, and only then is the centre added. Adding it earlier would
    // rotate the centre too.
    RwFrameTranslate(frame, &back, rwCOMBINEREPLACE);
    RwFrameRotate(frame, &xAxis, 90.0f, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(frame, &centre, rwCOMBINEPOSTCONCAT);
}

void PositionSkyDomes(RwCamera *camera, Course *course)
{
    RwFrame *cameraFrame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!cameraFrame)
        return;
    // The world position from the LTM, not the frame's local one, so a camera attached to a parent
    // frame also works.
    const RwV3d at = RwFrameGetLTM(cameraFrame)->pos;
    for (int i = 0; i < COURSE_MAX_SKY_DOMES; i++) {
        RpClump *dome = course->skyDomes[i];
        // Dome 1 of course 7 keeps its own place instead of following the camera.
        if (!dome || !dome->frame || (course->courseId == 7 && i == 1))
            continue;
        // Replacing the matrix also removes the scale or turn of the previous call, so neither
        // builds up. The changes below are pre-concatenated: they act about the dome's own origin
        // and leave it centred on the camera.
        RwFrameTranslate(dome->frame, &at, rwCOMBINEREPLACE);
        if (course->courseId == 7 && i == 0) {
            static const RwV3d scale = {1.7f, 1.7f, 1.7f};
            RwFrameScale(dome->frame, &scale, rwCOMBINEPRECONCAT);
        } else if (course->courseId == 12 && i == 2) {
            static const RwV3d up = {0.0f, 1.0f, 0.0f};
            // The angle comes from the frame count, not from the last angle: 0.05 degrees a frame,
            // a full turn in 7200 frames, and the same for each view drawn in a frame.
            RwFrameRotate(dome->frame, &up, (float)AnimFrameCount * 0.05f, rwCOMBINEPRECONCAT);
        }
    }
}

// Steps a value while a tuning key is held: down first (not below 0), then up.
static void TuneHeld(float *value, float step)
{
    const ControlRecord &now = ControlRecords[0];
    // The lower limit applies before the step up: at 0 with both keys held the value ends at one
    // step, while at 10 with a step of 5 it stays 10.
    if (now.up && (*value -= step) < 0.0f)
        *value = 0.0f;
    if (now.down)
        *value += step;
}

// Called in the main pass just before SetCourseFogStates, so a change already shows in the view
// being drawn.
void FogTuning(void)
{
    const ControlRecord &now = ControlRecords[0], &before = PreviousControlRecords[0];
    if (FogTuneDensityHeld)
        TuneHeld(&FogDensity, 0.005f);
    // Steps on a new press only, by comparing with the previous record, and stays within 0 to 3;
    // the other settings move for as long as the key is held.
    if (FogTuneTypeHeld) {
        if (now.up && !before.up && FogType > 0)
            FogType--;
        if (now.down && !before.down && FogType < 3)
            FogType++;
    }
    if (FogTuneStartHeld)
        TuneHeld(&FogStart, 5.0f);
    if (FogTuneFarClipHeld)
        TuneHeld(&FarClipDistance, 5.0f);
}

// Fills order with racer indices, farthest first, and leaves distances untouched. Distances 10,
// 30, 20 give the order 1, 2, 0.
void RacerDrawOrder(const float *distances, int count, int *order)
{
    for (int i = 0; i < count; i++)
        order[i] = i;
    // Both loops run over the full range: after step i the first i + 1 entries are in descending
    // order, and the next step inserts one more. Starting j at i + 1 would break this comparison's
    // direction.
    for (int i = 0; i < count; i++) {
        for (int j = 0; j < count; j++) {
            if (j != i && distances[order[j]] <= distances[order[i]]) {
                int swap = order[i];
                order[i] = order[j];
                order[j] = swap;
            }
        }
    }
}

// ---------------------------------------------------------------- drawing

// The world's own sector callback while the PVS filter stands in for it.
static RpWorldSectorCallBackRender pvsWorldCallback;

static RpWorldSector *PVSSectorCallback(RpWorldSector *sector)
{
    if (RpPVSWorldSectorVisible(sector))
        return pvsWorldCallback(sector);
    // A hidden sector is returned too, because a null return would end RenderWare's walk over the
    // sectors.
    return sector;
}

void RenderWorldPVS(RpWorld *world, RwCamera *camera)
{
    RpPVSHook(world);
    RwFrame *frame = RwCameraGetFrame(camera);
    // The view position must be set before the sectors are counted, as visibility is judged from
    // it.
    if (frame)
        RpPVSSetViewPosition(world, &RwFrameGetLTM(frame)->pos);
    int visible = 0;
    for (RwInt32 i = 0; i < world->numAtomicSectors; i++)
        visible += RpPVSWorldSectorVisible(&world->atomicSectors[i]) ? 1 : 0;
    if (visible) {
        // Kept in a file static because the sector callback has no parameter for it; so only one
        // world can be drawn this way at a time.
        pvsWorldCallback = RpWorldGetSectorRenderCallBack(world);
        RpWorldSetSectorRenderCallBack(world, PVSSectorCallback);
        RpWorldRender(world);
        // Without this the filter would stay on the world, and the next call would save the filter
        // as its own callback and recurse without end.
        RpWorldSetSectorRenderCallBack(world, pvsWorldCallback);
        RpPVSUnhook(world);
    } else {
        // the camera is outside the visibility data: all of the world
        RpPVSUnhook(world);
        RpWorldRender(world);
    }
}

// Takes an unused camera to match the signature of RenderWorldPVS.
void RenderWorldAllSectors(RpWorld *world, RwCamera *) { RpWorldRender(world); }

// Returns 1 with the camera attached and its update open, and the caller must then call
// EndWorldPass. On 0 the camera is already detached and EndWorldPass must not be called.
int BeginWorldPass(RpWorld *world, RwCamera *camera)
{
    RpWorldAddCamera(world, camera);
    if (RwCameraBeginUpdate(camera))
        return 1;
    RpWorldRemoveCamera(world, camera);
    return 0;
}

void EndWorldPass(RpWorld *world, RwCamera *camera)
{
    RwCameraEndUpdate(camera);
    RpWorldRemoveCamera(world, camera);
}

// Opens a pass of its own, so it must be called while no other pass is open on the camera;
// RenderCourse calls it between its passes.
void RenderExtraWorld(RpWorld *world, RwCamera *camera)
{
    if (BeginWorldPass(world, camera)) {
        RpWorldRender(world);
        EndWorldPass(world, camera);
    }
}

// The visible clumps of one pass (late 0 or 1; other values are drawn in neither),
// culled ones with back faces culled.
static void RenderClumps(Course *course, int late)
{
    for (int i = 0; i < course->clumpCount && i < COURSE_MAX_CLUMPS; i++) {
        if (!course->clumps[i] || !course->clumpVisible[i] || course->clumpLate[i] != late)
            continue;
        if (course->clumpCulled[i])
            RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
        RpClumpRender(course->clumps[i]);
        // Back to no culling, so the next clump and later drawing do not inherit it.
        if (course->clumpCulled[i])
            RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
    }
}

static void RenderExtraWorlds(Course *course, RwCamera *camera, int late)
{
    // Any non-zero mark counts as late here, unlike for clumps: a mark of 2 puts an extra world in
    // the late pass but leaves a clump undrawn.
    for (int i = 0; i < course->extraWorldCount && i < COURSE_MAX_EXTRA_OBJECTS; i++)
        if (course->extraWorlds[i] && course->extraWorldVisible[i] && (course->extraWorldLate[i] != 0) == (late != 0))
            RenderExtraWorld(course->extraWorlds[i], camera);
}

// Clears image and depth, so that pixels no geometry covers match the fogged distance.
void ClearViewsToFogColour(void)
{
    if (!FogEnabled)
        return;
    RwRGBA colour = {FogColour[0], FogColour[1], FogColour[2], FogColour[3]};
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
        if (Views[v].camera)
            RwCameraClear(Views[v].camera, &colour, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
}

void SetCourseFogStates(RwCamera *camera)
{
    if (!FogEnabled) {
        // Switched off explicitly, since a render state persists from one view or pass to the
        // next.
        RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)0);
        return;
    }
    // Packed as alpha, red, green, blue from the top byte down: FogColour {10, 20, 30, 255}
    // becomes 0xFF0A141E.
    RwUInt32 colour = ((RwUInt32)FogColour[3] << 24) | ((RwUInt32)FogColour[0] << 16) | ((RwUInt32)FogColour[1] << 8) |
                      FogColour[2];
    RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEFOGCOLOR, (void *)(uintptr_t)colour);
    RwRenderStateSet(rwRENDERSTATEFOGTYPE, (void *)(uintptr_t)FogType);
    // Density is passed by address, as RenderWare expects for this float state; the other values
    // travel in the pointer argument itself.
    RwRenderStateSet(rwRENDERSTATEFOGDENSITY, &FogDensity);
    // a far distance no script has set (0) would put the far plane before the near one
    if (FarClipDistance > camera->nearPlane)
        RwCameraSetFarClipPlane(camera, FarClipDistance);
    RwCameraSetFogDistance(camera, FogStart);
}

void SetDepthStates(void)
{
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
}

void RenderCourse(Course *course, RwCamera *camera, int view)
{
    // nothing to draw before a course is loaded (or after a failed load)
    if (!course->world || !camera || view < 0 || view >= VIEW_COUNT_MAX)
        return;
    // Done before PositionSkyDomes, which centres the domes on wherever the camera now is.
    if (CourseFirstPlacement) {
        if (RwFrame *frame = RwCameraGetFrame(camera))
            PlaceNewCourseCamera(frame, course->world);
        CourseFirstPlacement = 0;
    }
    GlowQuadCount = 0;
    PositionSkyDomes(camera, course);

    // sky pass (never fogged: the fog another view left on does not reach the
    // sky), then a clean depth buffer for the world
    if (BeginWorldPass(course->world, camera)) {
        SetDepthStates();
        RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)0);
        for (int i = 0; i < COURSE_MAX_SKY_DOMES; i++)
            if (course->skyDomes[i])
                RpClumpRender(course->skyDomes[i]);
        EndWorldPass(course->world, camera);
    }
    if (MainCamera) {
        // Only depth is cleared: the sky stays in the image, but its depth values cannot hide the
        // world drawn next.
        RwRGBA black = {0, 0, 0, 255};
        RwCameraClear(MainCamera, &black, rwCAMERACLEARZ);
    }

    // main pass: the world and the early clumps
    if (BeginWorldPass(course->world, camera)) {
        FogTuning();
        SetCourseFogStates(camera);
        // Held down, this key leaves out the main world alone; clumps, extra worlds and racers are
        // still drawn.
        if (!ControlRecords[0].debugKey2) {
            if (course->usePVS && !RaceOver && (MenuState == 0 || TitlePageShown))
                RenderWorldPVS(course->world, camera);
            else
                RenderWorldAllSectors(course->world, camera);
        }
        RenderClumps(course, 0);
        EndWorldPass(course->world, camera);
    }
    RenderExtraWorlds(course, camera, 0);

    // Runs after the main pass has ended, so a script that draws into the camera has to open its
    // own pass.
    if (const CourseScript *script = CourseScriptOf(course->courseId))
        script->render(course, camera);

    if (CONTROL_NEW(view, showPositionIcons))
        PositionIconsOn[view] = !PositionIconsOn[view];

    // racers: on foot in index order, else back to front
    if (CourseHooks.renderRacers)
        CourseHooks.renderRacers(camera, view);

    // late pass
    if (BeginWorldPass(course->lightWorld, camera)) {
        // This pass is opened on lightWorld, which is not itself rendered here. It follows the
        // racers, so late clumps are drawn over them.
        if (CourseHooks.renderPowerUps)
            CourseHooks.renderPowerUps(camera, view);
        RenderClumps(course, 1);
        EndWorldPass(course->lightWorld, camera);
    }
    RenderExtraWorlds(course, camera, 1);
}

static void WorldSetMaterialColours(RpWorld *world, RwRGBA *colour)
{
    // The loop condition also covers a null world, so callers may pass an empty extra world slot.
    for (RwInt32 i = 0; world && i < world->matList.numMaterials; i++)
        if (world->matList.materials[i])
            MaterialSetColourCallback(world->matList.materials[i], colour);
}

// The time of day's colour on the whole course: its main world, every extra
// world and every loaded clump.
void CourseSetMaterialColours(Course *course, RwRGBA *colour)
{
    if (!course || !colour)
        return;
    WorldSetMaterialColours(course->world, colour);
    int worlds = course->extraWorldCount < 0 ? 0 : course->extraWorldCount;
    for (int w = 0; w < worlds && w < COURSE_MAX_EXTRA_OBJECTS; w++)
        WorldSetMaterialColours(course->extraWorlds[w], colour);
    int clumps = course->clumpCount < 0 ? 0 : course->clumpCount;
    for (int c = 0; c < clumps && c < COURSE_MAX_CLUMPS; c++)
        if (course->clumps[c])
            ClumpSetMaterialColour(course->clumps[c], nullptr, colour);
}

// Only sky dome 0 is retextured, whatever the course's other clumps are. Returns 0 and changes
// nothing when the dome, dictionary, name or texture is missing.
int ClumpSetTextureByName(Course *course, const char *name)
{
    if (!course || !course->skyDomes[0] || !course->textureDictionary || !name)
        return 0;
    RwTexture *texture = RwTexDictionaryFindNamedTexture(course->textureDictionary, name);
    if (!texture)
        return 0;
    ClumpSetTexture(course->skyDomes[0], texture);
    return 1;
}
