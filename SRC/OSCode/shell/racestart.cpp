// racestart.cpp -- the start countdown with its lamps and cues, the start bugs
// after the race and the attract cameras.
#include "racestart.h"

#include "base/frames.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "course/course.h"
#include "effects/effects.h"
#include "effects/spritestore.h"
#include "frontend/present.h"
#include "base/racers.h"
#include "racers/views.h"

#include <string.h>

// Shows the start countdown, places the start bugs after a race and sets the attract cameras.
// DrawRaceStartCountdown hangs the countdown bug in front of the camera and passes its position to
// DrawCountdownLights, which steps the lamps, sounds the cues and lays out the lamp quads;
// DrawCountdownLightsBatch then draws them inside the camera update. UpdateStartBug does the
// placing once the race is over and no menu is open. The two paths share the third bug, so the one
// that ran last decides where it stands.
int32_t CountdownShown;
// Half the width and height of each lamp before screen scaling. 0 is a lamp that is out.
float CountdownLampSizes[COUNTDOWN_LAMPS];
// How many cues of this countdown have sounded, 0 to 3.
int32_t CountdownStage;
// Set while no result is shown, so that the next result recolours the bug's vertices once.
int32_t ResultBugColourDirty;

static int32_t lampVertexCount;    // vertices laid out for the batch: 12, or 0 when off screen

// Start bug 0 is the result bug, 1 the countdown bug, 2 and 3 their companions.
enum { BUG_RESULT = 0, BUG_COUNTDOWN = 1, BUG_SECOND = 2, BUG_THIRD = 3 };

// ---------------------------------------------------------------- attract presets

#define PRESET_COURSE0 {90.453f, 13.8f, -19.161f, 378.0f, 2.2f, 0.0f, 1.6f}
#define PRESET_OVERVIEW {0.0f, 60.0f, 0.0f, 438.234f, 172.703f, 0.0f, 1.6f}
#define PRESET_LOW {16.7f, 2.3f, 1.1f, 337.0f, 486.5f, 0.0f, 1.6f}
#define PRESET_FINALE {4.56f, 186.751f, 0.804f, 375.68f, -1190.164f, 0.0f, 1.6f}
// courses without placements of their own share the overview and the low
// view of course 6
#define PRESETS_SHARED {PRESET_OVERVIEW, PRESET_OVERVIEW, PRESET_LOW, PRESET_LOW}

// Each preset holds position x, y and z, then pitch, yaw, roll and zoom, in the order
// SetAttractCamera reads them. The row number is the course identifier, so rows must not be moved:
// the last one, 34, holds the finale's view.
const float AttractCameraPresets[ATTRACT_COURSES][ATTRACT_PRESETS][7] = {
    {PRESET_COURSE0, PRESET_COURSE0, PRESET_COURSE0, PRESET_COURSE0},
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    PRESETS_SHARED, PRESETS_SHARED, PRESETS_SHARED,
    {PRESET_FINALE, PRESET_FINALE, PRESET_FINALE, PRESET_FINALE},
};

void RaceStartClearState(void)
{
    CountdownShown = CountdownStage = 0;
    memset(CountdownLampSizes, 0, sizeof(CountdownLampSizes));
    ResultBugColourDirty = 0;
    lampVertexCount = 0;
}

// The sway of the cameras and bugs: the sine table at the frame count, which
// wraps round the table whatever its sign.
static float FrameSine(void)
{
    // The mask works as a wrap only while SINE_TABLE_SIZE is a power of two.
    return SineTable[FrameCount & (SINE_TABLE_SIZE - 1)];
}

void SetAttractCamera(int view, int courseId, int preset)
{
    if (view < 0 || view >= VIEW_COUNT_MAX)
        return;
    // a course without a row (none loaded, or the scriptless identifier 1001) uses course 0's
    if (courseId < 0 || courseId >= ATTRACT_COURSES)
        courseId = 0;
    // The preset number wraps as well: with four presets, 5 picks preset 1.
    const float *p = AttractCameraPresets[courseId][preset & (ATTRACT_PRESETS - 1)];
    ViewData *v = &Views[view];
    v->position.x = p[0];
    v->position.y = p[1];
    v->position.z = p[2];
    v->pitch = p[3];
    // Only the yaw sways, by twice the sine on either side of the preset's angle.
    v->yaw = p[4] + 2.0f * FrameSine();
    v->roll = p[5];
    v->zoom = p[6];
}

// ---------------------------------------------------------------- start bugs

static RwFrame *BugFrame(int bug)
{
    RpClump *clump = StartSignalModels[bug];
    return clump ? clump->frame : nullptr;
}

// Sets a bug's frame to m (nothing for a missing bug).
static void BugSetMatrix(int bug, const RwMatrix *m)
{
    RwFrame *frame = BugFrame(bug);
    if (!frame)
        return;
    *RwFrameGetMatrix(frame) = *m;
    // The matrix was written directly, so RenderWare must be told that the frame changed;
    // otherwise the clump would keep its old place.
    RwFrameUpdateObjects(frame);
}

static RwV3d Scaled(const RwV3d &v, float s)
{
    RwV3d out = {v.x * s, v.y * s, v.z * s};
    return out;
}

static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, yAxis = {0.0f, 1.0f, 0.0f};

void UpdateStartBug(void)
{
    if (RaceOver == 0 || MenuState != 0) {
        ResultBugColourDirty = 1;
        return;
    }
    static const RwRGBA medalColours[4] = {{0, 0, 0, 255}, {255, 158, 5, 255}, {96, 128, 128, 255}, {160, 38, 0, 255}};
    // Results outside 1 to 3 take entry 0, black, which also keeps the index inside the table.
    RwRGBA colour = medalColours[RaceResultMedal >= 1 && RaceResultMedal <= 3 ? RaceResultMedal : 0];
    RpClump *result = StartSignalModels[BUG_RESULT];
    if (result) {
        ClumpSetMaterialColour(result, nullptr, &colour);
        // The material colour is set on every call, but the prelit vertex colours only once per
        // result. The flag is cleared even when the clump has no atomic.
        if (ResultBugColourDirty) {
            RpAtomic *atomic = ClumpGetFirstAtomic(result);
            if (atomic)
                AtomicSetPrelitColour(atomic, &colour);
            ResultBugColourDirty = 0;
        }
    }
    RwFrame *cameraFrame = MainCamera ? RwCameraGetFrame(MainCamera) : nullptr;
    if (!cameraFrame)
        return;
    RwMatrix camera = *RwFrameGetLTM(cameraFrame);
    float sine = FrameSine();
    RwMatrix m;
    // The tilt swings with the sine: 22.5 degrees at -1, 7.5 at 0 and -7.5 at 1. This first
    // rotation replaces the matrix, which held nothing until now.
    RwMatrixRotate(&m, &xAxis, 7.5f - 15.0f * sine, rwCOMBINEREPLACE);
    // Turns the bug one degree per frame.
    RwMatrixRotate(&m, &yAxis, (float)FrameCount, rwCOMBINEPOSTCONCAT);
    // The camera matrix goes on after the bug's own turns, so the bug keeps its place on the
    // screen wherever the camera looks. The offsets then use the camera's axes to move it away
    // from the eye.
    RwMatrixTransform(&m, &camera, rwCOMBINEPOSTCONCAT);
    RwV3d offsets[3] = {Scaled(camera.at, 1.5f), Scaled(camera.up, 0.25f), Scaled(camera.right, 0.4333333f)};
    for (const RwV3d &offset : offsets)
        RwMatrixTranslate(&m, &offset, rwCOMBINEPOSTCONCAT);
    BugSetMatrix(BUG_RESULT, &m);
    m = camera;
    RwMatrixRotate(&m, &xAxis, 0.0f, rwCOMBINEPRECONCAT);
    // Applied before the camera's transform, so the bug turns about its own axis, between 75 and
    // 95 degrees.
    RwMatrixRotate(&m, &yAxis, 10.0f * sine + 85.0f, rwCOMBINEPRECONCAT);
    RwV3d offsets2[3] = {Scaled(camera.at, 15.0f), Scaled(camera.up, -0.8f), Scaled(camera.right, -2.1333334f)};
    for (const RwV3d &offset : offsets2)
        RwMatrixTranslate(&m, &offset, rwCOMBINEPOSTCONCAT);
    BugSetMatrix(BUG_SECOND, &m);
    // The second and third bugs get the same matrix and so stay together, but their animations run
    // at different rates.
    BugSetMatrix(BUG_THIRD, &m);
    ClumpAddMorphTime(StartSignalModels[BUG_SECOND], FrameSeconds * 1.5f);
    ClumpAddMorphTime(StartSignalModels[BUG_THIRD], FrameSeconds * 60.0f);
}

// ---------------------------------------------------------------- countdown

float CountdownBugHeight(int32_t ticks)
{
    // Gives the height above the view's centre line. Above 12000 ticks the bug comes down towards
    // 1.8 (13000 gives 2.8), from 12000 to 3000 it rests at 1.0, and below 3000 it rises again:
    // 1500 gives 2.875 and 0 gives 4.75.
    if (ticks < 0)
        ticks = 0;
    if (ticks > 12000)
        return (float)(ticks - 12000) / 1000.0f + 1.8f;
    if (ticks < 3000)
        return (float)(3000 - ticks) / 800.0f + 1.0f;
    return 1.0f;
}

// The time is kept in the kart's or the ant's record, depending on whether racer 0 is in a
// vehicle.
static uint32_t RacerZeroRaceTime(void)
{
    return Ants[0].inVehicle ? Vehicles[0].trackState.raceTime : Ants[0].trackState.raceTime;
}

void DrawRaceStartCountdown(RwCamera *camera, int)
{
    // Race times run at 3,000,000 a second, as the time-out constants show, so the countdown stays
    // up for the first half second of the race and then goes.
    if (LineUpClock != 0.0f || RaceOverTime != 0 || RacerZeroRaceTime() > 1500000u || MenuState != 0) {
        CountdownShown = 0;
        return;
    }
    CountdownShown = 1;
    int32_t ticks = RaceCountdownTicks < 0 ? 0 : RaceCountdownTicks;
    RwFrame *cameraFrame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!cameraFrame)
        return;
    RwMatrix view = *RwFrameGetLTM(cameraFrame);
    RwMatrix m = view;
    RwV3d half = {0.5f, 0.5f, 0.5f};
    // Scale and half turn are applied in the bug's own space. The two moves that follow come after
    // the camera's transform and use its axes.
    RwMatrixScale(&m, &half, rwCOMBINEPRECONCAT);
    RwMatrixRotate(&m, &yAxis, 180.0f, rwCOMBINEPRECONCAT);
    RwV3d ahead = Scaled(view.at, 3.0f), above = Scaled(view.up, CountdownBugHeight(ticks));
    RwMatrixTranslate(&m, &ahead, rwCOMBINEPOSTCONCAT);
    RwMatrixTranslate(&m, &above, rwCOMBINEPOSTCONCAT);
    BugSetMatrix(BUG_COUNTDOWN, &m);
    BugSetMatrix(BUG_THIRD, &m);
    ClumpAddMorphTime(StartSignalModels[BUG_THIRD], FrameSeconds * 60.0f);
    ClumpAddMorphTime(StartSignalModels[BUG_COUNTDOWN], FrameSeconds);
    // Called before the camera update opens, so the lamps and cues advance even if that update
    // fails to begin.
    DrawCountdownLights(ticks, &m.pos, camera);
    // the bugs are drawn in the course's world; without one only the lamps show
    RpWorld *world = CurrentCourse ? CurrentCourse->world : nullptr;
    // RenderWare draws world clumps through a camera that belongs to the world. The camera is
    // added only for this drawing and taken out again at the end, whether or not the update began.
    if (world)
        RpWorldAddCamera(world, camera);
    if (RwCameraBeginUpdate(camera)) {
        if (world) {
            RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1);
            RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
            if (StartSignalModels[BUG_COUNTDOWN])
                RpClumpRender(StartSignalModels[BUG_COUNTDOWN]);
            if (StartSignalModels[BUG_THIRD])
                RpClumpRender(StartSignalModels[BUG_THIRD]);
        }
        // Drawn after the bugs and with depth testing off, so the lamps lie on top of them.
        DrawCountdownLightsBatch();
        RwCameraEndUpdate(camera);
    }
    if (world)
        RpWorldRemoveCamera(world, camera);
}

// The lamps' rows by the ticks left: below a limit, which lamps grow (red 1,
// amber 2, green 4; the others shrink) and the cue that sounds once when the
// stage before it has been reached.
struct LampRow {
    int32_t below;
    uint8_t grow;
    int8_t stage;              // the stage the cue needs; -1 none
    int8_t pitchCode;
};
// The first row whose limit lies above the ticks wins, so the limits must rise. At 4500 ticks the
// 6000 row applies: amber grows and the cue needs stage 1. At 0 the first row grows all three
// lamps and has no cue.
static const LampRow lampRows[] = {
    {1, 7, -1, 0},
    {3000, 4, 2, 52},
    {6000, 2, 1, 42},
    {9000, 1, 0, 37},
};

static void StepLamps(int32_t ticks)
{
    const LampRow *row = nullptr;
    for (const LampRow &r : lampRows)
        if (ticks < r.below) {
            row = &r;
            break;
        }
    // At 9000 ticks or more no row applies: the lamps shrink and the cues are made ready for a new
    // countdown.
    if (!row)
        CountdownStage = 0;
    for (int k = 0; k < COUNTDOWN_LAMPS; k++) {
        float &size = CountdownLampSizes[k];
        // Bit k stands for lamp k, so a grow value of 4 has only bit 2 set and lights lamp 2.
        if (row && (row->grow >> k & 1)) {
            // Sizes change by 4 per call, not by time, so the speed of growth follows the frame
            // rate.
            if (size < COUNTDOWN_LAMP_SIZE_MAX)
                size += 4.0f;
        } else if (size > 0.0f) {
            size -= 4.0f;
        }
    }
    // The cues must come in order, each raising the stage that the next one needs. If the ticks
    // jumped from 9500 to 5000, the stage would still be 0 and the amber cue would stay silent.
    if (row && row->stage >= 0 && CountdownStage == row->stage) {
        SoundPlay(SOUND_BANK_GLOBAL, 2, 0, EffectsVolume, EffectsVolume, EffectsVolume, row->pitchCode);
        SoundPlay(SOUND_BANK_GLOBAL, 1, 0, EffectsVolume, EffectsVolume, EffectsVolume, 62);
        CountdownStage = row->stage + 1;
    }
}

void DrawCountdownLights(int32_t ticks, const RwV3d *anchor, RwCamera *camera)
{
    if (ticks < 0)
        ticks = 0;
    // Done before the checks below, so lamps and cues keep pace while the anchor is off the
    // screen.
    StepLamps(ticks);
    // Cleared first, so that an early return leaves nothing for the batch to draw from the last
    // frame.
    lampVertexCount = 0;
    RwRaster *raster = camera ? RwCameraGetRaster(camera) : nullptr;
    if (!anchor || !raster || ScreenHeight <= 0)
        return;
    RwV3d p;
    RwV3dTransformPoints(&p, anchor, 1, RwCameraGetViewMatrix(camera));
    // an anchor level with or behind the camera has no place on the screen
    if (!(p.z > 0.0f))
        return;
    float width = (float)RwRasterGetWidth(raster), height = (float)RwRasterGetHeight(raster);
    // The view matrix gives positions that become fractions of the raster after division by depth:
    // x 2 at depth 4 on a raster 640 wide is pixel 320.
    float cx = p.x / p.z * width, cy = p.y / p.z * height;
    // With the raster as high as ScreenHeight and scales of 1, the lamps stand 24 pixels apart, at
    // 12, 36 and 60 below the anchor.
    float step = height / (float)ScreenHeight * 24.0f * ScreenScaleY;
    static const RwRGBA lampColours[COUNTDOWN_LAMPS] = {{255, 64, 64, 255}, {255, 192, 64, 255}, {64, 255, 64, 255}};
    float z = RwIm2DGetNearScreenZ();
    for (int k = 0; k < COUNTDOWN_LAMPS; k++) {
        float y = cy + 12.0f * ScreenScaleX + (float)k * step;
        float halfWidth = CountdownLampSizes[k] * ScreenScaleX, halfHeight = CountdownLampSizes[k] * ScreenScaleY;
        // At zero ticks all three lamps take the third colour, green.
        RwUInt32 colour = SpriteColourArgb(lampColours[ticks == 0 ? 2 : k]);
        SpriteStoreQuad(&SpriteVertexBuffer[4 * k], cx - halfWidth, y - halfHeight, cx + halfWidth, y + halfHeight, z,
                        1.0f, colour, 0.0f, 0.25f, 0.5f, 0.5f);
    }
    // Set last, once the quads are complete. They wait in SpriteVertexBuffer, so nothing else may
    // write there before the batch is drawn.
    lampVertexCount = 4 * COUNTDOWN_LAMPS;
}

void DrawCountdownLightsBatch(void)
{
    if (lampVertexCount == 0)
        return;
    // Without a texture the raster is null and the lamps are drawn as plain coloured quads.
    RwRenderStateSet(rwRENDERSTATETEXTURERASTER, EffectsTexture ? RwTextureGetRaster(EffectsTexture) : nullptr);
    RwRenderStateSet(rwRENDERSTATETEXTUREFILTER, (void *)(intptr_t)rwFILTERLINEAR);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)0);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)0);
    DrawStoreQuads(SpriteVertexBuffer, lampVertexCount / 4, 0);
    // Depth testing and writing are switched back on for whatever is drawn next.
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)(intptr_t)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)(intptr_t)1);
}
