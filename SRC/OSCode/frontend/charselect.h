// charselect.h -- the character select scene behind menus 9 and 15: six
// animated characters standing in a backdrop world, a glowing marker per
// player gliding along a spline through them, the chosen one closing in after
// a confirm. Built from "select.lmp" (with "antselect.txd" current), driven
// by the presentation frame, freed on the way to a race and at shutdown.
//
// The scene counts as built while backdropWorld is set; a lump that lacks a
// chunk the set-up needs leaves it unbuilt (with a log line), and every call
// below is then harmless.
#ifndef CHARSELECT_H
#define CHARSELECT_H

#include <stdint.h>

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

enum { SELECT_SLOTS = 6, SELECT_PLAYERS = 4, SELECT_LIGHTS = 4, SELECT_LUMP_CHUNKS = 37 };

struct SelectSlot {
    RwFrame *frame;
    RpClump *body;
    RpAtomic *bodyAtomic;
    RpClump *chosenMorph;
    RpAtomic *chosenMorphAtomic;
    RpClump *blink;
    RpAtomic *blinkAtomic;
    RpHAnimHierarchy *hierarchy;   // owned by the body's frame: never destroyed here
    RpHAnimHierarchy *idlePose, *highlightPose, *chosenPose;
    RpHAnimHierarchy *headHierarchy;
    RpHAnimAnimation *idleAnimation, *highlightAnimation, *chosenAnimation;
    float highlightWeight;
    float chosenWeight;
};

struct SelectPlayer {
    RpLight *lamps[2];
    RwFrame *markerFrame;
    RwFrame *haloFrame;
    float wobbleAngle;
    uint8_t colour[4];
};

struct CharacterSelectScene {
    SelectSlot slots[SELECT_SLOTS];
    SelectPlayer players[SELECT_PLAYERS];
    RpLight *lights[SELECT_LIGHTS];
    int32_t previousChoices[SELECT_PLAYERS];
    int32_t choices[SELECT_PLAYERS];
    int32_t latched[SELECT_PLAYERS];
    float markerPositions[SELECT_PLAYERS];
    RpSpline *spline;
    RpWorld *backdropWorld;
    RpWorld *characterWorld;
    RwFrame *targetFrame;
    float zoom;
    int32_t choosingPlayers;
    RwTexDictionary *textures;
};

extern CharacterSelectScene SelectScene;
extern float SelectFade, SelectFadeComplement;
extern int32_t UnlockedCharacterCount;
extern float SelectCameraTarget[3];
extern int32_t SelectResetPending;
extern int8_t MarkerBobPhase[SELECT_PLAYERS];
extern int32_t MarkerBobDirection[SELECT_PLAYERS];
// The zoom while choosing, by the number of unlocked characters (0..6).
extern const float SelectZoomByUnlocked[7];

// Builds the scene once (nothing when it is built); ends with a reset.
CharacterSelectScene *CharacterSelectSetUp(CharacterSelectScene *scene);
CharacterSelectScene *CharacterSelectSetActive(CharacterSelectScene *scene, int32_t count);
// Latches to -1, markers to 0, the pose copies to time 0, weights to 0.
CharacterSelectScene *CharacterSelectReset(CharacterSelectScene *scene);
void CharacterSelectUpdate(CharacterSelectScene *scene);
void CharacterSelectRender(CharacterSelectScene *scene, RwCamera *camera);
// Frees what exists and zeroes the record; a second call does nothing.
void CharacterSelectDestroy(CharacterSelectScene *scene);
// Reads the lump into the scene (what is missing stays null): the chunks read.
int32_t LoadSelectLump(CharacterSelectScene *scene, const char *path);
int32_t CountUnlockedAnts(void);
// 1 when the scene holds everything the set-up needs (else a log line).
int SelectSceneComplete(const CharacterSelectScene *scene, int32_t chunks);

#endif
