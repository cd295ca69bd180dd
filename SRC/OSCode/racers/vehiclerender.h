// vehiclerender.h -- drawing a racer in a view: the course lights dimmed by
// the ground's shade, the colour mode (normal with reflections, tinted ghost,
// black silhouette, fade-in, blinking), which parts the view shows, the
// wheels, chassis, creature and wing, the ant riding or on foot at its level
// of detail, the shadows (whose gathering refreshes the kart's ground
// probes), the position icon over the first three; the silhouette camera
// whose texture is the on-foot shadow; and FrameLookAt.
#ifndef VEHICLERENDER_H
#define VEHICLERENDER_H

#include <stdint.h>

struct Ant;
struct Vehicle;
struct RpAtomic;
struct RwCamera;
struct RwFrame;
struct RwTexture;
struct RwV3d;
struct ShadowRecord;

enum { PORTRAIT_SIZE = 256 };

// The gorge course's night route, set by its script: the switch, one
// optional firefly frame per racer with the shadow record its light pool is
// drawn from, and the racers' darkness levels that shade the karts on route 1.
enum { GORGE_RACERS = 8 };

// 1 while the gorge course runs its night route.
extern int32_t GorgeNightRoute;
// The racers' fireflies on the night route (null when a racer has none) and
// the records their light pools are gathered into.
extern RwFrame *GorgeFireflyFrames[GORGE_RACERS];
extern ShadowRecord GorgeFireflyShadows[GORGE_RACERS];
// 0 (none) .. 8 (black), by racer, on route 1.
extern int32_t GorgeDarknessLevels[GORGE_RACERS];
// On route 1 of the gorge course, darkens the colour's red, green and blue
// by the racer's darkness level (255 - 32 x level, 0 from level 8).
void GorgeShadeCar(uint8_t *rgba, int racer);
// Which racers' cars count as lit, marked as each is drawn on route 0 of the
// gorge course (0 elsewhere): racer 0's always, the others' as the course
// script answers through CarShading. Nothing drawn depends on the mark yet.
extern int32_t GorgeCarLit[GORGE_RACERS];

// What the kart renderer asks the course scripts above it (a hook left null
// answers 0).
struct CarShadingHooks {
    int (*carIsLit)(int racer);   // on the gorge's night route, racers 1-7
};
extern CarShadingHooks CarShading;

// The silhouette camera (256 x 256, parallel, near 0.1, far 25) and its
// texture; null until PortraitCameraCreate succeeds.
extern RwCamera *PortraitCamera;
extern RwTexture *PortraitTexture;

void RacersClearDrawnFlags(void);
// Makes the silhouette camera and its texture once; 1, or 0 (nothing left
// behind) when a step fails. PortraitCameraDestroy frees both.
int PortraitCameraCreate(void);
void PortraitCameraDestroy(void);
// Sets every draw switch of the racer (wing, wheels, chassis, creature, kart
// shadow, the ant's model and its shadow) to 1 or 0.
void VehicleShowParts(Vehicle *vehicle, int racer);
void VehicleHideParts(Vehicle *vehicle, int racer);
// Draws racer's kart and ant into view; called inside the view's camera update.
void VehicleRender(Vehicle *vehicle, int racer, int view);
// The racers of a view (0..3) in the course's drawing: on foot in index order,
// each with its silhouette first when the ant is near the camera, else the
// karts back to front, each batch inside the camera's update.
void RenderRacersInView(RwCamera *camera, int view);
// The silhouette camera over a racer, and the racer drawn into it in black
// for a view.
void PortraitCameraPosition(int racer);
void PortraitCameraRenderVehicle(int racer, int view);

// Reflections on the kart's parts by vehicle type ("refmap" of the permanent
// dictionary, the stag's and spiders' wing "reftex").
void VehicleEnableEnvMaps(int racer);
void VehicleDisableEnvMaps(int racer);
void VehiclePairDisableEnvMaps(void);
void VehicleSetEnvMapCoefficient(int racer, float coefficient);

// Colour modes of a racer's kart and ant.
void VehicleSetNormalColours(Vehicle *vehicle, int racer);
void VehicleSetGhostColours(Vehicle *vehicle, int racer);
void VehicleSetSilhouetteColours(Vehicle *vehicle, int racer);
void VehicleSetColour(Vehicle *vehicle, int racer, const uint8_t *rgba);
// Every material of the atomic takes the colour; the geometry is lit and
// modulated by it, textured (AtomicSetMaterialColour) or not (AtomicSetFlatColour).
void AtomicSetMaterialColour(RpAtomic *atomic, const uint8_t *rgba);
void AtomicSetFlatColour(RpAtomic *atomic, const uint8_t *rgba);

// The racer's place icon ("1to4") over its ant for the first three places.
void DrawPositionIcon(Ant *ant, RwCamera *camera);
// Turns a frame without a parent to look at target with up as near its up
// as can be; 0 (frame kept) for a parented frame, a target at its position
// or an up along the line of sight.
int FrameLookAt(RwFrame *frame, const RwV3d *target, const RwV3d *up);

// Small helpers used across the game.
RwFrame *ObjectGetFrame(void *object);
int IntEquals(int a, int b);
int PassThrough(int value);

#endif
