// mainloop.h -- the main loop, the game modes and the per-frame update and
// render drivers.
#ifndef MAINLOOP_H
#define MAINLOOP_H

#include <stdint.h>

struct RwCamera;

int MainLoop(void);
void MainLoopInit(void);
void UpdateGameMode(void);
void ReadPlayerInput(void);
void UpdateGameFrame(void);
// The effects of view v after its course pass, inside its camera update: sun
// flares, effect sprites, vehicle particles (none in low detail), the cars'
// particles, the glare and the screen pulse.
void RenderViewEffects(int v);
void RenderFrame(void);
void RenderOverlayAndMenus(RwCamera *camera);
void StartDemoChallenge(int n);
// From the read ant lump: a model for each of the eight racers (racers 6
// and 7 on characters 0 and 1 again) and their shadows.
void SetUpRacerAntModels(void);
struct ChallengeRecord;
// The load of a challenge: the course and route of the record, the racers'
// character models by grid slot with each human player on its own character,
// the vehicle of each slot; MainState asks for the load and the challenge
// waits for it (ChallengePending).
void RequestChallengeLoad(const ChallengeRecord *record, const int32_t vehicles[8]);
// Challenge index of table chosen as the challenge page chooses one for a
// single player (a vehicle slot left to the starting item takes the first
// vehicle the record allows); it starts when its load is done, without
// waiting for a button.
void StartChallengeWithoutPress(ChallengeRecord *table, int index);
// The first load's wait: the loading screen until five seconds have passed
// since the title logo was loaded (LogoLoadTick), one frame each sixtieth of a
// second. A close request ends it at once: 0 then, 1 when it ran out.
enum { FIRST_LOAD_WAIT_TICKS = 15000000, FRAME_PACE_TICKS = 50000 };
int WaitForFirstLoadScreen(void);
// The fixed step of a game type: 50 for the races against the clock, else 0 (the whole frame).
int GameTypeFixedStep(int gameType);
// The vehicle type a load gives racer: its requested one, or in a game-type-11
// challenge once the second extra is unlocked, the one of the racer it chose.
int WantedVehicle(int racer);
// Clears the main loop's own state (part of the game-state area).
void MainLoopClearState(void);

#endif
