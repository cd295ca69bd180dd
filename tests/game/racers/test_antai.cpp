// The ants' computer drivers: steering and its dead band, targets ahead,
// the jump buttons, recovery and its reset, the state log, the finale's and
// the finish's stops, the lap lists they follow; the demo scripts on a flat
// stage with the physics (timetable, cameras, jump press, stages and
// characters); and computer ants running laps of a ring of AI nodes.
#include "ant_fixture.h"

#include "course/laps.h"
#include "racers/ai.h"
#include "racers/antai.h"
#include "racers/antmodels.h"
#include "racers/views.h"
#include "base/debughud.h"

#include <math.h>

#include <string>

namespace {

struct AntDrivers : AntStage {
    Ant *ant = nullptr;
    AIDriverState *ai = nullptr;
    void SetUp() override
    {
        AntStage::SetUp();
        memset(Views, 0, sizeof(Views));
        GameType = 51;   // an on-foot position race (no ghost)
        ant = Place(0, 0, 0, 0, 0);   // facing +z
        ant->forward[0] = 0.0f, ant->forward[2] = 1.0f;
        ai = &ant->aiDriver;
        ai->enabled = 1;
        ai->traitS = ai->traitAb = ai->traitL = ai->traitC = 128;
    }
    void Target(float x, float z)
    {
        ai->target[0] = x, ai->target[1] = 0.0f, ai->target[2] = z;
    }
};

TEST_F(AntDrivers, SteeringTowardTheTarget)
{
    const float s30 = sinf(30.0f / 57.29578f), c30 = cosf(30.0f / 57.29578f);
    const struct { float x, z; int traitS; uint8_t left, right, up, down; } cases[] = {
        {s30, c30, 128, 254, 0, 219, 0},    // 30 degrees toward +x: left (the stick's +x turns it there)
        {-s30, c30, 128, 0, 254, 219, 0},
        {0, -1, 128, 0, 0, 0, 254},         // straight behind: back up, no turn
        {1, 0, 128, 254, 0, 0, 0},          // straight across
        {sinf(10.0f / 57.29578f), cosf(10.0f / 57.29578f), 0, 0, 0, 254, 0},   // inside a 16-degree dead band
        {sinf(1.0f / 57.29578f), cosf(1.0f / 57.29578f), 255, 8, 0, 253, 0},   // past a 1/16-degree one
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " traitS " << c.traitS);
        ai->traitS = (uint8_t)c.traitS;
        Target(c.x, c.z);
        AntAISteer(ai, ant);
        EXPECT_EQ(ai->left, c.left);
        EXPECT_EQ(ai->right, c.right);
        EXPECT_EQ(ai->up, c.up);
        EXPECT_EQ(ai->down, c.down);
    }
    // the simple driver never backs up, and reverses its turns while going backward
    Target(0.1f, -1);
    ant->forwardBlend = 1.0f;
    AntAISteerSimple(ai, ant);
    EXPECT_GE(ai->up, 250);
    EXPECT_EQ(ai->down, 0);
    EXPECT_GT(ai->left, 0);
    ant->forwardBlend = 0.0f;
    AntAISteerSimple(ai, ant);
    EXPECT_GT(ai->right, 0);
}

TEST_F(AntDrivers, TargetsLieAheadByTheTraits)
{
    for (int n = 0; n < 8; n++) {
        CurrentCourse->aiPoints[n][2] = 10.0f * (float)n;
        CurrentCourse->aiCorners[0][n][0] = 2.0f;
        CurrentCourse->aiCorners[3][n][0] = -2.0f;
        ai->lookAhead[n] = (uint8_t)n;
    }
    ant->trackState.currentPolygon = 0;
    ant->trackState.pp = 0.0f;
    const struct { int traitAb, traitL; float z, x; } cases[] = {{0, 128, 15.0f, 0}, {255, 128, 5.04f, 0}, {128, 255, 10.0f, 3.97f}};
    for (auto c : cases) {
        ai->traitAb = (uint8_t)c.traitAb;
        ai->traitL = (uint8_t)c.traitL;
        AntAISetTarget(ant);
        EXPECT_NEAR(ai->target[2], c.z, 0.01f) << c.traitAb;
        EXPECT_NEAR(ai->target[0], c.x, 0.01f) << c.traitL;
    }
    // the simple driver's target rests on a node at the lap's wrap
    ai->lookAhead[1] = 0;
    ai->traitC = 0;
    AntAISetTargetSimple(ant);   // 0.25 + 0.25 nodes: between lookAhead[0] and [1]
    EXPECT_NEAR(ai->target[2], 0.0f, 1e-4f);
}

TEST_F(AntDrivers, JumpSurfacesPressTheJump)
{
    CurrentCourse->courseId = 12;
    ant->trackState.currentPolygon = 145;
    AntAIButtons(ant);
    EXPECT_EQ(ai->secondAction, 255);
    ant->trackState.currentPolygon = 146;
    AntAIButtons(ant);
    EXPECT_EQ(ai->secondAction, 0);
    ai->onJumpSurface = 1;
    AntAIButtons(ant);
    EXPECT_EQ(ai->secondAction, 255);
    // the finale's pads by the colour under the first foot, with the index checked
    ai->onJumpSurface = 0;
    CurrentCourse->courseId = 34;
    CurrentCourse->invisibleWorlds[0] = Keep(QuadWorld({{0, 0, 0, 1, 0, 1, Grey}, {2, 0, 0, 3, 0, 1, {76, 53, 0, 255}}}));
    for (int32_t index : {5, -7, 0}) {
        ant->feet[0].materialIndex = index;
        AntAIButtons(ant);
        EXPECT_EQ(ai->secondAction, 0) << index;
    }
    ant->feet[0].materialIndex = 1;
    AntAIButtons(ant);
    EXPECT_EQ(ai->secondAction, 255);
}

TEST_F(AntDrivers, AWedgedAntJumpsThenIsReset)
{
    FrameTime = 50;
    ant->trackState.currentPolygon = 7;
    ant->bodyContactSeconds = 5.5f;
    AntAICheckState(ant);
    EXPECT_EQ(ai->state, ANT_AI_RECOVER);
    EXPECT_EQ(ai->manoeuvreValue, 7.0f);
    int presses = 0;
    for (int step = 0; step < 32; step++) {
        AntAIDispatch(ant);
        presses += ai->secondAction == 255;
    }
    EXPECT_EQ(presses, 2);   // one each 800 ticks (past 750)
    ant->bodyContactSeconds = 12.5f;
    AntAIDispatch(ant);
    EXPECT_EQ(ant->resetState, 1);
    EXPECT_EQ(ai->state, ANT_AI_RACE);
    EXPECT_EQ(ant->bodyContactSeconds, 0.0f);
    // moving on to another node ends a recovery
    ai->state = ANT_AI_RECOVER;
    ant->bodyContactSeconds = 6.0f;
    ant->trackState.currentPolygon = 8;
    AntAIDispatch(ant);
    EXPECT_EQ(ai->state, ANT_AI_RACE);
    EXPECT_EQ(ant->bodyContactSeconds, 0.0f);
    testing::internal::CaptureStderr();
    ai->state = 9;
    AntAIDispatch(ant);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "undefined ai state on ant 0\n");
}

TEST_F(AntDrivers, TheFinaleAndTheFinishStopTheDrivers)
{
    GameType = 57;
    ant->trackState.currentPolygon = 200;
    ant->trackState.pp = 199.0f;
    CurrentCourse->aiPoints[0][2] = 5.0f;   // every node ahead (none listed) is node 0, ahead of the ant
    AntAIUpdate(ant);
    EXPECT_EQ(ControlRecords[0].up, 0);
    ant->trackState.currentPolygon = 199;
    ant->trackState.pp = 199.0f;
    AntAIUpdate(ant);
    EXPECT_GT(ControlRecords[0].up, 0);
    for (int type : {71, 88}) {
        GameType = type;
        ant->trackState.finished = 1;
        AntAIUpdateSimple(ant);
        EXPECT_EQ(ai->down, type == 88 ? 0 : 255) << type;
        EXPECT_EQ(ai->state, ANT_AI_SIMPLE_RACE);
    }
}

TEST_F(AntDrivers, TheLapListsAheadOfTheDriver)
{
    // list 0: nodes 0..5 then 6; list 1: 0..2, a jump to 10, 10..12
    const int32_t lists[] = {0, 5, -1, 0, 2, 256, 10, 10, 12, -10, -2};
    memcpy(CurrentCourse->lapLists, lists, sizeof(lists));
    CurrentCourse->lapListCount = 2;
    EXPECT_EQ(IsNodeInLapList(3, 0), 1);
    EXPECT_EQ(IsNodeInLapList(11, 0), 0);
    EXPECT_EQ(IsNodeInLapList(11, 1), 1);
    EXPECT_EQ(NextNodeInLapList(5, 0), 0);   // the last node leads to the first
    EXPECT_EQ(NextNodeInLapList(2, 1), 10);
    EXPECT_EQ(GetLapListStart(1), 0);
    ant->trackState.currentPolygon = 4;
    AIFollowLapLines(ai, &ant->trackState);
    const uint8_t ahead[8] = {4, 5, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(memcmp(ai->lookAhead, ahead, 8), 0);
    ai->lapList = 1;
    ai->listSwitched = 1;
    ant->trackState.currentPolygon = 11;
    AIFollowLapLines(ai, &ant->trackState);
    EXPECT_EQ(ai->lookAhead[1], 12);
    EXPECT_EQ(ai->listSwitched, 0);   // past the main line's first run and in its list
}

// ---- demo scripts, with the physics on a flat stage ----

struct AntDemo : AntDrivers {
    void SetUp() override
    {
        AntDrivers::SetUp();
        Floor(400.0f);
        CurrentCourse->courseId = 1;
        CurrentCourse->gridPositions[0][0] = -40.0f;
        CurrentCourse->gridHeadings[0] = 90.0f;   // along +x
        ant = Place(0, -40, 0, 0, 90);
        ai = &ant->aiDriver;
        ai->state = 0;
    }
    // One step of the game: the drivers, then the physics; the race clock as
    // the lap code moves it (from 0 again when the script restarts it).
    void Step()
    {
        ant->trackState.startTime = 0xFFFFFFFFu;
        AIUpdateAll();
        AntPhysicsUpdate(50);
        if (ant->trackState.startTime != 0xFFFFFFFFu)
            ant->trackState.raceTime = 0;
        ant->trackState.raceTime += 50000;
    }
    void RunTo(float seconds)
    {
        for (int guard = 0; guard < 60 * 60 && (float)ant->trackState.raceTime < seconds * 3000000.0f; guard++)
            Step();
    }
};

TEST_F(AntDemo, ScriptARunsItsTimetableAndCyclesCamerasAndCharacters)
{
    RunTo(4.9f);
    EXPECT_EQ(ant->velocity[0], 0.0f);
    EXPECT_EQ(Views[0].mode, 7);
    EXPECT_EQ(ai->enabled, 1);
    RunTo(12.0f);
    float fast = ant->velocity[0];
    EXPECT_GT(fast, 1000.0f);
    EXPECT_GT(AntCurrentPose(ant)->pos.x, -39.0f);
    int pressed = 0;
    while ((float)ant->trackState.raceTime < 34.9f * 3000000.0f) {
        Step();
        pressed += ControlRecords[0].secondAction == 255;
    }
    EXPECT_EQ(pressed, 2);   // the steps inside 27 to 27.02 s
    testing::internal::CaptureStderr();
    for (int guard = 0; guard < 20 && ai->state == 0; guard++)
        Step();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("time is 105000000\n"), std::string::npos) << log;
    EXPECT_EQ(ai->state, 1);
    Step();   // the camera follows the stage from the next step
    EXPECT_EQ(Views[0].mode, 8);
    EXPECT_NEAR(AntCurrentPose(ant)->pos.x, -40.0f, 0.5f);   // back at the grid
    EXPECT_LT(ant->trackState.raceTime, 200000u);
    // stages 1 to 4 (the race clock restarts as the lap code would), then the next character
    for (int stage = 1; stage < 5; stage++) {
        ant->trackState.raceTime = 35u * 3000000u;
        Step();
    }
    EXPECT_EQ(ai->state, 0);
    EXPECT_EQ(ai->lapList, 1);
    EXPECT_EQ(ant->model, &AntModels[1]);
    // after the sixth character the first comes back
    for (int k = 0; k < 5 * 5; k++) {
        ant->trackState.raceTime = 35u * 3000000u;
        Step();
    }
    EXPECT_EQ(ai->lapList, 0);
    ControlRecords[0].menuUp = 1;
    ai->lapList = 3;
    Step();
    EXPECT_EQ(ai->lapList, 0);
    EXPECT_EQ(ant->trackState.raceTime, 50000u);
}

TEST_F(AntDemo, ScriptBDrivesTheSimpleControl)
{
    GameType = 88;
    ant->mode = 1;
    InitCarDefaults();
    RunTo(6.6f);
    EXPECT_EQ(ControlRecords[0].left, 128);
    EXPECT_EQ(DebugTuningValues[4], 0.0f);
    RunTo(17.3f);
    EXPECT_EQ(ant->wallHitTicks > 0, true);
    EXPECT_GT(ant->bonkTicks, 0.0f);
    RunTo(19.9f);
    EXPECT_EQ(ai->state, 0);
    for (int guard = 0; guard < 20 && ai->state == 0; guard++)
        Step();   // at 20 s the next stage, placed at the grid, its clock from 0
    EXPECT_EQ(ai->state, 1);
    EXPECT_EQ(DebugTuningValues[4], 0.0f);   // written before the stage moved on
    EXPECT_LT(ant->trackState.raceTime, 200000u);
    Step();
    EXPECT_EQ(DebugTuningValues[4], 1.0f);
    EXPECT_EQ(Views[0].mode, 8);
}

// ---- computer ants on a ring of AI nodes ----

// Laps of a ring of 24 nodes of radius 12 round the origin, the lap code's
// part (the node an ant is at, and its fraction) played by the harness.
TEST_F(AntDrivers, ComputerAntsRunLapsOfTheirLapLines)
{
    Floor();
    enum { NODES = 24 };
    const float radius = 12.0f, width = 3.0f;
    for (int n = 0; n < NODES; n++) {
        float a = 6.2831853f * (float)n / NODES;
        float px = radius * sinf(a), pz = radius * cosf(a);
        CurrentCourse->aiPoints[n][0] = px, CurrentCourse->aiPoints[n][2] = pz;
        // corners 0 and 3 on the outside and inside of the node's entry edge
        CurrentCourse->aiCorners[0][n][0] = px * (radius + width) / radius;
        CurrentCourse->aiCorners[0][n][2] = pz * (radius + width) / radius;
        CurrentCourse->aiCorners[3][n][0] = px * (radius - width) / radius;
        CurrentCourse->aiCorners[3][n][2] = pz * (radius - width) / radius;
    }
    const int32_t lists[] = {0, NODES - 1, -10, -2};
    memcpy(CurrentCourse->lapLists, lists, sizeof(lists));
    CurrentCourse->lapListCount = 1;
    RacerCount = 3;
    int laps[3] = {0, 0, 0}, last[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++) {
        Ant *a = Place(i, radius * sinf(0.2f * (float)i), 0, radius * cosf(0.2f * (float)i), 90.0f + 11.5f * (float)i);
        a->aiDriver.enabled = 1;
        a->aiDriver.traitS = a->aiDriver.traitAb = a->aiDriver.traitL = a->aiDriver.traitC = 128;
        a->trackState.raceTime = 3000000;
    }
    RacersFrozen = 1;
    AntPhysicsUpdate(50);   // the start hold gives the feet their grip
    RacersFrozen = 0;
    for (int step = 0; step < 60 * 60; step++) {
        for (int i = 0; i < 3; i++) {
            Ant *a = &Ants[i];
            RwV3d p = AntCurrentPose(a)->pos;
            float angle = atan2f(p.x, p.z);
            if (angle < 0.0f)
                angle += 6.2831853f;
            float along = angle / 6.2831853f * NODES;
            int node = (int)along % NODES;
            a->trackState.currentPolygon = node;
            a->trackState.pp = along;
            if (last[i] == NODES - 1 && node == 0)
                laps[i]++;
            last[i] = node;
        }
        AIUpdateAll();
        AntPhysicsUpdate(50);
    }
    for (int i = 0; i < 3; i++) {
        EXPECT_GE(laps[i], 2) << "ant " << i;
        RwV3d at = AntCurrentPose(&Ants[i])->pos;
        float r = sqrtf(at.x * at.x + at.z * at.z);
        EXPECT_NEAR(r, radius, 2.0f * width) << "ant " << i << " strayed from the ring";
        EXPECT_EQ(Ants[i].resetState, 0);
    }
}

}   // namespace
