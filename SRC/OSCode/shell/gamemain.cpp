// gamemain.cpp -- the main function: clear the game state, start the engine
// and the main camera, run the main loop, shut down.
#include "gamemain.h"

#include "ctrlconfig.h"
#include "dialogtexts.h"
#include "engine.h"
#include "input.h"
#include "mainloop.h"
#include "misc.h"
#include "registry.h"
#include "winmain.h"

#include "course/course.h"
#include "effects/effects.h"
#include "effects/spritestore.h"
#include "frontend/present.h"
#include "racers/racers.h"
#include "racers/views.h"

#include "kit.h"
#include "plat.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

RwCamera *MainCamera;
RtCharset *DebugCharset;
RwTexDictionary *PermTexDictionary;
uint32_t LogoLoadTick;
int32_t CurrentLanguage;
int32_t LowDetail;

float SineTable[SINE_TABLE_SIZE];
float CosineTable[SINE_TABLE_SIZE];

void InitGameTables(void)
{
    MainLoopClearState();
    MiscClearState();
    InputClearState();
    CourseClearState();
    RacersClearState();
    ViewsClearState();
    PresentClearState();
    CurrentLanguage = 0;
    LowDetail = 0;
    for (int i = 0; i < SINE_TABLE_SIZE; i++) {
        double a = 2.0 * M_PI * i / SINE_TABLE_SIZE;
        SineTable[i] = (float)sin(a);
        CosineTable[i] = (float)cos(a);
    }
    BuildQuadIndices();
}

static int LanguageFromRegistry(const char *text)
{
    static const char *numbers[6] = {"9", "1036", "7", "10", "16", "9999"};
    for (int i = 0; i < 6; i++)
        if (strcmp(text, numbers[i]) == 0)
            return i;
    return 0;
}

static int GameStartUp(void)
{
    LoadDialogTexts();
    TimerInit();
    if (RunMode == 2)
        LoadControllerConfig();   // the video mode is known before the engine starts
    if (!StartRenderWare(0) || RunMode > 2)
        return 0;
    RwVideoMode mode;
    Windowed = !(RwEngineGetVideoModeInfo(&mode, RwEngineGetCurrentVideoMode()) && (mode.flags & rwVIDEOMODEEXCLUSIVE));
    PlatWindowShow(1);
    InputInit(0, MainWindow);
    CurrentLanguage = LanguageFromRegistry(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"));
    if (RunMode == 2)
        LowDetail = strcmp(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "LOD"), "0") == 0;
    MainCamera = RwCameraCreate();
    if (!MainCamera) {
        PrintError("Could not create the main camera");
        EngineStartFailed("the main camera could not be created");
        return 0;
    }
    RwCameraSetRaster(MainCamera, RwRasterCreate(ScreenWidth, ScreenHeight, 0, rwRASTERTYPECAMERA));
    RwCameraSetZRaster(MainCamera, RwRasterCreate(ScreenWidth, ScreenHeight, 0, rwRASTERTYPEZBUFFER));
    RwRGBA white = {255, 255, 255, 255}, clear = {0, 0, 0, 0};
    DebugCharset = RtCharsetCreate(&white, &clear);
    for (int v = 0; v < 4; v++)
        Views[v].camera = MainCamera;
    LogoLoadTick = TimerRead();
    return 1;
}

static void QuitGame(void)
{
    DebugPrintf("Destroying course\n");
    RtCharsetDestroy(DebugCharset);
    DebugCharset = nullptr;
    if (MainCamera) {
        RwRasterDestroy(RwCameraGetRaster(MainCamera));
        RwRasterDestroy(RwCameraGetZRaster(MainCamera));
        RwCameraDestroy(MainCamera);
        MainCamera = nullptr;
    }
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
}

int GameMain(void)
{
    InitGameTables();
    if (!GameStartUp()) {
        TerminateRenderWare();
        return StartUpExitStatus();
    }
    RegisterAllEffects();
    MainLoop();
    InputShutDown();
    QuitGame();
    return 0;
}

void DrawLogoScreen(void)
{
    if (RwCameraBeginUpdate(MainCamera))
        RwCameraEndUpdate(MainCamera);
    ShowCameraRaster(MainCamera);
}

void ShowCameraRaster(RwCamera *camera)
{
    RwCameraShowRaster(camera, nullptr, VSyncEnabled ? rwRASTERFLIPWAITVSYNC : 0);
}

void UpdateUnlocks(void) {}
