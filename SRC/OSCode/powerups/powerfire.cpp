// powerfire.cpp -- using held power-ups and flying the launched ones: the
// use by class on a fresh press, boosts, the projectile steps and their
// motion against the course, hits, the shield timers and the camera kick.
#include "powerfire.h"

#include "base/gamestate.h"
#include "base/input.h"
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

// Turns fire presses into launches, boosts, shields and dispensers, and flies what was launched.
// PowerUpdate handles each racer first, then cuts the time into chunks: each chunk ages and steers
// the projectiles, then moves them in smaller sub-steps against the course and the racers. A move
// is written into a projectile's spare pose and becomes current only when no wall was hit. The
// wall flag and test points are globals shared by PowerProjectileWorldTest and its triangle
// callback. PowerUpdateBugTimers runs the shields separately.
int32_t WallHitFlag;
// Point 0 is the nose, tested against walls, and point 1 the centre, tested against floors. Both
// must be set before the query starts.
RwV3d WorldTestPoints[2];

// Ages and steps are in ticks of 1/3000 second, so homing starts and traps arm a sixth of a second
// after launch.
enum {
    CHUNK_TICKS = 50,
    SUB_STEP_TICKS = 25,
    SHOT_TRAIL_EFFECT = 20,
    HIT_STAR_EFFECT = 22,
    SMOKE_TRAIL_EFFECT = 31,
    HIT_STARS = 16,
    HOMING_FROM_AGE = 500,
    TRAP_ARMED_AGE = 500,
};

static const float HOMING_RANGE = 15.0f;
// In the velocities' times-360 unit, so about 6.9 units a second.
static const float THROW_SPEED = 2500.0f;

// ---------------------------------------------------------------- holders

int PowerRacerRides(int racer) { return Ants[racer & 7].inVehicle != 0; }

int PowerRacerPresent(int racer)
{
    // The range is checked first because PowerRacerRides masks its index and would answer for
    // another racer. A rider also needs a root frame; an ant on foot does not.
    return racer >= 0 && racer < RACER_COUNT_MAX && (!PowerRacerRides(racer) || Vehicles[racer].rootFrame);
}

RwMatrix *PowerHolderPose(int racer)
{
    racer &= 7;
    // Points at the racer's live pose, so callers that change it take a copy first.
    return PowerRacerRides(racer) ? Vehicles[racer].poseMatrices[0] : &Ants[racer].poses[0];
}

float *PowerHolderVelocity(int racer)
{
    racer &= 7;
    // Points at the racer's live velocity; Throw and the dragged traps slow or throw a racer by
    // writing through it.
    return PowerRacerRides(racer) ? Vehicles[racer].velocity : Ants[racer].velocity;
}

const float *PowerHolderForward(int racer)
{
    racer &= 7;
    return PowerRacerRides(racer) ? Vehicles[racer].forward : Ants[racer].forward;
}

// Kart types whose held items sit higher.
static int TallKart(int racer)
{
    int type = Vehicles[racer & 7].vehicleType;
    return PowerRacerRides(racer) && (type == 3 || type == 5 || type == 17);
}

double PowerShotPhase(int racer, int index)
{
    // Worked out in 64 bits so that frames times index cannot overflow. Each index runs at its own
    // speed: racer 1, index 2 at frame 100 gives 300 + 23 + 46 = 369.
    long long phase = (long long)((index & 7) + 1) * AnimFrameCount + 23LL * racer + 23LL * index;
    return (double)phase;
}

float PowerShotHover(int racer, int index)
{
    // The wobble moves this by at most a sixteenth either way.
    float base = TallKart(racer) ? 1.0f : 0.75f;
    return base - (float)(sin(PowerShotPhase(racer, index) / 123.0) / 16.0);
}

static RwV3d V3(const float *v) { return RwV3d{v[0], v[1], v[2]}; }

static RwV3d Scaled(const float *v, float k) { return RwV3d{v[0] * k, v[1] * k, v[2] * k}; }

// ---------------------------------------------------------------- use and boost

void PowerSpawnProjectile(const RwMatrix *pose, const RwV3d *velocity, int kind, int owner, float hoverHeight,
                          int chargeNumber)
{
    // Takes the first free slot. When all are in use nothing is launched, and the caller is not
    // told.
    for (int i = 0; i < PROJECTILE_COUNT; i++) {
        Projectile *p = &Projectiles[i];
        if (p->kind != 0)
            continue;
        p->kind = kind;
        p->owner = owner;
        p->chargeNumber = chargeNumber;
        p->age = 0.0f;
        p->launchSoundPending = 1.0f;
        // Both poses start at the launch point, so it does not matter which of the two a reused
        // slot has as current.
        p->poses[0] = p->poses[1] = *pose;
        p->hoverHeight = hoverHeight;
        p->velocity[0] = velocity->x;
        p->velocity[1] = velocity->y;
        p->velocity[2] = velocity->z;
        RwV3d direction;
        RwV3dNormalize(&direction, velocity);
        p->direction[0] = direction.x;
        p->direction[1] = direction.y;
        p->direction[2] = direction.z;
        p->floorDepth = PROJECTILE_NO_FLOOR;
        p->floorNormal[0] = p->floorNormal[1] = p->floorNormal[2] = 0.0f;
        return;
    }
}

// Launches from the holder's pose at forward x speed plus the holder's velocity.
static void Launch(int racer, float speed, float hover, int chargeNumber)
{
    RwMatrix pose = *PowerHolderPose(racer);
    const float *forward = PowerHolderForward(racer), *moving = PowerHolderVelocity(racer);
    // Adding the holder's own velocity keeps a fast racer from running into its own shot.
    RwV3d velocity = {forward[0] * speed + moving[0], forward[1] * speed + moving[1], forward[2] * speed + moving[2]};
    PowerSpawnProjectile(&pose, &velocity, Vehicles[racer].powerWord, racer, hover, chargeNumber);
}

static void UsePower(int racer)
{
    Vehicle *v = &Vehicles[racer];
    int charges = v->powerHeld;
    // The high byte picks the class, so 257 and 258 both start the dispenser and 1 and 2 both
    // launch a shot.
    switch (v->powerWord & 0xFF00) {
    case 0x000:
        // Height and charge number are read before the charge is taken off: with three charges the
        // hover index is 2 and the charge number 3.
        Launch(racer, 4000.0f, PowerShotHover(racer, charges - 1), charges);
        v->powerHeld--;
        break;
    case 0x400:
        // The negative speed sends the bomb backwards from the holder.
        Launch(racer, -400.0f, 0.8f, charges);
        v->powerHeld--;
        break;
    case 0x200:
        v->powerHeld--;
        v->boostTicks = BOOST_TICKS;
        break;
    case 0x300:
        v->powerHeld--;
        // Anything above 1 is a running shield; 1 only means that one is held ready.
        v->shieldTimer = 2;
        break;
    case 0x100:
        if (v->powerTimer == 0) {   // the dispenser spends its charge when it ends
            PowerKickCamera(racer);
            v->powerTimer = 2;
            v->dispenserDrops = 0;
        }
        break;
    default:
        break;
    }
}

static void Boost(int racer, int ticks)
{
    Vehicle *v = &Vehicles[racer];
    Ant *ant = &Ants[racer];
    if (racer < VIEW_COUNT_MAX && Views[racer].mode >= 100)
        v->boostTicks = 0;
    v->boostTicks -= ticks;
    // Stopping at exactly 0 matters, as PowerUpdate keeps boosting while the value is anything
    // else.
    if (v->boostTicks < 0)
        v->boostTicks = 0;
    int riding = PowerRacerRides(racer);
    int backwards = !riding && ant->mode != 0 && ant->forwardBlend == 0.0f;
    // Grows with the step, so the total push does not depend on the frame rate; 50 ticks add 500,
    // about 1.4 units a second.
    float push = (float)ticks * 10.0f;
    if (riding) {
        // A kart with no wheel on the ground gets no push, unless its class is below 128, the
        // flying kind.
        if (v->wheelsOnGround != 0.0f || v->vehicleClass < 128.0f)
            for (int k = 0; k < 3; k++)
                v->velocity[k] += v->forward[k] * push;
    } else {
        // On foot the push is halved, and turned round for an ant moving backwards.
        push *= backwards ? -0.5f : 0.5f;
        for (int k = 0; k < 3; k++)
            ant->velocity[k] += ant->forward[k] * push;
    }
    // One draw decides both whether a spark appears, about half the time, and how much of the
    // holder's velocity it takes.
    float u = RandomFloatRange(0.0f, 1.0f);
    if (u <= 0.5f)
        return;
    float k = u * FrameSeconds / 360.0f;
    const RwMatrix *pose = PowerHolderPose(racer);
    const float *forward = PowerHolderForward(racer);
    PowerEffect spark = {};
    RwV3d at;
    float size;
    if (riding) {
        k /= 2.0f;
        // The spark starts one unit behind the kart and half a unit up, clear of the body.
        at = {pose->pos.x - forward[0], pose->pos.y - forward[1] + 0.5f, pose->pos.z - forward[2]};
        size = 1.0f;
    } else {
        if (ant->mode != 0)
            k /= 2.0f;
        at = {pose->pos.x - 0.3f * forward[0], pose->pos.y - 0.3f * forward[1] + 0.25f, pose->pos.z - 0.3f * forward[2]};
        size = 0.5f;
    }
    spark.velocity = Scaled(PowerHolderVelocity(racer), k);
    PowerSpawnEffect(0, at, size, &spark);
}

void PowerUpdate(int ticks)
{
    int racers = RacersInRace();
    for (int r = 0; r < racers; r++) {
        if (!PowerRacerPresent(r))
            continue;
        // Use comes before the boost and the projectile steps, so a fresh boost pushes and a fresh
        // shot flies within this same call.
        if (CONTROL_NEW(r, fire) && Vehicles[r].powerHeld > 0)
            UsePower(r);
        if (Vehicles[r].boostTicks != 0)
            Boost(r, ticks);
    }
    // 120 ticks become chunks of 50, 50 and 20. Ageing, trails and steering run once per chunk.
    for (int left = ticks; left > 0;) {
        int chunk = left < CHUNK_TICKS ? left : CHUNK_TICKS;
        for (int i = 0; i < PROJECTILE_COUNT; i++)
            if (Projectiles[i].kind != 0)
                PowerProjectileStep(i, chunk);
        // Short moves keep a projectile from skipping past a surface: at speed 4000, 25 ticks
        // cover about 0.09 units, well inside the 0.25 that the triangle test allows.
        for (int sub = chunk; sub > 0;) {
            int part = sub < SUB_STEP_TICKS ? sub : SUB_STEP_TICKS;
            PowerProjectilesCollide((float)part);
            sub -= part;
        }
        left -= chunk;
    }
}

// ---------------------------------------------------------------- the projectile step

static RwMatrix *CurrentPose(Projectile *p) { return &p->poses[p->currentPose & 1]; }

// The current position raised by the hover height: where it is drawn and trails from.
static RwV3d ShownAt(Projectile *p)
{
    RwV3d at = CurrentPose(p)->pos;
    at.y += p->hoverHeight;
    return at;
}

static void Trail(int effect, RwV3d at, int variant, const RwV3d *velocity)
{
    EffectInstance tmpl = {};
    tmpl.variant = variant;
    if (velocity)
        tmpl.velocity = *velocity;
    EffectsTriggerEffect(effect, at, 0.5f, &tmpl);
}

static void Sink(Projectile *p, float rate, float floor)
{
    // Tested before the step, so the height can end up to one step below the floor given.
    if (p->hoverHeight > floor)
        p->hoverHeight -= rate;
}

void PowerProjectileStep(int index, int ticks)
{
    if (index < 0 || index >= PROJECTILE_COUNT)
        return;
    Projectile *p = &Projectiles[index];
    p->age += (float)ticks;
    RwV3d at = ShownAt(p);
    float lifetime;
    switch (p->kind) {
    case POWER_SHOT:
        Trail(SHOT_TRAIL_EFFECT, at, 1, nullptr);
        Sink(p, ticks / 1000.0f, 0.2f);
        lifetime = 5000.0f;
        break;
    case POWER_HOMING_SHOT:
        // Turns the velocity before this chunk's moves, so the new course takes effect at once.
        PowerProjectileHoming(index, ticks);
        if (p->hoverHeight > 0.4f)
            p->hoverHeight -= ticks / 1000.0f;
        else
            p->hoverHeight = 0.4f;
        lifetime = 6000.0f;
        break;
    case POWER_SMOKE_BOMB: {
        float k = FrameSeconds / 360.0f;
        RwV3d drift = Scaled(p->velocity, k);
        float r = RandomFloatRange(-2000.0f, 2000.0f);
        drift.x += r * k * p->direction[2];
        drift.z += r * k * p->direction[0];
        // Only positive draws leave smoke, so about half the steps do.
        if (r > 0.0f)
            Trail(SMOKE_TRAIL_EFFECT, at, 0, &drift);
        // The loss is per step and not per tick, so a short last chunk slows the bomb as much as a
        // full one.
        for (int k3 = 0; k3 < 3; k3++)
            p->velocity[k3] *= 0.98f;
        Sink(p, ticks / 20000.0f, 0.5f);
        lifetime = 20000.0f;
        break;
    }
    case POWER_TOSS_TRAPS:
    case POWER_DRAG_TRAPS:
        // Cleared on each step, so a fall set by PowerProjectileWorldTest lasts no longer than its
        // chunk and a trap does not slide.
        p->velocity[0] = p->velocity[1] = p->velocity[2] = 0.0f;
        Sink(p, ticks / 1000.0f, 0.2f);
        lifetime = 20000.0f;
        break;
    default:
        lifetime = 0.0f;   // no such kind: freed at once
        break;
    }
    // Freeing the slot here also keeps it out of this chunk's collision pass.
    if (p->age > lifetime)
        p->kind = 0;
}

// Where a racer is: its kart's first pose while it rides, else its ant's.
static RwV3d RacerAt(int racer) { return PowerHolderPose(racer)->pos; }

void PowerProjectileHoming(int index, int ticks)
{
    Projectile *p = &Projectiles[index];
    Trail(SHOT_TRAIL_EFFECT, ShownAt(p), 0, nullptr);
    // Until then it flies straight, though it already leaves its trail.
    if (p->age <= HOMING_FROM_AGE)
        return;
    RwV3d velocity = V3(p->velocity), heading;
    RwV3dNormalize(&heading, &velocity);
    RwV3d from = CurrentPose(p)->pos;
    int best = -1;
    float bestScore = 100000.0f;
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        if (i == p->owner || !PowerRacerPresent(i))
            continue;
        RwV3d to = RacerAt(i), d, unit;
        RwV3dSub(&d, &to, &from);
        float distance = RwV3dNormalize(&unit, &d);
        if (!(distance < HOMING_RANGE))
            continue;
        // The cosine between the flight and the line to the racer; zero or less means level with
        // the shot or behind it, and no target.
        float c = RwV3dDotProduct(&unit, &heading);
        if (!(c > 0.0f))
            continue;
        // Low is good: a racer 10 away with cosine 0.9 scores 1.0 and beats one 2 away with cosine
        // 0.2, which scores 1.6. On a tie the lower racer number wins.
        float score = distance * (1.0f - c);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0)
        return;
    RwV3d target = RacerAt(best);
    if (PowerRacerRides(best) && Vehicles[best].vehicleClass < 128.0f) {
        // Both poses move, so the height change holds whichever is current. The step is 0.2 per
        // call, whatever the ticks.
        float climb = from.y < target.y ? 0.2f : -0.2f;
        p->poses[0].pos.y += climb;
        p->poses[1].pos.y += climb;
    }
    RwV3d away, e, cross, axis;
    RwV3dSub(&away, &from, &target);
    RwV3dNormalize(&e, &away);
    // With the vector pointing away from the target, a positive turn about this axis brings the
    // heading towards it.
    RwV3dCrossProduct(&cross, &e, &heading);
    if (RwV3dNormalize(&axis, &cross) < 1e-6f)
        return;   // the target lies on the line of flight: no turn
    RwMatrix turn;
    RwMatrixSetIdentity(&turn);
    // Turns 90 degrees a second, so 1.5 degrees in a 50-tick chunk. If the rotation fails the
    // velocity stays as it was.
    if (!RwMatrixRotate(&turn, &axis, (float)ticks * 90.0f / 3000.0f, rwCOMBINEREPLACE))
        return;
    RwV3d turned;
    // A pure rotation, so the speed is kept.
    RwV3dTransformVector(&turned, &velocity, &turn);
    p->velocity[0] = turned.x;
    p->velocity[1] = turned.y;
    p->velocity[2] = turned.z;
}

// ---------------------------------------------------------------- motion against the course

void PowerIntegrateMotion(Projectile *p, const RwMatrix *from, RwMatrix *to, float ticks)
{
    // Ticks to seconds, then out of the times-360 unit: velocity 3600 over 25 ticks moves about
    // 0.083.
    float k = ticks / 3000.0f / 360.0f;
    RwMatrix next = *from;
    next.pos.x += p->velocity[0] * k;
    next.pos.y += p->velocity[1] * k;
    next.pos.z += p->velocity[2] * k;
    // Removes rounding drift from the axes. The source pose is not touched, so a refused move can
    // be tried again from it.
    RwMatrixOrthoNormalize(to, &next);
}

// Both sides of an edge count as over the triangle when Q lies on the inner side.
static int OverTriangle(const RwV3d *q, const RwV3d *a, const RwV3d *b, const RwV3d *n)
{
    RwV3d edge, inward, rel;
    RwV3dSub(&edge, b, a);
    // The normal crossed with the edge points into the triangle, given the winding that its normal
    // follows.
    RwV3dCrossProduct(&inward, n, &edge);
    RwV3dSub(&rel, q, a);
    return RwV3dDotProduct(&rel, &inward) >= 0.0f;
}

RpCollisionTriangle *PowerWorldCollisionCallback(RpIntersection *, RpWorldSector *, RpCollisionTriangle *triangle,
                                                 RwReal, void *data)
{
    Projectile *p = (Projectile *)data;
    const RwV3d *a = triangle->vertices[0], *b = triangle->vertices[1], *c = triangle->vertices[2];
    const RwV3d *n = &triangle->normal;
    for (int k = 0; k < 2; k++) {
        const RwV3d *q = &WorldTestPoints[k];
        if (!OverTriangle(q, a, b, n) || !OverTriangle(q, b, c, n) || !OverTriangle(q, c, a, n))
            continue;
        RwV3d rel;
        RwV3dSub(&rel, q, &triangle->point);
        float s = RwV3dDotProduct(&rel, n);
        // Only points within a quarter unit of the plane count, on either side, so one that has
        // sunk slightly is still caught.
        if (!(s >= -0.25f && s < 0.25f))
            continue;
        // 0.7 takes slopes up to about 45 degrees as floor. The depth is signed: negative when the
        // centre is below the surface.
        if (k == 1 && n->y > 0.7f) {
            p->floorNormal[0] = n->x;
            p->floorNormal[1] = n->y;
            p->floorNormal[2] = n->z;
            p->floorDepth = s;
            // Null ends the search, so the first floor or wall that matches decides and later
            // triangles are not looked at.
            return nullptr;
        }
        if (k == 0 && n->y < 0.7f) {
            WallHitFlag = 1;
            RwV3d flat = {n->x, 0.0f, n->z}, m;
            RwV3dNormalize(&m, &flat);
            // Mirrors the horizontal velocity about the wall and leaves the vertical part: 1000
            // along x against a wall facing -x becomes -1000.
            float hm = p->velocity[0] * m.x + p->velocity[2] * m.z;
            p->velocity[0] -= 2.0f * hm * m.x;
            p->velocity[2] -= 2.0f * hm * m.z;
            return nullptr;
        }
    }
    return triangle;
}

// The route's invisible collision world, else the course's own.
static RpWorld *CollisionWorld(void)
{
    if (!CurrentCourse)
        return nullptr;
    int route = CurrentCourse->route;
    // A route number outside the table, or an empty entry, falls through to the course's world.
    if (route >= 0 && route < COURSE_MAX_ROUTES && CurrentCourse->invisibleWorlds[route])
        return CurrentCourse->invisibleWorlds[route];
    return CurrentCourse->world;
}

int PowerProjectileWorldTest(Projectile *p)
{
    // The spare pose that PowerIntegrateMotion has just filled; the current pose stays untouched
    // until the caller swaps them.
    RwMatrix *candidate = &p->poses[p->previousPose & 1];
    p->floorDepth = PROJECTILE_NO_FLOOR;
    RwV3d velocity = V3(p->velocity), unit;
    RwV3dNormalize(&unit, &velocity);
    RwV3d nose = {unit.x * 0.1f, unit.y * 0.1f + 0.2f, unit.z * 0.1f};
    RwV3dTransformPoint(&WorldTestPoints[0], &nose, candidate);
    WorldTestPoints[1] = candidate->pos;
    WallHitFlag = 0;
    RpWorld *world = CollisionWorld();
    if (world) {
        RpIntersection query = {};
        query.type = rpINTERSECTSPHERE;
        query.t.sphere.center = candidate->pos;
        // Wide enough to gather triangles around both test points; the callback does the exact
        // tests.
        query.t.sphere.radius = 0.5f;
        RpCollisionWorldForAllIntersections(world, &query, PowerWorldCollisionCallback, p);
    }
    // The velocity is already mirrored by now, so the caller can simply move again.
    if (WallHitFlag)
        return 1;
    // The exact comparison works because a depth that was found is always below 0.25. A fall has a
    // constant speed, with no build-up.
    if (p->floorDepth == (float)PROJECTILE_NO_FLOOR) {
        p->velocity[1] = -1000.0f;
        return 0;
    }
    if (Ants[0].inVehicle && Vehicles[0].vehicleClass < 128.0f) {
        p->velocity[1] = 1000.0f;   // a flying race: off any floor
    } else {
        // Moving back along the normal by the signed depth puts the centre on the surface: 0.1
        // above goes down 0.1, 0.1 below comes up.
        candidate->pos.x -= p->floorNormal[0] * p->floorDepth;
        candidate->pos.y -= p->floorNormal[1] * p->floorDepth;
        candidate->pos.z -= p->floorNormal[2] * p->floorDepth;
    }
    return 0;
}

// ---------------------------------------------------------------- hits

static float SpinAmount(void)
{
    // Small draws are pushed out to 1 or -1, so a thrown racer turns visibly; -0.3 gives -1 and
    // 1.4 stays.
    float s = RandomFloatRange(-2.0f, 2.0f);
    if (s > -1.0f && s < 0.0f)
        return -1.0f;
    if (s > 0.0f && s < 1.0f)
        return 1.0f;
    return s;
}

static void Throw(int racer)
{
    Vehicle *v = &Vehicles[racer];
    Ant *ant = &Ants[racer];
    int riding = PowerRacerRides(racer);
    float *velocity = PowerHolderVelocity(racer);
    // With a single player, the other racers lose three quarters of their speed before the throw
    // is added.
    if (racer != 0 && PlayerCount < 2)
        for (int k = 0; k < 3; k++)
            velocity[k] *= 0.25f;
    if (riding && v->vehicleClass >= 128.0f) {
        v->velocity[1] += THROW_SPEED;
        v->angularVelocity[1] += 1.5f * SpinAmount();
        // Clearing the wheel contacts along with this makes the kart count as airborne, so a
        // second hit before it lands does not throw it again.
        v->wheelsOnGround = 0.0f;
        for (int w = 0; w < VEHICLE_WHEELS; w++)
            v->wheels[w].contactState = 0;
        v->launched = 1;
    } else if (riding) {
        // A flying kart is sent back at twice its speed, or half for one already slowed above.
        for (int k = 0; k < 3; k++)
            v->velocity[k] *= -2.0f;
    } else {
        // A falling ant still gets the full throw: -500 becomes 2500, while 3000 becomes 5500.
        ant->velocity[1] = ant->velocity[1] < THROW_SPEED ? THROW_SPEED : ant->velocity[1] + THROW_SPEED;
        ant->angularVelocity[1] += 1.5f * SpinAmount();
        ant->feetOnGround = 0.0f;
        for (int f = 0; f < ANT_FEET; f++)
            ant->feet[f].state = 0;
        ant->launched = 1;
    }
}

static void HitStars(int racer, int straight)
{
    RwV3d at = RacerAt(racer);
    for (int i = 0; i < HIT_STARS; i++) {
        float jx = RandomFloatRange(-0.25f, 0.25f), jy = RandomFloatRange(-0.25f, 0.0f),
              jz = RandomFloatRange(-0.25f, 0.25f);
        EffectInstance star = {};
        star.alphaStep = (int32_t)RandomFloatRange(0.0f, 8.0f);
        star.variant = straight;
        EffectsTriggerEffect(HIT_STAR_EFFECT, RwV3d{at.x + jx, at.y + 0.5f + jy, at.z + jz}, 0.5f, &star);
    }
}

// Whether this projectile may hit this racer at all.
static int CanHit(const Projectile *p, int racer)
{
    switch (p->kind) {
    case POWER_SHOT:
    case POWER_HOMING_SHOT:
        return racer != p->owner;
    case POWER_TOSS_TRAPS:
    case POWER_DRAG_TRAPS:
        // The owner is not spared, and the delay gives the racer who laid the trap time to get
        // away from it.
        return p->age > TRAP_ARMED_AGE;
    default:
        return 0;
    }
}

static int Overlaps(const Projectile *p, int racer, RwV3d at)
{
    RwV3d there = RacerAt(racer);
    // Ants on foot have a narrower box against tossed traps only.
    float w = PowerRacerRides(racer) || p->kind != POWER_TOSS_TRAPS ? 0.6f : 0.4f;
    float dx = there.x - at.x, dy = there.y - at.y, dz = there.z - at.z;
    // The box lies along the world axes, so the way a racer faces makes no difference.
    return -w < dx && dx < w && -w < dz && dz < w && -0.5f < dy && dy < 0.5f;
}

// Racer hits of one projectile in a sub-step.
static void HitRacers(Projectile *p, float ticks)
{
    RwV3d at = CurrentPose(p)->pos;
    int racers = RacersInRace();
    for (int r = 0; r < racers; r++) {
        if (!PowerRacerPresent(r) || !CanHit(p, r) || !Overlaps(p, r, at))
            continue;
        Vehicle *v = &Vehicles[r];
        int riding = PowerRacerRides(r);
        // Ants and flying karts always count as grounded; a wheeled kart in the air takes the hit
        // without being thrown.
        int grounded = !riding || v->wheelsOnGround != 0.0f || v->vehicleClass < 128.0f;
        // A running shield stops only the throw: the kick, the stars and the loss of the
        // projectile still follow.
        if (v->shieldTimer <= 1 && p->kind != POWER_DRAG_TRAPS && grounded)
            Throw(r);
        if (p->kind == POWER_DRAG_TRAPS) {
            // A dragged trap stays in place and slows every racer it touches, shielded or not; 25
            // ticks keep 0.95 of a kart's speed and 0.975 of an ant's.
            float keep = 1.0f - ticks / (riding ? 500.0f : 1000.0f);
            float *velocity = PowerHolderVelocity(r);
            for (int k = 0; k < 3; k++)
                velocity[k] *= keep;
            continue;
        }
        PowerKickCamera(r);
        HitStars(r, p->kind == POWER_SHOT);
        // One victim uses it up, so among overlapping racers the lowest number is hit.
        p->kind = 0;
        return;
    }
}

void PowerProjectilesCollide(float ticks)
{
    for (int i = 0; i < PROJECTILE_COUNT; i++) {
        Projectile *p = &Projectiles[i];
        if (p->kind == 0)
            continue;
        p->currentPose &= 1;
        if ((p->previousPose & 1) == p->currentPose)
            p->previousPose = p->currentPose ^ 1;   // a fresh slot: both poses hold the launch
        else
            p->previousPose &= 1;
        // The second try uses the velocity mirrored by the first. If that meets a wall too, the
        // projectile stays where it was for this sub-step.
        for (int attempt = 0; attempt < 2; attempt++) {
            PowerIntegrateMotion(p, &p->poses[p->currentPose], &p->poses[p->previousPose], ticks);
            if (!PowerProjectileWorldTest(p)) {
                // The swap accepts the move: the pose just written becomes current and the old one
                // is free for the next.
                p->previousPose = p->currentPose;
                p->currentPose ^= 1;
                break;
            }
        }
        HitRacers(p, ticks);
    }
}

// ---------------------------------------------------------------- camera kick and shield timers

void PowerKickCamera(int racer)
{
    if (racer < 0 || racer >= VIEW_COUNT_MAX)
        return;
    ViewData *view = &Views[racer];
    // Only an idle timer is started, so repeated hits do not restart a kick that is under way.
    if (view->followedRacer == racer && view->pullBackTimer == 0.0f)
        view->pullBackTimer = 0.01f;
}

static void ResetShieldModel(int racer)
{
    RpAtomic *shield = PowerBugModels[racer] ? ClumpGetFirstAtomic(PowerBugModels[racer]) : nullptr;
    if (shield) {
        // The model keeps its own morph state, so it has to go back to the start together with
        // shieldMorphTime.
        RpMorphAtomicSetCurrentInterpolator(shield, 0);
        RpMorphAtomicSetTime(shield, 0.0f);
    }
}

static void EndShield(Vehicle *v, int racer)
{
    v->shieldTimer = 0;
    v->shieldMorphTime = 0.0f;
    ResetShieldModel(racer);
}

// One pass of a running shield: 1 while it still runs.
static int ShieldPass(Vehicle *v, int racer, int s)
{
    v->shieldTimer += s;
    // The shape changes only while the shield opens and closes and holds still in between. Opening
    // adds up to about 0.5, as 750 / 1500.
    if (v->shieldTimer < 750 || v->shieldTimer > 29700) {
        float grow = (float)s / 1500.0f;
        v->shieldMorphTime += grow;
        RpAtomic *shield = PowerBugModels[racer] ? ClumpGetFirstAtomic(PowerBugModels[racer]) : nullptr;
        if (shield)
            RpMorphAtomicAddTime(shield, grow);
    }
    if (v->shieldTimer > SHIELD_END) {
        EndShield(v, racer);
        return 0;
    }
    return 1;
}

void PowerUpdateBugTimers(int ticks)
{
    int racers = RacersInRace();
    for (int r = 0; r < racers; r++) {
        Vehicle *v = &Vehicles[r];
        if (RacersFrozen) {
            v->boostTicks = 0;
            v->powerTimer = 0;
            // The ready mark is dropped here, and PowerRenderActive sets it again while a shield
            // is held.
            if (v->shieldTimer == 1) {
                v->shieldTimer = 0;
            } else if (v->shieldTimer == 0) {
                ResetShieldModel(r);
                v->shieldMorphTime = 0.0f;
            }
        }
        if (v->shieldTimer <= 1)
            continue;
        // Shield time runs at one and a half times the ticks, so 50 ticks count as 75.
        int s = 3 * ticks / 2;
        if (s <= 0) {
            // a frame of no ticks at the start would never run the shield out: end it here
            if (RacersFrozen)
                EndShield(v, r);
            continue;
        }
        // Normally one pass per call. While the racers are held the passes repeat until the shield
        // ends, which needs the positive step checked above.
        while (ShieldPass(v, r, s) && RacersFrozen) {
        }
    }
}
