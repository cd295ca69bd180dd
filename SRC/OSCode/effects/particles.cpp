// particles.cpp -- the particle emitters: spawning, motion, colour ramp and
// floor, the per-view batch and its draw.
#include "particles.h"
#include "effects.h"
#include "spritestore.h"
#include "vehicleparticles.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include <math.h>
#include <string.h>

// Simulates particles in fixed emitter slots and draws them as screen quads. ParticlesSpawn fills
// slots at a cursor, ParticlesUpdate moves, resizes and recolours them, ParticlesBatchEmitter
// projects the live ones into the shared SpriteVertexBuffer, and ParticlesFlush draws and empties
// that batch. Created, racer and global emitters all use these steps and share ParticleTime, the
// clock that death times are measured on. ParticlesReset has to run before emitters are used, and
// an emitter spawns nothing until it has both a cell table and a colour ramp.
ParticleEmitter ParticleEmitters[PARTICLE_EMITTERS_MAX];
int32_t EmitterCount;
ParticleEmitter CarEmitters[PARTICLE_CAR_EMITTERS];
ParticleEmitter GlobalEmitter;
float ParticleTime;
uint32_t ParticlesResetCount;
int32_t ParticleBatchCount;
RwRaster *ParticleRaster;

// The clock starts again well before float seconds stop advancing.
static const float PARTICLE_CLOCK_WRAP = 65536.0f;

// The emitters keep pointers to these tables, not copies, so the tables have to be static.
static const RwRGBA carKeys[4] = {{255, 11, 115, 60}, {63, 194, 255, 40}, {255, 180, 255, 20}, {0, 0, 0, 0}};
static const RwRGBA globalKeys[2] = {{148, 98, 33, 40}, {68, 48, 22, 10}};
// Cell order is left, right, top, bottom, as SpriteViewQuad reads it.
static const float carCell[1][4] = {{0.5f, 1.0f, 0.25f, 0.5f}};
static const float globalCell[1][4] = {{0.25f, 0.5f, 0.125f, 0.25f}};

static RwV3d Normalised(RwV3d v)
{
    float len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    if (len > 0.0f) {
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
    return v;
}

static RwRaster *EffectsRaster(void) { return EffectsTexture ? RwTextureGetRaster(EffectsTexture) : nullptr; }

// ---------------------------------------------------------------------------
// Set-up

// Fills an emitter's shape; the caller has zeroed it.
static void EmitterSetUp(ParticleEmitter *e, int count, RwV3d position, RwV3d direction, float spread, float speed,
                         int spawnPerCall, const float (*cells)[4], int cellCount, float lifetime,
                         const float size[2], const float shrink[2], RwV3d gravity)
{
    e->maxParticles = count >= PARTICLE_SLOTS ? PARTICLE_COUNT_MAX : count;
    e->position = position;
    // Only a starting value: ParticlesUpdate widens it as particles fly further out, and nothing
    // here narrows it again.
    e->boundRadius = 10.0f;
    e->direction = Normalised(direction);
    e->gravity = gravity;
    e->spread = spread;
    e->speed = speed;
    e->spawnPerCall = spawnPerCall;
    // The table is not copied, so it has to outlive the emitter.
    e->cellTable = cells;
    e->lastCell = cellCount - 1;
    e->lifetime = lifetime;
    e->startWidth = size[0];
    e->startHeight = size[1];
    e->widthShrink = shrink[0];
    e->heightShrink = shrink[1];
    // ParticlesUpdate handles floors only for modes 0 and 1, so 4 means no floor. The zeroed
    // memory would otherwise mean mode 0.
    e->floorMode = 4;
    e->spawnCursor = 0;
    e->depthTested = 1;
    // Positions lie in an array of their own so that the batch can transform them in one call. The
    // pointers lead into this very emitter; a plain copy of the struct would still move the
    // source's points.
    for (int i = 0; i < PARTICLE_SLOTS; i++)
        e->particles[i].position = &e->particlePositions[i];
}

ParticleEmitter *ParticlesCreateEmitter(unsigned count, const RwV3d *position, const RwV3d *direction, float spread,
                                        float speed, int spawnPerCall, const float (*cellTable)[4], int cellCount,
                                        float lifetime, const float startSize[2], const float shrink[2],
                                        const RwV3d *gravity)
{
    // Written as a negated test so that a NaN lifetime is refused too. A lifetime of 0 passes, but
    // ParticlesUpdate then leaves the particles alone.
    if (EmitterCount >= PARTICLE_EMITTERS_MAX || count < 1 || cellCount < 1 || !(lifetime >= 0.0f) || !position ||
        !direction || !gravity || !startSize || !shrink)
        return nullptr;
    ParticleEmitter *e = &ParticleEmitters[EmitterCount];
    memset(e, 0, sizeof(*e));
    // Limits count while it is still unsigned; a huge value cast first could turn negative and
    // pass as a small one.
    EmitterSetUp(e, count >= PARTICLE_SLOTS ? PARTICLE_SLOTS : (int)count, *position, *direction, spread, speed,
                 spawnPerCall, cellTable, cellCount, lifetime, startSize, shrink, *gravity);
    EmitterCount += 1;
    return e;
}

// Bounce is stored negated, and LandOnFloor relies on that sign; a direct write to the field has
// to negate as well.
void ParticlesSetBounce(ParticleEmitter *e, int floorMode, float floorHeight, float bounce)
{
    e->floorMode = floorMode;
    e->floorHeight = floorHeight;
    e->bounce = -bounce;
}

int ParticlesSetColourRamp(ParticleEmitter *e, const RwRGBA *keys, int count)
{
    if (count < 1)
        return 0;
    // Keeps the caller's pointer, so the keys have to live as long as the emitter uses them.
    e->colourKeys = keys;
    e->lastKey = count - 1;
    return 1;
}

void ParticlesInitGlobalEmitter(void)
{
    ParticleEmitter *e = &GlobalEmitter;
    memset(e, 0, sizeof(*e));
    // Negative shrink makes particles grow: halfway through life the width is (1 + 0.9) * 0.08 =
    // 0.152.
    const float size[2] = {0.08f, 0.08f}, shrink[2] = {-1.8f, -1.8f};
    EmitterSetUp(e, 200, RwV3d{0.0f, 0.0f, 0.5f}, RwV3d{0.0f, 0.2f, 0.9f}, 0.9f, 2.0f, 2, globalCell, 1, 1.5f, size,
                 shrink, RwV3d{0.0f, -2.0f, 0.0f});
    e->boundRadius = 3.0f;
    ParticlesSetColourRamp(e, globalKeys, 2);
    ParticleRaster = EffectsRaster();
    ParticleBatchCount = 0;
}

ParticleEmitter *ParticlesGlobalEmitter(void) { return &GlobalEmitter; }

void ParticlesInitCarEmitter(int racer)
{
    if (racer < 0 || racer >= PARTICLE_CAR_EMITTERS)
        return;
    ParticleEmitter *e = &CarEmitters[racer];
    memset(e, 0, sizeof(*e));
    const float size[2] = {0.8f, 0.5f}, shrink[2] = {1.0f, 1.1f};
    EmitterSetUp(e, 50, RwV3d{0.0f, 0.0f, 0.0f}, RwV3d{0.0f, 1.0f, 0.0f}, 1.3f, 2.5f, 1, carCell, 1, 1.0f, size,
                 shrink, RwV3d{0.0f, -4.5f, 0.0f});
    e->boundRadius = 3.0f;
    // Bounce 0 stops a particle dead where it lands; ParticlesSetCarEmitterPos supplies the real
    // floor height.
    ParticlesSetBounce(e, 1, 0.0f, 0.0f);
    ParticlesSetColourRamp(e, carKeys, 4);
}

void ParticlesReset(void)
{
    ParticlesResetCount += 1;
    EmitterCount = 0;
    ParticleBatchCount = 0;
    ParticleTime = 0.0f;
    ParticleRaster = EffectsRaster();
    // Emitters handed out earlier are wiped and their places given out again, so pointers from
    // ParticlesCreateEmitter do not outlast a reset.
    memset(ParticleEmitters, 0, sizeof(ParticleEmitters));
    memset(CarEmitters, 0, sizeof(CarEmitters));
    memset(&GlobalEmitter, 0, sizeof(GlobalEmitter));
    ParticlesInitGlobalEmitter();
    for (int r = PARTICLE_CAR_EMITTERS - 1; r >= 0; r--)
        ParticlesInitCarEmitter(r);
}

static void KillAll(ParticleEmitter *e)
{
    for (int i = 0; i < PARTICLE_SLOTS; i++)
        e->particles[i].alive = 0;
}

void ParticlesAdvanceTime(void)
{
    float sum = ParticleTime + FrameSeconds;
    // Just below 65536 neighbouring floats are about 0.004 apart, so a sixtieth of a second still
    // moves the clock. A frame of zero seconds leaves the sum unchanged and takes the restart path
    // too.
    if (sum != ParticleTime && sum < PARTICLE_CLOCK_WRAP) {
        ParticleTime = sum;
        return;
    }
    ParticleTime = 0.0f;
    // Death times from the old clock would lie far ahead of the restarted one, so the particles go
    // with it.
    for (int i = 0; i < PARTICLE_EMITTERS_MAX; i++)
        KillAll(&ParticleEmitters[i]);
    for (int r = 0; r < PARTICLE_CAR_EMITTERS; r++)
        KillAll(&CarEmitters[r]);
    KillAll(&GlobalEmitter);
}

// ---------------------------------------------------------------------------
// Spawning and motion

void ParticlesSpawn(ParticleEmitter *e)
{
    if (!e->colourKeys || !e->cellTable)
        return;
    for (int n = 0; n < e->spawnPerCall; n++) {
        // Reaching the end also ends the call, so it may spawn fewer than spawnPerCall; the next
        // call goes on from slot 0.
        if (e->spawnCursor >= e->maxParticles || e->spawnCursor < 0) {
            e->spawnCursor = 0;
            return;
        }
        Particle *p = &e->particles[e->spawnCursor];
        // A living particle is not overwritten: new ones are dropped until the one at the cursor
        // has died.
        if (p->alive)
            return;
        p->alive = 1;
        p->mass = 1.0f;
        p->age = 0.0f;
        p->position = &e->particlePositions[e->spawnCursor];
        *p->position = e->position;
        RwV3d r;
        r.x = RandomFloatRange(-1.0f, 1.0f);
        r.y = RandomFloatRange(-1.0f, 1.0f);
        r.z = RandomFloatRange(-1.0f, 1.0f);
        r = Normalised(r);
        const RwV3d &d = e->direction;
        // The cross product is at right angles to the direction and at most 1 long, as both inputs
        // are unit vectors. Particles therefore leave in a cone: with the racers' speed 2.5 and
        // spread 1.3, the sideways part is at most 1.3. A zero direction gives no motion at all.
        RwV3d side = {d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x};
        p->velocity.x = d.x * e->speed + e->spread * side.x;
        p->velocity.y = d.y * e->speed + e->spread * side.y;
        p->velocity.z = d.z * e->speed + e->spread * side.z;
        p->width = e->startWidth;
        p->height = e->startHeight;
        p->colour = e->colourKeys[0];
        p->deathTime = ParticleTime + e->lifetime;
        e->spawnCursor += 1;
    }
}

static uint8_t RampChannel(uint8_t from, uint8_t to, float f)
{
    // Works in signed integers so that a channel can fall: 255 to 63 at 0.5 gives 255 - 96 = 159.
    return (uint8_t)((int)from + (int)((float)((int)to - (int)from) * f));
}

// The floor of modes 0 and 1; the particle is not rising and at or below it.
static void LandOnFloor(ParticleEmitter *e, Particle *p, float t)
{
    p->position->y = e->floorHeight;
    if (e->floorMode == 0) {
        // Mode 0 fades on contact: alpha 40 at t 0.25 becomes 30. ParticlesUpdate has just written
        // alpha from the ramp, so the fades do not build up from one update to the next.
        if (p->colour.alpha > 0) {
            float a = (1.0f - t) * (float)p->colour.alpha;
            p->colour.alpha = a > 0.0f ? (uint8_t)a : 0;
        } else {
            p->alive = 0;
        }
    }
    // the stored factor is negated: y turns upwards, x and z keep their sense
    p->velocity.x *= -e->bounce;
    p->velocity.z *= -e->bounce;
    // With a requested bounce of 0.5, stored as -0.5, a velocity of (2, -4, 0) becomes (1, 2, 0).
    p->velocity.y *= e->bounce;
}

void ParticlesUpdate(ParticleEmitter *e, float dt)
{
    for (int i = e->maxParticles - 1; i >= 0; i--) {
        Particle *p = &e->particles[i];
        // The lifetime test also protects the division by lifetime below.
        if (!p->alive || e->lifetime == 0.0f)
            continue;
        // a particle outlives its clock when its emitter is updated more often
        // than the clock runs (split screen, a paused menu)
        if (p->deathTime < ParticleTime || p->age >= e->lifetime) {
            p->alive = 0;
            continue;
        }
        RwV3d *at = p->position;
        at->x += dt * p->velocity.x;
        at->y += dt * p->velocity.y;
        at->z += dt * p->velocity.z;
        p->velocity.x += e->gravity.x / p->mass * dt;
        p->velocity.y += e->gravity.y / p->mass * dt;
        p->velocity.z += e->gravity.z / p->mass * dt;
        // Taken before age moves on, so the first update sees t 0 and the starting size; the age
        // test above keeps t below 1.
        float t = p->age / e->lifetime;
        p->age += dt;
        // Computed from the starting size each time, so the shrink is linear and does not
        // compound.
        p->width = (1.0f - t * e->widthShrink) * e->startWidth;
        p->height = (1.0f - t * e->heightShrink) * e->startHeight;
        int cell = (int)((float)e->lastCell * t);
        p->cell = cell < 0 ? 0 : cell > e->lastCell ? e->lastCell : cell;
        // With the racers' four keys and t 0.5, kt is 1.5: k is 1, f is 0.5, and the colour lies
        // midway between keys 1 and 2, with red 159, green 187 and alpha 30.
        float kt = (float)e->lastKey * t;
        int k = (int)kt;
        float f = kt - floorf(kt);
        // Key k + 1 has to exist, so the last key is kept out of the blend. This also skips the
        // radius and floor steps for this update, and a ramp of a single key does not reach them
        // at all.
        if (f <= 0.0001f || k >= e->lastKey || k < 0)
            continue;
        e->currentKey = k;
        const RwRGBA &a = e->colourKeys[k], &b = e->colourKeys[k + 1];
        p->colour.red = RampChannel(a.red, b.red, f);
        p->colour.green = RampChannel(a.green, b.green, f);
        p->colour.blue = RampChannel(a.blue, b.blue, f);
        p->colour.alpha = RampChannel(a.alpha, b.alpha, f);
        RwV3d off = {at->x - e->position.x, at->y - e->position.y, at->z - e->position.z};
        float dist = sqrtf(off.x * off.x + off.y * off.y + off.z * off.z);
        // Widens the sphere that ParticlesBatchEmitter tests against the view, so stray particles
        // do not vanish with the emitter's centre.
        if (dist > e->boundRadius)
            e->boundRadius = dist;
        // one landing per update: a particle stopped dead on the floor stays there
        if ((e->floorMode == 0 || e->floorMode == 1) && p->velocity.y <= 0.0f && at->y <= e->floorHeight)
            LandOnFloor(e, p, t);
    }
}

void ParticlesEmitAndUpdate(ParticleEmitter *e, float dt)
{
    // Discards quads batched but not yet flushed.
    ParticleBatchCount = 0;
    ParticlesSpawn(e);
    ParticlesUpdate(e, dt);
}

// ---------------------------------------------------------------------------
// Batching and drawing

void ParticlesBatchEmitter(ParticleEmitter *e, RwCamera *camera, int view)
{
    SpriteView sv;
    if (!e->cellTable || !SpriteViewSetUp(&sv, camera, view == -1 ? 1.0f : SpriteViewZoom(view), 0))
        return;
    if (!InViewRange(camera, e->position, e->boundRadius))
        return;
    // Static keeps this large array off the stack, but calls share it, so two batches must not run
    // at once.
    static RwV3d viewPositions[PARTICLE_SLOTS];
    int n = e->maxParticles < PARTICLE_SLOTS ? e->maxParticles : PARTICLE_SLOTS;
    if (n <= 0)
        return;
    RwV3dTransformPoints(viewPositions, e->particlePositions, n, sv.viewMatrix);
    // Stops at the end of the store; the particles left over are not drawn in this view.
    for (int i = n - 1; i >= 0 && ParticleBatchCount < SPRITE_STORE_QUADS; i--) {
        Particle *p = &e->particles[i];
        // Expiry is checked here as well, so a particle past its death time is not drawn even if
        // its emitter was not updated.
        p->alive = p->alive && p->deathTime > ParticleTime;
        if (!p->alive)
            continue;
        RwUInt32 colour = SpriteColourDoubled(p->colour.red, p->colour.green, p->colour.blue, p->colour.alpha);
        int cell = p->cell < 0 ? 0 : p->cell > e->lastCell ? e->lastCell : p->cell;
        if (SpriteViewQuad(&sv, &viewPositions[i], p->width, p->height, e->cellTable[cell], e->depthTested, 0, colour,
                           &SpriteVertexBuffer[4 * ParticleBatchCount]))
            ParticleBatchCount += 1;
    }
}

void ParticlesFlush(int)
{
    // Emptying the batch after the draw lets the next emitter start again at the front of the
    // store.
    if (ParticleBatchCount <= 0)
        return;
    ScreenQuadsDraw(ParticleRaster, ParticleBatchCount);
    ParticleBatchCount = 0;
}

void ParticlesRender(ParticleEmitter *e, int view)
{
    // Starts from an empty batch so that only this emitter is drawn; without a camera the flush
    // finds nothing to do.
    ParticleBatchCount = 0;
    RwCamera *camera = SpriteViewCamera(view);
    if (camera)
        ParticlesBatchEmitter(e, camera, view);
    ParticlesFlush(view);
}

// ---------------------------------------------------------------------------
// The racers' emitters

void ParticlesSetCarEmitterPos(int racer)
{
    if (racer < 0 || racer >= PARTICLE_CAR_EMITTERS || racer >= RACER_COUNT_MAX)
        return;
    ParticleEmitter *e = &CarEmitters[racer];
    // Game types 50 to 89 take the position from Ants, the others from Vehicles.
    if (GameType >= 50 && GameType <= 89)
        e->position = AntCurrentPose(&Ants[racer])->pos;
    else
        e->position = VehicleCurrentPose(&Vehicles[racer])->pos;
    // The floor sits just under the spawn point and moves with the racer, so particles already in
    // flight land at the new height too.
    e->floorHeight = e->position.y - 0.05f;
    ParticlesSpawn(e);
}

void ParticlesUpdateCar(int racer)
{
    if (racer >= 0 && racer < PARTICLE_CAR_EMITTERS)
        ParticlesUpdate(&CarEmitters[racer], FrameSeconds);
}

void ParticlesRenderCar(int racer, int view)
{
    if (racer >= 0 && racer < PARTICLE_CAR_EMITTERS)
        ParticlesRender(&CarEmitters[racer], view);
}
