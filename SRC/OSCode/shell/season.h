// season.h -- the test setting TARNWICK_SEASON=CHARACTER: after the first load
// the game races every challenge of one character's table in turn, with the
// computer driving every seat (racer 0 too), keeps a row for each race (how
// it ended, its winner, racer 0's place and time, the points it gave), prints
// the table on standard output after the last race and quits.
#ifndef SEASON_H
#define SEASON_H

#include <stdint.h>

// How a race of the season ended, for racer 0.
enum SeasonEnding {
    SEASON_UNFINISHED,     // the race was declared over with racer 0 still out
    SEASON_FINISHED,       // racer 0 crossed the line (in the finale: first)
    SEASON_TIMED_OUT,      // racer 0's race time reached the time-out
    SEASON_LEFT_BEHIND,    // everybody else finished with racer 0 more than a lap behind
    SEASON_TIME_LIMIT,     // the collect race's time ran out
    SEASON_DISQUALIFIED,   // five slalom gates missed
    SEASON_BEATEN,         // the finale's opponent crossed the line first
    SEASON_ENDINGS
};

struct SeasonRow {
    int32_t index, course, route, gameType, racers, laps;
    int32_t ending;        // SeasonEnding
    int32_t winner;        // the racer placed first, -1 none
    int32_t winnerCharacter;
    int32_t place;         // racer 0's finishing position, 0 not finished
    int32_t lapsDone;      // racer 0's laps
    uint32_t time;         // racer 0's finish time (ticks), else its race time
    int32_t missed;        // slalom gates missed
    int32_t collected, collectTotal;
    int32_t points;        // PointsAwarded
};

// The character of a TARNWICK_SEASON value: 0..5 or a character's name in any
// case; -1 for anything else.
int SeasonCharacterOfValue(const char *value);
// TARNWICK_SEASON: 1 when it is set and good, 0 when it is not set, -1 when it
// is bad (the fault in why).
int ReadSeasonSetting(char *why, int whyBytes);
// At the first load: 1 when the setting asks for a season, which then begins
// (its first challenge's load is asked for); 0 otherwise.
int SeasonBegin(void);
int SeasonActive(void);
// The challenge of the season has just been set up: racer 0's computer
// driver takes its seat.
void SeasonTakeSeat(void);
// Each frame of a running race (after the end rules): a race just declared
// over has its row kept; once its result has stood as long as the game waits
// before a press is taken, the next challenge is loaded, or after the last
// one the table is printed and the game quits.
void SeasonUpdate(void);
// The rows kept so far.
int SeasonRowCount(void);
const SeasonRow *SeasonRowAt(int n);
// The word of an ending in the table.
const char *SeasonEndingName(int ending);
void SeasonClearState(void);

#endif
