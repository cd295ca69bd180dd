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
// The number of the video mode in use (one windowed mode for now: 0).
RwInt32 RwEngineGetCurrentVideoMode(void);

#endif
