// vehicle.cpp -- karts: the vehicle types, the vehicle file and the life of a
// kart's model, from reading its seven parts to destroying them.
#include "vehicle.h"

#include "antmodels.h"
#include "base/racers.h"
#include "shadows.h"
#include "vehiclecontrols.h"

#include "course/course.h"
#include "course/laps.h"
#include "base/frames.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "plat.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// ---------------------------------------------------------------- the types

static const VehicleTypeInfo vehicleTypes[VEHICLE_TYPE_MAX + 1] = {
    {nullptr, 0, 0},          {"buzzcart", 'A', 0}, {"clipper", 'B', 0},  {"ladybug", 'B', 0},
    {"midget", 'C', 1},       {"hopper", 'C', 0},   {"spider", 'D', 1},   {"stag", 'D', 1},
    {"spiderB", 'D', 1},      {"dragster", 0, 0},   {"roaster", 'A', 0},  {"fly", 'E', 0},
    {"jewel", 'E', 0},        {"dragonp", 0, 0},    {"dragong", 0, 0},    {nullptr, 0, 0},
    {"woody", 'A', 1},        {"raider", 'A', 0},   {"rider", 'C', 0},    {"seedster", 'B', 1},
    {"leadsled", 'B', 0},     {"rollcage", 'C', 0}, {"shell", 'C', 0},    {"nibbler", 0, 0},
    {"fuselage", 'B', 0},     {nullptr, 0, 0},      {"empty", 0, 0},
};

// Range and stem are both checked, so the rows without a stem (0, 15 and 25) give null just as an
// index outside the table does. Callers can take a non-null result as having a usable file stem.
// The pointer is into the static table and need not be freed.
const VehicleTypeInfo *VehicleTypeGet(int type)
{
    if (type < 1 || type > VEHICLE_TYPE_MAX || !vehicleTypes[type].stem)
        return nullptr;
    return &vehicleTypes[type];
}

// ---------------------------------------------------------------- the header

static int Finite3(const float *v)
{
    // NaN and both infinities fail here, so no later length or division starts from one of them.
    return isfinite(v[0]) && isfinite(v[1]) && isfinite(v[2]);
}

// Walks the header group by group and keeps the first fault found, since each later test runs only
// while there is none. The tests guard the arithmetic of VehicleApplyFileHeader, which divides by
// lengths made from these values without checking them again.
int VehicleHeaderValid(const VehicleFileHeader *h, const char **reason)
{
    const char *fault = nullptr;
    const float *floats[] = {h->creaturePosition, h->driverPosition};
    for (const float *v : floats)
        if (!Finite3(v))
            fault = "a position is not a number";
    // The height above 0 matters twice: it becomes the wheel's radius, and it keeps the wheel's
    // lever from being 0, by which the inertia calculation divides.
    for (int k = 0; k < 4 && !fault; k++) {
        const float *w = h->wheelPositions[k];
        if (!Finite3(w) || !isfinite(h->maxLock[k]) || !isfinite(h->stickiness[k]))
            fault = "a wheel value is not a number";
        else if (w[1] <= 0.0f)
            fault = "a wheel does not stand above the ground plane";
    }
    // the last power value is never read
    for (int k = 0; k < 8 && !fault; k++)
        if (!Finite3(h->bodyBox[k]) || (k < 7 && !isfinite(h->power[k])))
            fault = "a body or power value is not a number";
    for (int k = 0; k < 6 && !fault; k++)
        if (!isfinite(h->camera[k]))
            fault = "a camera value is not a number";
    if (!fault && (!isfinite(h->centreOfGravity) || !isfinite(h->lift[0]) || !isfinite(h->lift[1]) ||
                   !isfinite(h->lift[2])))
        fault = "a mass or lift value is not a number";
    if (!fault && h->power[0] <= 0.0f)
        fault = "no top speed";
    // power[2] to power[6] become the first five gear ratios; power[0] is the top speed and
    // power[1] the acceleration, which is only required to be finite.
    for (int k = 2; k < 7 && !fault; k++)
        if (h->power[k] <= 0.0f)
            fault = "a gear ratio is not above 0";
    // Only an exact 0 is refused here; this value becomes vehicleClass.
    if (!fault && h->lift[0] == 0.0f)
        fault = "no vehicle class";
    // The reason is written on success too, as null, so a caller's old text does not survive. A
    // caller that wants only the verdict may pass null.
    if (reason)
        *reason = fault;
    return fault == nullptr;
}

// ---------------------------------------------------------------- loading

static void LoadFailed(const char *logLine, const char *loadLogLine)
{
    // The callers have no return after this call: they rely on FatalExit not coming back, for the
    // next statements would use a closed stream or a null atomic.
    DebugPrintf("%s", logLine);
    AddDebugLine(loadLogLine);
    FatalExit(-1);
}

// Builds a header in memory that passes VehicleHeaderValid, with no file needed. Fields not set
// below stay 0, which is finite. The flyer choice changes only the class and the drive power: 16
// and 40000 against 512 and 1000.
void VehicleSampleHeader(VehicleFileHeader *h, int flyer)
{
    memset(h, 0, sizeof(*h));
    // Bit 0 of the index picks the side and k < 2 the positive z end: wheel 0 is at (0.25, 0.1,
    // 0.3) and wheel 3 at (-0.25, 0.1, -0.3). The first two wheels get status 2, the other two
    // status 1.
    for (int k = 0; k < 4; k++) {
        h->wheelPositions[k][0] = (k & 1) ? -0.25f : 0.25f;
        h->wheelPositions[k][1] = 0.1f;
        h->wheelPositions[k][2] = k < 2 ? 0.3f : -0.3f;
        h->maxLock[k] = 34.0f;
        h->stickiness[k] = 1.4f;
        h->status[k] = k < 2 ? 2 : 1;
    }
    h->centreOfGravity = 0.1f;
    const float power[8] = {7500, 70000, 6, 3, 1.4f, 1.1f, 1.0f, 6};
    memcpy(h->power, power, sizeof(power));
    h->lift[0] = flyer ? 16.0f : 512.0f;
    h->lift[1] = flyer ? 40000.0f : 1000.0f;
    h->lift[2] = 100.0f;
    // Three bits of the index give the eight corners of a box: bit 0 the x sign, bit 1 the z sign,
    // bit 2 the height. Corner 5 is (-0.3, 0.45, 0.45).
    for (int k = 0; k < 8; k++) {
        h->bodyBox[k][0] = (k & 1) ? -0.3f : 0.3f;
        h->bodyBox[k][1] = k < 4 ? 0.05f : 0.45f;
        h->bodyBox[k][2] = (k & 2) ? -0.45f : 0.45f;
    }
}

// The steps are chained so that the first failure stops the rest. A chunk that is too short fails
// before anything is read into the header, which then stays zeroed. A longer one has its tail
// skipped, for example 40 bytes of a 340-byte chunk with a 300-byte header, so that the next
// search starts on a chunk boundary.
int VehicleFileReadHeader(RwStream *stream, VehicleFileHeader *header)
{
    memset(header, 0, sizeof(*header));
    RwUInt32 length = 0;
    return RwStreamFindChunk(stream, VEHICLE_FILE_CHUNK, &length, nullptr) && length >= VEHICLE_HEADER_BYTES &&
           RwStreamRead(stream, header, VEHICLE_HEADER_BYTES) == VEHICLE_HEADER_BYTES &&
           (length == VEHICLE_HEADER_BYTES || RwStreamSkip(stream, length - VEHICLE_HEADER_BYTES));
}

// Leaves the stream at the start of the dictionary's contents without reading them. The search for
// the first atomic then steps over the chunks inside it.
int VehicleFileFindDictionary(RwStream *stream)
{
    return RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr);
}

// Null means either that no further atomic chunk was found or that reading it failed; the caller
// cannot tell which.
RpAtomic *VehicleFileReadPart(RwStream *stream)
{
    return RwStreamFindChunk(stream, rwID_ATOMIC, nullptr, nullptr) ? RpAtomicStreamRead(stream) : nullptr;
}

// Reads the next part of the file, or ends the program with the part's lines.
static RpAtomic *ReadPart(RwStream *stream, const char *part, int index)
{
    char log[96], loadLog[96];
    RpAtomic *atomic = VehicleFileReadPart(stream);
    if (!atomic) {
        // A negative index marks a part that exists once, so its message carries no number. Wheels
        // are numbered as wheels and the other parts by detail level.
        if (index < 0) {
            snprintf(log, sizeof(log), "\nVEHICLE ERROR: loading %s\n", part);
            snprintf(loadLog, sizeof(loadLog), "VEHICLE ERROR: loading %s\n", part);
        } else if (strcmp(part, "wheel") == 0) {
            snprintf(log, sizeof(log), "\nVEHICLE ERROR: loading wheel %d\n", index);
            snprintf(loadLog, sizeof(loadLog), "VEHICLE ERROR: loading wheel %d\n", index);
        } else {
            snprintf(log, sizeof(log), "\nVEHICLE ERROR: loading %s detail level %d\n", part, index);
            snprintf(loadLog, sizeof(loadLog), "VEHICLE ERROR: loading %s detail level %d\n", part, index);
        }
        RwStreamClose(stream, nullptr);
        LoadFailed(log, loadLog);
    }
    // A frame that came with the atomic is only logged, because VehicleBuildClump gives each part
    // a new frame afterwards.
    if (RpAtomicGetFrame(atomic)) {
        if (index < 0)
            DebugPrintf("%s does have a frame\n", part);
        else
            DebugPrintf("%s %d does have a frame\n", part, index);
    }
    return atomic;
}

// The dictionary file of a vehicle path: "vehicles/shell.vcl" gives
// "shellshocktextures.txd".
static void DictionaryName(const char *stem, char *name, int size)
{
    snprintf(name, size, "%stextures.txd", strcmp(stem, "shell") == 0 ? "shellshock" : stem);
}

// Identity with the given position.
static void PlacedMatrix(RwMatrix *m, const float position[3])
{
    RwMatrixSetIdentity(m);
    m->pos = {position[0], position[1], position[2]};
    m->flags = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
}

// Fills the kart and also the racer's ant, whose seat is stored in the same file. The stream is
// read strictly forwards: header, dictionary chunk, then the parts. After that the frames are
// built, the parts placed and the physics values derived. Failures of the type, the stream, the
// header or a part end the program, so there is no error result to test.
Vehicle *LoadVehicleFile(int racer, Vehicle *model, int vehicleType)
{
    const VehicleTypeInfo *info = VehicleTypeGet(vehicleType);
    if (!info) {
        DebugPrintf("VEHICLE LOAD ERROR: the vehicle type [%d] has not been defined yet.\n", vehicleType);
        FatalExit(-1);
    }
    char path[64], line[96];
    snprintf(path, sizeof(path), "vehicles/%s.vcl", info->stem);
    DebugPrintf("\nOpening VCL file %s\n", path);
    snprintf(line, sizeof(line), "Opening VCL file %s\n", path);
    AddDebugLine(line);
    RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path);
    if (!stream)
        LoadFailed("VEHICLE ERROR: opening read stream\n", "VEHICLE ERROR: opening read stream\n");

    // the header: a chunk of at least 300 bytes, the rest of it stepped over
    VehicleFileHeader header;
    if (!VehicleFileReadHeader(stream, &header)) {
        RwStreamClose(stream, nullptr);
        LoadFailed("\nVEHICLE ERROR: finding vehicle chunk\n", "VEHICLE ERROR: finding vehicle chunk\n");
    }
    const char *fault = nullptr;
    // The values are checked before the parts are read, so a bad header is reported by its own
    // fault and with the path.
    if (!VehicleHeaderValid(&header, &fault)) {
        snprintf(line, sizeof(line), "VEHICLE ERROR: %s in %s\n", fault, path);
        RwStreamClose(stream, nullptr);
        LoadFailed(line, line);
    }
    // This only requires the chunk to be present. The textures themselves are loaded from the
    // separate .txd file named below.
    if (!VehicleFileFindDictionary(stream)) {
        RwStreamClose(stream, nullptr);
        LoadFailed("\nVEHICLE ERROR: finding vehicle tex dictionary chunk\n",
                   "VEHICLE ERROR: finding vehicle tex dictionary chunk\n");
    }
    char name[48], dictionary[FOLDER_BYTES + 64];
    DictionaryName(info->stem, name, sizeof(name));
    model->textureDictionary =
        PlatPathJoin(dictionary, sizeof(dictionary), TargetFolder, name) ? LoadTextureDictionary(dictionary) : nullptr;

    // the parts' textures come from the kart's own dictionary
    RwTexDictionarySetCurrent(model->textureDictionary);
    // The search goes by chunk type alone, so position in the file is all that tells the parts
    // apart: four wheels, chassis, creature, wing. Changing the order of these reads would put a
    // model into the wrong slot.
    for (int k = 0; k < 4; k++)
        model->wheelParts[k].atomic = ReadPart(stream, "wheel", k);
    model->chassisAtomic = ReadPart(stream, "chassis", 0);
    model->creaturePart.atomic = ReadPart(stream, "creature", 0);
    model->wingAtomic = ReadPart(stream, "wing", -1);
    // Cleared so that models read later do not look up their textures in this kart's dictionary.
    RwTexDictionarySetCurrent(nullptr);
    RwStreamClose(stream, nullptr);

    // the header's type byte must name the type asked for: 255 and 254 would
    // mark the slot empty or due for a rebuild
    int fileType = header.vehicleId & 0xff;
    // A mismatch is only a warning and the requested type wins: a file that says 5, loaded as 7,
    // is stored as 7. The type must be stored before VehicleBuildClump, whose morph loops are
    // chosen by it.
    if (fileType != vehicleType)
        DebugPrintf("VEHICLE WARNING: %s says type %d, loaded as type %d\n", path, fileType, vehicleType);
    model->vehicleType = (uint8_t)vehicleType;

    // This must come before the placing below, which reaches each part's frame through its atomic.
    VehicleBuildClump(model);
    VehicleSetupShadowTextures(model);
    // The file position is kept twice: in the matrix that goes to the frame, and as the plain rest
    // offset. Going through the atomic's own frame keeps this right although wheels 0 and 1 hang
    // on each other's frames.
    for (int k = 0; k < 4; k++) {
        VehicleWheelPart *wheel = &model->wheelParts[k];
        PlacedMatrix(&wheel->localMatrix, header.wheelPositions[k]);
        memcpy(wheel->restOffset, header.wheelPositions[k], sizeof(wheel->restOffset));
        RwFrameTransform(RpAtomicGetFrame(wheel->atomic), &wheel->localMatrix, rwCOMBINEREPLACE);
    }
    VehicleCreaturePart *creature = &model->creaturePart;
    PlacedMatrix(&creature->localMatrix, header.creaturePosition);
    memcpy(creature->offset, header.creaturePosition, sizeof(creature->offset));
    creature->bobPhase = creature->rockAngle = 0.0f;
    creature->rockDirection = 0;
    RwFrameTransform(RpAtomicGetFrame(creature->atomic), &creature->localMatrix, rwCOMBINEREPLACE);
    // Both pose slots get the seat, so whichever is current holds a valid matrix. The seat is also
    // kept apart, for RacerAttachToVehicle to restore.
    Ant *ant = &Ants[racer];
    PlacedMatrix(&ant->poses[0], header.driverPosition);
    PlacedMatrix(&ant->poses[1], header.driverPosition);
    memcpy(ant->seat, header.driverPosition, sizeof(ant->seat));
    ant->currentSlot = 0;
    ant->otherSlot = 1;
    // The order matters: this sets the mass of 1000 that VehicleApplyFileHeader spreads over the
    // wheels for the inertia.
    VehicleInitFromModel(model, racer);
    VehicleApplyFileHeader(&header, model, racer);
    model->chassisShadow.texture = RwTexDictionaryFindNamedTexture(model->textureDictionary, "shadow");
    model->creatureShadow.texture = RwTexDictionaryFindNamedTexture(model->textureDictionary, "c_shad");
    return model;
}

// Returns 0 only for a racer outside the table; a failed load ends the program instead. After
// loading, reflections are added by vehicle type, and none at all in low detail or for type 11.
int VehicleLoad(int racer, int vehicleType)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0;
    Vehicle *v = &Vehicles[racer];
    v->racerIndex = racer;
    LoadVehicleFile(racer, v, vehicleType);
    if (LowDetail || vehicleType == 11)
        return 1;
    // One parameter record serves both passes. The wings of types 7 and 8 get the kart's own
    // "reftex" at 0.8 / 6, about 0.133, before the texture and coefficient are replaced by the
    // shared "refmap" at 0.15.
    EnvMapParams params = {0.8f / 6.0f, nullptr, 0};
    if (vehicleType == 7 || vehicleType == 8) {
        params.texture = RwTexDictionaryFindNamedTexture(v->textureDictionary, "reftex");
        AtomicEnableEnvMap(v->wingAtomic, &params);
    }
    params.texture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "refmap");
    if (!params.texture)
        DebugPrintf("VEHICLE ERROR: no refmap texture in permdic\n");
    params.coefficient = 0.9f / 6.0f;
    // Types 1 and 10 get reflections on their wheels only, type 19 on everything here but its
    // wheels and wing. Type 5 is the one whose wing takes the shared map.
    if (vehicleType != 1 && vehicleType != 10) {
        if (vehicleType == 5)
            AtomicEnableEnvMap(v->wingAtomic, &params);
        AtomicEnableEnvMap(v->chassisAtomic, &params);
        AtomicEnableEnvMap(v->creaturePart.atomic, &params);
    }
    if (vehicleType != 19)
        for (VehicleWheelPart &wheel : v->wheelParts)
            AtomicEnableEnvMap(wheel.atomic, &params);
    return 1;
}

// ---------------------------------------------------------------- the model

static RwFrame *NewFrame(const char *failure)
{
    // Returns null when the frame cannot be created; a null message makes that silent.
    RwFrame *frame = RwFrameCreate();
    if (!frame && failure)
        DebugPrintf("%s", failure);
    return frame;
}

// Builds the frame tree: the wheels and the chassis hang on the root, the creature on the chassis
// and the wing on the creature. Moving the chassis thus carries creature and wing along but leaves
// the wheels. Links with a missing frame are left out.
void VehicleBuildClump(Vehicle *model)
{
    RwFrame *root = NewFrame("VEHICLE CREATE ERROR: creating vehicle clump frame\n");
    RwFrame *chassis = NewFrame("VEHICLE CREATE ERROR: creating chassis frame\n");
    RwFrame *wheels[4] = {NewFrame(nullptr), NewFrame(nullptr), NewFrame(nullptr), NewFrame(nullptr)};
    RwFrame *creature = NewFrame(nullptr), *wing = NewFrame(nullptr);
    model->rootFrame = root;
    if (root) {
        if (chassis)
            RwFrameAddChild(root, chassis);
        for (RwFrame *wheel : wheels)
            if (wheel)
                RwFrameAddChild(root, wheel);
    }
    if (chassis && creature)
        RwFrameAddChild(chassis, creature);
    if (creature && wing)
        RwFrameAddChild(creature, wing);
    // DestroyPart later takes this flag as the order to unhook the part's frame before destroying
    // it.
    for (VehicleWheelPart &wheel : model->wheelParts)
        wheel.attached = 1;
    model->creaturePart.attached = 1;
    RpAtomicSetFrame(model->chassisAtomic, chassis);
    // wheel 1 hangs on the first wheel frame and wheel 0 on the second
    RpAtomicSetFrame(model->wheelParts[1].atomic, wheels[0]);
    RpAtomicSetFrame(model->wheelParts[0].atomic, wheels[1]);
    RpAtomicSetFrame(model->wheelParts[2].atomic, wheels[2]);
    RpAtomicSetFrame(model->wheelParts[3].atomic, wheels[3]);
    RpAtomicSetFrame(model->creaturePart.atomic, creature);
    RpAtomicSetFrame(model->wingAtomic, wing);
    model->chassisShadow.enabled = 1;
    // The frame starts at the course's world origin; the pose matrices get their grid position
    // separately, in VehicleInitFromModel.
    if (root && CurrentCourse) {
        RwV3d origin = {CurrentCourse->worldOrigin[0], CurrentCourse->worldOrigin[1], CurrentCourse->worldOrigin[2]};
        RwFrameTranslate(root, &origin, rwCOMBINEREPLACE);
    }
    VehicleStartMorphLoops(model);
    VehicleSetPrelight(model);
    VehicleResetTint(model);
}

// Types 5 to 8 animate the wing, 11 and 12 the creature. The random duration varies the pace from
// kart to kart, and it is drawn before the type is tested, so karts without a morph use up a
// random number too.
void VehicleStartMorphLoops(Vehicle *model)
{
    float duration = RandomFloatRange(0.11f, 0.14f);
    int type = model->vehicleType;
    if (type == 21)
        return;
    if (type >= 5 && type <= 8)
        AtomicSetupMorphLoopCB(model->wingAtomic, &duration);
    else if (type == 11 || type == 12)
        AtomicSetupMorphLoopCB(model->creaturePart.atomic, &duration);
}

void VehicleSetPrelight(Vehicle *model)
{
    RwRGBA colour = {48, 32, 48, 255};
    RpAtomic *parts[] = {model->wingAtomic, model->creaturePart.atomic, model->chassisAtomic,
                         model->wheelParts[0].atomic, model->wheelParts[1].atomic, model->wheelParts[2].atomic,
                         model->wheelParts[3].atomic};
    // Empty parts are passed over, so this also works on a kart with parts missing.
    for (RpAtomic *part : parts)
        if (part)
            AtomicSetPrelitColour(part, &colour);
}

void VehicleResetTint(Vehicle *model)
{
    model->tint[0] = model->tint[1] = model->tint[2] = 255;
    model->tint[3] = 64;
    model->ghostFlag = 0;
}

// ---------------------------------------------------------------- physics values

void VehicleInitFromModel(Vehicle *vehicle, int racer)
{
    // Points the two pose slots at the kart's own matrices. The pointers lead into this record, so
    // a bytewise copy of it would still point at the original.
    vehicle->poseMatrices[0] = &vehicle->poseMatrix0;
    vehicle->poseMatrices[1] = &vehicle->poseMatrix1;
    vehicle->currentSlot = 0;
    vehicle->otherSlot = 1;
    vehicle->velocityHistoryIndex = 0;
    RwV3d at = {0.0f, 0.0f, 0.0f};
    // Only the first eight grid entries are used here, whatever the route; VehiclePlaceAtStart
    // chooses the entry for the route. Without a course the kart starts at the origin.
    if (CurrentCourse) {
        int slot = racer & 7;
        at = {CurrentCourse->worldOrigin[0] + CurrentCourse->gridPositions[slot][0],
              CurrentCourse->worldOrigin[1] + CurrentCourse->gridPositions[slot][1],
              CurrentCourse->worldOrigin[2] + CurrentCourse->gridPositions[slot][2]};
    }
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrix *poses[2] = {&vehicle->poseMatrix0, &vehicle->poseMatrix1};
    // The turn is put before the translation, so the kart turns by -90 degrees about its own
    // origin. Combined the other way round, it would swing the grid position about the world's y
    // axis.
    for (RwMatrix *pose : poses) {
        RwMatrixTranslate(pose, &at, rwCOMBINEREPLACE);
        RwMatrixRotate(pose, &yAxis, -90.0f, rwCOMBINEPRECONCAT);
    }
    memset(vehicle->velocity, 0, sizeof(vehicle->velocity));
    memset(vehicle->angularVelocity, 0, sizeof(vehicle->angularVelocity));
    vehicle->dragBase = 0.15f;
    vehicle->dragFactor = 1.5f;
    vehicle->dragScale = 1.29f;
    // The two values must stay reciprocal; whoever changes the mass must change the inverse, and
    // the inertia derived from it.
    vehicle->mass = 1000.0f;
    vehicle->inverseMass = 1.0f / 1000.0f;
}

static float Length3(const float *v)
{
    return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Turns the file's values into the physics values. Rest positions and lever lengths are scaled by
// 3.6, while the contact points and the two bounding radii stay in file units. Needs a header that
// passed VehicleHeaderValid and a mass already set.
int VehicleApplyFileHeader(const VehicleFileHeader *h, Vehicle *model, int racer)
{
    for (int k = 0; k < 3; k++)
        model->centreOfGravity[k] = h->centreOfGravity;
    float longestWheel = 0.0f;
    // A wheel at height 0.1 gets a rest height of 0.36, which is also its radius, as the wheel
    // stands on the ground plane.
    for (int k = 0; k < 4; k++) {
        WheelRecord *w = &model->wheels[k];
        for (int i = 0; i < 3; i++)
            w->restPosition[i] = h->wheelPositions[k][i] * 360.0f / 100.0f;
        w->radius = w->restPosition[1];
        w->status = h->status[k];
        w->stickiness = h->stickiness[k];
        w->maxLock = h->maxLock[k];
        float length = Length3(h->wheelPositions[k]);
        if (length > longestWheel)
            longestWheel = length;
    }
    // This is a reach around the model's origin, not a wheel's size: the farthest wheel centre
    // plus 5 percent. A wheel at (0.25, 0.1, 0.3) is 0.403 away, giving 0.423.
    model->wheelRadius = 1.05f * longestWheel;
    // The base copies start equal to the working values, here and in VehicleSetTypeHandling, so
    // both must be set together.
    model->topSpeed = model->topSpeedBase = h->power[0];
    model->acceleration = model->accelerationBase = h->power[1];
    for (int k = 0; k < 6; k++)
        model->gearRatios[k] = h->power[2 + k];
    model->vehicleClass = h->lift[0];
    model->drivePower = h->lift[1];
    model->pitchPower = h->lift[2];
    // the wheel points stand on the ground plane at the file's wheel x and z
    float longestBody = longestWheel;
    // The first four contacts come from the wheels, the rest from the body box in file order. The
    // body reach starts at the longest wheel, so bodyRadius is never below wheelRadius.
    for (int k = 0; k < RACER_CONTACT_POINTS; k++) {
        float *p = model->localContactPoints[k];
        if (k < 4) {
            p[0] = h->wheelPositions[k][0];
            p[1] = 0.0f;
            p[2] = h->wheelPositions[k][2];
        } else {
            memcpy(p, h->bodyBox[k - 4], 3 * sizeof(float));
            float length = Length3(p);
            if (length > longestBody)
                longestBody = length;
        }
        // The lever is measured from the centre of gravity, not from the origin. With 0.1 on each
        // axis, a contact at (0.25, 0, 0.3) is 0.269 away, which gives 0.969 after scaling.
        float d[3] = {p[0] - model->centreOfGravity[0], p[1] - model->centreOfGravity[1], p[2] - model->centreOfGravity[2]};
        model->contacts[k].leverLength = 3.6f * Length3(d);
    }
    model->bodyRadius = 1.05f * longestBody;
    float total = 0.0f, weights[4], weightSum = 0.0f;
    for (WheelRecord &w : model->wheels) {
        w.lever = Length3(w.restPosition);
        total += w.lever;
    }
    // Spreads the mass over the wheels in inverse proportion to their distance, so a nearer wheel
    // carries more. The factor u makes the shares add up to the mass.
    for (int k = 0; k < 4; k++) {
        weights[k] = total / model->wheels[k].lever;
        weightSum += weights[k];
    }
    // Each share is multiplied by its lever once, not squared. With four equal levers of 1.45 and
    // a mass of 1000, each wheel carries 250 and the inertia is 1450.
    float u = model->mass / weightSum, inertia = 0.0f;
    for (int k = 0; k < 4; k++)
        inertia += weights[k] * u * model->wheels[k].lever;
    model->inertia = inertia;
    model->inverseInertia = 1.0f / inertia;
    VehicleResetWheels(racer);
    memcpy(model->chaseCamera, h->camera, sizeof(model->chaseCamera));
    return 1;
}

// ---------------------------------------------------------------- handling

struct HandlingGroup {
    char group;
    float topSpeed, acceleration;
    float gearRatios[6];
    float vehicleClass, drivePower, flightReserve, pitchPower;   // a negative value leaves the kart's
    int32_t status[4];
    float stickiness, maxLock;
};

// A group's top speed of -1 keeps the kart's speed, acceleration and gear ratios together, as in
// group E. The flight reserve and pitch power are kept one by one, while the class and drive power
// are copied from every row.
static const HandlingGroup handlingGroups[] = {
    {'A', 8000, 70000, {6, 3, 1.4f, 1.1f, 1.0f, 6}, 512, 1000, -1, -1, {2, 2, 1, 1}, 1.4f, 34},
    {'B', 8000, 80000, {7, 3, 1.4f, 1.1f, 1.0f, 6}, 512, 1000, 1000, -1, {1, 1, 2, 2}, 1.1f, 34},
    {'C', 7000, 70000, {7, 4, 2.4f, 2.1f, 1.8f, 6}, 512, 1000, -1, -1, {2, 2, 1, 1}, 2.4f, 34},
    {'D', 7000, 70000, {7, 4, 2.4f, 2.1f, 1.8f, 6}, 512, 1000, 1000, -1, {2, 2, 1, 1}, 2.4f, 34},
    {'E', -1, -1, {0}, 16, 40000, 40000, 100, {2, 2, 1, 1}, 0.4f, 90},
};

// The same flight values as handling group E, except for the pitch power, which is 50 here and 100
// there.
void VehicleSetChallengeFlight(Vehicle *vehicle)
{
    vehicle->vehicleClass = 16.0f;
    vehicle->drivePower = 40000.0f;
    vehicle->flightReserve = 40000.0f;
    vehicle->pitchPower = 50.0f;
}

static const float nearCamera[6] = {1.5f, 3.4f, 21.8f, 33.7f, 0.0f, 15.0f};
static const float farCamera[6] = {1.88f, 3.4f, 24.18f, 33.7f, 3.0f, 15.0f};

// Replaces values from the vehicle file with those of the type's handling group, so it must run
// after loading to have effect. A type whose handling letter is 0 matches no row and keeps the
// file's values, except for the camera.
void VehicleSetTypeHandling(Vehicle *vehicle)
{
    const VehicleTypeInfo *info = VehicleTypeGet(vehicle->vehicleType);
    const HandlingGroup *group = nullptr;
    for (const HandlingGroup &g : handlingGroups)
        if (info && g.group == info->handling && vehicle->vehicleType <= 24)
            group = &g;
    if (group) {
        if (group->topSpeed >= 0.0f) {
            vehicle->topSpeed = vehicle->topSpeedBase = group->topSpeed;
            vehicle->acceleration = vehicle->accelerationBase = group->acceleration;
            memcpy(vehicle->gearRatios, group->gearRatios, sizeof(vehicle->gearRatios));
        }
        vehicle->vehicleClass = group->vehicleClass;
        vehicle->drivePower = group->drivePower;
        if (group->flightReserve >= 0.0f)
            vehicle->flightReserve = group->flightReserve;
        if (group->pitchPower >= 0.0f)
            vehicle->pitchPower = group->pitchPower;
        // group B drives its front wheels on the course with identifier 9
        int frontDrive = group->group == 'B' && CurrentCourse && CurrentCourse->courseId == 9;
        // On that course wheels 0 and 1 change from status 1 to 2 and wheels 2 and 3 from 2 to 1;
        // stickiness and lock stay the group's.
        for (int k = 0; k < 4; k++) {
            vehicle->wheels[k].status = frontDrive ? (k < 2 ? 2 : 1) : group->status[k];
            vehicle->wheels[k].stickiness = group->stickiness;
            vehicle->wheels[k].maxLock = group->maxLock;
        }
    }
    // The file's camera values are overwritten for every type, and an unknown type gets the far
    // set.
    memcpy(vehicle->chaseCamera, info && info->nearCamera ? nearCamera : farCamera, sizeof(vehicle->chaseCamera));
}

void VehiclePlaceAtStart(Vehicle *vehicle, int slot)
{
    ClearTrackState(&vehicle->trackState);
    int route = CurrentCourse ? CurrentCourse->route : 0;
    // Each route has eight consecutive grid entries: route 2 and slot 3 give entry 19. The masks
    // wrap larger values, so the index stays within 0 to 63.
    int entry = ((route & 7) * 8 + (slot & 7)) & 63;
    static const float none[3] = {0.0f, 0.0f, 0.0f};
    VehicleInitGroundContacts(vehicle, CurrentCourse ? CurrentCourse->gridPositions[entry] : none,
                              CurrentCourse ? CurrentCourse->gridHeadings[entry] : 0.0f);
}

// ---------------------------------------------------------------- the driver's seat

void RacerAttachToVehicle(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    // A second attach does nothing, so the seat pose and the frame link are set once per ride.
    if (ant->inVehicle)
        return;
    RwFrame *chassis = Vehicles[racer].chassisAtomic ? RpAtomicGetFrame(Vehicles[racer].chassisAtomic) : nullptr;
    RwFrame *antFrame = ant->model ? ant->model->rootFrame : nullptr;
    if (!chassis)
        DebugPrintf("\nERROR: getting chassis frame\n");
    if (!antFrame)
        DebugPrintf("\nERROR: getting ant frame\n");
    if (chassis && antFrame && !RwFrameAddChild(chassis, antFrame))
        DebugPrintf("ERROR: adding child frame\n");
    // without a kart there is no seat; an ant without a model still rides
    if (!chassis)
        return;
    // From here on the ant's current pose is relative to the chassis, until RacerDetachFromVehicle
    // turns it back into a world pose.
    PlacedMatrix(AntCurrentPose(ant), ant->seat);
    ant->inVehicle = 1;
}

// Puts the ant back into the world where it sat, by combining its local matrix with the kart's.
// The kart's root frame must still exist, or the local matrix is taken as the world pose.
void RacerDetachFromVehicle(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    Ant *ant = &Ants[racer];
    if (!ant->inVehicle)
        return;
    RwMatrix world;
    RwMatrixSetIdentity(&world);
    if (Vehicles[racer].rootFrame)
        world = *RwFrameGetLTM(Vehicles[racer].rootFrame);
    RwFrame *antFrame = ant->model ? ant->model->rootFrame : nullptr;
    // Copied by value because the pose it comes from is overwritten below. When the ant has a
    // frame, that frame's own matrix is used instead.
    RwMatrix local = *AntCurrentPose(ant);
    if (antFrame) {
        if (RwFrameGetParent(antFrame))
            RwFrameRemoveChild(antFrame);
        local = *RwFrameGetMatrix(antFrame);
    }
    RwMatrix *pose = AntCurrentPose(ant);
    *pose = world;
    // Combining in front applies the seat's local matrix first and the kart's world matrix after
    // it; the ant is then raised by 0.1.
    RwMatrixTransform(pose, &local, rwCOMBINEPRECONCAT);
    pose->pos.y += 0.1f;
    ant->inVehicle = 0;
}

// ---------------------------------------------------------------- destroying

// Removes an atomic's frame from the hierarchy when asked, destroys the atomic
// and the frame; the failures are logged only.
static void DestroyPart(RpAtomic **atomic, int detach, const char *removeFailed, const char *atomicFailed,
                        const char *frameFailed)
{
    // The frame is fetched first, since the atomic is the only way to it and is destroyed before
    // it. With the pointer cleared afterwards, a second call finds nothing to do.
    RwFrame *frame = *atomic ? RpAtomicGetFrame(*atomic) : nullptr;
    if (frame && detach && RwFrameGetParent(frame) && !RwFrameRemoveChild(frame))
        DebugPrintf("%s", removeFailed);
    if (*atomic && !RpAtomicDestroy(*atomic))
        DebugPrintf("%s", atomicFailed);
    *atomic = nullptr;
    if (frame && !RwFrameDestroy(frame))
        DebugPrintf("%s", frameFailed);
}

// Works from the leaves of the frame tree inwards: wing, creature, chassis, wheels, and the root
// last. The textures go after the atomics that use them. Cleared pointers and flags make a
// repeated call harmless.
void VehicleDestroyModel(Vehicle *model)
{
    char atomicFailed[64], frameFailed[64];
    DestroyPart(&model->wingAtomic, 1, "VEHICLE ERROR: removing wing atomic frame from heirachy",
                "VEHICLE ERROR: destroying wing atomic\n", "VEHICLE ERROR: destroying wing atomic frame");
    VehicleCreaturePart *creature = &model->creaturePart;
    DestroyPart(&creature->atomic, creature->attached, "VEHICLE ERROR: removing creature atomic frame from heirachy",
                "VEHICLE ERROR: destroying creature atomic 0\n", "VEHICLE ERROR: destroying creature frame\n");
    creature->attached = 0;
    DestroyPart(&model->chassisAtomic, 1, "VEHICLE ERROR: removing chassis atomic frame from heirachy",
                "VEHICLE ERROR: destroying chassis atomic\n", "VEHICLE ERROR: destroying chassis frame\n");
    for (int k = 0; k < 4; k++) {
        VehicleWheelPart *wheel = &model->wheelParts[k];
        snprintf(atomicFailed, sizeof(atomicFailed), "VEHICLE ERROR destroying wheel %d\n", k);
        snprintf(frameFailed, sizeof(frameFailed), "VEHICLE ERROR: destroying wheel %d frame\n", k);
        DestroyPart(&wheel->atomic, wheel->attached, "", atomicFailed, frameFailed);
        wheel->attached = 0;
    }
    if (model->rootFrame && !RwFrameDestroy(model->rootFrame))
        DebugPrintf("VEHICLE ERROR: destroying vehicle parent frame\n");
    model->rootFrame = nullptr;
    if (model->textureDictionary) {
        // The textures are destroyed one by one before the dictionary that lists them.
        RwTexDictionaryForAllTextures(model->textureDictionary, TextureDestroyFully, nullptr);
        if (!RwTexDictionaryDestroy(model->textureDictionary))
            DebugPrintf("VEHICLE ERROR: destroying texture dictionary\n");
    }
    model->textureDictionary = nullptr;
    // Both shadow textures came from the dictionary just destroyed, so their pointers must go with
    // it.
    model->chassisShadow.texture = model->creatureShadow.texture = nullptr;
    model->vehicleType = VEHICLE_NONE;
}

void VehicleDestroy(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    // The driver leaves first: detaching reads the root frame's matrix, and the ant's frame must
    // not still hang on the chassis frame when that is destroyed.
    RacerDetachFromVehicle(racer);
    VehicleDestroyModel(&Vehicles[racer]);
}

