// kitlight.h -- lights: ambient, directional, point and spot (hard and soft
// edged), each with a colour, a radius, a cone, flags saying what it lights,
// a frame that places and aims it (its at axis is the direction it shines),
// and the world it lights. The renderer reads the colour and the other
// fields when it draws, so a change shows in the next thing drawn.
#ifndef KITLIGHT_H
#define KITLIGHT_H

#include "kitcore.h"
#include "kitframe.h"

struct RpWorld;

enum RpLightType {
    rpLIGHTDIRECTIONAL = 1, rpLIGHTAMBIENT = 2, rpLIGHTPOINT = 0x80, rpLIGHTSPOT = 0x81, rpLIGHTSPOTSOFT = 0x82
};
// What a light lights: atomics (clumps), and world sectors.
enum RpLightFlag { rpLIGHTLIGHTATOMICS = 0x01, rpLIGHTLIGHTWORLD = 0x02 };

// Objects placed by a frame (lights, atomics, cameras) keep it as their first
// field, so RwObjectHasFrameSetFrame serves them all.
struct RpLight {
    RwFrame *frame;          // not owned
    RwInt32 type;            // RpLightType
    RwUInt32 flags;          // RpLightFlag
    RwRGBAReal color;
    RwReal radius;           // reach of point and spot lights
    RwReal minusCosAngle;    // minus the cosine of a spot light's cone angle
    RpLight *next;           // next in the clump's list
    RpWorld *world;          // the world the light is in, or null
    KitWorldLink inWorld;
};

// A white light of a known type lighting atomics and world sectors; null
// (with a debug line) for any other type.
RpLight *RpLightCreate(RwInt32 type);
// Takes the light out of its world first; the frame is the caller's.
RwBool RpLightDestroy(RpLight *light);
RwInt32 RpLightGetType(const RpLight *light);
RpLight *RpLightSetFrame(RpLight *light, RwFrame *frame);
RwFrame *RpLightGetFrame(const RpLight *light);
RpLight *RpLightSetColor(RpLight *light, const RwRGBAReal *color);
const RwRGBAReal *RpLightGetColor(const RpLight *light);
RpLight *RpLightSetRadius(RpLight *light, RwReal radius);
RwReal RpLightGetRadius(const RpLight *light);
// The cone's half angle in degrees, from the light's at axis to its edge.
RpLight *RpLightSetConeAngle(RpLight *light, RwReal degrees);
RwReal RpLightGetConeAngle(const RpLight *light);
RpLight *RpLightSetFlags(RpLight *light, RwUInt32 flags);
RwUInt32 RpLightGetFlags(const RpLight *light);
RpWorld *RpLightGetWorld(const RpLight *light);

// Sets the frame of a light, an atomic or a camera (null detaches it); returns the object.
void *RwObjectHasFrameSetFrame(void *object, RwFrame *frame);
RwFrame *RwObjectHasFrameGetFrame(const void *object);

#endif
