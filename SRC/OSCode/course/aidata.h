// aidata.h -- the AI polygons of the current route: their count from the
// route's AI world, the AI data file that gives their planes and corners, and
// the minimap frame worked out from them; and the course's lights: the light
// record a course describes its lights with, making a kit light from one and
// the callback that destroys them.
#ifndef AIDATA_H
#define AIDATA_H

#include <stddef.h>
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

enum { AI_DATA_MAX_NODES = 260, AI_DATA_NODE_BYTES = 72 };

struct Course;
struct RpWorld;
struct RpLight;

// aiPolygonCount = the world's materials less 2 (the world's triangles carry
// their node in their material colour). A null world ends the program.
RpWorld *SetAIPolygonCountFromWorld(RpWorld *aiWorld, Course *course);
// Loads the AI data file named by aiDataFileNames[index] and makes the
// minimap frame. A missing, short or oversized file is logged and leaves the
// polygons and the count as they were.
void LoadAIDataFile(Course *course, int index);
// The same from bytes in memory (the file's whole contents); 1 when taken.
int ReadAIDataFromMemory(Course *course, const uint8_t *data, size_t size, const char *name);
void MakeMiniMap(void);

// Makes the light of a record in the course's light slot and adds it to the
// world; 1, or 0 for an unknown type (the slot is then left empty).
int CreateLight(int slot, const LightRecord *record, RpWorld *world);
RpLight *DestroyLightCallback(RpLight *light, void *data);

#endif
