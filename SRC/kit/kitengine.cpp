// kitengine.cpp -- the engine's life cycle and the choice of renderer.
#include "kitengine.h"
#include "kitbackend.h"
#include "kitrender.h"

#include "plat_display.h"
#include "plat_sys.h"
#include "plat_window.h"

// Moves the engine through its stages one at a time and holds the chosen display and video mode.
// Each life-cycle call checks engineStage and returns FALSE out of turn, changing nothing.
// RwEngineOpen selects the backend and lists the first display's modes, RwEngineStart applies the
// chosen mode and opens the backend, and the closing calls go back down the same steps. The
// display and mode queries read the static list that ListVideoModes fills.
static int engineStage;   // 0 none, 1 initialised, 2 opened, 3 started

static int currentSubSystem;
static RwVideoMode videoModes[rwMAXVIDEOMODES];
static int videoModeCount;
static int currentVideoMode;

// The sub-system's modes: the desktop window first, then the full-screen modes.
static void ListVideoModes(int display)
{
    // These values stand if the desktop query writes nothing, so mode 0 is always filled in.
    PlatDisplayMode desktop = {640, 480, 32, 0};
    PlatDisplayMode modes[PLAT_DISPLAY_MODES_MAX];
    PlatDisplayDesktopMode(display, &desktop);
    videoModes[0] = {desktop.width, desktop.height, desktop.depth, 0, desktop.refreshRate};
    int count = PlatDisplayModes(display, modes, PLAT_DISPLAY_MODES_MAX);
    for (int i = 0; i < count; i++)
        videoModes[i + 1] = {modes[i].width, modes[i].height, modes[i].depth, rwVIDEOMODEEXCLUSIVE, modes[i].refreshRate};
    // The window mode takes slot 0, so display mode i sits at i + 1: three full-screen modes give
    // a count of 4.
    videoModeCount = count + 1;
    currentVideoMode = 0;
}

RwBool RwEngineInit(void)
{
    if (engineStage != 0)
        return FALSE;
    KitRenderStatesReset();
    engineStage = 1;
    return TRUE;
}

RwBool RwEngineOpen(RwEngineOpenParams *)
{
    if (engineStage != 1)
        return FALSE;
    // The GL backend is used only if it is present and the platform is not headless; otherwise the
    // null backend takes its place.
    KitBackendSelect(!PlatHeadless() && KitGLBackend ? KitGLBackend : &KitNullBackend);
    currentSubSystem = 0;
    ListVideoModes(0);
    engineStage = 2;
    return TRUE;
}

RwBool RwEngineStart(void)
{
    if (engineStage != 2)
        return FALSE;
    const RwVideoMode *mode = &videoModes[currentVideoMode];
    // Mode 0 lacks the exclusive flag, so the window is switched only for a full-screen mode, and
    // this happens before the backend opens.
    if (!PlatHeadless() && (mode->flags & rwVIDEOMODEEXCLUSIVE) &&
        !PlatWindowSetMode(mode->width, mode->height, 1)) {
        RwDebugMessage("kit: full-screen mode %dx%d refused\n", (int)mode->width, (int)mode->height);
        return FALSE;
    }
    // The stage is still 2 after a failure, so the caller may choose another mode and start again.
    if (!KitBackendCurrent()->open()) {
        RwDebugMessage("kit: renderer %s did not start\n", KitBackendCurrent()->name);
        return FALSE;
    }
    engineStage = 3;
    return TRUE;
}

RwBool RwEngineStop(void)
{
    if (engineStage != 3)
        return FALSE;
    KitBackendCurrent()->close();
    engineStage = 2;
    return TRUE;
}

RwBool RwEngineClose(void)
{
    if (engineStage != 2)
        return FALSE;
    // Selecting the null backend keeps KitBackendCurrent valid after the close.
    KitBackendSelect(&KitNullBackend);
    engineStage = 1;
    return TRUE;
}

RwBool RwEngineTerm(void)
{
    if (engineStage != 1)
        return FALSE;
    engineStage = 0;
    return TRUE;
}

RwBool RwEngineIsStarted(void) { return engineStage == 3; }

RwInt32 RwEngineGetMaxTextureSize(void) { return KitBackendCurrent()->maxTextureSize(); }

RwBool RwEngineHasHardwareTransform(void) { return engineStage >= 2 && KitBackendCurrent() != &KitNullBackend; }

RwInt32 RwEngineGetNumSubSystems(void)
{
    // The count is 0 until the engine is open, which also makes RwEngineGetSubSystemInfo refuse
    // every index before then.
    return engineStage >= 2 ? PlatDisplayCount() : 0;
}

RwSubSystemInfo *RwEngineGetSubSystemInfo(RwSubSystemInfo *info, RwInt32 index)
{
    if (!info || index < 0 || index >= RwEngineGetNumSubSystems())
        return nullptr;
    if (!PlatDisplayName(index, info->name, sizeof(info->name)))
        return nullptr;
    return info;
}

RwInt32 RwEngineGetCurrentSubSystem(void) { return currentSubSystem; }

RwBool RwEngineSetSubSystem(RwInt32 index)
{
    if (engineStage != 2 || index < 0 || index >= RwEngineGetNumSubSystems())
        return FALSE;
    // Listing the modes resets the current mode to 0, so choose the display before the mode.
    // Choosing the same display again keeps the mode.
    if (index != currentSubSystem)
        ListVideoModes(index);
    currentSubSystem = index;
    return TRUE;
}

RwInt32 RwEngineGetNumVideoModes(void) { return engineStage >= 2 ? videoModeCount : 0; }

RwVideoMode *RwEngineGetVideoModeInfo(RwVideoMode *mode, RwInt32 index)
{
    if (!mode || index < 0 || index >= RwEngineGetNumVideoModes())
        return nullptr;
    *mode = videoModes[index];
    return mode;
}

RwInt32 RwEngineGetCurrentVideoMode(void) { return currentVideoMode; }

RwBool RwEngineSetVideoMode(RwInt32 index)
{
    if (engineStage != 2 || index < 0 || index >= videoModeCount)
        return FALSE;
    currentVideoMode = index;
    return TRUE;
}
