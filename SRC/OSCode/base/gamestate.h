// gamestate.h -- the game state every module shares, grouped by what it
// describes: the program, the race, the views and the options. It includes
// nothing of the game, so any module may include it; the modules that own
// the logic keep their own records.
#ifndef GAMESTATE_H
#define GAMESTATE_H

#include <stdint.h>

struct RpLight;
struct RpWorld;
struct RtCharset;
struct RwCamera;
struct RwFrame;
struct RwTexDictionary;
struct RwTexture;

// ---------------------------------------------------------------- program

enum { FOLDER_BYTES = 128 };
enum { MAIN_FIRST_LOAD = 0, MAIN_LOAD = 1, MAIN_RUNNING = 2, MAIN_LINE_UP = 3 };

extern int32_t RunMode;               // from -C; -1 until the command line is read
extern char DataRoot[FOLDER_BYTES];   // -S
extern char TargetFolder[FOLDER_BYTES];   // -T, the folder of generated files
extern char AudioFolder[FOLDER_BYTES];
extern char DataPathBuffer[FOLDER_BYTES];
// DataRoot followed by the relative path, in DataPathBuffer; null when it does not fit.
char *MakeDataPath(const char *relativePath);
extern int32_t MainWindow;            // 1 while the main window exists
extern int32_t MoviePlaying;
extern int32_t MovieSkipped;
extern int32_t MainState;             // MAIN_*
extern int32_t MenuState;
extern int32_t SimulationRunning;
extern int32_t QuitRequested;
extern int32_t TitlePageShown;
// sin and cos of i x 6.28319 / 1024, built by InitGameTables.
enum { SINE_TABLE_SIZE = 1024 };
extern float SineTable[SINE_TABLE_SIZE];
extern float CosineTable[SINE_TABLE_SIZE];
extern RtCharset *DebugCharset;
extern RwTexDictionary *PermTexDictionary;
extern RwTexDictionary *LogoDictionary;
extern RwTexDictionary *LanguageLogoDictionary;
extern RwTexture *LogoTexture;
extern uint32_t LogoLoadTick;         // clock tick at which the title logo was loaded
extern float LogoScreenSeconds;       // seconds the title logo screen has been drawn

// ---------------------------------------------------------------- race

enum { UNLOCK_FLAG_COUNT = 6 };
extern int32_t GameType;
extern int32_t ChallengePending;
extern int32_t RaceOver;
extern int32_t RaceOverTime;
extern int32_t EndGameActive;
extern float EndGameSeconds;
extern int32_t EndGameFinished;
extern float LineUpClock;
extern int32_t RaceCountdownTicks;    // start countdown in sim ticks, 15000 at the start
extern int32_t RacersFrozen;          // 1 while the racers are held at the start (line-up, countdown)
extern int32_t GrandFinaleVariant;    // 0..5 in the grand finale, 255 in other challenges
extern int32_t RaceSoundState;
extern int32_t RacerCount;
extern int32_t RaceLaps;          // laps of a race (3 unless the front end sets it)
extern int32_t PlayerCount;
extern int32_t RequestedCourseNumber;
extern int32_t RequestedVehicleTypes[8];
extern int32_t PlayerCharacters[4];
extern int32_t AttractCameraPreset;
extern int32_t UnlockFlags[UNLOCK_FLAG_COUNT];

// ---------------------------------------------------------------- views

// The screen in pixels (640 x 480 unless a full-screen mode changes it at
// start-up); set by the engine start-up.
extern int16_t ScreenWidth, ScreenHeight;
// The virtual 640 x 480 screen: ScreenWidth / 640 and ScreenHeight / 480, and
// the reciprocals of the screen size.
extern float ScreenScaleX, ScreenScaleY, InvScreenWidth, InvScreenHeight;
extern RwCamera *MainCamera;
extern RwCamera *LoadingCamera;
extern RpWorld *LoadingWorld;
extern RpLight *LoadingLight;
extern int32_t ViewCount;
extern int32_t CurrentViewIndex;
extern int32_t FullScreenMenuShown;
extern RwFrame *ReflectionFrame;
extern RwTexture *InGameTexture;
extern RwTexture *SlalomCrossTexture;
extern int32_t MaxTextureSize;
// 1 when the renderer draws into camera textures (the portraits): both the GL
// and the null renderer do, so headless runs take the same paths.
extern int32_t DeviceCapabilityFlag;

// ---------------------------------------------------------------- options

enum { LANGUAGE_COUNT = 6 };
extern int32_t CurrentLanguage;       // 0 English, 1 French, 2 German, 3 Spanish, 4 Italian, 5 US English
extern int32_t LowDetail;
extern int32_t RumbleEnabled;
extern int32_t DebugOverlayOn;
extern int32_t FogEnabled;
extern int32_t PlayVideo;
extern int32_t CameraRollOption;      // the extras' camera roll: views roll with the steering
extern int32_t VSyncEnabled;          // outside the game-state area; starts at 1
extern int16_t Windowed;
extern int32_t VideoModeIndex;

// Clears the game-state area: the game modes, the race, the view choices and
// the options. The command line's folders, the window, the screen, the
// cameras, the dictionaries and VSyncEnabled stay as they are.
void GameStateClear(void);

#endif
