// Lap lines and track progress: the lap-list queries over jump, closed and
// open lists, the reset table, the live tables' set-up and its fatal ends,
// locating a point on a straight test course, the visit threshold of a lap,
// race time and the finish; the AI data file and the minimap frame; and a
// point driven round the sample course's loop.
#include <gtest/gtest.h>

#include "course_fixture.h"

#include "startdata.h"
#include "testutil.h"

#include "kit.h"

#include "course/aidata.h"
#include "course/course.h"
#include "course/laps.h"
#include "base/racers.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

void SetLapTable(std::vector<int32_t> values)
{
    for (int i = 0; i < COURSE_LAP_TABLE_ENTRIES; i++)
        CurrentCourse->lapLists[i] = i < (int)values.size() ? values[i] : 0x5a5a;
}

const std::vector<int32_t> JUMPS = {0, 40, 256, 130, 150, 256, 61, 120, -1, -2};
const std::vector<int32_t> CLOSED = {0, 120, -1, -2};
const std::vector<int32_t> OPEN = {0, 99, -10, -2};
// three lists: the main line, an open branch and a closed one
const std::vector<int32_t> THREE = {0, 9, -1, 20, 25, -10, 30, 32, -1, -2};

enum Query { NEXT, PREV, COUNT, DISTANCE, END_NODE, ON_LINES, FIND, IN_LIST, NEXT_IN_LIST, LIST_START };

struct LapCase {
    const std::vector<int32_t> *table;
    Query query;
    int32_t a, b;     // node and position (or list); DISTANCE: position, node
    int32_t want;
};

int32_t Ask(const LapCase &c)
{
    switch (c.query) {
    case NEXT: return NextLapNode(c.a, c.b);
    case PREV: return PrevLapNode(c.a, c.b);
    case COUNT: return CountLapNodes(c.a);
    case DISTANCE: return LapNodeDistance(c.a, c.b);
    case END_NODE: return (int32_t)GetMainLineEndNode();
    case ON_LINES: return IsNodeOnLapLines(c.a, c.b);
    case FIND: return FindLapListIndex(c.a);
    case IN_LIST: return IsNodeInLapList(c.a, c.b);
    case NEXT_IN_LIST: return NextNodeInLapList(c.a, c.b);
    case LIST_START: return GetLapListStart(c.a);
    }
    return -99;
}

TEST(LapLists, QueriesOverJumpClosedAndOpenLists)
{
    const LapCase cases[] = {
        {&JUMPS, NEXT, 40, 0, 130},      {&JUMPS, NEXT, 150, 0, 61},     {&JUMPS, NEXT, 120, 0, 0},
        {&JUMPS, NEXT, 130, 0, 131},     {&JUMPS, NEXT, 7, 0, 8},        {&JUMPS, PREV, 130, 0, 40},
        {&JUMPS, PREV, 61, 0, 150},      {&JUMPS, PREV, 0, 0, 120},      {&JUMPS, PREV, 62, 0, 61},
        {&JUMPS, DISTANCE, 0, 135, 46},  {&JUMPS, DISTANCE, 0, 70, 71},  {&JUMPS, DISTANCE, 0, 12, 12},
        {&JUMPS, COUNT, 0, 0, 122},      {&JUMPS, ON_LINES, 45, 0, 0},   {&JUMPS, ON_LINES, 130, 0, 1},
        {&JUMPS, IN_LIST, 45, 0, 0},     {&JUMPS, IN_LIST, 150, 0, 1},   {&JUMPS, NEXT_IN_LIST, 40, 0, 130},
        {&JUMPS, NEXT_IN_LIST, 120, 0, 0},
        {&CLOSED, NEXT, 120, 0, 0},      {&CLOSED, PREV, 0, 0, 120},     {&CLOSED, COUNT, 0, 0, 121},
        {&CLOSED, END_NODE, 0, 0, 120},  {&CLOSED, NEXT, 200, 0, 0},     {&CLOSED, NEXT_IN_LIST, 200, 0, 0},
        {&OPEN, NEXT, 99, 0, 99},        {&OPEN, PREV, 0, 0, LAP_NO_PREDECESSOR},
        {&OPEN, NEXT, 150, 0, 150},      {&OPEN, COUNT, 0, 0, 100},      {&OPEN, END_NODE, 0, 0, 99},
        {&THREE, LIST_START, 1, 0, 20},  {&THREE, LIST_START, 2, 0, 30}, {&THREE, LIST_START, 5, 0, 0},
        {&THREE, FIND, 22, 0, 3},        {&THREE, FIND, 31, 0, 6},       {&THREE, FIND, 5, 0, 0},
        {&THREE, FIND, 200, 0, 6},       {&THREE, IN_LIST, 24, 1, 1},    {&THREE, IN_LIST, 24, 2, 0},
        {&THREE, NEXT, 25, 3, 25},       {&THREE, PREV, 20, 3, LAP_NO_PREDECESSOR},
        {&THREE, PREV, 30, 6, 32},       {&THREE, NEXT, 32, 6, 30},      {&THREE, NEXT_IN_LIST, 25, 1, 20},
        {&THREE, COUNT, 3, 0, 6},        {&THREE, ON_LINES, 31, 6, 1},   {&THREE, ON_LINES, 31, 3, 0},
    };
    for (const LapCase &c : cases) {
        SetLapTable(*c.table);
        EXPECT_EQ(Ask(c), c.want) << "query " << c.query << " (" << c.a << ", " << c.b << ") on a table of "
                                  << c.table->size() << " values";
    }
}

TEST(LapLists, TablesWithoutTheirEndsStopInsideTheTable)
{
    // a table of values and no terminator: every walk stops at the table's end
    for (int32_t fill : {5, 256, -1, -10}) {
        for (int i = 0; i < COURSE_LAP_TABLE_ENTRIES; i++)
            CurrentCourse->lapLists[i] = fill == 5 ? i % 200 : fill;
        NextLapNode(383, 0);
        PrevLapNode(0, 0);
        PrevLapNode(3, 380);
        CountLapNodes(0);
        LapNodeDistance(0, 100);
        FindLapListIndex(999);
        GetMainLineEndNode();
        NextNodeInLapList(999, 3);
        IsNodeInLapList(999, 100);
        EXPECT_GE(GetLapListStart(50), -10);
    }
}

TEST(LapLists, ResetTargets)
{
    CurrentCourse->route = 2;
    int32_t table[] = {10, 20, 5, -1};
    memcpy(CurrentCourse->ResetInfo[2], table, sizeof(table));
    for (int32_t node : {10, 15, 20})
        EXPECT_EQ(GetResetTarget(node), 5);
    for (int32_t node : {0, 9, 21, 39})
        EXPECT_EQ(GetResetTarget(node), node);
    // a table without its end stops at the last whole triple
    for (int i = 0; i < COURSE_RESET_ENTRIES; i++)
        CurrentCourse->ResetInfo[2][i] = 100;
    EXPECT_EQ(GetResetTarget(7), 7);
    EXPECT_EQ(GetResetTarget(100), 100);
}

// ---------------------------------------------------------------- set-up

void FillRoute(int route, int32_t lapValues, int32_t junctionValues)
{
    for (int i = 0; i < COURSE_LAP_TABLE_ENTRIES; i++)
        CurrentCourse->lapLineTables[route][i] = i < lapValues ? i % 7 : -2;
    for (int i = 0; i < COURSE_JUNCTION_ENTRIES; i++)
        CurrentCourse->junctionTables[route][i] = i < junctionValues ? 3 : -2;
}

TEST(LapSetUp, CopiesTheRouteAndWarnsOfNoLists)
{
    CurrentCourse->route = 1;
    FillRoute(1, 383, 127);
    CurrentCourse->lapListCounts[1] = 0;
    testing::internal::CaptureStderr();
    SetUpLapData(CurrentCourse);
    std::string log = testing::internal::GetCapturedStderr();
    std::string bang(45, '!');
    EXPECT_NE(log.find("NUMBER OF LAPNUMPATHS IS 0\n" + bang + "\n" + bang +
                       "\nLAP DATA ERROR: lapnumpaths should not be 0\n" + bang + "\n\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(CurrentCourse->lapLists[382], 382 % 7);
    EXPECT_EQ(CurrentCourse->lapLists[383], -2);
    EXPECT_EQ(CurrentCourse->junctions[127], -2);
    EXPECT_EQ(CurrentCourse->lapListCount, 0);

    // a route outside 0..3 takes route 0's tables
    CurrentCourse->route = 9;
    FillRoute(0, 4, 0);
    CurrentCourse->lapListCounts[0] = 1;
    SetUpLapData(CurrentCourse);
    EXPECT_EQ(CurrentCourse->lapLists[4], -2);
    EXPECT_EQ(CurrentCourse->lapListCount, 1);
}

TEST(LapSetUpDeathTest, TablesWithoutTheirEndsEndTheProgram)
{
    CurrentCourse->route = 0;
    FillRoute(0, 384, 0);
    EXPECT_EXIT(SetUpLapData(CurrentCourse), testing::ExitedWithCode(254), "LAP DATA ERROR: too many lines\n");
    FillRoute(0, 10, 128);
    EXPECT_EXIT(SetUpLapData(CurrentCourse), testing::ExitedWithCode(254), "LAP DATA ERROR: too many junctions\n");
}

// ---------------------------------------------------------------- locating and progress

// A straight course along +x: node k spans x = 4k .. 4k + 4, the road 4 wide
// (z -2 .. 2), the nodes 1 unit above the road; corners 0 and 1 on +z.
void StraightCourse(int nodes)
{
    Course *c = CurrentCourse;
    c->aiPolygonCount = nodes;
    for (int k = 0; k < nodes; k++) {
        float x0 = 4.0f * (float)k, x1 = x0 + 4.0f;
        float n[3] = {1, 0, 0}, p[3] = {x0, 1, 0}, c0[3] = {x0, 1, 2}, c1[3] = {x1, 1, 2}, c2[3] = {x1, 1, -2},
              c3[3] = {x0, 1, -2};
        memcpy(c->aiNormals[k], n, sizeof(n));
        memcpy(c->aiPoints[k], p, sizeof(p));
        memcpy(c->aiCorners[0][k], c0, sizeof(c0));
        memcpy(c->aiCorners[1][k], c1, sizeof(c1));
        memcpy(c->aiCorners[2][k], c2, sizeof(c2));
        memcpy(c->aiCorners[3][k], c3, sizeof(c3));
    }
}

TEST(LapLocate, PositionCodesAndOffsets)
{
    StraightCourse(121);
    SetLapTable(CLOSED);
    struct {
        float x, y, z;
        int32_t node, code;
        float position, offset;
    } cases[] = {
        {10.0f, 0.5f, 0.0f, 2, 1, 2.5f, 0.0f},        // the middle of node 2
        {10.0f, 0.5f, 1.8f, 2, 3, 2.5f, -0.3f},       // within the margin of the corner 0 edge
        {10.0f, 0.5f, -1.9f, 2, 2, 2.5f, -0.4f},      // of the corner 2 edge
        {10.0f, 1.3f, 0.0f, 2, 4, 2.5f, -1.2f},       // above the node
        {10.0f, -2.0f, 0.0f, 2, 5, 2.5f, -12.0f},     // far below it
        {200.0f, 0.5f, 0.0f, 10, 1, 10.5f, 0.0f},     // beyond the 11 nodes after node 0
    };
    for (const auto &k : cases) {
        float p[3] = {k.x, k.y, k.z};
        LapLocation loc = LocateOnLapPath(0, 0, p, 0.5f);
        EXPECT_EQ(loc.node, k.node) << k.x << "," << k.y << "," << k.z;
        EXPECT_EQ(loc.code, k.code) << k.x << "," << k.y << "," << k.z;
        EXPECT_FLOAT_EQ(loc.position, k.position) << k.x;
        EXPECT_NEAR(loc.offset, k.offset, 1e-4f) << k.x << "," << k.y << "," << k.z;
    }
    // walking back from node 5 to node 3; the lap percentage along 121 nodes
    float back[3] = {13.0f, 0.5f, 0.0f};
    LapLocation loc = LocateOnLapPath(5, 0, back, 0.5f);
    EXPECT_EQ(loc.node, 3);
    EXPECT_FLOAT_EQ(loc.position, 3.25f);
    EXPECT_FLOAT_EQ(loc.lapPercent, 3.25f / 121.0f * 100.0f);
    EXPECT_FLOAT_EQ(loc.sideDistance0, 2.0f);
    EXPECT_FLOAT_EQ(loc.sideDistance2, 2.0f);

    // an open main line: behind node 0, and behind the start walking back from node 4
    SetLapTable(OPEN);
    float behind[3] = {-3.0f, 0.5f, 0.0f};
    for (int32_t from : {0, 4}) {
        loc = LocateOnLapPath(from, 0, behind, 0.5f);
        EXPECT_EQ(loc.code, 0) << from;
        EXPECT_EQ(loc.node, 0) << from;
        EXPECT_EQ(loc.position, 0.0f) << from;
    }
}

// A vehicle of racer 0 riding with its ant at x on the straight course.
struct TrackFixture : ::testing::Test {
    Vehicle *v = &Vehicles[0];
    void SetUp() override
    {
        memset(v, 0, sizeof(*v));
        v->poseMatrices[0] = &v->poseMatrix0;
        v->poseMatrices[1] = &v->poseMatrix1;
        v->poseMatrix0.at = {1, 0, 0};
        v->bodyRadius = 0.5f;
        v->racerIndex = 0;
        Ants[0].inVehicle = 1;
        CurrentCourse->route = 0;
        StraightCourse(121);
        SetLapTable(CLOSED);
        ClearTrackState(&v->trackState);
        ClockSeconds = 0.0f;
    }
    void At(float x)
    {
        v->poseMatrix0.pos = {x, 0.5f, 0.0f};
        UpdateVehicleTrackPosition(v, nullptr);
    }
};

TEST_F(TrackFixture, MoreThanHalfTheNodesVisitedMakeALap)
{
    TrackState *t = &v->trackState;
    At(2.0f);
    EXPECT_EQ(t->laps, 0);   // the first arrival
    EXPECT_EQ(t->lapTimes[0], 0u);
    // node 0's own mark counts: 60 more make 61 of 121 (50 %), 61 more make 62
    for (int marks : {61, 62}) {
        t->mainNode = t->currentPolygon = 0;
        for (int k = 1; k < marks; k++)
            t->visited[k] = 1;
        ClockSeconds += 1.0f;
        At(2.0f);
        EXPECT_EQ(t->laps, marks == 62 ? 1 : 0) << marks;
        EXPECT_EQ(t->visited[5], 0) << marks;
    }
    EXPECT_EQ(t->lapTimes[0], (uint32_t)(2.0f * 3000000.0f));
}

// The visited count the race positions read stays the number of marked nodes
// through forward marks, a backwards unmark, a lap's clearing (which keeps
// marks past the route) and the reset.
TEST_F(TrackFixture, TheVisitedCountFollowsTheMarks)
{
    TrackState *t = &v->trackState;
    auto marked = [&] {
        int c = 0;
        for (uint8_t m : t->visited)
            c += m != 0;
        return c;
    };
    for (float x : {2.0f, 30.0f, 60.0f, 60.0f, 90.0f}) {
        At(x);
        EXPECT_EQ(t->visitedCount, marked()) << x;
    }
    EXPECT_GE(t->visitedCount, 3);
    v->speed = 5.0f;
    v->velocity[0] = -5.0f;   // backwards through a marked node unmarks it
    At(60.0f);
    EXPECT_EQ(t->visited[t->currentPolygon], 0);
    EXPECT_EQ(t->visitedCount, marked());
    v->speed = 0.0f;
    v->velocity[0] = 0.0f;
    t->visited[TRACK_NODES - 1] = 1;   // left over from a longer route
    t->mainNode = t->currentPolygon = 0;
    ClockSeconds += 1.0f;
    At(2.0f);                          // the start node clears the route's marks
    EXPECT_EQ(t->visitedCount, marked());
    EXPECT_EQ(t->visitedCount, 1);     // the leftover alone
    ClearTrackState(t);
    EXPECT_EQ(t->visitedCount, 0);
}

TEST_F(TrackFixture, RaceTimeLapsAndTheFinish)
{
    TrackState *t = &v->trackState;
    RaceLaps = 2;
    t->startTime = 3000000;
    t->pausedTicks = 600000;   // 0.2 s with a menu open
    ClockSeconds = 1.1f;
    At(2.0f);
    EXPECT_EQ(t->raceTime, 0u);   // 0.1 s after the start less 0.2 s of menu: held at 0
    uint32_t earlier = 0;
    for (int lap = 1; lap <= 3; lap++) {
        for (int k = 0; k < 121; k++)
            t->visited[k] = 1;
        ClockSeconds = 1.0f + 10.0f * (float)lap;
        At(2.0f);
        uint32_t race = (uint32_t)(ClockSeconds * 3000000.0f - 3000000.0f - 600000.0f);
        EXPECT_EQ(t->raceTime, race);
        if (lap <= 2) {
            EXPECT_EQ(t->lapTimes[lap - 1], race - earlier) << lap;
            earlier = race;
        }
        EXPECT_EQ(t->finished, lap >= 2 ? 1 : 0) << lap;
        EXPECT_EQ(v->aiDriver.enabled, lap >= 2 ? 1 : 0) << lap;
    }
    EXPECT_EQ(t->finishTime, (uint32_t)(21.0f * 3000000.0f - 3600000.0f));
    EXPECT_EQ(t->laps, 3);

    ClearTrackState(t);
    EXPECT_EQ(t->laps, -1);
    EXPECT_EQ(t->lapTimes[0], 0u);
    EXPECT_EQ(t->finished, 0);
}

TEST_F(TrackFixture, BackwardsOrWrongWayAndOutOfRangeNodes)
{
    TrackState *t = &v->trackState;
    v->speed = 5.0f;
    v->velocity[0] = -5.0f;        // moving backwards through the node
    v->poseMatrix0.at = {-1, 0, 0};
    At(30.0f);
    EXPECT_EQ(t->currentPolygon, 7);
    EXPECT_EQ(t->visited[7], 0);
    At(30.0f);
    EXPECT_EQ(t->wrongWayFrames, 2);
    v->poseMatrix0.at = {1, 0, 0};
    At(30.0f);
    EXPECT_EQ(t->wrongWayFrames, 0);
    EXPECT_GT(v->topSpeedReached, 0.0f);
    // without a count the visit ratio makes no lap after the first arrival
    CurrentCourse->aiPolygonCount = 0;
    t->laps = 0;
    At(2.0f);
    EXPECT_EQ(t->laps, 0);
    // an ant out of its vehicle: the vehicle's progress stands still
    Ants[0].inVehicle = 0;
    At(60.0f);
    EXPECT_EQ(t->currentPolygon, 0);
}

// ---------------------------------------------------------------- AI data and minimap

std::vector<uint8_t> AIData(int32_t n, size_t nodes)
{
    std::vector<uint8_t> bytes(4 + 72 * nodes);
    memcpy(bytes.data(), &n, 4);
    for (size_t i = 0; i < nodes; i++) {
        float normal[3] = {1, 0, 0}, point[3] = {(float)i, 0, 0};
        memcpy(&bytes[4 + 12 * i], normal, 12);
        memcpy(&bytes[4 + 12 * nodes + 12 * i], point, 12);
        for (int k = 0; k < 4; k++) {
            float corner[3] = {(float)i, (float)k, -1};
            memcpy(&bytes[4 + 24 * nodes + 48 * i + 12 * k], corner, 12);
        }
    }
    return bytes;
}

TEST(AIData, FilesAreTakenWholeOrNotAtAll)
{
    Course *c = CurrentCourse;
    std::vector<uint8_t> two = AIData(2, 2);
    EXPECT_EQ(two.size(), 148u);
    ASSERT_EQ(ReadAIDataFromMemory(c, two.data(), two.size(), "two.aid"), 1);
    EXPECT_EQ(c->aiPolygonCount, 2);
    EXPECT_EQ(c->aiPoints[1][0], 1.0f);
    EXPECT_EQ(c->aiCorners[3][1][1], 3.0f);
    EXPECT_EQ(c->aiCorners[0][1][2], -1.0f);
    // a count outside 1..260 or a short file: nothing changes
    std::vector<uint8_t> big = AIData(261, 2), none = AIData(0, 0), negative = AIData(-5, 1), shortFile = AIData(3, 2);
    for (auto *bad : {&big, &none, &negative, &shortFile}) {
        EXPECT_EQ(ReadAIDataFromMemory(c, bad->data(), bad->size(), "bad.aid"), 0);
        EXPECT_EQ(c->aiPolygonCount, 2);
    }
    EXPECT_EQ(ReadAIDataFromMemory(c, two.data(), 3, "tiny.aid"), 0);

    // a missing file keeps the count from the world
    strcpy(c->aiDataFileNames[0], "/nowhere/missing.aid");
    c->aiPolygonCount = 7;
    testing::internal::CaptureStderr();
    LoadAIDataFile(c, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Loading AI data file [/nowhere/missing.aid]\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed loading AI data file [/nowhere/missing.aid]\n"), std::string::npos) << log;
    EXPECT_EQ(c->aiPolygonCount, 7);
}

TEST(AIData, FuzzSeedsAndRegressions)
{
    const struct {
        const char *name;
        int32_t count;
    } files[] = {{"two.aid", 2}, {"loop.aid", 40}};
    for (const char *folder : {"/fuzz/seeds/aidata", "/fuzz/regressions/aidata"}) {
        for (const auto &f : files) {
            std::string bytes = ReadWholeFile(std::string(TARNWICK_SOURCE_DIR) + folder + "/" + f.name);
            if (bytes.empty())
                continue;
            CurrentCourse->aiPolygonCount = 0;
            ReadAIDataFromMemory(CurrentCourse, (const uint8_t *)bytes.data(), bytes.size(), f.name);
            if (strcmp(folder, "/fuzz/seeds/aidata") == 0) {
                EXPECT_EQ(CurrentCourse->aiPolygonCount, f.count) << f.name;
            }
        }
    }
}

TEST(AIDataDeathTest, NoWorldEndsTheProgram)
{
    EXPECT_EXIT(SetAIPolygonCountFromWorld(nullptr, CurrentCourse), testing::ExitedWithCode(223),
                "LAP DATA ERROR: no world to load\n");
}

// Map points spanning w in x and h in z: each node's point one unit beyond its corner 0 (+z).
void MapPoints(float w, float h)
{
    Course *c = CurrentCourse;
    c->aiPolygonCount = 2;
    float pts[2][3] = {{0, 0, -1}, {w, 0, h - 1}};
    for (int i = 0; i < 2; i++) {
        memcpy(c->aiPoints[i], pts[i], 12);
        float corner[3] = {pts[i][0], 0, pts[i][2] - 3.0f};
        memcpy(c->aiCorners[0][i], corner, 12);
    }
}

TEST(MiniMap, ScaleAndFrame)
{
    struct {
        int16_t width, height;
        float w, h, scale;
    } cases[] = {{640, 480, 256, 128, 0.5f}, {1024, 768, 256, 128, 0.8f}, {640, 480, 0, 64, 2.0f}};
    for (const auto &k : cases) {
        ScreenWidth = k.width;
        ScreenHeight = k.height;
        MapPoints(k.w, k.h);
        MakeMiniMap();
        EXPECT_FLOAT_EQ(CurrentCourse->miniMapScale, k.scale) << k.width << " " << k.w;
        EXPECT_FLOAT_EQ(CurrentCourse->miniMapWidth, k.w);
        EXPECT_FLOAT_EQ(CurrentCourse->miniMapHeight, k.h);
        EXPECT_FLOAT_EQ(CurrentCourse->miniMapMinX, 0.0f);
        EXPECT_FLOAT_EQ(CurrentCourse->miniMapMinZ, 0.0f);
    }
    // a point on its own corner gets no offset; no nodes leave the frame alone
    Course *c = CurrentCourse;
    memcpy(c->aiCorners[0][0], c->aiPoints[0], 12);
    MakeMiniMap();
    EXPECT_FLOAT_EQ(c->miniMapMinZ, -1.0f);
    EXPECT_FALSE(isnan(c->miniMapScale));
    c->aiPolygonCount = 0;
    c->miniMapScale = 3.0f;
    MakeMiniMap();
    EXPECT_EQ(c->miniMapScale, 3.0f);
}

// ---------------------------------------------------------------- the sample loop

enum { SAMPLE_NODES = 40 };   // the sample loop's AI nodes

// the sample data root, with the course cleared before and destroyed after
using SampleLoop = SampleCourseRoot;

TEST_F(SampleLoop, APointDrivenRoundTheLoopCompletesItsLaps)
{
    ASSERT_NO_FATAL_FAILURE(LoadSampleCourse("/kivo_art/tracks/skatebrd/skatebd0.trk"));
    Course *c = CurrentCourse;
    c->route = 0;
    SetUpLapData(c);
    ASSERT_NE(c->aiWorlds[0], nullptr);
    SetAIPolygonCountFromWorld(c->aiWorlds[0], c);
    EXPECT_EQ(c->aiPolygonCount, SAMPLE_NODES);
    LoadAIDataFile(c, 0);
    ASSERT_EQ(c->aiPolygonCount, SAMPLE_NODES);
    EXPECT_GT(c->miniMapScale, 0.0f);

    Vehicle *v = &Vehicles[0];
    memset(v, 0, sizeof(*v));
    v->poseMatrices[0] = &v->poseMatrix0;
    v->bodyRadius = 0.5f;
    Ants[0].inVehicle = 1;
    RaceLaps = 2;
    ClearTrackState(&v->trackState);
    TrackState *t = &v->trackState;
    int offTrack = 0, nodeChanges = 0;
    ClockSeconds = 0.0f;
    // along the middle of the nodes, half a unit below them (a kart's centre
    // over the road), ten steps a node: start a little behind the line, drive
    // two laps and a bit at 0.01 s a step
    for (int i = -10; i <= 820; i++) {
        int n = ((i + 400) / 10) % SAMPLE_NODES, sub = (i + 400) % 10;
        float f = ((float)sub + 0.5f) / 10.0f, p[3], d[3];
        for (int k = 0; k < 3; k++) {
            float entry = (c->aiCorners[0][n][k] + c->aiCorners[3][n][k]) * 0.5f;
            float exit = (c->aiCorners[1][n][k] + c->aiCorners[2][n][k]) * 0.5f;
            p[k] = entry + (exit - entry) * f;
            d[k] = exit - entry;
        }
        float len = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        v->poseMatrix0.pos = {p[0], p[1] - 0.5f, p[2]};
        v->poseMatrix0.at = {d[0] / len, d[1] / len, d[2] / len};
        v->speed = 100.0f;
        v->velocity[0] = d[0], v->velocity[1] = d[1], v->velocity[2] = d[2];
        ClockSeconds = 0.01f * (float)(i + 10);
        UpdateVehicleTrackPosition(v, c->aiWorlds[0]);
        offTrack += v->onTrack != 1;
        nodeChanges += t->currentPolygon != t->previousPolygon;
        EXPECT_EQ(t->wrongWayFrames, 0) << i;
    }
    EXPECT_EQ(offTrack, 0);
    EXPECT_GE(nodeChanges, 80);
    EXPECT_EQ(t->laps, 2);
    EXPECT_EQ(t->finished, 1);
    // each lap is 400 steps of 0.01 s, give or take the node's share of a step
    // the first lap runs from the start (0.1 s behind the line), the second is
    // 400 steps of 0.01 s, give or take a node's share of a step
    EXPECT_NEAR((double)t->lapTimes[0], 4.1 * 3000000.0, 0.05 * 3000000.0);
    EXPECT_NEAR((double)t->lapTimes[1], 4.0 * 3000000.0, 0.05 * 3000000.0);
    EXPECT_EQ(t->finishTime, t->lapTimes[0] + t->lapTimes[1]);
}

}  // namespace

// ---------------------------------------------------------------- lights

namespace {

RpLight *CountLight(RpLight *light, void *data)
{
    ++*(int *)data;
    return light;
}

int LightsIn(RpWorld *world)
{
    int n = 0;
    RpWorldForAllLights(world, CountLight, &n);
    return n;
}

TEST(CourseLights, CreatedFromTheirRecordsAndDestroyed)
{
    RwBBox box = {{100, 100, 100}, {-100, -100, -100}};
    RpWorld *world = RpWorldCreate(&box);
    ASSERT_NE(world, nullptr);
    Course *c = CurrentCourse;
    float origin[3];
    memcpy(origin, c->worldOrigin, sizeof(origin));
    c->worldOrigin[0] = 10.0f, c->worldOrigin[1] = 20.0f, c->worldOrigin[2] = 30.0f;

    LightRecord sun = {rpLIGHTDIRECTIONAL, {1, 0.5f, 0.25f, 1}, {0, 0, 0}, {0, -3, 0}, 0, 0, 0x301};
    ASSERT_EQ(CreateLight(0, &sun, world), 1);
    RpLight *light = c->lights[0];
    ASSERT_NE(light, nullptr);
    RwMatrix *m = RwFrameGetMatrix(RpLightGetFrame(light));
    EXPECT_EQ(m->pos.x, 10.0f);
    EXPECT_EQ(m->pos.z, 30.0f);
    EXPECT_FLOAT_EQ(m->at.y, -1.0f);
    EXPECT_EQ(RpLightGetFlags(light), 1u);
    EXPECT_EQ(RpLightGetColor(light)->green, 0.5f);
    EXPECT_EQ(RpLightGetWorld(light), world);

    // a spot light with no direction keeps the frame's own at axis
    LightRecord spot = {rpLIGHTSPOT, {1, 1, 1, 1}, {1, 2, 3}, {0, 0, 0}, 50, 30, 2};
    ASSERT_EQ(CreateLight(1, &spot, world), 1);
    m = RwFrameGetMatrix(RpLightGetFrame(c->lights[1]));
    EXPECT_EQ(m->pos.y, 22.0f);
    EXPECT_FALSE(isnan(m->at.x) || isnan(m->at.y) || isnan(m->at.z));
    EXPECT_EQ(RpLightGetRadius(c->lights[1]), 50.0f);
    EXPECT_NEAR(RpLightGetConeAngle(c->lights[1]), 30.0f, 1e-3f);

    // an occupied slot: the old light goes first
    LightRecord point = {rpLIGHTPOINT, {1, 1, 1, 1}, {0, 5, 0}, {0, 0, 0}, 12, 0, 1};
    ASSERT_EQ(CreateLight(1, &point, world), 1);
    EXPECT_EQ(LightsIn(world), 2);
    EXPECT_EQ(RpLightGetRadius(c->lights[1]), 12.0f);

    // an unknown type: the line on standard output, 0 and an empty slot
    LightRecord odd = {3, {1, 1, 1, 1}, {0, 0, 0}, {0, 1, 0}, 0, 0, 1};
    testing::internal::CaptureStdout();
    EXPECT_EQ(CreateLight(0, &odd, world), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: initialising light. Incorrect light type.\n");
    EXPECT_EQ(c->lights[0], nullptr);
    EXPECT_EQ(LightsIn(world), 1);

    RpWorldForAllLights(world, DestroyLightCallback, nullptr);
    EXPECT_EQ(LightsIn(world), 0);
    EXPECT_EQ(c->lights[1], nullptr);
    RpWorldDestroy(world);
    memcpy(c->worldOrigin, origin, sizeof(origin));   // the karts' tests place on the course's own origin
}

}  // namespace
