// aidata.cpp -- the AI polygons of a route, the minimap frame and the course lights.
#include "aidata.h"

#include "course.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

RpWorld *SetAIPolygonCountFromWorld(RpWorld *aiWorld, Course *course)
{
    if (!aiWorld) {
        DebugPrintf("LAP DATA ERROR: no world to load\n");
        FatalExit(-33);
    }
    course->aiPolygonCount = aiWorld->matList.numMaterials - 2;
    return aiWorld;
}

static float ReadFloat(const uint8_t *p)
{
    uint32_t bits = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

static void ReadVector(float out[3], const uint8_t *p)
{
    for (int k = 0; k < 3; k++)
        out[k] = ReadFloat(p + 4 * k);
}

int ReadAIDataFromMemory(Course *course, const uint8_t *data, size_t size, const char *name)
{
    if (size < 4) {
        DebugPrintf("Failed loading AI data file [%s]\n", name);
        return 0;
    }
    int32_t n = (int32_t)((uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 |
                          (uint32_t)data[3] << 24);
    DebugPrintf("Number of AI polygons is %d\n", n);
    if (n < 1 || n > AI_DATA_MAX_NODES) {
        DebugPrintf("AI data file [%s]: %d polygons is outside 1..%d\n", name, n, AI_DATA_MAX_NODES);
        return 0;
    }
    if (size - 4 < (size_t)n * AI_DATA_NODE_BYTES) {
        DebugPrintf("AI data file [%s] is short: %zu bytes for %d polygons\n", name, size, n);
        return 0;
    }
    const uint8_t *normals = data + 4, *points = normals + 12 * n, *corners = points + 12 * n;
    for (int i = 0; i < n; i++) {
        ReadVector(course->aiNormals[i], normals + 12 * i);
        ReadVector(course->aiPoints[i], points + 12 * i);
        for (int k = 0; k < 4; k++)
            ReadVector(course->aiCorners[k][i], corners + 48 * i + 12 * k);
    }
    course->aiPolygonCount = n;
    return 1;
}

void LoadAIDataFile(Course *course, int index)
{
    if (index < 0 || index >= COURSE_MAX_ROUTES)
        index = 0;
    const char *name = course->aiDataFileNames[index];
    DebugPrintf("Loading AI data file [%s]\n", name);
    RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, name);
    if (!stream) {
        DebugPrintf("Failed loading AI data file [%s]\n", name);
        return;
    }
    // the largest file the arrays take, and one byte more to see a longer one
    std::vector<uint8_t> bytes(4 + (size_t)AI_DATA_MAX_NODES * AI_DATA_NODE_BYTES + 1);
    RwUInt32 got = RwStreamRead(stream, bytes.data(), (RwUInt32)bytes.size());
    RwStreamClose(stream, nullptr);
    if (ReadAIDataFromMemory(course, bytes.data(), got, name))
        MakeMiniMap();
}

void MakeMiniMap(void)
{
    Course *c = CurrentCourse;
    int count = c->aiPolygonCount > COURSE_AI_POLYGONS ? COURSE_AI_POLYGONS : c->aiPolygonCount;
    if (count <= 0)
        return;   // no nodes: the frame stays as it was
    float maxX = -100000.0f, maxZ = -100000.0f, minX = 100000.0f, minZ = 100000.0f;
    for (int i = 0; i < count; i++) {
        const float *p = c->aiPoints[i], *c0 = c->aiCorners[0][i];
        float dx = p[0] - c0[0], dz = p[2] - c0[2], len = sqrtf(dx * dx + dz * dz);
        float x = p[0], z = p[2];
        if (len > 0.0f) {   // a point on its corner gets no offset
            x += dx / len;
            z += dz / len;
        }
        if (x > maxX)
            maxX = x;
        if (z > maxZ)
            maxZ = z;
        if (x < minX)
            minX = x;
        if (z < minZ)
            minZ = z;
    }
    float w = maxX - minX, h = maxZ - minZ;
    float sx = (float)ScreenWidth * (128.0f / (w != 0.0f ? w : 1e-9f)) / 640.0f;
    float sz = (float)ScreenHeight * (128.0f / (h != 0.0f ? h : 1e-9f)) / 480.0f;
    c->miniMapScale = sz < sx ? sz : sx;
    c->miniMapWidth = w;
    c->miniMapHeight = h;
    c->miniMapMinX = minX;
    c->miniMapMinZ = minZ;
    DebugPrintf("Finished making map of length %d\n", c->aiPolygonCount);
}

// ---------------------------------------------------------------- lights

// Takes the light out of its world and destroys it with its frame; empties its slot.
static void DestroyLight(RpLight *light)
{
    RwFrame *frame = RpLightGetFrame(light);
    RpWorld *world = RpLightGetWorld(light);
    if (world)
        RpWorldRemoveLight(world, light);
    if (frame) {
        RwObjectHasFrameSetFrame(light, nullptr);
        RwFrameDestroy(frame);
    }
    for (int i = 0; i < COURSE_MAX_LIGHTS; i++)
        if (CurrentCourse->lights[i] == light)
            CurrentCourse->lights[i] = nullptr;
    RpLightDestroy(light);
}

static int KnownLightType(int32_t type)
{
    return type == rpLIGHTDIRECTIONAL || type == rpLIGHTAMBIENT || type == rpLIGHTPOINT || type == rpLIGHTSPOT ||
           type == rpLIGHTSPOTSOFT;
}

// Points the frame's at axis along the direction; a zero direction leaves it as created.
static void AimFrame(RwFrame *frame, const float direction[3])
{
    RwV3d at = {direction[0], direction[1], direction[2]};
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f)
        return;
    RwV3dNormalize(&RwFrameGetMatrix(frame)->at, &at);
}

int CreateLight(int slot, const LightRecord *record, RpWorld *world)
{
    if (slot < 0 || slot >= COURSE_MAX_LIGHTS)
        return 0;
    RpLight **held = &CurrentCourse->lights[slot];
    if (*held) {
        DestroyLight(*held);
        *held = nullptr;
    }
    // A type outside the table makes no light and leaves the slot empty: the
    // kit makes lights only of the types it knows, and a frameless light in
    // no world would be destroyed by nothing (the course's teardown destroys
    // the lights its worlds hold). Readers of a slot take an empty one as no
    // light.
    if (!KnownLightType(record->type)) {
        printf("ERROR: initialising light. Incorrect light type.\n");
        return 0;
    }
    RpLight *light = RpLightCreate(record->type);
    RwFrame *frame = light ? RwFrameCreate() : nullptr;
    if (!frame) {
        if (light)
            RpLightDestroy(light);
        return 0;
    }
    *held = light;
    const float *o = CurrentCourse->worldOrigin;
    RwV3d origin = {o[0], o[1], o[2]};
    RwV3d placed = {o[0] + record->position[0], o[1] + record->position[1], o[2] + record->position[2]};
    switch (record->type) {
    case rpLIGHTDIRECTIONAL:
        RwFrameTranslate(frame, &origin, rwCOMBINEREPLACE);
        AimFrame(frame, record->direction);
        break;
    case rpLIGHTAMBIENT:
        RwFrameTranslate(frame, &origin, rwCOMBINEREPLACE);
        break;
    case rpLIGHTPOINT:
        DebugPrintf("\n ** Creating point Light ( radius %f ) **\n\n", record->radius);
        RwFrameTranslate(frame, &placed, rwCOMBINEREPLACE);
        RpLightSetRadius(light, record->radius);
        break;
    default:   // the spot lights
        RwFrameTranslate(frame, &placed, rwCOMBINEREPLACE);
        AimFrame(frame, record->direction);
        RpLightSetRadius(light, record->radius);
        RpLightSetConeAngle(light, record->coneAngle);
        break;
    }
    RpLightSetFlags(light, (RwUInt32)record->flags & 0xff);
    RwObjectHasFrameSetFrame(light, frame);
    RwRGBAReal colour = {record->colour[0], record->colour[1], record->colour[2], record->colour[3]};
    RpLightSetColor(light, &colour);
    if (world)
        RpWorldAddLight(world, light);
    return 1;
}

RpLight *DestroyLightCallback(RpLight *light, void *)
{
    if (RpLightGetWorld(light))   // a light in no world is left alone
        DestroyLight(light);
    return light;
}
