// kitlight.cpp -- light objects and their fields.
#include "kitlight.h"
#include "kitcamera.h"
#include "kitclump.h"
#include "kitworld.h"

#include <math.h>
#include <stddef.h>

// Creates and destroys lights, stores their fields, and sets or reads the frame of any object that
// keeps it first. The setters store values without working out anything further, except the cone
// angle, which is kept as minus its cosine. The frame functions at the end work on untyped
// pointers and depend on the layout asserted here.
static_assert(offsetof(RpLight, frame) == 0 && offsetof(RpAtomic, frame) == 0 && offsetof(RwCamera, frame) == 0,
              "objects with a frame keep it first");

// Degrees in one radian: dividing turns degrees into radians, multiplying turns them back.
static const RwReal kitDEGREES = 57.29578f;

RpLight *RpLightCreate(RwInt32 type)
{
    if (type != rpLIGHTDIRECTIONAL && type != rpLIGHTAMBIENT && type != rpLIGHTPOINT && type != rpLIGHTSPOT &&
        type != rpLIGHTSPOTSOFT) {
        RwDebugMessage("light: type %d refused\n", (int)type);
        return nullptr;
    }
    // The zeroed block leaves the light without frame or world and with radius 0 until they are
    // set.
    RpLight *light = (RpLight *)RwCalloc(1, sizeof(RpLight));
    if (!light)
        return nullptr;
    light->type = type;
    light->color = {1.0f, 1.0f, 1.0f, 1.0f};
    light->flags = rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD;
    // Minus the cosine of 0, so a new light reports a cone angle of 0 degrees.
    light->minusCosAngle = -1.0f;
    return light;
}

RwBool RpLightDestroy(RpLight *light)
{
    if (!light)
        return FALSE;
    // Must come before the free, or the world would keep a link to released memory.
    if (light->world)
        RpWorldRemoveLight(light->world, light);
    RwFree(light);
    return TRUE;
}

RwInt32 RpLightGetType(const RpLight *light) { return light->type; }

RpLight *RpLightSetFrame(RpLight *light, RwFrame *frame)
{
    light->frame = frame;
    return light;
}

RwFrame *RpLightGetFrame(const RpLight *light) { return light->frame; }

RpLight *RpLightSetColor(RpLight *light, const RwRGBAReal *color)
{
    if (!light || !color)
        return nullptr;
    light->color = *color;
    return light;
}

const RwRGBAReal *RpLightGetColor(const RpLight *light) { return &light->color; }

RpLight *RpLightSetRadius(RpLight *light, RwReal radius)
{
    light->radius = radius;
    return light;
}

RwReal RpLightGetRadius(const RpLight *light) { return light->radius; }

RpLight *RpLightSetConeAngle(RpLight *light, RwReal degrees)
{
    // 60 degrees is stored as -0.5. Angles from 0 to 180 read back the same up to rounding; others
    // fold into that range, so 270 reads back as 90.
    light->minusCosAngle = -cosf(degrees / kitDEGREES);
    return light;
}

RwReal RpLightGetConeAngle(const RpLight *light)
{
    RwReal c = -light->minusCosAngle;
    // acosf gives NaN outside -1 to 1, so a stored value slightly past either end is clamped
    // first.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    return acosf(c) * kitDEGREES;
}

RpLight *RpLightSetFlags(RpLight *light, RwUInt32 flags)
{
    light->flags = flags;
    return light;
}

RwUInt32 RpLightGetFlags(const RpLight *light) { return light->flags; }

RpWorld *RpLightGetWorld(const RpLight *light) { return light->world; }

void *RwObjectHasFrameSetFrame(void *object, RwFrame *frame)
{
    if (object)
        *(RwFrame **)object = frame;
    return object;
}

RwFrame *RwObjectHasFrameGetFrame(const void *object) { return object ? *(RwFrame *const *)object : nullptr; }
