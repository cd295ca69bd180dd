// results.h -- the results page drawn over the finished race: the title and
// portrait panels, the points and the ranking ladder of a won challenge, the
// button legend and the table of the game type (finishing order, time trial
// with the slalom's penalties, collect count, the multiplayer order with its
// winner's title and the standings by points); and the orderings it draws from.
#ifndef RESULTS_H
#define RESULTS_H

#include <stdint.h>

enum {
    RESULTS_LADDER_ENTRIES = 30,
    RESULTS_REVEAL_FRAMES = 256,
    RESULTS_TIMED_OUT = 1617000000,   // the finish time of a racer that timed out
};

extern int32_t ResultsReveal;   // frames of a won challenge's page, 0..256

void DrawRaceResults(void);
void DrawPositionResults(int racer);
void DrawTimeTrialResults(int racer);
void DrawCollectResults(void);
void DrawVehicleMultiplayerResults(void);
void DrawOnFootMultiplayerResults(void);
void DrawMultiplayerStandings(void);

// Entry m = the rank of points + (m - 10) x 20, plus m - 10.
void ResultsLadder(int32_t points, int32_t ladder[RESULTS_LADDER_ENTRIES]);
// Where ladder entry m stands at a reveal: 1 with its y and alpha when shown.
int LadderEntryPlace(int m, int32_t reveal, int *y, int *alpha);
// The finishing order of a position race: rows[p] the racer in row p and
// places[p] its place 0..7, -1 for an empty row. Every finished racer has a
// row; equal times share a place, one row each, the higher racer index first.
void PositionResultRows(const int32_t finished[], const uint32_t times[], int count, int rows[8], int places[8]);
// The place 1..8 a position race's results show the racer at; 0 when it has no row.
int PositionResultPlace(int racer);
// The multiplayer order: equal times by descending racer index; the timed-out
// racers fill the empty rows in racer order (in index order when all timed out).
void MultiplayerResultRows(const int32_t finished[], const uint32_t times[], int count, int players, int rows[8]);
// The players 0..count-1 by points, more first, equal points in player order.
void StandingsOrder(const int32_t points[], int count, int order[4]);

#endif
