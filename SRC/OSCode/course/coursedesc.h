// coursedesc.h -- the course description file (".trk"): a text file of key
// lines, each followed by its value lines, naming a course's content files and
// giving its numbers. The reader fills CurrentCourseDescription; the lap-line,
// junction and reset tables go straight into the live course record and the
// course sound lines into the course sound table.
#ifndef COURSEDESC_H
#define COURSEDESC_H

#include <stddef.h>
#include <stdint.h>

#include "course/aidata.h"

struct RpSpline;
struct RwFrame;

// An object travelling along a spline.
struct ObjectPath {
    RpSpline *spline;
    int32_t splineIndex;
    RwFrame *frame;          // of the clump that travels
    int32_t clumpIndex;
    float speed;             // spline parameter per second
    float position;          // spline parameter
};

enum {
    COURSE_NAME_BYTES = 320,          // a name slot: at most 319 characters
    COURSE_DESC_FILE_BYTES = 12288,   // only this much of a file is read
    COURSE_DESC_LINE_BYTES = 512,     // a line: at most 511 characters
    COURSE_LIGHT_FIELD_BYTES = 80,
    COURSE_MAX_SKY_DOMES = 4,
    COURSE_MAX_COLLISIONS = 4,        // invisible and hoppy worlds
    COURSE_MAX_EXTRA_OBJECTS = 16,
    COURSE_MAX_ROUTES = 4,
    COURSE_MAX_CLUMPS = 32,
    COURSE_MAX_MTS_FILES = 4,
    COURSE_GRID_PER_ROUTE = 8,
    COURSE_MAX_GRID = 64,
    COURSE_MAX_LIGHTS = 8,
    COURSE_MAX_SUNS = 4,
    COURSE_MAX_SPLINES = 16,
    COURSE_MAX_OBJECT_PATHS = 16,
    COURSE_MAX_CREATURE_ANIMS = 16,
    COURSE_MAX_SOUNDS = 14,
};

struct CourseDescription {
    char textureDictionaryPath[COURSE_NAME_BYTES];
    char skyDomeNames[COURSE_MAX_SKY_DOMES][COURSE_NAME_BYTES];
    char bspName[COURSE_NAME_BYTES];
    char invisibleCollisionNames[COURSE_MAX_COLLISIONS][COURSE_NAME_BYTES];
    char hoppyCollisionNames[COURSE_MAX_COLLISIONS][COURSE_NAME_BYTES];
    char extraObjectNames[COURSE_MAX_EXTRA_OBJECTS][COURSE_NAME_BYTES];
    char aiWorldNames[COURSE_MAX_ROUTES][COURSE_NAME_BYTES];
    char aiDataFileNames[COURSE_MAX_ROUTES][COURSE_NAME_BYTES];
    int32_t extraObjectCount;
    int32_t clumpCount;
    int32_t mtsFileCount;
    char clumpNames[COURSE_MAX_CLUMPS][COURSE_NAME_BYTES];
    char mtsFileNames[COURSE_MAX_MTS_FILES][COURSE_NAME_BYTES];
    float gravity;
    int32_t courseId;
    float gridPositions[COURSE_MAX_GRID][3];   // 8 per route, route-major
    float gridHeadings[COURSE_MAX_GRID];
    int32_t lightCount;
    LightRecord lights[COURSE_MAX_LIGHTS];     // read, not turned into lights
    uint8_t shadowColour[4];
    float sunPositions[COURSE_MAX_SUNS][3];    // sun i belongs to route i
    int32_t sunOn[COURSE_MAX_SUNS];
    float sunSizes[COURSE_MAX_SUNS];
    uint8_t sunColours[COURSE_MAX_SUNS][4];
    char splineNames[COURSE_MAX_SPLINES][COURSE_NAME_BYTES];
    int32_t splineCount;
    ObjectPath objectPaths[COURSE_MAX_OBJECT_PATHS];   // indices, speed and start; no pointers
    int32_t objectPathCount;
    int32_t routeCount;
    int32_t invisibleCollisionCount;
    int32_t hoppyCollisionCount;
    int32_t creatureAnimCount;
    char creatureAnimNames[COURSE_MAX_CREATURE_ANIMS][COURSE_NAME_BYTES];
    char soundBankName[COURSE_NAME_BYTES];
    int32_t soundCount;
};

extern CourseDescription CurrentCourseDescription;
// The count of "Course AID File Names:" (nothing else reads it).
extern int32_t AIDFileNameCount;

// The empty description: no names, counts 0, gravity 980, identifier -1; in
// the live course the lap-line and junction tables -2 and the reset tables -1.
void ClearCourseDescription(CourseDescription *desc);
// Clears desc and reads the file at path (a full path) into it: desc, or null
// when the file cannot be opened (desc then stays cleared).
CourseDescription *ReadCourseDescription(const char *path, CourseDescription *desc);
// The same over bytes in memory; fileName gives the texture dictionary's name.
CourseDescription *ReadCourseDescriptionFromMemory(const uint8_t *bytes, size_t size, const char *fileName,
                                                   CourseDescription *desc);
// TargetFolder + "/" + the file's stem (less "low" in low detail) + "textures.txd".
void CourseTextureDictionaryPath(const char *fileName, int lowDetail, char *out, size_t outSize);

#endif
