// sd_vehicles.cpp -- a vehicle file for every vehicle type ("vehicles/<stem>.vcl"):
// the 300-byte header, an empty texture dictionary chunk and the seven parts
// (four wheels, chassis, creature, wing) as small textured boxes; the flyers'
// creature has four flattened shapes to loop (its flight and slow cycles) and
// the winged karts' wing a second one.
// Each kart's texture list (for the dictionary build) holds its body and
// wheel textures, "shadow" and "c_shad" with their masks, and "reftex" where
// the stag and the spiders want it; the three types no list builds get their
// dictionaries written straight into the folder of generated files.
#include "sampledata.h"

#include "kit.h"
#include "kitsample.h"

#include "racers/vehicle.h"

#include <stdio.h>
#include <string.h>

struct SampleKartFolder {
    const char *folder;   // under /kivo_art/vehicles
    int bmps;             // the list sits in textures/bmps (else textures)
    const char *body, *wheel;
    int reftex;
};

static const SampleKartFolder kartFolders[] = {
    {"buzzcart", 1, "buzzbody", "buzzwheel", 0},     {"ladybug", 1, "ladybugbody", "ladybugwheel", 0},
    {"clipper", 1, "clipperbody", "clipperwheel", 0}, {"midget", 1, "midgetbody", "midgetwheel", 0},
    {"hopper", 1, "hopperbody", "hopperwheel", 0},   {"spider", 0, "spiderbody", "spiderleg", 1},
    {"stag", 1, "stagbody", "stagwheel", 1},         {"roaster", 1, "roasterbody", "roasterwheel", 0},
    {"fly", 1, "flybody", "flywheel", 0},            {"jewel", 1, "jewelbody", "jewelwheel", 0},
    {"dragon", 1, "dragonbody", "dragonwheel", 0},   {"leafrider", 1, "riderbody", "riderwheel", 0},
    {"rollcage", 1, "rollcagebody", "rollcagewheel", 0}, {"shellshock", 1, "shellbody", "shellwheel", 0},
    {"seedster", 1, "seedsterbody", "seedsterwheel", 0}, {"leadsled", 1, "leadsledbody", "leadsledwheel", 0},
    {"fuselage", 1, "fuselagebody", "fuselagewheel", 0}, {"nibbler", 1, "nibblerbody", "nibblerwheel", 0},
    {"woody", 1, "woodybody", "woodywheel", 0},      {"raider", 1, "raiderbody", "raiderwheel", 0},
    {"empty", 1, "emptybody", "emptywheel", 0},
};

// The texture folder of each type (by stem), or null for the three written
// straight as dictionaries.
static const char *KartFolderOfStem(const char *stem)
{
    static const char *folders[][2] = {
        {"spiderB", "spider"}, {"rider", "leafrider"}, {"shell", "shellshock"},
        {"dragster", nullptr}, {"dragonp", nullptr},   {"dragong", nullptr},
    };
    for (const auto &f : folders)
        if (strcmp(stem, f[0]) == 0)
            return f[1];
    return stem;
}

static const SampleKartFolder *KartFolder(const char *folder)
{
    for (const SampleKartFolder &k : kartFolders)
        if (folder && strcmp(k.folder, folder) == 0)
            return &k;
    return nullptr;
}

static int WriteKartLists(const char *root)
{
    for (const SampleKartFolder &k : kartFolders) {
        char list[320], images[256], lines[256];
        snprintf(images, sizeof(images), "/kivo_art/vehicles/%s/textures%s", k.folder, k.bmps ? "/bmps" : "");
        snprintf(list, sizeof(list), "%s/texturesPC.lst", images);
        snprintf(lines, sizeof(lines), "%s\r\n%s\r\nshadow\r\nshadow_A\r\nc_shad\r\nc_shad_A\r\n%s", k.body, k.wheel,
                 k.reftex ? "reftex\r\n" : "");
        if (!SampleWriteTextureList(root, list, images, lines))
            return 0;
    }
    return 1;
}

// The dictionary of a type no list builds: body, wheel and the two shadows.
static int WriteKartDictionary(const char *root, const char *stem)
{
    char relative[128], body[32], wheel[32];
    snprintf(relative, sizeof(relative), "kivotexdic\\%stextures.txd", stem);
    snprintf(body, sizeof(body), "%sbody", stem);
    snprintf(wheel, sizeof(wheel), "%swheel", stem);
    RwTexDictionary *dict = RwTexDictionaryCreate();
    RwRGBA dark = {24, 24, 24, 128}, light = {180, 140, 90, 255}, deep = {90, 60, 30, 255};
    const char *names[] = {body, wheel, "shadow", "c_shad"};
    int ok = dict != nullptr;
    for (int i = 0; ok && i < 4; i++) {
        RwTexture *t = i < 2 ? KitSampleChecker(names[i], 16, light, deep) : KitSampleChecker(names[i], 16, dark, dark);
        ok = t && RwTexDictionaryAddTexture(dict, t);
    }
    RwStream *stream = ok ? SampleOpenForWriting(root, relative) : nullptr;
    ok = stream && SampleFinish(stream, RwTexDictionaryStreamWrite(dict, stream) != nullptr);
    RwTexDictionaryDestroy(dict);
    return ok;
}

// The header: wheels with the front pair at +z and wheel 0 at +x, the body box
// in the same order, and camera and top-speed values that the type handling
// replaces (so a test can see it do so). The driver sits low, its feet 0.08
// above the kart's origin, down in the body (whose top is at 0.3): the
// nearest chase camera, behind and a little above the kart, sees the road's
// far end over the driver's head.
static void SampleHeader(VehicleFileHeader *h, int type)
{
    VehicleSampleHeader(h, type == 11 || type == 12);
    h->vehicleId = type;
    h->creaturePosition[1] = 0.3f, h->creaturePosition[2] = -0.1f;
    h->driverPosition[1] = 0.08f;
    memset(h->reserved, 0xCD, sizeof(h->reserved));
    const float camera[6] = {2, 4, 20, 30, 1, 10};
    memcpy(h->camera, camera, sizeof(camera));
}

int SampleAddSquashedShapes(RpGeometry *g, const float *squash, int extra)
{
    int count = g->numMorphTargets + extra;
    RpMorphTarget *targets = (RpMorphTarget *)RwCalloc((size_t)count, sizeof(RpMorphTarget));
    if (!targets)
        return 0;
    memcpy(targets, g->morphTarget, sizeof(RpMorphTarget) * (size_t)g->numMorphTargets);
    const RpMorphTarget &first = targets[0];
    RwV3d centre = first.boundingSphere.center;
    int ok = 1;
    for (int t = g->numMorphTargets; t < count; t++) {
        RwV3d *verts = (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d));
        RwV3d *normals = (RwV3d *)RwCalloc((size_t)g->numVertices, sizeof(RwV3d));
        targets[t] = {g, first.boundingSphere, verts, normals};
        ok = ok && verts && normals;
        for (int i = 0; ok && i < g->numVertices; i++) {
            verts[i] = first.verts[i];
            verts[i].y = centre.y + (verts[i].y - centre.y) * squash[t - g->numMorphTargets];
            if (first.normals)
                normals[i] = first.normals[i];
        }
    }
    RwFree(g->morphTarget);
    g->morphTarget = targets;
    g->numMorphTargets = count;
    if (!ok || !RpMorphGeometryCreateInterpolators(g, count))
        return 0;
    for (int i = 0; i < count; i++)
        RpMorphGeometrySetInterpolator(g, i, i, (i + 1) % count, 0.25f, (i + 1) % count);
    return 1;
}

// A box part; secondShape above 0 gives it a second shape, and shapes above
// 2 more of them (a fly's wing beat: flight and the slow cycle from shape 3).
static int WritePart(RwStream *stream, RwV3d half, RwV3d centre, const char *texture, float secondShape,
                     int shapes = 2)
{
    RpGeometry *g = KitSampleBox(&half, &centre, texture, secondShape);
    static const float moreSquash[2] = {0.8f, 0.3f};
    if (g && secondShape > 0.0f && shapes > 2 &&
        !SampleAddSquashedShapes(g, moreSquash, shapes - 2 > 2 ? 2 : shapes - 2)) {
        RpGeometryDestroy(g);
        g = nullptr;
    }
    RpAtomic *atomic = g ? RpAtomicCreate() : nullptr;
    if (atomic)
        RpAtomicSetGeometry(atomic, g);
    RpGeometryDestroy(g);
    int ok = atomic && RpAtomicStreamWrite(atomic, stream) != nullptr;
    RpAtomicDestroy(atomic);
    return ok;
}

static int WriteVehicleFile(const char *root, int type, const char *stem)
{
    const SampleKartFolder *folder = KartFolder(KartFolderOfStem(stem));
    char body[32], wheel[32], relative[64];
    snprintf(body, sizeof(body), "%s", folder ? folder->body : "");
    snprintf(wheel, sizeof(wheel), "%s", folder ? folder->wheel : "");
    if (!folder) {
        snprintf(body, sizeof(body), "%sbody", stem);
        snprintf(wheel, sizeof(wheel), "%swheel", stem);
    }
    snprintf(relative, sizeof(relative), "vehicles\\%s.vcl", stem);
    RwStream *stream = SampleOpenForWriting(root, relative);
    if (!stream)
        return 0;
    VehicleFileHeader header;
    SampleHeader(&header, type);
    RwTexDictionary *empty = RwTexDictionaryCreate();
    int ok = empty && RwStreamWriteVersionedChunkHeader(stream, VEHICLE_FILE_CHUNK, VEHICLE_HEADER_BYTES, 0x33002, 0xFFFF) &&
             RwStreamWrite(stream, &header, VEHICLE_HEADER_BYTES) && RwTexDictionaryStreamWrite(empty, stream);
    RwTexDictionaryDestroy(empty);
    for (int k = 0; ok && k < 4; k++)
        ok = WritePart(stream, {0.06f, 0.1f, 0.1f}, {0, 0, 0}, wheel, 0.0f);
    int flyer = type == 11 || type == 12, winged = type >= 5 && type <= 8;
    ok = ok && WritePart(stream, {0.28f, 0.1f, 0.42f}, {0, 0.2f, 0}, body, 0.0f) &&
         WritePart(stream, {0.12f, 0.08f, 0.15f}, {0, 0, 0}, body, flyer ? 0.5f : 0.0f, 4) &&
         WritePart(stream, {0.3f, 0.02f, 0.1f}, {0, 0.12f, 0}, body, winged ? 0.2f : 0.0f);
    return SampleFinish(stream, ok);
}

int SampleWriteVehicles(const char *root)
{
    if (!WriteKartLists(root))
        return 0;
    for (int type = 1; type <= VEHICLE_TYPE_MAX; type++) {
        const VehicleTypeInfo *info = VehicleTypeGet(type);
        if (!info)
            continue;
        if (!KartFolderOfStem(info->stem) && !WriteKartDictionary(root, info->stem))
            return 0;
        if (!WriteVehicleFile(root, type, info->stem)) {
            fprintf(stderr, "sampledata: cannot write the vehicle of type %d\n", type);
            return 0;
        }
    }
    return 1;
}
