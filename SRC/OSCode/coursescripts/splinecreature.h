// splinecreature.h -- the spline creature the gorge and the path courses
// share: a morph-animated body whose animation phase sends a spinning column
// along a course spline, knocking back the racers it passes. One record, one
// configuration row per course (which clumps, which spline, what a hit does).
#ifndef SPLINECREATURE_H
#define SPLINECREATURE_H

#include <stdint.h>

struct Course;
struct RpAtomic;
struct RpSpline;

enum { SPLINE_CREATURE_RACERS = 8 };

// The column's states.
enum {
    CREATURE_IDLE = 0,
    CREATURE_RISING = 1,
    CREATURE_ATTACK_START = 2,
    CREATURE_TRAVELLING = 3,
    CREATURE_RETREATING = 4,
};

struct SplineCreatureRecord {
    float position[3];
    float heading;                 // degrees, 0..360
    int32_t state;
    float scale[3];                // (1, rise, 1)
    float distance;                // spline parameter of the travelling column
    int32_t attackStarted;
    RpSpline *spline;
    RpAtomic *bodyAtomic;
    int32_t morphPhase;
    float carDistance[SPLINE_CREATURE_RACERS];
    int32_t hitCounter[SPLINE_CREATURE_RACERS];
    int32_t enabled;               // 0 when the course lacks the creature's clumps or spline
};

extern SplineCreatureRecord SplineCreature;

// Configuration rows.
enum { CREATURE_GORGE = 0, CREATURE_PATH = 1 };

// Binds the creature to the course's spline and clumps in the configuration
// (morph loops on both bodies); 1, or 0 with a log line and the creature
// disabled when a clump, its atomic or the spline is missing.
int SplineCreatureSetUp(Course *course, int config);
// One update of `seconds` of game time.
void SplineCreatureUpdate(Course *course, int config, float seconds);
// Draws the bodies and the risen column; the caller holds a world pass.
void SplineCreatureRender(Course *course, int config);
// Fills carDistance for the racers (vehicles or ants by configuration); the
// smallest, at most 100.
float CreatureNearestCarDistance(int config);

#endif
