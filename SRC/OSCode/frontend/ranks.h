// ranks.h -- the world rank of a number of ranking points (lower is better:
// 10,000,000 with none, 1 from 1,000,000), and the points of the last race.
#ifndef RANKS_H
#define RANKS_H

#include <stdint.h>

enum { RANK_UNRANKED = 10000000 };

extern int32_t PointsAwarded;   // the points the last race won (0 until its scoring)

int32_t RankForPoints(int32_t points);

#endif
