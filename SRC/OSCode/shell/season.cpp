// season.cpp -- a test run's season: every challenge of one character raced
// in turn by the computer in every seat, one row kept per race, the table
// printed after the last.
#include "season.h"

#include "mainloop.h"
#include "raceend.h"

#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/racers.h"
#include "coursescripts/collect.h"
#include "coursescripts/slalom.h"
#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/scoring.h"
#include "racers/antmodels.h"

#include "plat.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

// Races one character's whole challenge table as a test, asked for by the SEASON setting.
// SeasonBegin resets the state, takes the character and starts challenge 0; SeasonUpdate then
// keeps a row once a race is over, lets the result stand and starts the next challenge, or prints
// the table and asks to quit after the last. A season is running exactly while seasonCharacter is
// not negative, and seasonRace and seasonRowKept tell which race is on and whether its row is
// stored. The rows stay readable after the end, until the next SeasonClearState.
enum { RESULT_STANDS_TICKS = 5000 };   // as long as a press waits after a race

static int32_t seasonCharacter = -1;   // -1: no season
static int32_t seasonRace;             // the challenge being raced
static SeasonRow seasonRows[CHALLENGE_TABLE_SIZE];
static int32_t seasonRowCount;
static int32_t seasonRowKept;          // the row of the race being raced is kept

static const char *const characterNames[CHARACTERS] = {"Pell", "Rilla", "Dovra", "Gossel", "Velkor", "Hanrik"};

void SeasonClearState(void)
{
    seasonCharacter = -1;
    seasonRace = seasonRowCount = seasonRowKept = 0;
    memset(seasonRows, 0, sizeof(seasonRows));
}

int SeasonCharacterOfValue(const char *value)
{
    if (!value)
        return -1;
    // A digit counts only when it stands alone: "3" gives 3, while "12" falls through to the names
    // and ends at -1.
    if (value[0] >= '0' && value[0] <= '5' && value[1] == 0)
        return value[0] - '0';
    for (int c = 0; c < CHARACTERS; c++)
        if (strcasecmp(value, characterNames[c]) == 0)
            return c;
    return -1;
}

int ReadSeasonSetting(char *why, int whyBytes)
{
    const char *value = PlatSetting("SEASON");
    if (!value)
        return 0;
    if (SeasonCharacterOfValue(value) >= 0)
        return 1;
    if (why && whyBytes > 0)
        snprintf(why, (size_t)whyBytes, "expected a character, 0 to 5 or a name (Pell, Rilla, Dovra, Gossel, Velkor, Hanrik)");
    return -1;
}

int SeasonActive(void) { return seasonCharacter >= 0; }

int SeasonRowCount(void) { return seasonRowCount; }

const SeasonRow *SeasonRowAt(int n) { return n >= 0 && n < seasonRowCount ? &seasonRows[n] : nullptr; }

const char *SeasonEndingName(int ending)
{
    static const char *const names[SEASON_ENDINGS] = {"unfinished", "finished",  "timed-out", "left-behind",
                                                      "time-limit", "disqualified", "beaten"};
    return ending >= 0 && ending < SEASON_ENDINGS ? names[ending] : "?";
}

static void StartSeasonRace(void)
{
    DebugPrintf("season: challenge %d of %s\n", seasonRace, characterNames[seasonCharacter]);
    PlayerCharacters[0] = seasonCharacter;
    seasonRowKept = 0;
    StartChallengeWithoutPress(CharacterChallengeTable(seasonCharacter), seasonRace);
}

int SeasonBegin(void)
{
    // Clearing first leaves the season inactive when the setting is missing or bad, and puts
    // seasonRace at 0 for the start.
    SeasonClearState();
    if (ReadSeasonSetting(nullptr, 0) != 1)
        return 0;
    seasonCharacter = SeasonCharacterOfValue(PlatSetting("SEASON"));
    ResetChallengeProgress();
    StartSeasonRace();
    return 1;
}

void SeasonTakeSeat(void)
{
    if (Ants[0].inVehicle)
        Vehicles[0].aiDriver.enabled = 1;
    else
        Ants[0].aiDriver.enabled = 1;
}

static int CharacterOfRacer(int racer)
{
    // The model's index modulo CHARACTERS gives the character, so with six characters index 8 is
    // character 2; a pointer outside AntModels counts as character 0.
    const AntModel *model = Ants[racer].model;
    if (model >= AntModels && model < AntModels + ANT_MODELS)
        return (int)(model - AntModels) % CHARACTERS;
    return 0;
}

// How racer 0's race ended, from its track states as the end rules left them.
static int EndingOfRace(int type)
{
    const TrackState *kart = &Vehicles[0].trackState, *ant = &Ants[0].trackState;
    const TrackState *own = Ants[0].inVehicle ? kart : ant;
    // In type 36 a finished kart record is a real finish, while a finished ant record alone means
    // the time limit ended the race, so the kart is asked first.
    if (type == 36)
        return kart->finished ? SEASON_FINISHED : ant->finished ? SEASON_TIME_LIMIT : SEASON_UNFINISHED;
    // In type 57 racer 0 still being out is a defeat only if racer 1's ant record has finished;
    // once racer 0 has finished, the common checks below decide.
    if (type == 57 && !ant->finished)
        return Ants[1].trackState.finished ? SEASON_BEATEN : SEASON_UNFINISHED;
    if (!own->finished)
        return SEASON_UNFINISHED;
    if (type == 76 && own->finishTime == RACE_NO_TIME)
        return SEASON_DISQUALIFIED;
    // A finish time of RACE_TIME_OUT has two causes, told apart by the race time: at or past the
    // limit racer 0 timed out, below it racer 0 was left behind.
    if (own->finishTime == RACE_TIME_OUT)
        return own->raceTime >= RACE_TIME_OUT ? SEASON_TIMED_OUT : SEASON_LEFT_BEHIND;
    return SEASON_FINISHED;
}

static void KeepRow(void)
{
    // SeasonUpdate comes here on each frame the result stands, so the flag holds the race to one
    // row; the count check guards the end of seasonRows.
    if (seasonRowKept || seasonRowCount >= CHALLENGE_TABLE_SIZE)
        return;
    seasonRowKept = 1;
    const ChallengeRecord *record = &CharacterChallengeTable(seasonCharacter)[seasonRace];
    SeasonRow *row = &seasonRows[seasonRowCount++];
    int type = record->gameType;
    row->index = seasonRace;
    row->course = record->course;
    row->route = record->route;
    row->gameType = type;
    row->racers = RacerCount;
    row->laps = record->laps;
    row->ending = EndingOfRace(type);
    row->winner = -1;
    // Stops at the first racer in place 1; with nobody placed the winner stays -1, and PrintTable
    // then shows a dash for the name.
    for (int i = 0; i < RacersInRace() && row->winner < 0; i++)
        if (FinishingPosition(i) == 1)
            row->winner = i;
    row->winnerCharacter = row->winner >= 0 ? CharacterOfRacer(row->winner) : -1;
    row->place = FinishingPosition(0);
    const TrackState *own = Ants[0].inVehicle ? &Vehicles[0].trackState : &Ants[0].trackState;
    if (type == 36 && !own->finished)
        own = &Ants[0].trackState;   // the time limit finishes the ant's record
    row->lapsDone = own->laps;
    row->time = own->finished ? own->finishTime : own->raceTime;
    if (type == 76 && row->ending == SEASON_FINISHED)
        row->time = own->raceTime;   // the slalom scores its running time
    row->missed = type == 76 ? SlalomGetGatesMissed() : 0;
    row->collected = type == 36 ? CollectCount() : 0;
    row->collectTotal = type == 36 ? CollectTotal() : 0;
    row->points = PointsAwarded;
    DebugPrintf("season: challenge %d %s, %d points\n", seasonRace, SeasonEndingName(row->ending), row->points);
}

static const char *KindOfType(int type)
{
    switch (type) {
    case 10: return "kart-time-trial";
    case 11: return "kart-race";
    case 30: return "flying-time-trial";
    case 31: return "flying-race";
    case 36: return "collect";
    case 50: return "on-foot-time-trial";
    case 51: return "on-foot-race";
    case 70: return "dark-time-trial";
    case 71: return "dark-on-foot-race";
    case 76: return "slalom";
    case 57: return "grand-finale";
    default: return "other";
    }
}

static void PrintTable(void)
{
    int c = seasonCharacter;
    printf("season of %s (character %d): %d challenges\n", characterNames[c], c, seasonRowCount);
    // The column widths repeat those of the row format below; change them together or the table
    // goes out of line.
    printf("%2s %6s %5s %4s %-18s %6s %4s %-12s %6s %-7s %5s %4s %10s %8s %10s %6s %9s %6s %7s\n", "#", "course",
           "route", "type", "kind", "racers", "laps", "ending", "winner", "as", "place", "done", "time", "seconds",
           "target", "missed", "collected", "points", "total");
    int total = 0;
    for (int n = 0; n < seasonRowCount; n++) {
        const SeasonRow *row = &seasonRows[n];
        const ChallengeRecord *record = &CharacterChallengeTable(c)[row->index];
        total += row->points;
        char collected[24] = "-";
        if (row->gameType == 36)
            snprintf(collected, sizeof(collected), "%d/%d", row->collected, row->collectTotal);
        printf("%2d %6d %5d %4d %-18s %6d %4d %-12s %6d %-7s %5d %4d %10u %8.2f %10d %6d %9s %6d %7d\n", row->index,
               row->course, row->route, row->gameType, KindOfType(row->gameType), row->racers, row->laps,
               SeasonEndingName(row->ending), row->winner,
               row->winner >= 0 ? characterNames[row->winnerCharacter] : "-", row->place, row->lapsDone, row->time,
               (double)row->time / CLOCK_TICKS_PER_SECOND, record->targetTime, row->missed, collected, row->points, total);
    }
    printf("season total %d points, ranking points %d, rank %d\n", total, RankingPoints[c], PlayerRank);
    fflush(stdout);
}

void SeasonUpdate(void)
{
    // While a challenge is pending seasonRowKept is already cleared, so a RaceOver still set from
    // the old race would be kept again under the new number.
    if (!SeasonActive() || !RaceOver || ChallengePending)
        return;
    KeepRow();
    // The row is kept at once, but the next load waits until the result has stood for more than
    // 5000 ticks and no menu is open.
    if (RaceOverTime <= RESULT_STANDS_TICKS || MenuState != 0)
        return;
    seasonRace++;
    if (seasonRace < CharacterChallengeCount[seasonCharacter]) {
        StartSeasonRace();
        return;
    }
    PrintTable();
    // PrintTable needs the character, so it is cleared only afterwards; clearing it stops later
    // frames from printing the table again.
    seasonCharacter = -1;
    RequestQuit();
}
