// ranks.cpp -- ranking points to world ranks, by the rank table's steps.
#include "ranks.h"

// Turns ranking points into a world rank by interpolating in a straight line between table rows,
// and holds the points the last race won.
int32_t PointsAwarded;

// (points, rank) pairs, the ranks falling as the points rise.
static const int32_t rankTable[][2] = {
    {0, 10000000},    {50, 7500000},    {100, 6000000},   {200, 5000000},   {300, 4000000},  {400, 3000000},
    {500, 2000000},   {1000, 1000000},  {2000, 750000},   {3000, 600000},   {5000, 400000},  {10000, 100000},
    {20000, 50000},   {30000, 30000},   {50000, 10000},   {100000, 3000},   {150000, 2000},  {200000, 1000},
    {300000, 500},    {400000, 200},    {500000, 100},    {600000, 50},     {700000, 25},    {800000, 10},
    {900000, 5},      {1000000, 1},
};

// Finds the first row with at least this many points and interpolates from the row before it: 75
// lies halfway from 50 to 100 and gives 6,750,000. Zero or negative points are unranked; points
// above the last row give rank 1.
int32_t RankForPoints(int32_t points)
{
    const int pairs = (int)(sizeof(rankTable) / sizeof(rankTable[0]));
    int i = 0;
    while (i < pairs && rankTable[i][0] < points)
        i++;
    if (i == 0)
        return RANK_UNRANKED;
    if (i == pairs)
        return rankTable[pairs - 1][1];
    int64_t p0 = rankTable[i - 1][0], r0 = rankTable[i - 1][1], p1 = rankTable[i][0], r1 = rankTable[i][1];
    float f = (float)((int64_t)points - p0) / (float)(p1 - p0);
    return (int32_t)(r0 - (int64_t)((float)(r0 - r1) * f));
}
