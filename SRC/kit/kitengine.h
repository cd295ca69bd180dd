// kitengine.h -- starting and stopping the kit's engine.
// Init sets up the kit, Open picks the renderer for a window, Start makes it
// ready to draw; Stop, Close and Term undo them in reverse order.
#ifndef KITENGINE_H
#define KITENGINE_H

#include "kitcore.h"

struct RwEngineOpenParams {
    void *displayID;         // the window (unused by the null renderer)
};

RwBool RwEngineInit(void);
RwBool RwEngineOpen(RwEngineOpenParams *params);
RwBool RwEngineStart(void);
RwBool RwEngineStop(void);
RwBool RwEngineClose(void);
RwBool RwEngineTerm(void);
// 1 between a successful RwEngineStart and RwEngineStop.
RwBool RwEngineIsStarted(void);
RwInt32 RwEngineGetMaxTextureSize(void);
// 1 when the renderer transforms vertices on the graphics hardware.
RwBool RwEngineHasHardwareTransform(void);

// Sub-systems are the displays; each has its video modes: mode 0 draws in a
// window on the desktop, the others are the display's full-screen modes
// (flag rwVIDEOMODEEXCLUSIVE). Known once the engine is open; the sub-system
// and the mode are chosen between RwEngineOpen and RwEngineStart.
enum { rwVIDEOMODEEXCLUSIVE = 0x1 };
enum { rwSUBSYSTEMNAMEBYTES = 80, rwMAXVIDEOMODES = 65 };

struct RwVideoMode {
    RwInt32 width;
    RwInt32 height;
    RwInt32 depth;
    RwInt32 flags;
    RwInt32 refRate;
};

struct RwSubSystemInfo {
    RwChar name[rwSUBSYSTEMNAMEBYTES];
};

RwInt32 RwEngineGetNumSubSystems(void);
RwSubSystemInfo *RwEngineGetSubSystemInfo(RwSubSystemInfo *info, RwInt32 index);
RwInt32 RwEngineGetCurrentSubSystem(void);
RwBool RwEngineSetSubSystem(RwInt32 index);
RwInt32 RwEngineGetNumVideoModes(void);
RwVideoMode *RwEngineGetVideoModeInfo(RwVideoMode *mode, RwInt32 index);
RwInt32 RwEngineGetCurrentVideoMode(void);
RwBool RwEngineSetVideoMode(RwInt32 index);

#endif
