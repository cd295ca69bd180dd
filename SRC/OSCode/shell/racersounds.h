// racersounds.h -- the racers' sounds: engine and surface loops, footsteps,
// collisions, hits, the power-ups in use, the nearest pick-up's sparkle, and
// the win, jump and fall sounds. Called by the frame's sound in this order.
#ifndef RACERSOUNDS_H
#define RACERSOUNDS_H

#include <stdint.h>

extern int32_t EngineSoundState;         // 0 off, 1 running
extern int32_t CollisionSoundBusy;
extern int32_t CollisionSoundCooldown;   // 0..9
extern int32_t PowerSoundStage[8];
extern int32_t BoostSoundArmed[8];
extern int32_t ShieldSoundArmed[8];
extern int32_t SmokeSoundDone[8];
extern int32_t WinSoundDone;
extern int32_t JumpSoundDone[8];
extern int32_t JumpSoundCounter;
extern int32_t FallSoundDone[8];
extern int32_t FootstepPhase[8];

void CollisionSoundUpdate(void);
void EngineSoundUpdate(void);
void VehicleEventSoundsUpdate(void);
void VehicleExtraSoundsUpdate(void);
void RacerCollisionSound(int racer, int reset);
void WheelSoundUpdate(int racer);
void FootstepSoundUpdate(void);
void RacerHitSounds(void);
void RacerPowerSounds(int racer);
void PickupSoundUpdate(void);
void RacerExtraSounds(int racer);
// The surface group (0..2) of a material on a course, or -1 for none.
int SurfaceSoundGroup(int courseId, int material);
void RacerSoundsClearState(void);

#endif
