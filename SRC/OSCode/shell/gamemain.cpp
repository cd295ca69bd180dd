// gamemain.cpp -- the main function: clear the game state and build the shared
// tables, start the engine and the permanent data, show the title logo while
// the first load runs, run the main loop, and tear everything down in order.
#include "gamemain.h"
#include "hooks.h"

#include "frontend/scoring.h"

#include "base/ctrlconfig.h"
#include "base/dialogtexts.h"
#include "engine.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/loaders.h"
#include "powerups/power.h"
#include "mainloop.h"
#include "racestart.h"
#include "base/misc.h"
#include "base/registry.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "course/course.h"
#include "coursescripts/crowds.h"
#include "coursescripts/slalom.h"
#include "effects/effects.h"
#include "effects/spritestore.h"
#include "effects/sunflare.h"
#include "effects/vehicleparticles.h"
#include "frontend/charselect.h"
#include "frontend/loadscreen.h"
#include "frontend/present.h"
#include "frontend/presentframe.h"
#include "frontend/trackpics.h"
#include "base/text.h"
#include "racers/antmodels.h"
#include "racers/grid.h"
#include "racers/cameramodes.h"
#include "base/racers.h"
#include "racers/shadows.h"
#include "racers/vehicle.h"
#include "racers/vehiclerender.h"
#include "racers/views.h"

#include "plat.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// ---------------------------------------------------------------- tables

int InitGameTables(void)
{
    GameStateClear();
    MainLoopClearState();
    MiscClearState();
    InputClearState();
    ControllerConfigClearState();
    CourseClearState();
    RacersClearState();
    ViewsClearState();
    CameraModesClearState();
    PresentClearState();
    ResetChallengeProgress();
    GridClearState();
    RaceStartClearState();
    SlalomReset();
    // Set after the clearing calls above, so that none of them can undo it.
    MusicVolume = EffectsVolume = 127;
    BuildQuadIndices();
    // Entry i holds the angle i / SINE_TABLE_SIZE of a full turn: a quarter of the way through the
    // table the sine is close to 1 and the cosine close to 0.
    for (int i = 0; i < SINE_TABLE_SIZE; i++) {
        float angle = (float)i * 6.28319f;
        angle /= (float)SINE_TABLE_SIZE;
        SineTable[i] = sinf(angle);
        CosineTable[i] = cosf(angle);
    }
    return 1;
}

// ---------------------------------------------------------------- registry values

int LanguageFromRegistry(const char *value)
{
    // The position in this list is the language index that LogoNamesOfLanguage takes, so the
    // orders must agree. Whole strings are compared: "1036" gives 1 and "10" gives 3. Null or an
    // unlisted value falls through to 0, the same as "9".
    static const char *const numbers[LANGUAGE_COUNT] = {"9", "1036", "7", "10", "16", "9999"};
    for (int i = 0; value && i < LANGUAGE_COUNT; i++)
        if (strcmp(value, numbers[i]) == 0)
            return i;
    return 0;
}

// A missing value gives 0, because the null test comes before strcmp. The text must be exactly "0"
// to give 1.
int LowDetailFromRegistry(const char *value) { return value && strcmp(value, "0") == 0; }

void LogoNamesOfLanguage(int language, const char **dictionary, const char **texture)
{
    // Both tables are indexed by the language. Indexes 2 and 5 have no logo of their own and share
    // the English one, while 1 gives "/french.txd" with the texture "french".
    static const char *const dictionaries[LANGUAGE_COUNT] = {"/english.txd", "/french.txd", "/english.txd",
                                                             "/spanish.txd", "/italian.txd", "/english.txd"};
    static const char *const textures[LANGUAGE_COUNT] = {"english", "french", "english", "spanish", "italian", "english"};
    // An index outside the tables becomes 0, so both results are set whatever the caller passes.
    if (language < 0 || language >= LANGUAGE_COUNT)
        language = 0;
    *dictionary = dictionaries[language];
    *texture = textures[language];
}

// ---------------------------------------------------------------- start-up

int GameStartUp(void)
{
    LoadDialogTexts();
    TimerInit();
    if (RunMode == 2)
        LoadControllerConfigOnce();   // the video mode is known before the engine starts
    // The kit is started before RunMode is tested, so a run mode above 2 also goes through
    // StartRenderKit and then ends here with 0. GameMain takes the exit status from
    // StartUpExitStatus in either case.
    if (!StartRenderKit(0) || RunMode > 2)
        return 0;
    RwVideoMode mode;
    // When the mode cannot be queried, the && stops before the flags of an unfilled structure are
    // read, and the game counts as windowed.
    int exclusive = RwEngineGetVideoModeInfo(&mode, RwEngineGetCurrentVideoMode()) && (mode.flags & rwVIDEOMODEEXCLUSIVE);
    Windowed = exclusive ? 0 : 1;
    PlatWindowShow(1);
    InputInit(0, MainWindow);
    MaxTextureSize = RwEngineGetMaxTextureSize();
    DeviceCapabilityFlag = 1;
    // Must be known before InitPermData, which picks the logo dictionary by CurrentLanguage.
    CurrentLanguage = LanguageFromRegistry(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "language"));
    if (RunMode == 2)
        LowDetail = LowDetailFromRegistry(RegGetMachineString(GAME_REGISTRY_BASE, GAME_REGISTRY_SUB, "LOD"));
    if (!InitPermData(0)) {
        PrintError("Error initializing 3d stuff.");
        EngineStartFailed("the 3D data could not be set up");
        return 0;
    }
    return 1;
}

RpWorld *CreateLoadingWorld(void)
{
    // RwBBox takes its upper corner first, hence +100 before -100.
    RwBBox box = {{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
    return RpWorldCreate(&box);
}

// A dictionary in the target folder, by the loader given.
static RwTexDictionary *LoadTargetDictionary(RwTexDictionary *(*load)(const char *), const char *name)
{
    // The extra 32 bytes are for the file name. When PlatPathJoin returns 0 the loader is not
    // called, and the caller gets null as for a file that is not there.
    char path[FOLDER_BYTES + 32];
    return PlatPathJoin(path, sizeof(path), TargetFolder, name) ? load(path) : nullptr;
}

// The title logo's fade-in: frames of the logo screen until the fade has run
// out, or the player closed the window.
static void RunLogoFadeIn(void)
{
    // RenderFrame draws the logo while MainState is MAIN_FIRST_LOAD. The loop has no count of its
    // own: it depends on the calls inside it to bring FadeTimer to 0 or to set QuitRequested.
    LoadingScreenMode = 1;
    FadeTimer = 180000;
    while (FadeTimer != 0 && !QuitRequested) {
        // Set again on each pass, so each frame of the fade is drawn with a FrameTime of 60
        // whatever the last EndFrameTiming left there.
        FrameTime = 60;
        RenderFrame();
        EndFrameTiming();
    }
}

int InitPermData(int)
{
    DebugPrintf("Creating Loading world\n");
    // A failed loading world or loading camera is logged and start-up goes on. What makes this
    // function return 0 is the character set, MainCamera or one of the views.
    LoadingWorld = CreateLoadingWorld();
    if (!LoadingWorld)
        DebugPrintf("\nInitPermData ERROR: creating loading world.\n");
    LoadingCamera = CameraCreate(ScreenWidth, ScreenHeight);
    MainCamera = CameraCreate(ScreenWidth, ScreenHeight);
    MainView.camera = MainCamera;
    if (MainCamera)
        CameraResize(&MainView, nullptr, 0.5f, 4.0f / 3.0f);
    DebugPrintf("Creating BmpFont\n");
    FontsOpen();
    TextSetLayerDepth(0.5f);
    TextScreenSetUp(MainCamera);
    LoadingLight = RpLightCreate(rpLIGHTDIRECTIONAL);
    if (LoadingLight) {
        // The light gets a frame made just for it. QuitGame finds that frame again through
        // LoadingLight->frame and destroys it separately.
        RwFrame *frame = RwFrameCreate();
        if (frame)
            RwFrameSetIdentity(frame);
        RwObjectHasFrameSetFrame(LoadingLight, frame);
        if (LoadingWorld)
            RpWorldAddLight(LoadingWorld, LoadingLight);
    }
    if (!LoadingCamera)
        DebugPrintf("\nInitPermData ERROR: creating loading camera.\n");
    RwRGBA foreground = {200, 200, 200, 255}, background = {0, 0, 0, 255};
    DebugCharset = RtCharsetCreate(&foreground, &background);
    if (!DebugCharset) {
        PrintError("Cannot create raster charset.");
        return 0;
    }
    DebugPrintf("Loading perm txd\n");
    PermTexDictionary = LoadTargetDictionary(LoadTextureDictionaryQuiet, "/effectstextures.txd");
    // The lookups in this file name their dictionary, so none has to stay current.
    RwTexDictionarySetCurrent(nullptr);
    DebugPrintf("PermDic loaded\n");
    DebugPrintf("Setting up crowd globals\n");
    SetUpCrowdAnims();
    printf("setting up lens flare textures\n");
    // Without the dictionary or the texture EffectsTexture stays null, and start-up still goes on.
    EffectsTexture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "effects0") : nullptr;
    if (EffectsTexture) {
        static const uint8_t white[3] = {255, 255, 255};
        TexturePaletteTint(EffectsTexture, white);
    }
    printf("LOADING PERM DATA\n");
    ResetInterfaceModelPool();
    LoadInterfaceModels();
    printf("Dynoram allocated.\n");
    printf("Creating camera\n");
    fflush(stdout);
    // Start values: the first load sets RacerCount to 1 and, once the models are in, to 6.
    RacerCount = 2;
    ViewCount = 1;
    // Each rectangle is x, y, width and height in a 512 by 448 area. View 0 has the whole of it,
    // view 1 the top right quarter, view 2 the bottom left and view 3 the bottom right.
    static const RwRect viewRects[VIEW_COUNT_MAX] = {
        {0, 0, 512, 448}, {256, 0, 256, 224}, {0, 224, 256, 224}, {256, 224, 256, 224}};
    // A flag instead of an immediate return, so that the log names each missing view before
    // start-up gives up.
    int viewsMissing = 0;
    for (int v = 0; v < VIEW_COUNT_MAX; v++) {
        Views[v].camera = MainCamera ? CameraCreateSubView(&viewRects[v], MainCamera, &Views[v]) : nullptr;
        memset(Views[v].rect, 0, sizeof(Views[v].rect));
        if (!Views[v].camera) {
            printf("\n INITPERMDATA ERROR: creating view %d\n", v);
            viewsMissing = 1;
        }
    }
    fflush(stdout);
    if (!MainCamera) {
        PrintError("Cannot create camera.");
        return 0;
    }
    // every view may be shown later (split screen): a missing one is fatal now
    if (viewsMissing) {
        PrintError("Cannot create view camera.");
        return 0;
    }
    FpsLatchTick = TimerRead();
    StartFadeIn();
    DebugPrintf("OS LANGUAGE IS %d\n", CurrentLanguage);
    LogoDictionary = LoadTargetDictionary(LoadTextureDictionary, "/logo.txd");
    // WaitForFirstLoadScreen counts from this reading, so the fade-in and the first load both use
    // up part of its wait.
    LogoLoadTick = TimerRead();
    const char *dictionaryName, *textureName;
    LogoNamesOfLanguage(CurrentLanguage, &dictionaryName, &textureName);
    LanguageLogoDictionary = LoadTargetDictionary(LoadTextureDictionary, dictionaryName);
    LogoTexture = LanguageLogoDictionary ? RwTexDictionaryFindNamedTexture(LanguageLogoDictionary, textureName) : nullptr;
    DebugPrintf("Logo loaded\n");
    RunLogoFadeIn();
    // The seed is the clock reading taken before the fade-in.
    RpRandomSeed(FpsLatchTick);
    return 1;
}

// ---------------------------------------------------------------- main function

int GameMain(void)
{
    RegisterGameHooks();
    // The value for run modes that do not ask the registry. In run mode 2 GameStartUp overwrites
    // it.
    LowDetail = 0;
    InitGameTables();
    if (!GameStartUp()) {
        // the kit may have stopped already (set-up run modes); stopping twice is harmless
        TerminateRenderKit();
        return StartUpExitStatus();
    }
    // Worked out once start-up has succeeded, since the divisions need a screen size above zero.
    // The scales are relative to 640 by 480: a screen of 1280 by 960 gives 2.0 for both.
    InvScreenWidth = 1.0f / (float)ScreenWidth;
    InvScreenHeight = 1.0f / (float)ScreenHeight;
    ScreenScaleX = (float)ScreenWidth / 640.0f;
    ScreenScaleY = (float)ScreenHeight / 480.0f;
    ShadowInitIndexTable();
    RegisterAllEffects();
    // a close during the title logo ends the game before its first load
    if (!QuitRequested)
        MainLoop();
    GameShutDown();
    return 0;
}

// ---------------------------------------------------------------- unlocks

void UpdateUnlocks(void)
{
    enum { UNLOCK_POINTS = 1000000 };
    // character, extra it unlocks; flags are only ever set
    static const int rules[6][2] = {{2, 3}, {3, 5}, {5, 2}, {4, 4}, {4, 0}, {4, 1}};
    // Runs once a frame from UpdateGameFrame, so a flag follows in the frame its points are
    // reached. Exactly 1000000 is enough. Character 4 has three rows and sets the flags 4, 0 and 1
    // together; WantedVehicle reads flag 1.
    for (const auto &rule : rules)
        if (RankingPoints[rule[0]] >= UNLOCK_POINTS)
            UnlockFlags[rule[1]] = 1;
}

// ---------------------------------------------------------------- shutdown

int GameShutDown(void)
{
    // QuitGame ends by stopping the render kit, so a step that needs engine objects has to come
    // before it.
    InputShutDown();
    QuitGame();
    SoundReleaseAll();
    return 1;
}

// Accepts a dictionary that was never loaded, and clears the caller's pointer so that a second
// call does nothing.
static void DestroyDictionary(RwTexDictionary **dict)
{
    if (*dict)
        RwTexDictionaryDestroy(*dict);
    *dict = nullptr;
}

// Destroys what uses an engine object before the object itself. TerminateRenderKit has to stay
// behind the destroy calls, which need a running engine, and the pointers are set to null so that
// nothing is left aimed at freed objects.
void QuitGame(void)
{
    DebugPrintf("\n\nQUITTING KIVO RACING\n");
    VehicleParticlesFree();
    DebugPrintf("Destroying Reflection frame\n");
    if (ReflectionFrame)
        RwFrameDestroy(ReflectionFrame);
    ReflectionFrame = nullptr;
    DebugPrintf("Destroying Startbug\n");
    DestroyPowerupGroup(POWER_GROUP_START_BUGS);
    DebugPrintf("Destroying powerup bugs (8 each)\n");
    DestroyPowerupGroup(POWER_GROUP_BUGS);
    DebugPrintf("Destroying powerup items (64 each)\n");
    DestroyPowerupGroup(POWER_GROUP_ITEMS);
    PowerAttachModels();   // the pick-ups' clumps are gone
    DebugPrintf("Destroying %d leaves from the leaf border\n", 121);
    DestroyPowerupGroup(POWER_GROUP_LEAVES);
    DebugPrintf("Destroying Vehicles\n");
    for (int r = 0; r < 8; r++) {
        // The racer lets go before its vehicle is destroyed. RunLoadPath and RequestChallengeLoad
        // also detach first.
        RacerDetachFromVehicle(r);
        VehicleDestroy(r);
    }
    DebugPrintf("Destroying Ants\n");
    for (AntModel &model : AntModels)
        AntModelDestroy(&model);
    DebugPrintf("Destroying course\n");
    DestroyCourse(CurrentCourse);
    DebugPrintf("Destroying Cameras\n");
    // the views are windows on the main camera's buffers: they go first
    for (int v = 0; v < VIEW_COUNT_MAX; v++) {
        CameraDestroy(Views[v].camera);
        Views[v].camera = nullptr;
    }
    CameraDestroy(MainCamera);
    MainCamera = nullptr;
    MainView.camera = nullptr;
    PortraitCameraDestroy();
    DebugPrintf("Destroying Ant Models\n");
    // the clumps and animations of the ant lump the eight models were made from
    AntLumpRelease();
    DebugPrintf("Destroying Ant Select\n");
    CharacterSelectDestroy(&SelectScene);
    DebugPrintf("Destroying Charset\n");
    if (DebugCharset)
        RtCharsetDestroy(DebugCharset);
    DebugCharset = nullptr;
    DebugPrintf("Destroying Kivo Logo\n");
    // the logo texture belongs to its dictionary, which takes it along
    LogoTexture = nullptr;
    DestroyDictionary(&LanguageLogoDictionary);
    DestroyDictionary(&LogoDictionary);
    DebugPrintf("Destroying permdic\n");
    // The texture belongs to PermTexDictionary and goes with it on the next line.
    EffectsTexture = nullptr;
    DestroyDictionary(&PermTexDictionary);
    DebugPrintf("Destroying Track Picturedictionary\n");
    TrackPicturesDestroy();
    DebugPrintf("Destroying loading camera\n");
    CameraDestroy(LoadingCamera);
    LoadingCamera = nullptr;
    DebugPrintf("Destroying loading light\n");
    if (LoadingLight) {
        // Destroying a light does not destroy its frame, so the frame is fetched from the light
        // while the light still exists.
        if (LoadingLight->frame)
            RwFrameDestroy(LoadingLight->frame);
        RpLightDestroy(LoadingLight);
    }
    LoadingLight = nullptr;
    DebugPrintf("Destroying loading world\n");
    if (LoadingWorld)
        RpWorldDestroy(LoadingWorld);
    LoadingWorld = nullptr;
    DebugPrintf("Destroying loading screen\n");
    DestroyLoadingScreen();
    DestroyPowerupGroup(POWER_GROUP_LOADING_SCREEN);   // the models its clones were made from
    DebugPrintf("Terminating the render kit\n");
    TerminateRenderKit();
    DebugPrintf("\nGame has finshed. Goodbye.\n");
}
