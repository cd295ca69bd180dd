// course.cpp -- the live course: a course number becomes a description file,
// the description becomes worlds, clumps, sky domes, splines, object paths
// and animations, and DestroyCourse gives all of it back. Every slot a load
// fills is checked against what was loaded, so a description that names too
// little (or nonsense) leaves empty slots, never stray pointers.
#include "course.h"

#include "aidata.h"
#include "courseframe.h"
#include "effects/effects.h"
#include "base/loaders.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <stdio.h>
#include <string.h>

// Loading runs from a course number to a description path, then to the parsed
// CurrentCourseDescription, and from that to the filled Course record. LoadCourse keeps the order:
// destroy the old course, read the description, then load. The reader writes lap tables and reset
// info straight into CurrentCourse, so ClearCourse, which runs after it, leaves those fields
// alone. ClearCourse zeroes pointers and frees nothing, so DestroyCourse has to come before it
// once a course is loaded. Teardown empties the slots it frees but leaves the counts to the next
// ClearCourse.
Course CourseRecord;
Course *CurrentCourse = &CourseRecord;
// Both names are references into CourseRecord, so clearing the record also turns the pulse off.
int32_t &ScreenPulseMode = CourseRecord.screenPulse;
int32_t &ScreenPulseLevel = CourseRecord.screenPulseValue;

void CourseClearState(void)
{
    // The pointers are dropped, not freed, so whatever a course still holds must go through
    // DestroyCourse first.
    memset(&CourseRecord, 0, sizeof(CourseRecord));
    CourseFrameClearState();
}

// Null without a course, and also when the slot is empty, as with a description that names fewer
// than two extra objects.
RpWorld *CourseGroundWorld(const Course *course) { return course ? course->extraWorlds[1] : nullptr; }

RpWorld *CurrentCourseGroundWorld(void) { return CurrentCourse ? CourseGroundWorld(CurrentCourse) : nullptr; }

// ---------------------------------------------------------------- course numbers

struct CourseFile {
    // Null marks a number without a course; the lookups below test this field before they use the
    // file names.
    const char *folder;
    const char *file;
    const char *lowDetailFile;
};

// Indexed by course number; numbers without a row load the oval.
static const CourseFile courseFiles[] = {
    {nullptr, nullptr, nullptr},
    {"testtrack", "testtrack.trk", "testtrackc.trk"},
    {"oval", "oval.trk", "ovallow.trk"},
    {"tree", "tree0.trk", "tree0low.trk"},
    {"inaflap", "inaflap.trk", "inaflaplow.trk"},
    {"treetops", "treetop.trk", "treetoplow.trk"},
    {"skatebrd", "skatebd0.trk", "skatebd0low.trk"},
    {"gorge", "gorge.trk", "gorgelow.trk"},
    {"monolith", "monolith.trk", "monolithlow.trk"},
    {"outcrop", "outcrop.trk", "outcroplow.trk"},
    {nullptr, nullptr, nullptr},
    {"path", "path.trk", "pathlow.trk"},
    {"bowl", "bowl.trk", "bowllow.trk"},
    {"spiders", "spiders.trk", "spiderslow.trk"},
    {"bike", "bike0.trk", "bike0low.trk"},
    {"dung", "dung.trk", "dunglow.trk"},
    {"pump", "pump.trk", "pumplow.trk"},
    {"city", "city.trk", "citylow.trk"},
    {"bin", "bin.trk", "binlow.trk"},
    {"tree", "tree1.trk", "tree1low.trk"},
    {"tree", "tree2.trk", "tree2low.trk"},
    {"tree", "tree3.trk", "tree3low.trk"},
    {"skatebrd", "skatebd1.trk", "skatebd1low.trk"},
    {"skatebrd", "skatebd2.trk", "skatebd2low.trk"},
    {"skatebrd", "skatebd3.trk", "skatebd3low.trk"},
    {"skatebrd", "skatebd4.trk", "skatebd4low.trk"},
    {"skatebrd", "skatebd5.trk", "skatebd5low.trk"},
    {"citysnow", "citysnow.trk", "citysnowlow.trk"},
    {"grassy", "grassy.trk", "grassylow.trk"},
    {"anthill", "anthill.trk", "anthilllow.trk"},
    {nullptr, nullptr, nullptr},
    {"cityfly", "cityfly.trk", "cityflylow.trk"},
    {nullptr, nullptr, nullptr},
    {"pond", "pond.trk", "pondlow.trk"},
    {"gfinale", "gfinale.trk", "gfinalelow.trk"},
};
// Derived from the table, so the range checks follow when a row is added; a row's place is its
// course number.
enum { COURSE_FILE_ROWS = sizeof(courseFiles) / sizeof(courseFiles[0]) };

int CourseNumberKnown(int number)
{
    // The range test stands before the table access, so 0, negative and too large numbers stop
    // there. Number 34 is the last row, 35 is already outside.
    return number > 0 && number < COURSE_FILE_ROWS && courseFiles[number].folder;
}

// The number picks a row and the detail setting one of its two files: 19 in low detail gives
// /kivo_art/tracks/tree/tree1low.trk, while 30 falls back to the oval.
const char *CourseDescriptionFile(int number, int lowDetail)
{
    // Static so that the returned pointer stays valid, but the next call overwrites it: use or
    // copy the path before asking for another.
    static char relative[64];
    // Null for a number outside the table. An empty row inside it still gives a pointer, which is
    // why the next line tests the folder as well.
    const CourseFile *row = number > 0 && number < COURSE_FILE_ROWS ? &courseFiles[number] : nullptr;
    if (!row || !row->folder)
        snprintf(relative, sizeof(relative), "/kivo_art/tracks/oval/oval.trk");   // in low detail too
    else
        snprintf(relative, sizeof(relative), "/kivo_art/tracks/%s/%s", row->folder,
                 lowDetail ? row->lowDetailFile : row->file);
    return relative;
}

// ---------------------------------------------------------------- loading

int LoadCourse(Course *course, int number)
{
    DebugPrintf("\n**************************************************\n");
    DebugPrintf("Loading course number %d\n", number);
    DebugPrintf("**************************************************\n");
    // On later loads the teardown must come before the record is cleared, because ClearCourse
    // would lose the old pointers.
    if (MainState != MAIN_FIRST_LOAD) {
        DestroyCourse(course);
        DebugPrintf("Course destroyed\n");
    }
    // a data root too long for the path gives no path: the description stays empty
    // and the world load below ends the program
    const char *path = MakeDataPath(CourseDescriptionFile(number, LowDetail));
    // The lap, junction and reset tables go into CurrentCourse here, not into the course argument,
    // so this relies on both being the same record.
    ReadCourseDescription(path, &CurrentCourseDescription);
    LoadCourseFromDescription(course, &CurrentCourseDescription);
    // The result depends on the camera alone; a clump, spline or animation that failed to load
    // shows in the log.
    if (!MainCamera) {
        DebugPrintf("COURSES ERROR: cannot create camera\n");
        return 0;
    }
    return 1;
}

// Resets what a load fills, so that slots the new description does not name read as empty.
void ClearCourse(Course *course)
{
    EffectsReset();
    // The hook is optional, so it is tested before the call.
    if (CourseHooks.resetPowerUps)
        CourseHooks.resetPowerUps();
    memset(course->clumps, 0, sizeof(course->clumps));
    memset(course->clumpVisible, 0, sizeof(course->clumpVisible));
    memset(course->clumpCulled, 0, sizeof(course->clumpCulled));
    memset(course->clumpLate, 0, sizeof(course->clumpLate));
    course->courseId = 0;
    course->gravity = 0.0f;
    memset(course->gridPositions, 0, sizeof(course->gridPositions));
    memset(course->lights, 0, sizeof(course->lights));
    memset(course->extraWorlds, 0, sizeof(course->extraWorlds));
    memset(course->extraWorldVisible, 0, sizeof(course->extraWorldVisible));
    memset(course->creatureAnims, 0, sizeof(course->creatureAnims));
    course->creatureAnimCount = 0;
    course->clumpCount = 0;
    course->mtsFileCount = 0;
    memset(course->placementMatrices, 0, sizeof(course->placementMatrices));
    memset(course->placementMatrixCounts, 0, sizeof(course->placementMatrixCounts));
    memset(course->worldOrigin, 0, sizeof(course->worldOrigin));
    memset(course->shadowColour, 0, sizeof(course->shadowColour));
    course->world = nullptr;
    memset(course->aiWorlds, 0, sizeof(course->aiWorlds));
    memset(course->aiDataFileNames, 0, sizeof(course->aiDataFileNames));
    course->lightWorld = nullptr;
    memset(course->invisibleWorlds, 0, sizeof(course->invisibleWorlds));
    memset(course->hoppyWorlds, 0, sizeof(course->hoppyWorlds));
    memset(course->skyDomes, 0, sizeof(course->skyDomes));
    course->usePVS = 0;
    // Half of the 256 words: the size of one word times 128. Words 128 to 255 keep their values
    // through a load.
    memset(course->scriptScratch, 0, sizeof(course->scriptScratch[0]) * COURSE_SCRIPT_WORDS / 2);
    memset(course->persistentFlags, 0, sizeof(course->persistentFlags));
    course->reducedGripFlag = 0;
    memset(course->splines, 0, sizeof(course->splines));
    course->splineCount = 0;
    memset(course->objectPaths, 0, sizeof(course->objectPaths));
    course->objectPathCount = 0;
    course->routeCount = 0;
    // A new load brings a fresh dictionary with untinted textures, so the tint must be allowed
    // again.
    course->shadowTexturesTinted = 0;
}

static RwV3d CourseOrigin(const Course *course)
{
    return {course->worldOrigin[0], course->worldOrigin[1], course->worldOrigin[2]};
}

// Loads the named world of a slot (null for an empty name).
static RpWorld *LoadNamedWorld(char *name, const char *imagePath)
{
    // An empty name is an ordinary empty slot here, so it is skipped without a log line.
    return name[0] ? LoadBspPc(name, imagePath) : nullptr;
}

// Fills the record in order of dependency: the main world gives the origin that places clumps and
// sky domes, and splines and clumps must exist before object paths can point at them. A return of
// 0 leaves a partly filled record that DestroyCourse can still take down, since slots not reached
// are null.
int LoadCourseFromDescription(Course *course, CourseDescription *desc)
{
    ClearCourse(course);
    const char *images = desc->textureDictionaryPath;
    course->textureDictionary = LoadTextureDictionary(images);
    DebugPrintf("Loaded course texture dictionary\n");
    RwTexDictionarySetCurrent(nullptr);
    DebugPrintf("Set current texture dictionary to NULL\n");

    DebugPrintf("Loading world [%s]\n", desc->bspName);
    course->world = LowDetail ? LoadBspLowDetail(desc->bspName, images) : LoadBspPc(desc->bspName, images);
    // The steps below cannot do without the main world: its origin, bounding box and PVS are read
    // without another null test.
    if (!course->world) {
        DebugPrintf("\nCOURSES ERROR: loading world\n");
        FatalExit(-1);
    }

    course->invisibleCollisionCount = desc->invisibleCollisionCount;
    for (int i = 0; i < desc->invisibleCollisionCount && i < COURSE_MAX_COLLISIONS; i++) {
        if (desc->invisibleCollisionNames[i][0])
            course->invisibleWorlds[i] = LoadBspPc(desc->invisibleCollisionNames[i], images);
        else
            DebugPrintf("\nCOURSES ERROR: no name for invisible collision %d\n", i);
    }
    // A slot without a world of its own falls back to the first. With one name, slots 1 to 3 hold
    // slot 0's pointer, so DestroyCourse must free it once; with no names they stay null.
    for (int i = 1; i < COURSE_MAX_COLLISIONS; i++)
        if (!course->invisibleWorlds[i])
            course->invisibleWorlds[i] = course->invisibleWorlds[0];

    course->hoppyCollisionCount = desc->hoppyCollisionCount;
    // Hoppy worlds have no such fallback: an unnamed slot stays null.
    for (int i = 0; i < desc->hoppyCollisionCount && i < COURSE_MAX_COLLISIONS; i++) {
        if (desc->hoppyCollisionNames[i][0])
            course->hoppyWorlds[i] = LoadBspPc(desc->hoppyCollisionNames[i], images);
        else
            DebugPrintf("\nCOURSES ERROR: no name for hoppy collision %d\n", i);
    }

    course->extraWorldCount = desc->extraObjectCount;
    for (int i = 0; i < desc->extraObjectCount && i < COURSE_MAX_EXTRA_OBJECTS; i++) {
        course->extraWorlds[i] = LoadNamedWorld(desc->extraObjectNames[i], images);
        // Visibility follows success, so an absent extra world stays hidden.
        if (course->extraWorlds[i])
            course->extraWorldVisible[i] = 1;
    }

    course->routeCount = desc->routeCount;
    for (int i = 0; i < desc->routeCount && i < COURSE_MAX_ROUTES; i++) {
        if (desc->aiWorldNames[i][0])
            course->aiWorlds[i] = LoadBspPc(desc->aiWorldNames[i], images);
        else
            DebugPrintf("COURSES ERROR: no aidata name for aidata %d\n", i);
    }
    memcpy(course->aiDataFileNames, desc->aiDataFileNames, sizeof(course->aiDataFileNames));

    // the world's origin is the opposite of its stored offset
    course->worldOrigin[0] = -course->world->invOrigin.x;
    course->worldOrigin[1] = -course->world->invOrigin.y;
    course->worldOrigin[2] = -course->world->invOrigin.z;
    course->gravity = desc->gravity;
    course->clumpCount = desc->clumpCount;
    course->mtsFileCount = desc->mtsFileCount;
    course->courseId = desc->courseId;
    memcpy(course->shadowColour, desc->shadowColour, sizeof(course->shadowColour));
    // The grid has a fixed number of places per route, so a description with routeCount 0 copies
    // no rows.
    int grid = COURSE_GRID_PER_ROUTE * desc->routeCount;
    memcpy(course->gridPositions, desc->gridPositions, sizeof(float[3]) * grid);
    memcpy(course->gridHeadings, desc->gridHeadings, sizeof(float) * grid);

    // the two default lights: white sunlight from above, and no ambient light
    if (!course->lightWorld)
        course->lightWorld = RpWorldCreate(RpWorldGetBBox(course->world));
    static const LightRecord DEFAULT_LIGHTS[2] = {
        {rpLIGHTDIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0}, {0, -1.0f, 0}, 0, 0, rpLIGHTLIGHTATOMICS},
        {rpLIGHTAMBIENT, {0, 0, 0, 1.0f}, {0, 0, 0}, {0, 0, 0}, 0, 0, rpLIGHTLIGHTATOMICS},
    };
    for (int i = 0; i < 2; i++)
        CreateLight(i, &DEFAULT_LIGHTS[i], course->lightWorld);

    // A stored offset of (-100, 0, 50) gives an origin of (100, 0, -50), which is added to the
    // frames of the clumps and sky domes below.
    RwV3d origin = CourseOrigin(course);
    for (int i = 0; i < course->clumpCount; i++) {
        RpClump *clump = LoadDff(desc->clumpNames[i], images);
        // A missing clump ends the load here, so later clumps, matrix lists, sky domes, splines,
        // paths and animations stay unset. clumpCount keeps the full number, and DestroyClump
        // passes over the null slots.
        if (!clump) {
            DebugPrintf("COURSES ERROR: Cannot load dff model %s\n", desc->clumpNames[i]);
            return 0;
        }
        course->clumps[i] = clump;
        course->clumpVisible[i] = 1;
        course->clumpCulled[i] = 0;
        course->clumpLate[i] = 0;
        // Post-concatenation applies the move after the clump's own transform, so the shift is not
        // turned or scaled by the model's frame.
        if (clump->frame)
            RwFrameTranslate(clump->frame, &origin, rwCOMBINEPOSTCONCAT);
    }

    for (int i = 0; i < course->mtsFileCount; i++)
        LoadMatrixList(desc->mtsFileNames[i], course->placementMatrices[i], COURSE_MTS_MATRICES,
                       &course->placementMatrixCounts[i]);

    for (int i = 0; i < COURSE_MAX_SKY_DOMES; i++) {
        if (!desc->skyDomeNames[i][0])
            continue;
        // A sky dome that does not load is no error: the slot stays null and the load goes on.
        course->skyDomes[i] = LoadDff(desc->skyDomeNames[i], images);
        if (course->skyDomes[i] && course->skyDomes[i]->frame)
            RwFrameTranslate(course->skyDomes[i]->frame, &origin, rwCOMBINEPOSTCONCAT);
    }

    // PVS is the potentially visible set data a world can carry; the answer is kept in the record
    // as a flag.
    if (RpPVSQuery(course->world)) {
        DebugPrintf("PVS is available\n");
        course->usePVS = 1;
        DebugPrintf("Using PVS\n");
    } else {
        course->usePVS = 0;
        DebugPrintf("PVS not available\n");
    }
    DebugPrintf("setting sun info, sunon is %d\n", desc->sunOn[0]);

    // Set to the full number first and cut back on failure. If index 2 of 5 fails, the count
    // becomes 2, so later loops see just slots 0 and 1.
    course->splineCount = desc->splineCount;
    for (int i = 0; i < desc->splineCount; i++) {
        course->splines[i] = LoadSpline(desc->splineNames[i]);
        if (!course->splines[i]) {
            DebugPrintf("COURSES ERROR: Cannot load spline %s\n", desc->splineNames[i]);
            course->splineCount = i;   // the ones loaded are destroyed with the course
            return 0;
        }
    }

    course->objectPathCount = desc->objectPathCount;
    DebugPrintf("%d object path(s) to setup\n", course->objectPathCount);
    // Turns the file's indices into pointers. A bad index is logged and leaves that pointer null,
    // but the path still counts, so code that uses paths must expect null. With 3 splines, index 2
    // is valid and 3 is refused.
    for (int i = 0; i < course->objectPathCount; i++) {
        const ObjectPath *read = &desc->objectPaths[i];
        ObjectPath *path = &course->objectPaths[i];
        *path = *read;
        // The struct copy also brought the description's pointer values; they are cleared so that
        // a refused index cannot leave one behind.
        path->spline = nullptr;
        path->frame = nullptr;
        if (read->splineIndex >= 0 && read->splineIndex < course->splineCount)
            path->spline = course->splines[read->splineIndex];
        else
            DebugPrintf("COURSES ERROR: object path %d names spline %d of %d\n", i, read->splineIndex,
                        course->splineCount);
        if (read->clumpIndex >= 0 && read->clumpIndex < course->clumpCount && course->clumps[read->clumpIndex])
            path->frame = course->clumps[read->clumpIndex]->frame;
        else
            DebugPrintf("COURSES ERROR: object path %d names clump %d of %d\n", i, read->clumpIndex,
                        course->clumpCount);
    }

    // Unlike the spline count, this stays at the full number when one fails: DestroyCourse tests
    // each animation pointer and passes over the empty ones.
    course->creatureAnimCount = desc->creatureAnimCount;
    for (int i = 0; i < desc->creatureAnimCount; i++) {
        course->creatureAnims[i].animation = LoadAnimation(desc->creatureAnimNames[i]);
        if (!course->creatureAnims[i].animation) {
            DebugPrintf("COURSES ERROR: Cannot load creature animation %s\n", desc->creatureAnimNames[i]);
            return 0;
        }
        DebugPrintf("Course Anim [%d] loaded.\n", i);
    }

    // Comes last because it needs the dictionary and the shadow colour set above.
    SetUpCourseShadowTextures(course);
    return 1;
}

// ---------------------------------------------------------------- shadow textures

RwTexture *FindShadowTextureCallback(RwTexture *texture, void *data)
{
    Course *course = (Course *)data;
    // Six characters are compared, in two spellings: "shadow_big" and "Shadow2" match, "SHADOW"
    // does not.
    if (strncmp(texture->name, "shadow", 6) == 0 || strncmp(texture->name, "Shadow", 6) == 0) {
        // Matches take the first free slot; once the four are taken, a further match is passed
        // over.
        for (RwTexture *&slot : course->shadowTextures) {
            if (!slot) {
                slot = texture;
                break;
            }
        }
    }
    // RenderWare ends the walk over the dictionary on null, so the texture goes back even when it
    // did not match.
    return texture;
}

// Can run more than once in a load: the slots are rebuilt each time, while the tint, which changes
// the texture itself, is done in the first run alone.
void SetUpCourseShadowTextures(Course *course)
{
    if (LowDetail)
        return;
    memset(course->shadowTextures, 0, sizeof(course->shadowTextures));
    if (course->textureDictionary)
        RwTexDictionaryForAllTextures(course->textureDictionary, FindShadowTextureCallback, course);
    else
        DebugPrintf("COURSE HAS NO TEXTURE DICTIONARY\n");
    // a tint takes the new alpha from the old colour, so a texture is tinted once a load
    if (course->shadowTexturesTinted)
        return;
    for (RwTexture *texture : course->shadowTextures)
        if (texture)
            TextureTintRgb(texture, course->shadowColour);
    course->shadowTexturesTinted = 1;
}

// ---------------------------------------------------------------- teardown

static void DestroyClump(RpClump **slot)
{
    // The slot is emptied in either case, so a repeated teardown finds nothing to free.
    if (*slot)
        ClumpDestroyChecked(*slot);
    *slot = nullptr;
}

static RpClump *DestroyWorldClump(RpClump *clump, void *)
{
    ClumpDestroyChecked(clump);
    // Returned as a sign to go on: null would stop the walk with clumps still in the world.
    return clump;
}

static void DestroyWorld(RpWorld **slot)
{
    if (*slot)
        RpWorldDestroy(*slot);
    *slot = nullptr;
}

// Works from the users to what they use: script items, clumps, lights, worlds and animations go
// before the texture dictionary. Empty slots are passed over, so a half-loaded course can be
// destroyed too.
int DestroyCourse(Course *course)
{
    DebugPrintf("Destroying course number %d\n", course->courseId);
    course->destroying = 1;
    // The script goes first, while the clumps, worlds and textures of the course still exist.
    DestroyCourseSpecific(course);
    course->destroying = 0;
    DebugPrintf("Destroyed Course specific items, destroying general items...\n");

    for (int i = 0; i < course->clumpCount && i < COURSE_MAX_CLUMPS; i++)
        DestroyClump(&course->clumps[i]);
    // what a course script left in the main world goes with it
    if (course->world)
        RpWorldForAllClumps(course->world, DestroyWorldClump, nullptr);
    DebugPrintf("clumps destroyed\n");
    // The lights have to go before the worlds, since each walk needs a live world.
    if (course->world)
        RpWorldForAllLights(course->world, DestroyLightCallback, nullptr);
    if (course->lightWorld)
        RpWorldForAllLights(course->lightWorld, DestroyLightCallback, nullptr);
    memset(course->lights, 0, sizeof(course->lights));
    DebugPrintf("lights destroyed\n");

    DestroyWorld(&course->world);
    DebugPrintf("world destroyed\n");
    DestroyWorld(&course->lightWorld);
    DebugPrintf("lightworld destroyed\n");

    // Runs over the whole array, not up to extraWorldCount, so a slot past the count is freed too.
    for (RpWorld *&world : course->extraWorlds)
        DestroyWorld(&world);
    DebugPrintf("objects destroyed\n");

    // slots 1..3 may share slot 0's invisible world: it goes once
    RpWorld *shared = course->invisibleWorlds[0];
    // Take slots A, A, B, A: A is destroyed at index 0, B at index 2, and the other copies of A
    // are just cleared. The first pointer is kept in shared because slot 0 is already null when
    // the others are compared.
    for (int i = 0; i < COURSE_MAX_COLLISIONS; i++) {
        if (i == 0 || course->invisibleWorlds[i] != shared)
            DestroyWorld(&course->invisibleWorlds[i]);
        course->invisibleWorlds[i] = nullptr;
        DestroyWorld(&course->hoppyWorlds[i]);
    }
    DebugPrintf("invisible destroyed\n");

    // Sky domes share the route loop because the loader fills just the first four of their slots.
    for (int i = 0; i < COURSE_MAX_ROUTES; i++) {
        DestroyWorld(&course->aiWorlds[i]);
        DestroyClump(&course->skyDomes[i]);
    }
    DebugPrintf("Skydomes destroyed\n");

    for (int i = 0; i < course->creatureAnimCount && i < COURSE_MAX_CREATURE_ANIMS; i++) {
        if (course->creatureAnims[i].animation)
            RpHAnimAnimationDestroy(course->creatureAnims[i].animation);
        course->creatureAnims[i].animation = nullptr;
    }
    DebugPrintf("Creature anims destroyed\n");

    if (course->textureDictionary)
        RwTexDictionaryDestroy(course->textureDictionary);
    course->textureDictionary = nullptr;
    // what pointed into the dictionary goes with it
    memset(course->shadowTextures, 0, sizeof(course->shadowTextures));
    memset(CourseMapTextures, 0, sizeof(CourseMapTextures));
    course->miniMapAvailable = 0;
    DebugPrintf("texture dictionary destroyed\n");

    // A slot is emptied when RpSplineDestroy reports success; after a failure the pointer stays. A
    // list the loader cut short gives no null messages, because its count was cut as well.
    for (int i = 0; i < course->splineCount && i < COURSE_MAX_SPLINES; i++) {
        if (!course->splines[i]) {
            DebugPrintf("COURSE DESTROY ERROR: spline[%d] is NULL\n", i);
        } else if (RpSplineDestroy(course->splines[i])) {
            course->splines[i] = nullptr;
        } else {
            DebugPrintf("Failed to destroy a course spline\n");
        }
    }
    // The frames went with their clumps and the splines just above, so neither pointer may outlive
    // this point.
    for (ObjectPath &path : course->objectPaths)
        path.spline = nullptr, path.frame = nullptr;
    DebugPrintf("splines destroyed\n");
    return 1;
}
