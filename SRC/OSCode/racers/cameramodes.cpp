// cameramodes.cpp -- the per-view camera modes: mode choice, the smoothed
// racer frames, every placement, the shake, the view window and the roll.
#include "cameramodes.h"

#include "course/course.h"
#include "course/laps.h"
#include "base/racers.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

static const float DEGREES_PER_RADIAN = 57.29578f;
// Slightly larger than 1 / DEGREES_PER_RADIAN (about 0.01745329), so swapping one for the other
// shifts the chase placements by a tiny amount.
static const float CHASE_RADIANS_PER_DEGREE = 0.017453333f;
static const RwV3d X_AXIS = {1.0f, 0.0f, 0.0f}, Y_AXIS = {0.0f, 1.0f, 0.0f}, Z_AXIS = {0.0f, 0.0f, 1.0f};

// RING_SIZE has to stay a power of two, because slots are wrapped with a mask of RING_SIZE - 1.
enum { RING_SIZE = 32, RING_TIME_SETS = 4 };

// ---------------------------------------------------------------- module state

static int32_t previousMode[VIEW_COUNT_MAX];
// One store for the whole module, not one per view. Values are factors where 1 means no effect.
static float ringValues[RING_COUNT][RING_SIZE];
static int32_t ringTimes[RING_TIME_SETS][RING_SIZE];   // sim ticks; 0 = empty
// The first two rings share a time set, so a push to either one marks the slot as written for
// both. A ring that was not pushed in that frame then contributes whatever value its slot still
// holds.
static const int ringTimeSet[RING_COUNT] = {0, 0, 1, 2, 3};
// The free camera's own state, kept apart from the view so that it returns to the same spot after
// another mode has been used.
static float freeYaw, freeZoom, freePitch;
static RwV3d freePosition;
float CameraRoll;

// Fills the rings with the neutral 1 and zeroes their times, which marks each slot empty. The free
// camera goes back to its starting pose, 60 up at the origin with yaw 90.
void CameraModesClearState(void)
{
    memset(previousMode, 0, sizeof(previousMode));
    for (float(&ring)[RING_SIZE] : ringValues)
        for (float &value : ring)
            value = 1.0f;
    memset(ringTimes, 0, sizeof(ringTimes));
    freeYaw = 90.0f;
    freeZoom = 1.6f;
    freePosition = {0.0f, 60.0f, 0.0f};
    freePitch = 0.0f;
    CameraRoll = 0.0f;
}

// The slot repeats after 32 frames. The view histories are indexed by the same slot, so
// VIEW_HISTORY must be no smaller than RING_SIZE.
static int FrameSlot(void) { return AnimFrameCount & (RING_SIZE - 1); }

// Stores one value for this frame; a second push to the same ring in the same frame replaces the
// first. The frame's length is stored beside it, and a length of 0 leaves the slot counted as
// empty.
void CameraRingPush(int ring, float value)
{
    if (ring < 0 || ring >= RING_COUNT)
        return;
    int s = FrameSlot();
    ringValues[ring][s] = value;
    ringTimes[ringTimeSet[ring]][s] = FrameTime;
}

// Averages the newest values whose frame times add up to less than window. With window 750 and
// frames of 100 ticks, seven samples (700) count and the eighth, which would make 800, is dropped.
// If even the newest frame is as long as the window, nothing counts and the neutral 1 comes back.
float CameraRingMean(int ring, int window)
{
    if (ring < 0 || ring >= RING_COUNT)
        return 1.0f;
    const int32_t *times = ringTimes[ringTimeSet[ring]];
    int s = FrameSlot(), n = 0;
    // 64 bits, so that adding up to 32 frame times cannot overflow.
    int64_t total = 0;
    float sum = 0.0f;
    for (int k = 0; k < RING_SIZE; k++) {
        int i = (s - k) & (RING_SIZE - 1);
        if (times[i] == 0)
            continue;   // never written
        total += times[i];
        if (total >= window)
            break;
        sum += ringValues[ring][i];
        n++;
    }
    return n ? sum / (float)n : 1.0f;
}

// ---------------------------------------------------------------- helpers

static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Gives -1 for an index outside the racer arrays, so callers must test for a negative result
// before indexing Ants or Vehicles.
static int FollowedRacer(const ViewData *view)
{
    int r = view->followedRacer;
    return r >= 0 && r < RACER_COUNT_MAX ? r : -1;
}

static RwFrame *CameraFrame(ViewData *view) { return view->camera ? RwCameraGetFrame(view->camera) : nullptr; }

static void SetCameraMatrix(ViewData *view, const RwMatrix *m)
{
    RwFrame *frame = CameraFrame(view);
    if (frame)
        RwFrameTransform(frame, m, rwCOMBINEREPLACE);
}

// Unsigned subtraction keeps the age right when the tick counter wraps between the stamp and now.
static uint32_t HistoryAge(int32_t tick) { return (uint32_t)(LastFrameTick - (uint32_t)tick); }

// Shapes the pull-back timer into a weight: up from 0 to 1, held at 1 until 11, then down to 0 at
// 12. For example 0.5 gives 0.5, 6 gives 1 and 11.25 gives 0.75. Beyond 12 it would turn negative,
// which UpdateViewCamera prevents by resetting the timer.
float PullBackWeight(float v)
{
    if (v <= 1.0f)
        return v;
    return v < 11.0f ? 1.0f : 12.0f - v;
}

// Yaw is 0 along +z and 90 along +x, and is not reduced to one turn: (1, 0, 1) gives 45 + 180 +
// 180 = 405, the same heading as 45, and (1, 0, -1) gives 135. Pitch is positive looking down.
// Returns 0 and leaves both angles untouched when d is zero.
int CameraAnglesTowards(const RwV3d *d, float *yaw, float *pitch)
{
    // A target exactly on the camera has no direction. The rule below would
    // give yaw 90 and pitch 270 (straight up) for it, so a racer passing
    // through a trackside or TV camera's point would flick the view to the
    // sky for a frame; the angles the camera had are the better guess.
    if (!(d->x != 0.0f || d->y != 0.0f || d->z != 0.0f))
        return 0;
    // Handled apart because x / z would divide by zero; a purely vertical d also lands here and
    // gets yaw 90.
    if (d->z == 0.0f) {
        *yaw = d->x >= 0.0f ? 90.0f : 270.0f;
    } else {
        *yaw = 180.0f + atanf(d->x / d->z) * DEGREES_PER_RADIAN;
        // atanf covers only half a turn, so directions with positive z need another 180 to tell
        // them from their opposites.
        if (d->z > 0.0f)
            *yaw += 180.0f;
    }
    // With no horizontal part the pitch is set directly: 270 is straight up (the same as -90) and
    // 90 is straight down.
    float h = sqrtf(d->x * d->x + d->z * d->z);
    if (h != 0.0f)
        *pitch = -atanf(d->y / h) * DEGREES_PER_RADIAN;
    else
        *pitch = d->y >= 0.0f ? 270.0f : 90.0f;
    return 1;
}

// Puts the camera at from, looking at to, with zoom; a target on the camera
// keeps the old angles.
static void LookFrom(ViewData *view, const RwV3d *from, const RwV3d *to, float zoom)
{
    RwV3d d;
    RwV3dSub(&d, to, from);
    view->position = *from;
    CameraAnglesTowards(&d, &view->yaw, &view->pitch);
    view->zoom = zoom;
    CameraUpdateFrame(view);
}

// The frame's climb (elevation of at) and roll (tilt of right), in degrees.
static void FrameTilt(const RwMatrix *m, float *elevation, float *rollAngle)
{
    *elevation = 90.0f - acosf(Clamp(m->at.y, -1.0f, 1.0f)) * DEGREES_PER_RADIAN;
    *rollAngle = acosf(Clamp(m->right.y, -1.0f, 1.0f)) * DEGREES_PER_RADIAN - 90.0f;
}

// Orthonormalises the summed axes; when they cancel out (a spin within the
// window) the newest sample stands instead.
static void OrthonormalAverage(RwMatrix *out, const RwMatrix *sum, const RwMatrix *newest)
{
    // Callers divide the sums by their total weight first, so steady unit axes come in with length
    // near 1 and anything below this has almost cancelled out.
    const float tiny = 1e-3f;
    if (RwV3dLength(&sum->at) < tiny || RwV3dLength(&sum->up) < tiny || RwV3dLength(&sum->right) < tiny)
        RwMatrixOrthoNormalize(out, newest);
    else
        RwMatrixOrthoNormalize(out, sum);
}

// out = orthonormalised s x a + (1 - s) x b, all four rows; out may be a or b.
static void BlendMatrices(RwMatrix *out, const RwMatrix *a, const RwMatrix *b, float s)
{
    // Built in a local copy, so out can be the same matrix as a or b without spoiling rows still
    // to be read.
    RwMatrix blend = *a;
    const RwV3d *pa[4] = {&a->right, &a->up, &a->at, &a->pos};
    const RwV3d *pb[4] = {&b->right, &b->up, &b->at, &b->pos};
    RwV3d *po[4] = {&blend.right, &blend.up, &blend.at, &blend.pos};
    for (int k = 0; k < 4; k++)
        *po[k] = {pa[k]->x * s + pb[k]->x * (1.0f - s), pa[k]->y * s + pb[k]->y * (1.0f - s),
                  pa[k]->z * s + pb[k]->z * (1.0f - s)};
    RwMatrixOrthoNormalize(out, &blend);
}

// Adds the three axes only. The position row of sum stays as it was, and callers fill it in
// themselves.
static void AddAxes(RwMatrix *sum, const RwMatrix *m, float weight)
{
    const RwV3d *in[3] = {&m->right, &m->up, &m->at};
    RwV3d *out[3] = {&sum->right, &sum->up, &sum->at};
    for (int k = 0; k < 3; k++) {
        out[k]->x += in[k]->x * weight;
        out[k]->y += in[k]->y * weight;
        out[k]->z += in[k]->z * weight;
    }
}

// A stamp of 0 means empty to WalkHistory, so clearing historyTicks is enough to forget the whole
// history.
static void StampHistory(ViewData *view, int s) { view->historyTicks[s] = (int32_t)LastFrameTick; }

// Walks the history back from the newest slot: visit(slot, k) for the newest
// and each stamped slot (k counts slots back from 1, skipped ones included),
// stopping after the first whose age has reached window.
template <typename Visit> static int WalkHistory(const ViewData *view, uint32_t window, int maxSlots, Visit visit)
{
    // The newest slot is visited even without a stamp, so the count is at least 1 for a positive
    // maxSlots and callers may divide by it. Unlike CameraRingMean, the sample that reaches the
    // window is still included.
    int s = FrameSlot(), added = 0;
    for (int k = 0; k < maxSlots && k < VIEW_HISTORY; k++) {
        int i = (s - k) & (VIEW_HISTORY - 1);
        if (k != 0 && view->historyTicks[i] == 0)
            continue;
        visit(i, k + 1);
        added++;
        if (HistoryAge(view->historyTicks[i]) >= window)
            break;
    }
    return added;
}

// Runs the same walk with a visitor that does nothing, so the count follows the same window and
// skipping rules as the averages.
int CameraHistorySamples(const ViewData *view, uint32_t window, int maxSlots)
{
    return WalkHistory(view, window, maxSlots, [](int, int) {});
}

// The summed direction vectors kept in the history's position rows.
static RwV3d SumHistoryDirections(const ViewData *view, uint32_t window, int *count)
{
    // Walks one slot fewer than the history holds, which leaves the oldest slot out of the sum.
    RwV3d sum = {0.0f, 0.0f, 0.0f};
    *count = WalkHistory(view, window, VIEW_HISTORY - 1, [&](int i, int) { RwV3dAdd(&sum, &sum, &view->history[i].pos); });
    return sum;
}

// Moves the camera from desired toward target by the sight ring's pull-in:
// a wall on the line draws it in, at most maxPull of the way.
static void PullIn(ViewData *view, int ring, const RwV3d *target, const RwV3d *desired, float maxPull, RwV3d *out)
{
    // The result is read back from view->hitFraction, where 0 is taken as nothing hit.
    CameraLineOfSight(target, desired, view);
    // The factor 1.1 softens the pull. A steady hit at 0.5 is stored as 0.55, giving a pull of
    // 0.45 and a camera 55 percent of the way from target to desired. A hit at 0.95 is stored as
    // 1.045, which the lower clamp turns into no pull.
    CameraRingPush(ring, view->hitFraction != 0.0f ? view->hitFraction * 1.1f : 1.0f);
    // Averaging over 750 ticks, a quarter of a second, makes the camera glide in and out instead
    // of jumping when a wall crosses the line for a frame.
    float pull = 1.0f - CameraRingMean(ring, 750);
    if (pull > maxPull)
        pull = maxPull;
    // a hit near the far end counts above 1: never push the camera past desired
    if (pull < 0.0f)
        pull = 0.0f;
    // The part of the line to give up, measured from the desired end. With maxPull 0.6 the camera
    // keeps at least 40 percent of its distance to the target.
    RwV3d back;
    RwV3dSub(&back, desired, target);
    RwV3dScale(&back, &back, pull);
    RwV3dSub(out, desired, &back);
}

// extraPitch after the frame's climb: the base look is the climb, when up.
static float ChaseLook(ViewData *view, float elevation, int rising, int falling)
{
    // The flags describe extraPitch, not the racer: falling lowers it by one degree per call and
    // wins over rising, which raises it by one. With neither set it holds. A frame that points
    // downhill adds nothing to the look.
    float base = elevation >= 0.0f ? elevation : 0.0f;
    if (falling)
        view->extraPitch -= 1.0f;
    else if (rising)
        view->extraPitch += 1.0f;
    view->extraPitch = Clamp(view->extraPitch, 0.0f, 32.0f);
    return base + view->extraPitch;
}

// Null also when the racer's vehicle has no root frame, since the kart placements read that
// frame's matrix.
static Vehicle *FollowedVehicle(ViewData *view)
{
    int r = FollowedRacer(view);
    return r >= 0 && Vehicles[r].rootFrame ? &Vehicles[r] : nullptr;
}

// ---------------------------------------------------------------- averaged frames

void CameraAverageKartFrame(ViewData *view, uint32_t window)
{
    // Must run before the kart placements. It leaves the smoothed kart frame in the camera, and
    // they move and turn the camera starting from there.
    Vehicle *vehicle = FollowedVehicle(view);
    if (!vehicle)
        return;
    int s = FrameSlot();
    StampHistory(view, s);
    RwMatrix m = *RwFrameGetMatrix(vehicle->rootFrame);
    // Rebuilds the squash factor from resetScale so the up axis can be stretched back: 1 gives 1
    // and 0.45 gives 0.5, which doubles up. The test below avoids dividing by a factor at or near
    // 0, reached at resetScale -0.1.
    float k = 1.0f - (1.0f - vehicle->resetScale) / 1.1f;
    if (k > 1e-3f)
        RwV3dScale(&m.up, &m.up, 1.0f / k);   // the reset sequence squashes the kart
    // Stored after the stretch, so squashed axes do not enter this or later averages.
    view->history[s] = m;
    RwMatrix sum;
    memset(&sum, 0, sizeof(sum));
    int n = WalkHistory(view, window, VIEW_HISTORY, [&](int i, int) { AddAxes(&sum, &view->history[i], 1.0f); });
    RwV3dScale(&sum.right, &sum.right, 1.0f / (float)n);
    RwV3dScale(&sum.up, &sum.up, 1.0f / (float)n);
    RwV3dScale(&sum.at, &sum.at, 1.0f / (float)n);
    OrthonormalAverage(&view->averagedFrame, &sum, &m);
    // Only the rotation is smoothed. The position is the newest one, so the camera does not trail
    // behind a fast kart.
    view->averagedFrame.pos = m.pos;
    SetCameraMatrix(view, &view->averagedFrame);
}

// Where the trackside camera looks from for an ant: between the two edges of
// the track by its lateral distances, along the lap between its node and the
// next. 0 when the course has no track nodes there.
static int TracksidePoint(const Ant *ant, RwV3d *q)
{
    const TrackState *track = &ant->trackState;
    const Course *course = CurrentCourse;
    // Written as a negated range test so that a NaN lap position is rejected as well.
    if (!course || !(track->pp >= 0.0f && track->pp < (float)COURSE_AI_POLYGONS))
        return 0;
    // Shifted by half a node so that the blend runs from one node's middle to the next. A pp of
    // 7.75 gives node 7 with f 0.25, and 7.25 gives node 6 with f 0.75.
    float along = track->pp - 0.5f;
    int n = (int)floorf(along);
    float f = along - (float)n;
    if (n < 0) {
        n = 0;   // the first half of the start node: stand at its start
        f = 0.0f;
    }
    // Without a next node both ends are the same node, so the point does not move along the lap
    // there.
    int m = NextLapNode(n, 0);
    if (m < 0)
        m = n;
    int count = course->aiPolygonCount < COURSE_AI_POLYGONS ? course->aiPolygonCount : COURSE_AI_POLYGONS;
    if (n >= count || m >= count)
        return 0;
    // w is the weight of corner 0 against corner 2. With a = 1 and b = 3 it is 0.25, so the point
    // lies three quarters of the way toward corner 2. A negative distance counts as fully on that
    // side.
    float a = track->sideDistance2, b = track->sideDistance0, w;
    if (a < 0.0f)
        w = 0.0f;
    else if (b < 0.0f)
        w = 1.0f;
    else
        w = a + b != 0.0f ? a / (a + b) : 0.5f;   // on both edges at once: the middle
    // Keeps the point at least a fifth of the track's width away from either edge.
    w = Clamp(w, 0.2f, 0.8f);
    const float(*c0)[3] = course->aiCorners[0], (*c2)[3] = course->aiCorners[2];
    float pnx = c0[n][0] * w + c2[n][0] * (1.0f - w), pnz = c0[n][2] * w + c2[n][2] * (1.0f - w);
    float pmx = c0[m][0] * w + c2[m][0] * (1.0f - w), pmz = c0[m][2] * w + c2[m][2] * (1.0f - w);
    // The height comes from the ant, not from the track corners; only x and z are interpolated.
    const RwV3d *at = &AntCurrentPose((Ant *)ant)->pos;
    *q = {(1.0f - f) * pnx + f * pmx, at->y + 0.5f, (1.0f - f) * pnz + f * pmz};
    return 1;
}

// Mixes a look from the trackside into the averaged frame, by a weight that falls from 1 to 0 as
// tracksideTimer runs down from 3000. At 750 ticks left, a quarter of the trackside frame remains.
static void TracksideBlend(ViewData *view, const Ant *ant)
{
    RwV3d q;
    if (!TracksidePoint(ant, &q))
        return;
    RwMatrix averaged;
    RwFrame *frame = CameraFrame(view);
    if (!frame)
        return;
    // Copied before LookFrom, which replaces the camera frame that the blend still needs.
    averaged = *RwFrameGetMatrix(frame);
    const RwV3d *at = &AntCurrentPose((Ant *)ant)->pos;
    RwV3d d;
    RwV3dSub(&d, &q, at);
    if (RwV3dNormalize(&d, &d) == 0.0f)
        return;   // the point is on the ant: no direction to stand off along
    // Only the direction to the trackside point is used: the camera stands 0.3 from the ant's
    // position on that side and looks at a point 0.5 above it.
    RwV3dScale(&d, &d, 0.3f);
    RwV3d from, target = {at->x, at->y + 0.5f, at->z};
    RwV3dAdd(&from, at, &d);
    LookFrom(view, &from, &target, 1.6f);
    RwMatrix blend;
    BlendMatrices(&blend, RwFrameGetMatrix(frame), &averaged, view->tracksideTimer / 3000.0f);
    SetCameraMatrix(view, &blend);
}

// The counterpart of CameraAverageKartFrame for ants, with the same duty to run before placements
// that start from the camera's frame. It visits at most 30 slots.
void CameraAverageAntFrame(ViewData *view, uint32_t window)
{
    int r = FollowedRacer(view);
    if (r < 0)
        return;
    Ant *ant = &Ants[r];
    int s = FrameSlot();
    StampHistory(view, s);
    const RwMatrix *pose = AntCurrentPose(ant);
    view->history[s] = *pose;
    RwMatrix sum;
    memset(&sum, 0, sizeof(sum));
    // The sum of the weights. Three stamped neighbouring samples weigh 1, 2 and 3 and are divided
    // by 6, which makes the frame follow a turn more slowly than a plain mean.
    float divisor = 0.0f;
    // older samples weigh more
    WalkHistory(view, window, 30, [&](int i, int k) {
        AddAxes(&sum, &view->history[i], (float)k);
        divisor += (float)k;
    });
    RwV3dScale(&sum.right, &sum.right, 1.0f / divisor);
    RwV3dScale(&sum.up, &sum.up, 1.0f / divisor);
    RwV3dScale(&sum.at, &sum.at, 1.0f / divisor);
    OrthonormalAverage(&view->averagedFrame, &sum, pose);
    view->averagedFrame.pos = pose->pos;
    SetCameraMatrix(view, &view->averagedFrame);
    // Runs last because it blends with the averaged frame just placed in the camera.
    if (view->tracksideTimer != 0.0f && view->mode != 2 && view->mode != 3)
        TracksideBlend(view, ant);
}

// ---------------------------------------------------------------- kart placements

float FlyingPitchFactor(float clearance, int courseId, int mode)
{
    // Simplifies to 10 - 2 x clearance. The result is 1 from a clearance of 5 upward, 0.5 at 4,
    // and 0 at 3 or less.
    float g = 2.0f * (6.0f - clearance) - 2.0f;
    // On this course the clearance has no influence outside mode 1: the factor stays 1.
    if (courseId == 31 && mode != 1)
        g = 0.0f;
    if (g < 0.0f)
        g = 0.0f;
    float h = 4.0f - g;
    return (h > 0.0f ? h : 0.0f) / 4.0f;
}

// Expects the averaged kart frame in the camera. Rig 0 uses the near settings, which slide toward
// the far ones during a pull-back; another rig uses the far ones outright.
void CameraKartChase(ViewData *view, int rig)
{
    Vehicle *vehicle = FollowedVehicle(view);
    RwFrame *frame = CameraFrame(view);
    if (!vehicle || !frame)
        return;
    float t = PullBackWeight(view->pullBackTimer);
    // Three pairs, near value then far value: distance, pitch and look.
    const float *c = vehicle->chaseCamera;
    float nearDistance = c[0] + (c[1] - c[0]) * t;
    float nearPitch = c[2] + (c[3] - c[2]) * t;
    float nearLook = c[4] + (c[5] - c[4]) * t;
    float farDistance = c[1], farPitch = c[3], farLook = c[5];
    int flying = vehicle->vehicleClass < 128.0f;
    if (flying) {
        int course = CurrentCourse ? CurrentCourse->courseId : 0;
        CameraRingPush(RING_KART_HEIGHT,
                       FlyingPitchFactor(vehicle->chassisShadow.ceilingDistance, course, view->mode));
        // Averaged over one second of ticks, so a ceiling that comes and goes does not make the
        // camera bob.
        float h = CameraRingMean(RING_KART_HEIGHT, 3000);
        nearPitch *= h;
        farPitch *= h;
        farLook *= h;
    }
    float distance = rig ? farDistance : nearDistance;
    float pitch = rig ? farPitch : nearPitch;
    float lookDown = rig ? farLook : nearLook;
    RwMatrix *m = RwFrameGetMatrix(frame);
    // Taken before the frame is moved, as the line of sight has to end at the kart and not at the
    // camera.
    RwV3d target = {m->pos.x, m->pos.y + 0.5f, m->pos.z};
    float elevation, rollAngle;
    FrameTilt(m, &elevation, &rollAngle);
    // Comes on top of ChaseLook's own step, so with rig 0 in the air on a level or climbing frame
    // extraPitch grows by 1.2 per frame until it reaches 32.
    if (elevation >= 0.0f && rig == 0)
        view->extraPitch += 0.2f;
    // A flying vehicle counts as grounded here, otherwise its extra pitch would climb to the limit
    // and stay there.
    float look = ChaseLook(view, elevation, rig == 0, vehicle->wheelsOnGround != 0.0f || flying);
    float a = (pitch + look) * CHASE_RADIANS_PER_DEGREE;
    // An offset in the kart's own axes. With an angle of 30 degrees and a distance of 2 it is (0,
    // 1, -1.73): up and behind.
    RwV3d offset = {0.0f, sinf(a) * distance, -cosf(a) * distance};
    // Moved first and turned afterwards. In the other order the offset would follow the turned
    // axes and the camera would end up elsewhere.
    RwMatrixTranslate(m, &offset, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &X_AXIS, lookDown + look, rwCOMBINEPRECONCAT);
    // rollAngle is the negative of the frame's tilt, so this takes back three quarters of it: a
    // kart leaning 20 degrees leaves the view leaning about 5.
    RwMatrixRotate(m, &Z_AXIS, rollAngle * 0.75f, rwCOMBINEPRECONCAT);
    RwMatrixOrthoNormalize(m, m);
    RwV3d desired = m->pos, position;
    PullIn(view, RING_KART_SIGHT, &target, &desired, 0.6f, &position);
    // The extra step back along forward, scaled by the pull-back weight, comes after the
    // line-of-sight test and is not shortened by walls.
    RwV3d back = {vehicle->forward[0] * t, vehicle->forward[1] * t, vehicle->forward[2] * t};
    RwV3dSub(&position, &position, &back);
    m->pos = position;
    view->position = position;
    // The matrix was edited in place, so RenderWare has to be told that the frame changed before
    // the camera will pick it up.
    RwFrameUpdateObjects(frame);
}

// The offset is added to the ant's seat position; the angles are in degrees.
struct SeatRow {
    RwV3d offset;
    float angleX, angleY;
};

// The third row looks backwards. Its z of -1.4 is applied after the half turn, so it points toward
// the kart's front.
static const SeatRow driverRows[3] = {
    {{0.0f, 0.6f, -0.6f}, 1.0f, 0.0f},
    {{0.0f, 0.35f, 0.275f}, 0.5f, 0.0f},
    {{0.0f, 0.6f, -1.4f}, -3.0f, 180.0f},
};

// Turns the frame by the row's angles and the damped roll, then moves it in its own axes.
static void PlaceInOwnAxes(RwMatrix *m, float angleX, float angleY, float rollFactor, const RwV3d *offset)
{
    float elevation, rollAngle;
    // Read before the rotations, because they change the right axis that the roll is measured
    // from.
    FrameTilt(m, &elevation, &rollAngle);
    RwMatrixRotate(m, &X_AXIS, angleX, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Y_AXIS, angleY, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Z_AXIS, rollAngle * rollFactor, rwCOMBINEPRECONCAT);
    // Follows the rotations, so the offset runs along the turned axes. CameraFixedOffsetView does
    // it the other way round, and its table values cannot be swapped with these.
    RwMatrixTranslate(m, offset, rwCOMBINEPRECONCAT);
    RwMatrixOrthoNormalize(m, m);
}

void CameraDriverView(ViewData *view, int row)
{
    Vehicle *vehicle = FollowedVehicle(view);
    RwFrame *frame = CameraFrame(view);
    if (!vehicle || !frame || row < 0 || row > 2)
        return;
    const SeatRow &q = driverRows[row];
    const float *seat = Ants[view->followedRacer].seat;
    RwV3d offset = {seat[0] + q.offset.x, seat[1] + q.offset.y, seat[2] + q.offset.z};
    RwMatrix *m = RwFrameGetMatrix(frame);
    PlaceInOwnAxes(m, q.angleX, q.angleY, 0.25f, &offset);
    float t = PullBackWeight(view->pullBackTimer);
    // Outside a pull-back the seat view is used as it stands. During one, t weighs the far chase
    // view and 1 - t the seat view.
    if (t != 0.0f) {
        // widen toward the far chase camera, which starts from the smoothed frame
        RwMatrix driver = *m;
        // The seat placement has already moved the frame, and CameraKartChase would otherwise
        // build its offset on top of that.
        SetCameraMatrix(view, &view->averagedFrame);
        CameraKartChase(view, 1);
        m = RwFrameGetMatrix(frame);
        BlendMatrices(m, m, &driver, t);
    }
    // Written again because CameraKartChase stored the far camera's position, not the blended one.
    view->position = m->pos;
    RwFrameUpdateObjects(frame);
}

// Two sets of offsets, for riding and for on foot, that share the same angles.
struct FixedRow {
    float distance, lift, side;
    float footDistance, footLift, footSide;
    float angleX, angleY;
};

static const FixedRow fixedRows[5] = {
    {0.0f, 2.5f, 0.0f, 0.0f, 1.0f, 0.0f, 90.0f, 0.0f},      // overhead
    {0.0f, 0.5f, 1.5f, 0.0f, 0.25f, 0.8f, 0.0f, -90.0f},    // right side
    {0.0f, 0.5f, -1.5f, 0.0f, 0.25f, -0.8f, 0.0f, 90.0f},   // left side
    {-1.5f, 0.5f, 0.0f, -0.8f, 0.35f, 0.0f, 0.0f, 180.0f},  // front
    {2.0f, 0.5f, 0.0f, 0.8f, 0.35f, 0.0f, 0.0f, 0.0f},      // behind
};

// Moves from the averaged frame that PlaceByMode puts in the camera just before, with a short
// window so that the view stays close to the racer's real attitude.
void CameraFixedOffsetView(ViewData *view, int row, int onFoot)
{
    RwFrame *frame = CameraFrame(view);
    if (FollowedRacer(view) < 0 || !frame || row < 0 || row > 4)
        return;
    if (!onFoot && !FollowedVehicle(view))
        return;
    const FixedRow &q = fixedRows[row];
    // distance counts backwards, so it is negated for the z axis: the front row's -1.5 becomes 1.5
    // ahead.
    RwV3d offset = onFoot ? RwV3d{q.footSide, q.footLift, -q.footDistance} : RwV3d{q.side, q.lift, -q.distance};
    RwMatrix *m = RwFrameGetMatrix(frame);
    // moved in the frame's own axes, then turned where it stands
    float elevation, rollAngle;
    FrameTilt(m, &elevation, &rollAngle);
    RwMatrixTranslate(m, &offset, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &X_AXIS, q.angleX, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Y_AXIS, q.angleY, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Z_AXIS, rollAngle * 0.75f, rwCOMBINEPRECONCAT);
    RwMatrixOrthoNormalize(m, m);
    // these cameras are never pulled in: their ring holds 1
    CameraRingPush(RING_FIXED_SIGHT, 1.0f);
    view->position = m->pos;
    RwFrameUpdateObjects(frame);
}

// ---------------------------------------------------------------- on-foot placements

void CameraAntTrail(ViewData *view, float factor, uint32_t window)
{
    int r = FollowedRacer(view);
    if (r < 0)
        return;
    Ant *ant = &Ants[r];
    float t = PullBackWeight(view->pullBackTimer);
    // Slides from the mode's own factor to 1.5 with the pull-back weight: a factor of 0.6 at
    // weight 0.5 gives 1.05.
    float k = (1.5f - factor) * t + factor;
    int s = FrameSlot();
    StampHistory(view, s);
    // The position row holds a direction here, not a place. SumHistoryDirections relies on that.
    view->history[s].pos = {ant->previousForward[0], ant->previousForward[1], ant->previousForward[2]};
    int n;
    RwV3d mean = SumHistoryDirections(view, window, &n);
    // The mean is not brought back to unit length. While the ant turns, the directions partly
    // cancel and the camera moves closer than k.
    RwV3dScale(&mean, &mean, k / (float)n);
    // The mean is subtracted from the target, so lowering its y raises the camera: a k of 1.5
    // lifts it by 0.5.
    if (k > 1.0f)
        mean.y -= k - 1.0f;
    // An exact match that holds only for the 0.6 factor with no pull-back under way, since at
    // weight 0 the formula returns the factor unchanged. The 0.2 lift ends as soon as a pull-back
    // starts.
    if (k == 0.6f)
        mean.y -= 0.2f;
    const RwV3d *at = &AntCurrentPose(ant)->pos;
    RwV3d target = {at->x, at->y + 0.5f, at->z}, desired, position;
    RwV3dSub(&desired, &target, &mean);
    PullIn(view, RING_TRAIL_SIGHT, &target, &desired, 0.6f, &position);
    LookFrom(view, &position, &target, 1.6f);
}

// Starts from the averaged ant frame and looks back at the ant from in front. The second parameter
// is not used.
void CameraAntChase(ViewData *view, int)
{
    int r = FollowedRacer(view);
    RwFrame *frame = CameraFrame(view);
    if (r < 0 || !frame)
        return;
    const Ant *ant = &Ants[r];
    RwMatrix *m = RwFrameGetMatrix(frame);
    RwV3d lift;
    RwV3dScale(&lift, &m->up, 0.4f);
    RwV3dAdd(&m->pos, &m->pos, &lift);
    RwV3d target = {m->pos.x, m->pos.y + 0.5f, m->pos.z};
    float elevation, rollAngle;
    FrameTilt(m, &elevation, &rollAngle);
    // Rising is passed as 0, so extraPitch can only hold or shrink here: it shrinks while the feet
    // are down and no jump runs.
    float look = ChaseLook(view, elevation, 0, ant->feetOnGround != 0.0f && ant->jumpTicks == 0.0f);
    float a = (-15.0f + look) * CHASE_RADIANS_PER_DEGREE;
    // The distance is negative, which puts the camera ahead. With look 0 the angle is -15 degrees
    // and the offset about (0, 0.19, 0.72); the half turn below then faces it back at the ant.
    RwV3d offset = {0.0f, sinf(a) * -0.75f, -cosf(a) * -0.75f};
    RwMatrixTranslate(m, &offset, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &X_AXIS, look, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Y_AXIS, 180.0f, rwCOMBINEPRECONCAT);
    RwMatrixRotate(m, &Z_AXIS, rollAngle * 0.75f, rwCOMBINEPRECONCAT);
    RwMatrixOrthoNormalize(m, m);
    RwV3d desired = m->pos;
    // Up to three quarters of the distance may be given up. desired is a copy, so writing the
    // result straight into the frame's position is fine.
    PullIn(view, RING_ANT_CHASE_SIGHT, &target, &desired, 0.75f, &m->pos);
    view->position = m->pos;
    RwFrameUpdateObjects(frame);
}

// distance is how far back along the view direction the camera stands, dropY tilts that direction
// down, and lift raises the camera.
struct DirectionRow {
    float distance, dropY, lift;
};

static const DirectionRow directionRows[3] = {{1.0f, 0.25f, 0.5f}, {2.0f, 0.5f, 1.5f}, {0.35f, 0.2f, 0.45f}};

void CameraAntDirectionView(ViewData *view, int e)
{
    int r = FollowedRacer(view);
    if (r < 0)
        return;
    const Ant *ant = &Ants[r];
    int row = e == CAMERA_REAR ? 0 : view->mode;
    if (row == 3)
        row = 1;   // mode 3 is the far camera again
    // Modes without a row of their own, such as the TV camera's, are clamped into the table.
    row = row < 0 ? 0 : (row > 2 ? 2 : row);
    int s = FrameSlot();
    StampHistory(view, s);
    const float *slope = ant->slopeDirection, *velocity = ant->velocity;
    // The tests from here on run from weakest to strongest, and later ones override earlier ones.
    // Fast, unbraked movement follows the velocity; otherwise the slope direction is used.
    const float *d = ant->speed > 1000.0f && ant->brakeTicks == 0.0f ? velocity : slope;
    if (ant->bonkTicks != 0.0f)
        d = slope;
    if (ant->jumpTicks != 0.0f) {
        // In a jump the velocity counts once it is longer than 10 (squared length above 100), even
        // after a bonk. Below that its direction means little and the slope direction stands in.
        float v2 = velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
        d = v2 > 100.0f ? velocity : slope;
    }
    if (ant->resetState != 0)
        d = slope;
    float sign = e == CAMERA_REAR ? -1.0f : 1.0f;
    RwV3d direction = {d[0] * sign, d[1] * sign, d[2] * sign};
    // Normalised so that each sample weighs the same in the sum, whatever the speed.
    RwV3dNormalize(&direction, &direction);
    view->history[s].pos = direction;
    int n;
    RwV3d sum = SumHistoryDirections(view, 1800000u, &n);
    // directions that cancel out (or none at all) leave the camera where it is
    if (RwV3dNormalize(&sum, &sum) == 0.0f)
        return;
    const DirectionRow &q = directionRows[row];
    // For row 0 and a level direction (0, 0, 1) this gives about (0, -0.24, 0.97) after
    // normalising, which places the camera 0.74 above and 0.97 behind the ant.
    sum.y -= q.dropY;
    if (RwV3dNormalize(&sum, &sum) == 0.0f)
        return;
    const RwV3d *at = &AntCurrentPose((Ant *)ant)->pos;
    RwV3d position = {at->x - sum.x * q.distance, at->y + q.lift - sum.y * q.distance, at->z - sum.z * q.distance};
    RwV3d target;
    // The target is one unit ahead along the view direction rather than the ant itself, so the ant
    // need not sit in the middle of the picture.
    RwV3dAdd(&target, &position, &sum);
    LookFrom(view, &position, &target, 1.6f);
}

// ---------------------------------------------------------------- TV, free and presets

static void CourseOrigin(RwV3d *p)
{
    if (!CurrentCourse)
        return;
    p->x += CurrentCourse->worldOrigin[0];
    p->y += CurrentCourse->worldOrigin[1];
    p->z += CurrentCourse->worldOrigin[2];
}

// Converting a float outside int's range is undefined in C++, so far-off values and NaN become -1
// first.
static int TruncatedLapPosition(float pp)
{
    if (!(pp > -1.0e6f && pp < 1.0e6f))
        return -1;
    return (int)pp;
}

static void PlaceTv(ViewData *view)
{
    int r = FollowedRacer(view);
    if (r < 0)
        return;
    int riding = Ants[r].inVehicle;
    const RwV3d *at = riding ? &VehicleCurrentPose(&Vehicles[r])->pos : &AntCurrentPose(&Ants[r])->pos;
    // The pose and the lap position must come from the same body, the vehicle while riding and the
    // ant on foot.
    const TrackState *track = riding ? &Vehicles[r].trackState : &Ants[r].trackState;
    RwV3d target = {at->x, at->y + 0.5f, at->z};
    // Has to come before CurrentTvZone is read, so that the zone fits the racer's present lap
    // position.
    PickTvCameraZone(TruncatedLapPosition(track->pp));
    const TvCameraZone *zone = &TvZones[CurrentTvZone];
    RwV3d position = {zone->position[0], zone->position[1], zone->position[2]};
    // Zone positions are stored relative to the course's world origin.
    CourseOrigin(&position);
    RwV3d d;
    RwV3dSub(&d, &target, &position);
    float length = RwV3dLength(&d);
    float zoom = view->zoom;
    if (length != 0.0f) {
        // Falls as the distance grows, within the zone's limits: a numerator of 20 gives 2 at
        // distance 10 and 0.5 at distance 40. At distance 0 the old zoom stays.
        zoom = zone->zoomNumerator / length;
        if (zoom < zone->zoomMin)
            zoom = zone->zoomMin;
        if (zoom > zone->zoomMax)
            zoom = zone->zoomMax;
    }
    LookFrom(view, &position, &target, zoom);
}

// Flown with the second control record, whichever view it is shown in.
static void PlaceFree(ViewData *view)
{
    const ControlRecord *c = &ControlRecords[1];
    // Taken before the movement below, so a step forward or back shows one frame later, while
    // turning shows at once.
    view->position = freePosition;
    view->zoom = freeZoom;
    // The first 64 steps are a dead zone. A reading of 192 turns by one degree per frame, so the
    // speed depends on the frame rate.
    if (c->left > 64)
        freeYaw += (float)(c->left - 64) / 128.0f;
    if (c->right > 64)
        freeYaw -= (float)(c->right - 64) / 128.0f;
    view->yaw = freeYaw;
    if (c->up > 64)
        freePitch -= (float)(c->up - 64) / 128.0f;
    if (c->down > 64)
        freePitch += (float)(c->down - 64) / 128.0f;
    view->pitch = 360.0f - freePitch;
    float yaw = view->yaw / DEGREES_PER_RADIAN, pitch = view->pitch / DEGREES_PER_RADIAN;
    // The same convention as CameraAnglesTowards: yaw 0 along +z, and a positive pitch points
    // down.
    RwV3d forward = {sinf(yaw) * cosf(pitch), -sinf(pitch), cosf(yaw) * cosf(pitch)}, step;
    if (c->accelerate > 48) {
        RwV3dScale(&step, &forward, (float)c->accelerate / 256.0f);
        RwV3dAdd(&freePosition, &freePosition, &step);
    }
    if (c->brake > 48) {
        RwV3dScale(&step, &forward, (float)c->brake / 256.0f);
        RwV3dSub(&freePosition, &freePosition, &step);
    }
    if (c->fire)
        freeZoom *= 1.01f;
    if (c->camera)
        freeZoom *= 0.99f;
    CameraUpdateFrame(view);
}

struct Preset {
    RwV3d position;
    float pitch, yaw;
};

static const Preset presets[3] = {
    {{51.1f, 1.9f, -124.2f}, 3.8f, 35.2f},
    {{26.3f, 4.2f, -89.4f}, 7.3f, 237.1f},
    {{18.5f, 0.9f, -37.5f}, 0.0f, 209.9f},
};

static void PlacePreset(ViewData *view, int e)
{
    // e must lie in the preset range, which PlaceByMode checks before calling; the table has no
    // other guard.
    const Preset &p = presets[e - CAMERA_PRESET_FIRST];
    view->position = p.position;
    CourseOrigin(&view->position);
    view->pitch = p.pitch;
    view->yaw = p.yaw;
    view->roll = 0.0f;
    CameraUpdateFrame(view);
}

// ---------------------------------------------------------------- the frame's update

enum { FAMILY_KART, FAMILY_FOOT, FAMILY_SIMPLE };

// The racer-following modes 0 to 4: how karts and ants on foot in the normal
// control place their cameras (the simple control always takes the direction view).
struct FollowMode {
    // Measured against LastFrameTick differences, not the sim ticks that the rings use.
    uint32_t kartWindow;     // clock ticks of the kart's averaged frame
    float kartZoom;
    int kartChaseRig;        // the chase rig, or -1 for the driver's seat ...
    int kartSeatRow;         // ... in this row
    float trailFactor;       // 0: the rear chase on the averaged ant frame instead
    uint32_t footWindow;
};

static const FollowMode followModes[5] = {
    {1800000u, 1.6f, 0, 0, 1.0f, 900000u},
    {1800000u, 1.6f, 1, 0, 1.5f, 900000u},
    {480000u, 1.6f, -1, 0, 0.6f, 10000u},
    {1800000u, 1.6f, 1, 0, 1.5f, 900000u},   // as 1: no control selects it
    {240000u, 1.0f, -1, 2, 0.0f, 1800000u},
};

static void PlaceFollowing(ViewData *view, int e, int family)
{
    const FollowMode &m = followModes[e];
    if (family == FAMILY_KART) {
        CameraAverageKartFrame(view, m.kartWindow);
        view->zoom = m.kartZoom;
        if (m.kartChaseRig >= 0)
            CameraKartChase(view, m.kartChaseRig);
        else
            CameraDriverView(view, m.kartSeatRow);
    } else if (family == FAMILY_FOOT) {
        // The factor doubles as a switch, so a trail mode cannot have a factor of 0.
        if (m.trailFactor != 0.0f) {
            CameraAntTrail(view, m.trailFactor, m.footWindow);
        } else {
            // CameraAntChase reads its starting pose from the camera's frame, so the average has
            // to be placed first.
            CameraAverageAntFrame(view, m.footWindow);
            view->zoom = 1.6f;
            CameraAntChase(view, CAMERA_REAR);
        }
    } else {
        // The simple control ignores the table; the direction view picks its own row from e and
        // view->mode.
        CameraAntDirectionView(view, e);
    }
}

static void PlaceByMode(ViewData *view, int e, int family)
{
    switch (e) {
    case CAMERA_NEAR_CHASE:
    case CAMERA_FAR_CHASE:
    case CAMERA_DRIVER:
    case 3:
    case CAMERA_REAR:
        PlaceFollowing(view, e, family);
        break;
    case CAMERA_TV:
        PlaceTv(view);
        break;
    case CAMERA_FREE:
        PlaceFree(view);
        break;
    // A mode outside both ranges places nothing, and the camera keeps its last frame.
    default:
        if (e >= CAMERA_FIXED_FIRST && e <= CAMERA_FIXED_LAST) {
            if (family == FAMILY_KART)
                CameraAverageKartFrame(view, 5000u);
            else
                CameraAverageAntFrame(view, 5000u);
            view->zoom = 1.6f;
            CameraFixedOffsetView(view, e - CAMERA_FIXED_FIRST, family != FAMILY_KART);
        } else if (e >= CAMERA_PRESET_FIRST && e <= CAMERA_PRESET_LAST) {
            PlacePreset(view, e);
        }
        break;
    }
}

// Must follow the placement, since it turns the finished frame about its own view axis. The roll
// itself is still updated when the view has no camera frame.
static void ApplyRoll(ViewData *view)
{
    int r = FollowedRacer(view);
    RwFrame *frame = CameraFrame(view);
    if (r < 0)
        return;
    const ControlRecord *c = &ControlRecords[r];
    if (c->right > 48)
        CameraRoll -= 80.0f * FrameSeconds;
    if (c->left > 48)
        CameraRoll += 80.0f * FrameSeconds;
    // Settling also works against a held key, so the net rate is 80 - 40 = 40 degrees per second.
    float settle = 40.0f * FrameSeconds;
    // Stops at exactly 0 when the remaining roll is smaller than one step, so the view does not
    // swing around level.
    if (CameraRoll > 0.0f)
        CameraRoll = CameraRoll > settle ? CameraRoll - settle : 0.0f;
    else if (CameraRoll < 0.0f)
        CameraRoll = CameraRoll < -settle ? CameraRoll + settle : 0.0f;
    CameraRoll = isfinite(CameraRoll) ? fmodf(CameraRoll, 360.0f) : 0.0f;
    if (!frame)
        return;
    RwFrameRotate(frame, &Z_AXIS, CameraRoll, rwCOMBINEPRECONCAT);
    RwFrameUpdateObjects(frame);
}

static int IsDemoType(int type) { return type == 28 || type == 48 || type == 68 || type == 88; }

// Returns the mode for this frame, which may differ from view->mode: a held reverse button changes
// only the result, so releasing it restores the former view.
int CameraChooseMode(ViewData *view, int p)
{
    p = p < 0 ? 0 : (p >= VIEW_COUNT_MAX ? VIEW_COUNT_MAX - 1 : p);
    if (CONTROL_NEW(p, camera)) {
        view->mode += 1;
        // The camera button cycles through modes 0, 1 and 2; mode 3 is stepped over.
        if (view->mode == 3)
            view->mode = 0;
        view->chosenMode = view->mode;
    }
    if (RaceOver)
        view->mode = CAMERA_TV;
    int e = view->mode;
    if (!IsDemoType(GameType)) {
        if (ControlRecords[p].reverseCamera)
            e = CAMERA_REAR;
        // Comes after the reverse test, so the end of the race overrides a held reverse button.
        if (RaceOver || GameType == 255)
            e = CAMERA_TV;
    }
    // While racer 0 is on foot in mode 1 the TV camera is replaced by the rear view. The stored
    // mode becomes the near chase.
    if (e == CAMERA_TV && !Ants[0].inVehicle && Ants[0].mode == 1) {
        view->mode = CAMERA_NEAR_CHASE;
        e = CAMERA_REAR;
    }
    return e;
}

void UpdateViewCamera(ViewData *view, int p)
{
    if (!view)
        return;
    // a slot of -1 (no racers) or beyond the players names record and slot 0..3
    p = p < 0 ? 0 : (p >= VIEW_COUNT_MAX ? VIEW_COUNT_MAX - 1 : p);
    // Clamped to 3000 as well as 0, which keeps the trackside blend weight between 0 and 1.
    view->tracksideTimer = Clamp(view->tracksideTimer - (float)FrameTime, 0.0f, 3000.0f);
    if (CONTROL_NEW(0, debugKey3)) {
        view->followedRacer += 1;
        if (view->followedRacer >= RacerCount)
            view->followedRacer = 0;
    }
    int e = CameraChooseMode(view, p);
    // A new mode drops the old samples, because the history's position rows hold places in some
    // modes and directions in others.
    if (e != previousMode[p]) {
        memset(view->historyTicks, 0, sizeof(view->historyTicks));
        previousMode[p] = e;
    }
    if (view->pullBackTimer != 0.0f) {
        // Runs at 4 per second, so a pull-back takes about three seconds: a quarter second out,
        // two and a half held and a quarter second back. A timer of 0 means none is running.
        view->pullBackTimer += 4.0f * FrameSeconds;
        if (view->pullBackTimer > 12.0f)
            view->pullBackTimer = 0.0f;
    }
    int r = FollowedRacer(view);
    // Riding or on foot is decided by the player's own ant, while the simple control below is read
    // from the followed racer.
    int family = Ants[p].inVehicle ? FAMILY_KART : FAMILY_FOOT;
    if (family == FAMILY_FOOT && r >= 0 && Ants[r].mode == 1)
        family = FAMILY_SIMPLE;
    PlaceByMode(view, e, family);
    // Follows the placement, which would otherwise overwrite the offset. The post-concatenated
    // translation moves the camera along the parent's axes instead of its own.
    if (view->shakeActive) {
        CameraShakeUpdate(view);
        RwFrame *frame = CameraFrame(view);
        if (frame) {
            RwFrameTranslate(frame, &view->shakeOffset, rwCOMBINEPOSTCONCAT);
            RwFrameUpdateObjects(frame);
        }
    }
    CameraSetViewWindow(view);
    if (CameraRollOption)
        ApplyRoll(view);
}
