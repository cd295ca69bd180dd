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

// Start-up, main loop and shutdown. Returns the exit status.
int GameMain(void);
// Clears the game-state area.
void InitGameTables(void);
void DrawLogoScreen(void);
void ShowCameraRaster(RwCamera *camera);
void UpdateUnlocks(void);

#endif
