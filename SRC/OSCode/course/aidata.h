// aidata.h -- the course's lights: the light record a course describes its
// lights with (the two default lights of every course, and the lights a
// description file lists).
#ifndef AIDATA_H
#define AIDATA_H

#include <stdint.h>

// Light types are the kit's: 1 directional, 2 ambient, 128 point, 129 spot, 130 soft spot.
struct LightRecord {
    int32_t type;
    float colour[4];         // r, g, b, a
    float position[3];       // from the main world's origin (point and spot lights)
    float direction[3];      // where it shines (directional and spot lights); any length
    float radius;
    float coneAngle;         // degrees
    int32_t flags;           // low byte: the kit's light flags (1 atomics, 2 world sectors)
};
static_assert(sizeof(LightRecord) == 56, "the light description is 56 bytes");

#endif
