// path.h -- the path course's script hooks, its command-driven creature
// (the record, the two scripts, decoding and turning) and the mud ripples.
#ifndef COURSESCRIPT_PATH_H
#define COURSESCRIPT_PATH_H

#include <stdint.h>

struct Course;
struct RpHAnimHierarchy;
struct RpSpline;
struct RwCamera;
struct RwV3d;

enum {
    PATH_ROUTE0_WORDS = 58,
    PATH_OTHER_WORDS = 4,
    PATH_RIPPLES = 8,
};

struct ScriptCreatureRecord {
    RpHAnimHierarchy *hierarchy;   // null: the creature stays still
    const uint16_t *script;
    int32_t length;                // words in the script
    int32_t index;                 // of the current command word
    int32_t command;               // 0..4
    int32_t loops;
    int32_t started;
    int32_t freshCommand;
    float position[3];
    float heading, targetHeading;  // degrees
    RpSpline *hopSpline;
    float hopSpeed, hopParameter;
    int32_t shakeCounter;
    float gustTimer;
    int32_t activePart;            // 0..4
};
extern ScriptCreatureRecord ScriptCreature;

// Command words: 0 hop (spline, speed, direction), 1 idle (n), 2 gust (n),
// 3 stomp (n), 4 turn (heading); 128 closes a command, 255 ends the script.
extern const float PathHopSpeeds[2];
extern const uint16_t PathScriptRoute0[PATH_ROUTE0_WORDS];
extern const uint16_t PathScriptOther[PATH_OTHER_WORDS];

struct PathRippleRecord {
    float position[3];
    float age;
    int32_t active;
};
extern PathRippleRecord PathRipple[PATH_RIPPLES];
extern float PathRippleTimer;

void PathCourseInit(Course *course);
void PathCourseUpdate(Course *course, int ticks);
void PathCourseRender(Course *course, RwCamera *camera);
void PathCourseDestroy(Course *course);

void PathSetUpCreature(Course *course);
// Decodes the command at the index unless one is running.
void PathNextCommand(Course *course);
// Steps past the command's separator (back to the first word at the end)
// and decodes the next command.
void PathAdvanceScript(Course *course);
void PathUpdateCreature(Course *course, float seconds);
// One turn step of at most `step` degrees the short way; 1 on arrival.
int PathTurnStep(float step);
float PathCarDistance(int racer);
RwV3d *PathOffsetPoint(RwV3d *out, const RwV3d *u, float a, const RwV3d *v, float b);
void PathEmitLeftEffects(Course *course);
void PathEmitRightEffects(Course *course);
// Mud: slows fast runners and starts ripples.
void PathCheckCarTriggers(Course *course, float seconds);
// Ages the live ripples by `seconds` and draws them into the current camera,
// flat under view 0's camera, from their cell of "effects0".
void PathRenderEffects(float seconds);

#endif
