// mainloop.cpp -- the heart of the game at run time: one frame is game-mode
// logic, input, update, render, sound and frame timing, in that order.
#include "mainloop.h"

#include "base/debughud.h"
#include "engine.h"
#include "gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/loaders.h"
#include "frontend/menumodel.h"
#include "base/misc.h"
#include "raceend.h"
#include "racestart.h"
#include "base/rendertools.h"
#include "base/sound.h"
#include "base/soundcontrol.h"
#include "framesound.h"
#include "season.h"

#include "course/course.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "coursescripts/collect.h"
#include "effects/effects.h"
#include "effects/particles.h"
#include "powerups/power.h"
#include "effects/sunflare.h"
#include "effects/vehicleparticles.h"
#include "frontend/charselect.h"
#include "frontend/digits.h"
#include "frontend/endgame.h"
#include "frontend/loadscreen.h"
#include "frontend/logoscreen.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/savegame.h"
#include "frontend/presentframe.h"
#include "racers/ai.h"
#include "racers/antmodels.h"
#include "racers/antphysics.h"
#include "racers/cameramodes.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/shadows.h"
#include "racers/vehiclephysics.h"
#include "racers/vehicle.h"
#include "racers/vehiclerender.h"
#include "racers/views.h"

#include "kit.h"
#include "plat.h"

#include <string.h>

// Runs the game as a state machine on MainState: first load, load, line-up and running. A race
// begins when RequestChallengeLoad writes the wanted course, route, models and vehicles into
// shared globals and sets MAIN_LOAD. RunLoadPath then brings what is loaded in line with those
// wishes and sets MAIN_RUNNING. UpdateRunningMode starts the pending race, for most types through
// the line-up, and RunSimulationSteps moves it until the race is over and a menu or the next load
// is chosen.
static int32_t leafBorderLoaded;
static int32_t startWithoutPress;   // the test setting's challenge waits for no button

void MainLoopClearState(void)
{
    leafBorderLoaded = 0;
    startWithoutPress = 0;
    SeasonClearState();
}

// StartPendingChallenge sends these types and the multiplayer ones straight into the race, without
// a line-up. These also start without waiting for a button.
static int IsDemoType(int type) { return type == 28 || type == 48 || type == 68 || type == 88; }
static int IsMultiplayerType(int type) { return type == 29 || type == 49 || type == 69 || type == 89; }

int GameTypeFixedStep(int gameType)
{
    // 0 means no fixed step, and RunSimulationSteps then makes one step as long as the frame.
    // UpdateLineUp reads a non-zero result in another way: the line-up lasts for one racer only.
    switch (gameType) {
    case 10: case 30: case 36: case 50: case 70: case 76:
        return STEP_TICKS;
    default:
        return 0;
    }
}

static ChallengeRecord *CurrentChallenge(void)
{
    return &CurrentChallengeTable[ChallengeIndexClamp(CurrentChallengeIndex)];
}

// Any human player newly pressing one of the given controls.
static int AnyPlayerPressed(int count, int confirmOnly)
{
    // With confirmOnly set, confirm alone counts. The results page asks for that, so a player who
    // presses accelerate or fire as the race ends does not skip it.
    for (int p = 0; p < count && p < CONTROL_RECORD_COUNT; p++) {
        if (CONTROL_NEW(p, confirm))
            return 1;
        if (confirmOnly)
            continue;
        if (CONTROL_NEW(p, back) || CONTROL_NEW(p, pause) || CONTROL_NEW(p, fire) ||
            CONTROL_NEW(p, secondAction) || CONTROL_NEW(p, accelerate))
            return 1;
    }
    return 0;
}

void MainLoopInit(void)
{
    QuitRequested = 0;
    FrameTime = 0;
    AnimFrameCount = 0;
    FrameCount = 0;
    MenuIdleLimit = 75.0f;
    // The menus call back into the loop through these pointers, so they are set before the first
    // frame can draw or update a menu.
    MenuHooks.startDemo = StartDemoChallenge;
    MenuHooks.setGamma = SetGamma;
    MenuHooks.requestChallengeLoad = RequestChallengeLoad;
}

int MainLoop(void)
{
    MainLoopInit();
    while (!QuitRequested) {
        // UpdateGameMode comes first because it sets SimulationRunning and may change MainState,
        // and UpdateGameFrame and RenderFrame act on both in the same frame. A quit requested
        // halfway still lets the frame finish.
        UpdateGameMode();
        ReadPlayerInput();
        UpdateGameFrame();
        RenderFrame();
        SoundUpdate();
        EndFrameTiming();
    }
    return 1;
}

static void StartSettingChallenge(void);

// Clears startWithoutPress along with the pending flag, so the next race waits for a button again
// unless StartChallengeWithoutPress asks otherwise. The season takes its seat after
// InitiateChallenge has set the race up.
static void StartPendingChallenge(void)
{
    MenuSoundCue = 7;
    ChallengePending = 0;
    startWithoutPress = 0;
    InitiateChallenge();
    if (SeasonActive())
        SeasonTakeSeat();
    if (!IsDemoType(GameType) && !IsMultiplayerType(GameType)) {
        LineUpClock = 0.0f;
        MainState = MAIN_LINE_UP;
    }
}

static void UpdateRunningMode(void)
{
    // The simulation runs with no menu up, or behind the title page. A pending challenge or the
    // end game below sets it back to 0.
    SimulationRunning = (MenuState == 0 || TitlePageShown) ? 1 : 0;
    if (ChallengePending) {
        // The race stands still until a button starts it. Clearing RaceOver keeps the result
        // branch below from acting on the race before.
        SimulationRunning = 0;
        RaceOver = 0;
        if (IsDemoType(CurrentChallenge()->gameType) || startWithoutPress || AnyPlayerPressed(PlayerCount, 0))
            StartPendingChallenge();
    }
    if (EndGameActive) {
        RaceOver = 0;
        EndGameSeconds += FrameSeconds;
        SimulationRunning = 0;
        // The first three seconds cannot be skipped. After that, confirm pushes the clock far
        // beyond 90, so the sequence ends in this same frame.
        if (EndGameSeconds > 3.0f && CONTROL_NEW(0, confirm))
            EndGameSeconds = 99999.0f;
        RaceSoundState = 0;
        if (EndGameSeconds >= 90.0f) {
            DebugPrintf("the end game sequence is over\n");
            PostLoadMenuRequest = 10;
            EndGameFinished = 1;
            ChallengeBrowserPosition = ChallengeBrowserTarget = 0.0f;
            EndGameActive = 0;
            EndGameSeconds = 0.0f;
            SavedCharacterHighlight = 1;
            StartFadeIn();
            RaceSoundState = 0;
        }
    }
    if (RaceOver) {
        RaceOverTime += FrameTime;
        // The results stay until more than 5000 units of FrameTime have added up; exactly 5000 is
        // not yet enough.
        if (RaceOverTime > 5000 && MenuState == 0) {
            if (GameType == 255) {
                // Not 1 but 0x100: it counts as pending in this function, while RenderFrame shows
                // the loading screen for exactly 1, so the views go on being drawn under the fade.
                ChallengePending = 0x100;
                StartFadeOutOverMenus();
            } else if (CurrentChallengeTable == SettingChallengeTable && NextSettingChallenge()) {
                // a test setting's list: its next race once the results have shown
                StartSettingChallenge();
            } else if (AnyPlayerPressed(PlayerCount, 1)) {
                ChallengeRecord *record = CurrentChallenge();
                // Type 36 is judged by the count collected, with the target itself enough. Other
                // types are won when pointsWon equals maxPoints; a win in type 57 leads to the end
                // game instead of the next-challenge menu.
                if (GameType == 36) {
                    if (CollectCount() >= record->targetCount)
                        InitiateNextChallengeMenu();
                    else
                        InitiateRetryMenu();
                } else if (record->pointsWon == record->maxPoints) {
                    if (GameType == 57) {
                        EffectsReset();
                        EndGameActive = 1;
                        DebugPrintf("the end game sequence starts\n");
                    } else {
                        InitiateNextChallengeMenu();
                    }
                } else {
                    InitiateRetryMenu();
                }
            }
        }
    }
    if (MenuState == 0 && ChallengePending == 0)
        CheckRaceEnd();
    if (SeasonActive())
        SeasonUpdate();
    DebugTuningValues[18] = MenuSeconds;
    // A race behind the title page runs while a menu is up, which the check above leaves out.
    if (TitlePageShown)
        CheckRaceEnd();
}

void UpdateGameMode(void)
{
    switch (MainState) {
    case MAIN_FIRST_LOAD:
        FullScreenMenuShown = MenuState = SimulationRunning = QuitRequested = 0;
        break;
    case MAIN_LOAD:
        FullScreenMenuShown = MenuState = SimulationRunning = QuitRequested = 0;
        PumpMessages();   // a frame of its own, before the one RenderFrame shows
        UpdateLoadingScreen();
        RenderLoadingScreen();
        break;
    case MAIN_LINE_UP:
        // The clock gains two units a second, so the three units of each racer last one and a half
        // seconds. It stands still under a menu.
        if (MenuState == 0)
            LineUpClock += 2.0f * FrameSeconds;
        QuitRequested = FullScreenMenuShown = SimulationRunning = 0;
        break;
    case MAIN_RUNNING:
        UpdateRunningMode();
        break;
    default:
        break;
    }
}

void ReadPlayerInput(void)
{
    for (int i = 0; i < InputDeviceCount && i < CONTROL_RECORD_COUNT; i++) {
        ControlRecord *record = &ControlRecords[i];
        // Records beyond the last racer share that racer's state, which keeps the index inside
        // Ants and Vehicles.
        int racer = i < RACER_COUNT_MAX ? i : RACER_COUNT_MAX - 1;
        if (MenuState == 0 && RaceOver == 0) {
            // A player in a vehicle is judged by the vehicle's driver flag, one on foot by the
            // ant's. A computer driver in charge turns the rumble off for that record.
            int riding = Ants[racer].inVehicle && i < PlayerCount;
            int computer = riding ? Vehicles[racer].aiDriver.enabled : Ants[racer].aiDriver.enabled;
            record->rumbleAllowed = computer ? 0 : RumbleEnabled;
        } else {
            record->rumbleKind = 0;
        }
        if (ChallengePending)
            record->rumbleKind = 0;
        if (RacerIsComputerDriven(racer))
            record->rumbleAllowed = 0;
    }
    InputUpdate();
    PadApplyDeadZones();
}

static void UpdateLineUp(void)
{
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        ClearCarRaceState(&Ants[i]);
    // Of the vehicle and ant physics only this last part runs during the line-up.
    // SimulationRunning is 0 in this state, so RunSimulationSteps is not reached.
    VehiclePostPhysics(FrameTime);
    // With more views than racers, the surplus views all show the last racer.
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
        UpdateLineUpCamera(&Views[v], v < RacerCount ? v : RacerCount - 1, LineUpClock);
    int n = GameTypeFixedStep(GameType) ? 1 : RacerCount;
    int pressed = 0;
    for (int i = 0; i < InputDeviceCount && i < CONTROL_RECORD_COUNT; i++)
        if (CONTROL_NEW(i, confirm) || CONTROL_NEW(i, accelerate) || CONTROL_NEW(i, secondAction))
            pressed = 1;
    // Six racers end the line-up just past 17.99 units, about nine seconds, and a fixed-step type
    // just past 2.99. The 0.01 keeps a rounding error from adding a frame.
    if (LineUpClock > n * 3.0f - 0.01f || pressed) {
        for (int i = 0; i < RACER_COUNT_MAX; i++)
            Ants[i].lineUpPose = Ants[i].sideValue = 0.0f;
        LineUpClock = 0.0f;
        // SimulationRunning is worked out at the start of the next frame, so the first simulation
        // step comes one frame later.
        MainState = MAIN_RUNNING;
    }
}

static void RunSimulationSteps(void)
{
    if (CONTROL_NEW(0, debugKey2)) {
        AIResetVehicle(0, CurrentChallengeIndex);
        AIResetAnt(0, CurrentChallengeIndex);
        // Read after the resets: racers 1 and up get the opposite of the flag vehicle 0 has now,
        // all of them the same value.
        int enable = Vehicles[0].aiDriver.enabled ? 0 : 1;
        for (int i = 1; i < RacerCount && i < RACER_COUNT_MAX; i++)
            Vehicles[i].aiDriver.enabled = Ants[i].aiDriver.enabled = enable;
    }
    int step = GameTypeFixedStep(GameType);
    if (!step)
        step = FrameTime;
    int remaining = FrameTime;
    // Without a fixed step the loop runs once. With one, what is left over is dropped, not carried
    // on: a frame of 130 with a step of 50 makes two steps and loses 30. The test for 0 matters
    // because an empty frame without a fixed step has a step of 0 and would never end.
    while (remaining != 0 && remaining >= step) {
        // The computer drivers fill their controls before the physics reads them, so a decision
        // takes effect in the same step. Power-ups and the course come last and see the vehicles
        // where this step has put them.
        UpdateStartBug();
        AIUpdateAll();
        if (GameType == 12)
            for (int i = 0; i < RacerCount; i++)
                ControlRecords[0].accelerate = 255;
        VehiclePhysicsUpdate(step);
        AntPhysicsUpdate(step);
        VehiclePostPhysics(step);
        PowerUpdate(step);
        PowerStep(step);
        UpdateCourse(step, CurrentCourse);
        ParticlesAdvanceTime();
        remaining -= step;
    }
    SetUpSplitScreen();
    int frameTime = FrameTime;
    // The cameras must not see a frame of no length, so they get 50 for their update. The real
    // value is put back below.
    if (FrameTime == 0)
        FrameTime = 50;
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++)
        UpdateViewCamera(&Views[v], v < RacerCount ? v : RacerCount - 1);
    FrameTime = frameTime;
}

int WantedVehicle(int racer)
{
    int want = RequestedVehicleTypes[racer];
    // With flag 1 set, a racer in a type 11 challenge takes the vehicle of the slot named by its
    // RacerChoice: a choice of 3 gives RequestedVehicleTypes[3]. A choice outside 0 to 7 keeps the
    // racer's own. The mask holds the browser position within 0 to 15.
    if (UnlockFlags[1] && CurrentChallengeTable[(int)ChallengeBrowserPosition & 15].gameType == 11) {
        int k = RacerChoice[racer];
        if (k >= 0 && k < 8)
            want = RequestedVehicleTypes[k];
    }
    return want;
}

static void LoadFirstTimeData(void)
{
    RumbleEnabled = 1;
    ReflectionFrame = RwFrameCreate();
    if (ReflectionFrame)
        RwFrameSetIdentity(ReflectionFrame);
    InGameTexture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "ingame");
    SlalomCrossTexture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "slalomcross");
    // Also serves as the test for the dictionary as a whole. With PermTexDictionary loaded the log
    // names the texture; without it the message depends on whether a target folder was given. The
    // program ends in all three cases.
    if (!SlalomCrossTexture) {
        if (PermTexDictionary)
            DebugPrintf("Can't find slalom cross texture in ntsc.txd\n");
        else if (!TargetFolder[0])
            FatalExitReason("no folder of generated files (-T), so no texture dictionaries: give one with -T and "
                            "build them there with -C1 (scripts/play does both)");
        else
            FatalExitReason("the texture dictionaries are missing from %s: build them with -C1 (scripts/play builds "
                            "them before it plays)", TargetFolder);
        FatalExit(1);
    }
    if (InGameTexture)
        TextureKeyBlackDim(InGameTexture);
    if (SlalomCrossTexture)
        TextureKeyBlack(SlalomCrossTexture);
    PortraitCameraCreate();
    CurrentChallengeTable = DemoChallengeTable;
    for (int p = 0; p < 4; p++)
        PlayerCharacters[p] = p;
    // Vehicles are marked as not loaded and racers as on foot. RunLoadPath finds the difference
    // from the requested types and loads what is missing.
    for (int i = 0; i < 8; i++) {
        RequestedVehicleTypes[i] = DemoChallengeTable[0].slotVehicles[i];
        Vehicles[i].vehicleType = VEHICLE_NONE;
        Ants[i].inVehicle = 0;
    }
    RequestedCourseNumber = 6;
    CurrentCourse->route = 0;
    GameType = 10;
    RacerCount = 1;
}

void SetUpRacerAntModels(void)
{
    // Racers 4 and 5 trade models: racer 4 has model 5 and racer 5 has model 4. The others have
    // the model of their own number.
    static const int antModelOfRacer[8] = {0, 1, 2, 3, 5, 4, 6, 7};
    // racers 6 and 7 ride models 6 and 7, and there are only six characters:
    // those two models are the first two characters again, each with its own
    // parts and skeleton so that every racer has an ant to seat and animate
    for (int n = 0; n < ANT_MODELS; n++)
        AntModelSetUp(&AntModels[n], n % ANT_CHARACTERS);
    for (AntModel &model : AntModels)
        model.textureDictionary = PermTexDictionary;
    for (int i = 0; i < 8; i++) {
        Ants[i].model = &AntModels[antModelOfRacer[i]];
        AntSetupShadowTexture(&Ants[i]);
    }
}

static void LoadAntsAndModels(void)
{
    DebugPrintf("\nLoading Ant(s)\n");
    // Releases the lump of an earlier load before its successor is read.
    AntLumpRelease();
    int loaded = LoadAntLumpFile("kivo.lmp");
    // The result packs two counts: the low 16 bits are the models, the high 16 bits the
    // animations. 0x00200006 would be 6 models and 32 animations.
    DebugPrintf("Loaded %d models from lump file\n", loaded & 0xffff);
    DebugPrintf("Loaded %d anims from lump file\n", (loaded >> 16) & 0xffff);
    SetUpRacerAntModels();
    // model 2's second body part reflects the world
    RpAtomic *shiny = AntModels[2].skinnedParts[1];
    RwTexture *refmap = RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap");
    // More than one material is required because materials[1] is used below. A missing part or
    // texture just leaves the model without its reflection.
    if (shiny && shiny->geometry && shiny->geometry->matList.numMaterials > 1 && refmap) {
        RpMatFXAtomicEnableEffects(shiny);
        // The effects are enabled for the whole atomic, so the first material is set to none and
        // the second alone gets the environment map, seen from view 0's camera.
        RpMatFXMaterialSetEffects(shiny->geometry->matList.materials[0], rpMATFXEFFECTNULL);
        RpMaterial *second = shiny->geometry->matList.materials[1];
        RpMatFXMaterialSetEffects(second, rpMATFXEFFECTENVMAP);
        RpMatFXMaterialSetupEnvMap(second, refmap, Views[0].camera ? RwCameraGetFrame(Views[0].camera) : nullptr, FALSE,
                                   1.0f);
    }
    DebugPrintf("Ant(s) Loaded\n");
    DebugPrintf("Loading Powerups\n");
    LoadPowerupModels("power.lmp");   // a missing model leaves its clones null: nothing drawn
    PowerAttachModels();
    DebugPrintf("Powerups loaded\n");
    DebugPrintf("Loading MTS Files for leaf border\n");
    leafBorderLoaded = LoadMatrixList("leaves.mts", LeafBorderMatrices, LEAF_BORDER_LEAVES, &LeafBorderCount);
    DebugPrintf("leaf border MTS files loaded\n");
    CharacterSelectSetUp(&SelectScene);
    CharacterSelectSetActive(&SelectScene, 1);
    // Characters 0 and 1 start open, 2 to 5 locked.
    static const int locks[6] = {0, 0, 1, 1, 1, 1};
    memcpy(CharacterLocks, locks, sizeof(locks));
    static const char *portraits[6] = {"dovramug", "pellmug", "velkormug", "rillamug", "hanrikmug", "gosselmug"};
    for (int i = 0; i < 6; i++) {
        RwTexture *texture = RwTexDictionaryFindNamedTexture(PermTexDictionary, portraits[i]);
        if (texture)
            TextureKeyBlackGrey(texture);
    }
    InitDigits();
    RacerCount = 6;
    FindSaveFile();   // the saved games as the file holds them, before any menu shows them
}

// Sleeps out what is left of a sixtieth of a second since start, so the
// waits below draw at a display's pace instead of spinning. The fixed clock
// moves a sixtieth at each pump: it never waits.
static void PaceFrame(uint32_t start)
{
    // The unsigned subtraction stays right when the counter wraps: a start of 0xFFFFFFF0 and a
    // reading of 0x10 give 0x20. A frame that has used up its time does not sleep.
    uint32_t spent = TimerRead() - start;
    if (spent < FRAME_PACE_TICKS)
        PlatSleep((int)((FRAME_PACE_TICKS - spent) * 1000 / CLOCK_TICKS_PER_SECOND));
}

int WaitForFirstLoadScreen(void)
{
    // The wait counts from when the logo was loaded, so a long first load may leave nothing to
    // wait for. Closing the window ends it early with 0.
    while ((uint32_t)(TimerRead() - LogoLoadTick) < FIRST_LOAD_WAIT_TICKS) {
        if (QuitRequested)
            return 0;
        uint32_t start = TimerRead();
        PumpMessages();
        UpdateLoadingScreen();
        RenderLoadingScreen();
        PaceFrame(start);
    }
    return !QuitRequested;
}

// Brings the loaded vehicles and course in line with the requests. A first pass destroys vehicles
// that no longer match, then the course is loaded or its route part exchanged, and a second pass
// loads the vehicles still missing. The first load skips the first pass and also sets up the
// shared models and the menus.
static void RunLoadPath(void)
{
    int firstLoad = MainState == MAIN_FIRST_LOAD;
    // a test run races the challenge of TARNWICK_CHALLENGE, or the season of
    // TARNWICK_SEASON, instead of the attract demo
    int fromSetting = firstLoad && (ReadChallengeSetting(nullptr, 0) == 1 || ReadSeasonSetting(nullptr, 0) == 1);
    EffectsReset();
    EffectsClear();
    static const int gridOrder[8] = {7, 0, 1, 2, 3, 4, 5, 6};
    memcpy(GridOrder, gridOrder, sizeof(gridOrder));
    if (firstLoad)
        LoadFirstTimeData();
    // A new course or route marks all the vehicles as different from any request, so those whose
    // type stays the same are rebuilt too.
    if (RequestedCourseNumber != CurrentCourse->courseId || CurrentCourse->builtRoute != CurrentCourse->route)
        for (int i = 0; i < 8; i++)
            Vehicles[i].vehicleType = VEHICLE_REBUILD;
    if (!firstLoad) {
        for (int i = 0; i < 8; i++) {
            int want = WantedVehicle(i);
            // The request is cut to a byte for the comparison, so -1 is compared as 255.
            if (Vehicles[i].vehicleType == (uint8_t)want)
                continue;
            DebugPrintf("Loading vehicle [%d]\n", i);
            if (Vehicles[i].vehicleType == VEHICLE_NONE) {
                VehicleLoad(i, want);
            } else if (RequestedVehicleTypes[i] != -1) {
                // Destroyed here and loaded again in the second pass, once the course is in place.
                RacerDetachFromVehicle(i);
                VehicleDestroy(i);
            }
            DebugPrintf("Vehicle [%d] loaded\n\n", i);
        }
        DebugPrintf("Cars Loaded\n\n");
    }
    if (RequestedCourseNumber != CurrentCourse->courseId) {
        if (!LoadCourse(CurrentCourse, RequestedCourseNumber)) {
            DebugPrintf("ERROR Loading course\n");
            FatalExit(-1);
        }
        CurrentCourse->builtRoute = CurrentCourse->route;
        DebugPrintf("\nLevel Loaded\n");
        // MusicUpdate answers 1 by opening the next track, as soon as MainState is MAIN_RUNNING
        // and no menu is up.
        RaceSoundState = 1;
        CourseFirstPlacement = 1;
    } else {
        if (CurrentCourse->builtRoute != CurrentCourse->route) {
            // DestroyCourseSpecific must see the route that was built, not the one wanted. Going
            // from route 0 to route 2, route is set back to 0 for the call and then to 2, which
            // InitCourse builds below.
            int requested = CurrentCourse->route;
            CurrentCourse->route = CurrentCourse->builtRoute;
            DestroyCourseSpecific(CurrentCourse);
            CurrentCourse->route = requested;
            CurrentCourse->builtRoute = requested;
        }
        RaceSoundState = 1;
    }
    InitCourse(CurrentCourse);
    if (firstLoad)
        LoadAntsAndModels();
    for (int i = 0; i < 8; i++) {
        int want = WantedVehicle(i);
        if (Vehicles[i].vehicleType == (uint8_t)want)
            continue;
        DebugPrintf("Loading vehicle [%d]\n", i);
        // A slot whose request is -1 stays without a vehicle.
        if (RequestedVehicleTypes[i] != -1)
            VehicleLoad(i, want);
        DebugPrintf("Vehicle [%d] loaded\n\n", i);
    }
    DebugPrintf("Cars Loaded\n\n");
    ReloadVehicleSounds();
    if (firstLoad) {
        float t = 0.0f;
        while (t < 2.0f && !QuitRequested) {
            uint32_t start = TimerRead();
            // A frame counts for at most 0.05 seconds, so the long frame left by the load cannot
            // use up the two seconds: at least about 40 frames are drawn. MainState is still
            // MAIN_FIRST_LOAD, so they show the logo.
            t += FrameSeconds < 0.05f ? FrameSeconds : 0.05f;
            RenderFrame();
            PaceFrame(start);
            EndFrameTiming();
        }
    }
    FpsLatchTick = TimerRead();
    StartFadeOut();
    RaceOver = 0;
    GameType = 0;
    // After later loads the flag keeps its value, and UpdateRunningMode goes on waiting for the
    // button that starts the race.
    if (firstLoad)
        ChallengePending = 0;
    DebugPrintf("\nRestarting current level\n");
    RaceCountdownTicks = 0;
    if (firstLoad && fromSetting) {
        WaitForFirstLoadScreen();
        LoadingScreenMode = 2;
        CreateLoadingScreen();
    } else if (firstLoad) {
        WaitForFirstLoadScreen();
        // An ordinary first load sets up demo challenge 0 as type 28, to run behind the options
        // menu opened below.
        CurrentChallengeTable = DemoChallengeTable;
        CurrentChallengeIndex = 0;
        GameType = 28;
        InitiateChallenge();
        RaceCountdownTicks = 0;
        for (int i = 0; i < 8; i++) {
            AIDriverState *ai = &Vehicles[i].aiDriver;
            ai->traitC = ai->traitAg = ai->traitL = ai->traitAb = ai->traitS = 128;
        }
        InitiateSingleMultiOptionsMenu();
        LoadingScreenMode = 2;
        CreateLoadingScreen();
    } else {
        StartFadeOutOverMenus();
    }
    DebugPrintf("\nGame playing...\n\n");
    MainState = MAIN_RUNNING;
    if (FadeTimer == 765000)
        StartFadeInOverMenus();
    // Has to follow the change to MAIN_RUNNING: StartSettingChallenge asks for another load by
    // setting MAIN_LOAD, which that line would overwrite. A season that begins takes the place of
    // the challenge.
    if (fromSetting && !SeasonBegin())
        StartSettingChallenge();
}

void UpdateGameFrame(void)
{
    if (MainState == MAIN_LINE_UP)
        UpdateLineUp();
    if (MenuState != 0 && SimulationRunning == 0) {
        // The preset moves on every 256 frames, at counts 255, 511 and so on, and the mask takes
        // it from 3 back to 0.
        if (FrameCount % 256 == 255)
            AttractCameraPreset = (AttractCameraPreset + 1) & 3;
        SetUpSplitScreen();
        for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++) {
            SetAttractCamera(v, CurrentCourse->courseId, AttractCameraPreset);
            CameraUpdateFrame(&Views[v]);
        }
    }
    if (SimulationRunning)
        RunSimulationSteps();
    if (PostLoadMenuRequest) {
        // StartChallengeWithoutPress destroys this scene, so it is built again before a menu may
        // show it. A request of 1 stops there; a higher one, such as the 10 left by the end game,
        // also opens the menu.
        if (!SelectScene.backdropWorld) {
            CharacterSelectSetUp(&SelectScene);
            CharacterSelectSetActive(&SelectScene, 1);
        }
        if (PostLoadMenuRequest > 1)
            InitiatePostLoadMenu();
        PostLoadMenuRequest = 0;
    }
    if (MainState == MAIN_FIRST_LOAD || MainState == MAIN_LOAD)
        RunLoadPath();
    UpdateUnlocks();
}

void RenderViewEffects(int v)
{
    RwCamera *camera = v >= 0 && v < VIEW_COUNT_MAX ? Views[v].camera : nullptr;
    if (!camera || !RwCameraBeginUpdate(camera))
        return;
    // Low detail leaves out the sun flares, the vehicle particles and the sun glare. The sprites
    // and the racers' own particles are drawn either way.
    if (!LowDetail) {
        for (int f = 0; f < 17; f++)
            UpdateSunFlare(v, f);
        for (int f = 0; f < 17; f++)
            RenderSunFlare(v, f);
    }
    BatchEffectSprites(v, Views[v].zoom);
    if (!LowDetail) {
        VehicleParticlesUpdateAndRender(0.5f, v);
        VehicleParticlesRenderBatch();
    }
    // From the last racer to the first, so racer 0's particles are drawn over those of the others.
    for (int r = RacerCount - 1; r >= 0; r--) {
        ParticlesUpdateCar(r);
        ParticlesRenderCar(r, v);
    }
    if (!LowDetail && Views[v].sunShown == 1)
        RenderSunGlare(v);
    DrawScreenPulse(camera);
    RwCameraEndUpdate(camera);
}

void RenderFrame(void)
{
    PumpMessages();
    if (CONTROL_NEW(0, debugKey1)) {
        DebugOverlayOn = !DebugOverlayOn;
        DebugPrintf("Debug overlay %s\n", DebugOverlayOn ? "on" : "off");
    }
    RwRGBA black = {0, 0, 0, 255};
    RwCameraClear(MainCamera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ClearViewsToFogColour();
    DebugTuningValues[17] = (float)MainState;
    if (MainState == MAIN_FIRST_LOAD) {
        // The logo and the loading screen each take over the whole frame. Their returns pass by
        // the views, the menus, the showing of MainCamera and the frame count below.
        DrawLogoScreen();
        return;
    }
    if (MainState == MAIN_LOAD || ChallengePending == 1) {
        UpdateLoadingScreen();
        RenderLoadingScreen();
        return;
    }
    RacersClearDrawnFlags();
    // Nothing of the course would be seen behind a full-screen menu, so the views are left out.
    if (FullScreenMenuShown != 1) {
        EffectsSetUp();
        for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++) {
            RwCamera *camera = Views[v].camera;
            // Emptied for each view, since RenderViewEffects batches and draws the sprites of one
            // view at a time.
            ResetSpriteBatch();
            CurrentViewIndex = v;
            if (EndGameActive) {
                Views[0].zoom = 1.0f;
                CameraUpdateFrame(&Views[0]);
                UpdateEndGame(camera);
                RenderEndGame(camera);
            } else {
                RenderCourse(CurrentCourse, camera, v);
            }
            RenderViewEffects(v);
        }
    }
    ReloadChangedAssets();
    RenderOverlayAndMenus(MainCamera);
    RenderMenuModel(MainCamera);
    for (int v = 0; v < ViewCount && v < VIEW_COUNT_MAX; v++) {
        CurrentViewIndex = v;
        DrawRaceStartCountdown(Views[v].camera, v);
    }
    DrawRaceMugs();
    // Shown only after the views, overlays, countdown and mugs are drawn, as they all end up on
    // the main camera's raster.
    ShowCameraRaster(MainCamera);
    FramesThisSecond += 1;
}

// The free camera's stand as a line of the attract camera presets: racer 1's
// fire writes it to the log while view 0 is in the free camera.
static void LogCameraPreset(void)
{
    if (Views[0].mode != CAMERA_FREE || !CONTROL_NEW(1, fire))
        return;
    RwFrame *frame = Views[0].camera ? RwCameraGetFrame(Views[0].camera) : nullptr;
    if (!frame)
        return;
    const RwV3d *p = &RwFrameGetLTM(frame)->pos;
    // The position is written relative to the course's origin; without a course it stays in world
    // coordinates.
    const float *origin = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    DebugPrintf("{{%.3ff, %.3ff, %.3ff},{%.3ff, %.3ff, %.3ff},%.3ff},\n", p->x - (origin ? origin[0] : 0.0f),
                p->y - (origin ? origin[1] : 0.0f), p->z - (origin ? origin[2] : 0.0f), Views[0].pitch, Views[0].yaw,
                Views[0].roll, 1.6f);
}

void RenderOverlayAndMenus(RwCamera *camera)
{
    // Clears the depth but keeps the picture, so menus and models are not hidden behind things
    // drawn in the views.
    RwCameraClear(camera, nullptr, rwCAMERACLEARZ);
    // the head-up display's models (the collect count's) take the course's lights
    RpWorld *world = CurrentCourse ? CurrentCourse->world : nullptr;
    // The camera is in the world only for this drawing and is taken out below. The world is held
    // in a local variable so that both calls name the same one.
    if (world)
        RpWorldAddCamera(world, camera);
    if (RwCameraBeginUpdate(camera)) {
        RwRenderStateSet(rwRENDERSTATEFOGENABLE, (void *)0);
        PresentFrame();
        if (DebugOverlayOn)
            DrawDebugHud(camera);
        LogCameraPreset();
        // The mask keeps the index in range, and works as a wrap only while RACER_COUNT_MAX is a
        // power of two.
        if (ControlRecords[0].debugKey3 && MainState == MAIN_RUNNING)
            AIShowDebugInfo(&Vehicles[Views[0].followedRacer & (RACER_COUNT_MAX - 1)]);
        RwCameraEndUpdate(camera);
    }
    if (world)
        RpWorldRemoveCamera(world, camera);
    if (MenuState == 5) {
        if (NameEntryDone) {
            MenuActivateOption();
            // Setting both the current and the previous confirm makes CONTROL_NEW false, so
            // MenuUpdate below does not take the press that finished the name for a second one.
            ControlRecords[0].confirm = PreviousControlRecords[0].confirm = 1;
            NameEntryDone = 0;
        }
        MenuUpdate(FrameTime);
    }
}

// The racers of the record's grid slots get its character models, each human
// player taking its own character from the slot that held it; the load that
// follows builds the record's course, route and vehicles.
void RequestChallengeLoad(const ChallengeRecord *record, const int32_t vehicles[8])
{
    RequestedCourseNumber = record->course;
    for (int i = 0; i < 8; i++) {
        RacerDetachFromVehicle(i);
        ClearTrackState(&Ants[i].trackState);
        ClearTrackState(&Vehicles[i].trackState);
        Ants[i].model = &AntModels[record->slotRacers[i] & (ANT_MODELS - 1)];
    }
    for (int p = 0; p < PlayerCount && p < 4; p++) {
        // Example: player 0 wants model 3, which slot 3 holds. The two are swapped, so no model is
        // lost or used twice. The search starts behind p, which leaves earlier players' models
        // alone, and finds nothing to do when the player already has the right one.
        for (int j = p + 1; j < 8; j++) {
            if (Ants[j].model == &AntModels[PlayerCharacters[p] & (ANT_MODELS - 1)]) {
                AntModel *model = Ants[p].model;
                Ants[p].model = Ants[j].model;
                Ants[j].model = model;
                break;
            }
        }
    }
    for (int i = 0; i < 8; i++)
        RequestedVehicleTypes[i] = vehicles[i];
    // builtRoute keeps the old value; the difference tells RunLoadPath to exchange the route's
    // part of the course.
    CurrentCourse->route = record->route;
    MainState = MAIN_LOAD;
    ChallengePending = 1;
}

void StartDemoChallenge(int n)
{
    CurrentChallengeTable = DemoChallengeTable;
    DebugPrintf("starting demo challenge\n");
    // MusicUpdate stops the playing track when it sees 0, and the coming load sets 1 for the next.
    RaceSoundState = 0;
    // Wraps into the 16 entries: 16 gives 0.
    CurrentChallengeIndex = n & 15;
    ChallengeRecord *record = CurrentChallenge();
    int32_t vehicles[8];
    for (int i = 0; i < 8; i++)
        vehicles[i] = record->slotVehicles[i];
    RequestChallengeLoad(record, vehicles);
}

// A challenge of a table chosen as the challenge page chooses one for a single
// player: its course, route, racers and vehicles (karts and flyers by slot, a
// slot left to the starting item on the first vehicle the record allows, every
// racer on foot in the empty vehicle) are loaded, and it starts when the load
// is done, without waiting for a button.
void StartChallengeWithoutPress(ChallengeRecord *table, int index)
{
    ChallengeRecord *record = &table[ChallengeIndexClamp(index)];
    RaceSoundState = 0;
    MenuSoundCue = 5;
    CharacterSelectDestroy(&SelectScene);
    EndGameActive = EndGameFinished = 0;
    PlayerCount = 1;
    CurrentChallengeTable = table;
    CurrentChallengeIndex = ChallengeIndexClamp(index);
    DebugPrintf("challenge %d route number is %d\n", CurrentChallengeIndex, (int)CurrentCourse->route);
    // The player counts as one: 5 opponents make 6 racers.
    RacerCount = record->opponents + 1;
    GameType = record->gameType;
    GrandFinaleVariant = record->finaleVariant;
    int chosen = record->allowedVehicles[0];
    int32_t vehicles[8];
    for (int i = 0; i < 8; i++) {
        // With type 30 and a first allowed vehicle of 2, a slot of 255 becomes 2 and a slot of 4
        // stays 4. From type 50 up each slot gets VEHICLE_TYPE_MAX.
        int slot = record->slotVehicles[i] == 255 ? chosen : record->slotVehicles[i];
        vehicles[i] = GameType < 50 ? (int32_t)slot : (int32_t)VEHICLE_TYPE_MAX;
    }
    RequestChallengeLoad(record, vehicles);
    // UpdateRunningMode reads this after the load and starts the race at once;
    // StartPendingChallenge then clears it.
    startWithoutPress = 1;
}

// The challenge of the test setting.
static void StartSettingChallenge(void) { StartChallengeWithoutPress(SettingChallengeTable, 0); }
