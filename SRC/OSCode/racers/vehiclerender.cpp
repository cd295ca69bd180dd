// vehiclerender.cpp -- a racer drawn in a view: the course lights dimmed to
// the ground's shade, the colour mode, the parts the view shows, the kart's
// wheels, chassis, creature and wing, the ant riding or on foot at its level
// of detail, the shadows and light pools, the place icon; the silhouette
// camera; FrameLookAt. Every call leaves the lights, the tint and the depth
// states as it found them, whichever way it ends.
#include "vehiclerender.h"

#include <math.h>
#include <string.h>

#include "kit.h"
#include "antmodels.h"
#include "base/racers.h"
#include "shadows.h"
#include "views.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/positions.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/rendertools.h"

// Turns on the firefly lighting. While it is set, VehicleSetNormalColours greys each car by its
// distance to the nearest firefly, and VehicleRender draws a light pool under the racer's firefly
// in place of the kart's shadow.
int32_t GorgeNightRoute;
// A null entry means that racer has no firefly: NightRouteGrey skips it and VehicleRender draws no
// pool for it.
RwFrame *GorgeFireflyFrames[GORGE_RACERS];
ShadowRecord GorgeFireflyShadows[GORGE_RACERS];
// Darkness steps for GorgeShadeCar, where 0 leaves the colour alone and 8 or more gives black.
int32_t GorgeDarknessLevels[GORGE_RACERS];
int32_t GorgeCarLit[GORGE_RACERS];
// The carIsLit hook may be null; VehicleRender then marks every racer but 0 as unlit on the gorge
// route it checks for.
CarShadingHooks CarShading;

// Replaces the red, green and blue with a grey picked from the racer's darkness level and leaves
// alpha alone. Outside route 1 of course 7, or at level 0, the colour passes through untouched.
void GorgeShadeCar(uint8_t *rgba, int racer)
{
    if (!rgba || racer < 0 || racer >= GORGE_RACERS || !CurrentCourse || CurrentCourse->courseId != 7 ||
        CurrentCourse->route != 1)
        return;
    int level = GorgeDarknessLevels[racer];
    if (level == 0)
        return;
    // Each level takes off 32: level 3 gives 255 - 96 = 159, level 7 gives 31, and from 8 on the
    // sum would reach zero or less, so it is fixed at black.
    int grey = level >= 8 ? 0 : 255 - 32 * level;
    // Only a negative level gets here, for example -1 giving 287, which would wrap to 31 when cut
    // down to a byte.
    if (grey > 255)
        grey = 255;
    rgba[0] = rgba[1] = rgba[2] = (uint8_t)grey;
}

// PortraitCameraCreate sets this and PortraitTexture together and only when everything was made,
// so a camera here means there is a texture too. The texture holds one racer's silhouette at a
// time.
RwCamera *PortraitCamera;
RwTexture *PortraitTexture;
static RwTexture *PositionIconTexture;
// Remembers that the icon texture was searched for, so a failed search is not repeated for each
// icon.
static int32_t PositionIconLooked;

// Starting strengths given when the maps are enabled. VehicleRender follows at once with its own
// value taken from the ground's shade, so these two do not last in a normal draw.
static const float REFMAP_COEFFICIENT = 0.9f / 6.0f;
static const float REFTEX_COEFFICIENT = 0.8f / 6.0f;
static const uint8_t WHITE[4] = {255, 255, 255, 255};
static const uint8_t BLACK[4] = {0, 0, 0, 255};
static const uint8_t NIGHT_LOOK[4] = {48, 48, 80, 255};

// The render state call takes its value as a pointer, so plain numbers and raster pointers both
// travel through intptr_t here.
static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

static void DrawAtomic(RpAtomic *atomic)
{
    if (atomic)
        RpAtomicRender(atomic);
}

// Gives null for an index outside the racer table, which lets the colour and switch code run on a
// vehicle that has no matching ant.
static Ant *RacerAnt(int racer) { return racer >= 0 && racer < RACER_COUNT_MAX ? &Ants[racer] : nullptr; }

static AntModel *RacerAntModel(int racer)
{
    Ant *ant = RacerAnt(racer);
    return ant ? ant->model : nullptr;
}

// ---------------------------------------------------------------- switches

static void SetPartSwitches(Vehicle *vehicle, int racer, int on)
{
    vehicle->wingDraw = on;
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        wheel.draw = on;
    vehicle->chassisDraw = on;
    vehicle->creaturePart.draw = on;
    vehicle->chassisShadow.enabled = on;
    Ant *ant = RacerAnt(racer);
    if (!ant)
        return;
    // RenderAnt sets this switch again from the number of players, so the value given here does
    // not last through a draw of the ant.
    ant->shadow.enabled = on;
    // a model whose set-up failed is never drawn
    if (ant->model)
        ant->model->ready = on && AntModelComplete(ant->model);
}

void VehicleShowParts(Vehicle *vehicle, int racer) { SetPartSwitches(vehicle, racer, 1); }
void VehicleHideParts(Vehicle *vehicle, int racer) { SetPartSwitches(vehicle, racer, 0); }

static void HideKartParts(Vehicle *vehicle)
{
    vehicle->wingDraw = vehicle->chassisDraw = vehicle->creaturePart.draw = 0;
    vehicle->chassisShadow.enabled = 0;
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        wheel.draw = 0;
}

// VehicleRender and RenderAnt only ever raise these flags. Between two calls of this they
// therefore gather what was drawn in any of the views, and without it a part once drawn would
// count as drawn for good.
void RacersClearDrawnFlags(void)
{
    for (Vehicle &vehicle : Vehicles) {
        vehicle.wingDrawn = 0;
        vehicle.creaturePart.drawn = 0;
    }
    for (Ant &ant : Ants)
        if (ant.model)
            ant.model->animate = 0;
}

// ---------------------------------------------------------------- colours

// Each racer's parts are coloured every frame: the materials are set in a
// plain loop, in list order.
static void ColourAtomic(RpAtomic *atomic, const uint8_t *rgba, int textured)
{
    // Colour and flags are written into the geometry and its materials, not the atomic, so atomics
    // sharing a geometry change together. They also stay until the next colouring, which is why
    // every colour mode has to set the parts it relies on.
    RpGeometry *geometry = atomic ? atomic->geometry : nullptr;
    if (!geometry)
        return;
    RwRGBA colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
    RpMaterialList *list = &geometry->matList;
    for (RwInt32 i = 0; i < list->numMaterials; i++)
        MaterialSetColourCallback(list->materials[i], &colour);
    // Without the light and modulate flags the material colour set above would not take part in
    // the result, and tints and greys would not show.
    RwUInt32 flags = geometry->flags | rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR;
    // only a geometry with texture coordinates can be drawn textured
    if (textured && geometry->numTexCoordSets > 0)
        flags |= rpGEOMETRYTEXTURED;
    else
        flags &= ~(RwUInt32)rpGEOMETRYTEXTURED;
    geometry->flags = flags;
}

void AtomicSetMaterialColour(RpAtomic *atomic, const uint8_t *rgba) { ColourAtomic(atomic, rgba, 1); }
void AtomicSetFlatColour(RpAtomic *atomic, const uint8_t *rgba) { ColourAtomic(atomic, rgba, 0); }

static void ColourWheels(Vehicle *vehicle, const uint8_t *rgba, int textured)
{
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        ColourAtomic(wheel.atomic, rgba, textured);
}

static void ColourAntBody(AntModel *model, const uint8_t *rgba, int textured)
{
    if (model)
        for (RpAtomic *part : model->skinnedParts)
            ColourAtomic(part, rgba, textured);
}

// Gives 255 when there is no kart frame or no firefly at all. Otherwise the grey falls by 20 for
// each whole unit to the nearest firefly, whichever racer that firefly belongs to.
static int NightRouteGrey(Vehicle *vehicle)
{
    if (!vehicle->rootFrame)
        return 255;
    const RwV3d &p = RwFrameGetLTM(vehicle->rootFrame)->pos;
    // A negative value means no firefly has been found yet; real distances are never below zero.
    float nearest = -1.0f;
    for (RwFrame *firefly : GorgeFireflyFrames) {
        if (!firefly)
            continue;
        const RwV3d &f = RwFrameGetLTM(firefly)->pos;
        float d = sqrtf((p.x - f.x) * (p.x - f.x) + (p.y - f.y) * (p.y - f.y) + (p.z - f.z) * (p.z - f.z));
        if (nearest < 0.0f || d < nearest)
            nearest = d;
    }
    if (nearest < 0.0f)
        return 255;
    // The distance is cut to whole units first: 5.7 counts as 5 and gives 155, 12 gives 15, and 13
    // would give -5, which becomes 0.
    int grey = 255 - 20 * (int)nearest;
    return grey < 0 ? 0 : grey;
}

// Picks one colour for the whole racer in three steps, each overwriting the one before and not
// blending with it: the firefly grey, the gorge darkness, then the night look.
void VehicleSetNormalColours(Vehicle *vehicle, int racer)
{
    uint8_t c[4] = {255, 255, 255, 255};
    if (GorgeNightRoute)
        c[0] = c[1] = c[2] = (uint8_t)NightRouteGrey(vehicle);
    if (CurrentCourse && CurrentCourse->courseId == 7)
        GorgeShadeCar(c, racer);
    // Last of the three, so the night look wins over any grey worked out above.
    if (NightLookOption)
        memcpy(c, NIGHT_LOOK, 4);
    ColourAtomic(vehicle->creaturePart.atomic, c, 1);
    ColourAtomic(vehicle->chassisAtomic, c, 1);
    ColourWheels(vehicle, c, 1);
    // The wing takes the racer's colour but is translucent at alpha 96, except on the vehicle
    // types picked out below, which keep the full alpha.
    uint8_t wing[4] = {c[0], c[1], c[2], 96};
    int t = vehicle->vehicleType;
    if ((t >= 5 && t <= 8) || t == 13 || t == 14)
        wing[3] = c[3];
    ColourAtomic(vehicle->wingAtomic, wing, 1);
    AntModel *model = RacerAntModel(racer);
    ColourAntBody(model, c, 1);
    if (model) {
        // The alternates and the extra part skip the greys: they are white, or the night look,
        // even when the body beside them is darkened.
        const uint8_t *extra = NightLookOption ? NIGHT_LOOK : WHITE;
        ColourAtomic(model->altParts[0], extra, 1);
        ColourAtomic(model->altParts[1], extra, 1);
        ColourAtomic(model->extraPart, extra, 1);
    }
}

// One colour over the kart and its ant: the creature and chassis keep their
// textures, the wing, wheels and the ant's body take it textured or flat; the
// ant's parts beyond its body: 0 none, 1 the two alternates, 2 and the extra.
static void ColourRacer(Vehicle *vehicle, int racer, const uint8_t *rgba, int textured, int antParts)
{
    ColourAtomic(vehicle->creaturePart.atomic, rgba, 1);
    ColourAtomic(vehicle->chassisAtomic, rgba, 1);
    ColourAtomic(vehicle->wingAtomic, rgba, textured);
    ColourWheels(vehicle, rgba, textured);
    AntModel *model = RacerAntModel(racer);
    ColourAntBody(model, rgba, textured);
    if (model && antParts >= 1) {
        ColourAtomic(model->altParts[0], rgba, textured);
        ColourAtomic(model->altParts[1], rgba, textured);
    }
    if (model && antParts >= 2)
        ColourAtomic(model->extraPart, rgba, textured);
}

// Keeps the vehicle's tint but replaces its alpha with 128. The tint's own alpha still matters,
// since ChooseVisibleParts hides a ghost whose alpha is 0.
void VehicleSetGhostColours(Vehicle *vehicle, int racer)
{
    uint8_t c[4] = {vehicle->tint[0], vehicle->tint[1], vehicle->tint[2], 128};
    ColourRacer(vehicle, racer, c, 1, 2);
}

// Flat drawing drops the texture from the wing, wheels, ant body and alternates. The ant's extra
// part is not touched here and keeps its last colour.
void VehicleSetSilhouetteColours(Vehicle *vehicle, int racer) { ColourRacer(vehicle, racer, BLACK, 0, 1); }

void VehicleSetColour(Vehicle *vehicle, int racer, const uint8_t *rgba) { ColourRacer(vehicle, racer, rgba, 1, 0); }

// ---------------------------------------------------------------- reflections

// Which parts reflect, by vehicle type: wing 0 none, 1 "refmap", 2 "reftex".
struct EnvMapParts {
    int wing, body, wheels;
};

// Both the enabling and the coefficient code read this table, so a part never gets a strength
// without having been given a map. Types 7 and 8 alone take "reftex" on the wing, and types
// without a case reflect on body and wheels.
static EnvMapParts EnvMapPartsOf(int type)
{
    switch (type) {
    case 7: case 8: return {2, 1, 1};
    case 5: return {1, 1, 1};
    case 1: case 10: return {0, 0, 1};
    case 19: return {0, 1, 0};
    default: return {0, 1, 1};
    }
}

static Vehicle *RacerVehicle(int racer) { return racer >= 0 && racer < RACER_COUNT_MAX ? &Vehicles[racer] : nullptr; }

static void EnvMapAtomic(RpAtomic *atomic, RwTexture *texture, float coefficient)
{
    if (!atomic)
        return;
    EnvMapParams params = {coefficient, texture, 0};
    AtomicEnableEnvMap(atomic, &params);
}

// Adds maps only to the parts the table names for this type. Type 11 is left out here and in the
// two methods below, so its materials are never touched by the reflection code.
void VehicleEnableEnvMaps(int racer)
{
    Vehicle *vehicle = RacerVehicle(racer);
    if (!vehicle || vehicle->vehicleType == 11)
        return;
    RwTexture *refmap = RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap");
    if (!refmap)
        DebugPrintf("VEHICLE ERROR: no refmap texture in permdic\n");
    EnvMapParts parts = EnvMapPartsOf(vehicle->vehicleType);
    // This texture comes from the vehicle's own dictionary, while "refmap" is shared by all racers
    // through the permanent one.
    if (parts.wing == 2)
        EnvMapAtomic(vehicle->wingAtomic, RwTexDictionaryFindNamedTexture(vehicle->textureDictionary, "reftex"),
                     REFTEX_COEFFICIENT);
    else if (parts.wing == 1)
        EnvMapAtomic(vehicle->wingAtomic, refmap, REFMAP_COEFFICIENT);
    if (parts.body) {
        EnvMapAtomic(vehicle->chassisAtomic, refmap, REFMAP_COEFFICIENT);
        EnvMapAtomic(vehicle->creaturePart.atomic, refmap, REFMAP_COEFFICIENT);
    }
    if (parts.wheels)
        for (VehicleWheelPart &wheel : vehicle->wheelParts)
            EnvMapAtomic(wheel.atomic, refmap, REFMAP_COEFFICIENT);
}

// Takes the map off every part without asking the table. VehicleRender calls it for the blinking
// and fading modes, and VehicleEnableEnvMaps puts the maps back on the next normal draw.
void VehicleDisableEnvMaps(int racer)
{
    Vehicle *vehicle = RacerVehicle(racer);
    if (!vehicle || vehicle->vehicleType == 11)
        return;
    AtomicDisableEnvMap(vehicle->wingAtomic, nullptr);
    AtomicDisableEnvMap(vehicle->chassisAtomic, nullptr);
    AtomicDisableEnvMap(vehicle->creaturePart.atomic, nullptr);
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        AtomicDisableEnvMap(wheel.atomic, nullptr);
}

void VehiclePairDisableEnvMaps(void)
{
    VehicleDisableEnvMaps(1);
    VehicleDisableEnvMaps(2);
}

// Changes the strength on the same parts VehicleEnableEnvMaps gave a map, so that call has to come
// first.
void VehicleSetEnvMapCoefficient(int racer, float coefficient)
{
    Vehicle *vehicle = RacerVehicle(racer);
    if (!vehicle || vehicle->vehicleType == 11)
        return;
    EnvMapParts parts = EnvMapPartsOf(vehicle->vehicleType);
    if (parts.wing)
        AtomicSetEnvMapCoefficient(vehicle->wingAtomic, coefficient);
    if (parts.body) {
        AtomicSetEnvMapCoefficient(vehicle->chassisAtomic, coefficient);
        AtomicSetEnvMapCoefficient(vehicle->creaturePart.atomic, coefficient);
    }
    if (parts.wheels)
        for (VehicleWheelPart &wheel : vehicle->wheelParts)
            AtomicSetEnvMapCoefficient(wheel.atomic, coefficient);
}

// ---------------------------------------------------------------- lights

struct SavedLights {
    RwRGBAReal colours[COURSE_MAX_LIGHTS];
};

// Saves each light's colour and then scales it by the racer's shade, so everything drawn until
// RestoreCourseLights is lit as the ground is. The two must be paired within one draw, with no
// return between them, or the next racer would start from dimmed lights.
static void DimCourseLights(int racer, SavedLights *saved)
{
    // Shade can only darken. A value above 1, such as 1.3, is taken as 1 and leaves the light as
    // it was.
    float s = RacerShade[racer] < 1.0f ? RacerShade[racer] : 1.0f;
    for (int i = 0; i < COURSE_MAX_LIGHTS; i++) {
        RpLight *light = CurrentCourse ? CurrentCourse->lights[i] : nullptr;
        if (!light)
            continue;
        // The colour is copied by value because the light itself is changed a few lines on. Empty
        // slots leave their entry unset, and the restore skips the same slots.
        saved->colours[i] = *RpLightGetColor(light);
        RwRGBAReal c = saved->colours[i];
        // The night look uses one fixed colour for every light and ignores the shade.
        if (NightLookOption)
            c = {0.1f, 0.1f, 0.5f, 1.0f};
        else
            c = {c.red * s, c.green * s, c.blue * s, c.alpha * s};
        RpLightSetColor(light, &c);
    }
}

// In reverse, so a light held in two slots ends with its first colour.
static void RestoreCourseLights(const SavedLights *saved)
{
    // Say a shared light starts at 0.8 with shade 0.5: the first slot saves 0.8, the second saves
    // 0.4. Going backwards writes 0.4 and then 0.8; going forwards would leave it at 0.4.
    for (int i = COURSE_MAX_LIGHTS - 1; i >= 0; i--) {
        RpLight *light = CurrentCourse ? CurrentCourse->lights[i] : nullptr;
        if (light)
            RpLightSetColor(light, &saved->colours[i]);
    }
}

// ---------------------------------------------------------------- visibility

static int InLineUp(void) { return MainState == MAIN_LINE_UP; }

// Sets every draw switch for this racer in view v. The steps run from general to special and later
// ones overwrite earlier ones, so their order is part of the result. RenderAnt and the drawing
// steps of VehicleRender then read the switches.
static void ChooseVisibleParts(Vehicle *vehicle, Ant *ant, int n, int v)
{
    const ViewData &view = Views[v];
    if (!vehicle->viewVisibility[v]) {
        VehicleHideParts(vehicle, n);
    } else {
        VehicleShowParts(vehicle, n);
        // Mode 2 counts as the driver's view only while neither the reverse camera nor the
        // pull-back is active; otherwise the kart is shown whole. The index test comes first
        // because racers past CONTROL_RECORD_COUNT have no control record to read.
        if (view.followedRacer == n && view.mode == 2 && !(n < CONTROL_RECORD_COUNT && ControlRecords[n].reverseCamera) &&
            !(view.pullBackTimer > 0.0f)) {
            // the driver's own view: its seat, front wheels and ant
            vehicle->wheelParts[2].draw = vehicle->wheelParts[3].draw = 0;
            vehicle->chassisShadow.enabled = 0;
            // The creature stays in this view for types 4 and 5 only, and the wing for type 4
            // only.
            if (vehicle->vehicleType != 4 && vehicle->vehicleType != 5)
                vehicle->creaturePart.draw = 0;
            if (vehicle->vehicleType != 4)
                vehicle->wingDraw = 0;
        } else if (view.followedRacer == n && view.mode == 3) {
            VehicleHideParts(vehicle, n);
        }
    }
    // The shadow switch also gates the firefly's light pool in VehicleRender, so racer 0 keeps it
    // here even in a view that hid its kart. The steps below can still turn it off.
    if (CurrentCourse && CurrentCourse->courseId == 7 && CurrentCourse->route == 0 && n == 0)
        vehicle->chassisShadow.enabled = 1;
    // Hides the racer across the join of the two reset states: in state 1 from frame 16 on, and in
    // state 2 up to and including frame 16.
    if ((vehicle->resetState == 1 && vehicle->resetFrame > 15) || (vehicle->resetState == 2 && vehicle->resetFrame < 17))
        VehicleHideParts(vehicle, n);
    // Comes after the view and reset steps so that the line-up and full-screen menus show the
    // racer whatever those decided.
    if (InLineUp() || FullScreenMenuShown)
        VehicleShowParts(vehicle, n);
    int t = vehicle->vehicleType;
    // Some types are drawn from fewer parts: 6 to 8 as the wing alone, 11 to 14 as wing and
    // creature, 21 without a wing. The values are set outright, so they replace what the steps
    // above chose for these parts.
    if (t >= 6 && t <= 8) {
        vehicle->creaturePart.draw = vehicle->chassisDraw = 0;
        for (VehicleWheelPart &wheel : vehicle->wheelParts)
            wheel.draw = 0;
        vehicle->wingDraw = 1;
    } else if (t >= 11 && t <= 14) {
        vehicle->chassisDraw = 0;
        for (VehicleWheelPart &wheel : vehicle->wheelParts)
            wheel.draw = 0;
        vehicle->wingDraw = vehicle->creaturePart.draw = 1;
    } else if (t == 21) {
        vehicle->wingDraw = 0;
    }
    // With the ant on foot the kart's switches no longer speak for it. Its readiness is worked out
    // anew from its own visibility in this view and its own reset state, of which only 0 and 10
    // are drawn.
    if (!ant->inVehicle) {
        HideKartParts(vehicle);
        if (ant->model)
            ant->model->ready = ant->viewVisibility[v] && (ant->resetState == 0 || ant->resetState == 10) &&
                                AntModelComplete(ant->model);
    }
    // a tinted ghost without alpha (a silhouette has no tint of its own)
    if (vehicle->ghostFlag == 1 && vehicle->tint[3] == 0)
        VehicleHideParts(vehicle, n);
}

// ---------------------------------------------------------------- the ant

static int PositionIconGameType(void)
{
    static const int32_t types[] = {11, 29, 31, 49, 51, 69, 71, 89};
    for (int32_t t : types)
        if (GameType == t)
            return 1;
    return 0;
}

// The ant's shadow with the texture given (its own when none; the silhouette
// in the on-foot races), gathered a little over its feet.
static void AntShadow(Ant *ant, int n, RwTexture *texture, float fade, float scale)
{
    if (!ant->model || !ant->model->rootFrame)
        return;
    const RwV3d &p = AntCurrentPose(ant)->pos;
    // The record's texture is swapped only for this one draw and put back at the end, so the ant's
    // own texture is not lost.
    RwTexture *own = ant->shadow.texture;
    ant->shadow.texture = OnFootRaceMode ? PortraitTexture : texture ? texture : own;
    ShadowGatherTriangles(&ant->shadow, p.x, p.y + 0.1f, p.z);
    ShadowRenderIfVisible(&ant->shadow, ant->model->rootFrame, fade, 0.5f, 0.5f, scale, 0.04f, RacerShade[n]);
    ant->shadow.texture = own;
}

// Draws the ant and its shadow and picks the level of detail from d: below 3 part 0, below 30 part
// 1, beyond that the alternate. An ant that is not ready gets nothing, not even a place icon.
static void RenderAnt(Vehicle *vehicle, Ant *ant, int n, int v, float blink)
{
    AntModel *model = ant->model;
    if (!model || !model->ready)
        return;
    const ViewData &view = Views[v];
    int tv = view.mode == 5;
    // Ant shadows are dropped with three or more players. The line overrides whatever
    // SetPartSwitches chose.
    ant->shadow.enabled = PlayerCount < 3;
    int shadowDrawn = 0;
    if (!ant->inVehicle && ant->mode == 1) {
        // the simple control: always at full detail, with its body
        model->animate = 1;
        float d = ant->viewDistance[v] * view.zoom / 1.6f;
        if (ant->shadow.enabled && d < 6.0f)
            AntShadow(ant, n, RwTexDictionaryFindNamedTexture(PermTexDictionary, "shadow"), d, 1.0f);
        AntModelRenderPart(model, 0);
    } else {
        // A riding ant's distance is not measured. Its remaining grace seconds stand in for d, so
        // outside a reset it is 0 and the ant gets full detail.
        float d = blink;
        if (!ant->inVehicle) {
            // 0.625 is 1 / 1.6, the same scale as in the simple control. At zoom 1, an ant 8 units
            // off gives d = 5: near enough for a shadow, but drawn with part 1.
            d = ant->viewDistance[v] * view.zoom * 0.625f;
            if (ant->shadow.enabled && (d < 6.0f || tv)) {
                RwTexture *texture = RwTexDictionaryFindNamedTexture(vehicle->textureDictionary, "shadow");
                AntShadow(ant, n, texture, tv ? 0.0f : d, 0.5f);
                shadowDrawn = 1;
            }
        }
        // In view mode 5 a walking ant with its shadow on is drawn in full detail at any distance,
        // and its shadow does not fade.
        if (tv && shadowDrawn)
            d = 0.0f;
        if (InLineUp() || d < 3.0f) {
            model->animate = 1;
            AntModelRenderPart(model, 0);
        } else if (d < 30.0f) {
            model->animate = 1;
            AntModelRenderPart(model, 1);
        } else {
            // With a single view the far alternate does not ask for animation. With several,
            // another view may show the same model close up, so the request is made here too.
            if (ViewCount > 1)
                model->animate = 1;
            AntModelRenderAlt(model, ant->inVehicle ? 1 : 0);
        }
    }
    if (PositionIconsOn[v] && PositionIconGameType() && view.mode < 3)
        DrawPositionIcon(ant, view.camera);
}

// ---------------------------------------------------------------- the racer

void VehicleRender(Vehicle *vehicle, int racer, int view)
{
    if (!vehicle || racer < 0 || racer >= RACER_COUNT_MAX || view < 0 || view >= VIEW_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    // The first two types stand for no usable kart, and a kart without its chassis atomic is
    // treated the same. The ant may still be drawn when it is on foot.
    int kart = vehicle->vehicleType != VEHICLE_NONE && vehicle->vehicleType != VEHICLE_REBUILD &&
               vehicle->chassisAtomic;
    // nothing to draw: no kart under a riding ant, and no ant
    if (ant->inVehicle ? !kart : !ant->model)
        return;

    // on the gorge's night route racer 0's car is lit; the script says for the others
    int nightGorge = CurrentCourse && CurrentCourse->courseId == 7 && CurrentCourse->route == 0;
    GorgeCarLit[racer] = !nightGorge ? 0 : racer == 0 ? 1 : CarShading.carIsLit ? CarShading.carIsLit(racer) : 0;

    // 1. the lights take the ground's shade
    SavedLights lights;
    // From here to the end there is no early return, because the lights, tint and depth states
    // must be put back in the last step.
    DimCourseLights(racer, &lights);

    // 2-3. the colour mode
    float blink = ant->inVehicle ? vehicle->resetGraceSeconds : ant->resetGraceSeconds;
    // The blink below writes over the vehicle's tint, so the real one is kept here and copied back
    // at the end.
    uint8_t tint[4];
    memcpy(tint, vehicle->tint, 4);
    int culled = 0;
    // The modes are tried in this order and the first match wins: a grace period beats a ghost, a
    // silhouette and the reset fade alike.
    if (blink != 0.0f) {
        VehicleDisableEnvMaps(racer);
        // Makes a triangle wave 32 frames long that climbs from 0 to 15 and falls back: frame 20
        // gives 31 - 20 = 11.
        int w = AnimFrameCount % 32;
        // The remainder of a negative count is negative in C++, and would otherwise give a
        // negative brightness.
        if (w < 0)
            w += 32;
        if (w > 15)
            w = 31 - w;
        // All four bytes get the same value, from 0 to 240; w = 11 gives 176. Alpha goes along
        // with it, so a ghost with flag 1 is hidden outright in the two frames of each cycle where
        // w is 0.
        memset(vehicle->tint, 16 * w, 4);
        // The pulsing ghost look lasts until one second of grace is left. The last second shows
        // normal colours, still without reflections.
        if (blink >= 1.0f)
            VehicleSetGhostColours(vehicle, racer);
        else
            VehicleSetNormalColours(vehicle, racer);
        culled = 1;
    } else if (vehicle->ghostFlag == 1) {
        VehicleSetGhostColours(vehicle, racer);
        culled = 1;
    } else if (vehicle->ghostFlag == 2) {
        VehicleSetSilhouetteColours(vehicle, racer);
    } else if (vehicle->resetState == 10) {
        VehicleDisableEnvMaps(racer);
        // The reset frame serves as the alpha, held to 0 to 255, so the racer becomes fully opaque
        // at frame 255.
        uint8_t fade[4] = {255, 255, 255, (uint8_t)(vehicle->resetFrame < 0 ? 0 : vehicle->resetFrame > 255 ? 255 : vehicle->resetFrame)};
        VehicleSetColour(vehicle, racer, fade);
    } else {
        VehicleEnableEnvMaps(racer);
        // Replaces the starting strength just set: a shade of 0.5 gives 0.1, so reflections weaken
        // on dark ground along with the lights.
        VehicleSetEnvMapCoefficient(racer, RacerShade[racer] * 0.2f);
        VehicleSetNormalColours(vehicle, racer);
    }
    // Culling back faces keeps a translucent racer's far side from showing through its near side.
    // It is switched off again before the wing, which is drawn from both sides.
    if (culled)
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);

    // 4. what this view shows
    ChooseVisibleParts(vehicle, ant, racer, view);
    // Has to follow ChooseVisibleParts, which may have switched on parts of a kart that is not
    // there.
    if (!kart)
        HideKartParts(vehicle);

    // 5. a black silhouette neither tests nor writes depth
    int silhouette = vehicle->ghostFlag == 2;
    if (silhouette) {
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        SetState(rwRENDERSTATEZWRITEENABLE, 0);
    }

    // 6. wheels and chassis
    for (VehicleWheelPart &wheel : vehicle->wheelParts)
        if (wheel.draw)
            DrawAtomic(wheel.atomic);
    if (vehicle->chassisDraw)
        DrawAtomic(vehicle->chassisAtomic);

    // 7-8. the ant, and in the simple control its body
    if (FullScreenMenuShown && ant->model)
        ant->model->ready = 0;
    RenderAnt(vehicle, ant, racer, view, blink);
    if (!ant->inVehicle && ant->mode == 1)
        AntModelRenderBody(ant->model);

    // 9. the creature, with its own shadow once it has left the kart
    VehicleCreaturePart *creature = &vehicle->creaturePart;
    // A creature that has come loose is drawn together with the wing even where ChooseVisibleParts
    // hid them, so this must stay after that call.
    if (kart && !creature->attached) {
        creature->draw = 1;
        vehicle->wingDraw = 1;
    }
    if (creature->draw && creature->atomic) {
        creature->drawn = 1;
        if (!creature->attached) {
            RwFrame *frame = RpAtomicGetFrame(creature->atomic);
            if (frame) {
                const RwMatrix *m = RwFrameGetLTM(frame);
                ShadowGatherTriangles(&vehicle->creatureShadow, m->pos.x, m->pos.y, m->pos.z);
                ShadowRender(&vehicle->creatureShadow, frame, 1.0f, 0.5f, 0.7f, 0.5f, 0.1f);
            }
        }
        DrawAtomic(creature->atomic);
    }

    // 10.
    if (culled)
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);

    // 11. the wing: translucent on all but the winged insects
    if (vehicle->wingDraw && vehicle->wingAtomic) {
        vehicle->wingDrawn = 1;
        int winged = vehicle->vehicleType >= 5 && vehicle->vehicleType <= 8;
        // A translucent wing writes no depth, so things drawn later behind it are not cut away by
        // it. Types 5 to 8 do write it.
        SetState(rwRENDERSTATEZWRITEENABLE, winged);
        DrawAtomic(vehicle->wingAtomic);
        // Goes back to the state the silhouette step chose, not simply to on.
        SetState(rwRENDERSTATEZWRITEENABLE, !silhouette);
    }

    // 12. the kart's shadow; its gathering is also the kart's ground probe
    int shadowOn = kart && vehicle->chassisShadow.enabled && !silhouette &&
                   !(PlayerCount > 2 && ant->inVehicle && vehicle->vehicleClass >= 128.0f);
    // The grace seconds also serve as the shadow's fade value, and from 12.75 up nothing is
    // gathered or drawn.
    if (shadowOn && blink < 12.75f && vehicle->rootFrame) {
        const RwMatrix *m = RwFrameGetLTM(vehicle->rootFrame);
        if (!GorgeNightRoute) {
            ShadowRecord *shadow = &vehicle->chassisShadow;
            ShadowGatherTriangles(shadow, m->pos.x, m->pos.y, m->pos.z);
            // Uses the triangles just gathered, so it cannot come before the gathering.
            if (vehicle->vehicleClass < 128.0f)
                ShadowProbeAbove(shadow, m->pos.x, m->pos.y, m->pos.z);
            RwTexture *own = shadow->texture;
            float centre = 0.7f, scale = 0.5f;
            // On-foot races borrow the silhouette texture for this shadow, with its own centre and
            // size. The record's texture goes back after the draw.
            if (OnFootRaceMode) {
                shadow->texture = PortraitTexture;
                centre = 0.5f;
                scale = 0.35f;
            }
            ShadowRenderIfVisible(shadow, vehicle->rootFrame, blink, 0.5f, centre, scale, 0.1f, RacerShade[racer]);
            shadow->texture = own;
        } else if (RwFrame *firefly = GorgeFireflyFrames[racer]) {
            const RwV3d &f = RwFrameGetLTM(firefly)->pos;
            ShadowRecord *pool = &GorgeFireflyShadows[racer];
            // The gathering point is one unit above the firefly, not at the kart, so the pool
            // follows the firefly.
            ShadowGatherTriangles(pool, f.x, f.y + 1.0f, f.z);
            // ShadowRender takes no racer argument, so the pool's racer has to be named just
            // before it.
            ShadowSetLightPoolRacer(racer);
            ShadowRender(pool, firefly, blink, 0.5f, 0.5f, 0.1f, 0.1f);
        }
    }

    // 13. the lights, the tint and the depth states back as they were: a
    // silhouette would leave depth testing off for every racer after it
    RestoreCourseLights(&lights);
    memcpy(vehicle->tint, tint, 4);
    // These are fixed values, not saved ones. A caller that had turned depth off, as
    // PortraitCameraRenderVehicle does, finds it on again after this call.
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
}

// ---------------------------------------------------------------- place icons

void DrawPositionIcon(Ant *ant, RwCamera *camera)
{
    if (!ant || !camera || !ant->model || !ant->model->rootFrame || !camera->frameBuffer)
        return;
    int place = RacerPosition(ant);
    // Only the first three places, 0 to 2, get an icon, which also keeps the index into the three
    // colours below in range.
    if (place < 0 || place > 2)
        return;
    if (!PositionIconLooked) {
        PositionIconTexture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "1to4");
        PositionIconLooked = 1;
    }
    RwV3d p = RwFrameGetLTM(ant->model->rootFrame)->pos;
    p.y += 0.75f;
    RwV3d c;
    // Takes the point into camera space, where z is the depth and x / z and y / z run from 0 to 1
    // across the picture.
    RwV3dTransformPoints(&c, &p, 1, RwCameraGetViewMatrix(camera));
    float nearPlane = camera->nearPlane, farPlane = camera->farPlane;
    // Beyond hiding far icons, this keeps a zero or negative depth out of the divisions below.
    // Written as a negated test, it also turns away a depth that is not a number.
    if (!(c.z > nearPlane && c.z < farPlane))
        return;
    // For example, c.x = 2 at c.z = 4 on a buffer 640 wide lands at 320. This is the bottom middle
    // of the icon, which reaches 20 pixels to each side and 30 up, whatever the distance.
    float x = camera->frameBuffer->width * c.x / c.z, y = camera->frameBuffer->height * c.y / c.z;
    float nearZ = RwIm2DGetNearScreenZ(), farZ = RwIm2DGetFarScreenZ();
    // Gives nearZ at the near plane and farZ at the far plane, curved as perspective depth is.
    // With planes at 1 and 101, a depth of 2 is already about halfway (0.505), so the icon sorts
    // correctly against the scene.
    float z = nearZ + (farZ - nearZ) * farPlane * (c.z - nearPlane) / (c.z * (farPlane - nearPlane));
    static const RwUInt32 colours[3] = {0x60FF0000u, 0x6000FF00u, 0x600000FFu};
    // The texture holds four icons side by side, each a quarter wide: place 1 uses 0.25 to 0.5.
    float u0 = place * 0.25f, u1 = u0 + 0.25f;
    // top-left, bottom-left, bottom-right, top-right: (0, 2, 1) and (0, 3, 2) face the viewer
    const float corners[4][4] = {{x - 20, y - 30, u0, 0}, {x - 20, y, u0, 1}, {x + 20, y, u1, 1}, {x + 20, y - 30, u1, 0}};
    RwIm2DVertex quad[4];
    for (int k = 0; k < 4; k++)
        quad[k] = {corners[k][0], corners[k][1], z, 1.0f / c.z, colours[place], corners[k][2], corners[k][3]};
    static RwImVertexIndex indices[6] = {0, 2, 1, 0, 3, 2};
    SetState(rwRENDERSTATETEXTUREPERSPECTIVE, 0);
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEFLAT);
    SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    SetState(rwRENDERSTATEFOGENABLE, 0);
    // The address mode is read before it is changed so that it can be put back; wrap stands in if
    // the read fails.
    RwInt32 address = rwTEXTUREADDRESSWRAP;
    RwRenderStateGet(rwRENDERSTATETEXTUREADDRESS, &address);
    // Clamping stops filtering at the texture's edges, such as the left side of place 0, from
    // picking up texels from the opposite edge.
    SetState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSCLAMP);
    SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)(PositionIconTexture ? RwTextureGetRaster(PositionIconTexture) : nullptr));
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, quad, 4, indices, 6);
    SetState(rwRENDERSTATETEXTUREADDRESS, address);
    // Fog was switched off for the icon and comes back only if the course uses it.
    if (FogEnabled)
        SetCourseFogStates(camera);
    SetState(rwRENDERSTATETEXTUREPERSPECTIVE, 1);
    SetState(rwRENDERSTATESHADEMODE, rwSHADEMODEGOURAUD);
}

// ---------------------------------------------------------------- silhouettes

int PortraitCameraCreate(void)
{
    // A second call is harmless: it keeps the existing camera and reports success.
    if (PortraitCamera)
        return 1;
    RwRaster *raster = RwRasterCreate(PORTRAIT_SIZE, PORTRAIT_SIZE, 0, rwRASTERTYPECAMERATEXTURE);
    RwRaster *depth = raster ? RwRasterCreate(PORTRAIT_SIZE, PORTRAIT_SIZE, 0, rwRASTERTYPEZBUFFER) : nullptr;
    RwFrame *frame = depth ? RwFrameCreate() : nullptr;
    RwCamera *camera = frame ? RwCameraCreate() : nullptr;
    RwTexture *texture = camera ? RwTextureCreate(raster) : nullptr;
    // Each object above is made only if the one before it succeeded, so one missing texture means
    // something in the chain failed. What was made is then destroyed in reverse order, and the
    // globals stay null.
    if (!texture) {
        if (camera)
            RwCameraDestroy(camera);
        if (frame)
            RwFrameDestroy(frame);
        if (depth)
            RwRasterDestroy(depth);
        if (raster)
            RwRasterDestroy(raster);
        return 0;
    }
    RwCameraSetFrame(camera, frame);
    RwCameraSetRaster(camera, raster);
    RwCameraSetZRaster(camera, depth);
    // A parallel projection gives the silhouette the same size whatever the camera's distance, as
    // a shadow needs.
    RwCameraSetProjection(camera, rwPARALLEL);
    RwCameraSetNearClipPlane(camera, 0.1f);
    RwCameraSetFarClipPlane(camera, 25.0f);
    RwTextureSetFilterMode(texture, rwFILTERLINEAR);
    PortraitCamera = camera;
    PortraitTexture = texture;
    return 1;
}

void PortraitCameraDestroy(void)
{
    if (!PortraitCamera)
        return;
    // The frame and depth raster are fetched before they are detached, since afterwards the camera
    // no longer leads to them.
    RwFrame *frame = RwCameraGetFrame(PortraitCamera);
    RwRaster *depth = PortraitCamera->zBuffer;
    RwCameraSetFrame(PortraitCamera, nullptr);
    RwCameraSetRaster(PortraitCamera, nullptr);
    RwCameraSetZRaster(PortraitCamera, nullptr);
    RwCameraDestroy(PortraitCamera);
    if (frame)
        RwFrameDestroy(frame);
    if (depth)
        RwRasterDestroy(depth);
    RwTextureDestroy(PortraitTexture);   // and its raster
    PortraitCamera = nullptr;
    PortraitTexture = nullptr;
}

// Places the camera above and to one side of the racer, looking at the target frame's origin. An
// ant on foot gets a smaller window and a lower camera than a kart.
void PortraitCameraPosition(int racer)
{
    if (!PortraitCamera || racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    int onFoot = !ant->inVehicle;
    RwFrame *target = onFoot ? (ant->model ? ant->model->rootFrame : nullptr) : Vehicles[racer].rootFrame;
    RwFrame *frame = RwCameraGetFrame(PortraitCamera);
    if (!target || !frame)
        return;
    float window = onFoot ? 1.0f : 1.5f, height = onFoot ? 1.5f : 11.2f, tilt = onFoot ? 30.0f : 45.0f;
    RwV2d viewWindow = {window, window};
    RwCameraSetViewWindow(PortraitCamera, &viewWindow);
    RwV3d xAxis = {1, 0, 0}, lift = {0, height, 0};
    // Starts afresh, so nothing is left of the last racer's placement. The turn points the camera
    // straight down, and the lift then raises it above the origin.
    RwFrameRotate(frame, &xAxis, 90.0f, rwCOMBINEREPLACE);
    RwFrameTranslate(frame, &lift, rwCOMBINEPOSTCONCAT);
    RwV3d up = RwFrameGetMatrix(frame)->up;
    // Turning after the lift swings the camera on an arc while it still faces the origin. For a
    // kart, 11.2 up at 45 degrees becomes about 7.9 up and 7.9 sideways. The move to the racer
    // must come last, or the arc would be around the wrong point.
    RwFrameRotate(frame, &up, tilt, rwCOMBINEPOSTCONCAT);
    RwV3d position = RwFrameGetLTM(target)->pos;
    RwFrameTranslate(frame, &position, rwCOMBINEPOSTCONCAT);
}

// Draws one racer into PortraitTexture, replacing the picture of the racer before. It opens its
// own camera update, so it must run outside any other camera's update.
void PortraitCameraRenderVehicle(int racer, int view)
{
    if (!PortraitCamera || racer < 0 || racer >= RACER_COUNT_MAX || view < 0 || view >= VIEW_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    AntModel *model = ant->model;
    ColourAntBody(model, BLACK, 1);
    if (model)
        ColourAtomic(model->extraPart, BLACK, 1);
    // Alpha is cleared to 0 as well, so only the racer's own pixels are left solid in the texture.
    RwRGBA clear = {0, 0, 0, 0};
    RwCameraClear(PortraitCamera, &clear, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    RpWorld *world = CurrentCourse ? CurrentCourse->world : nullptr;
    if (world)
        RpWorldAddCamera(world, PortraitCamera);
    if (RwCameraBeginUpdate(PortraitCamera)) {
        SetState(rwRENDERSTATEZTESTENABLE, 0);
        SetState(rwRENDERSTATEZWRITEENABLE, 0);
        if (!ant->inVehicle) {
            if (ant->viewVisibility[view]) {
                AntModelRenderPart(model, 1);
                if (ant->mode == 1)
                    AntModelRenderBody(model);
            }
        } else {
            Vehicle *vehicle = &Vehicles[racer];
            int ghost = vehicle->ghostFlag;
            // Borrows the silhouette mode of VehicleRender for an ordinary kart and puts the flag
            // back after the draw. A racer that is already a ghost keeps its own mode.
            if (ghost == 0)
                vehicle->ghostFlag = 2;
            VehicleRender(vehicle, racer, view);
            vehicle->ghostFlag = ghost;
        }
        RwCameraEndUpdate(PortraitCamera);
    }
    if (world)
        RpWorldRemoveCamera(world, PortraitCamera);
    // The ant's materials are shared with the normal views, so the black must not stay on them.
    ColourAntBody(model, WHITE, 1);
    if (model)
        ColourAtomic(model->extraPart, WHITE, 1);
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    SetState(rwRENDERSTATEZWRITEENABLE, 1);
}

// ---------------------------------------------------------------- helpers

int FrameLookAt(RwFrame *frame, const RwV3d *target, const RwV3d *up)
{
    // A frame with a parent is refused because its own matrix is relative to that parent, while
    // the target is compared with it directly.
    if (!frame || !target || !up || RwFrameGetParent(frame))
        return 0;
    RwMatrix *m = RwFrameGetMatrix(frame);
    RwV3d at = {target->x - m->pos.x, target->y - m->pos.y, target->z - m->pos.z};
    float length = sqrtf(at.x * at.x + at.y * at.y + at.z * at.z);
    if (!(length > 1e-6f))
        return 0;
    at = {at.x / length, at.y / length, at.z / length};
    // The cross product of up and at: up (0, 1, 0) with at (0, 0, 1) gives right (1, 0, 0). The
    // second product below makes an up at right angles to both, so the one passed in need not be
    // exact.
    RwV3d right = {up->y * at.z - up->z * at.y, up->z * at.x - up->x * at.z, up->x * at.y - up->y * at.x};
    float r = sqrtf(right.x * right.x + right.y * right.y + right.z * right.z);
    // an up along the line of sight gives no right: the frame stays
    if (!(r > 1e-6f))
        return 0;
    right = {right.x / r, right.y / r, right.z / r};
    RwV3d newUp = {at.y * right.z - at.z * right.y, at.z * right.x - at.x * right.z, at.x * right.y - at.y * right.x};
    m->right = right;
    m->up = newUp;
    m->at = at;
    // The matrix was written directly, so the frame must be told, or its world matrix would stay
    // the old one.
    RwFrameUpdateObjects(frame);
    return 1;
}

RwFrame *ObjectGetFrame(void *object)
{
    // every kit object that hangs from a frame keeps it first
    return object ? *(RwFrame **)object : nullptr;
}

int IntEquals(int a, int b) { return a == b; }
int PassThrough(int value) { return value; }

void RenderRacersInView(RwCamera *camera, int view)
{
    // the racers are lit by the course's light world
    RpWorld *lights = CurrentCourse ? CurrentCourse->lightWorld : nullptr;
    int count = RacerCount < RACER_COUNT_MAX ? RacerCount : RACER_COUNT_MAX;
    // These game types give each racer its own world pass, because the silhouette needs a camera
    // update of its own in between. All racers share one PortraitTexture, so each silhouette has
    // to be used before the next is drawn.
    if (GameType >= 50 && GameType <= 69) {
        for (int i = 0; i < count; i++) {
            // the silhouette is the shadow of an ant near the camera (its shadow is drawn within 6 units)
            if (OnFootRaceMode && (Ants[i].viewDistance[view] < 6.0f || Views[view].mode == 5) &&
                MaxTextureSize > 256 && DeviceCapabilityFlag) {
                PortraitCameraPosition(i);
                PortraitCameraRenderVehicle(i, view);
            }
            if (BeginWorldPass(lights, camera)) {
                SetDepthStates();
                VehicleRender(&Vehicles[i], i, view);
                EndWorldPass(lights, camera);
            }
        }
    } else if (BeginWorldPass(lights, camera)) {
        SetDepthStates();
        float distances[RACER_COUNT_MAX] = {};
        int order[RACER_COUNT_MAX];
        for (int i = 0; i < count; i++)
            distances[i] = Vehicles[i].viewDistance[view];
        // Fills order with racer indices according to their distance in this view. Translucent
        // ghosts and wings depend on what has been drawn before them.
        RacerDrawOrder(distances, count, order);
        for (int i = 0; i < count; i++)
            VehicleRender(&Vehicles[order[i]], order[i], view);
        EndWorldPass(lights, camera);
    }
}
