// vehicleparticles.cpp -- the racers' surface particles: the type table,
// the pools and their emission, motion, fading and drawing, and the wheel,
// foot and wake emitters.
#include "vehicleparticles.h"
#include "effects.h"
#include "particles.h"
#include "spritestore.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "kit.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include <string.h>

// Emits, ages and draws the particles that racers throw up. The emitters at the end pick a type
// from a surface colour and pass it to VehicleParticleEmit, which writes into the racer's current
// pool. VehicleParticlesUpdateAndRender ages the pools and projects what is in view into the
// shared sprite store, and VehicleParticlesRenderBatch draws that store. VehicleParticlesInit has
// to run first, because it makes the arrays Emit needs and fills the type table. One clock, moved
// by view 0, times everything, and a view's batch must be drawn before the next view refills the
// store.
VehicleParticleType VehicleParticleTypes[VEHICLE_PARTICLE_TYPES];
VehicleParticlePool VehicleParticlePools[VEHICLE_PARTICLE_POOLS];
int32_t *VehicleParticleRanges;
int32_t *VehicleParticleCursors;
int32_t VehicleParticleRacers;
uint32_t VehicleParticleClock;
int32_t VehicleParticleQuadCount;
float SignedRandomTable[100];
float UnitRandomTable[100];
int32_t RandomTableCursor;
int32_t FirefliesOn;
static RwRaster *VehicleParticleRaster;

// Surface codes: RGBA bytes, red in the low byte.
enum : uint32_t {
    SURFACE_DUST = 0xFF00FFFFu,
    SURFACE_MUD = 0xFF40FFFFu,
    SURFACE_SAND = 0xFF80FFFFu,
    SURFACE_GRAVEL = 0xFF40C0FFu,
    SURFACE_WATER = 0xFFFF0000u,
    SURFACE_GRASS = 0xFF004000u,
    SURFACE_LEAVES = 0xFF00C000u,
    SURFACE_MOSS = 0xFF00FF00u,
};

// How size follows age: growing in a straight line up to a cap, left as it was at birth, or read
// from the sine table. Alpha fades in all three cases.
enum { UPDATE_GROW_AND_FADE, UPDATE_FADE_ONLY, UPDATE_WAVE_SIZE };

#define THIRD_FALL (-1.0f / 3000.0f)

// The type table; x and z of the start velocity and of the force are 0, and every type is depth-tested.
static const struct {
    // The row index is the type number the emitters pass. Row 0 is a blank that Emit refuses, so
    // its zero mass never becomes a divisor.
    uint8_t colour[4];
    float mass, scaleX, scaleY;
    int32_t duration;
    float velocityY, forceY;
    float uMin, uMax, vMin, vMax;
    float spacing, expansion;
    int update;
} typeRows[VEHICLE_PARTICLE_TYPES] = {
    {{0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, UPDATE_GROW_AND_FADE},
    {{128, 92, 50, 15}, 0.7f, 0.7f, 0.7f, 128, 0.038f, THIRD_FALL, 0.25f, 0.5f, 0.125f, 0.25f, 0.33f, 0.02f, UPDATE_GROW_AND_FADE},
    {{128, 92, 50, 32}, 0.7f, 0.7f, 0.7f, 32, 0.038f, THIRD_FALL, 0.25f, 0.5f, 0.125f, 0.25f, 0.66f, 0.02f, UPDATE_GROW_AND_FADE},
    {{200, 130, 34, 30}, 0.5f, 0.1f, 0.1f, 80, 0.0016f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.3f, 0.05f, UPDATE_GROW_AND_FADE},
    {{181, 143, 89, 20}, 0.5f, 0.2f, 0.2f, 128, 0.006f, -0.00005f, 0.25f, 0.5f, 0, 0.125f, 1.0f, 0.3f, UPDATE_GROW_AND_FADE},
    {{231, 210, 255, 16}, 0.5f, 0.1f, 0.1f, 64, 0, 0, 0.25f, 0.5f, 0, 0.125f, 0.6f, 0.9f, UPDATE_GROW_AND_FADE},
    {{150, 210, 250, 32}, 0.5f, 0.25f, 0.25f, 10, 0, -0.001f, 0.25f, 0.5f, 0, 0.125f, 0.2f, 2.5f, UPDATE_FADE_ONLY},
    {{231, 210, 255, 200}, 0.5f, 0.005f, 0.005f, 32, 0, 0, 0.75f, 1.0f, 0, 0.125f, 0.05f, 1.2f, UPDATE_WAVE_SIZE},
    {{255, 16, 32, 255}, 0.5f, 0.2f, 0.1f, 128, 0.0013f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.4f, 0.02f, UPDATE_GROW_AND_FADE},
    {{100, 70, 70, 128}, 0.5f, 0.15f, 0.1f, 64, 0.04f, -0.002f, 0.25f, 0.5f, 0, 0.125f, 0.33f, 1.2f, UPDATE_FADE_ONLY},
    {{255, 255, 255, 8}, 0.01f, 0.5f, 0.5f, 64, 0.0013f, 0, 0.5f, 0.75f, 0.125f, 0.25f, 1.0f, 0.04f, UPDATE_GROW_AND_FADE},
    {{70, 70, 70, 30}, 0.7f, 0.3f, 0.3f, 64, 0.02f, THIRD_FALL, 0.25f, 0.5f, 0.125f, 0.25f, 0.33f, 0.02f, UPDATE_GROW_AND_FADE},
    {{144, 80, 16, 32}, 0.5f, 0.05f, 0.05f, 64, 0.02f, -0.00025f, 0.25f, 0.5f, 0.125f, 0.25f, 0.01f, 0.6f, UPDATE_GROW_AND_FADE},
    {{19, 64, 5, 32}, 0.5f, 0.08f, 0.08f, 32, 0.01f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.01f, 0.3f, UPDATE_GROW_AND_FADE},
    {{255, 64, 5, 128}, 0.5f, 0.08f, 0.08f, 32, 0.01f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.001f, 0.2f, UPDATE_GROW_AND_FADE},
    {{128, 92, 50, 20}, 0.7f, 0.5f, 0.5f, 64, 0.015f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.2f, 0.02f, UPDATE_GROW_AND_FADE},
    {{111, 92, 76, 16}, 0.7f, 0.4f, 0.4f, 64, 0.017f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.23f, 0.02f, UPDATE_GROW_AND_FADE},
    {{40, 20, 20, 150}, 0.5f, 0.2f, 0.2f, 64, 0.013f, 0, 0.25f, 0.5f, 0.125f, 0.25f, 0.1f, 0.06f, UPDATE_GROW_AND_FADE},
};

// Runs parallel to VehicleParticleTypes, whose records have no field for the update rule.
static int typeUpdate[VEHICLE_PARTICLE_TYPES];

// Runs at each Init, which also undoes the colour EmitSkids writes into type 17 during play. The
// memset supplies the zero x and z of velocity and force.
static void FillTypeTable(void)
{
    for (int id = 0; id < VEHICLE_PARTICLE_TYPES; id++) {
        VehicleParticleType *t = &VehicleParticleTypes[id];
        memset(t, 0, sizeof(*t));
        memcpy(t->colour, typeRows[id].colour, 4);
        t->mass = typeRows[id].mass;
        t->scale[0] = typeRows[id].scaleX;
        t->scale[1] = typeRows[id].scaleY;
        t->duration = typeRows[id].duration;
        t->initialVel[1] = typeRows[id].velocityY;
        t->controlForce[1] = typeRows[id].forceY;
        t->uMin = typeRows[id].uMin;
        t->uMax = typeRows[id].uMax;
        t->vMin = typeRows[id].vMin;
        t->vMax = typeRows[id].vMax;
        t->zTest = id > 0;
        t->spacing = typeRows[id].spacing;
        t->expansion = typeRows[id].expansion;
        typeUpdate[id] = typeRows[id].update;
    }
}

// ---------------------------------------------------------------------------
// Random tables

static int NextRandomIndex(void)
{
    // Both tables share this cursor, so a draw from one also moves the other along. It steps
    // before it reads: after 99 comes 0.
    RandomTableCursor += 1;
    if (RandomTableCursor > 99 || RandomTableCursor < 0)
        RandomTableCursor = 0;
    return RandomTableCursor;
}

float NextRandomSigned(float x) { return x * SignedRandomTable[NextRandomIndex()]; }
float NextRandomUnit(float x) { return x * UnitRandomTable[NextRandomIndex()]; }

// ---------------------------------------------------------------------------
// Life cycle

void VehicleParticlesFree(void)
{
    if (VehicleParticleRanges)
        RwFree(VehicleParticleRanges);
    if (VehicleParticleCursors)
        RwFree(VehicleParticleCursors);
    // With the pointers null and the racer count 0, Emit returns at once and a second call here
    // finds nothing to release.
    VehicleParticleRanges = nullptr;
    VehicleParticleCursors = nullptr;
    VehicleParticleRacers = 0;
}

void VehicleParticlesInit(int racerCount)
{
    // The raster is fetched once, so the effects texture has to be loaded before this call;
    // without it the batch is drawn with a null raster.
    VehicleParticleRaster = EffectsTexture ? RwTextureGetRaster(EffectsTexture) : nullptr;
    VehicleParticleClock = 0;
    // Releases the arrays of an earlier Init, which the new pointers would otherwise leak.
    VehicleParticlesFree();
    for (int i = 99; i >= 0; i--) {
        SignedRandomTable[i] = RandomFloatRange(-1.0f, 1.0f);
        UnitRandomTable[i] = RandomFloatRange(0.0f, 1.0f);
    }
    for (int p = 0; p < VEHICLE_PARTICLE_POOLS; p++) {
        VehicleParticlePools[p].count = 0;
        VehicleParticlePools[p].firstLive = 0;
        VehicleParticlePools[p].maxDeathFrame = 0;
    }
    // The clamp keeps the division below away from zero and leaves each racer at least one pool.
    int n = racerCount < 1 ? 1 : racerCount > RACER_COUNT_MAX ? RACER_COUNT_MAX : racerCount;
    int32_t *ranges = (int32_t *)RwMalloc(sizeof(int32_t) * 2 * n);
    int32_t *cursors = (int32_t *)RwMalloc(sizeof(int32_t) * n);
    if (ranges && cursors) {
        // Equal shares, rounded down. With 3 racers k is 10: pools 0-9, 10-19 and 20-29, while 30
        // and 31 stay unused.
        int k = VEHICLE_PARTICLE_POOLS / n;
        for (int i = 0; i < n; i++) {
            ranges[2 * i] = i * k;
            ranges[2 * i + 1] = (i + 1) * k - 1;
            cursors[i] = i * k;
        }
        // Published together once both allocations have succeeded, so Emit never sees one array
        // without the other.
        VehicleParticleRanges = ranges;
        VehicleParticleCursors = cursors;
        VehicleParticleRacers = n;
    } else {
        // no arrays: nothing is emitted this challenge
        if (ranges)
            RwFree(ranges);
        if (cursors)
            RwFree(cursors);
    }
    FillTypeTable();
}

// Slots at or above count are not touched, because nothing reads them until Emit fills them again.
// The bound centre and radius keep old values; WidenBounds restarts them with the next first
// particle.
void VehicleParticlePoolClear(VehicleParticlePool *pool)
{
    for (int k = pool->count - 1; k >= 0; k--)
        pool->particles[k].alive = 0;
    pool->count = 0;
    pool->firstLive = 0;
    pool->sealed = 0;
    pool->maxDeathFrame = 0;
    pool->boxMax = RwV3d{0.0f, 0.0f, 0.0f};
    pool->boxMin = RwV3d{0.0f, 0.0f, 0.0f};
}

// ---------------------------------------------------------------------------
// Emission

static float DistanceSquared(const RwV3d &a, const RwV3d &b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Must run before count goes up, since a count of 0 is what marks the first particle and restarts
// the box. The box takes in birth points and does not follow later motion.
static void WidenBounds(VehicleParticlePool *pool, const RwV3d &o, float sizeX)
{
    if (pool->count == 0) {
        pool->boxMin = pool->boxMax = pool->boundCentre = o;
        pool->boundRadius = sizeX;
        return;
    }
    RwV3d &lo = pool->boxMin, &hi = pool->boxMax;
    lo.x = o.x < lo.x ? o.x : lo.x;
    lo.y = o.y < lo.y ? o.y : lo.y;
    lo.z = o.z < lo.z ? o.z : lo.z;
    hi.x = o.x > hi.x ? o.x : hi.x;
    hi.y = o.y > hi.y ? o.y : hi.y;
    hi.z = o.z > hi.z ? o.z : hi.z;
    RwV3d h = {(hi.x - lo.x) / 2.0f, (hi.y - lo.y) / 2.0f, (hi.z - lo.z) / 2.0f};
    float largest = h.x > h.y ? h.x : h.y;
    largest = h.z > largest ? h.z : largest;
    // Half the longest side plus a margin of 1. Births at x 0 and x 6 on one line give a radius of
    // 4 around x 3.
    pool->boundRadius = largest + 1.0f;
    pool->boundCentre = RwV3d{lo.x + h.x, lo.y + h.y, lo.z + h.z};
}

// Adds one particle to the racer's current pool, or silently does nothing when an argument is out
// of range, the life is too short or the newest particle is too near. When the pool cannot take
// it, the next pool of the racer's range is emptied and used.
void VehicleParticleEmit(int racer, int type, const float position[3], const float *velocity, float variantChance,
                         float rate)
{
    if (!VehicleParticleRanges || !VehicleParticleCursors || racer < 0 || racer >= VehicleParticleRacers ||
        type < 1 || type >= VEHICLE_PARTICLE_TYPES || !position)
        return;
    const VehicleParticleType *t = &VehicleParticleTypes[type];
    float life = (float)t->duration * rate;
    // Written as a negated test so that a NaN rate is refused too. Type 1 lasts 128 frames, so a
    // rate of 0.005 gives 0.64 and emits nothing: slow racers leave no trail.
    if (!(life >= 1.0f))
        return;
    // Capped before the conversion to an integer; six times this, the longest burst, still fits an
    // int32_t.
    if (life > 1.0e6f)
        life = 1.0e6f;
    int cursor = VehicleParticleCursors[racer];
    VehicleParticlePool *pool = &VehicleParticlePools[cursor];
    RwV3d at = {position[0], position[1], position[2]};
    // Measured to where the newest particle is now, after its motion, and whatever its type. Both
    // sides are squared, which saves a root.
    if (pool->count >= 1 && t->spacing * t->spacing > DistanceSquared(at, pool->positions[pool->count - 1]))
        return;
    // an empty pool's centre is stale: only a sealed or distant pool moves the cursor
    if (pool->sealed || pool->count >= VEHICLE_PARTICLE_POOL_SIZE ||
        (pool->count > 0 && DistanceSquared(at, pool->boundCentre) > 16384.0f)) {
        // 16384 is 128 squared: a racer more than 128 units from the pool's centre starts a new
        // pool, so one bound does not stretch across the course.
        cursor += 1;
        if (cursor > VehicleParticleRanges[2 * racer + 1])
            cursor = VehicleParticleRanges[2 * racer];
        VehicleParticleCursors[racer] = cursor;
        pool = &VehicleParticlePools[cursor];
        // The ring may come round to a pool whose particles are still alive; they vanish here to
        // make room.
        VehicleParticlePoolClear(pool);
    }
    int slot = pool->count;
    VehicleParticle *p = &pool->particles[slot];
    p->origin = at;
    // Type 7 keeps its exact place. Its spacing is 0.05, so a jitter of up to 0.07 on each axis
    // would scatter the row EmitSplashes lays out.
    if (type != 7) {
        p->origin.x += NextRandomSigned(0.07f);
        p->origin.y += NextRandomSigned(0.07f);
        p->origin.z += NextRandomSigned(0.07f);
    }
    pool->positions[slot] = p->origin;
    // The particle stays in this slot until the pool is cleared, so the pointer and the index k in
    // the drawing loop name the same entry.
    p->position = &pool->positions[slot];
    p->sizeX = t->scale[0];
    p->sizeY = t->scale[1];
    p->type = type;
    p->alive = 1;
    p->lifetime = (int32_t)life;
    // A given velocity replaces the type's own completely, its rise included; a caller that wants
    // both has to fill in y itself.
    const float *v = velocity ? velocity : t->initialVel;
    p->velocity.x = v[0] + NextRandomSigned(0.001f);
    p->velocity.y = v[1] + NextRandomSigned(0.001f);
    p->velocity.z = v[2] + NextRandomSigned(0.001f);
    memcpy(p->colour, t->colour, 4);
    // A chance of 1.0 makes about one particle in ten a burst and 1.7 about one in six. With 0
    // there is none, as the random value is not below 0.
    if (NextRandomUnit(10.0f) < variantChance) {
        p->lifetime *= 6;
        p->velocity.y *= 1.6f;
    }
    // Must follow the burst, which changes lifetime: ParticleAge subtracts one from the other and
    // has to give 0 at birth.
    p->deathFrame = VehicleParticleClock + (uint32_t)p->lifetime;
    if (p->deathFrame > pool->maxDeathFrame)
        pool->maxDeathFrame = p->deathFrame;
    WidenBounds(pool, p->origin, p->sizeX);
    pool->count += 1;
    if (pool->count >= VEHICLE_PARTICLE_POOL_SIZE)
        pool->sealed = 1;
}

// ---------------------------------------------------------------------------
// Motion and fading

static float ParticleAge(const VehicleParticle *p)
{
    // With a lifetime of 128, a death frame of 228 and the clock at 110, the age is 128 - 118 =
    // 10. The inner difference is unsigned and would wrap for a particle past its death frame, so
    // the drawing loop marks those dead before asking.
    return (float)((int64_t)p->lifetime - (int64_t)(p->deathFrame - VehicleParticleClock));
}

// Works the position out afresh from the origin and the age instead of adding steps, so a particle
// that was out of view comes back at the right height. It may run once per clock frame at most,
// because the damping changes the stored velocity.
static void VehicleParticleIntegrate(VehicleParticle *p)
{
    const VehicleParticleType *t = &VehicleParticleTypes[p->type];
    // The damped speed is multiplied by the whole age, so the sideways offset grows to about 1.64
    // times the starting velocity at ages 4 and 5 and then shrinks back towards the origin.
    p->velocity.x *= 0.8f;
    p->velocity.z *= 0.8f;
    float a = ParticleAge(p);
    // Half a t squared, with the force divided by mass. For type 1 at age 60 the rise is 60 x
    // 0.038 = 2.28 and the fall 3600 / 2 / 0.7 / 3000 = 0.86, so it stands about 1.42 above its
    // origin.
    float half = a * a / 2.0f / t->mass;
    p->position->x = p->origin.x + a * p->velocity.x + half * t->controlForce[0];
    p->position->y = p->origin.y + a * p->velocity.y + half * t->controlForce[1];
    p->position->z = p->origin.z + a * p->velocity.z + half * t->controlForce[2];
}

// The alpha is clamped to 0-255 rather than cut to its low byte: a full-alpha
// type (the fireflies' 255) after a burst lives 768 frames, so in its first
// frames the jittered product reaches 256-257, and a byte taken from that
// wraps to 0-1: a bright particle would blink out for its first frames.
static void FadeAlpha(VehicleParticle *p, float a)
{
    const VehicleParticleType *t = &VehicleParticleTypes[p->type];
    // Starts from the type's alpha, not the particle's last one, so the flicker does not build up.
    // Type 1 at half its life gets 12 to 18 times 0.5, which is 6 to 9.
    float alpha = (NextRandomSigned(3.0f) + (float)t->colour[3]) * (1.0f - a / (float)p->lifetime);
    p->colour[3] = alpha >= 255.0f ? 255 : alpha > 0.0f ? (uint8_t)alpha : 0;
}

static void VehicleParticleUpdate(VehicleParticle *p)
{
    const VehicleParticleType *t = &VehicleParticleTypes[p->type];
    float a = ParticleAge(p);
    FadeAlpha(p, a);
    if (typeUpdate[p->type] == UPDATE_GROW_AND_FADE) {
        if (a != (float)p->lifetime) {
            // Type 1 at age 50 has grow 2 and a half size of 1.4. At 128, its normal life, it
            // reaches 2.49, so the 2.5 cap mainly holds back bursts.
            float grow = a * t->expansion + 1.0f;
            p->sizeX = grow * t->scale[0] < 2.5f ? grow * t->scale[0] : 2.5f;
            p->sizeY = grow * t->scale[1] < 2.5f ? grow * t->scale[1] : 2.5f;
        }
    } else if (typeUpdate[p->type] == UPDATE_WAVE_SIZE) {
        // The double remainder keeps the index inside the table even for a negative number.
        int i = ((int)a % SINE_TABLE_SIZE + SINE_TABLE_SIZE) % SINE_TABLE_SIZE;
        p->sizeX = t->expansion * SineTable[i] + t->scale[0];
        p->sizeY = t->expansion * SineTable[i] + t->scale[1];
    }
}

// ---------------------------------------------------------------------------
// Drawing

void VehicleParticlesUpdateAndRender(float, int view)
{
    // Cleared ahead of the checks, so that a refused view leaves RenderBatch with nothing to draw
    // instead of the previous view's quads.
    VehicleParticleQuadCount = 0;
    SpriteView sv;
    if (view < 0 || view >= VIEW_COUNT_MAX || !SpriteViewSetUp(&sv, Views[view].camera, SpriteViewZoom(view), 0))
        return;
    // One tick per frame however many views are drawn. If view 0 cannot be set up, the clock
    // stands still for that frame.
    if (view == 0)
        VehicleParticleClock += 1;
    for (int pi = VEHICLE_PARTICLE_POOLS - 1; pi >= 0; pi--) {
        VehicleParticlePool *pool = &VehicleParticlePools[pi];
        // An unsealed pool is kept even when its particles are spent, since Emit is still filling
        // it.
        if (pool->sealed && pool->maxDeathFrame < VehicleParticleClock) {
            VehicleParticlePoolClear(pool);
            continue;
        }
        // Particles of a pool out of view are not moved, but the clock runs on and they still age.
        if (pool->count <= 0 || !InViewRange(sv.camera, pool->boundCentre, pool->boundRadius))
            continue;
        // a pool fills in order and its oldest die first: the spent run at
        // its start is not looked at again
        int first = pool->firstLive <= pool->count ? pool->firstLive : 0;
        while (first < pool->count && !pool->particles[first].alive)
            first++;
        pool->firstLive = first;
        for (int k = pool->count - 1; k >= first; k--) {
            VehicleParticle *p = &pool->particles[k];
            // Dies after its last frame, or once its top edge has sunk below the lowest point of
            // the pool's bound. The flag is not set again until the slot is reused.
            if (p->deathFrame < VehicleParticleClock ||
                pool->boundCentre.y - pool->boundRadius > p->position->y + p->sizeY)
                p->alive = 0;
            if (!p->alive)
                continue;
            // into the view only the live ones, where they were before this frame moves them
            RwV3d at;
            RwV3dTransformPoints(&at, &pool->positions[k], 1, sv.viewMatrix);
            if (!(at.z > sv.nearPlane && at.z < sv.farPlane))
                continue;
            // The other views draw what view 0 moved, so nothing moves twice in a frame. This
            // stands ahead of the store check so that a full store costs a particle its quad but
            // not its motion.
            if (view == 0) {
                VehicleParticleIntegrate(p);
                VehicleParticleUpdate(p);
            }
            // the store holds fewer quads than the pools hold particles
            if (VehicleParticleQuadCount >= SPRITE_STORE_QUADS)
                continue;
            const VehicleParticleType *t = &VehicleParticleTypes[p->type];
            const float cell[4] = {t->uMin, t->uMax, t->vMin, t->vMax};
            // Packed as alpha, red, green, blue from the top byte down: 128, 92, 50 with alpha 15
            // becomes 0x0F805C32.
            RwUInt32 colour = (RwUInt32)p->colour[3] << 24 | (RwUInt32)p->colour[0] << 16 |
                              (RwUInt32)p->colour[1] << 8 | p->colour[2];
            // The count moves on only when a quad was made, so a refused one has its four vertices
            // overwritten by the next.
            if (SpriteViewQuad(&sv, &at, p->sizeX, p->sizeY, cell, t->zTest, 1, colour,
                               &SpriteVertexBuffer[4 * VehicleParticleQuadCount]))
                VehicleParticleQuadCount += 1;
        }
    }
}

// Draws what the last VehicleParticlesUpdateAndRender counted, so it belongs straight after that
// call for the same view.
void VehicleParticlesRenderBatch(void)
{
    if (VehicleParticleQuadCount > 0)
        ScreenQuadsDraw(VehicleParticleRaster, VehicleParticleQuadCount);
}

// ---------------------------------------------------------------------------
// Emitters

static void EmitAt(int racer, int type, const RwV3d &at, const float *velocity, float burst, float strength)
{
    const float p[3] = {at.x, at.y, at.z};
    VehicleParticleEmit(racer, type, p, velocity, burst, strength);
}

void EmitVehicleParticles(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle *v = &Vehicles[racer];
    const RwV3d &p = VehicleCurrentPose(v)->pos;
    // The type lasts 64 frames, so below a speed of about 156 the life is under one frame and
    // nothing is emitted.
    EmitAt(racer, 10, RwV3d{p.x, p.y + 0.3f, p.z}, nullptr, 1.7f, v->speed * 0.0001f);
}

int ObjectInViewRange(RwCamera *camera, const RwSphere *sphere)
{
    RwFrame *frame = camera ? RwCameraGetFrame(camera) : nullptr;
    if (!frame || !sphere)
        return 0;
    const RwMatrix *m = RwFrameGetMatrix(frame);
    float dx = m->pos.x - sphere->center.x, dy = m->pos.y - sphere->center.y, dz = m->pos.z - sphere->center.z;
    // The squared radius is taken off the squared distance, which is a little more generous to
    // large spheres: with radius 80 the centre may be 170 away, as 28900 - 6400 = 22500.
    if (dx * dx + dy * dy + dz * dz - sphere->radius * sphere->radius > 22500.0f)
        return 0;   // further than 150 units
    return RwCameraFrustumTestSphere(camera, sphere) != rwSPHEREOUTSIDE;
}
// The hook is optional; without one the ground counts as dry.
static int WetGround(void) { return EffectsScene.wetGround && EffectsScene.wetGround(); }

static float SpinStrength(const WheelRecord &w)
{
    // Half strength at 3500, capped at 1 so that a fast wheel does not stretch a type's life
    // beyond its duration.
    float s = (float)w.spinRate / 7000.0f;
    return s < 1.0f ? s : 1.0f;
}

// The type whose colour a skid on the surface takes, or 0 for no skid.
static int SkidColourType(uint32_t c)
{
    switch (c) {
    case SURFACE_DUST: return 1;
    case SURFACE_MUD: return 4;
    case SURFACE_SAND: return 3;
    case SURFACE_GRAVEL: return 9;
    default: return 0;
    }
}

static void EmitSkids(int racer, Vehicle *v, const RwV3d wheelAt[4], float *velocity)
{
    int like = SkidColourType(v->wheels[0].surfaceColour);
    if (!(v->slipSpeed > 200.0f) || !(v->wheelsOnGround > 0.0f) || !like)
        return;
    // Recolours the shared type just before emitting. Skids already lying there keep their red,
    // green and blue, which were copied at birth. On dust 128, 92, 50 becomes 96, 69, 37.
    VehicleParticleType *skid = &VehicleParticleTypes[17];
    for (int c = 0; c < 3; c++)
        skid->colour[c] = (uint8_t)(0.75f * (float)VehicleParticleTypes[like].colour[c]);
    skid->colour[3] = 130;
    // This writes into the caller's array, so the wet sprays that follow in the same call rise at
    // this rate as well.
    velocity[1] = 0.012f;
    // Full strength from 900 up; a slip of 450 gives 0.5 and a life of 32 of the type's 64 frames.
    float k = (v->slipSpeed < 900.0f ? v->slipSpeed : 900.0f) / 900.0f;
    for (int w = 2; w <= 3; w++) {
        const float *d = v->wheels[w].heading;
        EmitAt(racer, 17, RwV3d{wheelAt[w].x + 0.025f * d[0], wheelAt[w].y, wheelAt[w].z + 0.025f * d[2]}, velocity,
               0.0f, k);
    }
}

// A wet wheel on water throws four splashes stepping back along wheel 2's heading.
static void EmitSplashes(int racer, Vehicle *v, RwV3d at, float s)
{
    const float *e = v->wheels[2].heading;
    static const float steps[4] = {0.0f, 0.025f, 0.05f, 0.075f};
    at.y += 0.32f;
    for (float step : steps) {
        // The steps add up because at itself moves: at s = 1 the offsets are 0, 0.025, 0.075 and
        // 0.15 headings back. Emit's 0.05 spacing test still applies to each.
        at.x -= step * s * e[0];
        at.z -= step * s * e[2];
        EmitAt(racer, 7, at, nullptr, 0.0f, 1.0f);
    }
}

void EmitVehicleWheelParticles(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle *v = &Vehicles[racer];
    if (v->resetState != 0)
        return;
    const RwV3d c = VehicleCurrentPose(v)->pos;
    float vel[3] = {v->velocity[0] * 0.0001f, 0.0f, v->velocity[2] * 0.0001f};
    RwV3d wheelAt[4];
    for (int w = 0; w < 4; w++) {
        // Offsets are divided by 3.6 to reach world units, so 1.8 becomes 0.5; the extra 0.1 lifts
        // the point off the ground.
        const float *o = v->wheels[w].worldOffset;
        wheelAt[w] = RwV3d{c.x + o[0] / 3.6f, c.y + 0.1f + o[1] / 3.6f, c.z + o[2] / 3.6f};
    }
    float s0 = SpinStrength(v->wheels[0]), s2 = SpinStrength(v->wheels[2]);
    float s = s0 > s2 ? s0 : s2;
    const float *d = v->wheels[0].heading;
    // Thrown backwards against wheel 0's heading and upwards by the same amount.
    const float spray[3] = {-0.1f * s0 * d[0], 0.1f * s0, -0.1f * s0 * d[2]};
    EmitSkids(racer, v, wheelAt, vel);
    if (NightLookOption)
        return;   // at night only the skids show
    int wet = WetGround();
    // On dry dust, mud and plain sand the first wheel found with a status, counting down from 3,
    // settles the matter and returns. Water, gravel and fireflies go on to the other wheels.
    for (int w = 3; w >= 0; w--) {
        if (v->wheels[w].status == 0)
            continue;
        uint32_t code = v->wheels[w].surfaceColour;
        if (wet) {
            // The spray at the vehicle's centre hangs on wheel 0, so it is tried once and not four
            // times.
            if (w == 0)
                EmitAt(racer, 5, c, vel, 1.0f, s0);
            if (code == SURFACE_WATER && s0 != 0.0f)
                EmitSplashes(racer, v, wheelAt[w], s);
            else
                EmitAt(racer, 6, wheelAt[w], vel, 0.0f, s0);
            continue;
        }
        switch (code) {
        case SURFACE_DUST: EmitAt(racer, 1, c, nullptr, 1.0f, s); return;
        case SURFACE_MUD: EmitAt(racer, 4, c, nullptr, 1.0f, s); return;
        case SURFACE_WATER: EmitAt(racer, 7, wheelAt[w], nullptr, 0.0f, 1.0f); break;
        case SURFACE_GRAVEL: EmitAt(racer, 9, wheelAt[w], spray, 1.0f, s0); break;
        case SURFACE_SAND:
            if (FirefliesOn) {
                EmitAt(racer, 8, wheelAt[w], nullptr, 1.0f, s);
                break;
            }
            // Needed because vel replaces the type's own velocity; without it type 3 would lose
            // its rise.
            vel[1] = VehicleParticleTypes[3].initialVel[1];
            EmitAt(racer, 3, wheelAt[0], vel, 1.0f, s);
            EmitAt(racer, 3, wheelAt[1], vel, 1.0f, s);
            return;
        default: break;
        }
    }
}

// The particle a foot on a surface throws: type (0 none), burst, and whether
// the row takes the ant's velocity and its stronger rate.
struct FootRow {
    int type;
    float burst;
    int antVelocity;
};

// The order of the tests decides. Dust and mud keep their own particle even on wet ground, while
// sand, gravel and unlisted surfaces turn to spray there, because the wet test comes before
// theirs.
static FootRow FootRowFor(uint32_t code, int simple)
{
    if (code == SURFACE_DUST)
        return simple ? FootRow{12, 1.0f, 0} : FootRow{2, 0.0f, 0};
    if (simple && code == SURFACE_GRASS)
        return FootRow{13, 1.0f, 1};
    if (simple && (code == SURFACE_LEAVES || code == SURFACE_MOSS))
        return FootRow{12, 1.7f, 0};
    if (code == SURFACE_MUD)
        return FootRow{4, 1.0f, 0};
    if (WetGround() || code == SURFACE_WATER)
        return FootRow{6, 0.0f, 0};
    if (code == SURFACE_SAND)
        return FootRow{FirefliesOn ? 8 : 3, 1.0f, 0};
    if (code == SURFACE_GRAVEL)
        return FootRow{9, 1.0f, 0};
    return FootRow{0, 0.0f, 0};
}

static void EmitFootParticles(int racer, int simple)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    RwV3d at;
    // Without the hook, or when it gives no point for this racer, there is no place to emit from.
    if (ant->resetState != 0 || !EffectsScene.antFootPoint || !EffectsScene.antFootPoint(racer, &at))
        return;
    FootRow row = FootRowFor(ant->feet[0].materialColour, simple);
    if (row.type == 0)
        return;
    if (row.antVelocity) {
        const float vel[3] = {ant->velocity[0] * 0.00001f, 0.0f, ant->velocity[2] * 0.00001f};
        // The rate is six times that of the other rows: type 13 lasts 32 frames and appears from a
        // speed of about 52.
        EmitAt(racer, row.type, at, vel, row.burst, ant->speed * 0.0006f);
    } else {
        EmitAt(racer, row.type, at, nullptr, row.burst, ant->speed * 0.0001f);
    }
}

void EmitSimpleAntFootParticles(int racer) { EmitFootParticles(racer, 1); }
void EmitAntFootParticles(int racer) { EmitFootParticles(racer, 0); }
