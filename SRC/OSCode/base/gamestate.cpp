// gamestate.cpp -- the shared game state, the clearing of the game-state area and the data path.
#include "gamestate.h"

#include "misc.h"

#include "plat.h"

#include <string.h>

// program
int32_t RunMode = -1;
char DataRoot[FOLDER_BYTES];
char TargetFolder[FOLDER_BYTES];
char AudioFolder[FOLDER_BYTES];
// MakeDataPath builds each path in this one buffer, so a returned pointer holds its path only
// until the next call; a caller that needs two paths at once has to copy the first.
char DataPathBuffer[FOLDER_BYTES];
int32_t MainWindow;
int32_t MoviePlaying;
int32_t MovieSkipped;
int32_t MainState;
int32_t MenuState;
int32_t SimulationRunning;
int32_t QuitRequested;
int32_t TitlePageShown;
float SineTable[SINE_TABLE_SIZE];
float CosineTable[SINE_TABLE_SIZE];
RtCharset *DebugCharset;
RwTexDictionary *PermTexDictionary;
RwTexDictionary *LogoDictionary;
RwTexDictionary *LanguageLogoDictionary;
RwTexture *LogoTexture;
uint32_t LogoLoadTick;
float LogoScreenSeconds;

// race
int32_t GameType;
int32_t ChallengePending;
int32_t RaceOver;
int32_t RaceOverTime;
int32_t EndGameActive;
float EndGameSeconds;
int32_t EndGameFinished;
float LineUpClock;
int32_t RaceCountdownTicks;
int32_t RacersFrozen;
int32_t GrandFinaleVariant;
int32_t RaceSoundState;
int32_t RacerCount;
// The same default is written again in GameStateClear, so a change here has to be made there too.
int32_t RaceLaps = 3;
int32_t PlayerCount;
int32_t RequestedCourseNumber;
int32_t RequestedVehicleTypes[8];
int32_t PlayerCharacters[4];
int32_t AttractCameraPreset;
int32_t UnlockFlags[UNLOCK_FLAG_COUNT];

// views
int16_t ScreenWidth = 640;
int16_t ScreenHeight = 480;
float ScreenScaleX, ScreenScaleY, InvScreenWidth, InvScreenHeight;
RwCamera *MainCamera;
RwCamera *LoadingCamera;
RpWorld *LoadingWorld;
RpLight *LoadingLight;
int32_t ViewCount;
int32_t CurrentViewIndex;
int32_t FullScreenMenuShown;
RwFrame *ReflectionFrame;
RwTexture *InGameTexture;
RwTexture *SlalomCrossTexture;
int32_t MaxTextureSize;
int32_t DeviceCapabilityFlag;

// options
int32_t CurrentLanguage;
int32_t LowDetail;
int32_t RumbleEnabled;
int32_t DebugOverlayOn;
int32_t FogEnabled;
int32_t PlayVideo;
int32_t CameraRollOption;
int32_t VSyncEnabled = 1;
int16_t Windowed;
int32_t VideoModeIndex;

// Puts values back without releasing anything, and goes through the variables one by one: a new
// piece of state that should be reset has to be added by hand.
void GameStateClear(void)
{
    MainState = MenuState = SimulationRunning = QuitRequested = TitlePageShown = 0;

    GameType = ChallengePending = RaceOver = RaceOverTime = EndGameActive = EndGameFinished = RacersFrozen = 0;
    EndGameSeconds = LineUpClock = 0.0f;
    RaceCountdownTicks = RaceSoundState = RacerCount = PlayerCount = 0;
    RaceLaps = 3;
    GrandFinaleVariant = 0;
    RequestedCourseNumber = AttractCameraPreset = 0;
    // sizeof gives the whole table here because these are true arrays; with a pointer in their
    // place it would clear only a pointer's worth of bytes.
    memset(RequestedVehicleTypes, 0, sizeof(RequestedVehicleTypes));
    memset(PlayerCharacters, 0, sizeof(PlayerCharacters));
    memset(UnlockFlags, 0, sizeof(UnlockFlags));

    ViewCount = CurrentViewIndex = FullScreenMenuShown = 0;
    // The pointers are only forgotten, not destroyed, so whatever owns the frame and the textures
    // must release them by another route.
    ReflectionFrame = nullptr;
    InGameTexture = SlalomCrossTexture = nullptr;

    CurrentLanguage = LowDetail = RumbleEnabled = DebugOverlayOn = FogEnabled = PlayVideo = CameraRollOption = 0;
    Windowed = 0;
    VideoModeIndex = 0;
}

char *MakeDataPath(const char *relativePath)
{
    // The join is given the full buffer size, so the folder, the relative path and the terminator
    // have to fit in FOLDER_BYTES (128).
    if (!PlatPathJoin(DataPathBuffer, sizeof(DataPathBuffer), DataRoot, relativePath)) {
        // The message swaps a null path for an empty string, since printing null through %s is
        // undefined.
        DebugPrintf("ERROR : data path too long for %s\n", relativePath ? relativePath : "");
        return nullptr;
    }
    return DataPathBuffer;
}
