// course.h -- the one live course: the Course record, loading a course number
// from its description file, teardown, per-race set-up, the per-step update
// and the drawing of one view, with dispatch to the course's script by the
// identifier its file gives.
#ifndef COURSE_H
#define COURSE_H

#include <stdint.h>

#include "kit.h"

#include "course/coursedesc.h"
#include "base/frames.h"

enum {
    COURSE_SKY_DOME_SLOTS = 8,        // the loader fills the first four
    COURSE_SCRIPT_WORDS = 256,
    COURSE_MTS_MATRICES = 256,
    COURSE_AI_POLYGONS = 260,
    COURSE_LAP_TABLES = 12,
    COURSE_LAP_TABLE_ENTRIES = 384,
    COURSE_JUNCTION_ENTRIES = 128,
    COURSE_LAP_NODES = 256,        // every node a lap list can name (0..255)
    COURSE_RESET_ENTRIES = 28,
    COURSE_SHADOW_TEXTURES = 4,
};

// A script word: course scripts keep numbers and pointers in the same words.
union CourseWord {
    int32_t i;
    float f;
    void *p;
};

struct CourseCreatureAnim {
    RpAtomic *atomic;        // the course script's
    uint8_t state;           // the course script's
    RpHAnimAnimation *animation;   // loaded with the course
};

struct Course {
    RpWorld *world;          // the main world
    RpWorld *extraWorlds[COURSE_MAX_EXTRA_OBJECTS];
    RpWorld *aiWorlds[COURSE_MAX_ROUTES];   // a route has computer-driver data when set
    char aiDataFileNames[COURSE_MAX_ROUTES][COURSE_NAME_BYTES];
    RpWorld *lightWorld;     // holds the default lights; racers and late clumps are drawn in it
    int32_t extraWorldVisible[COURSE_MAX_EXTRA_OBJECTS];
    int32_t extraWorldLate[COURSE_MAX_EXTRA_OBJECTS];
    int32_t extraWorldCount;
    RpWorld *invisibleWorlds[COURSE_MAX_ROUTES];   // an empty slot 1..3 holds slot 0's world
    RpWorld *hoppyWorlds[COURSE_MAX_ROUTES];
    int32_t clumpCount;
    int32_t mtsFileCount;
    RwMatrix placementMatrices[COURSE_MAX_MTS_FILES][COURSE_MTS_MATRICES];
    int32_t placementMatrixCounts[COURSE_MAX_MTS_FILES];   // matrices each file gave; the rest are zero
    RpClump *clumps[COURSE_MAX_CLUMPS];
    int32_t clumpVisible[COURSE_MAX_CLUMPS];
    union {
        int32_t clumpCulled[COURSE_MAX_CLUMPS];   // drawn with back faces culled
        int32_t clumpCullBack[COURSE_MAX_CLUMPS];
    };
    int32_t clumpLate[COURSE_MAX_CLUMPS];        // 1: drawn after the racers
    RpClump *skyDomes[COURSE_SKY_DOME_SLOTS];
    CourseCreatureAnim creatureAnims[COURSE_MAX_CREATURE_ANIMS];
    float worldOrigin[3];
    float gravity;
    int32_t courseId;        // from the description file; selects the script
    float gridPositions[COURSE_MAX_GRID][3];
    float gridHeadings[COURSE_MAX_GRID];
    RpLight *lights[COURSE_MAX_LIGHTS];          // [0] directional, [1] ambient
    uint8_t shadowColour[4];
    RwTexDictionary *textureDictionary;
    int32_t usePVS;
    int32_t aiPolygonCount;
    union {
        CourseWord scriptScratch[COURSE_SCRIPT_WORDS];   // the first 128 zeroed by a load
        CourseWord scratch[COURSE_SCRIPT_WORDS];
    };
    CourseWord persistentFlags[COURSE_SCRIPT_WORDS];     // kept over restarts and route changes
    CourseWord scriptState[COURSE_SCRIPT_WORDS];
    union {
        int32_t reducedGripFlag;   // lower tyre grip and the alternative wheel and foot particles
        int32_t wheelSpinFlag;
    };
    RwTexture *shadowTextures[COURSE_SHADOW_TEXTURES];
    float aiNormals[COURSE_AI_POLYGONS][3];
    float aiPoints[COURSE_AI_POLYGONS][3];
    float aiCorners[4][COURSE_AI_POLYGONS][3];
    int32_t lapLists[COURSE_LAP_TABLE_ENTRIES];          // the current route's lap-line table
    int32_t junctions[COURSE_JUNCTION_ENTRIES];
    int32_t lapLineTables[COURSE_LAP_TABLES][COURSE_LAP_TABLE_ENTRIES];   // end at -2
    int32_t junctionTables[COURSE_LAP_TABLES][COURSE_JUNCTION_ENTRIES];   // end at -2
    int32_t lapListCount;
    int32_t lapListCounts[COURSE_LAP_TABLES];
    RpSpline *splines[COURSE_MAX_SPLINES];
    int32_t splineCount;
    ObjectPath objectPaths[COURSE_MAX_OBJECT_PATHS];
    int32_t objectPathCount;
    float miniMapWidth, miniMapHeight, miniMapScale, miniMapMinX, miniMapMinZ;
    int32_t route;           // 0..3
    int32_t builtRoute;      // the route the course-specific part was built for
    int32_t routeCount;      // AI worlds loaded
    int32_t invisibleCollisionCount;
    int32_t hoppyCollisionCount;
    int32_t screenPulse;     // screen pulse mode, 0 off
    int32_t screenPulseValue;
    int32_t creatureAnimCount;
    float lapSegmentLengths[COURSE_LAP_TABLES][COURSE_LAP_NODES];
    float lapTurnAngles[COURSE_LAP_TABLES][COURSE_LAP_NODES];
    int32_t ResetInfo[COURSE_MAX_ROUTES][COURSE_RESET_ENTRIES];   // lo, hi, target triples; end at -1
    int32_t finaleFlag;
    // read by the front end
    int32_t lapNodeCount;
    int32_t miniMapAvailable;    // the current route has a map texture
    RpClump *collectModel;       // the clump the collect mode places
    // 1 once this load's shadow textures are tinted (a tint replaces alpha, so it runs once)
    int32_t shadowTexturesTinted;
    // 1 while DestroyCourse runs the script's Destroy hook (the whole course
    // goes), 0 on a route change
    int32_t destroying;
};

extern Course CourseRecord;
extern Course *CurrentCourse;
// The screen pulse's mode and level live in the course record.
extern int32_t &ScreenPulseMode;
extern int32_t &ScreenPulseLevel;

// The world effects probe the ground in (extra world 1).
RpWorld *CourseGroundWorld(const Course *course);
// The current course's, or null without a current course.
RpWorld *CurrentCourseGroundWorld(void);

// The description file of a course number ("/kivo_art/tracks/oval/oval.trk" for unknown numbers).
const char *CourseDescriptionFile(int number, int lowDetail);
// 1 when the number names one of the game's courses (1 to 34 but 10, 30 and 32).
int CourseNumberKnown(int number);
// Loads the course of the number (destroying the loaded one first except on
// the first load). 1, or 0 when there is no main camera.
int LoadCourse(Course *course, int number);
// 1, or 0 when a clump, spline or creature animation did not load; a main
// world that does not load ends the program.
int LoadCourseFromDescription(Course *course, CourseDescription *desc);
void ClearCourse(Course *course);
int DestroyCourse(Course *course);
void SetUpCourseShadowTextures(Course *course);
RwTexture *FindShadowTextureCallback(RwTexture *texture, void *data);

// Empties the record and the course frame's globals (part of the game-state area).
void CourseClearState(void);

#endif
