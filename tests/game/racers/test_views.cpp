// Views: the split-screen layout and its sub-rasters, sub-views outside
// their parent, the camera frame from yaw, pitch and position, the view
// window, shakes, history resets, the trackside zone tables and their choice,
// and the pre-race line-up camera.
#include <gtest/gtest.h>

#include "kit.h"

#include "racers/antmodels.h"
#include "racers/grid.h"
#include "racers/tvzones.h"

#include "views_fixture.h"

#include <math.h>

#include <set>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- split screen

struct SplitCase {
    int views;
    // Either field being nonzero is enough to give view 0 the whole screen: one case below sets
    // just the menu, another just the race-over time.
    int menu, raceOverTime;
    // One row per view as x, y, width and height in screen pixels. Rows past the case's view count
    // are zero filled and not compared.
    int rects[4][4];
};

TEST_F(ViewsTest, SplitScreenLaysOutOneToFourViewsAndCropsTheirCameras)
{
    // With two views each one is three quarters of the width and half the height: 640 * 3 / 4 =
    // 480. The second starts at 160, so it ends flush with the right edge while the first starts
    // at the left.
    const SplitCase cases[] = {
        {1, 0, 0, {{0, 0, 640, 480}}},
        {2, 0, 0, {{0, 0, 480, 240}, {160, 240, 480, 240}}},
        {3, 0, 0, {{0, 0, 320, 240}, {320, 0, 320, 240}, {0, 240, 320, 240}}},
        {4, 0, 0, {{0, 0, 320, 240}, {320, 0, 320, 240}, {0, 240, 320, 240}, {320, 240, 320, 240}}},
        // a menu or the end of the race: view 0 takes the screen, the others shrink
        {4, 5, 0, {{0, 0, 640, 480}, {0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}}},
        {2, 0, 1, {{0, 0, 640, 480}, {0, 0, 8, 8}}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.views) + " views, menu " + std::to_string(c.menu));
        ViewCount = c.views;
        MenuState = c.menu;
        RaceOverTime = c.raceOverTime;
        // Zeroed so that the later check for 1.0 proves the layout call wrote the aspect, not that
        // it was left over from the case before.
        for (ViewData &view : Views)
            view.aspect = 0.0f;
        SetUpSplitScreen();
        for (int v = 0; v < c.views; v++) {
            EXPECT_EQ(std::vector<int>(Views[v].rect, Views[v].rect + 4), std::vector<int>(c.rects[v], c.rects[v] + 4))
                << "view " << v;
            EXPECT_EQ(Views[v].aspect, 1.0f);
            // The colour and depth rasters must be cropped to the same rectangle, since drawing
            // through the camera pairs their pixels one to one.
            for (RwRaster *r : {RwCameraGetRaster(Views[v].camera), RwCameraGetZRaster(Views[v].camera)}) {
                EXPECT_EQ(r->nOffsetX, c.rects[v][0]);
                EXPECT_EQ(r->nOffsetY, c.rects[v][1]);
                EXPECT_EQ(r->width, c.rects[v][2]);
                EXPECT_EQ(r->height, c.rects[v][3]);
            }
        }
    }
    // three quarters of a width not divisible by four
    MenuState = RaceOverTime = 0;
    ScreenWidth = 1366;
    ScreenHeight = 768;
    ViewCount = 2;
    SetUpSplitScreen();
    // Both values are truncated separately: 1366 * 3 / 4 = 1024.5 gives 1024, and 1366 / 4 = 341.5
    // gives 341. The left edge is therefore not 1366 - 1024, which would be 342.
    EXPECT_EQ(Views[0].rect[2], 1024);
    EXPECT_EQ(Views[1].rect[0], 341);
    // the cameras stay inside the 640 x 480 buffers they are windows on
    EXPECT_EQ(RwCameraGetRaster(Views[0].camera)->width, 640);
    // The rectangle asks for 1024 pixels from x = 341, but the buffer ends at 640, which leaves
    // 299. Vertically the second view starts at 768 / 2 = 384, which leaves 96 of the 480 rows.
    EXPECT_EQ(RwCameraGetRaster(Views[1].camera)->width, 640 - 341);
    EXPECT_EQ(RwCameraGetRaster(Views[1].camera)->height, 480 - 384);
}

TEST_F(ViewsTest, AnUnsupportedCountChangesNoRectangle)
{
    // A valid three-view layout comes first, so that there are known rectangles for the refused
    // call to leave untouched.
    ViewCount = 3;
    SetUpSplitScreen();
    // The message reports PlayerCount while the layout is chosen by ViewCount. Giving them
    // different values, 7 and 5, shows which one is printed.
    PlayerCount = 7;
    ViewCount = 5;
    testing::internal::CaptureStderr();
    SetUpSplitScreen();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("7 number of players not supported\n"), std::string::npos);
    EXPECT_EQ(Views[1].rect[0], 320);
    EXPECT_EQ(Views[2].rect[1], 240);
    EXPECT_EQ(Views[3].rect[2], 0);   // never laid out
    for (int v = 0; v < 4; v++)
        EXPECT_EQ(Views[v].aspect, 1.0f);
}

TEST_F(ViewsTest, ASubViewIsClippedToItsParentOrRefused)
{
    RwCamera *small = CameraCreate(300, 200);
    ASSERT_NE(small, nullptr);
    ViewData view = {};
    // Larger than the 300 x 200 parent in both directions, so the sub-view must shrink to the
    // parent's full size.
    RwRect start = {0, 0, 512, 448};
    RwCamera *sub = CameraCreateSubView(&start, small, &view);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(RwCameraGetRaster(sub)->width, 300);
    EXPECT_EQ(RwCameraGetZRaster(sub)->height, 200);
    // The left edge at 400 is already past the parent's width of 300. Nothing remains after
    // clipping, and the result is null, not an empty camera.
    RwRect outside = {400, 0, 64, 64};
    EXPECT_EQ(CameraCreateSubView(&outside, small, &view), nullptr);
    // Clipping moves the left edge and keeps the right one: x runs from -20 to 30, so the visible
    // part starts at 0 and is 30 wide, not 50.
    RwRect negative = {-20, -10, 50, 40};
    RwCamera *corner = CameraCreateSubView(&negative, small, &view);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(RwCameraGetRaster(corner)->nOffsetX, 0);
    EXPECT_EQ(RwCameraGetRaster(corner)->width, 30);
    // The sub-views are windows on the parent's buffers, so they are destroyed first and the
    // parent last.
    CameraDestroy(corner);
    CameraDestroy(sub);
    // Destroying a sub-view must not release the pixels it shares with its parent.
    EXPECT_NE(RwCameraGetRaster(small)->cpuPixels, nullptr);
    CameraDestroy(small);
}

// ---------------------------------------------------------------- frame and window

TEST_F(ViewsTest, TheFrameFollowsYawPitchAndPosition)
{
    // Angles are in degrees. The expected direction is (sin yaw * cos pitch, -sin pitch, cos yaw *
    // cos pitch), so yaw 0 looks along +z, yaw 90 along +x, and a positive pitch looks down. For
    // pitch 30 that gives y = -0.5 and z = 0.866.
    struct Case {
        float yaw, pitch;
        RwV3d position, at;
    } cases[] = {
        {90.0f, 0.0f, {1, 2, 3}, {1, 0, 0}},
        {180.0f, 0.0f, {0, 0, 0}, {0, 0, -1}},
        {0.0f, 30.0f, {-4, 0, 9}, {0, -0.5f, 0.866025f}},
        {270.0f, -45.0f, {0, 5, 0}, {-0.707107f, 0.707107f, 0}},
    };
    ViewData &view = Views[0];
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yaw);
        view.yaw = c.yaw;
        view.pitch = c.pitch;
        view.position = c.position;
        CameraUpdateFrame(&view);
        const RwMatrix *m = CameraMatrix(view);
        ExpectNear3(m->at, c.at.x, c.at.y, c.at.z);
        ExpectNear3(m->pos, c.position.x, c.position.y, c.position.z);
        // 57.29578 is the number of degrees in a radian. The up vector tilts by the pitch alone,
        // so its y part is the cosine of the pitch whatever the yaw.
        EXPECT_NEAR(m->up.y, cosf(c.pitch / 57.29578f), 1e-4f);
    }
    // a view following no racer is left alone
    for (int racer : {-1, 8}) {
        // These are the values just outside the racer indices 0 to 7. The yaw is changed to 0 as
        // well, so an update that wrongly ran would turn the camera to +z, away from the last
        // case's direction.
        view.followedRacer = racer;
        view.yaw = 0.0f;
        CameraUpdateFrame(&view);
        ExpectNear3(CameraMatrix(view)->at, -0.707107f, 0.707107f, 0);
    }
}

TEST_F(ViewsTest, TheViewWindowScalesWithZoomAndAnUnsetAspectReadsAsOne)
{
    ViewData &view = Views[1];
    // The window's x is half the zoom, 1.6 / 2 = 0.8. Its y is three quarters of that divided by
    // the aspect: 0.6 at aspect 1 and 0.3 at aspect 2. An aspect of 0 has to be replaced by 1
    // before this division.
    view.zoom = 1.6f;
    view.aspect = 0.0f;   // before the first layout
    CameraSetViewWindow(&view);
    EXPECT_FLOAT_EQ(view.camera->viewWindow.x, 0.8f);
    EXPECT_FLOAT_EQ(view.camera->viewWindow.y, 0.6f);
    view.aspect = 2.0f;
    CameraSetViewWindow(&view);
    EXPECT_FLOAT_EQ(view.camera->viewWindow.y, 0.3f);
    EXPECT_TRUE(isfinite(view.camera->viewWindow.y));
}

// ---------------------------------------------------------------- shakes and resets

TEST_F(ViewsTest, AShakeRunsItsTimeWithinItsBoundsAndIgnoresASecondStart)
{
    ViewData &view = Views[0];
    const float a = 3.0f;
    // A tenth of a second is six frames at 60 per second. The count expected below depends on that
    // frame step and on float rounding.
    CameraShakeStart(&view, a, 0.1f);
    CameraShakeStart(&view, 50.0f, 9.0f);   // ignored while one runs
    EXPECT_EQ(view.shakeAmplitude, a);
    int updates = 0;
    // The limit of 100 keeps the test from hanging if the shake never ends.
    while (view.shakeActive && updates < 100) {
        CameraShakeUpdate(&view);
        updates++;
        // The bounds scale with the amplitude: 2 percent on x and z, 1 percent on y. For 3.0 that
        // is 0.06 and 0.03.
        EXPECT_LE(fabsf(view.shakeOffset.x), 0.02f * a);
        EXPECT_LE(fabsf(view.shakeOffset.y), 0.01f * a);
        EXPECT_LE(fabsf(view.shakeOffset.z), 0.02f * a);
    }
    // six frames leave 3.7e-9 s in float: the seventh ends it (and still shakes)
    EXPECT_EQ(updates, 7);
    EXPECT_EQ(view.shakeTime, 0.0f);
    // Once the first shake has run out, a new start is accepted again and replaces the amplitude.
    CameraShakeStart(&view, 1.0f, 0.05f);
    EXPECT_EQ(view.shakeActive, 1);
    EXPECT_EQ(view.shakeAmplitude, 1.0f);
}

TEST_F(ViewsTest, ResetsEmptyTheHistoryAndTurnTheTrailBehindTheAnt)
{
    ViewData &view = Views[0];
    view.followedRacer = 3;
    for (int i = 0; i < VIEW_HISTORY; i++)
        view.historyTicks[i] = 100 + i;
    // (0.6, 0, 0.8) has length one. The reset must copy it to previousForward, so that the
    // trailing direction agrees with where the ant now faces.
    Ants[3].forward[0] = 0.6f;
    Ants[3].forward[2] = 0.8f;
    ViewResetForAnt(&view);
    for (int i = 0; i < VIEW_HISTORY; i++)
        EXPECT_EQ(view.historyTicks[i], 0);
    EXPECT_EQ(Ants[3].previousForward[0], 0.6f);
    EXPECT_EQ(Ants[3].previousForward[2], 0.8f);
    // A marker in the emptied history: it survives the two calls that follow no valid racer and is
    // erased by the vehicle reset for racer 0.
    view.historyTicks[4] = 7;
    view.followedRacer = 8;   // nobody: nothing happens
    ViewResetForVehicle(&view);
    ViewResetForAnt(&view);
    EXPECT_EQ(view.historyTicks[4], 7);
    view.followedRacer = 0;
    ViewResetForVehicle(&view);
    EXPECT_EQ(view.historyTicks[4], 0);
}

// ---------------------------------------------------------------- trackside zones

TEST(TvZoneTables, FiftyOneTablesOfFourHundredAndFiveRows)
{
    int tables = 0, rows = 0, count;
    std::set<const TvCameraZone *> distinct;
    // The index walks up until TvZoneTableAt returns null, which ends the loop. The set of
    // pointers then shows that no table was returned under two indices.
    while (const TvCameraZone *t = TvZoneTableAt(tables, &count)) {
        tables++;
        rows += count;
        distinct.insert(t);
        // TvZones holds sixteen zones, so a longer table could not be loaded whole.
        EXPECT_LE(count, 16);
        for (int i = 0; i < count; i++)
            for (int k = 0; k < TV_ZONE_RANGES; k++)
                EXPECT_TRUE(t[i].ranges[k][0] == -1 || t[i].ranges[k][0] >= 0) << tables << " " << i;
    }
    EXPECT_EQ(tables, TV_ZONE_TABLES);
    EXPECT_EQ((int)distinct.size(), TV_ZONE_TABLES);
    EXPECT_EQ(rows, TV_ZONE_ROWS);
    // Row counts by course and route. A count of 0 covers combinations with no table, including an
    // unknown course such as 1001 and the route -1.
    struct Case {
        int course, route, rows;
    } cases[] = {{2, 0, 10}, {2, 3, 9},  {3, 1, 8},  {21, 2, 7},  {4, 2, 0},   {5, 1, 4},  {6, 0, 7},
                 {26, 3, 5}, {7, 2, 13}, {8, 3, 5},  {8, 2, 6},   {8, 0, 2},   {8, 1, 2},  {9, 0, 0},
                 {9, 2, 8},  {11, 1, 16}, {12, 2, 8}, {13, 4, 6}, {13, 5, 8}, {13, 3, 8}, {14, 0, 8},
                 {15, 3, 10}, {15, 2, 7}, {17, 1, 6}, {27, 0, 14}, {28, 1, 9}, {29, 2, 12}, {31, 1, 16},
                 {31, 2, 0}, {33, 1, 0}, {34, 3, 1}, {1, 0, 0},   {10, 0, 0}, {1001, 0, 0}, {2, -1, 0}};
    for (const Case &c : cases) {
        // The count must be written even when there is no table. Otherwise it would still hold the
        // previous case's value, for example 1 from course 34 when course 1 is looked up.
        TvZoneTableFor(c.course, c.route, &count);
        EXPECT_EQ(count, c.rows) << "course " << c.course << " route " << c.route;
    }
    int a, b;
    // Some routes share one table, so the pointers themselves are compared; a and b just receive
    // the row counts.
    EXPECT_EQ(TvZoneTableFor(15, 1, &a), TvZoneTableFor(15, 3, &b));
    EXPECT_EQ(TvZoneTableFor(31, 0, &a), TvZoneTableFor(31, 1, &b));
}

void ExpectZone(const TvCameraZone &z, RwV3d p, float num, float lo, float hi, std::vector<int> ranges)
{
    EXPECT_FLOAT_EQ(z.position[0], p.x);
    EXPECT_FLOAT_EQ(z.position[1], p.y);
    EXPECT_FLOAT_EQ(z.position[2], p.z);
    EXPECT_FLOAT_EQ(z.zoomNumerator, num);
    EXPECT_FLOAT_EQ(z.zoomMin, lo);
    EXPECT_FLOAT_EQ(z.zoomMax, hi);
    // The ranges are three pairs of start and end positions, compared here as six consecutive
    // integers. A pair of -1 is unused.
    EXPECT_EQ(std::vector<int>(&z.ranges[0][0], &z.ranges[0][0] + 6), ranges);
}

TEST(TvZoneTables, TheKnownRowsAreKept)
{
    int n;
    ExpectZone(TvZoneTableFor(6, 0, &n)[0], {18.5f, 7.3f, 7.6f}, 5, 1.0f, 0.5f, {0, 2, 77, 0, -1, -1});
    // Two pairs let one zone span the lap's seam: 53 up to 59 at the end, then 0 up to 3 at the
    // start.
    ExpectZone(TvZoneTableFor(22, 2, &n)[5], {30, 3, -60}, 5, 0.5f, 1.6f, {53, 59, 0, 3, -1, -1});
    ExpectZone(TvZoneTableFor(17, 0, &n)[1], {-510.5f, 29.8f, -27.8f}, 4.5f, 0.2f, 0.8f, {5, 32, -1, -1, -1, -1});
    ExpectZone(TvZoneTableFor(12, 0, &n)[2], {-11.3f, 42.3f, -23.9f}, 4.5f, 0.2f, 0.8f, {66, 73, 5, 13, 96, 99});
    const TvCameraZone *pond = TvZoneTableFor(8, 1, &n);
    // An assertion, not an expectation, because the loop below indexes both rows.
    ASSERT_EQ(n, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_FLOAT_EQ(pond[i].zoomNumerator, 20.0f);
        EXPECT_FLOAT_EQ(pond[i].zoomMin, 0.01f);
        EXPECT_FLOAT_EQ(pond[i].zoomMax, 2.0f);
    }
    const TvCameraZone *six = TvZoneTableFor(6, 3, &n);
    for (int i = 0; i < n; i++)
        EXPECT_GT(six[i].zoomMin, six[i].zoomMax) << i;   // this course always zooms to 0.5
}

TEST_F(ViewsTest, AZoneIsKeptWhileItCoversTheRacerThenRedrawn)
{
    CurrentCourse->courseId = 17;
    CurrentCourse->route = 0;
    CurrentTvZone = 1;
    // Zone 1 of this table has the range 5 to 32. The start belongs to the zone and the end does
    // not, so 31 still keeps it and 32 forces a new choice.
    for (int p = 5; p < 32; p++) {
        PickTvCameraZone(p);
        EXPECT_EQ(CurrentTvZone, 1) << p;
    }
    PickTvCameraZone(32);
    EXPECT_NE(CurrentTvZone, 1);
    int n;
    const TvCameraZone *rows = TvZoneTableFor(17, 0, &n);
    const int32_t *range = rows[CurrentTvZone].ranges[0];
    EXPECT_TRUE(range[0] <= 32 && 32 < range[1]);
    // a zone number past the table starts again from zone 0
    CurrentTvZone = 16;
    // The position is where zone 0's first range begins, so after the restart zone 0 covers the
    // racer and is kept.
    PickTvCameraZone(rows[0].ranges[0][0]);
    EXPECT_EQ(CurrentTvZone, 0);
    // nothing covers the position: zone 0
    CurrentTvZone = 3;
    PickTvCameraZone(500);
    EXPECT_EQ(CurrentTvZone, 0);
    // a course without a table keeps zone 0's old place with empty ranges
    CurrentCourse->courseId = 1;
    // A recognisable value: loading a course with no rows must empty the ranges but leave this
    // position alone.
    TvZones[0].position[0] = 42.0f;
    CurrentTvZone = 2;
    PickTvCameraZone(3);
    EXPECT_EQ(CurrentTvZone, 0);
    EXPECT_EQ(TvZones[0].position[0], 42.0f);
    for (const TvCameraZone &z : TvZones)
        EXPECT_EQ(z.ranges[0][0], -1);
}

TEST_F(ViewsTest, ZoneChoicesRepeatAndTablesNeverOverrunTheSixteenZones)
{
    CurrentCourse->courseId = 22;   // zone 5 covers the end and the start of the lap
    CurrentCourse->route = 1;
    auto draws = [] {
        // Both runs have to start from the same game state for their draws to match. The course
        // and route are set again because the clear comes first.
        ClearGameStateKeepingCameras();
        CurrentCourse->courseId = 22;
        CurrentCourse->route = 1;
        std::vector<int> zones;
        for (int p : {55, 1, 2, 57, 54, 30, 31, 0}) {
            CurrentTvZone = 15;   // never covering: a new draw each time
            PickTvCameraZone(p);
            zones.push_back(CurrentTvZone);
        }
        return zones;
    };
    std::vector<int> first = draws();
    rand();   // the C library's numbers do not change the choice
    EXPECT_EQ(draws(), first);
    // Position 55 lies inside 53 to 59, so the first draw has a single candidate and its result
    // does not depend on chance.
    EXPECT_EQ(first[0], 5);   // [53, 59) is zone 5's alone

    std::vector<TvCameraZone> many(40);
    for (int i = 0; i < 40; i++)
        many[i].zoomNumerator = (float)i;
    // Each row is tagged with its own index, and 40 rows are offered for 16 places. The last zone
    // must hold row 15, with the remaining rows dropped.
    SetTvCameraZones(many.data(), 40);
    EXPECT_EQ(TvZones[15].zoomNumerator, 15.0f);
    SetTvCameraZones(many.data(), -3);
    EXPECT_EQ(TvZones[0].zoomNumerator, 0.0f);
}

// ---------------------------------------------------------------- line-up

TEST(LineUp, EachRacerIsShownForThreeSecondsAndTheLastStays)
{
    // Each racer gets three seconds, and the phase is the time within that slot, held at 2. For
    // 8.5 seconds, racer 2 began at 6 and the remaining 2.5 is cut to 2. Negative and NaN times
    // give racer 0 at phase 0, and no racers still gives index 0.
    struct Case {
        float seconds;
        int racers;
        int racer;
        float phase;
    } cases[] = {{0.0f, 8, 0, 0.0f},  {1.25f, 8, 0, 1.25f}, {2.5f, 8, 0, 2.0f}, {3.0f, 8, 1, 0.0f},
                 {8.5f, 8, 2, 2.0f},  {22.0f, 8, 7, 1.0f},  {101.0f, 3, 2, 2.0f}, {4.0f, 0, 0, 1.0f},
                 {-2.0f, 4, 0, 0.0f}, {NAN, 4, 0, 0.0f}};
    for (const Case &c : cases) {
        RacerCount = c.racers;
        int racer;
        float phase;
        LineUpSchedule(c.seconds, &racer, &phase);
        EXPECT_EQ(racer, c.racer) << c.seconds;
        EXPECT_FLOAT_EQ(phase, c.phase) << c.seconds;
    }
    // RacerCount is global and this test has no fixture, so it is put back for the tests that
    // follow.
    RacerCount = 0;
}

TEST(LineUp, DistanceHeightAndAngleOfTheRows)
{
    // d, h and angle are the camera's distance, height and turn around the racer at the given
    // phase. In the first two rows distance and height fall by 1 per second, 2.5 to 0.5 over the
    // sweep, while the angle turns 50 degrees per second to -100.
    struct Case {
        int gameType, course, racer, riding;
        float phase, d, h, angle;
    } cases[] = {
        {11, 6, 0, 1, 0.0f, 2.5f, 2.5f, 0.0f},      {11, 6, 0, 1, 2.0f, 0.5f, 0.5f, -100.0f},
        {51, 6, 0, 0, 0.0f, 1.45f, 1.45f, 0.0f},    {11, 6, 5, 1, 1.0f, 2.0f, 1.5f, 20.0f},
        {71, 6, 2, 0, 1.0f, 1.65f, 0.1f, 90.0f},    {88, 17, 2, 0, 2.0f, 0.9f, 0.1f, 90.0f},
        {11, 17, 6, 1, 1.0f, 1.25f, 0.5f, -90.0f},
    };
    RacersClearState();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.gameType) + " racer " + std::to_string(c.racer));
        GameType = c.gameType;
        CurrentCourse->courseId = c.course;
        // Set on every ant, so the riding flag holds whichever racer the case names.
        for (Ant &ant : Ants)
            ant.inVehicle = c.riding;
        float d, h, angle;
        LineUpOffset(c.racer, c.phase, &d, &h, &angle);
        EXPECT_NEAR(d, c.d, 1e-5f);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(angle, c.angle, 1e-4f);
    }
    CurrentCourse->courseId = 0;
    GameType = 0;
}

TEST_F(ViewsTest, TheLineUpCameraLooksAtTheShownRacerAndHoldsTheRace)
{
    RacerCount = 3;
    GameType = 11;
    RwFrame *model = RwFrameCreate();
    RwFrameSetIdentity(model);
    RwV3d at = {10.0f, 0.0f, 5.0f};
    RwFrameTranslate(model, &at, rwCOMBINEREPLACE);
    AntModels[1].rootFrame = model;
    for (int i = 0; i < 8; i++) {
        Ants[i].model = &AntModels[i == 1 ? 1 : 6];   // model 6 is never set up
        Ants[i].inVehicle = 1;
        // A nonzero start value, so that the zeros and computed poses checked later must have been
        // written by the camera update.
        Ants[i].lineUpPose = Ants[i].sideValue = 0.3f;
        Vehicles[i].trackState.laps = 4;
        Vehicles[i].trackState.pausedTicks = 99;
        Vehicles[i].wheels[2].lockCounter = Vehicles[i].wheels[2].spinRate = 5;
    }
    GhostSlots[1].stepCount = 70;
    RaceOverTime = 9;
    // the racers' clocks start at the time of the line-up (the fixture lets the clock go)
    PlatCounterOverride(1, 7 * 3000000ull, 3000000);
    ViewData &view = Views[0];
    UpdateLineUpCamera(&view, 2, 3.0f);   // racer 1 at the start of its sweep
    const RwMatrix *m = CameraMatrix(view);
    // The model stands at (10, 0, 5). At phase 0 the camera is 2.5 away along +x and 0.5 up, and
    // it looks straight back along -x.
    ExpectNear3(m->pos, 12.5f, 0.5f, 5.0f);   // row 1: level with the racer's head
    ExpectNear3(m->at, -1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(view.camera->viewWindow.x, 0.8f);
    EXPECT_FLOAT_EQ(Ants[1].lineUpPose, -1.0f);
    EXPECT_FLOAT_EQ(Ants[1].sideValue, 0.0f);
    EXPECT_EQ(Ants[0].lineUpPose, 0.0f);
    EXPECT_EQ(RacersFrozen, 1);
    EXPECT_EQ(RaceOverTime, 0);
    // The track state is cleared for all eight vehicles although just three race. The wheels below
    // are cleared for the racers in the race alone, so vehicle 7 keeps its spin.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(Vehicles[i].trackState.laps, -1);   // cleared: no start node reached yet
        EXPECT_EQ(Vehicles[i].trackState.pausedTicks, 0u);
        EXPECT_EQ(Ants[i].trackState.startTime, 7u * CLOCK_TICKS_PER_SECOND);
        EXPECT_EQ(Vehicles[i].trackState.startTime, 7u * CLOCK_TICKS_PER_SECOND);
    }
    EXPECT_EQ(Vehicles[2].wheels[2].lockCounter, 0);
    EXPECT_EQ(Vehicles[7].wheels[2].spinRate, 5);   // beyond the racers in the race
    EXPECT_EQ(GhostSlots[1].stepCount, 0u);

    UpdateLineUpCamera(&view, 0, 3.5f);
    // The pose is the phase minus one, running from -1 to 1 over the sweep. The side value follows
    // a sine that peaks at phase 0.5 and returns to about zero at phase 1.
    EXPECT_FLOAT_EQ(Ants[1].lineUpPose, -0.5f);
    EXPECT_FLOAT_EQ(Ants[1].sideValue, 1.0f);
    UpdateLineUpCamera(&view, 0, 4.0f);
    EXPECT_FLOAT_EQ(Ants[1].lineUpPose, 0.0f);
    // The angle used for half a turn is slightly above pi, so the sine ends just below zero. The
    // narrow tolerance fixes that small negative value.
    EXPECT_NEAR(Ants[1].sideValue, -2.2e-6f, 1e-6f);
    // racer 2's model has no frame: the camera stays where racer 1 left it
    RwV3d kept = CameraMatrix(view)->pos;
    // At 7 seconds racer 2 is one second into its slot. The position is compared with a tolerance
    // of 0, because the camera must not move at all.
    UpdateLineUpCamera(&view, 0, 7.0f);
    ExpectNear3(CameraMatrix(view)->pos, kept.x, kept.y, kept.z, 0.0f);
    // no racers at all: racer 0 is shown, nothing outside the tables is read
    RacerCount = 0;
    UpdateLineUpCamera(&view, -1, 5.0f);
    // Five seconds is phase 2 of the second slot, but with no racers the index falls back to 0,
    // whose pose ends at 2 - 1 = 1.
    EXPECT_FLOAT_EQ(Ants[0].lineUpPose, 1.0f);
    // AntModels outlives this test, so the pointer is cleared before the frame is destroyed and
    // cannot dangle.
    AntModels[1].rootFrame = nullptr;
    RwFrameDestroy(model);
    RacersClearState();
}

}  // namespace
