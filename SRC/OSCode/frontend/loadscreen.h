// loadscreen.h -- the loading screen: while a course loads, and while a
// chosen challenge waits for its button, a small fogged scene of its own (a
// row of scrolling clones of the loading model, the player's character posed
// over its portrait print, the global particles, a pulsing line of text and
// the challenge's panel). Before the scene exists a black frame or the logo.
#ifndef LOADSCREEN_H
#define LOADSCREEN_H

#include <stdint.h>

#include "kit.h"

struct AntModel;
struct ParticleEmitter;

enum { LOADING_CLONES = 10 };

// 0 before the permanent data, 1 while the title logo shows, 2 once the
// first load is done.
extern int32_t LoadingScreenMode;
extern RpWorld *LoadingSceneWorld;
extern RpLight *LoadingSceneLight;
extern RpClump *LoadingModelClones[LOADING_CLONES];
extern int32_t LoadingSceneReady;
extern float LoadingScroll;          // 0 <= value < 4
extern float LoadingPulsePhase;      // 0 <= value < 2 pi
extern AntModel *LoadingPosedModel;
extern ParticleEmitter *LoadingEmitter;
extern RwRGBA LoadingTextColour;
extern RwIm3DVertex FloorQuadVertices[4];
extern RwImVertexIndex FloorQuadIndices[6];

void CreateLoadingScreen(void);
void UpdateLoadingScreen(void);
// Pumps the window messages, then draws and shows one frame.
void RenderLoadingScreen(void);
// Frees the scene (touches no camera: it runs after they are gone).
void DestroyLoadingScreen(void);
// The model in its loading pose; a model not set up is left alone.
AntModel *PoseLoadingAnt(AntModel *model);
void DrawPortraitFloorQuad(void);

#endif
