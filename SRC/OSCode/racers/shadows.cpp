// shadows.cpp -- projected shadows and ground probes: line queries down and up
// into the route's invisible collision world (else the main world), the
// triangles under an object gathered by a sphere query, and the shadow
// texture drawn over them through immediate-mode 3D.
#include "shadows.h"

#include <math.h>

#include "course/course.h"
#include "course/courseframe.h"
#include "kit.h"
#include "antmodels.h"
#include "vehiclerender.h"
#include "base/racers.h"
#include "base/misc.h"
#include "base/rendertools.h"

static RwImVertexIndex ShadowIndexTable[SHADOW_TRIANGLES_MAX * 3];
static int32_t LightGateOpen;
static float LightGateValue;
static int32_t LightPoolRacer;

// The fireflies' light-pool colours on the night route, by racer.
static const uint8_t FireflyColours[RACER_COUNT_MAX][4] = {
    {255, 255, 255, 224}, {255, 0, 0, 64},   {0, 255, 0, 48},   {0, 114, 255, 48},
    {255, 228, 0, 48},    {255, 144, 0, 48}, {255, 0, 246, 48}, {163, 0, 255, 48},
};

static const float PROBE_RANGE = 6.0f;

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

static void ReadyShadowTexture(RwTexture *texture)
{
    if (CurrentCourse)
        TextureTintKeepAlpha(texture, CurrentCourse->shadowColour);
    RwTextureSetFilterMode(texture, rwFILTERLINEAR);
    RwTextureSetAddressing(texture, rwTEXTUREADDRESSCLAMP);
}

void VehicleSetupShadowTextures(Vehicle *model)
{
    RwTexture *shadow = RwTexDictionaryFindNamedTexture(model->textureDictionary, "shadow");
    RwTexture *creature = RwTexDictionaryFindNamedTexture(model->textureDictionary, "c_shad");
    if (!shadow) {
        DebugPrintf("\nSHADOW ERROR: could not find vehicle shadow texture in vehicle texture dictionary\n");
        FatalExit(-1);
    }
    ReadyShadowTexture(shadow);
    model->chassisShadow.texture = shadow;
    if (creature)
        ReadyShadowTexture(creature);
    else
        DebugPrintf("\nSHADOW WARNING: could not find creature shadow texture in vehicle texture dictionary\n");
    model->creatureShadow.texture = creature;
}

void AntSetupShadowTexture(Ant *ant)
{
    RwTexDictionary *dictionary = ant && ant->model ? ant->model->textureDictionary : nullptr;
    RwTexture *shadow = RwTexDictionaryFindNamedTexture(dictionary, "shadow");
    if (!shadow) {
        DebugPrintf("\nSHADOW ERROR: could not find shadow texture in Ant texture dictionary\n");
        FatalExit(-1);
        return;
    }
    // the ants share the permanent dictionary's shadow: it is tinted once in the program's run
    static int tinted;
    if (!tinted) {
        ReadyShadowTexture(shadow);
        tinted = 1;
    }
    ant->shadow.texture = shadow;
}

void ShadowInitIndexTable(void)
{
    for (int i = 0; i < SHADOW_TRIANGLES_MAX * 3; i++)
        ShadowIndexTable[i] = (RwImVertexIndex)i;
}

// ---------------------------------------------------------------- probes

// The current route's invisible collision world (routes without their own
// share route 0's); the main world when there is none.
static RpWorld *InvisibleWorld(void)
{
    if (!CurrentCourse)
        return nullptr;
    int route = CurrentCourse->route;
    return CurrentCourse->invisibleWorlds[route >= 0 && route < COURSE_MAX_ROUTES ? route : 0];
}

// The world the ground probes and the gathering read: the route's invisible
// collision world, or the course's main world when the route has none. The
// ground probe under a record falls back to the main world too, as the
// distance probe and the gathering do: read against no world it would put
// the ground 6.5 below every racer on such a course, so the gathering's
// sphere would sit at the racer and no shadow would show, and a flying
// kart's height hold would chase a floor that is not there.
static RpWorld *ProbeWorld(void)
{
    RpWorld *world = InvisibleWorld();
    return world ? world : CurrentCourse ? CurrentCourse->world : nullptr;
}

struct LineHit {
    float fraction;       // smallest, or > 1 when none
    int32_t material;     // material index of that triangle, -1 unknown
};

static RpCollisionTriangle *NearestHitCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                               RwReal distance, void *data)
{
    LineHit *hit = (LineHit *)data;
    if (!(distance >= 0.0f && distance <= 1.0f) || distance >= hit->fraction)
        return triangle;
    hit->fraction = distance;
    hit->material = -1;
    // the material index comes from the content: only a triangle and an index
    // that lie within the sector and its world's list are taken
    if (sector && sector->triangles && triangle->index >= 0 && triangle->index < sector->numTriangles) {
        int material = sector->matListWindowBase + sector->triangles[triangle->index].matIndex;
        if (sector->world && material >= 0 && material < sector->world->matList.numMaterials)
            hit->material = material;
    }
    return triangle;
}

// Nearest hit along the vertical line from y to y + dy; 0 when nothing is hit.
static int VerticalQuery(RpWorld *world, float x, float y, float z, float dy, LineHit *hit)
{
    hit->fraction = 2.0f;
    hit->material = -1;
    if (!world)
        return 0;
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = {x, y, z};
    line.t.line.end = {x, y + dy, z};
    RpCollisionWorldForAllIntersections(world, &line, NearestHitCallback, hit);
    return hit->fraction <= 1.0f;
}

void GroundProbeBelow(ShadowRecord *record, float x, float y, float z)
{
    LineHit hit;
    record->groundDistance = PROBE_RANGE;
    if (VerticalQuery(ProbeWorld(), x, y, z, -PROBE_RANGE, &hit)) {
        record->groundDistance = hit.fraction * PROBE_RANGE;
        record->groundY = y - record->groundDistance;
        if (hit.material >= 0)
            record->groundMaterial = hit.material;
    } else {
        record->groundY = y - 6.5f;
    }
}

float GroundDistanceBelow(float x, float y, float z)
{
    LineHit hit;
    return VerticalQuery(ProbeWorld(), x, y, z, -PROBE_RANGE, &hit) ? hit.fraction * PROBE_RANGE : 0.0f;
}

void ShadowProbeAbove(ShadowRecord *record, float x, float y, float z)
{
    LineHit hit;
    record->ceilingDistance = PROBE_RANGE;
    if (VerticalQuery(InvisibleWorld(), x, y, z, PROBE_RANGE, &hit))
        record->ceilingDistance = hit.fraction * PROBE_RANGE;
}

// ---------------------------------------------------------------- gathering

struct GatherState {
    ShadowRecord *record;
    float band;
    int32_t anyNormal;
    int32_t limit;
};

static RpCollisionTriangle *GatherCallback(RpIntersection *, RpWorldSector *, RpCollisionTriangle *triangle, RwReal,
                                           void *data)
{
    GatherState *state = (GatherState *)data;
    ShadowRecord *record = state->record;
    const RwV3d *v0 = triangle->vertices[0];
    const RwV3d *n = &triangle->normal;
    float d = (record->probePoint[0] - v0->x) * n->x + (record->probePoint[1] - v0->y) * n->y +
              (record->probePoint[2] - v0->z) * n->z;
    if (!(d >= -state->band && d < state->band) || (!state->anyNormal && !(n->y > 0.5f)))
        return triangle;
    for (int i = 0; i < 3; i++) {
        record->triangles[record->count][i][0] = triangle->vertices[i]->x;
        record->triangles[record->count][i][1] = triangle->vertices[i]->y;
        record->triangles[record->count][i][2] = triangle->vertices[i]->z;
    }
    record->count++;
    if (record->count >= state->limit)
        record->count = state->limit - 1;
    return triangle;
}

void ShadowGatherTriangles(ShadowRecord *record, float x, float y, float z)
{
    GroundProbeBelow(record, x, y, z);
    record->count = 0;
    record->probePoint[0] = x;
    record->probePoint[1] = record->groundY;
    record->probePoint[2] = z;
    RpWorld *world = ProbeWorld();
    // the night route's light pools fall on the course's first extra world
    if (GorgeNightRoute && CurrentCourse && CurrentCourse->extraWorlds[0])
        world = CurrentCourse->extraWorlds[0];
    if (!world)
        return;
    RpIntersection sphere;
    sphere.type = rpINTERSECTSPHERE;
    sphere.t.sphere.center = {x, record->groundDistance < PROBE_RANGE ? record->groundY : y, z};
    sphere.t.sphere.radius = GorgeNightRoute ? 5.0f : 0.75f;
    GatherState state = {record, 0.2f, 0, GorgeNightRoute ? SHADOW_TRIANGLES_MAX : SHADOW_TRIANGLES_MAX / 2};
    if (CurrentCourse && CurrentCourse->courseId == 7 && CurrentCourse->route == 0) {
        state.band = 3.5f;
        state.anyNormal = 1;
    }
    RpCollisionWorldForAllIntersections(world, &sphere, GatherCallback, &state);
}

// ---------------------------------------------------------------- drawing

void ShadowSetOrientation(ShadowRecord *record, RwFrame *frame)
{
    if (!frame) {
        DebugPrintf("SHADOW ERROR: null frame\n");
        return;
    }
    const RwMatrix *m = RwFrameGetLTM(frame);
    float h;
    if (OnFootRaceMode) {
        h = 3.14159265f;
    } else {
        float ax = m->at.x, az = m->at.z;
        float length = sqrtf(ax * ax + az * az);
        // straight up or down there is no heading: keep the last one
        if (!(length > 1e-6f))
            h = atan2f(record->sinHeading, record->cosHeading);
        else {
            float c = az / length;
            c = c < -1.0f ? -1.0f : c > 1.0f ? 1.0f : c;
            h = acosf(c);
            if (ax >= 0.0f)
                h = 6.283185f - h;
        }
    }
    record->cosHeading = cosf(h);
    record->sinHeading = sinf(h);
    // the gathered vertices are world coordinates, so the offset is too
    record->offsetX = m->pos.x;
    record->offsetZ = m->pos.z;
}

int ShadowAlpha(float fade, float groundDistance, float light)
{
    int a = 255 - (int)floorf(fade * 42.5f);
    if (groundDistance > 0.0f)
        a = (int)floorf(a * (1.0f - groundDistance / 4.0f));
    if (light >= 0.0f)
        a = (int)floorf(a * light);
    return a < 0 ? 0 : a > 255 ? 255 : a;
}

float ShadowScale(float scale, float groundDistance) { return scale / (1.0f + 0.2f * groundDistance); }

void ShadowSetLightPoolRacer(int racer)
{
    LightPoolRacer = racer >= 0 && racer < RACER_COUNT_MAX ? racer : 0;
}

void ShadowRender(ShadowRecord *record, RwFrame *frame, float fade, float uCentre, float vCentre, float scale,
                  float lift)
{
    int night = GorgeNightRoute != 0;
    int alpha = ShadowAlpha(fade, record->groundDistance, LightGateOpen ? LightGateValue : -1.0f);
    float k = night ? scale : ShadowScale(scale, record->groundDistance);
    if (!record->texture)
        return;
    ShadowSetOrientation(record, frame);
    const uint8_t white[4] = {255, 255, 255, (uint8_t)alpha};
    const uint8_t *colour = night ? FireflyColours[LightPoolRacer] : white;
    int leader = night && LightPoolRacer == 0 && frame && frame == GorgeFireflyFrames[0];
    if (night) {
        SetState(rwRENDERSTATESRCBLEND, leader ? rwBLENDDESTCOLOR : rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, leader ? rwBLENDSRCALPHA : rwBLENDONE);
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    }
    if (record->count > 0) {
        if (ShadowIndexTable[1] != 1)
            ShadowInitIndexTable();
        int count = record->count < SHADOW_TRIANGLES_MAX ? record->count : SHADOW_TRIANGLES_MAX;
        static RwIm3DVertex vertices[SHADOW_TRIANGLES_MAX * 3];
        int n = 0;
        for (int t = 0; t < count; t++)
            for (int i = 0; i < 3; i++, n++) {
                const float *p = record->triangles[t][i];
                float s = (p[0] - record->offsetX) * k, u = (p[2] - record->offsetZ) * k;
                RwIm3DVertexSetPos(&vertices[n], p[0], p[1] + lift, p[2]);
                RwIm3DVertexSetNormal(&vertices[n], 0.0f, 1.0f, 0.0f);
                RwIm3DVertexSetRGBA(&vertices[n], colour[0], colour[1], colour[2], colour[3]);
                RwIm3DVertexSetU(&vertices[n], s * record->cosHeading + u * record->sinHeading + uCentre);
                RwIm3DVertexSetV(&vertices[n], -s * record->sinHeading + u * record->cosHeading + vCentre);
            }
        // the texture's edge is clear: clamped, nothing shows beyond the disc
        RwInt32 address = rwTEXTUREADDRESSWRAP, filter = rwFILTERNEAREST;
        RwRenderStateGet(rwRENDERSTATETEXTUREADDRESS, &address);
        RwRenderStateGet(rwRENDERSTATETEXTUREFILTER, &filter);
        RwTextureSetAddressing(record->texture, rwTEXTUREADDRESSCLAMP);
        SetState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSCLAMP);
        SetState(rwRENDERSTATETEXTUREFILTER, RwTextureGetFilterMode(record->texture));
        SetState(rwRENDERSTATETEXTURERASTER, (intptr_t)RwTextureGetRaster(record->texture));
        SetState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
        if (RwIm3DTransform(vertices, n, nullptr, rwIM3D_VERTEXUV)) {
            // the leading racer's own pool is laid down twice
            for (int pass = 0; pass < (leader ? 2 : 1); pass++)
                RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, ShadowIndexTable, n);
            RwIm3DEnd();
        }
        SetState(rwRENDERSTATETEXTUREADDRESS, address);
        SetState(rwRENDERSTATETEXTUREFILTER, filter);
    }
    if (night) {
        SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
        SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
        SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLNONE);
    }
}

void ShadowRenderIfVisible(ShadowRecord *record, RwFrame *frame, float fade, float uCentre, float vCentre,
                           float scale, float lift, float light)
{
    if (!(light >= 0.2f))
        return;
    LightGateOpen = 1;
    LightGateValue = light;
    ShadowRender(record, frame, fade, uCentre, vCentre, scale, lift);
    LightGateOpen = 0;
}
