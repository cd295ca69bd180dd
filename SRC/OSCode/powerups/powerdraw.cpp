// powerdraw.cpp -- drawing the power-ups in a view: flying and laid ones,
// held smoke bombs and boosts with their sparks, then the pick-up boxes in
// their colours, held shields with their bubble, circling shots and the trap
// dispenser, whose timeline (swing in, four drops, shrink) runs as it is drawn.
#include "powerfire.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/viewdata.h"
#include "course/course.h"
#include "effects/effects.h"
#include "effects/glow.h"
#include "kit.h"

#include <math.h>

// Draws one view's power-ups in two passes that also move some of the game state on. The active
// pass poses projectiles and held bombs and boosts, marks held shields as ready, then hands over
// to the effect and glow calls. The pick-up pass colours and draws the boxes, then shields,
// circling shots and dispensers, and lays the dispensers' traps as it goes. Both passes place a
// model by copying a pose, changing the copy and writing it over the model's frame just before
// rendering.
enum { HELD_SMOKE_EFFECT = 29, SHOTS_PER_RACER = 8, SET_OF_64 = 64 };

// Dispenser timeline in ticks: the four drop windows open at these times.
static const int DropWindowStart[4] = {1000, 3048, 5096, 7144};
// The windows open 2048 ticks apart, in step with the 2048-tick rocking cycle in RunDispenser, so
// each opens at the low point of the rock. The shrink starts with the fourth window and reaches
// zero size 500 ticks later, at 7644.
static const int DROP_WINDOW_TICKS = 1000, DISPENSER_SHRINK_FROM = 7144, DISPENSER_DONE_AFTER = 7644;

static const RwV3d AxisX = {1.0f, 0.0f, 0.0f}, AxisY = {0.0f, 1.0f, 0.0f};

// The shared swings of one call: halo spin and held-item rock, in degrees.
struct Swing {
    // rock goes from about -25 to 25 degrees and spin from -32 to 30; DrawHalo takes a further 10
    // off spin.
    float rock, spin;
};

static Swing Swings(void)
{
    // Folding 0..255 into 0..127 and back makes the rock reverse smoothly instead of jumping;
    // frames 127 and 128 both give 127.
    int t = AnimFrameCount & 255;
    if (t > 127)
        t = 255 - t;
    // the clock reduced before it is made whole, so long runs keep their step
    double ticks = fmod((double)ClockSeconds * 2500.0, 64.0);
    // A negative clock gives 0, so the fold below works on 0..63 in every case.
    int u = ticks < 0.0 ? 0 : (int)ticks & 63;
    if (u > 31)
        u = 63 - u;
    return Swing{sinf((float)(t - 64) / 64.0f) * 30.0f, (float)(u - 16) * 2.0f};
}

// An index outside the set gives null, which Draw ignores, so callers may pass an unchecked slot.
static RpClump *Pick(RpClump *const *set, int count, int n) { return n >= 0 && n < count ? set[n] : nullptr; }

static void Draw(RpClump *clump, const RwMatrix *m)
{
    if (!clump || !clump->frame)
        return;
    // The replace wipes the pose left by the last draw, so one model can serve a racer's held bomb
    // and that racer's flying bombs in the same frame.
    RwFrameTransform(clump->frame, m, rwCOMBINEREPLACE);
    RpClumpRender(clump);
}

static void DrawHalo(int n, const RwMatrix *m, const Swing &swing)
{
    // The tilt goes on a copy, so a caller can go on using its own matrix after the halo is drawn.
    RwMatrix turned = *m;
    RwMatrixRotate(&turned, &AxisX, swing.spin - 10.0f, rwCOMBINEPRECONCAT);
    Draw(Pick(PowerModelsB, SET_OF_64, n), &turned);
}

static void ScaleBy(RwMatrix *m, float s)
{
    RwV3d scale = {s, s, s};
    // Scaling before the matrix's own transform leaves the position alone: the model shrinks about
    // its origin and does not slide towards the world's.
    RwMatrixScale(m, &scale, rwCOMBINEPRECONCAT);
}

static void MoveBy(RwMatrix *m, float x, float y, float z)
{
    // Works on the world position directly, so it gives the same result before or after the
    // rotations and scalings here.
    m->pos.x += x;
    m->pos.y += y;
    m->pos.z += z;
}

// A laid trap's scale over its life: grows in 200 ticks, shrinks over the last 1000.
static float TrapScale(float age, float full)
{
    // With full at 3, age 100 gives 1.5 and age 19500 gives 1.5 again; past 20000 the result is
    // negative, which DrawProjectile turns away.
    float s = full;
    if (age < 200.0f)
        s = full * age / 200.0f;
    else if (age > 19000.0f)
        s = full * (20000.0f - age) / 1000.0f;
    return s;
}

int PowerAnimPhase(int, int) { return AnimFrameCount; }

float PowerWobbleOffset(RwV3d *out, int phase, int racer)
{
    // The 0.8 is not in the output: the caller adds the returned height itself. The sums match
    // HeldAt's, so smoke raised this way sits on the held bomb.
    RwV3d at = PowerHolderPose(racer)->pos;
    // Three unrelated divisors keep the axes out of step; the sway is at most 0.1 sideways and
    // 0.0625 in height.
    double p = phase;
    *out = {at.x + (float)(sin(p / 64.0) / 10.0), at.y - (float)(sin(p / 123.0) / 16.0),
            at.z + (float)(sin(p / 37.0) / 10.0)};
    return 0.8f;
}

// ---------------------------------------------------------------- active

static void DrawProjectile(const Projectile *p, const Swing &swing)
{
    // Each racer owns eight neighbouring model slots, so owner 2 with charge 3 uses slot 19. A
    // slot outside the set draws nothing.
    int n = 8 * p->owner + p->chargeNumber;
    if (n < 0 || n >= SET_OF_64)
        return;
    RwMatrix m = p->poses[p->currentPose & 1];
    // Only this copy is raised. The stored pose keeps the height that the course and racer tests
    // use.
    m.pos.y += p->hoverHeight;
    switch (p->kind) {
    case POWER_SHOT:
        Draw(PowerModelsD[n], &m);
        DrawHalo(n, &m, swing);
        break;
    case POWER_SMOKE_BOMB: {
        // Only the bomb is shrunk: its halo stays full size, as the held
        // bomb's does; shrunk with it the halo would be a speck.
        RwMatrix small = m;
        ScaleBy(&small, 0.05f);
        Draw(Pick(PowerModelsF, 8, p->owner), &small);
        DrawHalo(n, &m, swing);
        break;
    }
    case POWER_TOSS_TRAPS:
    case POWER_DRAG_TRAPS: {
        // Tossed traps grow to three times the model's size, dragged ones to its own size.
        int toss = p->kind == POWER_TOSS_TRAPS;
        float s = TrapScale(p->age, toss ? 3.0f : 1.0f);
        if (!(s > 0.0f))
            break;   // nothing to draw at no size (and no mirror image below it)
        ScaleBy(&m, s);
        Draw(toss ? PowerModelsH[n] : PowerModelsI[n], &m);
        break;
    }
    default:   // the homing shot, and any other shot
        Draw(PowerModelsC[n], &m);
        DrawHalo(n, &m, swing);
        break;
    }
}

// The held item's place: the holder's pose moved by the wobble at this height.
static RwMatrix HeldAt(int racer, double phase, float height)
{
    RwMatrix m = *PowerHolderPose(racer);
    MoveBy(&m, (float)(sin(phase / 64.0) / 10.0), height - (float)(sin(phase / 123.0) / 16.0),
           (float)(sin(phase / 37.0) / 10.0));
    return m;
}

static void DrawHeldSmoke(int r, const Swing &swing)
{
    int phase = PowerAnimPhase(0, r);
    RwMatrix m = HeldAt(r, phase, 0.8f);
    RwMatrixRotate(&m, &AxisY, swing.rock, rwCOMBINEPRECONCAT);
    // Taken after the rock but before the shrink, so the halo swings with the bomb at full size.
    RwMatrix halo = m;
    ScaleBy(&m, 0.05f);
    Draw(PowerModelsF[r], &m);
    DrawHalo(8 * r, &halo, swing);
    RwV3d at;
    float raise = PowerWobbleOffset(&at, phase, r);
    at.y += raise;
    EffectInstance tmpl = {};
    const float *velocity = PowerHolderVelocity(r);
    // Velocities are held times 360, so this turns one into the distance covered this frame: 3600
    // at a sixtieth of a second gives about 0.167.
    float k = FrameSeconds / 360.0f;
    tmpl.velocity = {velocity[0] * k, velocity[1] * k, velocity[2] * k};
    EffectsTriggerEffect(HELD_SMOKE_EFFECT, at, 0.0f, &tmpl);
}

static void DrawHeldBoost(int r, const Swing &swing)
{
    int phase = PowerAnimPhase(0, r);
    RwMatrix m = HeldAt(r, phase, 0.57f);
    const RwMatrix *pose = PowerHolderPose(r);
    RwMatrix halo = m;
    MoveBy(&halo, pose->up.x * 0.25f, pose->up.y * 0.25f, pose->up.z * 0.25f);
    RwMatrixRotate(&halo, &AxisY, swing.rock, rwCOMBINEPRECONCAT);
    RwMatrixRotate(&m, &AxisY, 270.0f + swing.rock, rwCOMBINEPRECONCAT);
    const Ant *ant = &Ants[r];
    // An ant moving backwards gets its booster turned round; Boost uses the same test to push it
    // the other way.
    if (!PowerRacerRides(r) && ant->mode != 0 && ant->forwardBlend == 0.0f) {
        RwMatrixRotate(&m, &AxisY, 180.0f, rwCOMBINEPRECONCAT);
        RwMatrixRotate(&halo, &AxisY, 180.0f, rwCOMBINEPRECONCAT);
    }
    RwV3d spark, side = {-0.175f, 0.0f, 0.0f}, turned;
    float raise = PowerWobbleOffset(&spark, phase, r);
    // The offset must follow the final heading, so it comes after the turns, and it must come
    // before the scaling below, which would halve its 0.175.
    RwV3dTransformVector(&turned, &side, &m);
    spark = {spark.x + turned.x, spark.y + raise + turned.y, spark.z + turned.z};
    ScaleBy(&m, 0.5f);
    Draw(PowerModelsE[r], &m);
    DrawHalo(8 * r, &halo, swing);
    if (RandomFloatRange(0.0f, 1.0f) > 0.2f) {
        PowerEffect tmpl = {};
        const float *velocity = PowerHolderVelocity(r);
        // Unlike the held smoke, this factor is fixed, so the spark's velocity does not depend on
        // the frame time; 22500 becomes about 1.
        tmpl.velocity = {velocity[0] * 0.0000444448f, velocity[1] * 0.0000444448f, velocity[2] * 0.0000444448f};
        PowerSpawnEffect(0, spark, 0.1f, &tmpl);
    }
}

void PowerRenderActive(RwCamera *camera, int view)
{
    Swing swing = Swings();
    for (int i = 0; i < PROJECTILE_COUNT; i++)
        if (Projectiles[i].kind != 0)
            DrawProjectile(&Projectiles[i], swing);
    int racers = RacersInRace();
    for (int r = 0; r < racers; r++) {
        Vehicle *v = &Vehicles[r];
        if (!v->powerWord || !v->powerHeld || !PowerRacerPresent(r))
            continue;
        switch (v->powerWord & 0xFF00) {
        case 0x300:
            // Only 0 is raised, so a running shield is not set back. At 1 the timer stands still
            // until UsePower makes it 2.
            if (v->shieldTimer == 0)
                v->shieldTimer = 1;   // ready: it protects once it runs
            break;
        case 0x400:
            DrawHeldSmoke(r, swing);
            break;
        case 0x200:
            DrawHeldBoost(r, swing);
            break;
        default:
            break;
        }
    }
    // A view number out of range, or a zoom that is not positive, falls back to 1.
    float zoom = view >= 0 && view < VIEW_COUNT_MAX && Views[view].zoom > 0.0f ? Views[view].zoom : 1.0f;
    // Comes after the loops because held boosts may spawn sparks while they are drawn.
    PowerBatchEffects(camera, zoom);
    PowerDrawGlows();
    PowerUpdateEffects();
}

// ---------------------------------------------------------------- boxes

// A fold of the frame count: 0..half and back down.
static int Fold(int value, int half) { return value > half ? 2 * half + 1 - value : value; }

// The box colour: a two-item box cycles; a one-item box shows its word.
static RwRGBA BoxColour(const PowerPickup *box)
{
    if (box->kinds[1] != 0) {
        int c[3];
        for (int k = 0; k < 3; k++) {
            // The channels run at one, two and three times the frame count, so the hue keeps
            // changing. Frame 5 gives 144, 224 and 304, the last cut to 255.
            int level = 16 * Fold(((k + 1) * AnimFrameCount) & 31, 15) + 64;
            c[k] = level > 255 ? 255 : level;
        }
        return RwRGBA{(RwUInt8)c[0], (RwUInt8)c[1], (RwUInt8)c[2], 255};
    }
    // Words without a case here, smoke bombs and shields among them, show grey.
    switch (box->kinds[0]) {
    case POWER_HOMING_SHOT: return RwRGBA{255, 0, 0, 255};
    case POWER_SHOT: return RwRGBA{255, 192, 192, 255};
    case POWER_TOSS_TRAPS: return RwRGBA{0, 255, 0, 255};
    case POWER_DRAG_TRAPS: return RwRGBA{192, 255, 128, 255};
    case POWER_BOOST: return RwRGBA{192, 64, 255, 255};
    default: return RwRGBA{128, 128, 128, 255};
    }
}

static float BoxGrowth(const PowerPickup *box)
{
    // The timer counts down, so appearing has to be turned round: 500 ticks left is 0.75 of full
    // size while appearing but 0.25 while disappearing.
    switch (box->state) {
    case PICKUP_APPEARING: return 1.0f - box->timer / BOX_APPEAR_TICKS;
    case PICKUP_EXPIRING: return box->timer / BOX_APPEAR_TICKS;
    case PICKUP_COLLECTED: return box->timer / BOX_COLLECTED_TICKS;
    default: return 1.0f;
    }
}

static void DrawBox(PowerPickup *box, float pulse, float tilt, RpLight *ambient)
{
    float g = BoxGrowth(box);
    // Written as a negated test so that zero, negative and NaN sizes are all refused.
    if (!(g * pulse > 0.0f) || !box->model || !box->model->frame)
        return;
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    RwV3d at = {box->position[0], box->position[1], box->position[2]};
    RwMatrixTranslate(&m, &at, rwCOMBINEREPLACE);
    // The angle is read from lifetime, so a change of 16200 is a full turn and a box whose
    // lifetime stands still keeps its heading.
    RwMatrixRotate(&m, &AxisY, box->lifetime / 45.0f, rwCOMBINEPRECONCAT);
    RwMatrixRotate(&m, &AxisX, tilt, rwCOMBINEPRECONCAT);
    ScaleBy(&m, g * pulse);
    RwFrameTransform(box->model->frame, &m, rwCOMBINEREPLACE);
    if (GameType >= 50 && GameType <= 69) {
        // Applied on top of the growth and pulse already in the frame, and in the model's own
        // space, so the box stays in place.
        RwV3d small = {0.4f, 0.4f, 0.4f};
        RwFrameScale(box->model->frame, &small, rwCOMBINEPRECONCAT);
    }
    RwRGBA colour = BoxColour(box);
    if (ambient) {
        RwRGBAReal light = {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f};
        RpLightSetColor(ambient, &light);
    }
    // The material takes the colour too, so a box is tinted even when the course has no ambient
    // light.
    ClumpSetMaterialColour(box->model, nullptr, &colour);
    RpClumpRender(box->model);
}

// ---------------------------------------------------------------- held shields, shots, dispensers

static int SmallHeldItems(void) { return GameType >= 50 && GameType <= 89; }

static void DrawShield(int r, const Swing &swing)
{
    const Vehicle *v = &Vehicles[r];
    RwMatrix m = *PowerHolderPose(r);
    const float *forward = PowerHolderForward(r);
    // Keeps the shield about half a unit behind the holder, swaying by 1/64.
    float w = sinf((float)AnimFrameCount / 3.0f) / 64.0f - 0.5f;
    int type = v->vehicleType;
    if (!PowerRacerRides(r)) {
        MoveBy(&m, forward[0] * w, forward[1] * w - 0.125f, forward[2] * w);
    } else if (type == 5 || type == 17 || type == 10 || type == 3) {
        // These vehicle types carry it a further quarter unit back and a quarter unit up.
        float f = w - 0.25f;
        MoveBy(&m, forward[0] * f + m.up.x * 0.25f, forward[1] * f + m.up.y * 0.25f, forward[2] * f + m.up.z * 0.25f);
    } else {
        MoveBy(&m, forward[0] * w, forward[1] * w, forward[2] * w);
    }
    RwV3d up;
    // Read from the holder's unscaled pose, so halving the shield in the small game types does not
    // halve its lift.
    RwV3dTransformVector(&up, &AxisY, PowerHolderPose(r));
    if (SmallHeldItems())
        ScaleBy(&m, 0.5f);
    float lift = sinf((float)AnimFrameCount / 7.0f) / 64.0f + 0.7f;
    MoveBy(&m, up.x * lift, up.y * lift, up.z * lift);
    Draw(PowerModelsA[r], &m);
    DrawHalo(8 * r, &m, swing);
    // ShieldPass brings this to about 0.5 as the shield opens and moves it on again near the end.
    // Past 0.5 it is folded back at double speed, so 0.6 counts as 0.3 and 0.75 as 0.
    float t = v->shieldMorphTime;
    if (t > 0.5f)
        t = (0.75f - t) * 2.0f;
    float a = 1.75f * t / 0.5f;
    // The bubble never goes below its base size: t of 0.4 gives 1.4, while anything under about
    // 0.29 gives 1.
    a = a < 1.0f ? 1.0f : a > 1.75f ? 1.75f : a;
    ScaleBy(&m, 1.5f * a);
    Draw(PowerBugModels[r], &m);
}

static void DrawCirclingShots(int r, const Swing &swing)
{
    const Vehicle *v = &Vehicles[r];
    // Stopping at eight keeps a racer with more charges from drawing with the next racer's models.
    for (int i = 0; i < v->powerHeld && i < SHOTS_PER_RACER; i++) {
        int n = 8 * r + i;
        if (n >= SET_OF_64)
            break;
        double phase = PowerShotPhase(r, i);
        RwMatrix m = *PowerHolderPose(r);
        RwMatrixRotate(&m, &AxisY, (float)(sin(phase / 73.0) * 25.0), rwCOMBINEPRECONCAT);
        RwMatrixRotate(&m, &AxisX, (float)(sin(phase / 95.0) * 10.0), rwCOMBINEPRECONCAT);
        // UsePower asks PowerShotHover for the highest index drawn here, so a launched shot starts
        // at the height of the last circling one.
        MoveBy(&m, (float)(sin(phase / 64.0) / 3.0), PowerShotHover(r, i), (float)(sin(phase / 37.0) / 3.0));
        if (SmallHeldItems())
            ScaleBy(&m, 0.5f);
        Draw(v->powerWord == POWER_HOMING_SHOT ? PowerModelsC[n] : PowerModelsD[n], &m);
        DrawHalo(n, &m, swing);
    }
}

// The dispenser of racer r: advanced by this frame's ticks, drawn, spent past
// its end, and laying a trap in each window it has not dropped in yet.
static void RunDispenser(int r, const Swing &swing)
{
    Vehicle *v = &Vehicles[r];
    // Zero means not started; UsePower sets 2 to start it. A sixtieth of a second adds 50 ticks.
    if (v->powerTimer != 0)
        v->powerTimer += (int)(FrameSeconds * 3000.0f);
    int t = v->powerTimer;
    int riding = PowerRacerRides(r);
    double phase = 23.0 * r + AnimFrameCount;
    float base = riding ? 0.6f : 0.4f;
    RwV3d o = {(float)(sin(phase / 64.0) / 3.0), base - (float)(sin(phase / 123.0) / 16.0),
               (float)(sin(phase / 37.0) / 3.0)};
    RwMatrix m = *PowerHolderPose(r);
    RwMatrixRotate(&m, &AxisY, (float)(sin(phase / 73.0) * 25.0), rwCOMBINEPRECONCAT);
    // Fades from 1 to 0 over the first 1000 ticks, taking the free wobble away while the dispenser
    // swings in behind the holder; at 250 it is 0.75.
    float e = t < 1000 ? (float)(1000 - t) / 1000.0f : 0.0f;
    o = {o.x * e, o.y * e, o.z * e};
    // Rises to 1023 and falls back every 2048 ticks once the swing is over, so t of 2500 gives
    // 547. It tips the dispenser by up to about 100 degrees and lifts it by up to an eighth.
    int k = t - 1000 > 0 ? (t - 1000) & 2047 : 0;
    if (k > 1023)
        k = 2047 - k;
    float rockX = (float)(sin(phase / 95.0) * 10.0) - (1.0f - e) * 50.0f + 800.0f * (float)k / 8192.0f;
    RwMatrixRotate(&m, &AxisX, rockX, rwCOMBINEPRECONCAT);
    const float *forward = PowerHolderForward(r);
    float back = -(1.0f - e) / (riding ? 1.5f : 2.0f);
    MoveBy(&m, o.x + forward[0] * back, o.y + forward[1] * back + 0.4f + (float)k / 8192.0f, o.z + forward[2] * back);
    int d = t - DISPENSER_SHRINK_FROM > 0 ? t - DISPENSER_SHRINK_FROM : 0;
    // Stays 1.5 until the shrink starts, then is 0.75 at 7394 and 0 at 7644.
    float s = 1.5f * (float)(500 - d) / 500.0f;
    if (s > 0.0f) {   // a spent dispenser is not drawn mirrored
        RwMatrix shown = m;
        ScaleBy(&shown, s);
        Draw(v->powerWord == POWER_DRAG_TRAPS ? PowerModelsJ[r] : PowerModelsG[r], &shown);
        DrawHalo(8 * r, &shown, swing);
    }
    // Stops the next call from running this dispenser, but the loop below still runs now, so the
    // fourth trap can be laid in this last call.
    if (t > DISPENSER_DONE_AFTER)
        v->powerHeld = 0;
    for (int w = 0; w < 4; w++) {
        // Window w opens only after exactly w traps, which keeps them in order and allows one trap
        // per window.
        if (v->dispenserDrops != w || !(t > DropWindowStart[w] && t < DropWindowStart[w] + DROP_WINDOW_TICKS))
            continue;
        RwMatrix pose = *PowerHolderPose(r);
        // Takes off the fixed 0.4 lift given to the dispenser, so the trap starts lower; the
        // holder's orientation is kept.
        pose.pos = {m.pos.x, m.pos.y - 0.4f, m.pos.z};
        RwV3d still = {0.0f, 0.0f, 0.0f};
        PowerSpawnProjectile(&pose, &still, v->powerWord, r, 0.1f, v->dispenserDrops);
        v->dispenserDrops++;
        break;
    }
}

void PowerRenderPickups(void)
{
    // Leaves before the racers as well: in these game types no shields, circling shots or
    // dispensers are drawn and no dispenser moves on.
    if (!PowerGameTypeHasBoxes())
        return;
    Swing swing = Swings();
    RpLight *ambient = CurrentCourse ? CurrentCourse->lights[1] : nullptr;
    RwRGBAReal saved = {1.0f, 1.0f, 1.0f, 1.0f};
    // Copied by value, since the boxes recolour this same light; it is put back at the end so that
    // the rest of the course keeps its lighting.
    if (ambient)
        saved = *RpLightGetColor(ambient);
    // Swells a box from 1 to about 1.4 times its size and back over 32 frames.
    float pulse = 1.0f + sinf((float)Fold(AnimFrameCount & 31, 15) / 16.0f) / 2.0f;
    float tilt = sinf(((float)Fold(AnimFrameCount & 63, 31) - 16.0f) / 16.0f) * 30.0f;
    for (int i = 0; i < PICKUP_COUNT; i++) {
        PowerPickup *box = &Pickups[i];
        if (box->state != PICKUP_FREE && box->state != PICKUP_HIDDEN && box->inView)
            DrawBox(box, pulse, tilt, ambient);
    }
    int racers = RacersInRace();
    for (int r = 0; r < racers; r++) {
        const Vehicle *v = &Vehicles[r];
        if (!PowerRacerPresent(r))
            continue;
        int held = v->powerWord != 0 && v->powerHeld != 0;
        int kind = v->powerWord & 0xFF00;
        // Using a shield spends its charge at once, so the running timer has to keep it visible
        // after the last one is gone.
        if ((held && kind == 0x300) || v->shieldTimer != 0)
            DrawShield(r, swing);
        if (held && kind == 0x000)
            DrawCirclingShots(r, swing);
        if (held && kind == 0x100)
            RunDispenser(r, swing);
    }
    if (ambient)
        RpLightSetColor(ambient, &saved);
}
