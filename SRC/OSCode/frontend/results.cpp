// results.cpp -- the results page of a finished race.
#include "results.h"

#include "digits.h"
#include "hud.h"
#include "menudraw.h"
#include "menus.h"
#include "panels.h"
#include "present.h"
#include "presentframe.h"
#include "scoring.h"
#include "splithud.h"

#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "racers/antmodels.h"
#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/racers.h"
#include "base/text.h"

#include <stdio.h>

// Draws the results page of a finished race. DrawRaceResults lays out the common panels, then
// picks the table by game type. The tables copy finish flags and times through FinishTable, have
// separate functions work out the row order, and then draw it. Those ordering functions touch no
// shared state. The drawing does: the multiplayer table stores WinningPlayer, which colours the
// title and picks the winner's portrait, and ResultsReveal counts the frames of the rank ladder's
// scroll.
int32_t ResultsReveal;

static const RwRGBA white = {255, 255, 255, 255}, black = {0, 0, 0, 255}, green = {64, 255, 32, 255},
                    yellow = {255, 240, 32, 255}, grey = {191, 191, 191, 255}, red = {255, 64, 64, 255};

static int IsMultiplayerType(int type) { return type == 29 || type == 49 || type == 69 || type == 89; }

static RwRGBA Pulse(uint32_t phase)
{
    uint8_t g = PulseGrey(phase);
    return RwRGBA{g, g, g, 255};
}

// Falls back to character 0 for a missing racer, model or character, so that 429 plus the result
// is one of the six name texts.
static int RacerCharacter(int racer)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX || !Ants[racer].model)
        return 0;
    int c = AntModelCharacter(Ants[racer].model);
    return c >= 0 && c < 6 ? c : 0;
}

// Entry 10 is the player's own rank; each step away from it is worth 20 points, and the step
// number is added to the rank. With 100 points entry 10 is 6,000,000 and entry 11, for 120 points,
// is 5,800,001. Near the top, entries can come out at 0 or below; DrawLadder leaves those out.
void ResultsLadder(int32_t points, int32_t ladder[RESULTS_LADDER_ENTRIES])
{
    for (int m = 0; m < RESULTS_LADDER_ENTRIES; m++)
        ladder[m] = RankForPoints((int32_t)((int64_t)points + (m - 10) * 20)) + m - 10;
}

// Returns 0 for an entry outside the visible band and then leaves y and alpha unset. Entries stand
// 24 units apart, higher m further up, and a growing sine moves them all up together.
int LadderEntryPlace(int m, int32_t reveal, int *y, int *alpha)
{
    // The count indexes SineTable, so it is clamped at both ends first.
    if (reveal < 0)
        reveal = 0;
    if (reveal > RESULTS_REVEAL_FRAMES)
        reveal = RESULTS_REVEAL_FRAMES;
    // The height as a share of 480. The band from 0.37 to 0.775 puts y between about 221 and 416;
    // alpha is about 48 at the upper edge, 140 at 0.55 and 1 at the lower edge.
    float q = 1.0f - ((float)((m - 25) * 24 + 140) + 512.0f * SineTable[reveal]) / 480.0f;
    if (q < 0.37f || q > 0.775f)
        return 0;
    *y = (int)(q * 480.0f + 44.0f);
    *alpha = q <= 0.55f ? (int)((2.0f * q - 0.55f) * 255.0f) : 256 + (int)((0.55f - 2.0f * q) * 255.0f);
    return 1;
}

// The row of finished racer i: the finished racers with a smaller time stand
// above it, and so do those with an equal time and a higher index.
static int ResultRow(const int32_t finished[], const uint32_t times[], int count, int i)
{
    // Breaking ties by index makes the order strict, so no two finished racers get the same row.
    // If racers 1 and 3 tie for the best time, 3 gets row 0 and 1 gets row 1.
    int row = 0;
    for (int j = 0; j < count; j++)
        if (j != i && finished[j] && (times[j] < times[i] || (times[j] == times[i] && j > i)))
            row++;
    return row;
}

// Finished racers fill the rows from 0 without gaps and the remaining rows keep -1. Times 500,
// 400, 400 give rows 2, 1, 0 with places 0, 0, 2: the tied pair shares first place and the next
// racer is third. Places count from 0.
void PositionResultRows(const int32_t finished[], const uint32_t times[], int count, int rows[8], int places[8])
{
    if (count > 8)
        count = 8;
    for (int p = 0; p < 8; p++)
        rows[p] = places[p] = -1;
    // every racer who finished has a row, tied racers one each: a tie shares
    // its place number rather than leaving one of them off the table (the
    // racer the tied place's row would name stands first, the other below)
    for (int i = 0; i < count; i++) {
        if (!finished[i])
            continue;
        int place = 0;
        for (int j = 0; j < count; j++)
            if (j != i && finished[j] && times[j] < times[i])
                place++;
        int row = ResultRow(finished, times, count, i);
        rows[row] = i;
        places[row] = place;
    }
}

// Racers with a real time come first in time order, then those timed out in index order. With
// times 300, out, 200, out the rows are 2, 0, 1, 3.
void MultiplayerResultRows(const int32_t finished[], const uint32_t times[], int count, int players, int rows[8])
{
    if (count > 8)
        count = 8;
    for (int p = 0; p < 8; p++)
        rows[p] = -1;
    int timedOut[8], outs = 0;
    for (int i = 0; i < count; i++)
        if (finished[i] && times[i] >= (uint32_t)RESULTS_TIMED_OUT)
            timedOut[outs++] = i;
    // When as many racers timed out as there are players, nobody is ranked and the rows follow the
    // player order.
    if (outs == players) {
        for (int i = 0; i < outs; i++)
            rows[i] = i;
        return;
    }
    // ResultRow counts timed-out racers too, but their times are larger than any time here, so
    // they push nobody down and the ranked rows have no gaps.
    for (int i = 0; i < count; i++)
        if (finished[i] && times[i] < (uint32_t)RESULTS_TIMED_OUT)
            rows[ResultRow(finished, times, count, i)] = i;
    int next = 0;
    for (int p = 0; p < count && next < outs; p++)
        if (rows[p] < 0)
            rows[p] = timedOut[next++];
}

// Sorts player indices by falling points and leaves the points array alone: 3, 9, 9 gives the
// order 1, 2, 0. Entries from count on keep their own index.
void StandingsOrder(const int32_t points[], int count, int order[4])
{
    if (count > 4)
        count = 4;
    for (int i = 0; i < 4; i++)
        order[i] = i;
    for (int s = 0; s < count; s++)
        for (int a = s; a < count; a++)
            if (a != s && points[order[s]] < points[order[a]]) {
                int t = order[s];
                order[s] = order[a];
                order[a] = t;
            }
}

// The finished flags and finish times of the racers, from their vehicles or
// their ants as the game type races.
static void FinishTable(int vehicles, int32_t finished[8], uint32_t times[8])
{
    // Fills all racer slots, not just those racing, so the callers limit what they read with
    // RacersCompared. Their arrays hold 8, which RACER_COUNT_MAX must not exceed.
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        // A negative value leaves the choice to HudRacerTrack, 1 takes the vehicles and 0 the
        // ants.
        const TrackState *t = vehicles < 0 ? HudRacerTrack(i)
                              : vehicles  ? &Vehicles[i].trackState
                                          : &Ants[i].trackState;
        finished[i] = t->finished;
        times[i] = t->finishTime;
    }
}

static int RacersCompared(void) { return RacerCount < 0 ? 0 : (RacerCount > 8 ? 8 : RacerCount); }

// The place counts from 1, and tied racers get the same one; 0 means the racer has not finished or
// is not among those compared.
int PositionResultPlace(int racer)
{
    int32_t finished[8];
    uint32_t times[8];
    FinishTable(-1, finished, times);
    int rows[8], places[8];
    PositionResultRows(finished, times, RacersCompared(), rows, places);
    for (int p = 0; p < 8; p++)
        if (rows[p] == racer)
            return places[p] + 1;
    return 0;
}

void DrawPositionResults(int k)
{
    int32_t finished[8];
    uint32_t times[8];
    FinishTable(-1, finished, times);
    int rows[8], places[8];
    PositionResultRows(finished, times, RacersCompared(), rows, places);
    RwRGBA pulse = Pulse((uint32_t)RaceOverTime);
    for (int p = 0; p < RacersCompared(); p++) {
        if (rows[p] != k)
            continue;
        // Text 111 names first place, so place 2 shows text 113. It starts 16 units after the
        // heading, whose width is measured since it depends on the text.
        DrawTextId(111 + places[p], 48.0f + 640.0f * TextIdWidth(478, 2.0f) + 16.0f, 209.0f, TEXT_ALIGN_LEFT, pulse, 3.0f,
                   -1.0f);
    }
    for (int p = 0; p < RacersCompared(); p++) {
        int i = rows[p];
        if (i < 0)
            continue;
        float y = 239.0f + 20.0f * (float)p;
        // Racer k's row pulses in step with the place text above, as both use the same colour
        // value.
        RwRGBA colour = i == k ? pulse : grey;
        DrawTextId(429 + RacerCharacter(i), 72.0f, y, TEXT_ALIGN_LEFT, colour, 1.5f, -1.0f);
        if (times[i] >= (uint32_t)RESULTS_TIMED_OUT)
            DrawTextId(240, 168.0f, y, TEXT_ALIGN_LEFT, HudYellow, 1.5f, -1.0f);
        else
            DrawTimeAt(168.0f, y, times[i], HudYellow);
        // The tied place is printed, not the row number. Places run from 0 to 7, so one character
        // from 1 to 8 is enough.
        PrintTextAt((char)('1' + places[p]), 48.0f, y, TEXT_ALIGN_CENTRE, colour, 1.5f);
    }
}

void DrawTimeTrialResults(int k)
{
    const TrackState *track = HudRacerTrack(k);
    if (!track || !track->finished)
        return;
    uint32_t t = track->finishTime;
    int slalom = GameType == 76;
    int missed = slalom ? SlalomGetGatesMissed() : 0;
    // From five missed gates on the run has no result: two texts take the place of the times and
    // the rest of the page is skipped.
    if (slalom && missed >= 5) {
        DrawTextId(495, 48.0f, 239.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
        DrawTextId(497, 48.0f + 640.0f * TextIdWidth(495, 1.0f), 239.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
        return;
    }
    DrawTextId(429 + RacerCharacter(k), 48.0f, 239.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    DrawTimeAt(236.0f, 239.0f, t, HudYellow);
    const ChallengeRecord *record = CurrentChallengeTable ? &CurrentChallengeTable[CurrentChallengeIndex] : nullptr;
    // Without a challenge table the target is shown as 0.
    uint32_t target = record ? (uint32_t)record->targetTime : 0;
    uint32_t total = t;
    if (slalom) {
        // Each missed gate adds 6,000,000 to the finish time, so two add 12,000,000. The finish
        // time itself is shown unchanged, with the penalty beside it and the sum on the next line.
        uint32_t penalty = (uint32_t)missed * 6000000u;
        total = t + penalty;
        PrintTextAt('+', 298.0f, 239.0f, TEXT_ALIGN_LEFT, red, 2.0f);
        DrawTimeAt(316.0f, 239.0f, penalty, red);
        DrawTextId(493, 48.0f, 263.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
        DrawTimeAt(236.0f, 263.0f, total, HudYellow);
    }
    // The slalom's line for the sum takes 263, so the target moves down one line of 24 units.
    float y = slalom ? 287.0f : 263.0f;
    DrawTextId(135, 48.0f, y, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    DrawTimeAt(236.0f, y, target, HudYellow);
    if (!slalom)
        return;
    // The times are unsigned, so the smaller is taken from the larger; the other way round the
    // difference would wrap to a huge time. An exact match counts as met.
    if (total <= target) {
        DrawTextId(494, 48.0f, 311.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
        DrawTimeAt(236.0f, 311.0f, target - total, white);
    } else {
        DrawTextId(495, 48.0f, 311.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
        DrawTimeAt(236.0f, 311.0f, total - target, red);
    }
}

// Shows racer 0's count over the number asked for, which is 0 when there is no challenge table.
void DrawCollectResults(void)
{
    const ChallengeRecord *record = CurrentChallengeTable ? &CurrentChallengeTable[CurrentChallengeIndex] : nullptr;
    DrawTextId(429 + RacerCharacter(0), 48.0f, 239.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    PrintNumberAt(CollectCount(), 228.0f, 239.0f, TEXT_ALIGN_CENTRE, white, 1.5f, -1);
    DrawTextId(502, 48.0f, 263.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    PrintNumberAt(record ? record->targetCount : 0, 228.0f, 263.0f, TEXT_ALIGN_CENTRE, white, 1.5f, -1);
}

// The winner's title over the multiplayer table.
static void DrawWinnerTitle(int racer)
{
    float w = (float)ScreenWidth;
    // TextIdWidth gives a share of the screen's width: times w it is in pixels for the panel,
    // times 640 in virtual units for the text below.
    int width = (int)(w * (TextIdWidth(261, 7.5f) + TextIdWidth(262, 1.5f))) + 64;
    int x = (int)(224.0f * ScreenScaleX), y = (int)(16.0f * ScreenScaleY);
    DrawInterfaceModel(TitleModel, black, 0, x, y, 32, width, 32, 16, 0);
    DrawInterfaceModel(TitleModel, green, 2, x, y, 32, width, 32, 16, 2);
    DrawInterfaceModel(TitleModel, yellow, 1, x, y, 32, width, 32, 16, 3);
    RwRGBA colour = PlayerColour(racer);
    float nameWidth = 640.0f * TextIdWidth(261, 6.0f);
    DrawTextId(261, 256.0f, 75.0f, TEXT_ALIGN_LEFT, colour, 6.0f, -1.0f);
    // The winner's number is centred in a gap of 64 units between the two texts, so the second
    // text begins at the same place for each player number.
    PrintNumberAt(racer + 1, 256.0f + 32.0f + nameWidth, 75.0f, TEXT_ALIGN_CENTRE, colour, 6.0f, -1);
    DrawTextId(262, 256.0f + 64.0f + nameWidth, 75.0f, TEXT_ALIGN_LEFT, colour, 6.0f, -1.0f);
}

// Also stores the winner, as the racer in row 0, so the table has to be drawn before the stored
// value matches this race.
static void DrawMultiplayerResults(int vehicles)
{
    DrawTextId(478, 80.0f, 240.0f, TEXT_ALIGN_LEFT, white, 2.4f, -1.0f);
    int32_t finished[8];
    uint32_t times[8];
    FinishTable(vehicles, finished, times);
    int rows[8];
    MultiplayerResultRows(finished, times, RacersCompared(), PlayerCount, rows);
    for (int p = 0; p < 8; p++) {
        int i = rows[p];
        if (i < 0)
            continue;
        // only the four players have colours (and can win)
        if (i >= 4)
            continue;
        float y = 264.0f + 20.0f * (float)p;
        RwRGBA colour = PlayerColour(i);
        // Times at or above the limit are all cut to it, so timed-out racers compare equal and get
        // the sign for a tie.
        uint32_t time = times[i] >= (uint32_t)RESULTS_TIMED_OUT ? (uint32_t)RESULTS_TIMED_OUT : times[i];
        // The neighbour comes from the sorted rows, so a tie with a racer that is not drawn still
        // counts.
        int prev = p > 0 ? rows[p - 1] : -1;
        uint32_t prevTime = prev >= 0 ? (times[prev] >= (uint32_t)RESULTS_TIMED_OUT ? (uint32_t)RESULTS_TIMED_OUT
                                                                                    : times[prev])
                                      : 0;
        if (prev >= 0 && prevTime == time)
            PrintTextAt('=', 88.0f, y, TEXT_ALIGN_LEFT, colour, 2.0f);
        else
            PrintNumberAt(p + 1, 88.0f, y, TEXT_ALIGN_CENTRE | TEXT_ORDINAL_FLAG, colour, 1.5f, -1);
        DrawTextId(429 + RacerCharacter(i), 120.0f, y, TEXT_ALIGN_LEFT, colour, 1.5f, -1.0f);
        if (time >= (uint32_t)RESULTS_TIMED_OUT)
            DrawTextId(240, 200.0f, y, TEXT_ALIGN_LEFT, HudYellow, 1.5f, -1.0f);
        else
            DrawTimeAt(200.0f, y, time, HudYellow);
        if (p == 0) {
            WinningPlayer = i;
            DrawWinnerTitle(i);
        }
    }
}

void DrawVehicleMultiplayerResults(void) { DrawMultiplayerResults(1); }
void DrawOnFootMultiplayerResults(void) { DrawMultiplayerResults(0); }

// The count is limited to four, the size of the points and order arrays. Equal totals stand next
// to each other after sorting, so comparing with the line above is enough to find a tie.
void DrawMultiplayerStandings(void)
{
    DrawTextId(480, 460.0f, 240.0f, TEXT_ALIGN_CENTRE, white, 2.4f, -1.0f);
    int players = PlayerCount < 0 ? 0 : (PlayerCount > 4 ? 4 : PlayerCount);
    int order[4];
    StandingsOrder(MultiplayerPoints, players, order);
    for (int s = 0; s < players; s++) {
        int player = order[s];
        float y = 264.0f + 20.0f * (float)s;
        RwRGBA colour = PlayerColour(player);
        if (s > 0 && MultiplayerPoints[player] == MultiplayerPoints[order[s - 1]])
            PrintTextAt('=', 384.0f, y, TEXT_ALIGN_LEFT, colour, 2.0f);
        else
            PrintNumberAt(s + 1, 380.0f, y, TEXT_ALIGN_CENTRE | TEXT_ORDINAL_FLAG, colour, 1.5f, -1);
        DrawTextId(429 + RacerCharacter(player), 420.0f, y, TEXT_ALIGN_LEFT, colour, 1.5f, -1.0f);
        DrawTextId(231, 500.0f, y, TEXT_ALIGN_LEFT, colour, 1.5f, -1.0f);
        PrintNumberAt(MultiplayerPoints[player], 544.0f, y, TEXT_ALIGN_CENTRE, colour, 1.5f, -1);
    }
}

// An index outside the table or a model that is not loaded draws nothing, so DrawRaceResults can
// ask for signals without checking them.
static void RenderStartSignal(int index)
{
    if (index < 0 || index >= START_SIGNAL_MODELS || !StartSignalModels[index])
        return;
    RpClumpRender(StartSignalModels[index]);
}

// Both numbers start at the same x, after the wider of the two labels, and the panel's width
// follows the widest label and number. Without a record the points won and the maximum are shown
// as 0.
static void DrawPointsPanel(const ChallengeRecord *record)
{
    float w = (float)ScreenWidth;
    char won[32], awarded[32];
    int32_t maxPoints = record ? record->maxPoints : 0;
    snprintf(won, sizeof(won), "%d / %d", (int)(record ? record->pointsWon : 0), (int)maxPoints);
    snprintf(awarded, sizeof(awarded), "%d / %d", (int)PointsAwarded, (int)maxPoints);
    float labels = TextIdWidth(479, 1.5f), other = TextIdWidth(243, 1.5f);
    if (other > labels)
        labels = other;
    float numbers = TextWidthAtSize(0, won), numbers2 = TextWidthAtSize(0, awarded);
    if (numbers2 > numbers)
        numbers = numbers2;
    int width = (int)(w * labels - 108.0f * ScreenScaleX + w * numbers);
    DrawInterfacePanel(TitleModel, yellow, (int)(40.0f * ScreenScaleX), (int)(372.0f * ScreenScaleY), 80, width, 32,
                       (int)(16.0f * ScreenScaleY));
    DrawTextId(479, 64.0f, 411.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    // This call takes shares of the screen with y measured from the bottom, so 411 becomes 1 - 411
    // / 480, about 0.144, level with its label.
    DrawTextAligned(0, &white, won, (72.0f + 640.0f * labels) / 640.0f, 1.0f - 411.0f / 480.0f, TEXT_ALIGN_LEFT, 1.0f);
    DrawTextId(243, 64.0f, 435.0f, TEXT_ALIGN_LEFT, white, 1.0f, -1.0f);
    DrawTextAligned(0, &white, awarded, (72.0f + 640.0f * labels) / 640.0f, 1.0f - 435.0f / 480.0f, TEXT_ALIGN_LEFT,
                    1.0f);
}

static void DrawLadder(void)
{
    int character = PlayerCharacters[0] >= 0 && PlayerCharacters[0] < 6 ? PlayerCharacters[0] : 0;
    int32_t ladder[RESULTS_LADDER_ENTRIES];
    ResultsLadder(RankingPoints[character], ladder);
    for (int m = 0; m < RESULTS_LADDER_ENTRIES; m++) {
        int y, alpha;
        // The rank is tested before the place, and y and alpha are read after both tests have
        // passed, since LadderEntryPlace sets them for visible entries alone.
        if (ladder[m] <= 0 || !LadderEntryPlace(m, ResultsReveal, &y, &alpha))
            continue;
        // Clamped before it is narrowed to a byte, where a value out of range would wrap.
        alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
        RwRGBA colour = {255, 255, 255, (RwUInt8)alpha};
        // The player's own rank starts to pulse when the scroll has ended; the pulse colour is
        // opaque and so replaces the faded one.
        if (m == 10 && ResultsReveal >= RESULTS_REVEAL_FRAMES)
            colour = Pulse((uint32_t)FrameCount * 32u);
        PrintNumberAt(ladder[m], 552.0f, (float)y, TEXT_ALIGN_CENTRE | TEXT_ORDINAL_FLAG, colour, 1.5f, -1);
    }
}

// Draws nothing under a menu or once the end of the game is finished. The common panels come first
// and the table of the game type last, over them.
void DrawRaceResults(void)
{
    if (EndGameFinished || MenuState != 0)
        return;
    // With depth off, the panels and texts cover each other in drawing order.
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    int multi = IsMultiplayerType(GameType);
    RwRGBA titleColour = PlayerCount > 1 ? PlayerColour(WinningPlayer) : yellow;
    DrawInterfacePanel(TitleModel, titleColour, (int)(40.0f * ScreenScaleX), (int)(20.0f * ScreenScaleY), 64, 20, 32,
                       (int)(80.0f * ScreenScaleY));
    if (!multi) {
        DrawInterfacePanel(SelectModel, yellow, (int)(428.0f * ScreenScaleX), (int)(28.0f * ScreenScaleY),
                           (int)(40.0f * ScreenScaleX), (int)(-408.0f * ScreenScaleX), (int)(40.0f * ScreenScaleY),
                           (int)(-4.0f * ScreenScaleY));
        DrawMug(Ants[0].model, 0.6875f, 0.0833f, 0.9525f, 0.4094f);
    }
    if (PlayerCount == 1) {
        // the start bugs stand where the start placed them, drawn in depth
        Set2DState(rwRENDERSTATEZTESTENABLE, 1);
        Set2DState(rwRENDERSTATEZWRITEENABLE, 1);
        if (!multi)
            RenderStartSignal(0);
        RenderStartSignal(2);
        RenderStartSignal(3);
        // Depth goes off again, or the texts that follow could be hidden behind the models.
        Set2DState(rwRENDERSTATEZTESTENABLE, 0);
        Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    }
    DrawMenuItemText(15, 17, -1024, 570.0f, 420.0f, 2.0f, 1);
    if (!multi) {
        if (RaceResultMedal != 0) {
            DrawTextId(242, 134.0f, 140.0f, TEXT_ALIGN_CENTRE, white, 1.0f, -1.0f);
            DrawTextId(230, 498.0f, 230.0f, TEXT_ALIGN_RIGHT, Pulse((uint32_t)FrameCount * 32u), 1.0f, -1.0f);
            // Counts drawn frames and not time, and just when there is a result to show, so the
            // scroll waits while a menu covers the page.
            if (ResultsReveal < RESULTS_REVEAL_FRAMES)
                ResultsReveal++;
            DrawLadder();
        } else {
            DrawTextId(244, 134.0f, 140.0f, TEXT_ALIGN_CENTRE, white, 1.0f, -1.0f);
        }
        DrawTextId(478, 48.0f, 209.0f, TEXT_ALIGN_LEFT, white, 2.4f, -1.0f);
        DrawPointsPanel(CurrentChallengeTable ? &CurrentChallengeTable[CurrentChallengeIndex] : nullptr);
    }
    // The first two groups show racer 0. Types 29 and 49 read the vehicles' times and 69 and 89
    // the ants', and each of these draws the race table before the standings of the series.
    switch (GameType) {
    case 10: case 30: case 50: case 70: case 76: DrawTimeTrialResults(0); break;
    case 11: case 31: case 51: case 57: case 71: DrawPositionResults(0); break;
    case 36: DrawCollectResults(); break;
    case 29: case 49:
        DrawHudPanels();
        DrawVehicleMultiplayerResults();
        DrawMultiplayerStandings();
        break;
    case 69: case 89:
        DrawHudPanels();
        DrawOnFootMultiplayerResults();
        DrawMultiplayerStandings();
        break;
    default: break;
    }
    // Comes after all the tables, so that the numbers they print are included.
    FlushDigits();
}
