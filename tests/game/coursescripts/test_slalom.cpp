// Slalom gates on the sample loop: racer 0's ant run through the gates or
// over them, the misses, the window and the disqualifying fifth miss; the
// posts' places; a computer runner leaves the gates alone; set-up refusals
// and repeated set-up and teardown.
#include <gtest/gtest.h>

#include "course_fixture.h"

#include "kit.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "course/laps.h"
#include "coursescripts/slalom.h"
#include "frontend/present.h"
#include "shell/raceend.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"

#include <math.h>
#include <string.h>

#include <string>

namespace {

enum { LOOP_NODES = 40 };   // the sample loop's AI polygons

RpClump *PostModel(void)
{
    RpClump *clump = RpClumpCreate();
    RpClumpSetFrame(clump, RwFrameCreate());
    return clump;
}

// A slalom on route 2 of the sample loop (the slalom courses' own runs are
// open; the loop also wraps over the line), racer 0 on foot.
struct SlalomLoop : SampleCourseRoot {
    RpClump *posts[2] = {};
    void SetUp() override
    {
        SampleCourseRoot::SetUp();
        LoadSampleCourse(CourseDescriptionFile(3, 0));
        Course *c = CurrentCourse;
        c->route = 2;
        SetUpLapData(c);
        ASSERT_NE(c->aiWorlds[2], nullptr);
        SetAIPolygonCountFromWorld(c->aiWorlds[2], c);
        LoadAIDataFile(c, 2);
        ASSERT_EQ(c->aiPolygonCount, LOOP_NODES);
        RacersClearState();
        RacerCount = 2;
        for (int i = 0; i < 2; i++) {
            Ants[i].inVehicle = 0;
            Ants[i].mode = 1;
            ClearTrackState(&Ants[i].trackState);
        }
        posts[0] = PostModel();
        posts[1] = PostModel();
        ASSERT_EQ(SlalomInit(posts[0], posts[1]), 1);
        ClockSeconds = 0.0f;
    }
    void TearDown() override
    {
        SlalomDestroy();
        RpClumpDestroy(posts[0]);
        RpClumpDestroy(posts[1]);
        RacerCount = 0;
        SampleCourseRoot::TearDown();
    }
    // Runs the ant along the loop's middle, ten steps a node, from node
    // first to node last; over a node marked 'o' in jumps it runs three units
    // up, clear of the polygon. The slalom updates after every step.
    void Run(Ant *ant, int first, int last, const std::string &jumps = "")
    {
        const Course *c = CurrentCourse;
        for (int n = first; n <= last; n++)
            for (int sub = 0; sub < 10; sub++) {
                int node = n % LOOP_NODES;
                float f = ((float)sub + 0.5f) / 10.0f, p[3];
                for (int k = 0; k < 3; k++) {
                    float entry = (c->aiCorners[0][node][k] + c->aiCorners[3][node][k]) * 0.5f;
                    float exit = (c->aiCorners[1][node][k] + c->aiCorners[2][node][k]) * 0.5f;
                    p[k] = entry + (exit - entry) * f;
                }
                // in the air from the last step before the node to its end
                auto jumped = [&](int m) { return m >= 0 && m < (int)jumps.size() && jumps[m] == 'o'; };
                int over = jumped(node) || (sub == 9 && jumped(node + 1));
                AntCurrentPose(ant)->pos = {p[0], p[1] + (over ? 3.0f : -0.8f), p[2]};
                ClockSeconds += 0.01f;
                UpdateAntTrackPosition(ant, c->aiWorlds[2]);
                SlalomUpdate();
            }
    }
};

// Each row runs racer 0 from the line to a node. The ant's reach enters the
// next gate half a unit before its edge; a gate jumped is missed once the
// ant is past it, counted at the polygon jumped, and every polygon jumped
// counts; the window follows the last gate entered or missed.
TEST_F(SlalomLoop, MissesAndTheWindowFollowTheGatesRunPast)
{
    const std::string over10 = std::string(10, '.') + "o";
    struct Case {
        const char *name;
        std::string jumps;   // 'o': over the node's gate
        int last;            // the node the run ends in
        int missed, lastMissed, window, touched;
    } cases[] = {
        {"every gate, round to the line", "", LOOP_NODES - 1, 0, -1, 39, 0},
        {"every gate, to node 20", "", 20, 0, -1, 21, 21},
        {"in the air over gate 10", over10, 10, 1, 10, 10, 9},
        {"landed after gate 10", over10, 11, 1, 10, 12, 12},
        {"over gate 10, round to the line", over10, LOOP_NODES - 1, 1, 10, 39, 0},
        {"over gates 10 and 11", over10 + "o", LOOP_NODES - 1, 2, 11, 39, 0},
        {"over gates 5, 12 and 30", ".....o......o.................o", LOOP_NODES - 1, 3, 30, 39, 0},
        {"over the first gate", ".o", 4, 1, 1, 5, 5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ClearTrackState(&Ants[0].trackState);
        SlalomReset();
        Run(&Ants[0], 0, k.last, k.jumps);
        EXPECT_EQ(SlalomGetGatesMissed(), k.missed);
        EXPECT_EQ(SlalomGetLastGateMissed(), k.lastMissed);
        EXPECT_EQ(SlalomGetWindowGate(), k.window);
        EXPECT_EQ(SlalomGetTouchedGate(), k.touched);
    }
}

// Five gates jumped end the slalom with the disqualified time; four do not.
TEST_F(SlalomLoop, TheFifthMissFinishesRacerZero)
{
    struct Case {
        std::string jumps;
        int missed;
        bool finished;
    } cases[] = {{"..o...o...o...o", 4, false}, {"..o...o...o...o...o", 5, true}};
    static ChallengeRecord table[CHALLENGE_TABLE_SIZE];
    table[0].laps = 1;
    table[0].targetTime = 1000;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.jumps);
        CurrentChallengeTable = table;
        CurrentChallengeIndex = 0;
        MainState = MAIN_RUNNING;
        SimulationRunning = 1;
        GameType = 76;
        RacerCount = PlayerCount = ViewCount = 1;
        RaceLaps = 1;
        RaceOver = 0;
        ClearTrackState(&Ants[0].trackState);
        SlalomReset();
        Run(&Ants[0], 0, 24, k.jumps);
        EXPECT_EQ(SlalomGetGatesMissed(), k.missed);
        Ants[0].velocity[0] = 3.0f;
        testing::internal::CaptureStderr();
        CheckRaceEnd();
        CheckRaceEnd();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Ants[0].trackState.finished == 1, k.finished);
        if (k.finished) {
            EXPECT_EQ(Ants[0].trackState.finishTime, (uint32_t)RACE_NO_TIME);
            EXPECT_EQ(Ants[0].velocity[0], 0.0f);
            EXPECT_EQ(RaceOver, 1);
        }
    }
    GameType = 0;
    RaceOver = 0;
    CurrentChallengeTable = nullptr;
    MainState = 0;
    SimulationRunning = 0;
}

// A computer runner, and racer 0 in its kart, move no gate.
TEST_F(SlalomLoop, OnlyRacerZerosAntMovesTheGates)
{
    SlalomReset();
    Run(&Ants[1], 0, 30, ".....o....o");
    EXPECT_EQ(SlalomGetTouchedGate(), -1);
    EXPECT_EQ(SlalomGetGatesMissed(), 0);
    EXPECT_EQ(SlalomGetWindowGate(), -1);
}

// The posts stand half a unit outside each gate's entry corners, at twice
// their size; after a reset only gates 1 to 3 are placed, and the window
// places the gates around the runner but never the first or the last.
TEST_F(SlalomLoop, ThePostsStandOutsideTheGateCorners)
{
    const Course *c = CurrentCourse;
    ASSERT_EQ(SlalomGateCount, LOOP_NODES);
    for (int g = 0; g < LOOP_NODES; g++) {
        const float *c0 = c->aiCorners[0][g], *c3 = c->aiCorners[3][g];
        float d[3] = {c0[0] - c3[0], c0[1] - c3[1], c0[2] - c3[2]};
        float len = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(SlalomGates[g].end0[k], c0[k] + 0.5f * d[k] / len, 1e-4f) << g;
            EXPECT_NEAR(SlalomGates[g].end1[k], c3[k] - 0.5f * d[k] / len, 1e-4f) << g;
        }
    }
    struct Case {
        int window;
        int placedFrom, placedTo;   // the gates placed (slot i holds window + i - 3)
    } cases[] = {{-1, 1, 3}, {10, 7, 14}, {37, 34, 38}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.window);
        RwMatrix identity;
        RwMatrixSetIdentity(&identity);
        for (RwFrame *frame : SlalomGateFrames)
            RwFrameTransform(frame, &identity, rwCOMBINEREPLACE);
        ClearTrackState(&Ants[0].trackState);   // on node 0: no miss test
        SlalomWindowGate = k.window;
        SlalomUpdate();
        for (int i = 0; i < SLALOM_WINDOW_PAIRS; i++) {
            int g = k.window + i - 3;
            bool placed = g >= k.placedFrom && g <= k.placedTo;
            for (int j = 0; j < 2; j++) {
                RwMatrix *m = RwFrameGetLTM(SlalomGateFrames[2 * i + j]);
                if (!placed) {
                    EXPECT_EQ(m->pos.x, 0.0f) << g;
                    continue;
                }
                const float *end = j ? SlalomGates[g].end1 : SlalomGates[g].end0;
                EXPECT_NEAR(m->pos.x, end[0], 1e-4f) << g;
                EXPECT_NEAR(m->pos.z, end[2], 1e-4f) << g;
                EXPECT_NEAR(m->up.y, 2.0f, 1e-5f) << g;
                EXPECT_NEAR(m->right.x, 2.0f, 1e-5f) << g;
            }
        }
    }
}

// Posts missing give no slalom; a count past the tables is cut, a negative
// one gives no gates, corners that meet give posts on them; building twice
// builds once, and tearing down twice is harmless.
TEST_F(SlalomLoop, SetUpRefusesWhatItCannotBuild)
{
    Course *c = CurrentCourse;
    struct Case {
        const char *name;
        bool postA, postB;
        int count;
        int built, gates;
        const char *line;
    } cases[] = {
        {"no post A", false, true, LOOP_NODES, 0, 0, "Slalom: no gate post models, no gates\n"},
        {"no post B", true, false, LOOP_NODES, 0, 0, "Slalom: no gate post models, no gates\n"},
        {"a negative count", true, true, -3, 1, 0, "INITIALISED SLALOM\n"},
        {"a count past the tables", true, true, 100000, 1, SLALOM_MAX_GATES, "INITIALISED SLALOM\n"},
        {"the loop", true, true, LOOP_NODES, 1, LOOP_NODES, "INITIALISED SLALOM\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        c->aiPolygonCount = k.count;
        testing::internal::CaptureStderr();
        int built = SlalomInit(k.postA ? posts[0] : nullptr, k.postB ? posts[1] : nullptr);
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(built, k.built);
        EXPECT_EQ(SlalomInitialised, k.built);
        EXPECT_EQ(SlalomGateCount, k.gates);
        EXPECT_EQ(out, k.line);   // a second set-up frees the first without a word
        for (int i = 0; i < 2 * SLALOM_WINDOW_PAIRS; i++)
            EXPECT_EQ(SlalomGateClumps[i] != nullptr, k.built == 1) << i;
        SlalomUpdate();
        SlalomRender(nullptr);
    }
    c->aiPolygonCount = LOOP_NODES;
    memcpy(c->aiCorners[0][6], c->aiCorners[3][6], sizeof(c->aiCorners[0][6]));
    ASSERT_EQ(SlalomInit(posts[0], posts[1]), 1);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(SlalomGates[6].end0[k], c->aiCorners[3][6][k]);
        EXPECT_EQ(SlalomGates[6].end1[k], c->aiCorners[3][6][k]);
    }
    testing::internal::CaptureStderr();
    SlalomDestroy();
    SlalomDestroy();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DESTROYED SLALOM\n");
    EXPECT_EQ(SlalomGates, nullptr);
    EXPECT_EQ(SlalomGateClumps[0], nullptr);
}

} // namespace
