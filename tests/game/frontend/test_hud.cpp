// The race head-up display, the results page and the split-screen display:
// the lap-time walks and the lap digits at their edges, the gauge needle, the
// warning's view and racer, the ranking ladder, the finishing orders and
// standings, and the panels as the recording renderer sees them drawn.
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "glrender_fixture.h"
#include "plat_image.h"
#include "testutil.h"

#include "course/laps.h"
#include "frontend/hud.h"
#include "frontend/menus.h"
#include "frontend/panels.h"
#include "frontend/present.h"
#include "frontend/presentframe.h"
#include "frontend/scoring.h"
#include "frontend/results.h"
#include "frontend/splithud.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/racers.h"
#include "base/viewdata.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum : uint32_t { SECOND = 3000000u };

TrackState TrackWithLaps(std::initializer_list<uint32_t> laps)
{
    TrackState t;
    memset(&t, 0, sizeof(t));
    int i = 0;
    for (uint32_t lap : laps)
        t.lapTimes[i++] = lap;
    return t;
}

TEST(HudLapWalks, SumAverageAndBestStopAtTheListsEnd)
{
    TrackState full;
    memset(&full, 0, sizeof(full));
    for (int i = 0; i < TRACK_LAP_TIMES; i++)
        full.lapTimes[i] = (uint32_t)(i + 1) * SECOND;
    full.wrongWayFrames = 1;   // the word after the list: never a lap time
    struct Case {
        const char *name;
        TrackState track;
        uint32_t sum;
        int count;
        uint32_t average, best;
    } cases[] = {
        {"no lap", TrackWithLaps({}), 0, 0, 0, HUD_NO_BEST_LAP},
        {"one lap", TrackWithLaps({40 * SECOND}), 40 * SECOND, 1, 40 * SECOND, 40 * SECOND},
        {"three laps", TrackWithLaps({30 * SECOND, 20 * SECOND, 40 * SECOND}), 90 * SECOND, 3, 30 * SECOND, 20 * SECOND},
        {"thirty laps, no terminator", full, 465 * SECOND, 30, 465 * SECOND / 30, SECOND},
    };
    for (const Case &c : cases) {
        int count = -1;
        EXPECT_EQ(CompletedLapSum(&c.track, &count), c.sum) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(AverageLapTime(&c.track), c.average) << c.name;
        EXPECT_EQ(BestLapTime(&c.track), c.best) << c.name;
    }
    // the average divides by the laps in the list, not by a lap count of -1
    TrackState beforeStart = TrackWithLaps({30 * SECOND, 30 * SECOND});
    beforeStart.laps = -1;
    EXPECT_EQ(AverageLapTime(&beforeStart), 30 * SECOND);
}

TEST(HudLapWalks, ThePreviousLapBlinksForFiveSecondsThenTheRunningLapShows)
{
    TrackState t = TrackWithLaps({40 * SECOND});
    struct Case {
        uint32_t raceTime;
        int32_t animFrame;
        int shown;
        uint32_t time;
    } cases[] = {
        {42 * SECOND, 4, 1, 40 * SECOND},          // 2 s into lap 2, blink on
        {42 * SECOND, 16, 0, 40 * SECOND},         // blink off (16 & 12 = 0)
        {45 * SECOND - 1, 8, 1, 40 * SECOND},      // the last tick of the blink
        {45 * SECOND, 16, 1, 5 * SECOND},          // from 5 s the running lap, whatever the frame
    };
    for (const Case &c : cases) {
        uint32_t time = 0;
        EXPECT_EQ(LapTimeRow(&t, c.raceTime, c.animFrame, &time), c.shown) << c.raceTime;
        EXPECT_EQ(time, c.time) << c.raceTime;
    }
    TrackState none = TrackWithLaps({});
    uint32_t time = 0;
    EXPECT_EQ(LapTimeRow(&none, 2 * SECOND, 16, &time), 1);   // no lap yet: no blink
    EXPECT_EQ(time, 2 * SECOND);
}

TEST(HudLapDigits, LapDigitsAndSplitLapTextsStayOneToNine)
{
    struct Case {
        int laps, raceLaps;
        const char *text;
    } cases[] = {
        {-1, 3, "1/3"}, {0, 3, "1/3"}, {2, 3, "3/3"}, {7, 3, "3/3"},   // a finished racer stays at 3/3
        {0, 10, "1/9"}, {11, 12, "9/9"}, {3, 0, "1/1"}, {-5, -2, "1/1"},
    };
    for (const Case &c : cases) {
        char text[SPLIT_LAP_TEXT_BYTES];
        SplitLapText(c.laps, c.raceLaps, text);
        EXPECT_STREQ(text, c.text) << c.laps << " of " << c.raceLaps;
    }
    const int digits[][2] = {{-2147483647 - 1, 1}, {0, 1}, {1, 1}, {9, 9}, {10, 9}, {2147483647, 9}};
    for (const auto &d : digits)
        EXPECT_EQ(HudLapDigit(d[0]), d[1]) << d[0];
}

TEST(HudGauge, TheNeedleTipTurnsEightDegreesPerThreeHundredSixtyOfSpeed)
{
    struct Case {
        float speed, dx, dy;
    } cases[] = {{0.0f, -30.0f, 30.0f}, {1800.0f, -42.3f, 3.7f}, {3600.0f, -34.8f, -24.3f}, {10080.0f, 42.4f, -0.8f}};
    for (const Case &c : cases) {
        float dx, dy;
        GaugeNeedleTip(c.speed / 360.0f, 1.0f, &dx, &dy);
        EXPECT_NEAR(dx, c.dx, 0.1f) << c.speed;
        EXPECT_NEAR(dy, c.dy, 0.1f) << c.speed;
    }
    float dx, dy;
    GaugeNeedleTip(0.0f, 0.5f, &dx, &dy);
    EXPECT_NEAR(dx, -15.0f, 1e-4f);
}

TEST(HudLayout, PanelRowsLapRowsScoresAndPulses)
{
    for (int type : {10, 30, 36, 50, 76})
        EXPECT_EQ(TimePanelRows(type), 3) << type;
    for (int type : {11, 15, 16, 29, 51, 70, 71})
        EXPECT_EQ(TimePanelRows(type), 2) << type;
    for (int type : {70, 71, 76, 89})
        EXPECT_FALSE(TimePanelHasLapRow(type)) << type;
    for (int type : {10, 51, 69, 90})
        EXPECT_TRUE(TimePanelHasLapRow(type)) << type;
    const float alphas[][2] = {{6000.0f, 255}, {1000.0f, 255}, {999.0f, 254}, {500.0f, 127}, {0.0f, 0}};
    for (const auto &a : alphas)
        EXPECT_EQ(FloatingScoreAlpha(a[0]), (int)a[1]) << a[0];
    InitGameTables();
    // the phase is taken unsigned: the largest frame counts stay in the table
    for (uint32_t phase : {0u, 256u, 768u, 0xFFFFFFFFu, 0x80000000u}) {
        int grey = PulseGrey(phase);
        EXPECT_GE(grey, 127) << phase;
        EXPECT_LE(grey, 255) << phase;
    }
    EXPECT_EQ(PulseGrey(256), 255);
}

// The screen at 640 x 480 with no menu open.
void UseScreen640(void)
{
    ScreenWidth = 640;
    ScreenHeight = 480;
    ScreenScaleX = ScreenScaleY = 1.0f;
    InvScreenWidth = 1.0f / 640.0f;
    InvScreenHeight = 1.0f / 480.0f;
    MenuState = 0;
}

struct HudViews : ::testing::Test {
    void SetUp() override
    {
        memset(Views, 0, sizeof(Views));
        memset(Vehicles, 0, sizeof(Vehicles));
        memset(Ants, 0, sizeof(Ants));
        UseScreen640();
        const int32_t rects[2][4] = {{0, 0, 480, 240}, {160, 240, 480, 240}};
        for (int v = 0; v < 2; v++) {
            memcpy(Views[v].rect, rects[v], sizeof(rects[v]));
            Views[v].followedRacer = v;
        }
    }
};

TEST_F(HudViews, TheWarningFollowsTheViewsRacerAndItsCounter)
{
    Views[1].followedRacer = 6;
    Ants[6].trackState.wrongWayFrames = 16;
    Ants[1].trackState.wrongWayFrames = 99;   // racer 1 is nobody's view here
    Vehicles[0].trackState.wrongWayFrames = 16;
    Ants[0].inVehicle = 1;
    Ants[0].trackState.wrongWayFrames = 0;
    EXPECT_EQ(RacerWarningShown(0), 0);   // the riding ant's kart counts
    EXPECT_EQ(RacerWarningShown(1), 6);   // view 1 follows racer 6
    Vehicles[0].trackState.wrongWayFrames = 15;
    EXPECT_EQ(RacerWarningShown(0), -1);  // 15 is not above 15
    struct Bad {
        int view, followed;
    } bad[] = {{-1, 0}, {4, 0}, {2147483647, 0}, {1, -1}, {1, 8}};
    for (const Bad &b : bad) {
        if (b.view >= 0 && b.view < VIEW_COUNT_MAX)
            Views[b.view].followedRacer = b.followed;
        EXPECT_EQ(RacerWarningShown(b.view), -1) << b.view << " " << b.followed;
    }
    Views[1].followedRacer = 6;
    Ants[6].mode = 1;   // the simple control gets no warning
    EXPECT_EQ(RacerWarningShown(1), -1);
    Ants[6].mode = 0;
    MenuState = 1;
    EXPECT_EQ(RacerWarningShown(1), -1);
}

TEST(ResultsRanks, RanksFollowTheTableBetweenItsSteps)
{
    const int32_t cases[][2] = {{-100, 10000000}, {0, 10000000}, {25, 8750000}, {50, 7500000},
                                {950000, 3},      {1000000, 1},  {2000000000, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(RankForPoints(c[0]), c[1]) << c[0];
}

TEST(ResultsLadder, EntriesScrollIntoPlaceAndFadeAtTheWindowsEnds)
{
    InitGameTables();
    int32_t ladder[RESULTS_LADDER_ENTRIES];
    ResultsLadder(0, ladder);
    EXPECT_EQ(ladder[10], 10000000);
    EXPECT_EQ(ladder[0], 10000000 - 10);
    EXPECT_EQ(ladder[11], RankForPoints(20) + 1);
    struct Case {
        int32_t reveal;
        int first;
        std::vector<int> ys, alphas;   // alphas empty: not checked
    } cases[] = {
        {0, 24, {408, 384, 360, 336, 312, 288}, {10, 35, 61, 86, 112, 118}},
        {256, 3, {400, 376, 352, 328, 303, 280, 256, 232}, {}},
    };
    for (const Case &c : cases) {
        std::vector<int> ys, alphas;
        int first = -1;
        for (int m = 0; m < RESULTS_LADDER_ENTRIES; m++) {
            int y, alpha;
            if (!LadderEntryPlace(m, c.reveal, &y, &alpha))
                continue;
            if (first < 0)
                first = m;
            ys.push_back(y);
            alphas.push_back(alpha);
        }
        EXPECT_EQ(first, c.first) << c.reveal;
        EXPECT_EQ(ys, c.ys) << c.reveal;
        if (!c.alphas.empty()) {
            EXPECT_EQ(alphas, c.alphas) << c.reveal;
        }
    }
    // a reveal outside 0..256 is held to it
    int y1, a1, y2, a2;
    ASSERT_TRUE(LadderEntryPlace(10, 100000, &y1, &a1));
    ASSERT_TRUE(LadderEntryPlace(10, 256, &y2, &a2));
    EXPECT_EQ(y1, y2);
}

TEST(ResultsTables, EqualTimesSharePlacesAndOrders)
{
    const uint32_t timedOut = RESULTS_TIMED_OUT;
    struct Case {
        const char *name;
        int multiplayer;
        int count, players;
        int32_t finished[8];
        uint32_t times[8];
        int rows[8];
        int places[8];   // position races only
    } cases[] = {
        // one player: every racer who finished has a row; a tie shares its
        // place, the later racer first, and the place after it is skipped
        {"tie for second", 0, 4, 1, {1, 1, 1, 1}, {50, 60, 60, 70}, {0, 2, 1, 3, -1, -1, -1, -1},
         {0, 1, 1, 3, -1, -1, -1, -1}},
        {"racer 0 ties for first", 0, 3, 1, {1, 1, 1}, {40, 40, 90}, {1, 0, 2, -1, -1, -1, -1, -1},
         {0, 0, 2, -1, -1, -1, -1, -1}},
        {"eight in a frame", 0, 8, 1, {1, 1, 1, 1, 1, 1, 1, 1}, {7, 7, 7, 7, 7, 7, 7, 7}, {7, 6, 5, 4, 3, 2, 1, 0},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"not finished has no row", 0, 3, 1, {1, 0, 1}, {50, 10, 40}, {2, 0, -1, -1, -1, -1, -1, -1},
         {0, 1, -1, -1, -1, -1, -1, -1}},
        // those out of time share the place after the racers who finished in time
        {"two out of time", 0, 4, 1, {1, 1, 0, 1}, {timedOut, 30, 10, timedOut}, {1, 3, 0, -1, -1, -1, -1, -1},
         {0, 1, 1, -1, -1, -1, -1, -1}},
        // several players: equal times by descending racer index
        {"multiplayer tie", 1, 2, 2, {1, 1}, {60, 60}, {1, 0, -1, -1, -1, -1, -1, -1}, {}},
        {"timed out fill the gaps", 1, 3, 3, {1, 1, 1}, {timedOut, 40, timedOut}, {1, 0, 2, -1, -1, -1, -1, -1}, {}},
        {"all timed out in index order", 1, 2, 2, {1, 1}, {timedOut, timedOut}, {0, 1, -1, -1, -1, -1, -1, -1}, {}},
    };
    for (const Case &c : cases) {
        int rows[8], places[8];
        if (c.multiplayer)
            MultiplayerResultRows(c.finished, c.times, c.count, c.players, rows);
        else
            PositionResultRows(c.finished, c.times, c.count, rows, places);
        for (int p = 0; p < 8; p++) {
            EXPECT_EQ(rows[p], c.rows[p]) << c.name << " row " << p;
            if (!c.multiplayer) {
                EXPECT_EQ(places[p], c.places[p]) << c.name << " place " << p;
            }
        }
    }
    const int32_t points[][4] = {{5, 9, 9, 1}, {0, 0, 0, 0}};
    const int orders[][4] = {{1, 2, 0, 3}, {0, 1, 2, 3}};
    for (int k = 0; k < 2; k++) {
        int order[4];
        StandingsOrder(points[k], 4, order);
        for (int s = 0; s < 4; s++)
            EXPECT_EQ(order[s], orders[k][s]) << k << " " << s;
    }
}

struct HudDrawing : EffectsTest {
    void SetUp() override
    {
        EffectsTest::SetUp();
        UseScreen640();
        GameType = 10;
    }
    static RwRGBA ColourOf(RwUInt32 argb)
    {
        return RwRGBA{(RwUInt8)(argb >> 16), (RwUInt8)(argb >> 8), (RwUInt8)argb, (RwUInt8)(argb >> 24)};
    }
};

TEST_F(HudDrawing, ThePanelFrameDrawsItsRowsAndBadgeFromBothSidesAndPutsTheCullingBack)
{
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    float rowHeight = 38.0f * 480.0f / 448.0f;
    DrawPanelFrame(nullptr, 514.0f, 26.8f, 90.0f, rowHeight, RwRGBA{204, 204, 204, 255}, 3);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertexCount, 16);   // three rows and the badge
    EXPECT_EQ(Recorded.indexCount, 24);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.zTest, 0);
    // rows stacked from the top: top, middle, bottom pieces
    const float vTops[3] = {0.0f, 0.25f, 0.5f};
    for (int row = 0; row < 3; row++) {
        const RwIm2DVertex *q = &Recorded.vertices[4 * row];
        EXPECT_NEAR(q[0].y, 26.8f + rowHeight * row, 1e-3f) << row;
        EXPECT_FLOAT_EQ(q[0].v, vTops[row]) << row;
        EXPECT_FLOAT_EQ(q[3].u, 0.5f) << row;
    }
    EXPECT_NEAR(Recorded.vertices[11].y, 148.9f, 0.1f);
    const RwIm2DVertex *badge = &Recorded.vertices[12];
    EXPECT_NEAR(badge[0].x, 40.0f, 1e-3f);
    EXPECT_NEAR(badge[3].x, 120.0f, 1e-3f);
    EXPECT_NEAR(badge[0].y, 25.7f, 0.1f);
    EXPECT_NEAR(badge[3].y, 128.6f, 0.1f);
    RwRGBA c = ColourOf(badge[0].emissiveColor);
    EXPECT_EQ(c.red, 204);
    EXPECT_EQ(c.alpha, 255);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
    // no badge in the collect and slalom types; one row counts as two
    Recorded.calls = 0;
    GameType = 76;
    DrawPanelFrame(nullptr, 0.0f, 0.0f, 10.0f, 10.0f, RwRGBA{255, 255, 255, 255}, 1);
    EXPECT_EQ(Recorded.vertexCount, 8);
}

TEST_F(HudDrawing, TheSplitScreenBorderFillsBesideTheTwoViewsAndFadesAtItsEdges)
{
    PlayerCount = 2;
    memset(Views[0].rect, 0, sizeof(Views[0].rect));
    const int32_t rects[2][4] = {{0, 0, 480, 240}, {160, 240, 480, 240}};
    for (int v = 0; v < 2; v++)
        memcpy(Views[v].rect, rects[v], sizeof(rects[v]));
    RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
    DrawHudPanels();
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.vertexCount, 16);
    EXPECT_EQ(Recorded.indexCount, 24);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    // near x, far x, top, bottom and the far side's alpha of each quad
    const float quads[4][5] = {
        {480, 640, 0, 240, 255}, {4, 164, 240, 480, 255}, {480, 460, 0, 240, 0}, {164, 184, 240, 480, 0}};
    for (int q = 0; q < 4; q++) {
        const RwIm2DVertex *v = &Recorded.vertices[4 * q];
        EXPECT_FLOAT_EQ(v[0].x, quads[q][0]) << q;
        EXPECT_FLOAT_EQ(v[3].x, quads[q][1]) << q;
        EXPECT_FLOAT_EQ(v[0].y, quads[q][2]) << q;
        EXPECT_FLOAT_EQ(v[3].y, quads[q][3]) << q;
        RwRGBA nearColour = ColourOf(v[0].emissiveColor), farColour = ColourOf(v[3].emissiveColor);
        EXPECT_EQ(nearColour.red, 32);
        EXPECT_EQ(nearColour.green, 0);
        EXPECT_EQ(nearColour.blue, 8);
        EXPECT_EQ(nearColour.alpha, 255) << q;
        EXPECT_EQ(farColour.alpha, (int)quads[q][4]) << q;
        EXPECT_FLOAT_EQ(v[3].u, 2.0f);
    }
    // nothing with three players
    Recorded.calls = 0;
    PlayerCount = 3;
    DrawHudPanels();
    EXPECT_EQ(Recorded.calls, 0);
    PlayerCount = 1;
}

TEST_F(HudDrawing, TheResultsPageRevealsItsLadderOnceWonNamesTheWinnerAndLeavesDepthOff)
{
    memset(Vehicles, 0, sizeof(Vehicles));
    memset(Ants, 0, sizeof(Ants));
    for (RpClump *&model : StartSignalModels)
        model = nullptr;   // a short power lump: no start bugs to draw
    RaceOver = 1;
    EndGameFinished = 0;
    PlayerCount = 1;
    GameType = 11;
    RaceResultMedal = 1;
    ResultsReveal = 0;
    for (int i = 0; i < 300; i++)
        DrawRaceResults();
    EXPECT_EQ(ResultsReveal, RESULTS_REVEAL_FRAMES);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 0);
    EXPECT_EQ(KitRenderStatesCurrent()->zWrite, 0);
    RaceResultMedal = 0;   // lost: no ladder, the reveal stands
    ResultsReveal = 5;
    DrawRaceResults();
    EXPECT_EQ(ResultsReveal, 5);
    // multiplayer: the fastest player wins; a racer without a player colour never does
    GameType = 29;
    PlayerCount = RacerCount = 2;
    WinningPlayer = 0;
    Vehicles[0].trackState.finished = Vehicles[1].trackState.finished = 1;
    Vehicles[0].trackState.finishTime = 90 * SECOND;
    Vehicles[1].trackState.finishTime = 80 * SECOND;
    DrawRaceResults();
    EXPECT_EQ(WinningPlayer, 1);
    RacerCount = 8;
    for (int i = 2; i < 8; i++)
        Vehicles[i].trackState.finished = 1, Vehicles[i].trackState.finishTime = 100 * SECOND;
    Vehicles[5].trackState.finishTime = 10 * SECOND;
    WinningPlayer = 0;
    DrawRaceResults();
    EXPECT_EQ(WinningPlayer, 0);   // racer 5 is first, but not a player
    WinningPlayer = 1;
    MenuState = 1;   // under a menu the page is not drawn
    Vehicles[0].trackState.finishTime = SECOND;
    DrawRaceResults();
    EXPECT_EQ(WinningPlayer, 1);
    MenuState = 0;
    RaceOver = 0;
    PlayerCount = RacerCount = 1;
}

// An interface model record as the loader writes it: four vertices of a
// 100 x 50 rectangle, part 1 its two triangles.
std::vector<uint32_t> RectangleModel(uint16_t lastIndex)
{
    std::vector<uint32_t> words(INTERFACE_MODEL_HEADER_WORDS + 3 * 4 + 3 + 1, 0);
    words[0] = 4;
    words[2] = 2;
    float xy[8] = {0, 0, 100, 0, 0, 50, 100, 50};
    memcpy(&words[INTERFACE_MODEL_HEADER_WORDS], xy, sizeof(xy));
    memset(&words[INTERFACE_MODEL_HEADER_WORDS + 8], 0x80, 16);   // every channel 128
    uint16_t indices[6] = {0, 1, 3, 0, 3, lastIndex};
    memcpy(&words[INTERFACE_MODEL_HEADER_WORDS + 12], indices, sizeof(indices));
    return words;
}

TEST_F(HudDrawing, InterfaceModelsStretchBeyondTheirLimitsTintAndRefuseStrayIndices)
{
    std::vector<uint32_t> model = RectangleModel(2);
    RwRGBA colour = {255, 128, 0, 255};
    ASSERT_TRUE(DrawInterfaceModel(model.data(), colour, 1, 10, 20, 50, 30, 60, 0, 0));
    EXPECT_EQ(Recorded.indexCount, 6);
    EXPECT_FLOAT_EQ(Recorded.vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(Recorded.vertices[1].x, 140.0f);   // 100 is beyond 50: moved by 30
    EXPECT_FLOAT_EQ(Recorded.vertices[2].y, 70.0f);    // 50 is not beyond 60
    RwRGBA c = ColourOf(Recorded.vertices[0].emissiveColor);
    EXPECT_EQ(c.red, 127);
    EXPECT_EQ(c.green, 64);
    EXPECT_EQ(c.alpha, 127);
    // a shift back past the limit stops at the limit
    ASSERT_TRUE(DrawInterfaceModel(model.data(), colour, 1, 0, 0, 50, -80, 60, 0, 0));
    EXPECT_FLOAT_EQ(Recorded.vertices[1].x, 50.0f);
    Recorded.calls = 0;
    EXPECT_FALSE(DrawInterfaceModel(model.data(), colour, 0, 0, 0, 0, 0, 0, 0, 0));   // no triangles
    std::vector<uint32_t> stray = RectangleModel(4);
    EXPECT_FALSE(DrawInterfaceModel(stray.data(), colour, 1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(DrawInterfaceModel(model.data(), colour, 5, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Recorded.calls, 0);
}

TEST(HudColours, PlayerColoursAreStoredHalfAndDrawnOpaque)
{
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(PlayerColours[p].alpha, 128);
        EXPECT_EQ(PlayerColour(p).alpha, 255);
        EXPECT_EQ(PlayerColour(p).red, PlayerColours[p].red);
    }
    for (int p : {-1, 4, 7}) {
        RwRGBA c = PlayerColour(p);
        EXPECT_EQ(c.red + c.green + c.blue + c.alpha, 4 * 255) << p;
    }
}

// The two-player border drawn by OpenGL with a white "ifouter": the border's
// own colour beside each view, the strip left of the bottom border and the
// views untouched, and the edges fading into the view beside them.
struct GLRenderHud : GLRender {};

TEST_F(GLRenderHud, TheTwoPlayerBorderFillsBesideTheViewsAndFadesIntoThem)
{
    InitGameTables();
    RwRaster *white = RwRasterCreate(1, 1, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    ASSERT_NE(white, nullptr);
    memset(white->cpuPixels, 255, 4);
    RwTexture *texture = RwTextureCreate(white);
    RwTextureSetName(texture, "ifouter");
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(PermTexDictionary, texture);
    ScreenWidth = GL_TEST_WIDTH;
    ScreenHeight = GL_TEST_HEIGHT;
    ScreenScaleX = ScreenScaleY = 1.0f;
    PlayerCount = 2;
    MenuState = 0;
    const int32_t rects[2][4] = {{0, 0, 480, 240}, {160, 240, 480, 240}};
    for (int v = 0; v < 2; v++)
        memcpy(Views[v].rect, rects[v], sizeof(rects[v]));
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    SetState(rwRENDERSTATESRCBLEND, rwBLENDSRCALPHA);
    SetState(rwRENDERSTATEDESTBLEND, rwBLENDINVSRCALPHA);
    ClearAll(200, 200, 200);
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    DrawHudPanels();
    RwCameraEndUpdate(camera);
    Show();
    EXPECT_TRUE(PixelIs(Pixel(600, 20), 32, 0, 8, 0));
    EXPECT_TRUE(PixelIs(Pixel(100, 470), 32, 0, 8, 0));
    EXPECT_TRUE(PixelIs(Pixel(635, 5), 32, 0, 8, 0));
    EXPECT_TRUE(PixelIs(Pixel(2, 470), 200, 200, 200, 0));    // the 4-pixel strip
    EXPECT_TRUE(PixelIs(Pixel(300, 120), 200, 200, 200, 0));  // view 0
    EXPECT_TRUE(PixelIs(Pixel(400, 360), 200, 200, 200, 0));  // view 1
    // halfway along each edge about half the border
    const RwUInt8 *top = Pixel(470, 120), *bottom = Pixel(174, 360);
    EXPECT_NEAR(top[0], (200 + 32) / 2, 20);
    EXPECT_NEAR(bottom[0], (200 + 32) / 2, 20);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
    PlayerCount = 1;
}

// A whole run of the game on the sample data under the display, with an
// input script, ending in the game's own screenshot at 640 x 480. Returns the
// RGBA pixels (freed by the caller), or null with a failure recorded or, when
// nothing can be shown here, the reason in *skip. Given an earlier pump, the
// frame shown there is kept too, in *shown (freed by the caller; null when
// none was written).
unsigned char *ShotOfRun(const std::string &root, const char *script, const char *frames,
                         std::vector<std::string> settings, std::string *log, std::string *skip, int earlier = 0,
                         unsigned char **shown = nullptr)
{
    if (!HasDisplay()) {
        *skip = "no display";
        return nullptr;
    }
    EXPECT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    std::string target = root + "/gen", keys = root + "/keys.txt", file = target + "/shot.png";
    ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C1"},
                                  {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + target + "/b.reg"});
    EXPECT_EQ(build.status, 0) << build.output;
    FILE *out = fopen(keys.c_str(), "w");
    if (!out) {
        ADD_FAILURE() << "cannot write " << keys;
        return nullptr;
    }
    fputs(script, out);
    fclose(out);
    for (const char *s : {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy"})
        settings.push_back(s);
    settings.push_back(std::string("TARNWICK_FRAMES=") + frames);
    settings.push_back("TARNWICK_INPUT=" + keys);
    settings.push_back("TARNWICK_REGISTRY=" + target + "/r.reg");
    settings.push_back("TARNWICK_SCREENSHOT=" + file);
    if (earlier > 0) {
        settings.push_back("TARNWICK_SCREENSHOT_AT=" + std::to_string(earlier) + "," + frames);
        file = target + "/shot-" + frames + ".png";
    }
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"}, settings);
    EXPECT_EQ(run.status, 0) << run.output;
    if (log)
        *log = run.output;
    if (earlier > 0 && shown) {
        std::string first = ReadWholeFile(target + "/shot-" + std::to_string(earlier) + ".png");
        int w = 0, h = 0;
        *shown = first.empty() ? nullptr : PlatReadPng((const unsigned char *)first.data(), (long)first.size(), 4096, &w, &h);
        if (*shown && (w != 640 || h != 480)) {
            ADD_FAILURE() << "screenshot at " << earlier << " is " << w << " x " << h;
            free(*shown);
            *shown = nullptr;
        }
    }
    std::string bytes = ReadWholeFile(file);
    if (bytes.empty()) {
        *skip = "no frame was shown (no OpenGL here?)";
        return nullptr;
    }
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    EXPECT_NE(rgba, nullptr);
    if (rgba && (width != 640 || height != 480)) {
        ADD_FAILURE() << "screenshot is " << width << " x " << height;
        free(rgba);
        return nullptr;
    }
    return rgba;
}

// The game's own screenshot of a time trial on the sample data, 2 s
// after the countdown (an A press skips the line-up): the time panel's three
// rows and the place badge show the "ingame" regions, greyed by the panel's
// 204, where they stand at 640 x 480.
TEST(HudScreenXvfb, TheTimeTrialShowsItsTimePanelAndBadge)
{
    std::string root = MakeScratchFolder("hudshot"), skip;
    unsigned char *rgba =
        ShotOfRun(root, "10 key A 1\n11 key A 0\n", "640", {"TARNWICK_CHALLENGE=2,0,10"}, nullptr, &skip);
    if (!rgba) {
        RemoveFolder(root);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }
    const int width = 640;
    // left of the digits in each row, and the badge's top corner: the sample
    // "ingame" regions are blue rows, darker from the top down, and an amber
    // badge (the screen's own light and fade scale them all alike)
    const int spots[4][2] = {{518, 47}, {518, 88}, {518, 128}, {45, 32}};
    const unsigned char *p[4];
    for (int k = 0; k < 4; k++)
        p[k] = rgba + 4 * (spots[k][1] * width + spots[k][0]);
    for (int k = 0; k < 3; k++) {
        EXPECT_GT(p[k][2], p[k][1] + 10) << "row " << k;
        EXPECT_GT(p[k][1], p[k][0] + 10) << "row " << k;
    }
    EXPECT_GT(p[0][2], p[1][2] + 8);
    EXPECT_GT(p[1][2], p[2][2] + 8);
    EXPECT_GT(p[3][0], p[3][1] + 10);
    EXPECT_GT(p[3][1], p[3][2] + 40);
    // the race time's digits lie in the first row: some pixels there are bright
    int bright = 0;
    for (int y = 30; y < 66; y++)
        for (int x = 529; x < 600; x++)
            bright += rgba[4 * (y * width + x)] > 150;
    EXPECT_GT(bright, 20);
    free(rgba);
    RemoveFolder(root);
}

// Two players through the menus (keyboard, and the mouse as player 2 under
// the default controller file) into a split-screen race on course 6: each
// view shows its own side panel in the border's colour and its player's
// portrait, Velkor's (reddish) top right, Hanrik's (greenish) bottom left,
// each showing its ant's face and initial.
TEST(HudScreenXvfb, TwoPlayersSeeTheirOwnViewsPanelsAndPortraits)
{
    static const char script[] = "30 key Return 1\n31 key Return 0\n"      // title -> main menu
                                 "60 key Down 1\n61 key Down 0\n"          // the two-player item
                                 "70 key Return 1\n71 key Return 0\n"
                                 "100 key Return 1\n101 key Return 0\n"    // start with two players
                                 "130 key Return 1\n131 key Return 0\n"    // player 1 ready
                                 "140 mouse button0 1\n141 mouse button0 0\n"   // player 2 ready
                                 "170 key Return 1\n171 key Return 0\n"    // the first race
                                 "200 key Return 1\n201 key Return 0\n";   // start it
    std::string root = MakeScratchFolder("twoshot"), skip, log;
    unsigned char *rgba = ShotOfRun(root, script, "700", {}, &log, &skip);
    if (!rgba) {
        RemoveFolder(root);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }
    EXPECT_NE(log.find("starting multiplayer next menu is 15 dataoptionhighlighted[0] is 0, 0"), std::string::npos);
    EXPECT_NE(log.find("(MENUINITIATECHALLENGE) selectedAnt = 4"), std::string::npos);
    EXPECT_NE(log.find("(MENUINITIATECHALLENGE) selectedAnt = 5"), std::string::npos);
    auto at = [&](int x, int y) { return rgba + 4 * (y * 640 + x); };
    // the border's (32, 0, 8) times the sample "ifouter" texel (64 or 84 of 255)
    auto border = [](const unsigned char *p) { return p[0] >= 7 && p[0] <= 12 && p[1] == 0 && p[2] <= 4; };
    // the border beside each view; the strip left of the bottom one stays black
    const int borders[4][2] = {{635, 5}, {500, 200}, {150, 470}, {20, 300}};
    for (const auto &spot : borders)
        EXPECT_TRUE(border(at(spot[0], spot[1])))
            << spot[0] << ", " << spot[1] << ": " << (int)at(spot[0], spot[1])[0] << " " << (int)at(spot[0], spot[1])[1]
            << " " << (int)at(spot[0], spot[1])[2];
    EXPECT_TRUE(PixelIs(at(2, 470), 0, 0, 0));
    // each portrait fills its 96-pixel square and no more: its dark frame at
    // all four corners, the border just outside; its background (right of
    // the feelers) tells the character, and it shows the ant's face and
    // initial, not one flat colour: white eyes and letter, dark rims
    struct Mug {
        int x, y;
        bool reddish;
    };
    for (const Mug &mug : {Mug{512, 40, true}, Mug{32, 260, false}}) {
        const unsigned char *corner0 = at(mug.x, mug.y);
        for (int corner = 1; corner < 4; corner++)
            EXPECT_TRUE(PixelIs(at(mug.x + 95 * (corner & 1), mug.y + 95 * (corner >> 1)), corner0[0], corner0[1],
                                corner0[2]))
                << mug.x << " corner " << corner;
        EXPECT_TRUE(border(at(mug.x - 1, mug.y + 48))) << mug.x;
        EXPECT_TRUE(border(at(mug.x + 96, mug.y + 48))) << mug.x;
        const unsigned char *c = at(mug.x + 88, mug.y + 30);
        EXPECT_EQ(c[0] > c[1] + 40, mug.reddish) << mug.x;
        EXPECT_EQ(c[1] > c[0] + 40, !mug.reddish) << mug.x;
        int light = 0, dark = 0;
        for (int y = 4; y < 92; y++)
            for (int x = 4; x < 92; x++) {
                const unsigned char *p = at(mug.x + x, mug.y + y);
                light += p[0] > 170 && p[1] > 170 && p[2] > 170;
                dark += p[0] < 40 && p[1] < 40 && p[2] < 40;
            }
        EXPECT_GT(light, 200) << mug.x;
        EXPECT_GT(dark, 200) << mug.x;
    }
    // the two views show the course, not the border
    const int views[2][2] = {{300, 120}, {400, 360}};
    for (const auto &spot : views)
        EXPECT_FALSE(border(at(spot[0], spot[1]))) << spot[0] << ", " << spot[1];
    free(rgba);
    RemoveFolder(root);
}

// How a text in the colour reads on the ground behind it in the rectangle:
// the text is the pixels near the colour; the ground the pixels of the text's
// box (4 wider each way) more than 3 from any of them, its dark rim and the
// letters' soft edges left out; the contrast of the colour against the ground
// where it is weakest, the worst quarter of the ground's pixels. 0 when no
// text is found.
double ColourOverGround(const unsigned char *rgba, const int rect[4], const unsigned char colour[3])
{
    std::vector<char> text(640 * 480, 0);
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = rect[1]; y < rect[3]; y++)
        for (int x = rect[0]; x < rect[2]; x++) {
            const unsigned char *p = rgba + 4 * (y * 640 + x);
            if (abs(p[0] - colour[0]) <= 60 && abs(p[1] - colour[1]) <= 60 && abs(p[2] - colour[2]) <= 60) {
                text[y * 640 + x] = 1;
                left = x < left ? x : left, right = x > right ? x : right;
                top = y < top ? y : top, bottom = y > bottom ? y : bottom;
            }
        }
    if (right < 0)
        return 0.0;
    double lit = Luminance(colour);
    std::vector<double> contrasts;
    for (int y = top - 4 < 3 ? 3 : top - 4; y <= bottom + 4 && y < 477; y++)
        for (int x = left - 4 < 3 ? 3 : left - 4; x <= right + 4 && x < 637; x++) {
            int near = 0;
            for (int dy = -3; dy <= 3 && !near; dy++)
                for (int dx = -3; dx <= 3 && !near; dx++)
                    near = text[(y + dy) * 640 + x + dx];
            if (near)
                continue;
            double ground = Luminance(rgba + 4 * (y * 640 + x));
            contrasts.push_back(ground > lit ? (ground + 0.05) / (lit + 0.05) : (lit + 0.05) / (ground + 0.05));
        }
    if (contrasts.empty())
        return 0.0;
    std::sort(contrasts.begin(), contrasts.end());
    return contrasts[contrasts.size() / 4];
}

// Four players (the keyboard, the mouse and two scripted pads) choose and go
// through the challenge page into the first multiplayer race. Their texts are
// in their own colours, white, red, green and blue, and stand on what the
// sample data draws behind them: the standings over the course behind the
// challenge page (its dark hills there), the lap counts on the race's road.
// White, red and green read at 3 : 1 or more; pure blue, which no ground
// they share can lift that far (on black it reads 2.4 : 1), at 1.5 : 1.
TEST(HudScreenXvfb, FourPlayersColoursReadOnTheGroundBehindThem)
{
    static const char script[] = "0 pad0 connect 10\n0 pad1 connect 10\n"
                                 "30 key Return 1\n31 key Return 0\n"     // title -> main menu
                                 "60 key Down 1\n61 key Down 0\n"         // multiplayer
                                 "70 key Return 1\n71 key Return 0\n"
                                 "420 key Down 1\n421 key Down 0\n"       // four players
                                 "440 key Down 1\n441 key Down 0\n"
                                 "470 key Return 1\n471 key Return 0\n"
                                 "900 key Return 1\n901 key Return 0\n"   // each player ready
                                 "910 mouse button0 1\n911 mouse button0 0\n"
                                 "920 pad0 button1 1\n925 pad0 button1 0\n"
                                 "940 pad1 button1 1\n945 pad1 button1 0\n"
                                 "1900 key Return 1\n1901 key Return 0\n" // the first challenge
                                 "2100 key Return 1\n2101 key Return 0\n"
                                 "2300 key Return 1\n2301 key Return 0\n";
    std::string root = MakeScratchFolder("fourshot"), skip;
    unsigned char *page = nullptr;
    unsigned char *race = ShotOfRun(root, script, "2800", {}, nullptr, &skip, 1850, &page);
    if (!race) {
        free(page);
        RemoveFolder(root);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }
    ASSERT_NE(page, nullptr);
    static const unsigned char colours[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const int standings[4] = {360, 248, 600, 330};
    // each view's lap count, below its place
    const int laps[4][4] = {{40, 180, 90, 205}, {550, 180, 600, 205}, {40, 420, 90, 445}, {550, 420, 600, 445}};
    for (int p = 0; p < 4; p++) {
        double least = p == 3 ? 1.5 : 3.0;
        EXPECT_GE(ColourOverGround(page, standings, colours[p]), least) << "player " << p + 1 << "'s standing";
        EXPECT_GE(ColourOverGround(race, laps[p], colours[p]), least) << "player " << p + 1 << "'s laps";
    }
    free(page);
    free(race);
    RemoveFolder(root);
}

}  // namespace
