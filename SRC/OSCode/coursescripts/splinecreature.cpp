// splinecreature.cpp -- the spline creature: its body's morph phase drives
// the column (idle, rising, attack, travelling, retreating); hits knock the
// racers back. The gorge and the path differ only by a row of the table.
#include "splinecreature.h"

#include "scripthelpers.h"

#include "course/course.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"
#include "effects/effects.h"

#include <math.h>
#include <string.h>

// Lets the morph phase of a looping body animation decide what a spinning column does: wait at the
// start of a spline, grow, burst out and run along it, then shrink back. SplineCreatureSetUp must
// succeed first, because update and render return at once while enabled is 0. Each update reads
// the phase, advances both bodies, works off earlier hits and then places the column, whose
// position while travelling decides which racers are hit next. All of it shares the one
// SplineCreature record, so only one creature can run at a time.
SplineCreatureRecord SplineCreature;

struct CreatureConfig {
    int spline;
    int bodies[2];        // [0] carries the atomic whose phase drives the column
    int columns[2];
    float height;         // of the column above the spline point
    float scaleFactor;    // of the column's scale
    int scaleInMotion;    // the scale also applies while attacking and travelling
    int measureAnts;      // racers measured by their ants (else vehicles)
    int splineInBodySpace;   // spline points move with the first body's frame
    float hitRadius;
    int polygonLow, polygonHigh;   // a further hit condition; -1 for none
    int sound;            // looping course sound, -1 for none
};

static const CreatureConfig creatureConfigs[2] = {
    {1, {6, 7}, {4, 5}, 10.0f, 1.0f, 0, 0, 0, 3.0f, 68, 99, -1},
    {3, {7, 10}, {8, 9}, 5.0f, 0.5f, 1, 1, 1, 0.8f, -1, -1, 13},
};

// Any value other than CREATURE_PATH gets the gorge row, so the index stays inside the table.
static const CreatureConfig *Config(int config)
{
    return &creatureConfigs[config == CREATURE_PATH ? 1 : 0];
}

int SplineCreatureSetUp(Course *course, int config)
{
    const CreatureConfig *cfg = Config(config);
    SplineCreatureRecord *s = &SplineCreature;
    s->heading = 0.0f;
    s->state = CREATURE_IDLE;
    s->distance = 0.0f;
    s->scale[0] = s->scale[2] = 1.0f;
    s->enabled = 0;
    s->spline = cfg->spline < course->splineCount ? course->splines[cfg->spline] : nullptr;
    int clumps[4] = {cfg->bodies[0], cfg->bodies[1], cfg->columns[0], cfg->columns[1]};
    // All four clumps are checked here because the placing and drawing code uses them and their
    // frames without testing again.
    for (int c : clumps) {
        RpClump *clump = CourseClump(course, c);
        if (!clump || !clump->frame || !ClumpGetFirstAtomic(clump)) {
            DebugPrintf("Spline creature: clump %d missing, creature disabled\n", c);
            return 0;
        }
    }
    if (!s->spline) {
        DebugPrintf("Spline creature: spline %d missing, creature disabled\n", cfg->spline);
        return 0;
    }
    for (int b = 0; b < 2; b++)
        RpClumpForAllAtomics(course->clumps[cfg->bodies[b]], MorphAtomicSetUpLoop, nullptr);
    s->bodyAtomic = ClumpGetFirstAtomic(course->clumps[cfg->bodies[0]]);
    s->enabled = 1;
    return 1;
}

// With ants, smoke follows the current pose while distances are measured from poses[0]; vehicles
// use the current pose for both.
static RwV3d RacerPoint(const CreatureConfig *cfg, int r, int forSmoke)
{
    if (cfg->measureAnts)
        return forSmoke ? AntCurrentPose(&Ants[r])->pos : Ants[r].poses[0].pos;
    return VehicleCurrentPose(&Vehicles[r])->pos;
}

// Distance is measured in x and z only, so height never prevents a hit. The starting value caps
// the result but not the stored distances: cars at 140 and 250 return 100.
float CreatureNearestCarDistance(int config)
{
    const CreatureConfig *cfg = Config(config);
    float nearest = 100.0f;
    for (int r = 0; r < RacersInRace() && r < SPLINE_CREATURE_RACERS; r++) {
        RwV3d p = RacerPoint(cfg, r, 0);
        float d = hypotf(p.x - SplineCreature.position[0], p.z - SplineCreature.position[2]);
        SplineCreature.carDistance[r] = d;
        if (d < nearest)
            nearest = d;
    }
    return nearest;
}

static void SplinePoint(Course *course, const CreatureConfig *cfg, float where)
{
    RwV3d p = {0.0f, 0.0f, 0.0f};
    RpSplineFindPosition(SplineCreature.spline, 10, where, &p, nullptr);
    if (cfg->splineInBodySpace) {
        RwFrame *frame = course->clumps[cfg->bodies[0]]->frame;
        RwV3dTransformPoints(&p, &p, 1, &frame->modelling);
    }
    SplineCreature.position[0] = p.x;
    SplineCreature.position[1] = p.y;
    SplineCreature.position[2] = p.z;
}

// The translation replaces last update's matrix, and the preconcatenated turn and scale then act
// before it. The column is thus scaled, turned about its own axis and moved, in that order;
// another order would swing or stretch its position too.
static void PlaceColumn(Course *course, const CreatureConfig *cfg, int withScale)
{
    const SplineCreatureRecord *s = &SplineCreature;
    RwV3d at = {s->position[0], s->position[1] + cfg->height, s->position[2]};
    RwV3d up = {0.0f, 1.0f, 0.0f};
    RwV3d scale = {s->scale[0] * cfg->scaleFactor, s->scale[1] * cfg->scaleFactor, s->scale[2] * cfg->scaleFactor};
    for (int c : cfg->columns) {
        RwFrame *frame = course->clumps[c]->frame;
        RwFrameTranslate(frame, &at, rwCOMBINEREPLACE);
        RwFrameRotate(frame, &up, s->heading, rwCOMBINEPRECONCAT);
        if (withScale || cfg->scaleInMotion)
            RwFrameScale(frame, &scale, rwCOMBINEPRECONCAT);
    }
}

static void Puff(RwV3d at, float size, int heavy, int effect)
{
    EffectInstance tmpl;
    memset(&tmpl, 0, sizeof(tmpl));
    tmpl.alphaStep = 1;
    EffectsTriggerEffect(effect, at, size, heavy ? &tmpl : nullptr);
}

// Works off the counters that Travel sets to 60. It runs before Travel in an update, so a new hit
// first shows on the following update.
static void RunHits(const CreatureConfig *cfg)
{
    SplineCreatureRecord *s = &SplineCreature;
    for (int r = 0; r < RacersInRace() && r < SPLINE_CREATURE_RACERS; r++) {
        if (s->hitCounter[r] == 0)
            continue;
        // Repeats on each update of the countdown while the speed is above 1000, so the velocity
        // can be cut to a tenth several times.
        if (!cfg->measureAnts && Vehicles[r].speed > 1000.0f)
            for (float &v : Vehicles[r].velocity)
                v *= 0.1f;
        RwV3d p = RacerPoint(cfg, r, 1);
        // The first update of a hit gives eight heavy puffs; counts 59 down to 1 give one light
        // puff each.
        if (s->hitCounter[r] == 60) {
            if (cfg->measureAnts)
                Ants[r].bonkTicks = 1.0f;
            for (int k = 0; k < 8; k++)
                Puff(p, 0.75f, 1, 15);
        } else {
            Puff(p, 0.75f, 0, 15);
        }
        s->hitCounter[r]--;
    }
}

static void Travel(Course *course, const CreatureConfig *cfg)
{
    SplineCreatureRecord *s = &SplineCreature;
    if (cfg->sound >= 0)
        SpotEffectTrigger(s->position, cfg->sound, 1, 2);
    SplinePoint(course, cfg, s->distance);
    // Refreshes carDistance for the position just computed; the returned minimum is not needed
    // here.
    CreatureNearestCarDistance(cfg == &creatureConfigs[1] ? CREATURE_PATH : CREATURE_GORGE);
    for (int r = 0; r < RacersInRace() && r < SPLINE_CREATURE_RACERS; r++) {
        // A racer still counting down cannot be hit again, which leaves 60 updates between the
        // start of one hit and the next.
        if (s->carDistance[r] >= cfg->hitRadius || s->hitCounter[r] != 0)
            continue;
        // Both ends count: in the gorge row a car on polygon 68 or 99 can be hit, one on 100
        // cannot, however close it is.
        if (cfg->polygonLow >= 0) {
            int polygon = Vehicles[r].trackState.currentPolygon;
            if (polygon < cfg->polygonLow || polygon > cfg->polygonHigh)
                continue;
        }
        s->hitCounter[r] = 60;
    }
    RwV3d at = {s->position[0], s->position[1], s->position[2]};
    Puff(at, 0.75f, 0, 15);
    Puff(at, 0.5f, 0, 36);
    s->heading += 20.0f;
    if (s->heading > 360.0f)
        s->heading -= 360.0f;
    PlaceColumn(course, cfg, 0);
}

void SplineCreatureUpdate(Course *course, int config, float seconds)
{
    SplineCreatureRecord *s = &SplineCreature;
    const CreatureConfig *cfg = Config(config);
    if (!s->enabled)
        return;
    // Read before the morph advances below, so this update acts on the phase reached by the
    // previous one.
    s->morphPhase = RpMorphAtomicGetCurrentInterpolator(s->bodyAtomic);
    // At 0.025 seconds m is 1, so the distance grows by 0.0058 and the morph by 0.01, or by 0.03
    // in phases 0 to 3.
    float m = seconds * 40.0f;
    float step = m * 0.0058f;
    float morphTime = m * 0.01f;
    switch (s->morphPhase) {
    case 0:
    case 1:
    case 2:
        s->attackStarted = 0;
        s->state = CREATURE_IDLE;
        s->distance = 0.0f;
        morphTime = m * 0.03f;
        break;
    case 3:
        // Only the first update of phase 3 resets the height; attackStarted holds until phases 0
        // to 2 clear it, so later updates can keep growing it.
        if (!s->attackStarted)
            s->scale[1] = 0.2f;
        s->attackStarted = 1;
        s->state = CREATURE_RISING;
        s->distance += step;
        morphTime = m * 0.03f;
        break;
    case 4:
        // Phase 4 can last many updates; without this test the burst of the attack start would
        // repeat on each of them.
        if (s->state != CREATURE_TRAVELLING)
            s->state = CREATURE_ATTACK_START;
        s->distance += step;
        break;
    case 12:
        s->state = CREATURE_RETREATING;
        break;
    default:
        s->distance += step;
        break;
    }
    for (int b : cfg->bodies)
        ClumpAdvanceMorph(course->clumps[b], morphTime);
    RunHits(cfg);
    // The sound is first sent far away, then Travel triggers it again at the column, so it is near
    // only while the column travels. The order matters: reversed, the far position would come
    // last.
    if (cfg->sound >= 0) {
        const float away[3] = {1000.0f, 1000.0f, 1000.0f};
        SpotEffectTrigger(away, cfg->sound, 1, 2);
    }
    switch (s->state) {
    case CREATURE_RISING:
        // The height goes from 0.2 to 0.4 on the first rising update and stops at 1 after about
        // four.
        s->scale[1] = s->scale[1] >= 1.0f ? 1.0f : s->scale[1] + 0.2f;
        [[fallthrough]];   // placed at the start
    case CREATURE_IDLE:
        SplinePoint(course, cfg, 0.0f);
        PlaceColumn(course, cfg, 1);
        break;
    case CREATURE_ATTACK_START: {
        RwV3d at = {s->position[0], s->position[1], s->position[2]};
        for (int k = 0; k < 16; k++)
            Puff(at, 0.75f, 1, 15);
        // The state changes before Travel runs, so the column already moves in the update that
        // shows the burst.
        s->state = CREATURE_TRAVELLING;
        Travel(course, cfg);
        break;
    }
    case CREATURE_TRAVELLING:
        Travel(course, cfg);
        break;
    case CREATURE_RETREATING:
        SplinePoint(course, cfg, 0.0f);
        // From full height this gives 0.65, 0.3 and then exactly 0, the value SplineCreatureRender
        // tests to leave the columns out.
        s->scale[1] = s->scale[1] < 0.35f ? 0.0f : s->scale[1] - 0.35f;
        PlaceColumn(course, cfg, 1);
        break;
    default:
        break;
    }
}

void SplineCreatureRender(Course *course, int config)
{
    const CreatureConfig *cfg = Config(config);
    if (!SplineCreature.enabled)
        return;
    RpClumpRender(course->clumps[cfg->bodies[1]]);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RpClumpRender(course->clumps[cfg->bodies[0]]);
    // The columns are drawn after the bodies and without depth writes, so they do not hide what is
    // drawn later. Both states are then set to fixed values, not to those the caller had.
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
    if (SplineCreature.scale[1] != 0.0f)
        for (int c : cfg->columns)
            RpClumpRender(course->clumps[c]);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLNONE);
}
