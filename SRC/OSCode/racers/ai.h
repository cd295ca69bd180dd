// ai.h -- the computer drivers' core: once per fixed step every enabled
// driver fills the virtual controls of its racer's driver record, which are
// copied into the racer's control record. Here: the personalities taken from
// the challenge, the per-course measuring of the lap lines, the nodes ahead
// along the lap lists with the choice of branch at junctions, heading for
// pick-ups and firing held items, the race-progress speed rules, the frame
// entry that dispatches to the kart, flyer and ant drivers, the control
// copies, the course-specific hook and the developer markers and page. The kart and
// flyer drivers are in vehicleai, the ants' in antai.
#ifndef AI_H
#define AI_H

#include <stdint.h>

struct AIDriverState;
struct Ant;
struct Course;
struct RwMatrix;
struct TrackState;
struct Vehicle;

enum {
    AI_LOOK_AHEAD = 8,
    AI_LAP_NODES = 256,          // nodes the lap logic can name (lookAhead holds bytes)
    AI_ITEM_COOLDOWN = 60,
    AI_JUNCTION_GROUPS = 32,     // junction entries looked at, four values each
    AI_PICKUP_ENTRY_FLOATS = 31, // a pick-up layout entry: [0] slot, [1..3] position, [28] kind
};

// Progress rule kinds (the low byte of a rule).
enum { AI_RULE_SPEED_CAP = 255, AI_RULE_JUNCTION_CHANCE = 253, AI_RULE_CATCH_UP_LAST = 249 };

extern int32_t AITuningValues[5];   // the traits of the driver view 0 follows

// Store 1 or 0 through the flag and return it.
int32_t SetFlagTrue(int32_t *flag);
int32_t SetFlagFalse(int32_t *flag);

void AIUpdateAll(void);
// After a route's AI data is loaded: measures the lap lines (nothing without
// an AI world) and puts every driver back on list 0.
void AISetUpCourse(Course *course);
// Segment lengths and turn angles of every lap list (at most the 12 the
// tables hold); a list that never comes back to its start is measured for
// one pass of the table and logged.
void AIMeasureLapLines(Course *course);
// The racer slot's personality from the challenge of the current table.
void AICopyPersonality(AIDriverState *ai, int racer, int challengeIndex);
// A kart's or an ant's driver before a race: controls and target cleared,
// personality copied (the kart's state back to waiting; the ant keeps its).
void AIResetVehicle(int racer, int challengeIndex);
void AIResetAnt(int racer, int challengeIndex);

// The lap lists in use: their count kept to what the tables hold.
int AILapListCount(void);
// lookAhead[0] = the current node, [1..7] the nodes after it along the lap
// list; at a junction at the decision position the branch may be taken.
void AIFollowLapLines(AIDriverState *ai, const TrackState *track);
int AIIsJunctionAhead(const AIDriverState *ai, const TrackState *track, int position);
void AIPickLapListAtJunction(AIDriverState *ai, const TrackState *track, int position);

// Heads for a pick-up ahead (target and pickupDistance) by the item chances.
void AIChooseItemTarget(int onFoot, int racer, AIDriverState *ai, const RwMatrix *pose);
// Fires a held item by its kind and the chances (after the state routine).
void AIDecideItemUse(int onFoot, AIDriverState *ai, const RwMatrix *pose, const TrackState *track,
                     const int32_t *powerWord, const int32_t *powerHeld, int racer);

// Race progress in percent of the whole race (laps of RaceLaps, at least one).
float AIRaceProgress(const TrackState *track);
// The five rules at progress own against the player's p: the speed factor
// (1 = base, already with the 0.99 and the late-race 0.95) and the junction chance.
float AIProgressFactor(const int32_t rules[5], float own, float p, uint8_t *junctionChance);
void AIApplyProgressRules(Vehicle *vehicle, float playerProgress, int racer);
void AIApplyFlyerProgressRules(Vehicle *vehicle, float playerProgress, int racer);
void AIApplyAntProgressRules(Ant *ant, float playerProgress, int racer);
void AIApplySimpleAntProgressRules(Ant *ant, float playerProgress, int racer);

// The driver's controls into the racer's control record (cleared first; only
// cleared while the countdown runs; nothing with view 0 on the debug camera).
void AIApplyControls(const AIDriverState *ai, int racer);
void AIClearControls(AIDriverState *ai);
void AIClearRacerControls(int racer);
// While debug key 3 is held: the nodes ahead of the followed racer's driver and its target.
void AIShowDebugMarkers(Vehicle *vehicle);
// The developer page of the racer's driver (its kart's while its ant rides):
// lines at x 40, y 140 to 360; the count, AI_DEBUG_LINES. The caller has the
// overlay camera's update open for AIShowDebugInfo, which draws the speed
// gauge, prints them character by character on their dark background, draws
// the bars of the racer's controls, logs the node pairs ahead that turn back
// on each other and marks the driver's target.
enum { AI_DEBUG_LINES = 12, AI_DEBUG_TEXT = 64 };
struct AIDebugLine {
    int x, y;
    int colour;                  // 0 white, 1 green, 2 red
    char text[AI_DEBUG_TEXT];
};
int AIDebugInfoFormat(const Vehicle *vehicle, AIDebugLine lines[AI_DEBUG_LINES]);
void AIShowDebugInfo(Vehicle *vehicle);

// What the developer page asks of the front end above it, registered at
// start-up: the head-up display's ring gauge (value, x, y in pixels). A null
// hook draws no gauge.
struct AIDebugPageHooks {
    void (*drawRingGauge)(float value, float x, float y);
};
extern AIDebugPageHooks AIDebugPage;

#endif
