// charselect.cpp -- the character select scene: set-up from the lump, the
// per-frame blends, markers, lights and camera, the drawing and the teardown.
#include "charselect.h"

#include "menus.h"
#include "present.h"

#include "effects/effects.h"
#include "effects/glow.h"
#include "racers/vehiclerender.h"
#include "racers/views.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/lumpread.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "kit.h"

#include <math.h>
#include <string.h>

// Builds, animates, draws and tears down a stage of six character figures with a floating marker
// for each of four players. CharacterSelectSetUp loads and links the objects; after that
// CharacterSelectUpdate has to run before CharacterSelectRender in each frame, since drawing uses
// the poses, frames and colours it leaves. SelectConfirmTime steers both: at 0 players are
// choosing, up to 1 the backdrop and the figures not chosen fade to black, and beyond 1 a flat
// fill replaces the backdrop. A null backdropWorld marks a scene that is not built, which update,
// reset and render ignore.
CharacterSelectScene SelectScene;
// Recomputed at the start of each update and adding up to 1: a confirm time of 0.25 gives 0.75 and
// 0.25, and from 1 onwards they stay at 0 and 1.
float SelectFade = 1.0f, SelectFadeComplement;
int32_t UnlockedCharacterCount;
float SelectCameraTarget[3];
// Set by a reset and used up by the next update, so the markers are placed from the choices as
// they stand at that update.
int32_t SelectResetPending;
// Moves in steps of 8 between -120 and 120. The turning points keep it inside the range of an
// int8_t, which ends at 127.
int8_t MarkerBobPhase[SELECT_PLAYERS];
int32_t MarkerBobDirection[SELECT_PLAYERS];
// Indexed by the number of unlocked characters, 0 to 6, hence seven entries.
const float SelectZoomByUnlocked[7] = {0.0f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

// Where each slot stands and its turn about y (degrees).
static const float SlotPlaces[SELECT_SLOTS][4] = {
    {-0.75f, 0.0f, 0.27f, 56.3f}, {-0.41f, 0.02f, 0.08f, 26.5f}, {-0.16f, 0.02f, 0.2f, 21.7f},
    {0.04f, 0.0f, 0.4f, -20.6f},  {0.23f, 0.02f, 0.11f, 36.6f},  {0.55f, 0.01f, 0.09f, -61.1f}};
// Used for both the lamps and the halo. The alpha of 128 weighs the halo's additive blend at about
// half.
static const uint8_t PlayerColours[SELECT_PLAYERS][4] = {
    {255, 255, 255, 128}, {255, 0, 0, 128}, {0, 255, 0, 128}, {0, 0, 255, 128}};
// Scene lights: kind, grey level, turn about x and y.
static const struct {
    // The order of the entries matters: SelectUpdateLights fades lights 1 and 3 by index.
    int32_t type;
    float level, x, y;
} SceneLights[SELECT_LIGHTS] = {{rpLIGHTAMBIENT, 0.125f, 0, 0},
                                {rpLIGHTDIRECTIONAL, 0.125f, -30.0f, 225.0f},
                                {rpLIGHTDIRECTIONAL, 0.125f, -30.0f, 135.0f},
                                {rpLIGHTDIRECTIONAL, 0.75f, 0.0f, 180.0f}};
// The close-up of each latched slot: zoom, drop and sideways move of the target.
static const float SlotCloseUps[SELECT_SLOTS][3] = {{0.6f, 0.125f, 0.0f}, {0.6f, 0.125f, 0.0f},
                                                    {0.6f, 0.125f, 0.0f}, {0.65f, 0.15f, -0.1f},
                                                    {0.5f, 0.05f, 0.15f}, {0.55f, 0.3f, 0.0f}};
static const RwV3d YAxis = {0, 1, 0};
// Player 0's marker position slides the camera between these points. Height and distance are equal
// in both, so just x changes: halfway along it is 0.
static const RwV3d CameraPathFrom = {-0.2f, 1.0f, 1.5f}, CameraPathTo = {0.2f, 1.0f, 1.5f};

static int ClampSlot(int32_t slot) { return slot < 0 ? 0 : slot >= SELECT_SLOTS ? SELECT_SLOTS - 1 : slot; }
static float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
// A slot is a place on the stage, not a character number, so it has to go through
// MenuCharacterOrder before the locks are read.
static int SlotLocked(int slot) { return CharacterLocks[MenuCharacterOrder[ClampSlot(slot)]] != 0; }

int32_t CountUnlockedAnts(void)
{
    int32_t n = 0;
    for (int c = 0; c < 6; c++)
        n += CharacterLocks[c] == 0;
    return n;
}

// ---- the lump ----

// The lump's objects in file order: the world, then per slot three clumps
// and three animations.
static int SelectLumpTable(CharacterSelectScene *scene, LumpChunk *table)
{
    // The order has to match the lump, as chunks are matched to entries by position. The result is
    // one world plus six objects for each of six slots, 37 entries, and the caller's table must
    // have room for them. Each entry points at a field of the scene, so the same table serves both
    // loading and freeing.
    int n = 0;
    table[n++] = {rwID_WORLD, (void **)&scene->backdropWorld};
    for (SelectSlot &slot : scene->slots) {
        table[n++] = {rwID_CLUMP, (void **)&slot.body};
        table[n++] = {rwID_CLUMP, (void **)&slot.chosenMorph};
        table[n++] = {rwID_CLUMP, (void **)&slot.blink};
        table[n++] = {rwID_HANIMANIMATION, (void **)&slot.idleAnimation};
        table[n++] = {rwID_HANIMANIMATION, (void **)&slot.highlightAnimation};
        table[n++] = {rwID_HANIMANIMATION, (void **)&slot.chosenAnimation};
    }
    return n;
}

// Returns the number of chunks read, which SelectSceneComplete compares with the expected number.
// The scene's texture dictionary is handed to the reader, so it has to be loaded first.
int32_t LoadSelectLump(CharacterSelectScene *scene, const char *path)
{
    LumpChunk table[SELECT_LUMP_CHUNKS];
    int n = SelectLumpTable(scene, table);
    return ReadLumpChunks(path, scene->textures, table, n);
}

// The morph steps given in set-up use targets 0 and 1, so a part with fewer than two cannot be
// animated.
static int MorphPartComplete(RpClump *clump)
{
    RpAtomic *atomic = ClumpGetFirstAtomic(clump);
    return atomic && atomic->geometry && atomic->geometry->numMorphTargets >= 2;
}

// Set-up follows these pointers without testing them again, so this check has to pass first. It
// reports the first fault found and returns 0 for it.
int SelectSceneComplete(const CharacterSelectScene *scene, int32_t chunks)
{
    const char *fault = nullptr;
    int slot = -1;
    if (chunks != SELECT_LUMP_CHUNKS || !scene->backdropWorld) {
        DebugPrintf("Character select not built: %d of its %d chunks read\n", (int)chunks, SELECT_LUMP_CHUNKS);
        return 0;
    }
    // The loop ends at the first fault, which leaves slot holding the number of the slot to
    // report.
    for (int s = 0; !fault && s < SELECT_SLOTS; s++) {
        const SelectSlot &e = scene->slots[s];
        slot = s;
        RpAtomic *body = ClumpGetFirstAtomic(e.body);
        if (!body || !body->geometry)
            fault = "a body has no atomic";
        else if (!MorphPartComplete(e.chosenMorph) || !MorphPartComplete(e.blink))
            fault = "a head part lacks its two morph targets";
        else if (!e.idleAnimation || !e.highlightAnimation || !e.chosenAnimation)
            fault = "an animation is missing";
        else if (!ClumpFindHierarchy(e.body))
            fault = "a body has no animation hierarchy";
    }
    if (fault)
        DebugPrintf("Character select not built: %s (slot %d)\n", fault, slot);
    return fault == nullptr;
}

// ---- set-up ----

static RpHAnimHierarchy *PoseCopy(RpHAnimHierarchy *hierarchy, RpHAnimAnimation *animation)
{
    // only the body's own hierarchy writes the body's frames
    RwInt32 flags = RpHAnimHierarchyGetFlags(hierarchy) & ~(RwInt32)rpHANIMHIERARCHYUPDATEMODELLINGMATRICES;
    // Each copy keeps its own animation and time, so three animations can run side by side and be
    // blended into the body's hierarchy. The result may be null if the copy cannot be made.
    RpHAnimHierarchy *copy = RpHAnimHierarchyCreateFromHierarchy(hierarchy, flags, -1);
    if (copy)
        RpHAnimHierarchySetCurrentAnim(copy, animation);
    return copy;
}

// Links each slot's parts: the body is placed and turned, three pose copies are made from its
// hierarchy, and the two head parts are hung on its head node. It relies on SelectSceneComplete
// having passed.
static void SelectSetUpCharacters(CharacterSelectScene *scene)
{
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SelectSlot &e = scene->slots[s];
        static const float chosenSteps[1][4] = {{0, 1, 0.5f, 0.5f}};
        // The steps go from 0 to 0, 0 to 1 and 1 to 0, so the list ends where it starts and can
        // follow itself without a jump.
        static const float blinkSteps[3][4] = {{0, 0, 2.0f, 3.0f}, {0, 1, 0.125f, 0.125f}, {1, 0, 0.125f, 0.125f}};
        e.chosenMorphAtomic = ClumpSetUpMorphSteps(e.chosenMorph, chosenSteps, 1);
        e.blinkAtomic = ClumpSetUpMorphSteps(e.blink, blinkSteps, 3);

        e.bodyAtomic = ClumpGetFirstAtomic(e.body);
        e.frame = e.body->frame;
        // Without this the colours stored in the vertices would be added to the scene's lights.
        e.bodyAtomic->geometry->flags &= ~(RwUInt32)rpGEOMETRYPRELIT;
        RwV3d at = {SlotPlaces[s][0], SlotPlaces[s][1], SlotPlaces[s][2]};
        RwFrameTranslate(e.frame, &at, rwCOMBINEREPLACE);
        // Combined in front of the translation, so the figure turns about its own origin and stays
        // in its place; applied after it, the turn would swing the figure around the centre of the
        // stage.
        RwFrameRotate(e.frame, &YAxis, SlotPlaces[s][3], rwCOMBINEPRECONCAT);

        e.hierarchy = ClumpFindHierarchy(e.body);
        RpHAnimHierarchySetKeyFrameCallBacks(e.hierarchy, RpHAnimStdKeyFrameToMatrix, RpHAnimStdKeyFrameBlend,
                                             RpHAnimStdKeyFrameInterpolate);
        e.idlePose = PoseCopy(e.hierarchy, e.idleAnimation);
        e.highlightPose = PoseCopy(e.hierarchy, e.highlightAnimation);
        e.chosenPose = PoseCopy(e.hierarchy, e.chosenAnimation);
        HierarchyAttach(e.bodyAtomic, e.hierarchy);
        // The node index depends on the skeleton: 16 for the body in slot 1 and 4 for the others.
        // If the lump's slot order changes, this exception has to move with it.
        e.headHierarchy = HierarchyCreateSubAtNode(e.hierarchy, s == 1 ? 16 : 4);
        if (e.headHierarchy && e.headHierarchy->parentFrame) {
            // As children of the head's frame, both parts follow the body's animation without
            // being placed each frame.
            RwFrameAddChild(e.headHierarchy->parentFrame, e.chosenMorph->frame);
            RwFrameAddChild(e.headHierarchy->parentFrame, e.blink->frame);
        }
        // The figures stand in a world of their own, so the lights added to it do not reach the
        // backdrop.
        RpWorldAddClump(scene->characterWorld, e.body);
        RpWorldAddClump(scene->characterWorld, e.chosenMorph);
        RpWorldAddClump(scene->characterWorld, e.blink);
        e.highlightWeight = e.chosenWeight = 0.0f;
    }
}

// Builds a chain for each player: the marker frame carries the halo frame, which carries the
// frames of two lamps. Moving the marker therefore moves everything, and moving the halo makes its
// lamps sway with it.
static void SelectCreatePlayerMarkers(CharacterSelectScene *scene)
{
    memset(MarkerBobPhase, 0, sizeof(MarkerBobPhase));
    memset(MarkerBobDirection, 0, sizeof(MarkerBobDirection));
    static const RwV3d lampPlaces[2] = {{0.0f, 0.0f, 0.1f}, {0.0f, -0.2f, 0.1f}};
    for (int p = 0; p < SELECT_PLAYERS; p++) {
        SelectPlayer &pl = scene->players[p];
        pl.markerFrame = RwFrameCreate();
        pl.haloFrame = RwFrameCreate();
        if (pl.markerFrame && pl.haloFrame)
            RwFrameAddChild(pl.markerFrame, pl.haloFrame);
        pl.wobbleAngle = 0.0f;
        memcpy(pl.colour, PlayerColours[p], 4);
        RwRGBAReal colour = {pl.colour[0] / 255.0f, pl.colour[1] / 255.0f, pl.colour[2] / 255.0f, pl.colour[3] / 255.0f};
        for (int l = 0; l < 2; l++) {
            RpLight *lamp = RpLightCreate(rpLIGHTPOINT);
            RwFrame *frame = RwFrameCreate();
            // Whichever of the two was created is given back, and the lamp's entry stays null,
            // which later users test for.
            if (!lamp || !frame) {
                RpLightDestroy(lamp);
                RwFrameDestroy(frame);
                continue;
            }
            // The short reach keeps each lamp's light to what stands close to its marker.
            RpLightSetRadius(lamp, 0.3f);
            RpLightSetColor(lamp, &colour);
            RpLightSetFrame(lamp, frame);
            if (pl.haloFrame)
                RwFrameAddChild(pl.haloFrame, frame);
            RwFrameTranslate(frame, &lampPlaces[l], rwCOMBINEREPLACE);
            RpWorldAddLight(scene->characterWorld, lamp);
            pl.lamps[l] = lamp;
        }
    }
}

// A light that cannot be created leaves a null at its index, so the positions of the others still
// fit SelectUpdateLights.
static void SelectCreateLights(CharacterSelectScene *scene)
{
    for (int i = 0; i < SELECT_LIGHTS; i++) {
        scene->lights[i] = LightCreateTurned(SceneLights[i].type, SceneLights[i].level, SceneLights[i].x, SceneLights[i].y);
        if (scene->lights[i])
            RpWorldAddLight(scene->characterWorld, scene->lights[i]);
    }
}

// The order is fixed: textures before the lump, the completeness check before any linking, and the
// figures before the spline, whose points are read from their frames. The scene is returned even
// when building fails, so callers have to look at backdropWorld to tell.
CharacterSelectScene *CharacterSelectSetUp(CharacterSelectScene *scene)
{
    if (!scene || scene->backdropWorld)
        return scene;   // built already: a second set-up would lose the first
    memset(scene, 0, sizeof(*scene));
    scene->textures = LoadTargetTextureDictionary("/antselect.txd");
    int32_t chunks = LoadSelectLump(scene, "select.lmp");
    DebugPrintf("Loaded %d chunks from lump file\n", (int)chunks);
    if (!SelectSceneComplete(scene, chunks)) {
        // The table is rebuilt from the scene so that the chunks that did arrive can be freed.
        // Clearing the scene afterwards removes the stale pointers and marks it as not built, so
        // set-up can be tried again.
        LumpChunk table[SELECT_LUMP_CHUNKS];
        FreeLumpChunks(table, SelectLumpTable(scene, table));
        RwTexDictionaryDestroy(scene->textures);
        memset(scene, 0, sizeof(*scene));
        return scene;
    }
    scene->characterWorld = RpWorldCreate(RpWorldGetBBox(scene->backdropWorld));
    SelectSetUpCharacters(scene);
    SelectCreatePlayerMarkers(scene);
    SelectCreateLights(scene);
    RwV3d points[SELECT_SLOTS];
    for (int s = 0; s < SELECT_SLOTS; s++) {
        // The markers' path runs past the places where the figures stand. The three middle points
        // are lowered by 0.1, so slot 3 gives a height of -0.1 instead of 0.
        points[s] = RwFrameGetMatrix(scene->slots[s].frame)->pos;
        if (s >= 2 && s <= 4)
            points[s].y -= 0.1f;
    }
    scene->spline = RpSplineCreate(SELECT_SLOTS, rpSPLINETYPEOPENLOOPBSPLINE, points);
    scene->targetFrame = RwFrameCreate();
    return CharacterSelectReset(scene);
}

// The count decides more than the number of markers: 1 selects the one-player animation, and
// anything above 1 stops this scene from moving the camera.
CharacterSelectScene *CharacterSelectSetActive(CharacterSelectScene *scene, int32_t count)
{
    if (scene)
        scene->choosingPlayers = count;
    return scene;
}

// Returns the stage to its choosing state without reloading anything: no slot latched, the pose
// copies rewound and the blend weights at 0.
CharacterSelectScene *CharacterSelectReset(CharacterSelectScene *scene)
{
    if (!scene || !scene->backdropWorld)
        return scene;
    for (int p = 0; p < SELECT_PLAYERS; p++) {
        // Matches no slot, so the comparisons with latched fail until a choice is confirmed.
        scene->latched[p] = -1;
        scene->markerPositions[p] = 0.0f;
    }
    for (SelectSlot &e : scene->slots) {
        RpHAnimHierarchy *poses[3] = {e.idlePose, e.highlightPose, e.chosenPose};
        for (RpHAnimHierarchy *pose : poses)
            if (pose)
                RpHAnimHierarchySetCurrentAnimTime(pose, 0.0f);
        e.highlightWeight = e.chosenWeight = 0.0f;
    }
    SelectResetPending = 1;
    return scene;
}

// ---- teardown ----

void CharacterSelectDestroy(CharacterSelectScene *scene)
{
    if (!scene)
        return;
    // The lights are destroyed while the world they were added to still exists.
    for (RpLight *light : scene->lights)
        LightDestroyWithFrame(light);
    for (SelectSlot &e : scene->slots) {
        // The head parts hang under a frame of the body, so they are detached and destroyed before
        // the body's frames go.
        ClumpDestroyDetached(e.chosenMorph);
        ClumpDestroyDetached(e.blink);
        // the body's hierarchy belongs to its frame and goes with the body
        RpHAnimHierarchy *copies[4] = {e.idlePose, e.highlightPose, e.chosenPose, e.headHierarchy};
        for (RpHAnimHierarchy *copy : copies)
            RpHAnimHierarchyDestroy(copy);
        // Freed after the pose copies, which refer to these animations.
        RpHAnimAnimationDestroy(e.idleAnimation);
        RpHAnimAnimationDestroy(e.highlightAnimation);
        RpHAnimAnimationDestroy(e.chosenAnimation);
        RpClumpDestroy(e.body);
    }
    for (SelectPlayer &pl : scene->players) {
        LightDestroyWithFrame(pl.lamps[0]);
        LightDestroyWithFrame(pl.lamps[1]);
        // The child frame goes before its parent, and both go after the lamps whose frames hang
        // below them.
        RwFrameDestroy(pl.haloFrame);
        RwFrameDestroy(pl.markerFrame);
    }
    RpSplineDestroy(scene->spline);
    RwFrameDestroy(scene->targetFrame);
    // The worlds follow the clumps and lights that were in them, and the textures come last
    // because the materials refer to them.
    RpWorldDestroy(scene->backdropWorld);
    RpWorldDestroy(scene->characterWorld);
    RwTexDictionaryDestroy(scene->textures);
    memset(scene, 0, sizeof(*scene));
}

// ---- per frame ----

static void SelectMoveMarkers(CharacterSelectScene *scene)
{
    for (int p = 0; p < SELECT_PLAYERS; p++) {
        RwV3d goal = {0, 0, 0}, at = {0, 0, 0};
        // Compares the chosen slot's point with where the marker is on the curve and moves it by a
        // twentieth of the difference in x. From x -0.75 towards slot 5 at 0.55 the first step is
        // 0.065, and the steps shrink as it nears. This works because the slots' x grows along the
        // path; places that ran back in x would stall or reverse a marker.
        RpSplineGetControlPoint(scene->spline, ClampSlot(scene->choices[p]), &goal);
        RpSplineFindPosition(scene->spline, rpSPLINEPATHSMOOTH, scene->markerPositions[p], &at, nullptr);
        scene->markerPositions[p] = Clamp01(scene->markerPositions[p] + 0.05f * (goal.x - at.x));
    }
}

// Writes the mix into the body's own hierarchy: weight 0 gives the first pose and 1 the second.
// The caller has to update the matrices afterwards.
static void BlendPose(SelectSlot &e, RpHAnimHierarchy *from, RpHAnimHierarchy *to, float weight)
{
    RpHAnimHierarchyBlend(e.hierarchy, from, to, weight);
}

// The pose advanced, and the highlight weight up 0.04 or down 0.02 a frame.
static void StepHighlight(SelectSlot &e, RpHAnimHierarchy *pose, float dt, int up)
{
    RpHAnimHierarchyAddAnimTime(pose, dt);
    // The limits keep the weight within 0 to 1. A full rise takes 25 frames and a full fall 50,
    // whatever the frame time.
    e.highlightWeight = up ? fminf(e.highlightWeight + 0.04f, 1.0f) : fmaxf(e.highlightWeight - 0.02f, 0.0f);
}

// The order of the cases sets their priority. A locked slot idles even when it is the choice, then
// comes the confirmed slot, then the one under the marker, and the rest sink back to idle.
static void SelectAnimateOnePlayer(CharacterSelectScene *scene, float dt)
{
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SelectSlot &e = scene->slots[s];
        if (SlotLocked(s)) {
            RpHAnimHierarchyAddAnimTime(e.idlePose, dt);
            RpHAnimHierarchyUpdateMatrices(e.idlePose);
            // Copies the idle pose straight across, leaving both blend weights out of it.
            RpHAnimHierarchyCopy(e.hierarchy, e.idlePose);
        } else if (s == scene->latched[0]) {
            RpHAnimHierarchyAddAnimTime(e.chosenPose, dt);
            // The highlight pose is no longer advanced here, so the figure moves from where that
            // animation stopped into the chosen one. This weight goes back to 0 through a reset.
            e.chosenWeight = fminf(e.chosenWeight + 0.04f, 1.0f);
            BlendPose(e, e.highlightPose, e.chosenPose, e.chosenWeight);
        } else if (s == scene->choices[0]) {
            // Restarts the highlight animation when the marker has just arrived at the slot;
            // without the comparison it would be rewound in each frame and stay at its start.
            if (scene->previousChoices[0] != scene->choices[0])
                RpHAnimHierarchySetCurrentAnimTime(e.highlightPose, 0.0f);
            StepHighlight(e, e.highlightPose, dt, 1);
            BlendPose(e, e.idlePose, e.highlightPose, e.highlightWeight);
        } else {
            // The highlight pose keeps its last time while its weight falls, so leaving a slot
            // does not make the figure jump.
            StepHighlight(e, e.idlePose, dt, 0);
            BlendPose(e, e.idlePose, e.highlightPose, e.highlightWeight);
        }
        RpHAnimHierarchyUpdateMatrices(e.hierarchy);
    }
}

// Follows player 0's latched slot and not the choices, so after a reset the figures idle until the
// confirm begins. The chosen animation and the locks play no part here.
static void SelectAnimateSeveralPlayers(CharacterSelectScene *scene, float dt)
{
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SelectSlot &e = scene->slots[s];
        int chosen = s == scene->latched[0];
        StepHighlight(e, chosen ? e.highlightPose : e.idlePose, dt, chosen);
        BlendPose(e, e.idlePose, e.highlightPose, e.highlightWeight);
        RpHAnimHierarchyUpdateMatrices(e.hierarchy);
    }
}

static void SelectUpdateMorphs(CharacterSelectScene *scene, float t)
{
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SelectSlot &e = scene->slots[s];
        RpMorphAtomicAddTime(e.blinkAtomic, FrameSeconds);
        const RpGeometry *g = e.chosenMorphAtomic->geometry;
        // The time is held at the end of the first step: with a duration of 0.5, a confirm time of
        // 0.8 still gives 0.5, so the face keeps its final shape. Without steps the duration is 0.
        float duration = g->numInterpolators > 0 ? g->interpolators[0].time : 0.0f;
        RpMorphAtomicSetTime(e.chosenMorphAtomic, s == scene->latched[0] ? fminf(t, duration) : 0.0f);
    }
}

// The unsigned product and the remainder keep the index inside the table whatever the frame count.
// A larger k runs through the table faster.
static float Sine(int k, int n) { return SineTable[((uint32_t)k * (uint32_t)n) % SINE_TABLE_SIZE]; }
static float Cosine(int k, int n) { return CosineTable[((uint32_t)k * (uint32_t)n) % SINE_TABLE_SIZE]; }

static void SelectPlaceMarkers(CharacterSelectScene *scene)
{
    int n = AnimFrameCount;
    // Each row holds the sway in x, the sway in z and the tilt in radians, where 0.174533 is 10
    // degrees and 0.349066 is 20. The differing factors keep the four markers from moving in step.
    float wobble[SELECT_PLAYERS][3] = {
        {0.02f * Sine(11, n), 0.01f * Cosine(13, n), 0.174533f * Sine(4, n)},
        {0.01f * Sine(9, n), 0.01f * Cosine(15, n), 0.349066f * Sine(5, n)},
        {0.01f * Sine(13, n), 0.02f * Cosine(15, n), 0.174533f * Cosine(4, n)},
        {0.02f * Sine(13, n), 0.02f * Cosine(9, n), 0.349066f * Cosine(5, n)}};
    float h = 0.7f;
    for (int p = 0; p < SELECT_PLAYERS; p++) {
        SelectPlayer &pl = scene->players[p];
        // The height carries over from player to player, so confirming spreads the markers apart:
        // at rest all four are at 0.7, and with the fade complete they stand at 0.95, 1.2, 1.45
        // and 1.7.
        h += 0.25f * SelectFadeComplement;
        RwV3d at = {0, 0, 0}, lift = {0.0f, h, 0.0f}, shift = {wobble[p][0], 0.0f, wobble[p][1]};
        RpSplineFindPosition(scene->spline, rpSPLINEPATHSMOOTH, scene->markerPositions[p], &at, nullptr);
        if (pl.markerFrame) {
            // The replace wipes last frame's place; combining with it instead would let the
            // offsets pile up.
            RwFrameTranslate(pl.markerFrame, &at, rwCOMBINEREPLACE);
            RwFrameTranslate(pl.markerFrame, &lift, rwCOMBINEPRECONCAT);
        }
        if (pl.haloFrame)
            RwFrameTranslate(pl.haloFrame, &shift, rwCOMBINEREPLACE);
        pl.wobbleAngle = wobble[p][2];
    }
}

static void SelectUpdateLights(CharacterSelectScene *scene)
{
    // Light 3 rises from 0 to 0.75 as the confirm proceeds while light 1 falls from 0.125 to 0, so
    // at rest the strong light is dark whatever level it was created with. Lights 0 and 2 keep
    // theirs.
    RwRGBAReal three = {0.75f * SelectFadeComplement, 0.75f * SelectFadeComplement, 0.75f * SelectFadeComplement,
                        SelectFadeComplement};
    RwRGBAReal one = {0.125f * SelectFade, 0.125f * SelectFade, 0.125f * SelectFade, SelectFade};
    if (scene->lights[3])
        RpLightSetColor(scene->lights[3], &three);
    if (scene->lights[1])
        RpLightSetColor(scene->lights[1], &one);
}

static void SelectUpdateCamera(CharacterSelectScene *scene, float t)
{
    // With several players the view is left as it is.
    if (scene->choosingPlayers > 1)
        return;
    ViewData *view = &Views[0];
    // Keeps the count inside the seven entries of the zoom table.
    int unlocked = UnlockedCharacterCount < 0 ? 0 : UnlockedCharacterCount > 6 ? 6 : UnlockedCharacterCount;
    scene->zoom = SelectZoomByUnlocked[unlocked];
    RwV3d target = RwFrameGetLTM(scene->targetFrame)->pos;
    VectorLerp(&view->position, &CameraPathFrom, &CameraPathTo, scene->markerPositions[0]);
    int latched = scene->latched[0];
    if (latched >= 0 && latched < SELECT_SLOTS) {
        const float *c = SlotCloseUps[latched];
        // Slides from the table's zoom to the slot's close-up. With six unlocked, slot 4 and a
        // fade of 0.5, (0.9 - 0.5) * 0.5 + 0.5 gives 0.7.
        scene->zoom = (scene->zoom - c[0]) * SelectFade + c[0];
        // The aim starts 0.55 above the path and sinks by the slot's drop: for slot 5 it ends 0.25
        // above.
        target.y += 0.55f - c[1] * SelectFadeComplement;
        target.x += c[2] * SelectFadeComplement;
    } else {
        if (t > 1.0f)
            scene->zoom = 0.75f;
        else if (t > 0.0f)
            scene->zoom = 0.75f - 0.25f * SelectFade;
        target.y += 0.55f;
    }
    // with nothing unlocked the table gives 0: the window keeps a size
    view->zoom = scene->zoom < 0.4f ? 0.4f : scene->zoom;
    CameraSetViewWindow(view);
    CameraUpdateFrame(view);
    SelectCameraTarget[0] = target.x, SelectCameraTarget[1] = target.y, SelectCameraTarget[2] = target.z;
    RwFrame *frame = view->camera ? RwCameraGetFrame(view->camera) : nullptr;
    // The position is written straight into the frame's matrix, which is relative to a parent if
    // there is one, so a camera attached to something else is left alone.
    if (frame && !RwFrameGetParent(frame)) {
        // the camera stands on its path whether or not the view follows a racer
        RwFrameGetMatrix(frame)->pos = view->position;
        FrameLookAt(frame, &target, &YAxis);
    }
}

// Switches drawing by flag, so the parts stay in the world and can be shown again without being
// added anew.
static void SetSlotVisible(SelectSlot &e, int visible)
{
    RpAtomic *atomics[3] = {e.bodyAtomic, e.chosenMorphAtomic, e.blinkAtomic};
    for (RpAtomic *a : atomics) {
        if (visible)
            a->flags |= rpATOMICRENDER;
        else
            a->flags &= ~(RwUInt32)rpATOMICRENDER;
    }
}

// Alpha stays at 255, so a fading figure goes to black and does not turn transparent.
static void SetSlotColour(SelectSlot &e, uint8_t level)
{
    uint8_t rgba[4] = {level, level, level, 255};
    AtomicSetMaterialColour(e.bodyAtomic, rgba);
    AtomicSetMaterialColour(e.chosenMorphAtomic, rgba);
    AtomicSetMaterialColour(e.blinkAtomic, rgba);
}

static void SetBackdropColour(CharacterSelectScene *scene, uint8_t level)
{
    RwRGBA colour = {level, level, level, 255};
    RpWorldForAllMaterials(scene->backdropWorld, MaterialSetColourCallback, &colour);
}

static void SelectUpdateColours(CharacterSelectScene *scene, float t)
{
    int chosen = scene->latched[0];
    for (int s = 0; s < SELECT_SLOTS; s++) {
        SelectSlot &e = scene->slots[s];
        // Restores visibility and colour in each frame of choosing, which undoes an earlier fade.
        // Locked figures are kept dark at 64.
        if (t == 0.0f) {
            SetSlotVisible(e, 1);
            SetSlotColour(e, SlotLocked(s) ? 64 : 255);
        } else if (s != chosen) {
            // The chosen slot is skipped and keeps the colour from before the confirm. At a fade
            // of 0.5 the others go to 127, or 32 if locked; past 1 they are hidden.
            if (t <= 1.0f)
                SetSlotColour(e, (uint8_t)((SlotLocked(s) ? 64.0f : 255.0f) * SelectFade));
            else
                SetSlotVisible(e, 0);
        }
    }
    if (t == 0.0f)
        SetBackdropColour(scene, 128);
    else if (t <= 1.0f)
        SetBackdropColour(scene, (uint8_t)(128.0f * SelectFade));
}

// The order of the calls carries the data: fades first, then marker positions, then what depends
// on them, with the target frame and the unlocked count set before the camera reads them.
void CharacterSelectUpdate(CharacterSelectScene *scene)
{
    if (!scene || !scene->backdropWorld)
        return;
    float t = SelectConfirmTime;
    SelectFade = Clamp01(1.0f - t);
    SelectFadeComplement = 1.0f - SelectFade;
    if (t != 0.0f) {
        // Repeated in each frame of the confirm, for all four players, so the characters follow
        // any change of choice made meanwhile. The clamp keeps the lookup in MenuCharacterOrder
        // inside its six slots.
        for (int p = 0; p < SELECT_PLAYERS; p++) {
            scene->latched[p] = ClampSlot(scene->choices[p]);
            PlayerCharacters[p] = MenuCharacterOrder[scene->latched[p]];
        }
    }
    // Starts the glow count afresh, so glows do not add up from frame to frame.
    GlowQuadCount = 0;
    AnimFrameCount++;
    if (SelectResetPending) {
        SelectResetPending = 0;
        // Puts the markers near their slots at once instead of letting them glide there: slot 2 of
        // 0 to 5 starts at 0.4.
        for (int p = 0; p < SELECT_PLAYERS; p++)
            scene->markerPositions[p] = (float)ClampSlot(scene->choices[p]) / 5.0f;
    }
    SelectMoveMarkers(scene);
    if (scene->choosingPlayers == 1)
        SelectAnimateOnePlayer(scene, FrameSeconds);
    else
        SelectAnimateSeveralPlayers(scene, FrameSeconds);
    SelectUpdateMorphs(scene, t);
    SelectPlaceMarkers(scene);
    SelectUpdateLights(scene);
    RwMatrix m;
    RwMatrixSetIdentity(&m);
    // Player 0's marker leads the camera's target along the path, so this has to come before
    // SelectUpdateCamera.
    RpSplineFindMatrix(scene->spline, rpSPLINEPATHSMOOTH, scene->markerPositions[0], &YAxis, &m);
    RwFrameTransform(scene->targetFrame, &m, rwCOMBINEREPLACE);
    UnlockedCharacterCount = CountUnlockedAnts();
    SelectUpdateCamera(scene, t);
    // Scatters small effects at random points around the stage while players are still choosing;
    // they stop once the confirm begins.
    if (t == 0.0f && RandomIntRange(0, 2) == 0) {
        RwV3d at;
        at.x = RandomFloatRange(-1.0f, 1.0f);
        at.y = RandomFloatRange(0.0f, 1.0f);
        at.z = RandomFloatRange(-1.0f, 1.0f);
        EffectsTriggerEffect(21, at, RandomFloatRange(0.01f, 0.02f), nullptr);
    }
    SelectUpdateColours(scene, t);
    // Done last, so that the next update can tell a new choice from an old one. Copied before the
    // animation step, the two would be equal there.
    memcpy(scene->previousChoices, scene->choices, sizeof(scene->choices));
}

// ---- drawing ----

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// Reorders red, green, blue, alpha bytes into the packed form the 2D vertices use: {10, 40, 5,
// 255} becomes 0xFF0A2805. The casts keep the shifts unsigned.
static RwUInt32 Argb(const uint8_t *rgba)
{
    return ((RwUInt32)rgba[3] << 24) | ((RwUInt32)rgba[0] << 16) | ((RwUInt32)rgba[1] << 8) | rgba[2];
}

// The full-screen "ifouter" fill that takes the backdrop's place once zoomed.
static void DrawSelectFill(float t)
{
    float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};   // top-left, bottom-left, bottom-right, top-right
    // Coordinates up to 3.75 repeat the texture across the screen, which needs the wrap addressing
    // set below.
    float uvs[4][2] = {{0, 0}, {0, 3.75f}, {3.75f, 3.75f}, {3.75f, 0}};
    // The fill appears over the second unit of confirm time: at 1.5 its alpha is 127, from 2 on
    // 255.
    uint8_t colour[4] = {10, 40, 5, (uint8_t)(255.0f * fminf(t - 1.0f, 1.0f))};
    RwIm2DVertex v[4];
    for (int i = 0; i < 4; i++) {
        float at[2];
        ScaleToScreen(at, corners[i]);
        v[i] = {at[0], at[1], RwIm2DGetNearScreenZ(), 1.0f, Argb(colour), uvs[i][0], uvs[i][1]};
    }
    // If the texture cannot be found, the fill is still drawn in its plain colour.
    RwTexture *texture = PermTexDictionary ? RwTexDictionaryFindNamedTexture(PermTexDictionary, "ifouter") : nullptr;
    RwInt32 cull = rwCULLMODECULLBACK;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)(texture ? RwTextureGetRaster(texture) : nullptr));
    SetState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSWRAP);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    SetState(rwRENDERSTATETEXTUREPERSPECTIVE, 0);
    // The fill covers the screen whatever the depth buffer holds and leaves no depth of its own to
    // hide the figures drawn later.
    SetState(rwRENDERSTATEZTESTENABLE, 0);
    SetState(rwRENDERSTATEZWRITEENABLE, 0);
    // the corners run counter-clockwise: drawn with culling off
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    RwImVertexIndex indices[6] = {0, 1, 2, 2, 3, 0};
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
    SetState(rwRENDERSTATECULLMODE, cull);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATETEXTUREPERSPECTIVE, 1);
}

static void DrawMarkerHalo(const CharacterSelectScene *scene, RwCamera *camera, const RwV3d *point,
                           const uint8_t *colour)
{
    RwTexture *texture = scene->textures ? RwTexDictionaryFindNamedTexture(scene->textures, "gnathalo") : nullptr;
    if (!texture)
        return;
    RwV3d v;
    // After this, x / z and y / z run from 0 to 1 across the view, so multiplying by the screen
    // size gives pixels.
    RwV3dTransformPoints(&v, point, 1, RwCameraGetViewMatrix(camera));
    // at or before the near plane the projection has no meaning
    if (!(v.z > camera->nearPlane))
        return;
    float nearZ = RwIm2DGetNearScreenZ(), farZ = RwIm2DGetFarScreenZ();
    float x = ScreenWidth * v.x / v.z, y = ScreenHeight * v.y / v.z;
    // Maps the distance to the screen's depth range with perspective, so figures can hide the
    // halo: at the near plane the product is 0, giving nearZ, and at the far plane it gives farZ.
    float depth = nearZ + (farZ - nearZ) / (camera->farPlane - camera->nearPlane) * (v.z - camera->nearPlane) *
                              (camera->farPlane / v.z);
    // The halo shrinks with distance, and the width serves both directions to keep it square. On a
    // screen 640 wide at distance 1.5 it is 128 pixels across, so half is 64.
    float half = 0.3f * ScreenWidth / v.z * 0.5f;
    RwUInt32 argb = Argb(colour);
    RwIm2DVertex quad[4] = {{x - half, y - half, depth, 1.0f / v.z, argb, 0, 0},
                            {x + half, y - half, depth, 1.0f / v.z, argb, 1, 0},
                            {x - half, y + half, depth, 1.0f / v.z, argb, 0, 1},
                            {x + half, y + half, depth, 1.0f / v.z, argb, 1, 1}};
    RwInt32 cull = rwCULLMODECULLBACK;
    RwRenderStateGet(rwRENDERSTATECULLMODE, &cull);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)RwTextureGetRaster(texture));
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    // Additive blending, so dark parts of the texture leave the picture unchanged.
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDONE);
    SetState(rwRENDERSTATEZWRITEENABLE, 0);
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, quad, 4);
    SetState(rwRENDERSTATECULLMODE, cull);
}

static void DrawSelectMarkers(CharacterSelectScene *scene, RwCamera *camera)
{
    // The count is stored unchecked by CharacterSelectSetActive, so it is limited here to the
    // players that exist.
    int players = scene->choosingPlayers < SELECT_PLAYERS ? scene->choosingPlayers : SELECT_PLAYERS;
    for (int p = 0; p < players; p++) {
        SelectPlayer &pl = scene->players[p];
        if (!pl.haloFrame)
            continue;
        RwV3d at = RwFrameGetLTM(pl.haloFrame)->pos;
        // A ready player's marker bobs when several play. The phase advances here and not in the
        // update, so its speed follows the number of renders. From 0 it takes 15 steps to reach
        // 120, a lift of 0.04.
        if (PlayerCount > 1 && PlayerReady[p]) {
            if (MarkerBobDirection[p] == 1) {
                MarkerBobPhase[p] = (int8_t)(MarkerBobPhase[p] - 8);
                if (MarkerBobPhase[p] <= -120)
                    MarkerBobDirection[p] = 0;
            } else {
                MarkerBobPhase[p] = (int8_t)(MarkerBobPhase[p] + 8);
                if (MarkerBobPhase[p] >= 120)
                    MarkerBobDirection[p] = 1;
            }
            at.y += (float)MarkerBobPhase[p] / 3000.0f;
        }
        DrawMarkerHalo(scene, camera, &at, pl.colour);
        // The halo leaves depth writes off and the blend additive, so both are set back before the
        // marker itself is drawn.
        SetState(rwRENDERSTATEZWRITEENABLE, 1);
        SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
        DrawColouredMarker(camera, Views[0].zoom, at, (uint32_t)(12 + p), pl.wobbleAngle, 0.08f);
    }
}

static void SetLampsFor(CharacterSelectScene *scene, int slot)
{
    // Called just before each figure is drawn, since the lamps belong to the whole world and would
    // otherwise light locked figures too. Lamps of players who are not choosing stay off.
    int lit = !SlotLocked(slot);
    for (int p = 0; p < SELECT_PLAYERS; p++)
        for (RpLight *lamp : scene->players[p].lamps) {
            if (!lamp)
                continue;
            // The flag is cleared first and added back where wanted, so the lamp's other flags
            // survive.
            RwUInt32 flags = RpLightGetFlags(lamp) & ~(RwUInt32)rpLIGHTLIGHTATOMICS;
            RpLightSetFlags(lamp, lit && p < scene->choosingPlayers ? flags | rpLIGHTLIGHTATOMICS : flags);
        }
}

static void SetSceneStates(void)
{
    // Set again in both passes, because the fill and the sprites change these states.
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
    SetState(rwRENDERSTATEFOGENABLE, 0);
}

void CharacterSelectRender(CharacterSelectScene *scene, RwCamera *camera)
{
    if (!scene || !scene->backdropWorld || !camera)
        return;
    float t = SelectConfirmTime;
    ResetSpriteBatch();
    // The camera is used with one world at a time, so it is added and removed around each pass,
    // and removed even if the update could not begin.
    RpWorldAddCamera(scene->backdropWorld, camera);
    if (RwCameraBeginUpdate(camera)) {
        if (t <= 1.0f) {
            SetSceneStates();
            RpWorldRender(scene->backdropWorld);
        } else {
            DrawSelectFill(t);
        }
        RwCameraEndUpdate(camera);
    }
    RpWorldRemoveCamera(scene->backdropWorld, camera);

    RpWorldAddCamera(scene->characterWorld, camera);
    if (RwCameraBeginUpdate(camera)) {
        SetSceneStates();
        for (int s = 0; s < SELECT_SLOTS; s++) {
            // A locked figure in slot 0 is left out entirely, while locked figures in other slots
            // are drawn dark.
            if (s == 0 && SlotLocked(0))
                continue;
            SetLampsFor(scene, s);
            SelectSlot &e = scene->slots[s];
            RpClumpRender(e.body);
            RpClumpRender(e.chosenMorph);
            RpClumpRender(e.blink);
        }
        // Effects, markers and glows come after the solid figures, so they blend over them and can
        // be hidden by their depth.
        EffectsSetUp();
        BatchEffectSprites(0, Views[0].zoom);
        DrawSelectMarkers(scene, camera);
        PowerDrawGlows();
        RwCameraEndUpdate(camera);
    }
    RpWorldRemoveCamera(scene->characterWorld, camera);
}
