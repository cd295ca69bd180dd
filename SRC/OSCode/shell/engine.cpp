// engine.cpp -- engine start-up in the order the run modes need it, the start
// dialog, the video mode and the gamma ramp.
#include "engine.h"
#include "base/loaders.h"

#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "movie.h"
#include "setupdialogs.h"
#include "texbuild.h"

#include "plat.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Takes the rendering kit from initialisation to a running engine, stopping early when a step
// fails, the player leaves or the run mode ends there. StartRenderKit drives the sequence: an
// optional texture build, then the start dialog, then any set-up dialogs, and only then the engine
// start. The dialog procedure does not return choices to its caller; it writes them into globals
// such as CurrentSubSystem, VideoModeIndex and the option flags, which the later steps read.
// Failures are recorded on the way and turned into an exit status by StartUpExitStatus, so a
// return of 0 with nothing recorded is a normal end.
RwSubSystemInfo SubSystemInfos[MAX_SUBSYSTEMS];
int32_t SubSystemCount;
int32_t CurrentSubSystem;
int32_t SelectControllersRequested;
int32_t ReconfigureRequested;
int32_t HardwareVertexProcessing;
PlatDialog StartDialog;

// An empty string means no failure is recorded; StartUpFailed and StartUpExitStatus both test it
// that way, and StartRenderKit empties it at the start of each attempt.
static char startFailure[384];
static int startFailureStatus;

// Every failure goes to the debug output, but only the first is kept, so a later, more general
// report cannot hide the cause. The kept text is cut to 383 characters to fit its buffer.
void StartUpFailed(int status, const char *line)
{
    DebugPrintf("%s\n", line);
    if (!startFailure[0]) {
        snprintf(startFailure, sizeof(startFailure), "%s", line);
        startFailureStatus = status;
    }
}

void EngineStartFailed(const char *reason)
{
    char line[384];
    snprintf(line, sizeof(line), "the game could not start: %s", reason);
    StartUpFailed(EXIT_START_UP, line);
}

int StartUpExitStatus(void)
{
    if (!startFailure[0])
        return 0;
    fprintf(stderr, "tarnwick: %s\n", startFailure);
    return startFailureStatus;
}

// ---------------------------------------------------------------- start dialog

static const PlatControlTemplate startControls[] = {
    {PLAT_CONTROL_PICTURE, -1, "", 7, 7, 70, 151, 0},
    {PLAT_CONTROL_GROUP, -1, "Video Display Card", 84, 2, 180, 30, 0},
    {PLAT_CONTROL_COMBO, START_ADAPTER_LIST, "", 92, 14, 164, 80, 0},
    {PLAT_CONTROL_GROUP, -1, "Video Settings", 84, 34, 180, 30, 0},
    {PLAT_CONTROL_COMBO, START_MODE_LIST, "", 92, 46, 164, 100, 0},
    {PLAT_CONTROL_GROUP, -1, "Run Game", 84, 66, 180, 62, 0},
    {PLAT_CONTROL_CHECKBOX, START_VSYNC, "V Synch", 92, 78, 80, 10, 0},
    {PLAT_CONTROL_CHECKBOX, START_SELECT_CONTROLLERS, "Select Controllers", 92, 91, 80, 10, 0},
    {PLAT_CONTROL_CHECKBOX, START_RECONFIGURE, "Reconfigure", 92, 104, 80, 10, 0},
    {PLAT_CONTROL_CHECKBOX, START_LOW_DETAIL, "Low Detail", 178, 78, 80, 10, 0},
    {PLAT_CONTROL_CHECKBOX, START_FOG, "Fog", 178, 91, 80, 10, 0},
    {PLAT_CONTROL_CHECKBOX, START_PLAY_VIDEO, "Play Video if in fullscreen", 92, 116, 166, 10, 0},
    {PLAT_CONTROL_GROUP, 1004, "", 84, 130, 180, 30, 0},
    {PLAT_CONTROL_BUTTON, START_GAME, "Start Game", 96, 139, 72, 16, PLAT_CONTROL_DEFAULT},
    {PLAT_CONTROL_BUTTON, START_EXIT, "Exit Game", 180, 139, 72, 16, PLAT_CONTROL_DEFAULT},
};

const PlatDialogTemplate StartDialogTemplate = {
    START_DIALOG, "Brightforge Presents:", 271, 165,
    startControls, (int)(sizeof(startControls) / sizeof(startControls[0])),
    START_GAME, START_EXIT,
};

// Ties a check box to the global it switches. The dialog procedure searches this table, so a
// further box needs a row here and a control in the template, not a new branch.
struct StartBox {
    int id;
    int32_t *flag;
};

static const StartBox startBoxes[] = {
    {START_VSYNC, &VSyncEnabled},
    {START_SELECT_CONTROLLERS, &SelectControllersRequested},
    {START_RECONFIGURE, &ReconfigureRequested},
    {START_LOW_DETAIL, &LowDetail},
    {START_FOG, &FogEnabled},
    {START_PLAY_VIDEO, &PlayVideo},
};

// A mode the lists offer: 640 to 1279 pixels wide.
static int ModeListed(const RwVideoMode *mode, int exclusive)
{
    // The upper bound is exclusive: a width of 1279 passes and 1280 does not.
    if (mode->width < 640 || mode->width >= 1280)
        return 0;
    return !exclusive || (mode->flags & rwVIDEOMODEEXCLUSIVE);
}

void FillVideoModeCombo(PlatDialog *dialog, int id, int exclusive)
{
    int count = RwEngineGetNumVideoModes();
    for (int k = 0; k < count; k++) {
        RwVideoMode mode;
        if (!RwEngineGetVideoModeInfo(&mode, k) || !ModeListed(&mode, exclusive))
            continue;
        char text[64];
        snprintf(text, sizeof(text), "%lu x %lu x %lu %s", (unsigned long)mode.width, (unsigned long)mode.height,
                 (unsigned long)mode.depth, "");
        // The item carries the kit's mode number k because its place in the list differs once
        // modes are skipped. If modes 0 and 1 are left out, the first item holds 2.
        PlatDialogAddItem(dialog, id, text, k);
    }
}

// Selects by the stored number rather than by position. The first match wins, and with no match
// the selection is left alone.
static void SelectItemWithData(PlatDialog *dialog, int id, int data)
{
    int count = PlatDialogItemCount(dialog, id);
    for (int i = 0; i < count; i++) {
        if (PlatDialogItemData(dialog, id, i) == data) {
            PlatDialogSetSelection(dialog, id, i);
            return;
        }
    }
}

void VideoModeDialogInit(PlatDialog *dialog)
{
    for (int i = 0; i < SubSystemCount; i++)
        PlatDialogAddItem(dialog, START_ADAPTER_LIST, SubSystemInfos[i].name, i);
    SelectItemWithData(dialog, START_ADAPTER_LIST, CurrentSubSystem);
    // Only run mode 0 fills the list and takes the kit's current mode. In the other modes
    // VideoModeIndex keeps the value it came with, which run mode 2 needs for its number from
    // controller.ini.
    if (RunMode == 0) {
        FillVideoModeCombo(dialog, START_MODE_LIST, 0);
        VideoModeIndex = RwEngineGetCurrentVideoMode();
        SelectItemWithData(dialog, START_MODE_LIST, VideoModeIndex);
    }
    PlatDialogSetValue(dialog, START_VSYNC, VSyncEnabled == 1);
    PlatDialogSetFocus(dialog, START_ADAPTER_LIST);
}

void VideoAdapterChanged(PlatDialog *dialog)
{
    int chosen = PlatDialogItemData(dialog, START_ADAPTER_LIST, PlatDialogGetSelection(dialog, START_ADAPTER_LIST));
    // A negative value means no usable item, and choosing the current adapter again must not throw
    // away the chosen video mode.
    if (chosen < 0 || chosen == CurrentSubSystem)
        return;
    CurrentSubSystem = chosen;
    // The adapter has to be switched before the list is refilled, because the kit enumerates the
    // modes of its current sub-system. The old mode number means nothing on the new adapter, so it
    // is reset as well.
    RwEngineSetSubSystem(CurrentSubSystem);
    PlatDialogClearItems(dialog, START_MODE_LIST);
    FillVideoModeCombo(dialog, START_MODE_LIST, 0);
    VideoModeIndex = 0;
    PlatDialogSetSelection(dialog, START_MODE_LIST, 0);
}

// Returns 1 for a message it handled and 0 for one it leaves alone. The result passed to
// PlatDialogEnd is separate: 1 goes on with start-up, 0 leaves.
int VideoModeDialogProc(PlatDialog *dialog, int message, int id, int value)
{
    if (message == PLAT_DLG_INIT) {
        VideoModeDialogInit(dialog);
        return 1;
    }
    if (message != PLAT_DLG_COMMAND)
        return 0;
    if (id == START_ADAPTER_LIST) {
        VideoAdapterChanged(dialog);
        // the set-up run modes pass the dialog at once
        if (RunMode == 3)
            SelectControllersRequested = !SelectControllersRequested;
        // RunSetUpDialogs tests run modes 3 and 4 itself, so their dialogs run whichever way these
        // switches leave the flags.
        if (RunMode == 4)
            ReconfigureRequested = !ReconfigureRequested;
        if (RunMode >= 2 && RunMode <= 5)
            PlatDialogEnd(dialog, 1);
        return 1;
    }
    if (id == START_MODE_LIST) {
        if (value == PLAT_NOTIFY_SELCHANGE) {
            int data = PlatDialogItemData(dialog, START_MODE_LIST, PlatDialogGetSelection(dialog, START_MODE_LIST));
            // An item without a valid number leaves the earlier choice standing.
            if (data >= 0)
                VideoModeIndex = data;
        }
        return 1;
    }
    // The global is the master copy: it is flipped first and the box is then set to match, so the
    // two cannot drift apart.
    for (const StartBox &box : startBoxes) {
        if (box.id == id) {
            *box.flag = !*box.flag;
            PlatDialogSetValue(dialog, id, *box.flag);
            return 1;
        }
    }
    if ((id == START_GAME || id == START_EXIT) && value == PLAT_NOTIFY_CLICKED) {
        // The comparison gives the dialog's result: 1 for START_GAME, 0 for START_EXIT.
        PlatDialogEnd(dialog, id == START_GAME);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- video mode

int MapVideoModeNumber(int number)
{
    RwVideoMode first, mode;
    int count = RwEngineGetNumVideoModes();
    if (!RwEngineGetVideoModeInfo(&first, 0))
        return number;
    // Widened before the subtraction so that the smallest int cannot overflow. Zero and negative
    // numbers give a negative target, which no position matches.
    long long target = (long long)number - 1;
    int chosen = number, position = 0;
    for (int k = 0; k < count; k++) {
        if (!RwEngineGetVideoModeInfo(&mode, k) || !ModeListed(&mode, 1))
            continue;
        // Position counts listed full-screen modes only, while k counts all of them. If the listed
        // ones are kit modes 2, 5 and 7, number 3 gives target 2 and so chosen 7.
        if (position == target) {
            chosen = k;
            DebugPrintf("SETTING VIDEO MODE NUMBER %d,%d,%d", k, (int)mode.width, (int)mode.height);
        }
        position++;
    }
    // a full-screen mode of the desktop's own size gives the mode before it;
    // the window (mode 0) has nothing before it and stays
    if (chosen > 0 && RwEngineGetVideoModeInfo(&mode, chosen) && mode.width == first.width &&
        mode.height == first.height)
        chosen--;
    return chosen;
}

// In run mode 2 the mapped number replaces the original in VideoModeIndex, so a second call would
// map an already mapped number. Call it once per start.
int SetStartVideoMode(void)
{
    if (RunMode == 2)
        VideoModeIndex = MapVideoModeNumber(VideoModeIndex);
    if (RwEngineSetVideoMode(VideoModeIndex))
        return 1;
    // Outside run mode 2 a refused mode is final, and the caller reports it.
    if (RunMode != 2)
        return 0;
    // a number from controller.ini that names no mode of this display
    int count = RwEngineGetNumVideoModes(), fallback = 0;
    RwVideoMode mode;
    for (int k = 0; k < count; k++)
        if (RwEngineGetVideoModeInfo(&mode, k) && ModeListed(&mode, 1)) {
            fallback = k;
            break;
        }
    DebugPrintf("Video mode %d of controller.ini is not available: using mode %d\n", (int)VideoModeIndex, fallback);
    VideoModeIndex = fallback;
    return RwEngineSetVideoMode(VideoModeIndex) ? 1 : 0;
}

int SelectVideoMode(void)
{
    SubSystemCount = RwEngineGetNumSubSystems();
    if (SubSystemCount == 0) {
        EngineStartFailed("no display found");
        return 0;
    }
    // The cap comes before the loop below, which writes one SubSystemInfos entry per display.
    if (SubSystemCount > MAX_SUBSYSTEMS)
        SubSystemCount = MAX_SUBSYSTEMS;
    for (int i = 0; i < SubSystemCount; i++)
        if (!RwEngineGetSubSystemInfo(&SubSystemInfos[i], i))
            snprintf(SubSystemInfos[i].name, sizeof(SubSystemInfos[i].name), "Display %d", i + 1);
    CurrentSubSystem = RwEngineGetCurrentSubSystem();
    if (!PlatDialogCreate(&StartDialog, &StartDialogTemplate, VideoModeDialogProc)) {
        EngineStartFailed("the start dialog could not be made");
        return 0;
    }
    // Nothing is recorded here, so leaving through the dialog ends with exit status 0, unlike the
    // other returns of 0 in this function.
    if (!PlatDialogRun(&StartDialog))
        return 0;   // "Exit Game"
    // The adapter is set before the mode because mode numbers belong to an adapter. The dialog
    // ignored the result of this call; here a refusal stops the start.
    if (!RwEngineSetSubSystem(CurrentSubSystem)) {
        EngineStartFailed("the display could not be chosen");
        return 0;
    }
    if (!SetStartVideoMode()) {
        EngineStartFailed("the video mode was refused");
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- start-up

void TerminateRenderKit(void)
{
    // Undoes start, open and initialise in reverse order.
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
}

// The set-up dialogs the start dialog or the run mode ask for.
static void RunSetUpDialogs(void)
{
    int inputOpen = 0;
    struct SetUpDialog {
        int wanted;
        int (*run)(void);
        int endsProgram;
    };
    // What is wanted is fixed when the table is built, so a dialog that changes a request flag
    // does not affect those after it. Several can run in one start, in this order.
    const SetUpDialog dialogs[3] = {
        {SelectControllersRequested || RunMode == 3, RunControllerSelectDialog, RunMode == 3},
        {ReconfigureRequested || RunMode == 4, RunReconfigureDialog, RunMode == 4},
        {RunMode == 5, RunVideoModeOnlyDialog, RunMode == 5},
    };
    for (const SetUpDialog &dialog : dialogs) {
        if (!dialog.wanted)
            continue;
        // Input is opened for the first wanted dialog and shared by the rest; with none wanted it
        // is never touched.
        if (!inputOpen)
            InputInit(0, MainWindow);
        inputOpen = 1;
        dialog.run();
        // This only raises a flag. StartRenderKit carries on, starts the engine and can still
        // return 1 in run modes 3 to 5.
        if (dialog.endsProgram)
            QuitRequested = 1;
    }
    if (inputOpen)
        InputShutDown();   // play opens the devices anew
}

const char *const LogoMovies[LOGO_MOVIE_COUNT] = {
    "\\logo\\glintQ.avi", "\\logo\\halvardQ.avi", "\\logo\\tambQ.avi", "\\logo\\brelQ.avi", "\\logo\\kitQ.avi",
};

static void PlayLogoMovies(void)
{
    MoviePlaying = 1;
    for (const char *movie : LogoMovies) {
        char path[FOLDER_BYTES + 32];
        // A path that cannot be joined skips that movie and the others still play.
        if (PlatPathJoin(path, sizeof(path), DataRoot, movie))
            PlayCutscene(path, 0);
    }
    MoviePlaying = 0;
}

int StartRenderKit(int)
{
    startFailure[0] = 0;
    startFailureStatus = 0;
    if (!RwEngineInit()) {
        EngineStartFailed("the rendering kit did not initialise");
        return 0;
    }
    DebugPrintf("**RWENGINEINIT**\n");
    // Plug-ins must attach between RwEngineInit and RwEngineOpen, since the kit fixes its object
    // sizes when it opens.
    if (!AttachPlugins()) {
        RwEngineTerm();
        EngineStartFailed("the rendering kit's plug-ins did not attach");
        return 0;
    }
    RwEngineOpenParams params = {PlatWindowHandle()};
    if (!RwEngineOpen(&params)) {
        RwEngineTerm();
        EngineStartFailed("the rendering kit did not open on the window");
        return 0;
    }
    DebugPrintf("**RWENGINEOPEN**\n");

    int build = RunMode == 1;
    if (RunMode == 0)
        build = PlatMessageBox("Message", "Do You Want To Create Texture Dictionaries?", PLAT_MB_YESNO, 0) == PLAT_ANSWER_YES;
    if (build) {
        RunTextureBuildDialog();
        // Run mode 1 ends here either way: a successful build records nothing and gives status 0,
        // a failed one gives EXIT_NOTHING_BUILT. Run mode 0 goes on to the start dialog after
        // building.
        if (RunMode == 1) {
            TerminateRenderKit();
            if (!TextureDictionariesBuilt) {
                char line[FOLDER_BYTES + 64];
                snprintf(line, sizeof(line), "no texture dictionary could be written to \"%s\"", TargetFolder);
                StartUpFailed(EXIT_NOTHING_BUILT, line);
            }
            return 0;
        }
    }

    // Adapter and mode are chosen while the kit is open but not started, as RwEngineStart creates
    // the display from them.
    if (!SelectVideoMode()) {
        TerminateRenderKit();
        return 0;
    }
    RunSetUpDialogs();

    if (!RwEngineStart()) {
        RwEngineClose();
        DebugPrintf("**RWENGINECLOSE**\n");
        RwEngineTerm();
        DebugPrintf("**RWENGINETERMINATE**\n");
        char reason[300];
        // The brackets appear only when the platform has an error text, so an empty one leaves no
        // "()" behind.
        snprintf(reason, sizeof(reason), "the renderer did not start%s%s%s", PlatLastError()[0] ? " (" : "",
                 PlatLastError(), PlatLastError()[0] ? ")" : "");
        EngineStartFailed(reason);
        return 0;
    }
    DebugPrintf("**RWENGINESTART**\n");

    if (RunMode <= 2) {
        PlatWindowShow(1);
        PlatWindowShowCursor(0);
    }
    // the ask mode's "Play Video" box decides; the other modes play them
    if (RunMode != 0)
        PlayVideo = 1;
    // Mode 0 is the window, so the logos play in full-screen starts only, and not in the set-up
    // run modes 3 to 5.
    if (PlayVideo && VideoModeIndex != 0 && RunMode <= 2)
        PlayLogoMovies();

    HardwareVertexProcessing = RwEngineHasHardwareTransform();
    RwVideoMode mode;
    ScreenWidth = 640;
    ScreenHeight = 480;
    // The size is read back from the mode the kit is really in. A window, or a mode that cannot be
    // read, keeps 640 by 480.
    if (RwEngineGetVideoModeInfo(&mode, RwEngineGetCurrentVideoMode()) && (mode.flags & rwVIDEOMODEEXCLUSIVE)) {
        ScreenWidth = (int16_t)mode.width;
        ScreenHeight = (int16_t)mode.height;
    }
    DebugPrintf("SCREEN %d %d\n", ScreenWidth, ScreenHeight);
    if (!RegisterImageFormats()) {
        EngineStartFailed("the image formats could not be registered");
        return 0;
    }
    return 1;
}
