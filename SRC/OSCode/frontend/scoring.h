// scoring.h -- ranking points and the scoring of a race: the rank table and
// the rank of a points total, the reset of every character's progress, the
// finishing place of a racer and the end-of-race scoring of the current
// challenge (points, result, beaten flag, best values, the ghost, unlocks).
#ifndef SCORING_H
#define SCORING_H

#include <stdint.h>

enum {
    RANK_PAIRS = 26,
    RANK_WORST = 10000000,
    TIME_NOT_FINISHED = 1617000000,   // a finish time at or past this is a time-out
    BEST_TIME_RESET = 1799970000,     // 599.99 s
    BEST_POSITION_RESET = 8,
    TICKS_PER_SECOND = 3000000,
};

// (points, rank) pairs, rising points, falling rank; -1 ends it.
extern const int32_t RankTable[RANK_PAIRS * 2 + 1];
extern int32_t PointsAwarded;        // points of the last race scored

// The world rank of a points total: 10,000,000 for 0 or less, 1 from
// 1,000,000, in between along the table's pairs.
int32_t RankForPoints(int32_t points);
// Every character's ranking points and every record's progress of the six
// character tables back to the start; PlayerRank to the worst rank.
void ResetChallengeProgress(void);
// 1-based place of racer n among the finished racers (ties share the better
// place; a time-out is last), 0 while n has not finished.
int FinishingPosition(int racer);
// The character of player 1: that of racer 0's model.
int PlayerOneCharacter(void);
// Scores the current challenge for racer 0. A racer 0 that did not finish
// has failed.
void ScoreChallenge(int racer);

#endif
