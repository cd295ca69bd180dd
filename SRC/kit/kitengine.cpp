// kitengine.cpp -- the engine's life cycle and the choice of renderer.
#include "kitengine.h"
#include "kitbackend.h"
#include "kitrender.h"

#include "plat_sys.h"

static int engineStage;   // 0 none, 1 initialised, 2 opened, 3 started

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
    KitBackendSelect(!PlatHeadless() && KitGLBackend ? KitGLBackend : &KitNullBackend);
    engineStage = 2;
    return TRUE;
}

RwBool RwEngineStart(void)
{
    if (engineStage != 2)
        return FALSE;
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

RwInt32 RwEngineGetCurrentVideoMode(void) { return 0; }
