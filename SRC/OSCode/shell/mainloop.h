// mainloop.h -- the game-state globals, the main loop, the game modes and the
// per-frame update and render drivers.
#ifndef MAINLOOP_H
#define MAINLOOP_H

#include <stdint.h>

struct RwCamera;
struct RwFrame;
struct RwTexture;

enum { MAIN_FIRST_LOAD = 0, MAIN_LOAD = 1, MAIN_RUNNING = 2, MAIN_LINE_UP = 3 };

extern int32_t MainState;
extern int32_t MenuState;
extern int32_t SimulationRunning;
extern int32_t GameType;
extern int32_t QuitRequested;
extern int32_t ChallengePending;
extern int32_t RaceOver;
extern int32_t RaceOverTime;
extern int32_t EndGameActive;
extern float EndGameSeconds;
extern int32_t EndGameFinished;
extern float LineUpClock;
extern int32_t RaceCountdownTicks;
extern int32_t FullScreenMenuShown;
extern int32_t RaceSoundState;
extern int32_t RacerCount;
extern int32_t ViewCount;
extern int32_t PlayerCount;
extern int32_t TitlePageShown;
extern int32_t RumbleEnabled;
extern int32_t RequestedCourseNumber;
extern int32_t RequestedVehicleTypes[8];
extern int32_t PlayerCharacters[4];
extern int32_t AttractCameraPreset;
extern int32_t CurrentViewIndex;
extern int32_t DebugOverlayOn;
extern RwFrame *ReflectionFrame;
extern RwTexture *InGameTexture;
extern RwTexture *SlalomCrossTexture;
extern int32_t FogEnabled;
extern int32_t PlayVideo;
extern int32_t VSyncEnabled;       // outside the game-state area; starts at 1
extern int16_t Windowed;
extern int32_t VideoModeIndex;

int MainLoop(void);
void MainLoopInit(void);
void UpdateGameMode(void);
void ReadPlayerInput(void);
void UpdateGameFrame(void);
void RenderFrame(void);
void RenderOverlayAndMenus(RwCamera *camera);
void StartDemoChallenge(int n);
// The fixed step of a game type: 50 for the races against the clock, else 0 (the whole frame).
int GameTypeFixedStep(int gameType);
// The vehicle type a load gives racer: its requested one, or in a game-type-11
// challenge once the second extra is unlocked, the one of the racer it chose.
int WantedVehicle(int racer);
void MainLoopClearState(void);

#endif
