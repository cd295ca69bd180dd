// The computer drivers' shared core and the kart drivers, on hand-made AI
// nodes: lap-line measuring (and lists that never close), the nodes ahead and
// the branch choice at junctions, the progress rules, the aim point ahead by
// speed, the side of a line, the steering ramp, throttle and brake, stuck
// detection and the three-point turn, item use, and the control copies.
#include <gtest/gtest.h>

#include "kit.h"

#include "course/course.h"
#include "course/laps.h"
#include "frontend/present.h"
#include "powerups/power.h"
#include "racers/ai.h"
#include "racers/antai.h"
#include "base/racers.h"
#include "racers/vehicleai.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Nodes 0..n-1 along +x, 10 apart, 4 wide (corner 0 on +z), all facing +x;
// bend turns node k's direction by bend[k] degrees about y.
struct Drivers : ::testing::Test {
    Vehicle *kart = nullptr;
    AIDriverState *ai = nullptr;
    void SetUp() override
    {
        RacersClearState();
        CourseClearState();
        PresentClearState();
        memset(ControlRecords, 0, sizeof(ControlRecords));
        memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
        memset(Views, 0, sizeof(Views));
        RacersFrozen = 0;
        RaceCountdownTicks = 0;
        RacerCount = 2;
        RaceLaps = 3;
        GameType = 11;
        FrameTime = 50;
        FrameSeconds = 1.0f / 60.0f;
        CurrentCourse->courseId = 6;
        kart = &Vehicles[1];
        ai = &kart->aiDriver;
        ai->traitC = ai->traitAg = ai->traitL = ai->traitAb = ai->traitS = 128;
        for (int i = 0; i < RACER_COUNT_MAX; i++)
            Ants[i].inVehicle = 1;
        kart->vehicleClass = 512.0f;
        Straight(40);
    }
    void Straight(int n)
    {
        for (int k = 0; k < n; k++)
            Node(k, 10.0f * (float)k, 0.0f, 0.0f);
        const int32_t lists[] = {0, n - 1, LAP_CLOSED_END, LAP_TABLE_END};
        memcpy(CurrentCourse->lapLists, lists, sizeof(lists));
        CurrentCourse->junctions[0] = LAP_TABLE_END;
        CurrentCourse->lapListCount = 1;
        CurrentCourse->aiPolygonCount = n;
    }
    void Node(int k, float x, float z, float degrees)
    {
        float r = degrees / 57.29578f;
        float n[3] = {cosf(r), 0.0f, sinf(r)};
        memcpy(CurrentCourse->aiNormals[k], n, sizeof(n));
        float p[3] = {x, 0.0f, z};
        memcpy(CurrentCourse->aiPoints[k], p, sizeof(p));
        for (int c = 0; c < 4; c++) {
            float side = c < 2 ? 2.0f : -2.0f;
            float q[3] = {x - n[2] * side, 0.0f, z + n[0] * side};
            memcpy(CurrentCourse->aiCorners[c][k], q, sizeof(q));
        }
    }
    // The kart at (x, z) heading along degrees about y from +x toward +z.
    void Pose(float x, float z, float degrees)
    {
        RwMatrix *m = VehicleCurrentPose(kart);
        RwMatrixSetIdentity(m);
        float r = degrees / 57.29578f;
        m->at = {cosf(r), 0.0f, sinf(r)};
        m->right = {sinf(r), 0.0f, -cosf(r)};
        m->up = {0.0f, 1.0f, 0.0f};
        m->pos = {x, 0.0f, z};
    }
    void At(float pp)
    {
        kart->trackState.pp = pp;
        kart->trackState.currentPolygon = (int32_t)pp;
        AIFollowLapLines(ai, &kart->trackState);
    }
};

TEST_F(Drivers, LapLinesAreMeasuredAndABadListStops)
{
    // a square: straight runs, then a 90-degree turn at node 4
    for (int k = 0; k < 8; k++)
        Node(k, 10.0f * (float)k, 0.0f, k < 5 ? 0.0f : 90.0f);
    Straight(8);
    for (int k = 0; k < 8; k++)
        Node(k, 10.0f * (float)k, 0.0f, k < 5 ? 0.0f : 90.0f);
    AIMeasureLapLines(CurrentCourse);
    EXPECT_FLOAT_EQ(CurrentCourse->lapTurnAngles[0][0], 0.0f);
    EXPECT_NEAR(CurrentCourse->lapTurnAngles[0][4], 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(CurrentCourse->lapSegmentLengths[0][2], 10.0f);
    EXPECT_NEAR(CurrentCourse->lapTurnAngles[0][7], 90.0f, 1e-3f);   // the last node back to the first
    EXPECT_FLOAT_EQ(CurrentCourse->lapSegmentLengths[0][7], 70.0f);
    // 0..10, then 5..10 again and again: never back at 0 -- the walk ends and says so
    const int32_t circling[] = {0, 10, LAP_JUMP, 5, LAP_CLOSED_END, LAP_TABLE_END};
    memcpy(CurrentCourse->lapLists, circling, sizeof(circling));
    testing::internal::CaptureStderr();
    AIMeasureLapLines(CurrentCourse);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AI lap list 0 does not come back to its start node 0\n");
    // a count beyond the tables, and none at all, and node 255 (the last the tables hold)
    const int32_t far[] = {250, 255, LAP_CLOSED_END, LAP_TABLE_END};
    memcpy(CurrentCourse->lapLists, far, sizeof(far));
    CurrentCourse->lapListCount = 40;
    EXPECT_EQ(AILapListCount(), COURSE_LAP_TABLES);
    testing::internal::CaptureStderr();
    AIMeasureLapLines(CurrentCourse);
    testing::internal::GetCapturedStderr();
    CurrentCourse->lapListCount = 0;
    AIMeasureLapLines(CurrentCourse);
    // the courses that keep no measured lines get clean tables
    CurrentCourse->lapListCount = 1;
    CurrentCourse->lapTurnAngles[0][3] = 45.0f;
    CurrentCourse->courseId = 18;
    static char stand;   // only whether the route has an AI world is asked
    CurrentCourse->aiWorlds[0] = (RpWorld *)&stand;
    testing::internal::CaptureStderr();
    AISetUpCourse(CurrentCourse);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Walking around track for 8 cars and 8 ants\n");
    EXPECT_EQ(CurrentCourse->lapTurnAngles[0][3], 0.0f);
    CurrentCourse->aiWorlds[0] = nullptr;
}

TEST_F(Drivers, NodesAheadAndJunctions)
{
    // main line 0..9; a branch 10..13 leaves after node 3 and joins at node 6
    Straight(14);
    const int32_t lists[] = {0, 9, LAP_CLOSED_END, 0, 3, LAP_JUMP, 10, 10, 13, LAP_JUMP, 6, 6, 9, LAP_CLOSED_END,
                             LAP_TABLE_END};
    memcpy(CurrentCourse->lapLists, lists, sizeof(lists));
    const int32_t junctions[] = {3, 0, 0, 0, LAP_TABLE_END};
    memcpy(CurrentCourse->junctions, junctions, sizeof(junctions));
    CurrentCourse->lapListCount = 2;
    Ants[0].inVehicle = 0;   // the decision is made four nodes ahead
    struct Case {
        int chance;
        uint8_t list;
        uint8_t switched;
    } cases[] = {{0, 0, 0}, {255, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chance);
        ai->lapList = ai->listSwitched = ai->atJunction = 0;
        ai->junctionChance = (uint8_t)c.chance;
        At(8.5f);
        EXPECT_EQ(ai->atJunction, 0);
        At(9.5f);   // node 3 is four ahead (9, 0, 1, 2, 3)
        EXPECT_EQ(ai->atJunction, 1);
        EXPECT_EQ(ai->lapList, c.list);
        EXPECT_EQ(ai->listSwitched, c.switched);
        // one draw per junction: another step there changes nothing
        ai->junctionChance = 255;
        At(9.6f);
        EXPECT_EQ(ai->lapList, c.list);
    }
    At(2.0f);   // on the branch's list: 2, 3, then the branch
    const uint8_t branch[8] = {2, 3, 10, 11, 12, 13, 6, 7};
    EXPECT_EQ(memcmp(ai->lookAhead, branch, 8), 0);
    At(11.0f);   // past the main line's first run and on its list: switched no more
    EXPECT_EQ(ai->listSwitched, 0);
    At(7.0f);   // back on the main line
    EXPECT_EQ(ai->lapList, 0);
    // a node beyond the byte the lap logic keeps is on no list; no lists at all ends no search
    kart->trackState.currentPolygon = 300;
    AIFollowLapLines(ai, &kart->trackState);
    EXPECT_EQ(ai->lookAhead[0], 0);
    EXPECT_EQ(ai->lookAhead[7], 0);
    CurrentCourse->lapListCount = 0;
    ai->listSwitched = 0;
    ai->junctionChance = 255;
    ai->lapList = 0;
    At(12.0f);
    AIPickLapListAtJunction(ai, &kart->trackState, 4);
    EXPECT_EQ(ai->lapList, 0);
}

TEST_F(Drivers, ProgressRules)
{
    auto rule = [](int kind, int from, int to, int value) {
        return (int32_t)((uint32_t)kind | (uint32_t)from << 8 | (uint32_t)to << 16 | (uint32_t)value << 24);
    };
    struct Case {
        int32_t rules[5];
        float own, p, factor;
        int junction;
    } cases[] = {
        {{0}, 10, 10, 0.99f, 0},                                        // no rules
        {{0}, 80, 80, 0.9405f, 0},                                      // past three quarters
        {{rule(255, 0, 50, 120)}, 25, 25, 1.188f, 0},                   // a speed cap
        {{rule(255, 25, 50, 120)}, 25, 25, 0.99f, 0},                   // the window is open at both ends
        {{rule(255, 0, 25, 120)}, 25, 25, 0.99f, 0},
        {{rule(253, 0, 100, 100)}, 50, 50, 0.99f, 255},                 // junction chance
        {{rule(253, 0, 100, 50)}, 50, 50, 0.99f, 127},
        {{rule(253, 0, 100, 255)}, 50, 50, 0.99f, 255},                 // above 100 % stays the whole byte
        {{rule(20, 0, 100, 50)}, 30, 40, 1.188f, 0},                    // behind by more than 5: catch up
        {{rule(20, 0, 100, 50)}, 50, 40, 0.792f, 0},                    // ahead: hold back
        {{rule(20, 0, 100, 50)}, 42, 40, 0.99f, 0},                     // within 5
        {{rule(20, 0, 100, 0)}, 40.5f, 40, 0.792f, 0},                  // value 0: ahead at all
        {{rule(200, 0, 100, 0)}, 41, 40, 0.0099f, 0},                   // never below 1 %
        {{rule(255, 0, 100, 0)}, 41, 40, 0.0099f, 0},
        {{rule(255, 0, 100, 120), rule(255, 0, 100, 80)}, 10, 10, 0.792f, 0},   // the later rule wins
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rules[0] << std::dec << " own " << c.own);
        uint8_t jc = 99;
        EXPECT_NEAR(AIProgressFactor(c.rules, c.own, c.p, &jc), c.factor, 1e-5f);
        EXPECT_EQ(jc, c.junction);
    }
    // progress with no laps set counts one lap; the ant twin scales the run force
    RaceLaps = 0;
    TrackState t = {};
    t.laps = 0;
    t.lapPercent = 50.0f;
    EXPECT_FLOAT_EQ(AIRaceProgress(&t), 50.0f);
    RaceLaps = 2;
    Ant *ant = &Ants[1];
    ant->baseRunForce = 7000.0f;
    ant->baseRunLimit = 4000.0f;
    ant->trackState.laps = 1;
    ant->trackState.lapPercent = 60.0f;   // 80 % of the race
    AIApplyAntProgressRules(ant, 80.0f, 1);
    EXPECT_NEAR(ant->runForce, 6583.5f, 0.01f);
    kart->topSpeedBase = 8000.0f;
    kart->accelerationBase = 70000.0f;
    kart->trackState.laps = 0;
    AIApplyProgressRules(kart, 0.0f, 1);
    EXPECT_NEAR(kart->topSpeed, 7920.0f, 0.01f);
}

TEST_F(Drivers, TheAimPointRunsAheadWithSpeed)
{
    Pose(0, 0, 0);
    At(0.0f);
    struct Case {
        float speed;   // in the drivers' unit (x 360 in the record)
        int traitL;
        float x, z;
    } cases[] = {
        {0.0f, 128, 10.0f, 0.0f},      // below 0.1 nodes: node 1
        {15.0f, 128, 25.0f, 0.0f},     // 1.5 nodes: between nodes 2 and 3
        {45.0f, 128, 55.0f, 0.0f},
        {59.0f, 128, 69.0f, 0.0f},     // 5.9 nodes: nodes 6 and 7
        {61.0f, 128, 70.0f, 0.0f},     // past the eight nodes: node 7 itself
        {900.0f, 128, 70.0f, 0.0f},
        {15.0f, 255, 25.0f, 3.96875f},    // shifted across the node
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        kart->speed = c.speed * 360.0f;
        ai->traitL = (uint8_t)c.traitL;
        CarAISetTarget(kart);
        EXPECT_NEAR(ai->target[0], c.x, 1e-3f);
        EXPECT_NEAR(ai->target[2], c.z, 1e-3f);
    }
}

TEST_F(Drivers, SidesOfALine)
{
    struct Case {
        RwV3d d, q;
        int side;
    } cases[] = {
        {{1, 0, 0}, {5, 0, 1}, 3},   {{1, 0, 0}, {5, 0, -1}, 2},  {{-1, 0, 0}, {5, 0, 1}, 2},
        {{0, 0, 1}, {1, 0, 5}, 2},   {{0, 0, 1}, {-1, 0, 5}, 3},  {{0, 0, -1}, {1, 0, 5}, 3},
        {{1, 0, 0}, {5, 0, 0}, -1},  {{-1, 0, 0}, {5, 0, 0}, -999}, {{-1, 0, 1}, {-3, 0, 3}, -12345},
        {{0, 0, 1}, {0, 0, 7}, -1},
    };
    RwV3d p = {0, 0, 0};
    for (const Case &c : cases)
        EXPECT_EQ(PointSideOfLine(&p, &c.d, &c.q), c.side) << c.d.x << "," << c.d.z << " " << c.q.x << "," << c.q.z;
    float out[2];
    const float d[2] = {0.0f, 1.0f};
    RwV3d q = {4, 0, 9};
    LineZAtX(&p, d, out, &q);   // no slope along z
    EXPECT_EQ(out[0], 4.0f);
    EXPECT_EQ(out[1], 0.0f);
}

TEST_F(Drivers, SteeringRampsAndReverses)
{
    Pose(0, 0, 0);
    At(0.0f);
    ai->target[0] = 10.0f, ai->target[2] = 5.0f;   // ahead, toward +z (the kart's right)
    AIMeasureLateralOffset(ai, VehicleCurrentPose(kart));
    EXPECT_EQ(ai->lineZ, 0.0f);
    std::vector<int> rights;
    for (int k = 0; k < 4; k++) {
        CarAISteer(kart);
        rights.push_back(ai->right);
        EXPECT_EQ(ai->left, 0);
    }
    // step 128 / 5 + 10 = 35 up to (1 - cos) x 128 x 40 = 2289 -> 255
    EXPECT_EQ(rights, (std::vector<int>{35, 70, 105, 140}));
    ai->target[2] = -5.0f;   // now to the left: first the right comes off in double steps
    CarAISteer(kart);
    EXPECT_EQ(ai->right, 70);
    CarAISteer(kart);
    EXPECT_EQ(ai->right, 0);
    EXPECT_EQ(ai->left, 0);
    CarAISteer(kart);
    CarAISteer(kart);
    EXPECT_EQ(ai->right, 0);
    EXPECT_EQ(ai->left, 70);
    ai->target[2] = 0.5f;      // within the dead band
    CarAISteer(kart);
    EXPECT_EQ(ai->left, 70);
    // a heading straight along z gives no slope and no change
    VehicleCurrentPose(kart)->at = {0.0f, 0.0f, 1.0f};
    ai->lineZ = 3.0f;
    AIMeasureLateralOffset(ai, VehicleCurrentPose(kart));
    EXPECT_EQ(ai->headingX, 0.0f);
    EXPECT_EQ(ai->lineZ, 3.0f);
    CarAISteer(kart);
    EXPECT_EQ(ai->left, 70);
    // the flyer turns in big steps, and brakes on a hard turn
    Pose(0, 0, 0);
    ai->target[2] = -5.0f;
    AIMeasureLateralOffset(ai, VehicleCurrentPose(kart));
    FlyerAISteer(kart);
    EXPECT_EQ(ai->brake, 255);
}

TEST_F(Drivers, ThrottleAndBrakeFromTheBendsAhead)
{
    Pose(0, 0, 0);
    At(0.0f);
    // (300 - the four bends ahead) x 127 / 128; off the road by y: x (8 - y) / 5
    // (more at first); a pick-up within 15 halves it
    struct Case {
        float turn, offset, pickup;
        int accelerate;
    } cases[] = {
        {0, 0, 0, 255}, {50, 0, 0, 99}, {0, 3.0f, 0, 255}, {70, 3.0f, 0, 26}, {70, 0, 10.0f, 9}, {90, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.turn);
        for (int k = 0; k < 4; k++)
            CurrentCourse->lapTurnAngles[0][k] = c.turn;
        kart->trackOffset = c.offset;
        ai->pickupDistance = c.pickup;
        CarAIThrottle(kart);
        EXPECT_EQ(ai->accelerate, c.accelerate);
    }
    memset(CurrentCourse->lapTurnAngles, 0, sizeof(CurrentCourse->lapTurnAngles));
    ai->pickupDistance = 0.0f;
    kart->trackOffset = 0.0f;
    // a target behind at speed: full brake
    ai->target[0] = -20.0f, ai->target[2] = 0.0f;
    kart->speed = 20.0f * 360.0f;
    ai->accelerate = 200;
    CarAIBrake(kart);
    EXPECT_EQ(ai->brake, 255);
    EXPECT_EQ(ai->accelerate, 0);
    // a bend ahead, fast and close: braking takes from the throttle, never below 0
    for (int k = 3; k < 6; k++)
        CurrentCourse->lapTurnAngles[0][k] = 20.0f;
    ai->target[0] = 3.0f;
    kart->speed = 30.0f * 360.0f;
    ai->accelerate = 100;
    CarAIBrake(kart);
    EXPECT_EQ(ai->brake, 255);
    EXPECT_EQ(ai->accelerate, 0);
    // slow: no brake
    kart->speed = 5.0f * 360.0f;
    CarAIBrake(kart);
    EXPECT_EQ(ai->brake, 0);
}

TEST_F(Drivers, StuckKartsTurnAboutOrGoBackOnTheTrack)
{
    Pose(0, 0, 0);
    At(0.0f);
    ai->state = CAR_AI_RACE;
    // standing still: stuck after more than 3000 ticks (a flyer's tolerance is larger)
    int steps = 0;
    while (!AIIsStuck(kart) && steps < 100)
        steps++;
    EXPECT_EQ(steps, 60);   // 50 ticks a step: the first test only notes the place
    ai->stuckTicks = 0;
    kart->bodyContactSeconds = 6.5f;
    EXPECT_EQ(AIIsStuck(kart), 1);
    RacersFrozen = 1;
    EXPECT_EQ(AIIsStuck(kart), 0);
    RacersFrozen = 0;
    // body contact over 6 s: stuck, and the same step turns it about (contact over 4)
    CarAICheckState(kart);
    EXPECT_EQ(ai->state, CAR_AI_TURN_ROUND);
    EXPECT_EQ(kart->bodyContactSeconds, 0.0f);
    // facing away from the nodes ahead also turns it about; close rivals are listed
    ai->state = CAR_AI_RACE;
    Pose(0, 0, 180);
    CarAICheckState(kart);
    EXPECT_EQ(ai->state, CAR_AI_TURN_ROUND);
    ai->state = CAR_AI_RACE;
    Pose(0, 0, 0);
    kart->racerGaps[0][0] = 3.0f, kart->racerGaps[0][1] = 1.0f;
    kart->racerGaps[0][2] = 100.0f;   // z is not looked at
    CarAICheckState(kart);
    EXPECT_EQ(ai->state, CAR_AI_RIVALS);
    EXPECT_EQ(ai->closeCount, 1);
    EXPECT_EQ(ai->closeRacers[0], 0);
    // the three-point turn: reverse, then forward, then lost (logged once, replaced next step)
    ai->state = CAR_AI_TURN_ROUND;
    ai->manoeuvreStage = 0;
    kart->upNormal[1] = 1.0f;
    Pose(0, 5, 0);   // node 3 ahead on the right
    At(0.0f);
    CarAIDispatch(kart);
    EXPECT_EQ(ai->manoeuvreStage, 1);
    EXPECT_NE(kart->angularVelocity[1], 0.0f);
    CarAIDispatch(kart);
    EXPECT_EQ(ai->brake, 255);
    for (int k = 0; k < 200 && ai->state == CAR_AI_TURN_ROUND; k++)
        CarAIDispatch(kart);
    EXPECT_EQ(ai->state, CAR_AI_LOST);
    testing::internal::CaptureStderr();
    CarAIDispatch(kart);
    ai->manoeuvreStage = 7;
    ai->state = CAR_AI_TURN_ROUND;
    CarAIDispatch(kart);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Car 1 does not know what to do.\nAI 3 POINT TURN ERROR: no such stage as 7\n\n");
    // stuck: back on the track, except in a time trial
    for (int type : {10, 11}) {
        GameType = type;
        ai->state = CAR_AI_STUCK;
        kart->resetState = 0;
        CarAIDispatch(kart);
        EXPECT_EQ(ai->state, type == 10 ? CAR_AI_STUCK : CAR_AI_RACE) << type;
        EXPECT_EQ(kart->resetState, type == 10 ? 0 : 1) << type;
    }
}

TEST_F(Drivers, ItemsFireByKindAndCooldown)
{
    At(0.0f);
    int32_t word = 2 << 8, held = 1;
    // kind 2: fired on a stretch whose eight bends add up to less than 75 degrees
    for (int k = 0; k < 8; k++)
        CurrentCourse->lapTurnAngles[0][k] = 9.0f;
    AIDecideItemUse(0, ai, VehicleCurrentPose(kart), &kart->trackState, &word, &held, 1);
    EXPECT_EQ(ai->fire, 255);
    CurrentCourse->lapTurnAngles[0][0] = 12.0f;
    AIDecideItemUse(0, ai, VehicleCurrentPose(kart), &kart->trackState, &word, &held, 1);
    EXPECT_EQ(ai->fire, 0);
    // kinds 1 and 4: a decision starts the cooldown of 60 steps, fired or not
    for (int chance : {0, 255}) {
        word = 4 << 8;
        ai->itemChances[4] = ai->itemChances[5] = (uint8_t)chance;
        ai->itemCooldown = 0;
        ai->fire = 0;
        AIDecideItemUse(0, ai, VehicleCurrentPose(kart), &kart->trackState, &word, &held, 1);
        EXPECT_EQ(ai->fire, chance ? 255 : 0);
        EXPECT_EQ(ai->itemCooldown, AI_ITEM_COOLDOWN);
        ai->fire = 0;
        AIDecideItemUse(0, ai, VehicleCurrentPose(kart), &kart->trackState, &word, &held, 1);
        EXPECT_EQ(ai->fire, 0);   // cooling down
        EXPECT_EQ(ai->itemCooldown, AI_ITEM_COOLDOWN - 1);
    }
    held = 0;   // nothing held: no cooldown either
    AIDecideItemUse(0, ai, VehicleCurrentPose(kart), &kart->trackState, &word, &held, 1);
    EXPECT_EQ(ai->itemCooldown, 0);
    // an ant on foot fires what its kart record holds
    Ant *ant = &Ants[1];
    ant->inVehicle = 0;
    ant->racerIndex = 1;
    ant->aiDriver.enabled = 1;
    ant->aiDriver.traitS = ant->aiDriver.traitAb = ant->aiDriver.traitL = ant->aiDriver.traitC = 128;
    ant->trackState.currentPolygon = 2;
    kart->powerWord = 2 << 8;
    kart->powerHeld = 1;
    memset(CurrentCourse->lapTurnAngles, 0, sizeof(CurrentCourse->lapTurnAngles));
    AntAIUpdate(ant);
    EXPECT_EQ(ant->aiDriver.fire, 255);
    EXPECT_EQ(ControlRecords[1].fire, 255);
}

// One pick-up five units ahead that the driver always wants: taken as the
// target unless the racer's vehicle is a ghost, whether it drives or runs.
TEST_F(Drivers, AGhostTakesNoPickupInAKartOrOnFoot)
{
    float layout[2 * AI_PICKUP_ENTRY_FLOATS] = {};
    layout[0] = 3.0f;
    layout[1] = 5.0f;
    layout[28] = 1.0f;
    layout[AI_PICKUP_ENTRY_FLOATS] = -1.0f;
    PowerSetPickupLayout(layout);
    Pickups[3].state = 2;
    Pose(0.0f, 0.0f, 0.0f);
    const struct {
        int onFoot, ghost, state, index;
    } cases[] = {{0, 0, 1, 3}, {0, 1, 0, 255}, {1, 0, 1, 3}, {1, 1, 0, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.onFoot * 10 + c.ghost);
        memset(ai->itemChances, 255, sizeof(ai->itemChances));
        ai->pickupState = 0;
        ai->pickupIndex = 255;
        ai->listSwitched = 0;
        kart->powerHeld = 0;
        kart->ghostFlag = c.ghost;
        AIChooseItemTarget(c.onFoot, 1, ai, VehicleCurrentPose(kart));
        EXPECT_EQ(ai->pickupState, c.state);
        EXPECT_EQ(ai->pickupIndex, c.index);
    }
    kart->ghostFlag = 0;
    Pickups[3].state = 0;
    PowerSetPickupLayout(nullptr);
}

TEST_F(Drivers, ControlsReachTheRecordOnlyWhenAllowed)
{
    ai->accelerate = 200, ai->left = 30, ai->secondAction = 255;
    ControlRecords[1].secondAction = 7;
    RaceCountdownTicks = 100;   // counting down: cleared, the second action left alone
    ControlRecords[1].accelerate = 9;
    AIApplyControls(ai, 1);
    EXPECT_EQ(ControlRecords[1].accelerate, 0);
    EXPECT_EQ(ControlRecords[1].secondAction, 7);
    RaceCountdownTicks = 0;
    AIApplyControls(ai, 1);
    EXPECT_EQ(ControlRecords[1].accelerate, 200);
    EXPECT_EQ(ControlRecords[1].left, 30);
    EXPECT_EQ(ControlRecords[1].secondAction, 255);
    Views[0].mode = 6;   // the debug camera: nothing written
    ControlRecords[1].accelerate = 1;
    AIApplyControls(ai, 1);
    EXPECT_EQ(ControlRecords[1].accelerate, 1);
    // personalities come from the challenge's racer entry of the slot
    Views[0].mode = 0;
    ChallengeRacerEntry &e = DemoChallengeTable[2].racerEntries[1];
    const int32_t traits[5] = {0x101, 20, 30, 40, 50};
    memcpy(e.traits, traits, sizeof(traits));
    e.progressRules[0] = 0x646400FD;
    e.itemChances[5] = 77;
    kart->vehicleType = 1;
    AIResetVehicle(1, 2);
    EXPECT_EQ(ai->traitC, 1);
    EXPECT_EQ(ai->traitS, 50);
    EXPECT_EQ(ai->progressRules[0], 0x646400FD);
    EXPECT_EQ(ai->itemChances[5], 77);
    EXPECT_EQ(ai->accelerate, 0);
    EXPECT_EQ(ai->state, 0);
    EXPECT_EQ(Vehicles[5].racerIndex, 5);
}

TEST_F(Drivers, TheDeveloperPageOfADriver)
{
    ai->enabled = 1;
    ai->state = CAR_AI_RIVALS;
    At(3.5f);
    ControlRecords[1].accelerate = 200;
    AIDebugLine lines[AI_DEBUG_LINES];
    ASSERT_EQ(AIDebugInfoFormat(kart, lines), AI_DEBUG_LINES);
    EXPECT_STREQ(lines[0].text, "AI Car 1");
    EXPECT_STREQ(lines[1].text, "AI is ON");
    EXPECT_EQ(lines[1].colour, 1);
    EXPECT_STREQ(lines[2].text, "PP = 3.500000");
    EXPECT_STREQ(lines[4].text, "Accel = 200");
    EXPECT_STREQ(lines[6].text, "State = 5");
    EXPECT_STREQ(lines[8].text, "c 128, ag 128, l 128, ab 128, s 128");
    EXPECT_STREQ(lines[10].text, "3, 4, 5, 6, 7, 8, 9, 10");
    EXPECT_EQ(lines[11].x, 40);
    EXPECT_EQ(lines[11].y, 360);
    Ants[1].inVehicle = 0;   // on foot: the ant's driver, switched off
    AIDebugInfoFormat(kart, lines);
    EXPECT_STREQ(lines[0].text, "AI Ant 1");
    EXPECT_STREQ(lines[1].text, "AI is OFF");
    EXPECT_EQ(lines[1].colour, 2);
}

}  // namespace
