// loadscreen.cpp -- the loading screen's scene, its motion and its drawing.
// Drawing a frame pumps no window messages: the loops that show it (the main
// loop's frame, the first load's wait) pump once a frame, as every frame does.
#include "loadscreen.h"

#include "intface.h"
#include "logoscreen.h"
#include "present.h"
#include "trackpics.h"

#include "effects/particles.h"
#include "racers/antmodels.h"
#include "racers/vehicle.h"
#include "racers/vehiclerender.h"
#include "base/challenge.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/text.h"

#include <math.h>

// Runs a small scene of its own while the game loads: a scrolling row of cloned models, a posed
// character with a textured quad on the floor, particles and text. CreateLoadingScreen builds it
// once, then each frame UpdateLoadingScreen advances the motion and the pose and
// RenderLoadingScreen draws the result, until DestroyLoadingScreen takes it down.
// LoadingSceneReady ties these together: creation is skipped while it is set, updating while it is
// clear. The main and portrait cameras and the character model are borrowed, not created here.
int32_t LoadingScreenMode;
RpWorld *LoadingSceneWorld;
RpLight *LoadingSceneLight;
RpClump *LoadingModelClones[LOADING_CLONES];
int32_t LoadingSceneReady;
float LoadingScroll;
float LoadingPulsePhase;
AntModel *LoadingPosedModel;
ParticleEmitter *LoadingEmitter;
RwRGBA LoadingTextColour = {255, 255, 255, 150};
RwIm3DVertex FloorQuadVertices[4];
RwImVertexIndex FloorQuadIndices[6] = {0, 1, 2, 0, 3, 2};

static const float TwoPi = 6.28318531f;
static const RwV3d XAxis = {1, 0, 0}, YAxis = {0, 1, 0};

// A second call while the scene stands returns at once, so the world, light and clones are not
// made twice and leaked.
void CreateLoadingScreen(void)
{
    if (LoadingSceneReady)
        return;
    // RwBBox lists its upper corner first, so this is a cube from -100 to 100 on each axis.
    RwBBox box = {{100, 100, 100}, {-100, -100, -100}};
    LoadingSceneWorld = RpWorldCreate(&box);
    LoadingSceneLight = LightCreateTurned(rpLIGHTDIRECTIONAL, 0.5f, 30.0f, 0.0f);
    if (LoadingSceneLight && LoadingSceneWorld)
        RpWorldAddLight(LoadingSceneWorld, LoadingSceneLight);
    RpClump *model = LoadingScreenModels[0];
    // Without a source model the slots are set to null, which is why the update and draw loops
    // test them one by one.
    for (RpClump *&clone : LoadingModelClones)
        clone = model ? RpClumpClone(model) : nullptr;
    // Each row is x, y, z, u, v: a flat square 1.7 units on a side at height 0, with its centre at
    // z = 0.5.
    static const float corners[4][5] = {
        {0.85f, 0, 1.35f, 0, 0}, {-0.85f, 0, 1.35f, 1, 0}, {-0.85f, 0, -0.35f, 1, 1}, {0.85f, 0, -0.35f, 0, 1}};
    for (int i = 0; i < 4; i++) {
        RwIm3DVertexSetPos(&FloorQuadVertices[i], corners[i][0], corners[i][1], corners[i][2]);
        // Black at alpha 96 of 255 turns whatever the texture holds into a dark, partly
        // transparent shape.
        RwIm3DVertexSetRGBA(&FloorQuadVertices[i], 0, 0, 0, 96);
        RwIm3DVertexSetU(&FloorQuadVertices[i], corners[i][3]);
        RwIm3DVertexSetV(&FloorQuadVertices[i], corners[i][4]);
    }
    ParticlesInitGlobalEmitter();
    // The emitter belongs to the particle code; this pointer only refers to it, and
    // DestroyLoadingScreen does not free it.
    LoadingEmitter = ParticlesGlobalEmitter();
    LoadingSceneReady = 1;
}

// Advances the model's animations by one step, blends them into its output skeleton and marks it
// ready. A model that fails the first check is returned as it came, without being marked, so
// callers must still test it before drawing.
AntModel *PoseLoadingAnt(AntModel *model)
{
    // a model without its skeleton has nothing to pose or draw
    if (!model || !AntModelComplete(model) || !model->outputHierarchy)
        return model;
    // The replace resets the frame on each call; without it the half turn that follows would add
    // up and flip the character every frame.
    RwV3d at = {0.0f, 0.05f, 0.0f};
    RwFrameTranslate(model->rootFrame, &at, rwCOMBINEREPLACE);
    RwFrameRotate(model->rootFrame, &YAxis, 180.0f, rwCOMBINEPRECONCAT);
    RpHAnimHierarchy *channels[4] = {model->fullChannels[0], model->fullChannels[1], model->upperChannels[0],
                                     model->upperChannels[1]};
    for (RpHAnimHierarchy *h : channels)
        if (h) {
            // The step is fixed per call, not per elapsed time: 40 calls play one second of
            // animation.
            RpHAnimHierarchyAddAnimTime(h, 0.025f);
            RpHAnimHierarchyUpdateMatrices(h);
        }
    if (channels[0] && channels[1])
        RpHAnimHierarchyBlend(model->outputHierarchy, channels[0], channels[1], 1.0f);
    // The region is blended after the whole skeleton, so its pose replaces that part of the first
    // blend. The matrices are rebuilt only after both.
    if (model->outputRegions[0] && channels[2] && channels[3])
        RpHAnimHierarchyBlendSubHierarchy(model->outputRegions[0], channels[2], channels[3], 1.0f);
    RpHAnimHierarchyUpdateMatrices(model->outputHierarchy);
    if (model->outputRegions[0])
        RpHAnimHierarchyUpdateMatrices(model->outputRegions[0]);
    if (AntModelIsBlack(model))
        AntModelUseBlackTexture(model, 0);
    model->ready = 1;
    return model;
}

void UpdateLoadingScreen(void)
{
    if (!LoadingSceneReady)
        return;
    for (int r = 0; r < 8; r++)
        RacerDetachFromVehicle(r);
    if (MainCamera && RwCameraGetFrame(MainCamera)) {
        RwV3d at = {0.0f, 0.25f, -2.0f};
        RwFrameTranslate(RwCameraGetFrame(MainCamera), &at, rwCOMBINEREPLACE);
    }
    // One cycle takes 128 calls (4 / 0.03125). The clones stand 4 units apart, so when the scroll
    // wraps, each takes the place its neighbour had reached and the row seems endless.
    LoadingScroll += 0.03125f;
    if (LoadingScroll >= 4.0f)
        LoadingScroll -= 4.0f;
    for (int i = 0; i < LOADING_CLONES; i++)
        if (LoadingModelClones[i]) {
            // Clone 0 travels from z = -8 to just short of -4, where clone 1 begins.
            RwV3d at = {0.0f, 0.0f, 4.0f * (float)(i - 2) + LoadingScroll};
            RwFrameTranslate(LoadingModelClones[i]->frame, &at, rwCOMBINEREPLACE);
        }
    if (PortraitCamera && RwCameraGetFrame(PortraitCamera)) {
        RwFrame *frame = RwCameraGetFrame(PortraitCamera);
        RwV3d at = {0.0f, 1.0f, -1.0f};
        RwV2d window = {0.5f, 0.5f};
        RwFrameTranslate(frame, &at, rwCOMBINEREPLACE);
        // Turning before the translation in the matrix tilts the camera on the spot. From (0, 1,
        // -1), 45 degrees down aims it at the origin, by the character's feet.
        RwFrameRotate(frame, &XAxis, 45.0f, rwCOMBINEPRECONCAT);
        RwCameraSetViewWindow(PortraitCamera, &window);
    }
    LoadingPosedModel = PoseLoadingAnt(Ants[0].model);
    LoadingPulsePhase += 0.1f;
    if (LoadingPulsePhase >= TwoPi)
        LoadingPulsePhase -= TwoPi;
    // The sine swings alpha between 50 and 250, which stays inside a byte. A full pulse takes
    // about 63 calls.
    LoadingTextColour.alpha = (RwUInt8)(int)(sinf(LoadingPulsePhase) * 100.0f + 150.0f);
    ParticlesEmitAndUpdate(LoadingEmitter, 1.0f / 60.0f);
}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// Must run inside a camera update. It puts back culling and vertex alpha but leaves its raster
// set, so whatever is drawn next has to choose its own.
void DrawPortraitFloorQuad(void)
{
    if (!PortraitCamera || !PortraitTexture)
        return;
    RwInt32 cull = rwCULLMODECULLBACK, alpha = 0;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    RwRenderStateGet(rwRENDERSTATEVERTEXALPHAENABLE, &alpha);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)RwTextureGetRaster(PortraitTexture));
    // the two triangles wind opposite ways: both drawn with culling off
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    // RwIm3DEnd belongs to a successful transform, so both it and the draw are skipped when the
    // transform fails.
    if (RwIm3DTransform(FloorQuadVertices, 4, nullptr, rwIM3D_VERTEXUV)) {
        RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, FloorQuadIndices, 6);
        RwIm3DEnd();
    }
    SetState(rwRENDERSTATECULLMODE, cull);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, alpha);
}

// The pointer alone is not enough, since PoseLoadingAnt also returns models it could not pose.
static int PosedModelDrawable(void)
{
    return LoadingPosedModel && LoadingPosedModel->ready && AntModelComplete(LoadingPosedModel);
}

static void DrawChallengePanel(void)
{
    if (PostLoadMenuRequest || !CurrentChallengeTable)
        return;
    const ChallengeRecord *record = &CurrentChallengeTable[CurrentChallengeIndex];
    int type = record->gameType;
    if (type == 28 || type == 48 || type == 68 || type == 88)
        return;
    // a short name (or no font yet) gives no negative width
    int w = (int)(TextIdWidth(record->nameText, 2.0f) * ScreenWidth) - 92;
    if (w < 0)
        w = 0;
    static const RwRGBA layers[3] = {{0, 0, 0, 255}, {16, 192, 16, 255}, {192, 192, 16, 255}};
    int x = (int)(56.0f * ScreenScaleX), y = (int)(32.0f * ScreenScaleY);
    // The parts are drawn 2, 1, 0, so black lies at the bottom, green over it and yellow on top.
    // Vertices beyond x 64 move right by w, which fits the bar to the name: a text 300 pixels wide
    // gives w = 208.
    if (NavBarModel)
        for (int l = 0; l < 3; l++)
            DrawInterfaceModel(NavBarModel, layers[l], 2 - l, x, y, 64, w, 16, 3, 2);
    DrawTextId(record->nameText, 88.0f, 78.0f, 1, RwRGBA{255, 255, 160, 255}, 2.0f, -512.0f);
    float line = 310.0f;
    // An empty slot (id 0 or less) draws nothing but still takes 22 units, so the line goes from
    // 310 to 332.
    for (int32_t id : record->descriptionTexts) {
        if (id > 0)
            line += DrawTextIdWrapped(id, 320.0f, line, 0, RwRGBA{255, 255, 255, 255}, 1.5f, -512.0f, 400.0f);
        line += 22.0f;
    }
}

static void DrawLoadingScene(void)
{
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    SetState(rwRENDERSTATEFOGENABLE, 1);
    SetState(rwRENDERSTATEFOGCOLOR, (intptr_t)0xFF808080u);
    SetState(rwRENDERSTATEFOGTYPE, rwFOGTYPELINEAR);
    // Higher clones stand farther along z from the camera at z = -2, so counting down draws them
    // from back to front.
    for (int i = LOADING_CLONES - 1; i >= 0; i--)
        if (LoadingModelClones[i])
            RpClumpRender(LoadingModelClones[i]);
    // The depth test is off for the floor quad so that ground at the same height cannot hide it;
    // the character comes later and covers it.
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    DrawPortraitFloorQuad();
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEFOGENABLE, 0);
    if (LoadingEmitter)
        ParticlesRender(LoadingEmitter, -1);
    if (PosedModelDrawable())
        AntModelRenderPart(LoadingPosedModel, 0);
    // Text 263 shows while loading runs; afterwards text 264 takes its place, unless a menu has
    // been requested.
    if (MainState == MAIN_LOAD)
        DrawTextId(263, 320.0f, 420.0f, 0, LoadingTextColour, 2.5f, -512.0f);
    else if (!PostLoadMenuRequest)
        DrawTextId(264, 320.0f, 420.0f, 0, LoadingTextColour, 2.5f, -512.0f);
    DrawChallengePanel();
}

// The character's material colour becomes white, whatever its materials held.
// The main pass draws the character too, so this is a step of its own, done
// with or without a portrait camera.
static void WhitenPosedModel(void)
{
    if (!LoadingPosedModel)
        return;
    static const uint8_t white[4] = {255, 255, 255, 255};
    for (RpAtomic *part : LoadingPosedModel->skinnedParts)
        if (part)
            AtomicSetMaterialColour(part, white);
    for (RpAtomic *part : LoadingPosedModel->altParts)
        if (part)
            AtomicSetMaterialColour(part, white);
}

static void DrawPortraitPass(void)
{
    if (!PortraitCamera || !PosedModelDrawable())
        return;
    RwRGBA blue = {0, 0, 255, 0};
    // The clear covers the image but not the depth buffer, so the pass below runs with depth
    // testing and writing off.
    RwCameraClear(PortraitCamera, &blue, rwCAMERACLEARIMAGE);
    if (LoadingSceneWorld)
        RpWorldAddCamera(LoadingSceneWorld, PortraitCamera);
    if (RwCameraBeginUpdate(PortraitCamera)) {
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        SetState(rwRENDERSTATEZWRITEENABLE, 0);
        AntModelRenderPart(LoadingPosedModel, 0);
        RwCameraEndUpdate(PortraitCamera);
    }
    if (LoadingSceneWorld)
        RpWorldRemoveCamera(LoadingSceneWorld, PortraitCamera);
}

void RenderLoadingScreen(void)
{
    if (!MainCamera)
        return;
    // The order of these tests matters: mode 1 shows the logo only once the pictures are no longer
    // stale, and until then it falls to the black frame below, as every other mode does.
    if (LoadingScreenMode == 1 && !TrackPicturesStale) {
        DrawLogoScreen();
        return;
    }
    if (LoadingScreenMode == 0 || TrackPicturesStale || !LoadingSceneReady) {
        // no scene: a black frame. Showing nothing would leave the window on
        // its last frame (a race or a menu standing still) for the whole load.
        RwRGBA black = {0, 0, 0, 255};
        RwCameraClear(MainCamera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        ShowCameraRaster(MainCamera);
        return;
    }
    WhitenPosedModel();
    // This pass has to finish before the main camera's update begins, because RenderWare camera
    // updates do not nest.
    DrawPortraitPass();
    // The main camera is shared, so its clip and fog distances are kept and put back after the
    // scene, which uses a short view of 20 units with fog starting at 1.
    RwReal farPlane = MainCamera->farPlane, fogPlane = MainCamera->fogPlane;
    RwCameraSetFarClipPlane(MainCamera, 20.0f);
    RwCameraSetFogDistance(MainCamera, 1.0f);
    RwRGBA sky = {165, 220, 245, 255};
    RwCameraClear(MainCamera, &sky, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    if (LoadingSceneWorld)
        RpWorldAddCamera(LoadingSceneWorld, MainCamera);
    if (RwCameraBeginUpdate(MainCamera)) {
        DrawLoadingScene();
        RwCameraEndUpdate(MainCamera);
    }
    if (LoadingSceneWorld)
        RpWorldRemoveCamera(LoadingSceneWorld, MainCamera);
    RwCameraSetFarClipPlane(MainCamera, farPlane);
    RwCameraSetFogDistance(MainCamera, fogPlane);
    ShowCameraRaster(MainCamera);
}

void DestroyLoadingScreen(void)
{
    for (RpClump *&clone : LoadingModelClones) {
        RpClumpDestroy(clone);
        clone = nullptr;
    }
    LightDestroyWithFrame(LoadingSceneLight);
    LoadingSceneLight = nullptr;
    RpWorldDestroy(LoadingSceneWorld);
    LoadingSceneWorld = nullptr;
    // The character model belongs to the Ants table, so only the pointer is dropped.
    LoadingPosedModel = nullptr;
    // With the flag clear, updates do nothing, RenderLoadingScreen shows black instead of the
    // scene, and CreateLoadingScreen may build it again.
    LoadingSceneReady = 0;
}
