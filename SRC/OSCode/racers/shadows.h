// shadows.h -- projected shadows and the ground probes under them: the
// vehicle's shadow textures, the downward and upward probes into the course's
// collision worlds, the gathering of the ground triangles under an object and
// the shadow texture laid over them, turned by the object's heading.
#ifndef SHADOWS_H
#define SHADOWS_H

struct Ant;
struct Vehicle;
struct ShadowRecord;
struct RwFrame;

// Finds "shadow" (the chassis shadow; its absence ends the program) and
// "c_shad" (the creature's) in the kart's own dictionary and readies them for
// drawing under the kart.
void VehicleSetupShadowTextures(Vehicle *model);
// Finds "shadow" in the ant's model's dictionary (its absence ends the
// program) for the ant's shadow record.
void AntSetupShadowTexture(Ant *ant);
// Distance down from the point to the course's ground within 6 units, 0 when
// nothing lies within them.
float GroundDistanceBelow(float x, float y, float z);
// Fills groundDistance, groundY and groundMaterial (the latter unchanged when
// nothing lies within 6 units below).
void GroundProbeBelow(ShadowRecord *record, float x, float y, float z);
// Fills ceilingDistance: the distance up to the invisible collision world, 6
// when none lies within 6 units.
void ShadowProbeAbove(ShadowRecord *record, float x, float y, float z);
// Probes the ground and collects the upward triangles lying in its plane.
void ShadowGatherTriangles(ShadowRecord *record, float x, float y, float z);
// Heading and offset of the shadow from the frame's matrix.
void ShadowSetOrientation(ShadowRecord *record, RwFrame *frame);
// Draws the gathered triangles with the shadow texture into the current camera.
void ShadowRender(ShadowRecord *record, RwFrame *frame, float fade, float uCentre, float vCentre, float scale,
                  float lift);
// The racer whose firefly's light pool the next night-route draw is (its colour).
void ShadowSetLightPoolRacer(int racer);
// Draws only when the light is at least 0.2, with the light applied to the alpha.
void ShadowRenderIfVisible(ShadowRecord *record, RwFrame *frame, float fade, float uCentre, float vCentre,
                           float scale, float lift, float light);
void ShadowInitIndexTable(void);
// The shadow's alpha (fade, ground distance and an optional light; -1 none)
// and the scale divided for the height.
int ShadowAlpha(float fade, float groundDistance, float light);
float ShadowScale(float scale, float groundDistance);

#endif
