// gamemain.h -- the game's main function, start-up, the permanent data and shutdown.
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <stdint.h>

struct RwCamera;
struct RtCharset;
struct RwTexDictionary;

extern RwCamera *MainCamera;
extern RtCharset *DebugCharset;
extern RwTexDictionary *PermTexDictionary;
extern uint32_t LogoLoadTick;      // clock tick at which the title logo was loaded
extern int32_t CurrentLanguage;
extern int32_t LowDetail;
// The screen in pixels (640 x 480 unless a full-screen mode changes it at
// start-up); set by the engine start-up.
extern int16_t ScreenWidth, ScreenHeight;
// sin and cos of 2 pi i / 1024, built by InitGameTables.
enum { SINE_TABLE_SIZE = 1024 };
extern float SineTable[SINE_TABLE_SIZE];
extern float CosineTable[SINE_TABLE_SIZE];

// Start-up, main loop and shutdown. Returns the exit status.
int GameMain(void);
// Clears the game-state area.
void InitGameTables(void);
void DrawLogoScreen(void);
void ShowCameraRaster(RwCamera *camera);
void UpdateUnlocks(void);

#endif
