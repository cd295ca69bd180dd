// views.cpp -- view records and their cameras: creation as whole cameras or as
// sub-cameras of the main camera, sizing, destruction and the view window; the
// split-screen layout, the camera frame, line of sight, shakes, history
// resets, the line-up camera and the trackside zone choice.
#include "views.h"

#include "base/racers.h"
#include "course/course.h"
#include "course/laps.h"
#include "racers/antmodels.h"
#include "racers/grid.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <string.h>

// Builds the views' cameras, lays them out on the screen and places them. CameraBuild makes both
// kinds: a whole camera has pixels of its own, while a sub-view's rasters are windows on its
// parent's and are cut again whenever the layout changes. The view record holds the base window,
// zoom, aspect, angles and position, and CameraUpdateFrame turns these into the camera's window
// and matrix. The trackside zones are reloaded at each choice, with the current zone kept between
// choices. The line-up routine works apart from this: it places its camera around one racer at a
// time and resets the race state on each call.
TvCameraZone TvZones[TV_ZONES_ACTIVE];
int32_t CurrentTvZone;

// The zones draw from their own generator, so no other user of random numbers
// changes which zone a replay shows.
static uint32_t tvZoneSeed;
enum : uint32_t { TV_ZONE_SEED = 1 };

// A linear congruential generator whose unsigned product wraps by definition. The result is taken
// from bits 16 to 30, as the low bits repeat quickly; seed 1 gives 16838 first, out of a range of
// 0 to 32767.
int TvZoneRandom(void)
{
    tvZoneSeed = tvZoneSeed * 1103515245u + 12345u;
    return (int)((tvZoneSeed >> 16) & 0x7FFF);
}

void ViewsClearState(void)
{
    // This wipes the camera pointers without freeing what they point to, so cameras still in use
    // have to be destroyed first.
    memset(Views, 0, sizeof(Views));
    memset(&MainView, 0, sizeof(MainView));
    // A zoom left at 0 would make CameraSetViewWindow produce a window of no size.
    for (int v = 0; v < VIEW_COUNT_MAX; v++)
        Views[v].zoom = 1.0f;
    MainView.zoom = 1.0f;
    memset(TvZones, 0, sizeof(TvZones));
    CurrentTvZone = 0;
    // Starting from the same seed makes the zone choices repeat after each clear.
    tvZoneSeed = TV_ZONE_SEED;
}

void CameraSetClipPlanes(RwCamera *camera)
{
    RwCameraSetNearClipPlane(camera, 0.22f);
    RwCameraSetFarClipPlane(camera, 1500.0f);
}

// Frees what a half-made camera has: its frame and whichever rasters exist.
static void CameraFreeParts(RwCamera *camera, RwFrame *frame, RwRaster *raster, RwRaster *zRaster)
{
    RwRasterDestroy(raster);
    RwRasterDestroy(zRaster);
    if (frame)
        RwFrameDestroy(frame);
    if (camera)
        RwCameraDestroy(camera);
}

// The camera, its frame and two rasters of the given kind; subView makes the
// rasters empty for RwRasterSubRaster.
static RwCamera *CameraBuild(int width, int height, int subView)
{
    RwCamera *camera = RwCameraCreate();
    RwFrame *frame = camera ? RwFrameCreate() : nullptr;
    int extra = subView ? rwRASTERDONTALLOCATE : 0;
    RwRaster *raster = frame ? RwRasterCreate(width, height, 0, rwRASTERTYPECAMERA | extra) : nullptr;
    RwRaster *zRaster = raster ? RwRasterCreate(width, height, 0, rwRASTERTYPEZBUFFER | extra) : nullptr;
    // Each step above runs only if the one before it succeeded, so a missing depth raster stands
    // for a failure of any of them. Nothing is attached to the camera yet, which is why the parts
    // are freed one by one.
    if (!zRaster) {
        CameraFreeParts(camera, frame, raster, zRaster);
        return nullptr;
    }
    RwFrameSetIdentity(frame);
    RwCameraSetFrame(camera, frame);
    RwCameraSetRaster(camera, raster);
    RwCameraSetZRaster(camera, zRaster);
    RwMatrix *m = RwFrameGetMatrix(frame);
    // The frame was just set to identity, so the camera starts at the course's world origin, or at
    // zero without a course.
    if (CurrentCourse) {
        m->pos.x += CurrentCourse->worldOrigin[0];
        m->pos.y += CurrentCourse->worldOrigin[1];
        m->pos.z += CurrentCourse->worldOrigin[2];
    }
    RwFrameUpdateObjects(frame);
    CameraSetClipPlanes(camera);
    return camera;
}

RwCamera *CameraCreate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return CameraBuild(width, height, 0);
}

// Cuts the rectangle to the raster's own area; 0 when nothing of it is left.
static int RectClipToRaster(RwRect *rect, const RwRaster *raster)
{
    if (!raster)
        return 0;
    // Worked out in 64 bits so that position plus size cannot overflow. A rectangle at x -10 with
    // width 100 keeps the 90 columns from 0.
    int64_t x0 = rect->x > 0 ? rect->x : 0, y0 = rect->y > 0 ? rect->y : 0;
    int64_t x1 = (int64_t)rect->x + rect->w, y1 = (int64_t)rect->y + rect->h;
    if (x1 > raster->width)
        x1 = raster->width;
    if (y1 > raster->height)
        y1 = raster->height;
    // Leaves before the rectangle is written, so the caller's values survive a failure.
    if (x1 <= x0 || y1 <= y0)
        return 0;
    *rect = {(RwInt32)x0, (RwInt32)y0, (RwInt32)(x1 - x0), (RwInt32)(y1 - y0)};
    return 1;
}

RwCamera *CameraCreateSubView(const RwRect *rect, RwCamera *parent, ViewData *view)
{
    if (!rect || !parent || !view || !RwCameraGetRaster(parent) || !RwCameraGetZRaster(parent))
        return nullptr;
    RwRect r = *rect;
    // The second cut works on the result of the first, so the colour and depth rasters get the
    // same area even if the parent's two differ in size.
    if (!RectClipToRaster(&r, RwCameraGetRaster(parent)) || !RectClipToRaster(&r, RwCameraGetZRaster(parent)))
        return nullptr;
    // The rasters are made with no size and no pixels, and the two calls below point them into the
    // parent's. The parent's rasters must therefore outlive this camera.
    RwCamera *camera = CameraBuild(0, 0, 1);
    if (!camera)
        return nullptr;
    RwRasterSubRaster(RwCameraGetRaster(camera), RwCameraGetRaster(parent), &r);
    RwRasterSubRaster(RwCameraGetZRaster(camera), RwCameraGetZRaster(parent), &r);
    // Half sizes in the ratio 4 to 3. Only the window goes into the view record here; the camera
    // itself is returned for the caller to store.
    view->baseWindow.x = 0.5f;
    view->baseWindow.y = 0.375f;
    view->zoom = 1.0f;
    RwCameraSetViewWindow(camera, &view->baseWindow);
    return camera;
}

// Re-crops a sub-raster within parent (its own parent when null), the
// rectangle clipped to the parent; a raster that is its own parent (a whole
// camera) keeps its pixels and size, and so does one whose rectangle lies
// wholly outside.
static void RasterRecrop(RwRaster *raster, RwRaster *parent, const RwRect *rect)
{
    if (!raster || raster->parent == raster)
        return;
    if (!parent)
        parent = raster->parent;
    RwRect r = *rect;
    if (RectClipToRaster(&r, parent))
        RwRasterSubRaster(raster, parent, &r);
}

void CameraResize(ViewData *view, const RwRect *rect, float size, float aspect)
{
    if (!view || !view->camera) {
        DebugPrintf("\nCAMERA ERROR: resizing camera\n");
        return;
    }
    RwCamera *camera = view->camera;
    RwRaster *raster = RwCameraGetRaster(camera);
    RwRect r = {0, 0, 0, 0};
    RwVideoMode mode;
    int fullScreen = RwEngineGetVideoModeInfo(&mode, RwEngineGetCurrentVideoMode()) &&
                     (mode.flags & rwVIDEOMODEEXCLUSIVE);
    // In an exclusive video mode the mode's own size wins over the rectangle. Otherwise the
    // rectangle is used, and failing that the size the raster already has.
    if (fullScreen) {
        r.w = mode.width;
        r.h = mode.height;
    } else if (rect) {
        r = *rect;
    } else if (raster) {
        r.w = RwRasterGetWidth(raster);
        r.h = RwRasterGetHeight(raster);
    }
    // An empty size changes nothing and also keeps the division below from dividing by zero.
    if (r.w <= 0 || r.h <= 0)
        return;
    RwV2d window;
    if (fullScreen) {
        window.x = size;
        window.y = size / aspect;
    } else if (r.h < r.w) {
        // The longer side gets the full size, so 640 x 480 with size 0.5 gives 0.5 by 0.375, and
        // 480 x 640 gives 0.375 by 0.5.
        window.x = size;
        window.y = size * (float)r.h / (float)r.w;
    } else {
        window.x = size * (float)r.w / (float)r.h;
        window.y = size;
    }
    RasterRecrop(raster, nullptr, &r);
    RasterRecrop(RwCameraGetZRaster(camera), nullptr, &r);
    // Stored as the new base with zoom 1, so later calls of CameraSetViewWindow scale from this
    // size.
    view->baseWindow = window;
    view->zoom = 1.0f;
    RwCameraSetViewWindow(camera, &window);
}

void CameraDestroy(RwCamera *camera)
{
    if (!camera)
        return;
    RwFrame *frame = RwCameraGetFrame(camera);
    // The frame is detached before it is destroyed, so the camera does not refer to a freed one.
    RwCameraSetFrame(camera, nullptr);
    if (frame)
        RwFrameDestroy(frame);
    // A sub-view's rasters are windows on the parent camera's, which stay with
    // the parent: each camera frees only the rasters it made.
    RwRasterDestroy(RwCameraGetRaster(camera));
    RwRasterDestroy(RwCameraGetZRaster(camera));
    // Cleared before the camera goes, so it holds no pointer to a freed raster.
    RwCameraSetRaster(camera, nullptr);
    RwCameraSetZRaster(camera, nullptr);
    RwCameraDestroy(camera);
}

void CameraSetViewWindow(ViewData *view)
{
    if (!view || !view->camera)
        return;
    // An aspect of 0, as in a freshly cleared view, counts as 1.
    float aspect = view->aspect != 0.0f ? view->aspect : 1.0f;
    // A larger zoom widens what is seen: a base of 0.5 by 0.375 at zoom 1.6 and aspect 1 gives 0.8
    // by 0.6.
    RwV2d window = {view->baseWindow.x * view->zoom, view->baseWindow.y * view->zoom / aspect};
    RwCameraSetViewWindow(view->camera, &window);
}


// ---------------------------------------------------------------- split screen

static void SetViewRect(int v, int x, int y, int w, int h)
{
    Views[v].rect[0] = x;
    Views[v].rect[1] = y;
    Views[v].rect[2] = w;
    Views[v].rect[3] = h;
}

void SetUpSplitScreen(void)
{
    int W = ScreenWidth, H = ScreenHeight;
    // Three or more views halve the width, and two or more halve the height.
    int w = ViewCount < 3 ? W : W / 2;
    int h = ViewCount < 2 ? H : H / 2;
    switch (ViewCount) {
    case 0:
    case 1:
        SetViewRect(0, 0, 0, w, h);
        break;
    case 2:
        // the upper view against the left edge, the lower against the right
        SetViewRect(0, 0, 0, (3 * w) / 4, h);
        // Starting a quarter of the way in makes this view end at the right edge.
        SetViewRect(1, w / 4, h, (3 * w) / 4, h);
        break;
    case 4:
        // Four views add the lower right quarter and share the other three with the case below;
        // with three views that quarter belongs to none.
        SetViewRect(3, w, h, w, h);
        [[fallthrough]];
    case 3:
        SetViewRect(0, 0, 0, w, h);
        SetViewRect(1, w, 0, w, h);
        SetViewRect(2, 0, h, w, h);
        break;
    default:
        DebugPrintf("%d number of players not supported\n", PlayerCount);
        break;
    }
    // In a menu or after the race, view 0 takes the whole screen. The others shrink to 8 x 8 and
    // not to nothing, because RasterRecrop skips an empty rectangle and would leave them their old
    // area.
    if (MenuState != 0 || RaceOverTime > 0) {
        SetViewRect(0, 0, 0, W, H);
        for (int v = 1; v < VIEW_COUNT_MAX; v++)
            SetViewRect(v, 0, 0, 8, 8);
    }
    // Cutting from the main camera's present rasters moves the views onto them if they were
    // remade. Without a main camera each raster keeps its own parent.
    RwRaster *parent = MainCamera ? RwCameraGetRaster(MainCamera) : nullptr;
    RwRaster *zParent = MainCamera ? RwCameraGetZRaster(MainCamera) : nullptr;
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++) {
        ViewData *view = &Views[v];
        if (view->camera) {
            RwRect r = {view->rect[0], view->rect[1], view->rect[2], view->rect[3]};
            RasterRecrop(RwCameraGetRaster(view->camera), parent, &r);
            RasterRecrop(RwCameraGetZRaster(view->camera), zParent, &r);
        }
        view->aspect = 1.0f;
    }
}

// ---------------------------------------------------------------- camera frame

static int FollowsARacer(const ViewData *view)
{
    return view && view->followedRacer >= 0 && view->followedRacer < RACER_COUNT_MAX;
}

void CameraUpdateFrame(ViewData *view)
{
    if (!FollowsARacer(view))
        return;
    CameraSetViewWindow(view);
    RwFrame *frame = view->camera ? RwCameraGetFrame(view->camera) : nullptr;
    if (!frame)
        return;
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    RwMatrixRotate(&m, &yAxis, view->yaw, rwCOMBINEPOSTCONCAT);
    // The pitch turns about the right axis as the yaw left it, which keeps that axis level. It is
    // copied because the rotation rewrites the matrix.
    RwV3d right = m.right;
    RwMatrixRotate(&m, &right, view->pitch, rwCOMBINEPOSTCONCAT);
    // Moved last, so that the rotations do not swing the position around the origin.
    RwMatrixTranslate(&m, &view->position, rwCOMBINEPOSTCONCAT);
    RwFrameTransform(frame, &m, rwCOMBINEREPLACE);
    RwFrameUpdateObjects(frame);
}

// ---------------------------------------------------------------- line of sight

// The first triangle the kit reports ends the query: its distance along the line.
static RpCollisionTriangle *SightBlocked(RpIntersection *, RpWorldSector *, RpCollisionTriangle *, RwReal distance,
                                         void *data)
{
    ((ViewData *)data)->hitFraction = distance;
    return nullptr;
}

void CameraLineOfSight(const RwV3d *from, const RwV3d *to, ViewData *view)
{
    if (!view)
        return;
    // Cleared before the query, so a free line, a missing world or a missing end point all read as
    // 0.
    view->hitFraction = 0.0f;
    RpWorld *world = CurrentCourse ? CurrentCourse->world : nullptr;
    if (!world || !from || !to)
        return;
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = *from;
    line.t.line.end = *to;
    RpCollisionWorldForAllIntersections(world, &line, SightBlocked, view);
}

// ---------------------------------------------------------------- resets and shakes

void ViewResetForVehicle(ViewData *view)
{
    if (!FollowsARacer(view))
        return;
    memset(view->historyTicks, 0, sizeof(view->historyTicks));
}

void ViewResetForAnt(ViewData *view)
{
    if (!FollowsARacer(view))
        return;
    memset(view->historyTicks, 0, sizeof(view->historyTicks));
    Ant *ant = &Ants[view->followedRacer];
    // Making the previous direction equal to the present one hides the turn of the reset from
    // anything that compares the two.
    memcpy(ant->previousForward, ant->forward, sizeof(ant->previousForward));
}

void CameraShakeStart(ViewData *view, float amplitude, float seconds)
{
    // A shake that is running is left to finish; a new request during it is dropped.
    if (!view || view->shakeActive)
        return;
    view->shakeActive = 1;
    view->shakeAmplitude = amplitude;
    view->shakeTime = seconds;
}

void CameraShakeUpdate(ViewData *view)
{
    if (!view || !view->shakeActive)
        return;
    view->shakeTime -= FrameSeconds;
    if (view->shakeTime < 0.0f) {
        view->shakeTime = 0.0f;
        view->shakeActive = 0;
    }
    float a = view->shakeAmplitude;
    // Each axis gets a new random offset on every update, with half the range vertically:
    // amplitude 5 gives up to 0.1 sideways and 0.05 up or down.
    view->shakeOffset.x = RandomFloatRange(-0.02f * a, 0.02f * a);
    view->shakeOffset.y = RandomFloatRange(-0.01f * a, 0.01f * a);
    view->shakeOffset.z = RandomFloatRange(-0.02f * a, 0.02f * a);
}

// ---------------------------------------------------------------- trackside zones

void SetTvCameraZones(const TvCameraZone *rows, int count)
{
    if (!rows || count <= 0)
        return;
    // Rows past the size of the table are dropped. When fewer are given, the rest of the table
    // keeps what it held.
    if (count > TV_ZONES_ACTIVE)
        count = TV_ZONES_ACTIVE;
    memcpy(TvZones, rows, sizeof(TvCameraZone) * (size_t)count);
}

static int ZoneCovers(const TvCameraZone *zone, int p)
{
    for (int k = 0; k < TV_ZONE_RANGES; k++) {
        const int32_t *range = zone->ranges[k];
        // The start belongs to the range and the end does not, so 10 to 20 covers 10 up to 19. A
        // start of -1 marks an unused range.
        if (range[0] != -1 && range[0] <= p && p < range[1])
            return 1;
    }
    return 0;
}

void PickTvCameraZone(int p)
{
    // Emptied first because SetTvCameraZones overwrites only as many rows as the course has, and
    // ranges left from another route could still match.
    for (TvCameraZone &zone : TvZones)
        for (int k = 0; k < TV_ZONE_RANGES; k++)
            zone.ranges[k][0] = zone.ranges[k][1] = -1;
    int count = 0;
    const TvCameraZone *rows =
        CurrentCourse ? TvZoneTableFor(CurrentCourse->courseId, CurrentCourse->route, &count) : nullptr;
    SetTvCameraZones(rows, count);
    if (CurrentTvZone < 0 || CurrentTvZone >= TV_ZONES_ACTIVE)
        CurrentTvZone = 0;
    // The current zone stays while it covers the position, so a new one is drawn only on leaving
    // it, even where zones overlap.
    if (ZoneCovers(&TvZones[CurrentTvZone], p))
        return;
    int covering[TV_ZONES_ACTIVE], n = 0;
    for (int z = 0; z < TV_ZONES_ACTIVE; z++)
        if (ZoneCovers(&TvZones[z], p))
            covering[n++] = z;
    // Scales a number from 0 to 4095 down to an index below n: 3000 with three zones gives 9000 /
    // 4096 = 2. When no zone covers the position, zone 0 is used.
    CurrentTvZone = n ? covering[(TvZoneRandom() % 4096) * n / 4096] : 0;
}

// ---------------------------------------------------------------- line-up

struct LineUpRow {
    // Each sweep is the change per unit of phase, taken off the distance and height and added to
    // the angle in degrees. Over the phase's 0 to 2, the first row's distance goes from 2.5 to
    // 0.5.
    float dist, distSweep, height, heightSweep, angleBase, angleSweep;
};

// Rows are picked by racer number, except that game types 70 to 89 use the last row and course 17
// uses row 3.
static const LineUpRow lineUpRows[9] = {
    {2.5f, 1.0f, 2.5f, 1.0f, 0.0f, -50.0f},  {2.5f, 1.0f, 0.5f, 0.0f, 0.0f, -30.0f},
    {2.5f, 1.0f, 2.5f, 1.0f, 0.0f, -5.0f},   {2.0f, 0.75f, 0.5f, 0.0f, -90.0f, 0.0f},
    {2.5f, 1.0f, 2.5f, 1.0f, 180.0f, 50.0f}, {2.5f, 0.5f, 2.5f, 1.0f, 45.0f, -25.0f},
    {2.5f, 1.0f, 2.5f, 1.0f, 0.0f, -50.0f},  {2.5f, 1.0f, 2.5f, 1.0f, 0.0f, -50.0f},
    {2.0f, 0.75f, 0.1f, 0.0f, -90.0f, 0.0f},
};

static int IsSimpleControlType(int type) { return type >= 70 && type <= 89; }

void LineUpSchedule(float seconds, int *racer, float *phase)
{
    if (!(seconds >= 0.0f))
        seconds = 0.0f;   // also a clock that is not a number
    // Limited so that the conversion to int below stays in range.
    if (seconds > 1.0e6f)
        seconds = 1.0e6f;
    // Each racer has three seconds; the phase runs for two and holds at 2 for the third. At 7.5
    // seconds that is racer 2 at phase 1.5, and at 8.5 the same racer at phase 2.
    int k = (int)floorf(seconds) / 3;
    float t = seconds - 3.0f * (float)k;
    *phase = t < 2.0f ? t : 2.0f;
    // the upper bound first: with no racers the lower bound wins and racer 0 is shown
    int last = RacersInRace() - 1;
    // Only the racer is limited, not the phase, so the last racer's sweep repeats every three
    // seconds.
    if (k > last)
        k = last;
    *racer = k < 0 ? 0 : k;
}

void LineUpOffset(int r, float phase, float *distance, float *height, float *angle)
{
    int row = r;
    if (IsSimpleControlType(GameType))
        row = 8;
    else if (CurrentCourse && CurrentCourse->courseId == 17)
        row = 3;
    const LineUpRow &q = lineUpRows[row];
    // Three forms of the same sweep: game types 70 to 89 stand 0.4 further off, a racer in a kart
    // takes the row as it is, and one on foot takes half of it plus 0.2. On foot, row 0 at phase 1
    // gives a distance of 1.25 + 0.2 - 0.5 = 0.95.
    if (IsSimpleControlType(GameType)) {
        *distance = q.dist + 0.4f - phase * q.distSweep;
        *height = q.height - phase * q.heightSweep;
    } else if (Ants[row].inVehicle) {
        *distance = q.dist - phase * q.distSweep;
        *height = q.height - phase * q.heightSweep;
    } else {
        *distance = 0.5f * q.dist + 0.2f - 0.5f * q.distSweep * phase;
        *height = 0.5f * q.height + 0.2f - 0.5f * q.heightSweep * phase;
    }
    *angle = q.angleBase + phase * q.angleSweep + (IsSimpleControlType(GameType) ? 180.0f : 0.0f);
}

// Holds every racer at the start with a fresh race state.
static void LineUpResetRaceState(void)
{
    // This runs on every line-up update, so the start times keep moving up to the present until
    // the line-up ends.
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        TrackState *tracks[2] = {&Ants[i].trackState, &Vehicles[i].trackState};
        for (TrackState *track : tracks) {
            ClearTrackState(track);
            track->pausedTicks = 0;
            track->startTime = TimerRead();
        }
    }
    RaceOverTime = 0;
    for (int i = 0; i < RacersInRace(); i++) {
        RacersFrozen = 1;
        Ants[i].trackState.startTime = Vehicles[i].trackState.startTime = TimerRead();
        // the wheels' two counters that drive the start boost and the spin
        for (WheelRecord &wheel : Vehicles[i].wheels)
            wheel.lockCounter = wheel.spinRate = 0;
        ClearCarRaceState(&Ants[i]);
    }
    for (GhostSlot &slot : GhostSlots)
        slot.stepCount = 0;
}

void UpdateLineUpCamera(ViewData *view, int, float lineUpSeconds)
{
    if (!view)
        return;
    int r;
    float phase;
    LineUpSchedule(lineUpSeconds, &r, &phase);
    // Set on each call, so a zoom chosen elsewhere does not last through the line-up.
    view->zoom = 1.6f;
    CameraSetViewWindow(view);
    float d, h, angle;
    LineUpOffset(r, phase, &d, &h, &angle);
    RwFrame *racerFrame = Ants[r].model ? Ants[r].model->rootFrame : nullptr;
    RwFrame *frame = view->camera ? RwCameraGetFrame(view->camera) : nullptr;
    // models that were never set up have no frame to look at: the camera stays
    if (racerFrame && frame) {
        const RwMatrix *m = RwFrameGetLTM(racerFrame);
        RwV3d offset;
        // The offset starts along the racer's right axis. The height is added in world terms, and
        // the turn about the vertical axis then leaves it as it is.
        RwV3dScale(&offset, &m->right, d);
        offset.y += h;
        RwMatrix turn;
        static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
        RwMatrixSetIdentity(&turn);
        RwMatrixRotate(&turn, &yAxis, angle, rwCOMBINEREPLACE);
        RwV3dTransformVector(&offset, &offset, &turn);
        // The camera first takes the racer's own matrix, so the offset that follows is counted
        // from the racer's position. It is then turned to face the racer.
        RwFrameTransform(frame, m, rwCOMBINEREPLACE);
        RwFrameTranslate(frame, &offset, rwCOMBINEPOSTCONCAT);
        PointFrameAt(frame, racerFrame, 1);
        RwFrameUpdateObjects(frame);
    }
    // Cleared for all ants first, so only the racer on show has a line-up pose.
    for (Ant &ant : Ants)
        ant.lineUpPose = ant.sideValue = 0.0f;
    // Turns the phase of 0 to 2 into a pose of -1 to 1.
    float pose = phase - 1.0f;
    Ants[r].lineUpPose = pose < -1.0f ? -1.0f : (pose > 1.0f ? 1.0f : pose);
    // The phase is not negative, so neither is the index; phase 1 reads entry 512, wrapped to the
    // table's size.
    Ants[r].sideValue = SineTable[(int)(phase * 512.0f) % SINE_TABLE_SIZE];
    LineUpResetRaceState();
}
