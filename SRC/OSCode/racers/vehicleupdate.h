// vehicleupdate.h -- what each racer shows after a physics step: the
// chassis tilt, the wheels' spin and steering, the drawn kart lifted off its
// physics pose, the ant model's frame from a smoothed trail of its poses with
// its lean, the ground shade under each racer for the lighting, the surface
// effects and grass rumble, and the reset-to-track and squash sequences with
// the setters that start them.
#ifndef VEHICLEUPDATE_H
#define VEHICLEUPDATE_H

#include <stdint.h>

#include "base/racers.h"
#include "vehiclephysics.h"

// Material colours of the route's invisible collision world (red the low byte).
enum : uint32_t {
    RESET_COLOUR = CONTACT_COLOUR(255, 0, 0, 255),
    RESET_COLOUR_B = CONTACT_COLOUR(255, 0, 64, 255),
    GRASS_COLOUR = CONTACT_COLOUR(0, 64, 0, 255),
};
enum { RESET_IDLE = 0, RESET_VANISH = 1, RESET_REAPPEAR = 2, RESET_SQUASH = 10 };
enum { SHADE_HISTORY = 8, ANT_TRAIL = 16 };

extern int32_t AntTrailIndex;                                    // the ants' trail ring slot, 0..15
extern float RacerShadeHistory[RACER_COUNT_MAX][SHADE_HISTORY];  // newest first
// (RacerShade, the average the lighting reads, lives with the racer records.)

// The whole per-step update of one racer (its kart and its ant); ticks of 1/3000 s.
void VehicleUpdateVisuals(Vehicle *vehicle, int ticks, int racer);
// Start a sequence: 1 reset to the track, 10 squash. The running frame is
// kept, so a sequence asked for during another continues from its frame.
void VehicleSetAnimState(Vehicle *vehicle, int state, int tag);
// The same with the reset sound at the kart (not in the game types 10, 30, 50, 70).
void VehicleSetAnimStateWithSound(Vehicle *vehicle, int state);

// Brightness 0..1 of the main world's ground within 10 units below (the
// brightest channel of its prelight, averaged over the triangle's corners);
// 0 when nothing lies there.
float GroundShadeBelow(const float position[3]);

// The steps of the update, in their order.
void CheckResetSurfaces(Vehicle *vehicle, int ticks, int racer);
void EmitSurfaceEffects(Vehicle *vehicle, int racer, int ticks);
void UpdateResetSequence(Vehicle *vehicle, int racer);
void TiltChassis(Vehicle *vehicle);
void UpdateWheelFrame(VehicleWheelPart *part, const WheelRecord *wheel, int ticks);
void AntUpdateSpinAndTumble(int ticks, int racer);
void AntUpdateModelFrame(int racer);
void AntMarkModelDrawn(int racer);

// The squash's vertical scale at a frame of its 120 (1 outside them).
float SquashScale(int frame);
// The reset target of a track polygon: its node of the route's reset table,
// the position of that AI node and the heading along its normal (degrees).
// Returns the node, or -1 when there is no AI node to go to.
int ResetTargetOf(int32_t polygon, float position[3], float *heading);

#endif
