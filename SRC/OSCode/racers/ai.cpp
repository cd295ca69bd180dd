// ai.cpp -- the computer drivers' frame entry and the pieces every driver
// shares: personalities, the measured lap lines, the nodes ahead and the
// junctions, pick-ups and items, the progress rules and the control copies.
#include "ai.h"

#include "antai.h"
#include "base/racers.h"
#include "vec3.h"
#include "vehicle.h"
#include "vehicleai.h"
#include "views.h"

#include "course/course.h"
#include "course/laps.h"
#include "effects/effects.h"
#include "effects/sunflare.h"
#include "powerups/power.h"
#include "course/positions.h"
#include "base/challenge.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/text.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// While the first view is in this mode, AIApplyControls and AIClearRacerControls return before
// touching any control record, so whatever the records already hold stays in force.
enum { CAMERA_MODE_FIXED_DEBUG = 6 };

// AIUpdateAll refills these each frame from the driver of the racer the first view follows, in the
// order traitC, traitAg, traitL, traitAb, traitS.
int32_t AITuningValues[5];

int32_t SetFlagTrue(int32_t *flag) { return *flag = 1; }
int32_t SetFlagFalse(int32_t *flag) { return *flag = 0; }

// ---------------------------------------------------------------- course set-up

int AILapListCount(void)
{
    // Held to the number of tables, because callers use the result to bound indexes into the
    // per-list arrays and as a divisor for wrapping. Callers must cope with 0:
    // AIPickLapListAtJunction returns early, and the search in AIFollowLapLines does not run.
    int n = CurrentCourse->lapListCount;
    return n < 0 ? 0 : n > COURSE_LAP_TABLES ? COURSE_LAP_TABLES : n;
}

// Checks the range before a node is narrowed to a byte for lookAhead or asked about in a lap list;
// -1 fails, so it can stand for "no node".
static int LapNode(int32_t node) { return node >= 0 && node < AI_LAP_NODES; }

// The angle in degrees between two nodes' directions of travel in the x-z plane.
static float TurnAngle(const float *a, const float *b)
{
    float la = sqrtf(a[0] * a[0] + a[2] * a[2]), lb = sqrtf(b[0] * b[0] + b[2] * b[2]);
    // A direction with no x-z part has no heading. Returning 0 counts it as straight on and avoids
    // dividing by zero.
    if (la == 0.0f || lb == 0.0f)
        return 0.0f;
    // Rounding can push the cosine slightly past 1, where acosf gives NaN, hence the clamp.
    // 57.29578 turns radians into degrees: (1, 0, 0) against (0, 0, 1) gives c = 0 and so 90
    // degrees.
    float c = (a[0] * b[0] + a[2] * b[2]) / (la * lb);
    return acosf(Clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

// Each result is stored under the node the segment starts from, separately per list, since a node
// shared by two lists can have a different successor in each. AIDecideItemUse later sums the turn
// angles over the nodes ahead.
void AIMeasureLapLines(Course *course)
{
    int lists = AILapListCount();
    for (int list = 0; list < lists; list++) {
        int32_t start = GetLapListStart(list), a = start;
        int steps = 0;
        // a list must come back to its start; a malformed one may circle a
        // later part for ever, so the walk stops after a table's worth of nodes
        do {
            int32_t b = NextNodeInLapList(a, list);
            // Both ends must lie inside the course's node arrays. A pair that fails is only left
            // unmeasured; the walk still goes on to the next node.
            if (LapNode(a) && a < COURSE_AI_POLYGONS && b >= 0 && b < COURSE_AI_POLYGONS) {
                RwV3d d = Sub(V(course->aiPoints[a]), V(course->aiPoints[b]));
                course->lapSegmentLengths[list][a] = sqrtf(Dot(d, d));
                course->lapTurnAngles[list][a] = TurnAngle(course->aiNormals[a], course->aiNormals[b]);
            }
            a = b;
        } while (a != start && ++steps < AI_LAP_NODES);
        // This is true only when the step limit ended the walk. The measurements made so far are
        // kept and the game carries on.
        if (a != start)
            DebugPrintf("AI lap list %d does not come back to its start node %d\n", list, (int)start);
    }
}

void AISetUpCourse(Course *course)
{
    // A route number outside the table falls back to route 0. If that route has no AI world, the
    // function returns before touching the measurements or the drivers' lap lists.
    int route = course->route >= 0 && course->route < COURSE_MAX_ROUTES ? course->route : 0;
    if (!course->aiWorlds[route])
        return;
    DebugPrintf("Walking around track for 8 cars and 8 ants\n");
    int id = course->courseId;
    // On these four courses all turn angles become 0, so the bend sum AIDecideItemUse makes for
    // kind 2 is 0, always under its limit of 75.
    if (id != 18 && id != 27 && id != 28 && id != 29) {
        AIMeasureLapLines(course);
    } else {
        // these courses keep no measured lines: no stale ones from the last course either
        memset(course->lapSegmentLengths, 0, sizeof(course->lapSegmentLengths));
        memset(course->lapTurnAngles, 0, sizeof(course->lapTurnAngles));
    }
    // Both drivers of each racer, riding and on foot, start on list 0. With a chance of 0
    // AIPickLapListAtJunction never switches; the progress rules raise the chance later.
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicles[i].aiDriver.lapList = Ants[i].aiDriver.lapList = 0;
        Vehicles[i].aiDriver.junctionChance = Ants[i].aiDriver.junctionChance = 0;
    }
}

// ---------------------------------------------------------------- personalities

void AICopyPersonality(AIDriverState *ai, int racer, int challengeIndex)
{
    // The masks keep both indexes inside their tables, even for a negative number. They select
    // every entry only while the table sizes are powers of two.
    const ChallengeRecord *record = &CurrentChallengeTable[challengeIndex & (CHALLENGE_TABLE_SIZE - 1)];
    const ChallengeRacerEntry *e = &record->racerEntries[racer & (RACER_COUNT_MAX - 1)];
    ai->traitC = (uint8_t)e->traits[0];
    ai->traitAg = (uint8_t)e->traits[1];
    ai->traitL = (uint8_t)e->traits[2];
    ai->traitAb = (uint8_t)e->traits[3];
    ai->traitS = (uint8_t)e->traits[4];
    // The sizes are taken from the driver's arrays, so the challenge entry's arrays must be at
    // least as large and use the same layout.
    memcpy(ai->progressRules, e->progressRules, sizeof(ai->progressRules));
    memcpy(ai->itemChances, e->itemChances, sizeof(ai->itemChances));
}

// Clears only the wished-for controls and the steering target. Lap list, junction and pick-up
// state survive; AISetUpCourse resets the lap list.
static void ClearDriver(AIDriverState *ai)
{
    AIClearControls(ai);
    memset(ai->target, 0, sizeof(ai->target));
}

// All vehicles are renumbered although only one is reset, so racerIndex is certain to match the
// array slot before AICopyPersonality uses it to find the racer's entry.
void AIResetVehicle(int racer, int challengeIndex)
{
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Vehicles[i].racerIndex = i;
    Vehicle *vehicle = &Vehicles[racer & (RACER_COUNT_MAX - 1)];
    ClearDriver(&vehicle->aiDriver);
    AICopyPersonality(&vehicle->aiDriver, vehicle->racerIndex, challengeIndex);
    VehicleSetTypeHandling(vehicle);
    vehicle->aiDriver.state = 0;
}

// The on-foot counterpart of AIResetVehicle: the numbering must again come before the personality
// is copied. It sets no handling and leaves the driver's state field alone.
void AIResetAnt(int racer, int challengeIndex)
{
    for (int i = 0; i < RACER_COUNT_MAX; i++)
        Ants[i].racerIndex = i;
    Ant *ant = &Ants[racer & (RACER_COUNT_MAX - 1)];
    ClearDriver(&ant->aiDriver);
    AICopyPersonality(&ant->aiDriver, ant->racerIndex, challengeIndex);
}

// ---------------------------------------------------------------- lap lines ahead

static int ListHolds(int32_t node, int list) { return LapNode(node) && IsNodeInLapList(node, list); }

void AIFollowLapLines(AIDriverState *ai, const TrackState *track)
{
    // the lap logic names nodes in bytes: a node beyond them is on no list
    int32_t node = LapNode(track->currentPolygon) ? track->currentPolygon : -1;
    // A node outside the lap range is stored as 0, so a 0 here can mean either the real node 0 or
    // no usable node.
    ai->lookAhead[0] = (uint8_t)(node < 0 ? 0 : node);
    // Without a switch, standing on a node of list 0 brings the driver back to list 0. After a
    // switch the chosen list is kept until the driver is really on the branch. With a main run
    // ending at 40 and list 2 chosen, nodes up to 40 keep list 2, node 45 on list 2 clears the
    // flag, and a later node on list 0 restores list 0.
    if (ai->listSwitched == 0) {
        if (ListHolds(node, 0))
            ai->lapList = 0;
    } else {
        // the branches are numbered after the main line's first run
        int32_t mainEnd = CurrentCourse->lapLists[1];
        if (node > mainEnd && ListHolds(node, ai->lapList))
            ai->listSwitched = 0;
    }
    // Each entry is the successor of the one before, so lookAhead must be filled from the front. A
    // successor out of range becomes 0.
    if (ListHolds(node, ai->lapList)) {
        for (int k = 1; k < AI_LOOK_AHEAD; k++) {
            int32_t next = NextNodeInLapList(ai->lookAhead[k - 1], ai->lapList);
            ai->lookAhead[k] = (uint8_t)(LapNode(next) ? next : 0);
        }
    } else {
        // The driver is off its own list, so the search starts there and wraps round the others.
        // The list found only serves to fill lookAhead; lapList stays unchanged. If no list holds
        // the node, the entries ahead all become 0.
        int count = AILapListCount(), holding = -1;
        for (int n = 0; n < count && holding < 0; n++) {
            int list = (ai->lapList + n) % count;
            if (ListHolds(node, list))
                holding = list;
        }
        for (int k = 1; k < AI_LOOK_AHEAD; k++) {
            int32_t next = holding < 0 ? 0 : NextNodeInLapList(ai->lookAhead[k - 1], holding);
            ai->lookAhead[k] = (uint8_t)(LapNode(next) ? next : 0);
        }
    }
    // The junction is looked for seven nodes ahead while racer 0 rides and four while it is on
    // foot; both must be valid lookAhead positions.
    int decision = Ants[0].inVehicle ? 7 : 4;
    if (AIIsJunctionAhead(ai, track, decision)) {
        // The same junction stays at this position for many frames. The atJunction latch allows
        // one roll per approach; without it a small chance would be rolled every frame and almost
        // surely succeed in the end. A driver already committed to a switched list does not roll.
        if (ai->atJunction == 0 && ai->listSwitched == 0) {
            AIPickLapListAtJunction(ai, track, decision);
            ai->atJunction = 1;
        }
    } else {
        ai->atJunction = 0;
    }
}

int AIIsJunctionAhead(const AIDriverState *ai, const TrackState *, int position)
{
    if (position < 0 || position >= AI_LOOK_AHEAD)
        return 0;
    const int32_t *j = CurrentCourse->junctions;
    // Junctions come in groups of four entries and only the first entry of a group is compared
    // with the node ahead. The list ends at LAP_TABLE_END or at the end of the table, whichever
    // comes first.
    for (int g = 0; g < AI_JUNCTION_GROUPS && 4 * g < COURSE_JUNCTION_ENTRIES; g++) {
        if (j[4 * g] == LAP_TABLE_END)
            break;
        if (j[4 * g] == ai->lookAhead[position])
            return 1;
    }
    return 0;
}

void AIPickLapListAtJunction(AIDriverState *ai, const TrackState *, int position)
{
    // The draw lies between 0 and 255 and must be below the chance: 0 never switches, 127 wins for
    // draws 0 to 126. A failed draw leaves both lapList and listSwitched alone.
    int r = (int)RandomFloatRange(0.0f, 255.0f) & 255;
    int count = AILapListCount();
    if (!(ai->junctionChance > r) || count == 0 || position < 0 || position >= AI_LOOK_AHEAD)
        return;
    // the next list holding the node; a node no list holds leaves the list as it was
    for (int tries = 0; tries < count; tries++) {
        // Starting one past the current list makes the current one the last candidate: from list 1
        // of 3 the order is 2, 0, 1.
        int list = (ai->lapList + 1 + tries) % count;
        if (ListHolds(ai->lookAhead[position], list)) {
            ai->lapList = (uint8_t)list;
            break;
        }
    }
    // The flag stops AIFollowLapLines from putting the driver back on list 0 while it still
    // crosses nodes the lists share before the branch.
    ai->listSwitched = 1;
}

// ---------------------------------------------------------------- items

static int RacePositionOf(int onFoot, int racer)
{
    racer &= RACER_COUNT_MAX - 1;
    return onFoot ? AntRacePosition(&Ants[racer]) : VehicleRacePosition(&Vehicles[racer]);
}

// State 2 is the one in which a pick-up can be taken. The range test comes first, so a bad slot
// number never reaches the array.
static int PickupAvailable(int slot) { return slot >= 0 && slot < PICKUP_COUNT && Pickups[slot].state == 2; }

// pickupState runs through three values: 0 undecided, 1 going for pickupIndex, 2 declined or given
// up. A call in state 1 only follows up the chosen pick-up; otherwise the layout is scanned for
// one to decide about.
void AIChooseItemTarget(int onFoot, int racer, AIDriverState *ai, const RwMatrix *pose)
{
    if (CurrentCourse->courseId == 15)
        return;
    int p0 = RacePositionOf(onFoot, 0), pr = RacePositionOf(onFoot, racer);
    float range = onFoot ? 9.0f : 18.0f;
    // Cleared before the layout check, so the distance is non-zero only after a call that entered
    // with a pick-up already chosen.
    ai->pickupDistance = 0.0f;
    const float *layout = PowerPickupLayout();
    if (!layout)
        return;
    Vehicle *vehicle = &Vehicles[racer & (RACER_COUNT_MAX - 1)];
    if (ai->pickupState == 1) {
        int slot = ai->pickupIndex;
        if (ai->bumpTicks != 0)
            ai->pickupState = 2;
        // a box the driver has passed (now behind it) is given up like a bumped
        // one, or the driver would turn round and chase it for good
        if (slot < PICKUP_COUNT && Dot(Sub(V(Pickups[slot].position), pose->pos), pose->at) < 0.0f)
            ai->pickupState = 2;
        // This comes after the two give-up tests on purpose: a pick-up that has gone resets the
        // choice to undecided rather than declined, so the next scan can decide freely.
        if (!PickupAvailable(slot)) {
            ai->pickupState = 0;
            ai->pickupIndex = 255;
        }
        // Target and distance are still refreshed on the call that ends the chase; the next call
        // then goes on to the scan.
        if (slot < PICKUP_COUNT) {
            RwV3d at = V(Pickups[slot].position);
            Put(ai->target, at);
            ai->pickupDistance = Length(Sub(at, pose->pos));
        }
        return;
    }
    int inRange = 0;
    const float *e = layout;
    // The layout is a flat float array with one fixed-size entry per pick-up, the slot number
    // first and the position next. A slot of -1 ends it, and the entry limit bounds the walk if
    // that mark is absent.
    for (int n = 0; n < PICKUP_LAYOUT_MAX_ENTRIES && e[0] != -1.0f; n++, e += AI_PICKUP_ENTRY_FLOATS) {
        int slot = (int)e[0];
        if (!PickupAvailable(slot))
            continue;
        RwV3d d = Sub(RwV3d{e[1], e[2], e[3]}, pose->pos);
        float length = Length(d);
        if (length >= range)
            continue;
        // Set before the angle test, so a pick-up nearby but off to the side still counts. It
        // keeps an earlier refusal in memory until the driver has left the area.
        inRange = 1;
        d = Unit(d);
        // Only pick-ups within 22.5 degrees of the forward direction are considered. One 10 ahead
        // and 4 aside lies at about 21.8 degrees and passes; 10 ahead and 5 aside gives about 26.6
        // and is skipped.
        float angle = acosf(Clamp(Dot(d, pose->at), -1.0f, 1.0f)) * 57.29578f;
        if (angle >= 22.5f)
            continue;
        // A refusal holds for that slot. Without the index check a declined pick-up would be
        // rolled again on each call and eventually be taken; a different slot does get a new roll.
        if (ai->pickupState == 0 || (ai->pickupState == 2 && ai->pickupIndex != slot)) {
            int kind = (vehicle->powerWord >> 8) & 255;
            // A driver with free hands may go for a pick-up, and so may one holding a kind other
            // than 0 or 2.
            int eligible = vehicle->powerHeld == 0 || (kind != 0 && kind != 2);
            int decided = 0;
            if (eligible) {
                // Entry value 28 selects the pair of chances: 0 and 1 when it is 1, else 2 and 3.
                // The second of each pair applies when this racer's position number is below racer
                // 0's. A chance of 255 beats every draw from 0 to 254, and 0 beats none.
                int chance = (int)e[28] == 1 ? ai->itemChances[pr < p0 ? 1 : 0] : ai->itemChances[pr < p0 ? 3 : 2];
                decided = chance > RandomIntRange(0, 254);
            }
            ai->pickupState = decided ? 1 : 2;
            ai->pickupIndex = (uint8_t)slot;
        }
        if (ai->pickupState == 0)
            ai->pickupIndex = 255;
        if (ai->listSwitched)
            ai->pickupIndex = 255;
        // a ghost's vehicle takes nothing, whether its racer drives or runs
        if (vehicle->ghostFlag) {
            ai->pickupIndex = 255;
            ai->pickupState = 0;
        }
    }
    // With nothing available in range the refusal is forgotten, so the next approach to the same
    // pick-up is decided afresh.
    if (!inRange) {
        ai->pickupState = 0;
        ai->pickupIndex = 255;
    }
}

void AIDecideItemUse(int onFoot, AIDriverState *ai, const RwMatrix *, const TrackState *track,
                     const int32_t *powerWord, const int32_t *powerHeld, int racer)
{
    racer &= RACER_COUNT_MAX - 1;
    int p0 = RacePositionOf(onFoot, 0), pr = RacePositionOf(onFoot, racer);
    // The cooldown counts calls of this function, not ticks. Holding nothing resets it, so a newly
    // gained item can be considered at once.
    if (ai->itemCooldown)
        ai->itemCooldown--;
    if (*powerHeld == 0) {
        ai->itemCooldown = 0;
        return;
    }
    int kind = (*powerWord >> 8) & 255;
    int racers = RacersInRace();
    switch (kind) {
    case 0:
        if (ai->itemCooldown != 0)
            break;
        for (int j = 0; j < racers; j++) {
            if (j == racer)
                continue;
            // Only rivals more than 1 and less than 6 ahead in pp count as targets. For a racer at
            // 40, a rival at 43 qualifies while one at 47 does not.
            float dp = Vehicles[j].trackState.pp - track->pp;
            if (!(dp > 1.0f && dp < 6.0f))
                continue;
            int chance = ai->itemChances[j == 0 ? 4 : 5];
            if (chance > RandomIntRange(0, 254)) {
                // The press is made only if fire was up in the previous record, so it arrives as a
                // new press. If it was still down, no cooldown starts and the next call may try
                // again.
                if (PreviousControlRecords[racer].fire == 0) {
                    ai->fire = 255;
                    ai->itemCooldown = AI_ITEM_COOLDOWN;
                }
            } else {
                // A lost roll also starts the cooldown; otherwise rolling on every call would make
                // even a small chance near certain.
                ai->itemCooldown = AI_ITEM_COOLDOWN;
            }
        }
        break;
    case 3:
        for (int j = 0; j < racers; j++) {
            if (j == racer)
                ai->fire = 0;
            else if (((Vehicles[j].powerWord >> 8) & 255) == 0)
                ai->fire = 255;
        }
        break;
    case 2: {
        float s = 0.0f;
        // A list number beyond the tables falls back to list 0, since it indexes lapTurnAngles
        // directly.
        int list = ai->lapList < COURSE_LAP_TABLES ? ai->lapList : 0;
        for (int k = 0; k < AI_LOOK_AHEAD; k++)
            s += CurrentCourse->lapTurnAngles[list][ai->lookAhead[k]];
        // The item is used only when the road ahead is fairly straight. Turns of 10, 20 and 30
        // degrees sum to 60 and allow it; another 20 makes 80 and holds it back.
        ai->fire = s < 75.0f ? 255 : 0;
        break;
    }
    case 1:
    case 4: {
        if (ai->itemCooldown != 0)
            break;
        // At or before racer 0's position chance 4 applies, behind it chance 5. A position number
        // that reaches RacerCount gets 0 unless racer 0's is at least as high, so the draw cannot
        // succeed.
        int chance = pr <= p0 ? ai->itemChances[4] : (pr < RacerCount ? ai->itemChances[5] : 0);
        if (chance > RandomIntRange(0, 254))
            ai->fire = 255;
        // Restarted whether or not the roll succeeded, which spaces the rolls by the cooldown.
        ai->itemCooldown = AI_ITEM_COOLDOWN;
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- progress rules

float AIRaceProgress(const TrackState *track)
{
    // a race of 0 laps (no front end set it) counts as one
    int laps = RaceLaps > 0 ? RaceLaps : 1;
    // Progress is a percentage of the whole race: one lap done and 50 % of the next in a race of 3
    // gives 150 / 300, so 50.
    return ((float)track->laps * 100.0f + track->lapPercent) / ((float)laps * 100.0f) * 100.0f;
}

// Works out the share of its base speed a racer may use, from its own progress and p, the progress
// it is compared with. It also always writes junctionChance, which falls to 0 when no junction
// rule applies.
float AIProgressFactor(const int32_t rules[5], float own, float p, uint8_t *junctionChance)
{
    int factor = 100, jc = 0;
    for (int r = 0; r < 5; r++) {
        // A rule packs four bytes, lowest first: kind, from, to, value. The unsigned type keeps
        // the shift for the top byte free of sign bits.
        uint32_t rule = (uint32_t)rules[r];
        int kind = rule & 255, from = (rule >> 8) & 255, to = (rule >> 16) & 255, value = (rule >> 24) & 255;
        // Both ends are exclusive, so a progress of exactly 0 matches no rule and keeps the factor
        // at 100. When several rules match, the later one overwrites the factor set before it.
        if (!((float)from < own && own < (float)to))
            continue;
        if (kind == AI_RULE_SPEED_CAP) {
            factor = value;
        } else if (kind == AI_RULE_JUNCTION_CHANCE) {
            // Turns a percentage into the 0 to 255 scale of the junction draw: 50 becomes 127.
            jc = value * 255 / 100;
        } else if (kind >= 1 && kind <= AI_RULE_CATCH_UP_LAST) {
            // The value is a margin in tenths of a percent and the kind is the strength. With
            // value 30 and kind 5, a racer more than 3 behind p gets 105 and one more than 3 ahead
            // gets 95; in between the factor stays as it was.
            float t = (float)value / 10.0f;
            if (own - p < -t)
                factor = 100 + kind;
            else if (own - p > t)
                factor = 100 - kind;
        }
    }
    // a chance above 100 % stays the whole byte; a factor of nothing or less
    // would stop the racer (and divide by its speed limit): 1 % at least
    *junctionChance = (uint8_t)(jc > 255 ? 255 : jc);
    if (factor < 1)
        factor = 1;
    // Even an unchanged 100 gives 0.99, and past 75 % of the race another 5 % goes, leaving about
    // 0.94. A factor of 105 gives about 1.04 before that point.
    float f = (float)factor / 100.0f * 0.99f;
    if (own > 75.0f)
        f *= 0.95f;
    return f;
}

// Besides returning the factor, this stores the vehicle driver's new junction chance, so it should
// run once per frame for each driven vehicle.
static float VehicleFactor(Vehicle *vehicle, float p)
{
    return AIProgressFactor(vehicle->aiDriver.progressRules, AIRaceProgress(&vehicle->trackState), p,
                            &vehicle->aiDriver.junctionChance);
}

// Acceleration and top speed are always scaled from their base values, never from last frame's
// result, so running this every frame does not compound the factor.
void AIApplyProgressRules(Vehicle *vehicle, float p, int)
{
    float f = VehicleFactor(vehicle, p);
    vehicle->acceleration = f * vehicle->accelerationBase;
    vehicle->topSpeed = f * vehicle->topSpeedBase;
}

void AIApplyFlyerProgressRules(Vehicle *vehicle, float p, int)
{
    float f = VehicleFactor(vehicle, p);
    vehicle->acceleration = f * vehicle->accelerationBase;
    vehicle->topSpeed = f * vehicle->topSpeedBase;
    // Flyers have a third scaled value: their drive power, taken from flightReserve, which this
    // function leaves unchanged.
    vehicle->drivePower = f * vehicle->flightReserve;
}

// Uses the same rule evaluation as the vehicles, but with the ant's own rules and track state,
// scaling its run force and limit from their base values.
void AIApplyAntProgressRules(Ant *ant, float p, int)
{
    float f = AIProgressFactor(ant->aiDriver.progressRules, AIRaceProgress(&ant->trackState), p,
                               &ant->aiDriver.junctionChance);
    ant->runForce = f * ant->baseRunForce;
    ant->runLimit = f * ant->baseRunLimit;
}

void AIApplySimpleAntProgressRules(Ant *ant, float p, int racer) { AIApplyAntProgressRules(ant, p, racer); }

// ---------------------------------------------------------------- controls

static int CameraInDebugMode(void) { return Views[0].mode == CAMERA_MODE_FIXED_DEBUG; }

void AIApplyControls(const AIDriverState *ai, int racer)
{
    if (CameraInDebugMode() || racer < 0 || racer >= CONTROL_RECORD_COUNT)
        return;
    ControlRecord *c = &ControlRecords[racer];
    // Cleared before the countdown test, so a driver's wishes formed during the countdown cannot
    // move the racer before the start.
    c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
    if (RaceCountdownTicks != 0)
        return;
    c->accelerate = ai->accelerate;
    c->brake = ai->brake;
    c->right = ai->right;
    c->left = ai->left;
    c->up = ai->up;
    c->down = ai->down;
    c->secondAction = ai->secondAction;
    c->fire = ai->fire;
}

// Clears the driver's own wishes; the control record changes only when these are next applied.
// AIClearRacerControls clears the record itself.
void AIClearControls(AIDriverState *ai)
{
    ai->left = ai->right = ai->accelerate = ai->brake = ai->up = ai->down = ai->fire = ai->secondAction = 0;
}

void AIClearRacerControls(int racer)
{
    if (CameraInDebugMode() || racer < 0 || racer >= CONTROL_RECORD_COUNT)
        return;
    ControlRecord *c = &ControlRecords[racer];
    c->reverseCamera = c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
    c->secondAction = 0;
}

// ---------------------------------------------------------------- developer markers

void AIShowDebugMarkers(Vehicle *vehicle)
{
    int followed = Views[0].followedRacer;
    // Needs the debug key on the first control record and the racer the first view follows, so of
    // the calls AIUpdateAll makes for all racers at most one draws.
    if (!ControlRecords[0].debugKey3 || followed < 0 || followed >= RACER_COUNT_MAX ||
        vehicle->racerIndex != followed)
        return;
    int riding = Ants[followed].inVehicle;
    const AIDriverState *ai = riding ? &vehicle->aiDriver : &Ants[followed].aiDriver;
    float size = riding ? 0.5f : 0.1f;
    // Course points, corners and the driver's target are held relative to the world origin, so it
    // is added to each before an effect is placed.
    RwV3d origin = V(CurrentCourse->worldOrigin);
    for (int k = 0; k < AI_LOOK_AHEAD; k++) {
        int n = ai->lookAhead[k];
        EffectsTriggerEffect(-5, Add(V(CurrentCourse->aiPoints[n]), origin), size, nullptr);
        for (int c = 0; c < 4; c++)
            EffectsTriggerEffect(-1 - c, Add(V(CurrentCourse->aiCorners[c][n]), origin), size, nullptr);
        EffectsTriggerEffect(2, Add(V(ai->target), origin), size, nullptr);
    }
}

int AIDebugInfoFormat(const Vehicle *vehicle, AIDebugLine lines[AI_DEBUG_LINES])
{
    int racer = vehicle->racerIndex & (RACER_COUNT_MAX - 1), riding = Ants[racer].inVehicle;
    const AIDriverState *ai = riding ? &vehicle->aiDriver : &Ants[racer].aiDriver;
    const TrackState *t = riding ? &vehicle->trackState : &Ants[racer].trackState;
    const ControlRecord *c = &ControlRecords[racer];
    int n = 0;
    // Claims the next line, places it 20 below the one before (the third lies at y = 180) and
    // returns its text buffer. The page uses 12 lines, so AI_DEBUG_LINES must not be smaller. The
    // colour is an index into debugTextColours.
    auto line = [&](int colour) {
        AIDebugLine *l = &lines[n];
        l->x = 40;
        l->y = 140 + 20 * n;
        l->colour = colour;
        n++;
        return l->text;
    };
    snprintf(line(0), AI_DEBUG_TEXT, riding ? "AI Car %d" : "AI Ant %d", racer);
    snprintf(line(ai->enabled ? 1 : 2), AI_DEBUG_TEXT, ai->enabled ? "AI is ON" : "AI is OFF");
    snprintf(line(0), AI_DEBUG_TEXT, "PP = %f", (double)t->pp);
    snprintf(line(0), AI_DEBUG_TEXT, "DAT = %d", (int)t->currentPolygon);
    snprintf(line(0), AI_DEBUG_TEXT, "Accel = %d", c->accelerate);
    snprintf(line(0), AI_DEBUG_TEXT, "Brake = %d", c->brake);
    snprintf(line(0), AI_DEBUG_TEXT, "State = %d", (int)ai->state);
    snprintf(line(0), AI_DEBUG_TEXT, "OnTrack = %d", (int)vehicle->onTrack);
    snprintf(line(0), AI_DEBUG_TEXT, "c %d, ag %d, l %d, ab %d, s %d", ai->traitC, ai->traitAg, ai->traitL, ai->traitAb,
             ai->traitS);
    snprintf(line(0), AI_DEBUG_TEXT, "Path = %d,", ai->lapList);
    const uint8_t *k = ai->lookAhead;
    snprintf(line(0), AI_DEBUG_TEXT, "%d, %d, %d, %d, %d, %d, %d, %d", k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7]);
    snprintf(line(0), AI_DEBUG_TEXT, "numLaps = %d,", (int)vehicle->trackState.laps);
    return n;
}

AIDebugPageHooks AIDebugPage;

static const RwRGBA debugTextColours[3] = {{255, 255, 255, 255}, {32, 255, 32, 255}, {255, 32, 32, 255}};
static const RwRGBA debugBackground = {0, 0, 0, 64};

// The bars of the control record, on the 640 x 480 screen: from (x, y) with a
// fixed thickness across, a length along x (horizontal) or y of the value
// times perValue (negative grows left or up) held to limit; the full extent
// is drawn first as the background.
struct DebugBar {
    float x, y, thickness;
    int horizontal;
    float perValue, limit;
    RwRGBA colour;
};
enum { DEBUG_BARS = 8 };
// The order must match the values array in AIShowDebugInfo. The scales let a full 255 just reach
// the limit, as 255 / 3 = 85, while the fire bar is full for any non-zero value.
static const DebugBar debugBars[DEBUG_BARS] = {
    {261.0f, 400.0f, 16.0f, 1, 0.5f, 127.5f, {255, 255, 255, 255}},           // right
    {250.0f, 400.0f, 16.0f, 1, -0.5f, 127.5f, {255, 255, 255, 255}},          // left
    {400.0f, 432.0f, 32.0f, 0, -1.0f / 3.0f, 85.0f, {128, 255, 128, 255}},    // accelerate
    {440.0f, 432.0f, 32.0f, 0, -1.0f / 3.0f, 85.0f, {255, 128, 128, 255}},    // brake
    {452.0f, 119.0f, 16.0f, 0, -1.0f / 3.0f, 85.0f, {255, 255, 255, 255}},    // up
    {452.0f, 120.0f, 16.0f, 0, 1.0f / 3.0f, 85.0f, {255, 255, 255, 255}},     // down
    {40.0f, 432.0f, 32.0f, 0, -255.0f, 85.0f, {255, 192, 64, 255}},           // fire
    {80.0f, 432.0f, 32.0f, 0, -1.0f / 3.0f, 85.0f, {128, 128, 255, 255}},     // secondAction
};

// A plain quad given on the 640 x 480 screen, drawn at the window's size.
static void DebugQuad(float x, float y, float width, float height, RwRGBA colour)
{
    DrawPlainQuad(x * ScreenScaleX, y * ScreenScaleY, width * ScreenScaleX, height * ScreenScaleY, colour);
}

static void DrawDebugBar(const DebugBar *bar, int value)
{
    // The sign of perValue sets the direction for both the background and the bar. Accelerate at
    // 128 gives a length of about 42.7, made negative so that it grows upward from y = 432.
    float full = bar->perValue < 0.0f ? -bar->limit : bar->limit;
    float length = fabsf((float)value * bar->perValue);
    if (length > bar->limit)
        length = bar->limit;
    if (bar->perValue < 0.0f)
        length = -length;
    float sizes[2][2] = {{full, bar->thickness}, {length, bar->thickness}};
    const RwRGBA colours[2] = {debugBackground, bar->colour};
    for (int k = 0; k < 2; k++) {
        if (bar->horizontal)
            DebugQuad(bar->x, bar->y, sizes[k][0], sizes[k][1], colours[k]);
        else
            DebugQuad(bar->x, bar->y, sizes[k][1], sizes[k][0], colours[k]);
    }
}

void AIShowDebugInfo(Vehicle *vehicle)
{
    int racer = vehicle->racerIndex & (RACER_COUNT_MAX - 1), riding = Ants[racer].inVehicle;
    const AIDriverState *ai = riding ? &vehicle->aiDriver : &Ants[racer].aiDriver;
    RwInt32 vertexAlpha = 0;
    // The previous blending state is read here and put back after the bars are drawn, so the
    // translucent backgrounds do not change how later drawing behaves.
    RwRenderStateGet(rwRENDERSTATEVERTEXALPHAENABLE, &vertexAlpha);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)1);
    float speed = riding ? vehicle->speed : Ants[racer].speed;
    // The gauge is an optional hook: while no function is set, the rest of the page is still
    // drawn.
    if (AIDebugPage.drawRingGauge)
        AIDebugPage.drawRingGauge(speed / 360.0f, 440.0f * ScreenScaleX, 300.0f * ScreenScaleY);
    // one character a cell 12 wide, centred on its x, standing on the line
    AIDebugLine lines[AI_DEBUG_LINES];
    int count = AIDebugInfoFormat(vehicle, lines);
    for (int i = 0; i < count; i++) {
        const AIDebugLine *l = &lines[i];
        int length = (int)strlen(l->text);
        DebugQuad((float)l->x - 6.0f, (float)l->y - 18.0f, 12.0f * (float)length, 20.0f, debugBackground);
        for (int k = 0; k < length; k++)
            PrintTextAt(l->text[k], (float)(l->x + 12 * k), (float)l->y, TEXT_ALIGN_CENTRE,
                        debugTextColours[l->colour], 1.5f);
    }
    const ControlRecord *c = &ControlRecords[racer];
    const int values[DEBUG_BARS] = {c->right, c->left, c->accelerate, c->brake, c->up, c->down, c->fire, c->secondAction};
    for (int b = 0; b < DEBUG_BARS; b++)
        DrawDebugBar(&debugBars[b], values[b]);
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, (void *)(intptr_t)vertexAlpha);
    // the node pairs ahead whose directions turn back on each other (the main
    // line's first run wraps to its start)
    int node = riding ? vehicle->trackState.currentPolygon : Ants[racer].trackState.currentPolygon;
    int last = CurrentCourse->lapLists[1];
    for (int k = 0; k < 4; k++) {
        // Wraps at the end of the first run. With last = 40 and node 39 the pairs are 39-40, 40-0,
        // 0-1 and 1-2. A node of -1 fails the range test below and ends the loop.
        int a = node + k > last ? node + k - last - 1 : node + k, b = a + 1 > last ? 0 : a + 1;
        if (a < 0 || a >= COURSE_AI_POLYGONS || b < 0 || b >= COURSE_AI_POLYGONS)
            break;
        const float *na = CurrentCourse->aiNormals[a], *nb = CurrentCourse->aiNormals[b];
        // A negative dot product means the two directions differ by more than 90 degrees, so the
        // angle is worked out only for pairs worth printing.
        if (na[0] * nb[0] + na[2] * nb[2] < 0.0f)
            DebugPrintf(" angle %d is %f, on DAT %d\n", k, (double)TurnAngle(na, nb), node);
    }
    EffectsTriggerEffect(2, V(ai->target), 1.0f, nullptr);
}

// ---------------------------------------------------------------- the frame entry

static AIDriverState *RacerDriver(int i) { return Ants[i].inVehicle ? &Vehicles[i].aiDriver : &Ants[i].aiDriver; }

void AIUpdateAll(void)
{
    // Course 1 runs only the scripted demos, chosen by GameType: 50 to 69 the first, 70 to 89 the
    // second, other values none. The regular drivers are not updated there.
    if (CurrentCourse->courseId == 1) {
        if (GameType >= 50 && GameType <= 69)
            AntDemoScriptA();
        else if (GameType >= 70 && GameType <= 89)
            AntDemoScriptB();
        return;
    }
    int followed = Views[0].followedRacer & (RACER_COUNT_MAX - 1);
    const AIDriverState *f = RacerDriver(followed);
    const uint8_t traits[5] = {f->traitC, f->traitAg, f->traitL, f->traitAb, f->traitS};
    for (int k = 0; k < 5; k++)
        AITuningValues[k] = traits[k];
    // Racer 0's progress is taken once, before the loop, so every driver's catch-up rules compare
    // against the same figure within a frame.
    float p = AIRaceProgress(Ants[0].inVehicle ? &Vehicles[0].trackState : &Ants[0].trackState);
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        Ant *ant = &Ants[i];
        Vehicle *vehicle = &Vehicles[i];
        if (ant->inVehicle) {
            if (vehicle->aiDriver.enabled) {
                // The class value picks the driver: 128 and above is driven as a car, anything
                // below as a flyer, each with its matching progress rules.
                if (vehicle->vehicleClass >= 128.0f) {
                    CarAIUpdate(vehicle);
                    AIApplyProgressRules(vehicle, p, i);
                } else {
                    FlyerAIUpdate(vehicle);
                    AIApplyFlyerProgressRules(vehicle, p, i);
                }
            }
        } else if (ant->aiDriver.enabled) {
            // Ants in mode 1 use the simple driver, and their wishes are copied into the control
            // record here, after the update that forms them.
            if (ant->mode == 1) {
                AntAIUpdateSimple(ant);
                AIApplySimpleAntProgressRules(ant, p, i);
                AIApplyControls(&ant->aiDriver, i);
            } else {
                AntAIUpdate(ant);
                AIApplyAntProgressRules(ant, p, i);
            }
        }
        AIShowDebugMarkers(vehicle);
        // Comes after the drivers have run, so it overrides the controls they just set. Racers
        // whose driver is not enabled keep their input.
        if (RacersFrozen && RacerDriver(i)->enabled) {
            ControlRecord *c = &ControlRecords[i];
            c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
        }
    }
}
