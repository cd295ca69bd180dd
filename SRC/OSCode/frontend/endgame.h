// endgame.h -- the closing scene after the grand finale: a camera flying a
// recorded path over a small stage where the player's character and a fixed
// partner stand animated, the other five characters idling nearby, dust
// motes in the air. Loaded from "endgame/endgame_pc.lmp" and the player's
// character's lump (each with its dictionary current) by InitEndGame, freed by
// DestroyEndGame; the main render pass updates and draws it per view while
// EndGameActive is set. A missing or incomplete lump leaves it unloaded (a
// log line says why) and the calls below then do nothing.
#ifndef ENDGAME_H
#define ENDGAME_H

#include <stdint.h>

#include "coursescripts/crowds.h"

struct RpAtomic;
struct RpClump;
struct RpHAnimAnimation;
struct RpHAnimHierarchy;
struct RpLight;
struct RpSpline;
struct RpWorld;
struct RwCamera;
struct RwFrame;
struct RwTexDictionary;

enum { END_GAME_PROPS = 4, END_GAME_IDLE_TIMERS = 5, END_GAME_SPLINES = 23, END_GAME_LIGHTS = 4,
       END_GAME_SHARED_CHUNKS = 34, END_GAME_CHARACTER_CHUNKS = 4 };

struct EndGameCharacter {
    RwFrame *rootFrame;
    RpClump *bodyClump;
    RpAtomic *bodyAtomic;
    RpClump *firstPart;
    RpAtomic *firstPartAtomic;
    RpClump *secondPart;
    RpAtomic *secondPartAtomic;
    RpHAnimHierarchy *hierarchy;       // owned by the body's frame: never destroyed here
    RpHAnimHierarchy *headHierarchy;
    RpHAnimAnimation *animation;
};

extern int32_t EndGameReady;
extern EndGameCharacter EndGamePartner, EndGameHero;
extern RpWorld *EndGameFirstWorld, *EndGameSecondWorld;
extern RpHAnimAnimation *EndGameCameraAnim;
extern float EndGameCameraTime;
// Props 1 and 2 (first world), the billboard, prop 3 (second world).
extern RpClump *EndGameProps[END_GAME_PROPS];
extern RpAtomic *EndGameIdleTimers[END_GAME_IDLE_TIMERS];
extern RpSpline *EndGameSplines[END_GAME_SPLINES];
// One crowd of small dark spectators on each spline.
extern Crowd EndGameCrowds[END_GAME_SPLINES];
extern RpLight *EndGameLights[END_GAME_LIGHTS];

// Loads and sets up the scene unless it is loaded; refuses a character
// outside 0..5.
void InitEndGame(void);
// One frame of the scene: the camera follows its path for every view, the
// animations advance once a frame however many views draw.
void UpdateEndGame(RwCamera *camera);
void RenderEndGame(RwCamera *camera);
// Frees the scene; nothing when it is not loaded.
void DestroyEndGame(void);
// The two blend weights of an idle timer's interpolator and its progress.
void EndGameIdleWeights(int interpolator, float progress, float *a, float *b);

#endif
