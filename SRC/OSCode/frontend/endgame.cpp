// endgame.cpp -- the end sequence: its lumps, its set-up, its frame and its
// drawing, and its teardown.
#include "endgame.h"

#include "effects/effects.h"
#include "racers/antmodels.h"
#include "racers/vehicle.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/lumpread.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include "kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Loads a closing scene from two lump files into globals, animates it and draws it in two camera
// passes, one for each world. InitEndGame loads, checks and sets up in that order and raises
// EndGameReady only at the end; the update, render and destroy calls return at once while it is 0.
// UpdateEndGame poses the camera on every call but moves the rest of the scene on once per
// FrameCount. Loading and freeing build the same lump tables, so both work on the same global
// pointers. DestroyEndGame first takes apart what the set-up joined together, then frees the
// lumps.
int32_t EndGameReady;
EndGameCharacter EndGamePartner, EndGameHero;
RpWorld *EndGameFirstWorld, *EndGameSecondWorld;
RpHAnimAnimation *EndGameCameraAnim;
float EndGameCameraTime;
RpClump *EndGameProps[END_GAME_PROPS];
RpAtomic *EndGameIdleTimers[END_GAME_IDLE_TIMERS];
RpSpline *EndGameSplines[END_GAME_SPLINES];
Crowd EndGameCrowds[END_GAME_SPLINES];
RpLight *EndGameLights[END_GAME_LIGHTS];
static RwTexDictionary *endGameTextures[2];
static int32_t endGameSoundCounter;
static int32_t endGameAdvancedFrame = -1;   // the FrameCount the animations last advanced at
static int32_t endGameCharacter;            // the hero's character
static RwMatrix billboardMatrix;            // kept while the camera looks straight up or down

enum { BILLBOARD_PROP = 2 };
// Indexed by character number and used in both file names: character 2 gives "/d_endgame.txd" and
// "endgame/d_endgame_pc.lmp". The index must be 0 to 5, which InitEndGame checks before it loads
// anything.
static const char CharacterLetters[] = "prdgvh";
static const RwV3d YAxis = {0, 1, 0};

// Placements: x, y, z and the turn about y.
static const float PartnerPlace[4] = {0.71f, -0.29f, 0.125f, 18.7f};
static const float HeroPlace[4] = {0.69f, -0.29f, 0.57f, 82.0f};
// Indexed by the count of the other characters, not by character number. With character 2 as the
// hero, characters 0, 1, 3, 4 and 5 take rows 0 to 4.
static const float OtherPlaces[5][4] = {{-0.8f, -0.29f, 0.46f, 88.0f},
                                        {-0.98f, -0.32f, -0.12f, 83.0f},
                                        {-0.84f, -0.32f, -0.7f, 57.0f},
                                        {-0.36f, -0.27f, -1.09f, 20.0f},
                                        {0.27f, -0.25f, -1.16f, 5.0f}};
// Indexed by character number, unlike OtherPlaces, so the height correction follows a character to
// whichever place it gets.
static const float RaiseByType[6] = {0.0f, 0.0f, 0.0f, 0.0f, -0.01f, 0.02f};

// ---- the lumps ----

static int SharedLumpTable(LumpChunk *table)
{
    // An entry holds only a chunk type and the address of a global, so the order alone tells the
    // partner's clumps from the props. The total is 7 single entries, 4 props and 23 splines,
    // which makes the 34 of END_GAME_SHARED_CHUNKS; adding an entry means raising that constant,
    // since the callers size their arrays by it.
    int n = 0;
    table[n++] = {rwID_WORLD, (void **)&EndGameFirstWorld};
    table[n++] = {rwID_HANIMANIMATION, (void **)&EndGameCameraAnim};
    table[n++] = {rwID_CLUMP, (void **)&EndGamePartner.bodyClump};
    table[n++] = {rwID_CLUMP, (void **)&EndGamePartner.firstPart};
    table[n++] = {rwID_CLUMP, (void **)&EndGamePartner.secondPart};
    table[n++] = {rwID_HANIMANIMATION, (void **)&EndGamePartner.animation};
    table[n++] = {rwID_WORLD, (void **)&EndGameSecondWorld};
    for (RpClump *&prop : EndGameProps)
        table[n++] = {rwID_CLUMP, (void **)&prop};
    for (RpSpline *&spline : EndGameSplines)
        table[n++] = {rwID_SPLINE, (void **)&spline};
    return n;
}

// Lists the hero's chunks in the same order as the partner's run in the shared table: body, two
// parts, animation.
static int CharacterLumpTable(LumpChunk *table)
{
    table[0] = {rwID_CLUMP, (void **)&EndGameHero.bodyClump};
    table[1] = {rwID_CLUMP, (void **)&EndGameHero.firstPart};
    table[2] = {rwID_CLUMP, (void **)&EndGameHero.secondPart};
    table[3] = {rwID_HANIMANIMATION, (void **)&EndGameHero.animation};
    return END_GAME_CHARACTER_CHUNKS;
}

// The dictionary is loaded first because the chunk reader is given it. It stays in its slot for
// FreeEndGameLumps to destroy. The number of chunks found is only logged; a short read comes to
// light later in EndGameComplete.
static void LoadEndGameLump(const char *dictionary, const char *path, LumpChunk *table, int count, int slot)
{
    endGameTextures[slot] = LoadTargetTextureDictionary(dictionary);
    int32_t found = ReadLumpChunks(path, endGameTextures[slot], table, count);
    DebugPrintf("Loaded %d chunks from lump file [%s]\n", (int)found, path);
}

static void LoadEndGameLumps(int character)
{
    // The tables are filled inside the argument lists below. That works because arguments are
    // evaluated before the call begins, and the array already has its address.
    LumpChunk shared[END_GAME_SHARED_CHUNKS], own[END_GAME_CHARACTER_CHUNKS];
    LoadEndGameLump("/endgame.txd", "endgame/endgame_pc.lmp", shared, SharedLumpTable(shared), 0);
    char dictionary[32], path[48];
    snprintf(dictionary, sizeof(dictionary), "/%c_endgame.txd", CharacterLetters[character]);
    snprintf(path, sizeof(path), "endgame/%c_endgame_pc.lmp", CharacterLetters[character]);
    LoadEndGameLump(dictionary, path, own, CharacterLumpTable(own), 1);
}

// Looks at the first atomic only, the same one the set-up goes on to use for the body.
static int MorphPartUsable(RpClump *clump)
{
    RpAtomic *atomic = ClumpGetFirstAtomic(clump);
    return atomic && atomic->geometry && atomic->geometry->numMorphTargets >= 2;
}

// Returns the first fault as text for the log, or null when the character can be used.
// SetUpCharacter follows the body's geometry and the hierarchy without testing them, so whatever
// it relies on has to be refused here.
static const char *CharacterFault(EndGameCharacter &c)
{
    RpAtomic *body = ClumpGetFirstAtomic(c.bodyClump);
    if (!body || !body->geometry)
        return "a body has no atomic";
    if (!MorphPartUsable(c.firstPart) || !MorphPartUsable(c.secondPart))
        return "a head part lacks its two morph targets";
    if (!c.animation)
        return "a character's animation is missing";
    if (!ClumpFindHierarchy(c.bodyClump))
        return "a body has no animation hierarchy";
    return nullptr;
}

// What the set-up needs: the characters, the first world, a camera path
// that can be sampled and looped, and every spline.
static int EndGameComplete(void)
{
    const char *fault = nullptr;
    const RpHAnimAnimation *path = EndGameCameraAnim;
    // The duration test is written as a negated "greater than" so that a NaN fails it as well. The
    // props and the second world are not tested, because the code that sets up or draws them
    // checks each for null.
    if (!EndGameFirstWorld)
        fault = "the first world is missing";
    else if (!path || path->typeID != rpHANIMSTDKEYFRAMETYPEID || path->numFrames < 2 || !(path->duration > 0.0f))
        fault = "the camera path is missing or has no length";
    if (!fault)
        fault = CharacterFault(EndGamePartner);
    if (!fault)
        fault = CharacterFault(EndGameHero);
    // The first fault found is the one reported; once it is set, the rest of this loop changes
    // nothing.
    for (RpSpline *spline : EndGameSplines)
        if (!fault && (!spline || spline->numCtrlPoints < 1))
            fault = "a spline is missing";
    if (fault)
        DebugPrintf("EndGame not loaded: %s\n", fault);
    return fault == nullptr;
}

// Serves both a refused load and the normal teardown. The dictionaries go last, after the clumps
// and worlds that were read with them.
static void FreeEndGameLumps(void)
{
    LumpChunk shared[END_GAME_SHARED_CHUNKS], own[END_GAME_CHARACTER_CHUNKS];
    FreeLumpChunks(shared, SharedLumpTable(shared));
    FreeLumpChunks(own, CharacterLumpTable(own));
    for (RwTexDictionary *&dictionary : endGameTextures) {
        RwTexDictionaryDestroy(dictionary);
        dictionary = nullptr;
    }
}

// ---- set-up ----

static RpAtomic *ClearGeometryFlag(RpAtomic *atomic, void *flag)
{
    // The argument points to the mask of bits to clear. Returning the atomic matters, because
    // RpClumpForAllAtomics stops at the first null.
    if (atomic->geometry)
        atomic->geometry->flags &= ~*(RwUInt32 *)flag;
    return atomic;
}

// Prepares the morphs of the two parts, places the body, binds its animation and hangs the parts
// on the head. It expects a character that CharacterFault has passed.
static void SetUpCharacter(EndGameCharacter &c, const float *place, int headNode)
{
    static const float firstSteps[4][4] = {{0, 0, 2, 3}, {0, 1, 0.5f, 0.5f}, {1, 1, 2, 3}, {1, 0, 0.5f, 0.5f}};
    static const float secondSteps[3][4] = {{0, 0, 2, 3}, {0, 1, 0.125f, 0.125f}, {1, 0, 0.125f, 0.125f}};
    c.firstPartAtomic = ClumpSetUpMorphSteps(c.firstPart, firstSteps, 4);
    c.secondPartAtomic = ClumpSetUpMorphSteps(c.secondPart, secondSteps, 3);
    c.bodyAtomic = ClumpGetFirstAtomic(c.bodyClump);
    c.rootFrame = c.bodyClump->frame;
    // Without the prelit bit the stored vertex colours are left out, so the body takes its light
    // from the scene's lights.
    c.bodyAtomic->geometry->flags &= ~(RwUInt32)rpGEOMETRYPRELIT;
    RwV3d at = {place[0], place[1], place[2]};
    RwFrameSetIdentity(c.rootFrame);
    // The translation replaces whatever the frame held. The turn is then put in front of it, so
    // the character turns about its own origin and the place stays as listed; joined after it, the
    // turn would swing the character around the world's origin.
    RwFrameTranslate(c.rootFrame, &at, rwCOMBINEREPLACE);
    RwFrameRotate(c.rootFrame, &YAxis, place[3], rwCOMBINEPRECONCAT);
    c.hierarchy = ClumpFindHierarchy(c.bodyClump);
    RpHAnimHierarchySetKeyFrameCallBacks(c.hierarchy, RpHAnimStdKeyFrameToMatrix, RpHAnimStdKeyFrameBlend,
                                         RpHAnimStdKeyFrameInterpolate);
    RpHAnimHierarchySetCurrentAnim(c.hierarchy, c.animation);
    HierarchyAttach(c.bodyAtomic, c.hierarchy);
    c.headHierarchy = HierarchyCreateSubAtNode(c.hierarchy, headNode);
    // As children of this frame the two parts follow the head without any work per frame. If there
    // is no sub-hierarchy they are left on their own frames and are still drawn.
    if (c.headHierarchy && c.headHierarchy->parentFrame) {
        RwFrameAddChild(c.headHierarchy->parentFrame, c.firstPart->frame);
        RwFrameAddChild(c.headHierarchy->parentFrame, c.secondPart->frame);
    }
}

static void CreateEndGameLights(void)
{
    static const struct {
        int32_t type;
        float level, x, y;
    } lights[END_GAME_LIGHTS] = {{rpLIGHTAMBIENT, 0.1f, 0, 0},
                                 {rpLIGHTDIRECTIONAL, 0.75f, -60.0f, 225.0f},
                                 {rpLIGHTDIRECTIONAL, 0.75f, -60.0f, 135.0f},
                                 {rpLIGHTDIRECTIONAL, 0.5f, -90.0f, 0.0f}};
    // A light that could not be made is skipped and its slot left null. The lights join the first
    // world only, so they have no effect on the pass that draws the second.
    for (int i = 0; i < END_GAME_LIGHTS; i++) {
        EndGameLights[i] = LightCreateTurned(lights[i].type, lights[i].level, lights[i].x, lights[i].y);
        if (EndGameLights[i])
            RpWorldAddLight(EndGameFirstWorld, EndGameLights[i]);
    }
}

static void CreateIdleTimers(void)
{
    static const float durations[8][2] = {{1, 15}, {0.5f, 1}, {4, 10}, {0.5f, 1},
                                          {1, 15}, {0.5f, 1}, {4, 10}, {0.5f, 1}};
    // Each timer is an atomic that is never drawn and serves as a clock. Its geometry holds eight
    // interpolators of random length in seconds, each leading to the next and the last back to 0.
    // The even ones are long holds and the odd ones short changes, matching the rows of the table
    // in EndGameIdleWeights.
    for (RpAtomic *&timer : EndGameIdleTimers) {
        RwFrame *frame = RwFrameCreate();
        RpAtomic *atomic = RpAtomicCreate();
        RpGeometry *space = RpGeometryCreateSpace(1.0f);
        if (!frame || !atomic || !space) {
            RwFrameDestroy(frame);
            RpAtomicDestroy(atomic);
            RpGeometryDestroy(space);
            // The slot stays null, and AnimateEndGameAnts then leaves that character in its idle
            // alone.
            continue;
        }
        RpAtomicSetFrame(atomic, frame);
        RpAtomicSetGeometry(atomic, space);
        RpGeometryDestroy(space);   // the atomic holds it now
        RpMorphGeometryCreateInterpolators(space, 8);
        for (int i = 0; i < 8; i++)
            RpMorphGeometrySetInterpolator(space, i, 0, 0, RandomFloatRange(durations[i][0], durations[i][1]),
                                           (i + 1) % 8);
        // A random starting step keeps the five characters from changing pose together.
        RpMorphAtomicSetCurrentInterpolator(atomic, RandomIntRange(0, 7));
        timer = atomic;
    }
}

static void SetUpEndGameScene(int character)
{
    DebugPrintf("Initialising EndGame\n");
    // Clearing this bit makes the props ignore the lights and show their own colours.
    RwUInt32 lit = rpGEOMETRYLIGHT;
    for (int p = 0; p < END_GAME_PROPS; p++) {
        if (!EndGameProps[p])
            continue;
        RwFrameSetIdentity(EndGameProps[p]->frame);
        if (p == BILLBOARD_PROP) {
            RwV3d at = {-0.04f, 1.53f, -0.16f};
            RwFrameTranslate(EndGameProps[p]->frame, &at, rwCOMBINEREPLACE);
        }
        RpClumpForAllAtomics(EndGameProps[p], ClearGeometryFlag, &lit);
    }
    // Gives PlaceBillboard a defined matrix to fall back on before the camera has had a usable
    // heading.
    RwMatrixSetIdentity(&billboardMatrix);
    SetUpCharacter(EndGamePartner, PartnerPlace, 4);
    // Character 5 has its head at node 16 of the hierarchy, the others at node 4.
    SetUpCharacter(EndGameHero, HeroPlace, character == 5 ? 16 : 4);
    // RenderWare gives the light bit the same value in world flags as in geometry flags, so the
    // geometry constant works on a world and leaves it unlit.
    EndGameFirstWorld->flags &= ~(RwUInt32)rpGEOMETRYLIGHT;
    CreateEndGameLights();
    EndGameCameraTime = 0.0f;
    static const float sizeMin[2] = {0.2f, 0.4f}, sizeMax[2] = {0.25f, 0.5f};
    static const uint8_t colourMin[4] = {80, 30, 0, 255}, colourMax[4] = {100, 50, 5, 255};
    for (int i = 0; i < END_GAME_SPLINES; i++)
        CrowdCreate(&EndGameCrowds[i], EndGameSplines[i], sizeMin, sizeMax, colourMin, colourMax);
    CreateIdleTimers();
    DebugPrintf("Initialised EndGame\n");
}

// Does nothing while a scene is loaded, so changing the character needs a DestroyEndGame first.
// The character is checked before any file is read, and a load that turns out incomplete is freed
// again, so a failure leaves EndGameReady at 0.
void InitEndGame(void)
{
    if (EndGameReady)
        return;
    int character = PlayerCharacters[0];
    if (character < 0 || character > 5) {
        DebugPrintf("EndGame not loaded: no character %d\n", character);
        return;
    }
    LoadEndGameLumps(character);
    if (!EndGameComplete()) {
        FreeEndGameLumps();
        return;
    }
    endGameCharacter = character;
    // Makes the first update after a load advance the scene, even if FrameCount still equals the
    // frame an earlier scene stopped at.
    endGameAdvancedFrame = -1;
    SetUpEndGameScene(character);
    EndGameReady = 1;
}

// ---- per frame ----

void EndGameIdleWeights(int interpolator, float progress, float *a, float *b)
{
    // Progress is held to 0 to 1, so a timer that has run past its step cannot push a weight out
    // of range.
    float f = progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress;
    static const float weights[8][2][2] = {
        {{0, 0}, {0, 0}}, {{0, 1}, {0, 0}}, {{1, 0}, {0, 0}}, {{1, -1}, {0, 0}},
        {{0, 0}, {0, 0}}, {{0, 0}, {0, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, -1}}};
    // Each pair is a start and a slope over the step. Steps 1, 2 and 3 raise, hold and lower the
    // first weight, and 5, 6 and 7 do the same for the second: step 3 at progress 0.25 gives a = 1
    // - 0.25 = 0.75 and b = 0. The mask keeps the index inside the eight rows.
    const float(*w)[2] = weights[interpolator & 7];
    *a = w[0][0] + w[0][1] * f;
    *b = w[1][0] + w[1][1] * f;
}

// The matrices must be rebuilt after the time is added, or the body would be drawn in its previous
// pose.
static void AdvanceCharacter(EndGameCharacter &c, float dt)
{
    RpMorphAtomicAddTime(c.firstPartAtomic, dt);
    RpMorphAtomicAddTime(c.secondPartAtomic, dt);
    RpHAnimHierarchyAddAnimTime(c.hierarchy, dt);
    RpHAnimHierarchyUpdateMatrices(c.hierarchy);
}

// The k-th of the other five characters: placed, and blended from its idle
// into its first or second extra animation by its idle timer.
static void AnimateEndGameAnts(float dt)
{
    for (int j = 0, k = 0; j < 6 && k < 5; j++) {
        if (j == endGameCharacter)
            continue;
        AntModel *model = &AntModels[j];
        RpAtomic *timer = EndGameIdleTimers[k];
        // The place is used up before the model is tested, so an incomplete model leaves its own
        // spot empty instead of shifting the others along.
        const float *place = OtherPlaces[k++];
        if (!AntModelComplete(model) || !model->outputHierarchy)
            continue;
        RwMatrix m;
        RwMatrixSetIdentity(&m);
        RwV3d at = {place[0], place[1], place[2]}, raise = {0.0f, RaiseByType[j], 0.0f};
        // Built afresh on each advance. With the later steps put in front, a point is turned
        // first, then raised, then carried to its place.
        RwMatrixTranslate(&m, &at, rwCOMBINEREPLACE);
        RwMatrixTranslate(&m, &raise, rwCOMBINEPRECONCAT);
        RwMatrixRotate(&m, &YAxis, place[3], rwCOMBINEPRECONCAT);
        RwFrameTransform(model->rootFrame, &m, rwCOMBINEREPLACE);
        float a = 0.0f, b = 0.0f;
        // With no timer, or one without its eight steps, both weights stay 0 and the blend gives
        // the plain idle. Otherwise progress is elapsed time over step length: 0.2 s into a 0.8 s
        // step 1 is 0.25, so a is 0.25.
        if (timer && timer->geometry && timer->geometry->numInterpolators == 8) {
            int i = RpMorphAtomicGetCurrentInterpolator(timer);
            float duration = timer->geometry->interpolators[i].time;
            EndGameIdleWeights(i, duration > 0.0f ? RpMorphAtomicGetTime(timer) / duration : 0.0f, &a, &b);
        }
        RpHAnimHierarchy **ch = model->fullChannels;
        // All four channels advance, even those with no weight at the moment, so an extra
        // animation is already running when its weight starts to rise.
        for (int c = 0; c < 4; c++)
            if (ch[c]) {
                RpHAnimHierarchyAddAnimTime(ch[c], dt);
                RpHAnimHierarchyUpdateMatrices(ch[c]);
            }
        // the idle (second channel) towards the first extra (third) by a, or the second extra (fourth) by b.
        // One blend into the output: a and b are never both above 0, so a chain of working copies
        // (the idle, then each extra blended over it) would end in this same pose.
        if (ch[1] && ch[2] && ch[3])
            RpHAnimHierarchyBlend(model->outputHierarchy, ch[1], b > 0.0f ? ch[3] : ch[2], b > 0.0f ? b : a);
        RpHAnimHierarchyUpdateMatrices(model->outputHierarchy);
        for (RpAtomic *part : model->morphAttachments)
            if (part)
                RpMorphAtomicSetTime(part, 1.0f);
        if (timer)
            RpMorphAtomicAddTime(timer, dt);
    }
}

static void EndGameSounds(void)
{
    static const float place[3] = {32.0f, 4.0f, -28.0f};
    SpotEffectTrigger(place, 25, 1, 0);
    // The counter rises once per advance, so the second sound first plays on the 201st call and
    // then every 200 calls.
    if (endGameSoundCounter >= 200) {
        SpotEffectTriggerEx(place, 20, 0, 2, RandomIntRange(40, 50));
        endGameSoundCounter = 0;
    }
    endGameSoundCounter++;
}

void UpdateEndGame(RwCamera *camera)
{
    if (!EndGameReady)
        return;
    RwFrame *frame = camera ? RwCameraGetFrame(camera) : nullptr;
    // The camera is posed before the once-a-frame test below, since each view brings its own
    // camera.
    if (frame) {
        RwMatrix m;
        AnimSampleAtTime(&m, EndGameCameraAnim, EndGameCameraTime);
        RwFrameTransform(frame, &m, rwCOMBINEREPLACE);
    }
    // every view shows the same moment: the scene moves on once a frame
    if (endGameAdvancedFrame == FrameCount)
        return;
    endGameAdvancedFrame = FrameCount;
    float dt = FrameSeconds;
    AdvanceCharacter(EndGameHero, dt);
    AdvanceCharacter(EndGamePartner, dt);
    float duration = EndGameCameraAnim->duration;
    // The remainder is carried over, so the path loops without losing time: at 19.5 of 20 seconds,
    // a step of 1 leads to 0.5.
    EndGameCameraTime = duration > 0.0f ? fmodf(EndGameCameraTime + dt, duration) : 0.0f;
    AnimateEndGameAnts(dt);
    for (Crowd &crowd : EndGameCrowds)
        CrowdUpdate(&crowd);
    // Two effects start on each advance, at random points of a box 4 wide, 3 high and 4 deep.
    for (int i = 0; i < 2; i++) {
        RwV3d at;
        at.x = RandomFloatRange(-4.0f, 0.0f);
        at.y = RandomFloatRange(0.0f, 3.0f);
        at.z = RandomFloatRange(-4.0f, 0.0f);
        EffectsTriggerEffect(21, at, RandomFloatRange(0.01f, 0.02f), nullptr);
    }
    EndGameSounds();
}

static void RenderCharacter(EndGameCharacter &c)
{
    RpClumpRender(c.bodyClump);
    RpClumpRender(c.firstPart);
    RpClumpRender(c.secondPart);
}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// The billboard turns about the vertical only, facing the camera.
static void PlaceBillboard(RwCamera *camera)
{
    RwFrame *frame = RwCameraGetFrame(camera);
    RwV3d at = frame ? RwFrameGetLTM(frame)->at : RwV3d{0, 0, 1};
    at.y = 0.0f;
    float length = sqrtf(at.x * at.x + at.z * at.z);
    // Looking almost straight up or down leaves no horizontal heading to divide by, so the last
    // matrix is kept. Otherwise a view direction of (3, 2, 4) flattens to length 5 and gives at =
    // (0.6, 0, 0.8) and right = (0.8, 0, -0.6).
    if (length >= 1e-6f) {
        RwMatrix &m = billboardMatrix;
        m.up = YAxis;
        m.at = {at.x / length, 0.0f, at.z / length};
        m.right = {m.up.y * m.at.z - m.up.z * m.at.y, m.up.z * m.at.x - m.up.x * m.at.z,
                   m.up.x * m.at.y - m.up.y * m.at.x};
        // The same point is set in SetUpEndGameScene; this one takes over as soon as the billboard
        // is placed, so the two should change together.
        m.pos = {-0.04f, 1.53f, -0.16f};
        // The axes were written directly, so RenderWare has to be told that they are perpendicular
        // and of unit length.
        m.flags = rwMATRIXTYPEORTHONORMAL;
    }
    RwFrameTransform(EndGameProps[BILLBOARD_PROP]->frame, &billboardMatrix, rwCOMBINEREPLACE);
}

void RenderEndGame(RwCamera *camera)
{
    if (!EndGameReady || !camera)
        return;
    // A RenderWare camera belongs to one world at a time, so it is lent to each world for its pass
    // and taken back even if the update could not begin. Nothing is cleared between the passes, so
    // the second draws over the first and against its depth.
    RpWorldAddCamera(EndGameFirstWorld, camera);
    if (RwCameraBeginUpdate(camera)) {
        SetState(rwRENDERSTATEZTESTENABLE, 1);
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
        RpWorldRender(EndGameFirstWorld);
        for (int p = 0; p < 2; p++)
            if (EndGameProps[p])
                RpClumpRender(EndGameProps[p]);
        RenderCharacter(EndGameHero);
        RenderCharacter(EndGamePartner);
        for (int j = 0; j < 6; j++) {
            AntModel *model = &AntModels[j];
            if (j == endGameCharacter || !AntModelComplete(model))
                continue;
            // The flag is raised for the one draw call and put back at once, so other users of the
            // model see their own value.
            int32_t ready = model->ready;
            model->ready = 1;
            AntModelRenderPart(model, 0);
            model->ready = ready;
        }
        for (Crowd &crowd : EndGameCrowds)
            CrowdRender(&crowd, camera);
        RwCameraEndUpdate(camera);
    }
    RpWorldRemoveCamera(EndGameFirstWorld, camera);
    if (EndGameSecondWorld)
        RpWorldAddCamera(EndGameSecondWorld, camera);
    // This pass runs even without a second world, since prop 3 and the billboard are drawn in it
    // too.
    if (RwCameraBeginUpdate(camera)) {
        if (EndGameSecondWorld)
            RpWorldRender(EndGameSecondWorld);
        if (EndGameProps[3])
            RpClumpRender(EndGameProps[3]);
        if (EndGameProps[BILLBOARD_PROP]) {
            PlaceBillboard(camera);
            // drawn over the scene, then the depth test goes back on: the
            // view's effects come next, and every pass leaves the standing
            // state behind, so nothing drawn later has to know the billboard
            // came last (one that relied on it would show through the scene)
            SetState(rwRENDERSTATEZTESTENABLE, 0);
            RpClumpRender(EndGameProps[BILLBOARD_PROP]);
            SetState(rwRENDERSTATEZTESTENABLE, 1);
        }
        RwCameraEndUpdate(camera);
    }
    if (EndGameSecondWorld)
        RpWorldRemoveCamera(EndGameSecondWorld, camera);
}

// ---- teardown ----

static void DestroyCharacter(EndGameCharacter &c)
{
    // The parts go before the body because their frames may hang below the body's head frame. The
    // final memset also clears the pointers that the lump tables refer to, so FreeEndGameLumps
    // does not meet clumps that are already destroyed.
    ClumpDestroyDetached(c.firstPart);
    ClumpDestroyDetached(c.secondPart);
    // the hierarchy belongs to the body's frame and goes with the body
    RpHAnimHierarchyDestroy(c.headHierarchy);
    RpHAnimAnimationDestroy(c.animation);
    RpClumpDestroy(c.bodyClump);
    memset(&c, 0, sizeof(c));
}

static void DestroyEndGameLights(void)
{
    for (RpLight *&light : EndGameLights) {
        LightDestroyWithFrame(light);
        light = nullptr;
    }
}

void DestroyEndGame(void)
{
    if (!EndGameReady)
        return;
    DebugPrintf("Destroying EndGame\n");
    DestroyCharacter(EndGamePartner);
    DestroyCharacter(EndGameHero);
    DestroyEndGameLights();
    for (RpAtomic *&timer : EndGameIdleTimers) {
        if (!timer)
            continue;
        // An atomic does not own its frame, so the frame is fetched, detached and destroyed
        // separately.
        RwFrame *frame = RpAtomicGetFrame(timer);
        RpAtomicSetFrame(timer, nullptr);
        RwFrameDestroy(frame);
        RpAtomicDestroy(timer);   // and its geometry
        timer = nullptr;
    }
    // The crowds were created on the splines, so they are cleared before the splines are freed.
    for (Crowd &crowd : EndGameCrowds)
        CrowdClear(&crowd);
    FreeEndGameLumps();   // the worlds, the camera path, the props, the splines, the dictionaries
    EndGameReady = 0;
    DebugPrintf("Destroyed EndGame\n");
}
