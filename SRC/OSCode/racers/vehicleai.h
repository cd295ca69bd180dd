// vehicleai.h -- the computer drivers of racers in their karts: the ground
// driver (wait, race, race among rivals, turn about with a three-point turn,
// back onto the track when stuck) and the flying driver (race with altitude
// hold, turn about when stuck). Each step they aim at a point on the lap line
// ahead and turn the heading error, the bends ahead and the speed into the
// virtual control bytes of the kart's driver record.
#ifndef VEHICLEAI_H
#define VEHICLEAI_H

#include "kit.h"

struct AIDriverState;
struct Vehicle;

// Ground driver states.
enum { CAR_AI_WAIT = 0, CAR_AI_RACE = 1, CAR_AI_TURN_ROUND = 2, CAR_AI_STUCK = 3, CAR_AI_RIVALS = 5, CAR_AI_LOST = 999 };

void CarAIUpdate(Vehicle *vehicle);
void FlyerAIUpdate(Vehicle *vehicle);

// Every racer's per-axis distances to every other (the racers of the race only).
void AIMeasureRacerGaps(void);
void CarAICheckState(Vehicle *vehicle);
void CarAIDispatch(Vehicle *vehicle);
void CarAIStartTurnRound(Vehicle *vehicle);
int AIIsStuck(Vehicle *vehicle);
void CarAISetTarget(Vehicle *vehicle);
// The heading in x-z and lineZ, the z of the heading line at the target's x.
void AIMeasureLateralOffset(AIDriverState *ai, const RwMatrix *pose);
void CarAIThrottle(Vehicle *vehicle);
void CarAIBrake(Vehicle *vehicle);
void CarAISteer(Vehicle *vehicle);
void CarAIRace(Vehicle *vehicle);
void CarAIRaceNearRivals(Vehicle *vehicle);
void CarAITurnRound(Vehicle *vehicle);
void CarAIThreePointTurn(Vehicle *vehicle);
void CarAIRespawn(Vehicle *vehicle);

void FlyerAIDispatch(Vehicle *vehicle);
void FlyerAIRace(Vehicle *vehicle);
void FlyerAITurnRound(Vehicle *vehicle);
void FlyerAISetTarget(Vehicle *vehicle);
void FlyerAIThrottle(Vehicle *vehicle);
void FlyerAISteer(Vehicle *vehicle);
void FlyerAIAltitude(Vehicle *vehicle);

// The side of the directed line through p along direction (x-z) on which q
// lies: 2 or 3; on the line -999 (a line along -x), -12345 (another line
// running toward -x) or -1.
int PointSideOfLine(const RwV3d *p, const RwV3d *direction, const RwV3d *q);
// out = (q.x, the line's z at q.x) for the line through p along d (x-z; slope 0 when d.x is 0).
void LineZAtX(const RwV3d *p, const float d[2], float out[2], const RwV3d *q);
// Moves the target across the track (along node lookAhead[3]'s entry edge) away from q.
void AIShiftTargetAcrossTrack(AIDriverState *ai, const RwV3d *q, float amount);

#endif
