// racersounds.cpp -- engines and surfaces start with the race and follow the
// racers; one-shots and loops at a racer are requested as spot effects, which
// the frame's sound serves right after.
#include "racersounds.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "course/course.h"
#include "powerups/power.h"
#include "frontend/present.h"
#include "racers/antmodels.h"
#include "base/racers.h"

#include <string.h>

// Turns the racers' state into sound requests, frame by frame. CollisionSoundUpdate,
// EngineSoundUpdate, VehicleEventSoundsUpdate and VehicleExtraSoundsUpdate are the ways in, and
// each passes its racers to a function that handles one racer. Engine and surface loops are
// started once and then have their levels rewritten, while hits, power-ups, jumps and falls become
// one-shots. Since a condition such as a jump lasts many frames, the arrays below remember per
// racer that its sound has been given and are re-armed when the condition ends.
// RacerSoundsClearState puts all of these back to their starting values.
int32_t EngineSoundState;
int32_t CollisionSoundBusy;
int32_t CollisionSoundCooldown;
// How many of the four power timer thresholds a racer has passed, 0 to 4.
int32_t PowerSoundStage[8];
// 1 means the next boost may sound. It starts at 1 so that the first boost is heard.
int32_t BoostSoundArmed[8] = {1, 1, 1, 1, 1, 1, 1, 1};
int32_t ShieldSoundArmed[8] = {1, 1, 1, 1, 1, 1, 1, 1};
int32_t SmokeSoundDone[8];
int32_t WinSoundDone;
int32_t JumpSoundDone[8];
int32_t JumpSoundCounter;
int32_t FallSoundDone[8];
// The quarter of the stride whose step is due next, 0 to 3.
int32_t FootstepPhase[8];

static const float farAway[3] = {100.0f, 100.0f, 100.0f};

// The armed flags go to 1 and the rest to 0. An armed flag left at 0 would keep the next boost
// silent until its timer had been seen at zero.
void RacerSoundsClearState(void)
{
    EngineSoundState = CollisionSoundBusy = CollisionSoundCooldown = WinSoundDone = JumpSoundCounter = 0;
    for (int r = 0; r < 8; r++) {
        PowerSoundStage[r] = SmokeSoundDone[r] = HitSoundDone[r] = JumpSoundDone[r] = 0;
        FallSoundDone[r] = FootstepPhase[r] = 0;
        BoostSoundArmed[r] = ShieldSoundArmed[r] = 1;
    }
}

// Both ends belong to the range, so InRange(type, 10, 49) takes 10 and 49 as well.
static int InRange(int value, int low, int high) { return value >= low && value <= high; }
static int Racing(void) { return MainState == MAIN_RUNNING && RaceSoundState == 2; }
static int TimeTrialType(int type) { return type == 10 || type == 30 || type == 50 || type == 70; }

// ---------------------------------------------------------------- engines and surfaces

int SurfaceSoundGroup(int courseId, int material)
{
    // Course 7 has its own mapping: materials 4, 5 and 6 give groups 0, 1 and 2, and other
    // materials are silent.
    if (courseId == 7)
        return material >= 4 && material <= 6 ? material - 4 : -1;
    // Indexed by material: 3 gives group 2, 10 gives group 1, and 8 has no sound. Materials
    // outside 0 to 10 are rejected before the table is read.
    static const int groups[11] = {0, 1, 2, 2, 0, 0, 2, 2, -1, 2, 1};
    return material >= 0 && material <= 10 ? groups[material] : -1;
}

// The surface slots of racer r: r, r + 4, r + 8.
static void SurfaceSlotsSilent(int racer, int pitchCode)
{
    for (int g = 0; g < 3; g++)
        SoundSetParams(SOUND_BANK_COURSE, 4 * g + racer, pitchCode, 0, 0, 0);
}

// Silences the racer's three surface slots, then raises those its wheels or feet touch, so a
// surface just left goes quiet without being remembered. Racers stop at 3 because the slots are
// spaced by four: racer 4 in group 0 would land on racer 0's slot in group 1.
void WheelSoundUpdate(int racer)
{
    if (InRange(GameType, 30, 69) || racer < 0 || racer > 3)
        return;
    SurfaceSlotsSilent(racer, 42);
    float position[3];
    RacerSoundPosition(racer, position);
    int courseId = CurrentCourse ? CurrentCourse->courseId : 0;
    for (int w = 0; w < 4; w++) {
        int material = InRange(GameType, 10, 29) ? Vehicles[racer].wheels[w].surfaceMaterial
                                                 : Ants[racer].feet[w].materialIndex;
        int group = SurfaceSoundGroup(courseId, material);
        // Several wheels on one group address the same slot, so they share one sound.
        if (group >= 0)
            SpotSoundSetParams(position, 4 * group + racer, 1, SOUND_BANK_COURSE, 42, racer);
    }
}

// Racers 1..3 have surface sounds of their own only in split-screen races in the simple on-foot types.
static int SurfaceRacers(void)
{
    int count = InRange(GameType, 70, 89) && PlayerCount > 1 ? RacersInRace() : 1;
    // Kept within 1 to 4 to fit the slot layout. Racer 0 is served even when the racer count is
    // zero.
    return count > 4 ? 4 : count < 1 ? 1 : count;
}

// The sound is started with zero levels and the racer's parameters are applied straight after, so
// the two calls must stay in this order.
static void FootStep(int racer, int pitchCode)
{
    SoundPlay(SOUND_BANK_VEHICLE, racer, 0, 0, 0, 0, 32);
    EngineSoundSetParams(racer, racer, SOUND_BANK_VEHICLE, 1, pitchCode);
}

// Gives four steps per animation cycle, one in each quarter of channel 1's time. Times of 0.1,
// 0.3, 0.6 and 0.8 take the phase through 1, 2, 3 and back to 0, with one step each. The phase
// must match the quarter, so staying in a quarter does not repeat its step, and after a skipped
// quarter the steps wait until that quarter comes round again.
void FootstepSoundUpdate(void)
{
    for (int i = 0; i < RacersInRace(); i++) {
        // One foot stands for the whole racer, picked by racer number: racer 5 is judged by foot
        // 1. While it has no state or no force, the phase stands still.
        const FootRecord &foot = Ants[i].feet[i % 4];
        if (foot.state == 0 || foot.force[0] == 0.0f)
            continue;
        float t = AntModelFullChannelTime(Ants[i].model, 1);
        int32_t &phase = FootstepPhase[i];
        if (t < 0.5f) {
            if (t < 0.25f && phase == 0) {
                phase = 1;
                FootStep(i, 32);
            } else if (t > 0.25f && phase == 1) {
                phase = 2;
                // The two middle steps are shifted by the racer number and the outer two are not:
                // racer 3 steps with codes 32, 35, 35, 32.
                FootStep(i, 32 + i);
            }
        } else {
            if (t > 0.5f && phase == 2) {
                phase = 3;
                FootStep(i, 32 + i);
            } else if (t > 0.75f && phase == 3) {
                phase = 0;
                FootStep(i, 32);
            }
        }
    }
}

// A two-state machine. When off, it waits for the race and starts the loops with zero levels; when
// running, it updates the levels until RaceSoundState returns to 0, then goes back to off so that
// the next race starts the loops afresh.
void EngineSoundUpdate(void)
{
    int surfaces = !InRange(GameType, 30, 69);
    if (EngineSoundState == 0) {
        if (!Racing())
            return;
        if (InRange(GameType, 10, 49))
            for (int i = 0; i < RacersInRace(); i++) {
                DebugPrintf("car %d using engine %d\n", i, VehicleSounds[i].firstVoice);
                SoundPlay(SOUND_BANK_VEHICLE, i, 1, 0, 0, 0, 42);
            }
        if (surfaces)
            for (int r = 0; r < SurfaceRacers(); r++)
                for (int g = 0; g < 3; g++)
                    SoundPlay(SOUND_BANK_COURSE, 4 * g + r, 1, 0, 0, 0, 42);
        EngineSoundState = 1;
        // Levels are first set on the next call, so the loops begin silent.
        return;
    }
    if (InRange(GameType, 10, 49)) {
        for (int i = 0; i < RacersInRace(); i++) {
            // Menu state 5 only mutes the engines. The loops keep running and regain their levels
            // once the state changes.
            if (MenuState == 5)
                SoundSetParams(SOUND_BANK_VEHICLE, i, 0, 0, 0, 0);
            else
                EngineSoundSetParams(i, i, SOUND_BANK_VEHICLE, 1, 0);
            if (RaceSoundState == 0) {
                SoundStop(SOUND_BANK_VEHICLE, i);
                // The loop carries on after this, so the engines of the remaining racers are
                // stopped too.
                EngineSoundState = 0;
            }
        }
    } else {
        if (InRange(GameType, 50, 69))
            FootstepSoundUpdate();
        if (RaceSoundState == 0)
            EngineSoundState = 0;
    }
    if (surfaces)
        for (int r = 0; r < SurfaceRacers(); r++)
            WheelSoundUpdate(r);
    if (InRange(GameType, 10, 29) || InRange(GameType, 70, 89)) {
        for (int r = 0; r < SurfaceRacers(); r++)
            for (int g = 0; g < 3; g++) {
                // This comes after WheelSoundUpdate because that call has just raised the touched
                // surfaces; in the reverse order the mute would be undone.
                if (MenuState == 5)
                    SoundSetParams(SOUND_BANK_COURSE, 4 * g + r, 42, 0, 0, 0);
                if (RaceSoundState == 0)
                    SoundStop(SOUND_BANK_COURSE, 4 * g + r);
            }
        if (RaceSoundState == 0)
            EngineSoundState = 0;
    }
}

// ---------------------------------------------------------------- collisions

void RacerCollisionSound(int racer, int reset)
{
    // Plays a bump once per contact. CollisionSoundArmed is kept per racer and needs a call
    // without a bump before it allows another sound, while the cooldown and sound 17 are shared by
    // all racers.
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    int kart = InRange(GameType, 10, 49);
    int32_t &bumpSound = kart ? Vehicles[racer].bumpSound : Ants[racer].bumpSound;
    float &bumpStrength = kart ? Vehicles[racer].bumpStrength : Ants[racer].bumpStrength;
    // A reset drops the pending bump without a sound and leaves the cooldown as it is.
    if (reset) {
        bumpSound = 0;
        return;
    }
    if (bumpSound == 1 || bumpSound == 2) {
        if (CollisionSoundArmed[racer] == 1 && CollisionSoundCooldown == 0) {
            CollisionSoundBusy = 1;
            SoundPlay(SOUND_BANK_COURSE, 17, 0, 127, 127, 127, 42);
            EngineSoundSetParams(racer, 17, SOUND_BANK_COURSE, 0, 0);
            if (bumpSound == 2) {
                DebugPrintf("collision size %d\n", SoundTruncShift(bumpStrength, 0));
                if (bumpStrength > 2000000.0f)
                    bumpStrength = 0.0f;
            }
        }
        // Disarmed even when the cooldown kept the bump silent, so a contact that outlasts the
        // cooldown does not sound late.
        CollisionSoundArmed[racer] = 0;
        bumpSound = 0;
    } else {
        CollisionSoundArmed[racer] = 1;
    }
    // Counts calls, beginning with the one that played the sound: the tenth clears it and the
    // eleventh may play again. With two players that is five frames.
    if (CollisionSoundBusy == 1 && ++CollisionSoundCooldown >= 10) {
        CollisionSoundCooldown = 0;
        CollisionSoundBusy = 0;
    }
}

void CollisionSoundUpdate(void)
{
    // Outside the race, bumps are thrown away so that they do not sound when it begins.
    if (!Racing()) {
        for (int i = 0; i < 6; i++)
            RacerCollisionSound(i, 1);
    } else if (PlayerCount == 1) {
        // With one player only racer 0's bumps are heard, not those of its opponents.
        RacerCollisionSound(0, 0);
    } else {
        for (int p = 0; p < PlayerCount && p < RACER_COUNT_MAX; p++)
            RacerCollisionSound(p, 0);
    }
}

// ---------------------------------------------------------------- hits, power-ups, pick-ups

void PickupSoundUpdate(void)
{
    if (TimeTrialType(GameType))
        return;
    // All pick-ups in state 2 compete for one looping effect, number 11, which is placed at the
    // nearest. With none to choose, it turns silent.
    SoundNearest search;
    SoundNearestStart(&search);
    for (const PowerPickup &pickup : Pickups)
        if (pickup.state == 2)
            SoundNearestTry(&search, pickup.position);
    if (search.takes)
        SpotEffectTrigger(search.nearest, 11, SPOT_LOOP, SOUND_BANK_GLOBAL);
    else
        GlobalSpotEffects[11].mode = SPOT_SILENT_LOOP;
}

void RacerHitSounds(void)
{
    for (int i = 0; i < RacersInRace(); i++) {
        float position[3];
        RacerSoundPosition(i, position);
        if (InRange(GameType, 10, 49)) {
            // A kart's launched flag is only read here, so HitSoundDone holds the sound back until
            // the flag clears. An ant's flag is cleared on the spot instead and needs no such
            // memory.
            if (Vehicles[i].launched && !HitSoundDone[i]) {
                SpotEffectTrigger(position, 8, SPOT_ONCE, SOUND_BANK_GLOBAL);
                HitSoundDone[i] = 1;
            }
            if (!Vehicles[i].launched)
                HitSoundDone[i] = 0;
        } else if (Ants[i].launched) {
            SpotEffectTrigger(position, 8, SPOT_ONCE, SOUND_BANK_GLOBAL);
            Ants[i].launched = 0;
        }
    }
    // the power-use loops fall silent unless a racer asks for them again this frame
    SpotEffectTrigger(farAway, 12, SPOT_SILENT_LOOP, SOUND_BANK_GLOBAL);
    SpotEffectTrigger(farAway, 13, SPOT_SILENT_LOOP, SOUND_BANK_GLOBAL);
    PickupSoundUpdate();
}

// The timers come from the racer's Vehicle record, even for a racer on foot.
void RacerPowerSounds(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Vehicle &v = Vehicles[racer];
    float position[3];
    RacerSoundPosition(racer, position);
    static const int thresholds[4] = {1500, 3500, 5500, 7500};
    if (v.powerTimer == 0)
        PowerSoundStage[racer] = 0;
    int advanced = 0;
    // A timer that jumps past several thresholds gives one sound: from 0 to 4000 it passes 1500
    // and 3500, the stage becomes 2 and effect 10 is triggered once.
    while (PowerSoundStage[racer] < 4 && v.powerTimer > thresholds[PowerSoundStage[racer]]) {
        PowerSoundStage[racer]++;
        advanced = 1;
    }
    if (advanced)
        SpotEffectTriggerEx(position, 10, SPOT_ONCE, SOUND_BANK_GLOBAL, 70);
    if (v.boostTicks == 0)
        BoostSoundArmed[racer] = 1;
    // Sounds once above 4200 and is re-armed only at zero, so a boost renewed before it runs out
    // is silent.
    if (v.boostTicks > 4200 && BoostSoundArmed[racer]) {
        SpotEffectTrigger(position, 6, SPOT_ONCE, SOUND_BANK_GLOBAL);
        BoostSoundArmed[racer] = 0;
    }
    int t = v.shieldTimer;
    if (t == 0)
        ShieldSoundArmed[racer] = 1;
    // With a timer that counts up, the flag lets the sound play twice: once soon after the start,
    // which disarms it, and once near 29705, which arms it again. The windows are wide so that a
    // long frame does not step over them.
    if (t > 2 && t < 500 && ShieldSoundArmed[racer]) {
        SpotEffectTrigger(position, 7, SPOT_ONCE, SOUND_BANK_GLOBAL);
        ShieldSoundArmed[racer] = 0;
    } else if (t > 29705 && t < 29770 && !ShieldSoundArmed[racer]) {
        SpotEffectTrigger(position, 7, SPOT_ONCE, SOUND_BANK_GLOBAL);
        ShieldSoundArmed[racer] = 1;
    }
    for (Projectile &p : Projectiles) {
        if (p.owner != racer)
            continue;
        if (p.kind >= 1 && p.kind <= 4 && p.launchSoundPending == 1.0f) {
            SpotEffectTrigger(position, 4, SPOT_ONCE, SOUND_BANK_GLOBAL);
            p.launchSoundPending = 0.0f;
        } else if (p.kind == PROJECTILE_SMOKE_BOMB) {
            // The sound waits for age 350. SmokeSoundDone then blocks it until this racer has a
            // bomb younger than that.
            if (p.age >= 350.0f && !SmokeSoundDone[racer]) {
                SpotEffectTrigger(position, 5, SPOT_ONCE, SOUND_BANK_GLOBAL);
                DebugPrintf("smoke biomb\n");
                SmokeSoundDone[racer] = 1;
            } else if (p.age < 350.0f) {
                SmokeSoundDone[racer] = 0;
            }
        }
    }
    if (v.powerHeld > 0) {
        // the held uses circle over the racer: over the kart's seat, or the ant's head
        float held[3];
        const Ant &ant = Ants[racer];
        const RwMatrix *pose = ant.inVehicle ? &v.poseMatrix0 : &ant.poses[0];
        held[0] = pose->pos.x;
        held[1] = pose->pos.y + (ant.inVehicle ? 1.0f : 0.75f);
        held[2] = pose->pos.z;
        SpotEffectTriggerEx(held, 12, SPOT_LOOP, SOUND_BANK_GLOBAL, 46);
        // A second loop is laid over the first when powerHeld is 2 or more.
        if (v.powerHeld > 1)
            SpotEffectTriggerEx(held, 13, SPOT_LOOP, SOUND_BANK_GLOBAL, 46);
    }
}

void VehicleEventSoundsUpdate(void)
{
    if (!Racing())
        return;
    // Must come before the loop below: it silences effects 12 and 13, and RacerPowerSounds then
    // turns them on again for racers holding a power.
    RacerHitSounds();
    // Counts down, so racer 0 makes the last request on the effects that the racers share.
    for (int r = RacersInRace() - 1; r >= 0; r--)
        RacerPowerSounds(r);
}

// ---------------------------------------------------------------- win, jump, fall

void RacerExtraSounds(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float position[3];
    RacerSoundPosition(racer, position);
    // WinSoundDone is shared, so the first racer handled plays the sound and the others find it
    // done. Medals 2 and 3 leave the flag alone.
    if (RaceResultMedal == 1 && !WinSoundDone) {
        int E = EffectsVolume;
        SoundPlay(SOUND_BANK_GLOBAL, 16, 0, E, E, E, 42);
        WinSoundDone = 1;
    } else if (RaceResultMedal == 0) {
        WinSoundDone = 0;
    }
    int onFoot = InRange(GameType, 50, 89);
    if (onFoot) {
        const Ant &ant = Ants[racer];
        if (ant.jumpTicks > 300 && ant.jumpTicks < 500) {
            if (!JumpSoundDone[racer]) {
                // The pitch alternates from jump to jump, whoever jumps: racer 2 gets 46 on an
                // even count and 42 on an odd one.
                int pitch = (JumpSoundCounter & 1) == 0 ? 44 + racer : 40 + racer;
                SpotEffectTriggerEx(position, 14, SPOT_ONCE, SOUND_BANK_GLOBAL, pitch);
                JumpSoundCounter = (JumpSoundCounter + 1) % 4;
                JumpSoundDone[racer] = 1;
            }
        } else {
            JumpSoundDone[racer] = 0;
        }
    }
    int resetState = onFoot ? Ants[racer].resetState : Vehicles[racer].resetState;
    // One sound per reset, re-armed when the state returns to 0. Racer 1 makes none in the time
    // trial types.
    if (resetState == 1 && !FallSoundDone[racer] && !(racer == 1 && TimeTrialType(GameType))) {
        SpotEffectTriggerEx(position, 15, SPOT_ONCE, SOUND_BANK_GLOBAL, 60);
        FallSoundDone[racer] = 1;
    } else if (resetState == 0) {
        FallSoundDone[racer] = 0;
    }
}

void VehicleExtraSoundsUpdate(void)
{
    if (!Racing())
        return;
    for (int r = RacersInRace() - 1; r >= 0; r--)
        RacerExtraSounds(r);
}
