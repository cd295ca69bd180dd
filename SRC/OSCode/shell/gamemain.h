// gamemain.h -- the game's main function: the shared tables, start-up with the
// permanent data (cameras, fonts, the permanent and logo dictionaries), the
// title logo screen, presenting a frame, the unlock rule and shutdown.
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <stdint.h>

#include "kit.h"

// The screen in pixels (640 x 480 unless a full-screen mode changes it at
// start-up); set by the engine start-up.
extern int16_t ScreenWidth, ScreenHeight;
// sin and cos of i x 6.28319 / 1024, built by InitGameTables.
enum { SINE_TABLE_SIZE = 1024, LANGUAGE_COUNT = 6, UNLOCK_FLAG_COUNT = 6 };
extern float SineTable[SINE_TABLE_SIZE];
extern float CosineTable[SINE_TABLE_SIZE];
// The virtual 640 x 480 screen: ScreenWidth / 640 and ScreenHeight / 480, and
// the reciprocals of the screen size.
extern float ScreenScaleX, ScreenScaleY, InvScreenWidth, InvScreenHeight;

extern RwCamera *MainCamera;
extern RwCamera *LoadingCamera;
extern RpWorld *LoadingWorld;
extern RpLight *LoadingLight;
extern RtCharset *DebugCharset;
extern RwTexDictionary *PermTexDictionary;
extern RwTexDictionary *LogoDictionary;
extern RwTexDictionary *LanguageLogoDictionary;
extern RwTexture *LogoTexture;
extern uint32_t LogoLoadTick;      // clock tick at which the title logo was loaded
extern float LogoScreenSeconds;    // seconds the title logo screen has been drawn
extern int32_t MaxTextureSize;
// 1 when the renderer draws into camera textures (the portraits): both the GL
// and the null renderer do, so headless runs take the same paths.
extern int32_t DeviceCapabilityFlag;
extern int32_t CurrentLanguage;    // 0 English, 1 French, 2 German, 3 Spanish, 4 Italian, 5 US English
extern int32_t LowDetail;
extern int32_t UnlockFlags[UNLOCK_FLAG_COUNT];

// Start-up, main loop and shutdown. The exit status: 0 after a normal run or a
// set-up run mode, non-zero (after a line on standard error) when start-up failed.
int GameMain(void);
// Clears the game-state area and builds the tables. 1.
int InitGameTables(void);
// 1 when the game can run, 0 otherwise (also after the set-up run modes).
int GameStartUp(void);
// The permanent data and the title logo fade-in. 1, or 0 when the character
// set or a camera cannot be made.
int InitPermData(int unused);
// An empty world (-100..100 on every axis), or null.
RpWorld *CreateLoadingWorld(void);
// One frame of the title logo screen.
void DrawLogoScreen(void);
RwCamera *ShowCameraRaster(RwCamera *camera);
void UpdateUnlocks(void);
int GameShutDown(void);
void QuitGame(void);

// The language of a registry "language" value; "LOD" "0" means low detail.
int LanguageFromRegistry(const char *value);
int LowDetailFromRegistry(const char *value);
// The logo dictionary file ("/english.txd" ...) and texture of a language.
void LogoNamesOfLanguage(int language, const char **dictionary, const char **texture);
// The logo rectangle (x, y, width, height) on a screen of the given size.
void LogoRectangle(int screenWidth, int screenHeight, int rect[4]);
// The logo's alpha at a logo-screen time: 255 to 1.5 s, then fading, and -1
// from 2.0 s on (not drawn).
int LogoAlpha(float seconds);

#endif
