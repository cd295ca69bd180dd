// The pick-up boxes: every layout table against its listed size and format,
// the choice of table by course, route and players, the boxes' timeline on a
// fixed step, collection by several racers at once, the weighted draw with its
// repeat guard, the charges, the countdown and the endless homing shots; and
// the view-range test the boxes' sparkle asks.
#include <gtest/gtest.h>

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "course/course.h"
#include "effects/vehicleparticles.h"
#include "powerups/power.h"
#include "racers/ai.h"
#include "shell/gamemain.h"

#include "effects_fixture.h"

#include <string.h>

#include <algorithm>
#include <string>

namespace {

const int ListedEntries[PICKUP_LAYOUT_TABLES] = {
    10, 12, 12, 13, 12, 12, 9,  6,  10, 11, 14, 10, 11, 14, 16, 6,  8,  6,  8,  11,
    11, 0,  0,  0,  14, 0,  8,  8,  11, 7,  13, 7,  16, 10, 7,  8,  7,  10, 6,  5,
    6,  5,  11, 15, 16, 16, 16, 11, 15, 11, 5,  11, 14, 6,  16, 11, 9,  16, 13,
};

TEST(PowerTables, EveryTableHoldsItsEntriesInTheEntryFormatAndEndsExactly)
{
    int entries = 0, floats = 0;
    for (int n = 1; n <= PICKUP_LAYOUT_TABLES; n++) {
        const float *t = PowerLayoutTable(n);
        ASSERT_NE(t, nullptr) << "L" << n;
        int count = PowerLayoutEntryCount(t);
        EXPECT_EQ(count, ListedEntries[n - 1]) << "L" << n;
        ASSERT_GE(count, 0);
        uint32_t mark;
        memcpy(&mark, t + count * PICKUP_ENTRY_FLOATS, 4);
        EXPECT_EQ(mark, 0xBF800000u) << "L" << n;   // one -1.0f exactly
        entries += count;
        floats += count * PICKUP_ENTRY_FLOATS + 1;
        for (int i = 0; i < count; i++) {
            const float *e = t + i * PICKUP_ENTRY_FLOATS;
            SCOPED_TRACE("L" + std::to_string(n) + " entry " + std::to_string(i));
            EXPECT_GE(e[0], 0.0f);
            EXPECT_LT(e[0], 16.0f);
            EXPECT_GE(e[4], 90000.0f);
            EXPECT_LE(e[4], 1080000.0f);
            int seenSecond = 0, seconds = 0;
            float firstSum = 0.0f;
            for (int k = 0; k < PICKUP_ITEMS; k++) {
                int word = (int)e[7 + 3 * k], code = (int)e[9 + 3 * k];
                float weight = e[8 + 3 * k];
                static const int words[] = {0, 1, 2, 257, 258, 512, 768, 1024};
                static const int codes[] = {0, 1, 4, 6, 1001, 2001, 2004, 2006};
                EXPECT_NE(std::find(std::begin(words), std::end(words), word), std::end(words)) << word;
                EXPECT_NE(std::find(std::begin(codes), std::end(codes), code), std::end(codes)) << code;
                EXPECT_EQ(word == 0, code == 0);
                if (code >= 2000) {
                    seenSecond = 1;
                    seconds++;
                } else if (code != 0) {
                    EXPECT_FALSE(seenSecond) << "a first-list item after the second list";
                    firstSum += weight;
                }
            }
            EXPECT_GE(firstSum, 0.99f);
            EXPECT_EQ((int)e[29] == 1, seconds > 0) << "a biased entry needs a second list";
            int ai = (int)e[28];
            EXPECT_TRUE(ai == 0 || ai == 1 || ai == 5) << ai;
            EXPECT_EQ(e[30], 0.0f);
        }
    }
    EXPECT_EQ(entries, 582);
    EXPECT_EQ(floats, 18101);
    EXPECT_EQ(PowerLayoutTable(0), nullptr);
    EXPECT_EQ(PowerLayoutTable(60), nullptr);
}

TEST(PowerTables, CourseThreesTableIsAsDesigned)
{
    struct Item { float word, weight, code; };
    struct Row { float slot, x, y, z, life, rearm, cond; Item items[4]; float ai, biased; };
    const Row rows[12] = {
        {0, 91, 0.7f, 4, 180000, 6000, 15100, {{258, 0.6f, 1001}, {1024, 0.4f, 1001}, {512, 0.6f, 2001}, {2, 0.4f, 2004}}, 1, 1},
        {1, 92.7f, -0.3f, -1.9f, 180000, 6000, 15100, {{257, 0.4f, 1001}, {768, 0.6f, 1001}, {512, 0.4f, 2001}, {1, 0.6f, 2004}}, 1, 1},
        {2, 95.8f, 0.8f, 4.6f, 180000, 6000, 15100, {{258, 0.6f, 1001}, {1024, 0.4f, 1001}, {512, 0.6f, 2001}, {2, 0.4f, 2004}}, 1, 1},
        {3, 61.7f, -0.5f, -22.5f, 120000, 6000, 1, {{512, 1, 1}}, 0, 0},
        {4, 37.6f, -1.5f, 32.5f, 120000, 9000, 31000, {{258, 1, 1001}, {512, 1, 2001}}, 1, 1},
        {5, 26.8f, -1.5f, 46.3f, 120000, 9000, 31000, {{768, 1, 1001}, {2, 1, 2004}}, 1, 1},
        {6, -25.8f, -1.4f, 47.1f, 120000, 9000, 31000, {{768, 1, 1001}, {2, 1, 2004}}, 1, 1},
        {7, -37, -1.5f, 33.6f, 120000, 9000, 31000, {{258, 1, 1001}, {512, 1, 2001}}, 1, 1},
        {8, -67.1f, -0.8f, -24.5f, 360000, 9000, 4000, {{512, 1, 1}}, 0, 0},
        {9, -72.8f, -0.4f, 89.9f, 300000, 6000, 4000, {{768, 1, 1001}, {2, 1, 2004}}, 1, 1},
        {10, -75, -0.7f, 93.5f, 300000, 6000, 4000, {{1024, 1, 1001}, {1, 1, 2006}}, 1, 1},
        {11, -40.3f, -0.7f, 82.7f, 300000, 3000, 1, {{512, 1, 1}}, 1, 0},
    };
    float expected[12 * PICKUP_ENTRY_FLOATS + 1] = {};
    for (int i = 0; i < 12; i++) {
        float *e = expected + i * PICKUP_ENTRY_FLOATS;
        const Row &r = rows[i];
        const float head[7] = {r.slot, r.x, r.y, r.z, r.life, r.rearm, r.cond};
        memcpy(e, head, sizeof(head));
        for (int k = 0; k < 4; k++) {
            e[7 + 3 * k] = r.items[k].word;
            e[8 + 3 * k] = r.items[k].weight;
            e[9 + 3 * k] = r.items[k].code;
        }
        e[28] = r.ai;
        e[29] = r.biased;
    }
    expected[12 * PICKUP_ENTRY_FLOATS] = -1.0f;
    EXPECT_EQ(memcmp(PowerLayoutTable(2), expected, sizeof(expected)), 0);
}

TEST(PowerTables, TheCourseRouteAndPlayerCountChooseTheTable)
{
    struct Case { int course, route, players, table; };
    const Case cases[] = {
        {3, 0, 1, 2},  {3, 3, 1, 2},   {3, 7, 4, 2},   {5, 0, 1, 6},   {5, 1, 1, 12},  {5, 2, 1, 26},
        {5, 3, 1, 33}, {5, 2, 2, 48},  {6, 0, 1, 1},   {6, 3, 2, 44},  {25, 0, 1, 22}, {27, 2, 2, 47},
        {27, 0, 1, 23}, {27, 2, 1, 0}, {8, 0, 1, 0},   {8, 3, 1, 3},   {8, 3, 2, 45},  {13, 4, 1, 21},
        {13, 5, 2, 40}, {15, 2, 2, 46}, {33, 3, 1, 41}, {1, 0, 1, 0},   {10, 0, 1, 0},  {16, 0, 1, 0},
        {18, 0, 1, 0}, {22, 0, 1, 0},  {23, 0, 1, 0},  {28, 0, 1, 0},  {30, 0, 1, 0},  {32, 0, 1, 0},
        {34, 0, 1, 0}, {3, -1, 1, 0},  {3, 8, 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerLayoutFor(c.course, c.route, c.players), PowerLayoutTable(c.table))
            << "course " << c.course << " route " << c.route << " players " << c.players;
    // an empty table is a table (the drivers walk it to its mark at once)
    EXPECT_EQ(PowerLayoutEntryCount(PowerLayoutFor(25, 0, 1)), 0);
    // a table without its mark is refused by the bounded count
    float unmarked[(PICKUP_LAYOUT_MAX_ENTRIES + 1) * PICKUP_ENTRY_FLOATS] = {};
    EXPECT_EQ(PowerLayoutEntryCount(unmarked), -1);
}

TEST(PowerDraw, ChargesFollowTheCode)
{
    const int cases[][2] = {{1, 1}, {1001, 1}, {2001, 1}, {2004, 4}, {1004, 4}, {2006, 6}, {1000, 8},
                            {9, 8}, {4, 4},    {0, 0},    {3008, 8}, {1009, 8}};
    for (const auto &c : cases)
        EXPECT_EQ(PowerChargesForCode(c[0]), c[1]) << c[0];
}

// The item lists of entry i of table n, as arming builds them.
PowerPickup BoxOf(int table, int entry)
{
    const float *e = PowerLayoutTable(table) + entry * PICKUP_ENTRY_FLOATS;
    PowerPickup box = {};
    box.positionBiased = (int)e[29];
    for (int k = 0; k < PICKUP_ITEMS; k++) {
        box.kinds[k] = (int)e[7 + 3 * k];
        box.weights[k] = e[8 + 3 * k];
        box.counts[k] = (int)e[9 + 3 * k];
    }
    return box;
}

TEST(PowerDraw, PositionHeldWordAndDrawChooseTheItem)
{
    PowerPickup slot0 = BoxOf(2, 0);   // 258 .6 | 1024 .4 || 512 .6 | 2 .4
    PowerPickup slot5 = BoxOf(2, 5);   // 768 1 || 2 1
    PowerPickup plain = BoxOf(2, 3);   // 512 1, not biased
    PowerPickup noSecond = slot0;      // marked biased, but its second list is missing
    noSecond.kinds[2] = noSecond.kinds[3] = 0;
    noSecond.counts[2] = noSecond.counts[3] = 0;
    noSecond.weights[2] = noSecond.weights[3] = 0.0f;
    PowerPickup shortList = noSecond;  // a first list summing to 0.9
    shortList.weights[1] = 0.3f;
    struct Case { const PowerPickup *box; int behind, held; float u; int item; };
    const Case cases[] = {
        {&slot0, 0, -1, 0.0f, 0},      // the leader: first list
        {&slot0, 0, -1, 0.6f, 0},
        {&slot0, 0, -1, 0.61f, 1},
        {&slot0, 1, -1, 0.3f, 2},      // behind: second list
        {&slot0, 1, -1, 0.9f, 3},
        {&slot0, 0, 258, 0.3f, 1},     // the leader still holding 258 gets 1024
        {&slot0, 0, 1024, 0.9f, 0},    // holding 1024: item 1 drawn, turned to 0
        {&slot0, 1, 512, 0.3f, 3},     // behind holding a boost: the homing shots
        {&slot0, 1, 2, 0.9f, 2},       // behind holding homing shots: from the list start, past the held word
        {&slot5, 1, 2, 0.5f, 0},       // the second list holds only the held word: item 2 is empty, so item 0
        {&plain, 1, -1, 0.5f, 0},      // not biased: the first list for everyone
        {&plain, 0, 512, 0.5f, 0},     // the guard turns 0 to 1, an empty item, so back to 0
        {&noSecond, 1, -1, 0.3f, 0},   // no second list: the first list
        {&noSecond, 1, -1, 0.95f, 1},
        {&shortList, 0, -1, 0.95f, 6}, // the sum never reaches u: item 6, usually empty
    };
    for (const Case &c : cases)
        EXPECT_EQ(PowerDrawItem(c.box, c.behind, c.held, c.u), c.item)
            << "behind " << c.behind << " held " << c.held << " u " << c.u;
}

// A race on course 3's table with every racer riding far from the boxes.
struct PickupRace : ::testing::Test {
    void SetUp() override
    {
        InitGameTables();
        RacersClearState();
        PowerReset();
        GameType = 28;
        PlayerCount = 1;
        RacerCount = RACER_COUNT_MAX;
        RacersFrozen = 0;
        ChallengePending = 0;
        CurrentCourse->courseId = 3;
        CurrentCourse->route = 0;
        for (int r = 0; r < RACER_COUNT_MAX; r++) {
            Ants[r].inVehicle = 1;
            Vehicles[r].ghostFlag = 0;
            Place(r, 1000.0f + 10.0f * r, 0.0f, 1000.0f);
            Vehicles[r].trackState.laps = 0;
            Vehicles[r].trackState.raceTime = 0;
        }
        RpRandomSeed(7);
    }
    void TearDown() override { HomingShotsOption = 0; }
    static void Place(int r, float x, float y, float z)
    {
        RwMatrix *m = VehicleCurrentPose(&Vehicles[r]);
        m->pos = RwV3d{x, y, z};
        AntCurrentPose(&Ants[r])->pos = RwV3d{x, y, z};
    }
    static void PlaceAtBox(int r, int slot, float dx, float dy, float dz)
    {
        const float *p = Pickups[slot].position;
        Place(r, p[0] + dx, p[1] + dy, p[2] + dz);
    }
    // One 50-tick step with racer 0's race clock moving on.
    static void Step()
    {
        Vehicles[0].trackState.raceTime += 50000;
        PowerStep(50);
    }
};

TEST_F(PickupRace, CourseThreesFirstBoxArmsAppearsIsCollectedHidesAndReturns)
{
    int step = 0;
    while (Pickups[0].state == PICKUP_FREE && step < 1000) {
        EXPECT_LE(Vehicles[0].trackState.raceTime, 14100000u);
        Step();
        step++;
    }
    ASSERT_EQ(Pickups[0].state, PICKUP_APPEARING);
    EXPECT_EQ(Vehicles[0].trackState.raceTime, 14150000u);   // just past 4.7 s
    EXPECT_EQ(Pickups[0].timer, 1950.0f);                      // counted down in the arming step
    EXPECT_EQ(Pickups[1].state, PICKUP_APPEARING);
    EXPECT_EQ(Pickups[8].state, PICKUP_READY);                 // armed after 1 s
    EXPECT_EQ(Pickups[4].state, PICKUP_FREE);                  // after 10 s
    EXPECT_EQ(Pickups[3].state, PICKUP_FREE);                  // after one lap
    EXPECT_EQ(Pickups[0].lifetime, 180000.0f);
    EXPECT_EQ(Pickups[0].kinds[1], 1024);
    EXPECT_EQ(Pickups[0].slot, 0);
    for (int i = 1; i < 40; i++) {
        EXPECT_EQ(Pickups[0].state, PICKUP_APPEARING) << i;
        Step();
    }
    EXPECT_EQ(Pickups[0].state, PICKUP_READY);
    EXPECT_EQ(Pickups[0].lifetime, 180000.0f);   // counted from the next step
    Step();
    EXPECT_EQ(Pickups[0].lifetime, 179950.0f);

    // two racers in the box in one step both collect it
    PlaceAtBox(2, 0, 0.7f, 0.3f, -0.7f);
    PlaceAtBox(5, 0, -0.7f, 1.9f, 0.0f);
    Vehicles[5].shieldTimer = 300;
    Vehicles[5].boostTicks = 2000;
    Vehicles[5].powerTimer = 40;
    Vehicles[5].dispenserDrops = 2;
    Step();
    EXPECT_EQ(Pickups[0].state, PICKUP_COLLECTED);
    for (int r : {2, 5}) {
        int word = Vehicles[r].powerWord;
        EXPECT_TRUE(word == 258 || word == 1024 || word == 512 || word == 2) << word;
        EXPECT_EQ(Vehicles[r].powerHeld, word == 2 ? 4 : 1) << word;
    }
    EXPECT_EQ(Vehicles[5].shieldTimer, 0);
    EXPECT_EQ(Vehicles[5].boostTicks, 0);
    EXPECT_EQ(Vehicles[5].powerTimer, 0);
    EXPECT_EQ(Vehicles[5].dispenserDrops, 0);
    EXPECT_EQ(Vehicles[3].powerHeld, 0);
    Place(2, 1000, 0, 1000);
    Place(5, 1000, 0, 1000);
    for (int i = 1; i < 20; i++) {
        EXPECT_EQ(Pickups[0].state, PICKUP_COLLECTED) << i;
        Step();
    }
    EXPECT_EQ(Pickups[0].state, PICKUP_HIDDEN);
    for (int i = 1; i < 120; i++) {
        EXPECT_EQ(Pickups[0].state, PICKUP_HIDDEN) << i;
        Step();
    }
    EXPECT_EQ(Pickups[0].state, PICKUP_FREE);
    Step();
    EXPECT_EQ(Pickups[0].state, PICKUP_APPEARING);   // armed again by the table

    // a lap done by racer 0 arms slots 3 and 11
    Vehicles[0].trackState.laps = 1;
    Step();
    EXPECT_EQ(Pickups[3].state, PICKUP_APPEARING);
    EXPECT_EQ(Pickups[11].state, PICKUP_APPEARING);
}

TEST_F(PickupRace, OnlyRidersInsideTheBoxCollectAndGhostsNever)
{
    struct Case { int riding, ghost; float dx, dy, dz; int collects; };
    const Case cases[] = {
        {1, 0, 0.79f, 0.0f, 0.0f, 1},  {1, 0, 0.81f, 0.0f, 0.0f, 0}, {0, 0, 0.5f, 0.0f, 0.5f, 1},
        {0, 0, 0.6f, 0.0f, 0.0f, 0},   {1, 0, 0.0f, -0.79f, 0.0f, 1}, {1, 0, 0.0f, -0.81f, 0.0f, 0},
        {1, 0, 0.0f, 1.99f, 0.0f, 1},  {1, 0, 0.0f, 2.01f, 0.0f, 0},  {1, 1, 0.0f, 0.0f, 0.0f, 0},
        {1, 2, 0.0f, 0.0f, 0.0f, 1},
    };
    for (const Case &c : cases) {
        PowerReset();
        Pickups[8].state = PICKUP_FREE;
        while (Pickups[8].state != PICKUP_READY)
            Step();
        Ants[4].inVehicle = c.riding;
        Vehicles[4].ghostFlag = c.ghost;
        PlaceAtBox(4, 8, c.dx, c.dy, c.dz);
        Step();
        EXPECT_EQ(Pickups[8].state == PICKUP_COLLECTED, c.collects == 1)
            << "riding " << c.riding << " ghost " << c.ghost << " at " << c.dx << "," << c.dy << "," << c.dz;
        EXPECT_EQ(Vehicles[4].powerWord, c.collects ? 512 : 0);
        Place(4, 1000, 0, 1000);
    }
}

TEST_F(PickupRace, TheCountdownEmptiesChargesAndTheHomingSwitchRefillsThem)
{
    Vehicles[1].powerWord = 512;
    Vehicles[1].powerHeld = 1;
    Vehicles[6].powerHeld = 3;
    Vehicles[6].boostTicks = 100;
    RacersFrozen = 1;
    for (int i = 0; i < 200; i++)
        Step();
    for (int r = 0; r < RACER_COUNT_MAX; r++)
        EXPECT_EQ(Vehicles[r].powerHeld, 0) << r;
    EXPECT_EQ(Pickups[0].state, PICKUP_FREE);   // nothing arms while frozen
    EXPECT_EQ(Pickups[8].state, PICKUP_FREE);

    RacersFrozen = 0;
    HomingShotsOption = 1;
    Projectiles[0].kind = 2;
    Projectiles[0].owner = 3;
    Vehicles[2].shieldTimer = 500;
    Step();
    for (int r = 0; r < RACER_COUNT_MAX; r++) {
        EXPECT_EQ(Vehicles[r].powerHeld, r == 3 ? 0 : 1) << r;
        EXPECT_EQ(Vehicles[r].powerWord, r == 3 ? 0 : 2) << r;
    }
    EXPECT_EQ(Vehicles[2].shieldTimer, 0);

    // the reset empties power-ups and boxes but keeps boost and shield timers
    Vehicles[2].shieldTimer = 500;
    PowerReset();
    EXPECT_EQ(Vehicles[2].powerHeld, 0);
    EXPECT_EQ(Vehicles[2].powerWord, 0);
    EXPECT_EQ(Vehicles[2].shieldTimer, 500);
    EXPECT_EQ(Vehicles[6].boostTicks, 100);
    EXPECT_EQ(Projectiles[0].kind, 0);
    for (int i = 0; i < PICKUP_COUNT; i++)
        EXPECT_EQ(Pickups[i].state, PICKUP_FREE);
}

TEST_F(PickupRace, TypesWithoutBoxesDoNothingAndDrawNoRandomNumbers)
{
    for (int type : {10, 30, 36, 50, 70, 76}) {
        GameType = type;
        RpRandomSeed(99);
        RacersFrozen = 1;
        Vehicles[1].powerHeld = 2;
        for (int i = 0; i < 400; i++)
            Step();
        EXPECT_EQ(Vehicles[1].powerHeld, 2) << type;
        EXPECT_EQ(Pickups[8].state, PICKUP_FREE) << type;
        float next = RandomFloatRange(0.0f, 1.0f);
        RpRandomSeed(99);
        EXPECT_EQ(next, RandomFloatRange(0.0f, 1.0f)) << type;
    }
}

TEST_F(PickupRace, ASlotOutsideTheBoxesIsSkipped)
{
    // an entry naming slot 16 or -1 arms nothing and harms no neighbour
    PowerPickup box = {};
    PowerPickupArm(&box, 16);
    PowerPickupArm(&box, -1);
    for (int i = 0; i < PICKUP_COUNT; i++)
        EXPECT_EQ(Pickups[i].state, PICKUP_FREE);
    // arming keeps the model and refuses a busy slot
    RpClump *model = reinterpret_cast<RpClump *>(&box);
    Pickups[4].model = model;
    box.model = nullptr;
    box.lifetime = 5.0f;
    PowerPickupArm(&box, 4);
    EXPECT_EQ(Pickups[4].model, model);
    EXPECT_EQ(Pickups[4].state, PICKUP_APPEARING);
    EXPECT_EQ(Pickups[4].timer, 2000.0f);
    box.lifetime = 9.0f;
    PowerPickupArm(&box, 4);
    EXPECT_EQ(Pickups[4].lifetime, 5.0f);
    Pickups[4].model = nullptr;
}

TEST_F(PickupRace, ADriverGivesUpABoxItHasPassed)
{
    while (Pickups[8].state != PICKUP_READY)
        Step();
    const float *box = Pickups[8].position;
    struct Case { float dx, atX; int state; };
    const Case cases[] = {
        {-5.0f, 1.0f, 1},   // the box ahead: still going for it
        {5.0f, 1.0f, 2},    // passed: given up
        {5.0f, -1.0f, 1},   // ahead again when facing back
    };
    for (const Case &c : cases) {
        AIDriverState ai = {};
        ai.pickupState = 1;
        ai.pickupIndex = 8;
        RwMatrix pose = {};
        pose.right = RwV3d{0, 0, 1};
        pose.up = RwV3d{0, 1, 0};
        pose.at = RwV3d{c.atX, 0, 0};
        pose.pos = RwV3d{box[0] + c.dx, box[1], box[2]};
        AIChooseItemTarget(0, 2, &ai, &pose);
        EXPECT_EQ(ai.pickupState, c.state) << c.dx << " facing " << c.atX;
        EXPECT_EQ(ai.target[0], box[0]);
        EXPECT_NEAR(ai.pickupDistance, 5.0f, 1e-4f);
    }
}

using ViewRange = EffectsTest;

TEST_F(ViewRange, ASphereCountsWhenNearAndNotWhollyOutsideTheView)
{
    struct Case { RwV3d centre; float radius; int seen; };
    const Case cases[] = {
        {{0, 0, 10}, 1, 1},      // ahead
        {{0, 0, -10}, 1, 0},     // behind
        {{0, 0, 149}, 1, 1},     // within 150
        {{0, 0, 151}, 0.5f, 0},  // beyond 150
        {{0, 0, 0}, 1, 1},       // around the camera
        {{10.5f, 0, 10}, 1, 1},  // across the edge of the view
        {{60.0f, 0, 10}, 1, 0},  // far to the side
    };
    RwV2d window = {1.0f, 0.75f};   // the view's side edges at x = +-z
    RwCameraSetViewWindow(camera, &window);
    for (const Case &c : cases) {
        RwSphere s = {c.centre, c.radius};
        EXPECT_EQ(ObjectInViewRange(camera, &s), c.seen) << c.centre.x << "," << c.centre.z;
    }
    RwSphere s = {{0, 0, 10}, 1};
    EXPECT_EQ(ObjectInViewRange(nullptr, &s), 0);
    // the distance is taken from the camera frame's own position
    RwV3d move = {0, 0, 100};
    RwFrameTranslate(frame, &move, rwCOMBINEREPLACE);
    RwSphere far = {{0, 0, 260}, 1};
    EXPECT_EQ(ObjectInViewRange(camera, &far), 0);   // 160 away
    RwSphere near = {{0, 0, 240}, 1};
    EXPECT_EQ(ObjectInViewRange(camera, &near), 1);
}

}  // namespace
