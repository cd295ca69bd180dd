// challengetables.cpp -- the rows of the built-in challenge tables and
// their filling. A row gives a record's columns; the reserved bytes, the
// colour and the computer drivers' personalities are the same in every
// record.
#include "challengetables.h"

#include <string.h>

// Expands compact rows of constants into full challenge records and keeps them in writable global
// tables, one per character plus one for demos and one for multiplayer. ChallengeTablesFill runs
// the path: each row list goes to FillTable, which clears the destination table and has
// FillChallenge expand one row into one record. The tables hold zeros until the first fill, so it
// has to run before a record is read, and a later fill discards what was written into them since.
// FillDemoChallenge uses the same expansion for a single record in the caller's buffer. The two
// index helpers turn out-of-range numbers into usable ones.
ChallengeRecord CharacterChallengeTables[CHARACTERS][CHALLENGE_TABLE_SIZE];
ChallengeRecord DemoChallengeTable[CHALLENGE_TABLE_SIZE];
ChallengeRecord MultiplayerChallengeTable[CHALLENGE_TABLE_SIZE];
// These counts are kept by hand and must match the lengths of the six row arrays below, in the
// same character order. FillTable takes its length from the array, so a row added to gosselRows
// would be filled but this entry would still say 10.
const int32_t CharacterChallengeCount[CHARACTERS] = {8, 9, 9, 10, 10, 10};

// A record of a built-in table: the columns of the table rows, with the
// reserved bytes and the demo drivers' personalities every record carries.
struct ChallengeRow {
    // The rows are positional initialisers, so unused columns are still written out: leaving one
    // out would shift each later value into the wrong field. In the character tables the finale
    // variant is 0 to 5 in the last row and 255 elsewhere.
    uint8_t course, route, gameType, laps, opponents, finaleVariant;
    uint8_t allowed[8];        // 255 empty
    uint8_t vehicles[8];
    // The position in the string is the grid slot and the digit is the racer. It must hold eight
    // digits, because FillChallenge reads eight characters without looking for the end of the
    // string.
    const char *racers;        // eight digits
    int32_t targetTime, targetCount, maxPoints, minPoints, rankToEnter;
    // The first entry becomes the name and the next three the description. An entry of -1 is
    // copied through unchanged, so readers of the record have to expect it.
    int32_t texts[4];
    // One row sets this, the fifth multiplayer row with 22.5; the others pass 0.
    float targetValue;
};

// A progress rule: kind, from and to (percent of the race), value.
#define RULE(kind, from, to, value) (int32_t)((uint32_t)(kind) | (uint32_t)(from) << 8 | (uint32_t)(to) << 16 | (uint32_t)(value) << 24)

// The computer drivers of the grid slots: traits (carefulness, aggression,
// line across the road, how far ahead they aim, steering), then the progress
// rules (253 the chance of taking a branch, 1..249 catching up or holding
// back by that many percent, 255 a speed cap), then the item chances. Slot 0
// is neutral; the others differ so branches are taken and items used.
static const ChallengeRacerEntry demoDrivers[8] = {
    {{128, 128, 128, 128, 128}, {0}, {0}, {0}},
    {{120, 150, 110, 140, 140}, {RULE(253, 0, 100, 100), RULE(10, 0, 100, 30)}, {200, 100, 60, 30, 200, 120}, {0}},
    {{140, 110, 150, 120, 120}, {RULE(253, 0, 100, 25)}, {100, 50, 100, 50, 80, 160}, {0}},
    {{128, 180, 128, 110, 150}, {RULE(253, 0, 50, 100), RULE(255, 75, 100, 101)}, {255, 255, 128, 128, 255, 255}, {0}},
    {{150, 100, 118, 150, 128}, {RULE(8, 10, 90, 20)}, {60, 30, 30, 10, 120, 60}, {0}},
    {{110, 140, 138, 128, 160}, {RULE(253, 0, 100, 60)}, {150, 150, 150, 150, 150, 150}, {0}},
    {{135, 120, 128, 135, 135}, {RULE(253, 50, 100, 100)}, {30, 30, 30, 30, 30, 30}, {0}},
    {{128, 160, 122, 128, 128}, {RULE(5, 0, 100, 10)}, {90, 90, 90, 90, 90, 90}, {0}},
};

// Overwrites the whole record, progress included, so it must not be used on a record whose results
// are still wanted. Fields without a line here end up zero through the clear at the top, which is
// why the clear comes before the assignments.
static void FillChallenge(ChallengeRecord *r, const ChallengeRow &row)
{
    memset(r, 0, sizeof(*r));
    r->course = row.course;
    r->route = row.route;
    r->gameType = row.gameType;
    r->laps = row.laps;
    r->opponents = row.opponents;
    r->finaleVariant = row.finaleVariant;
    // These bytes are 255 in a built record, so they have to be set after the clear.
    memset(r->reserved1, 255, sizeof(r->reserved1));
    // The literal 8 is the length of both row arrays and has to change with them. Entries of 255
    // are copied as they are.
    memcpy(r->allowedVehicles, row.allowed, 8);
    memcpy(r->slotVehicles, row.vehicles, 8);
    // Subtracting the character '0' turns each digit into its number: "05342167" puts racer 0 in
    // slot 0, racer 5 in slot 1 and racer 3 in slot 2.
    for (int k = 0; k < 8; k++)
        r->slotRacers[k] = (uint8_t)(row.racers[k] - '0');
    // Just the first byte is set here; any others in the array keep the zero from the clear.
    r->reserved2[0] = 255;
    r->targetTime = row.targetTime;
    r->targetValue = row.targetValue;
    r->targetCount = row.targetCount;
    r->maxPoints = row.maxPoints;
    r->minPoints = row.minPoints;
    r->rankToEnter = row.rankToEnter;
    // The four texts are split one and three: {268, 269, 411, -1} gives nameText 268 and the
    // descriptions 269, 411 and -1.
    r->nameText = row.texts[0];
    for (int k = 0; k < 3; k++)
        r->descriptionTexts[k] = row.texts[k + 1];
    static const uint8_t colour[4] = {0xE0, 0x40, 0xFF, 0xFF};
    memcpy(r->colour, colour, 4);
    // The size comes from the source array, so racerEntries must have room for eight entries. The
    // rules inside are packed words: RULE(10, 0, 100, 30) holds 10 in the low byte, then 0, 100
    // and 30, which makes 0x1E64000A.
    memcpy(r->racerEntries, demoDrivers, sizeof(demoDrivers));
}

// Columns: course, route, type, laps, opponents, finale variant, vehicles
// a player may choose, vehicle per slot (N: the starting item's), racer per
// slot, target time (ticks), target count, most and least points, rank to
// enter, name and description texts, target value.
enum { N = 255 };
// A row's position is its record's index, so inserting or moving a row shifts the records after
// it. In this table the rank to enter falls from row to row or stays equal: a player of rank 4000
// meets the first five rows, down to 100000, but not the sixth, which asks for 3000.
static const ChallengeRow pellRows[] = {
    {6, 0, 11, 3, 3, N, {4, N, N, N, N, N, N, N}, {4, 21, 18, 5, 26, 26, 26, 26}, "03124567", 0, 0, 1000, 0, 10000000, {268, 269, 411, -1}, 0},
    {3, 0, 11, 3, 4, N, {4, N, N, N, N, N, N, N}, {4, 21, 18, 5, 22, 26, 26, 26}, "03214567", 0, 0, 1000, 0, 10000000, {270, 271, 550, -1}, 0},
    {8, 3, 51, 3, 4, N, {4, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "03124567", 0, 0, 10000, 0, 5000000, {272, 576, 574, -1}, 0},
    {28, 1, 71, 1, 4, N, {0, N, N, N, N, N, N, N}, {3, 2, 19, 23, 24, 26, 26, 26}, "05342167", 0, 0, 100000, 0, 750000, {274, 275, 553, -1}, 0},
    {5, 0, 11, 3, 5, N, {7, 7, N, N, N, N, N, N}, {7, 7, 7, 7, 7, 7, 26, 26}, "03124567", 0, 0, 300000, 0, 100000, {276, 277, 411, -1}, 0},
    {2, 3, 31, 3, 3, N, {11, N, N, N, N, N, N, N}, {11, 11, 11, 11, 26, 26, 26, 26}, "03124567", 0, 0, 250000, 0, 3000, {278, 279, 411, -1}, 0},
    {4, 0, 11, 3, 5, N, {4, N, N, N, N, N, N, N}, {4, 18, 21, 5, 22, 4, 26, 26}, "03124567", 0, 0, 250000, 0, 500, {280, 281, 411, -1}, 0},
    {34, 0, 57, 1, 1, 0, {4, 3, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "04123567", 0, 0, 100000, 0, 5, {282, 403, 283, 393}, 0},
};
// In the six character tables a row with one opponent fills all four texts, while a row with any
// other number of opponents leaves the last one at -1.
static const ChallengeRow rillaRows[] = {
    {8, 2, 50, 3, 1, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "10324567", 285000000, 0, 500, 0, 10000000, {284, 406, 285, 408}, 0},
    {24, 0, 11, 3, 3, N, {6, N, N, N, N, N, N, N}, {5, 4, 21, 18, 26, 26, 26, 26}, "10324567", 0, 0, 3000, 0, 10000000, {286, 287, 411, -1}, 0},
    {7, 3, 30, 1, 1, N, {0, N, N, N, N, N, N, N}, {11, 11, 26, 26, 26, 26, 26, 26}, "10532467", 114000000, 0, 20000, 0, 2000000, {288, 396, 289, 410}, 0},
    {19, 0, 11, 3, 3, N, {4, N, N, N, N, N, N, N}, {5, 4, 21, 18, 26, 26, 26, 26}, "10324567", 0, 0, 100000, 0, 600000, {290, 291, 411, -1}, 0},
    {29, 2, 76, 1, 0, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "13024567", 336000000, 0, 200000, 0, 50000, {292, 505, 500, -1}, 0},
    {2, 1, 11, 3, 3, N, {4, N, N, N, N, N, N, N}, {5, 4, 21, 18, 26, 26, 26, 26}, "10324567", 0, 0, 300000, 0, 3000, {293, 294, 411, -1}, 0},
    {12, 0, 51, 3, 4, N, {4, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "13024567", 0, 0, 150000, 0, 200, {295, 296, -1, -1}, 0},
    {5, 1, 11, 3, 5, N, {0, N, N, N, N, N, N, N}, {8, 6, 8, 6, 8, 6, 26, 26}, "13024567", 0, 0, 150000, 0, 50, {297, 298, 411, -1}, 0},
    {34, 0, 57, 1, 1, 1, {4, 3, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "10423567", 0, 0, 100000, 0, 5, {299, 403, 300, 393}, 0},
};
// Slot 0 of each row names the table's own character: the racer strings here start with 2, this
// list being entry 2 of characterRows. The other five character lists follow the same pattern with
// their own index.
static const ChallengeRow dovraRows[] = {
    {13, 0, 11, 3, 5, N, {0, N, N, N, N, N, N, N}, {17, 1, 10, 3, 16, 1, 26, 26}, "23014567", 0, 0, 500, 0, 10000000, {301, 302, 411, -1}, 0},
    {33, 0, 10, 3, 1, N, {0, N, N, N, N, N, N, N}, {17, 17, 26, 26, 26, 26, 26, 26}, "21304567", 318000000, 0, 3000, 0, 10000000, {303, 404, 304, 407}, 0},
    {11, 0, 51, 3, 5, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "21034567", 0, 0, 20000, 0, 2000000, {305, 306, 411, -1}, 0},
    {27, 1, 76, 1, 0, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "21304567", 495000000, 0, 100000, 0, 600000, {307, 505, 400, -1}, 0},
    {26, 0, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {17, 1, 10, 16, 26, 26, 26, 26}, "21304567", 0, 0, 200000, 0, 50000, {308, 309, 411, -1}, 0},
    {4, 1, 10, 3, 1, N, {0, N, N, N, N, N, N, N}, {17, 17, 26, 26, 26, 26, 26, 26}, "21304567", 148500000, 0, 300000, 0, 3000, {310, 404, 311, 397}, 0},
    {14, 0, 51, 3, 5, N, {2, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "21043567", 90750000, 0, 150000, 0, 200, {312, 313, 411, -1}, 0},
    {9, 3, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {17, 1, 10, 16, 26, 26, 26, 26}, "23014567", 0, 0, 150000, 0, 50, {314, 315, 411, -1}, 0},
    {34, 0, 57, 1, 1, 2, {4, 3, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "21034567", 0, 0, 100000, 0, 5, {316, 403, 317, 393}, 0},
};
static const ChallengeRow gosselRows[] = {
    {15, 1, 10, 3, 1, N, {8, N, N, N, N, N, N, N}, {16, 16, 26, 26, 26, 26, 26, 26}, "34012567", 210750000, 0, 200, 0, 10000000, {337, 404, 338, 407}, 0},
    {12, 2, 51, 3, 5, N, {16, N, N, N, N, N, N, N}, {N, 16, 16, 16, 16, 26, 26, 26}, "31024567", 0, 0, 200, 0, 100000000, {339, 340, -1, -1}, 0},
    {33, 2, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {16, 1, 16, 17, 26, 26, 26, 26}, "34021567", 0, 0, 1000, 0, 5000000, {341, 342, 411, -1}, 0},
    {28, 0, 76, 1, 0, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "35024167", 336000000, 0, 2000, 0, 3000000, {343, 505, 500, -1}, 0},
    {13, 2, 10, 1, 1, N, {0, N, N, N, N, N, N, N}, {16, 16, 26, 26, 26, 26, 26, 26}, "34502167", 108000000, 0, 30000, 0, 1000000, {344, 404, 345, 407}, 0},
    {29, 1, 71, 1, 5, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "34125067", 90750000, 0, 200000, 0, 600000, {346, 347, 402, -1}, 0},
    {17, 1, 51, 3, 5, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "31024567", 0, 0, 300000, 0, 30000, {348, 349, 411, -1}, 0},
    {11, 1, 51, 3, 5, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "31024567", 0, 0, 200000, 0, 1000, {350, 351, 411, -1}, 0},
    {2, 2, 31, 3, 3, N, {0, N, N, N, N, N, N, N}, {11, 12, 11, 12, 26, 26, 26, 26}, "35024167", 0, 0, 200000, 0, 50, {352, 353, 411, -1}, 0},
    {34, 0, 57, 1, 1, 3, {16, 17, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "32104567", 0, 0, 100000, 0, 5, {354, 403, 355, 393}, 0},
};
// The finale variant cannot be worked out from the table's index: the last row here has variant 5
// in list 4, and hanrikRows has variant 4 in list 5.
static const ChallengeRow velkorRows[] = {
    {4, 1, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {19, 24, 3, 20, 26, 26, 26, 26}, "43021567", 0, 0, 200, 0, 10000000, {356, 357, 411, -1}, 0},
    {9, 2, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {19, 24, 3, 20, 26, 26, 26, 26}, "41023567", 0, 0, 200, 0, 10000000, {358, 359, 411, -1}, 0},
    {8, 2, 51, 3, 5, N, {4, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "43120567", 0, 0, 1000, 0, 5000000, {360, 361, 411, -1}, 0},
    {27, 0, 76, 1, 0, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "43105267", 645000000, 0, 2000, 0, 3000000, {362, 363, 500, -1}, 0},
    {15, 2, 31, 3, 3, N, {12, N, N, N, N, N, N, N}, {12, 11, 11, 11, 26, 26, 26, 26}, "43015267", 0, 0, 30000, 0, 1000000, {364, 365, 411, -1}, 0},
    {17, 0, 51, 3, 5, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "40321567", 0, 0, 200000, 0, 600000, {366, 367, 411, -1}, 0},
    {2, 0, 10, 1, 1, N, {0, N, N, N, N, N, N, N}, {19, 19, 26, 26, 26, 26, 26, 26}, "43102567", 63750000, 0, 300000, 0, 30000, {368, 404, 369, 407}, 0},
    {33, 3, 11, 3, 4, N, {0, N, N, N, N, N, N, N}, {19, 24, 3, 20, 2, 26, 26, 26}, "43021567", 0, 0, 200000, 0, 1000, {370, 371, 411, -1}, 0},
    {13, 1, 11, 3, 5, N, {0, N, N, N, N, N, N, N}, {19, 2, 20, 3, 24, 3, 26, 26}, "43021567", 0, 0, 200000, 0, 50, {372, 373, -1, -1}, 0},
    {34, 0, 57, 1, 1, 5, {4, 3, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "45023167", 0, 0, 100000, 0, 5, {374, 403, 375, 393}, 0},
};
// The fifth row is the one row in this file with a target count, 200.
static const ChallengeRow hanrikRows[] = {
    {15, 0, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {3, 2, 19, 23, 26, 26, 26, 26}, "53024167", 0, 0, 200, 0, 10000000, {318, 530, 411, -1}, 0},
    {11, 0, 50, 1, 1, N, {0, N, N, N, N, N, N, N}, {26, 26, 26, 26, 26, 26, 26, 26}, "50324167", 123000000, 0, 200, 0, 10000000, {320, 406, 321, 408}, 0},
    {29, 0, 71, 1, 5, N, {0, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "53420167", 514770000, 0, 1000, 0, 5000000, {322, 323, 402, -1}, 0},
    {9, 1, 11, 3, 3, N, {0, N, N, N, N, N, N, N}, {3, 2, 19, 23, 26, 26, 26, 26}, "53024167", 0, 0, 2000, 0, 3000000, {324, 325, 411, -1}, 0},
    {31, 1, 36, 1, 0, N, {0, N, N, N, N, N, N, N}, {11, 26, 26, 26, 26, 26, 26, 26}, "53024167", 360000000, 200, 30000, 0, 1000000, {326, 395, 504, -1}, 0},
    {12, 1, 51, 3, 5, N, {4, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "53024167", 0, 0, 200000, 0, 600000, {327, 328, -1, -1}, 0},
    {27, 2, 71, 1, 5, N, {4, N, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "50312467", 0, 0, 300000, 0, 30000, {329, 330, 402, -1}, 0},
    {5, 3, 11, 3, 4, N, {0, N, N, N, N, N, N, N}, {7, 7, 7, 7, 7, 26, 26, 26}, "53420167", 0, 0, 200000, 0, 1000, {331, 332, 411, -1}, 0},
    {22, 0, 10, 3, 1, N, {4, N, N, N, N, N, N, N}, {3, 3, 26, 26, 26, 26, 26, 26}, "50432167", 154500000, 0, 200000, 0, 50, {333, 404, 334, 407}, 0},
    {34, 0, 57, 1, 1, 4, {4, 3, N, N, N, N, N, N}, {N, 26, 26, 26, 26, 26, 26, 26}, "53423167", 0, 0, 100000, 0, 10, {335, 403, 336, 393}, 0},
};
// The number of rows must stay equal to DEMO_CHALLENGES, since FillDemoChallenge checks its index
// against that constant and not against the array.
static const ChallengeRow demoRows[] = {
    {3, 0, 28, 3, 4, N, {21, N, N, N, N, N, N, N}, {21, 21, 18, 5, 22, 21, 18, 4}, "02314567", 0, 0, 0, 0, 10000000, {270, -1, -1, -1}, 0},
    {12, 0, 68, 3, 4, N, {4, N, N, N, N, N, N, N}, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 0, 0, 0, 0, 10000000, {-1, -1, -1, -1}, 0},
    {6, 0, 28, 3, 4, N, {21, N, N, N, N, N, N, N}, {4, 21, 18, 5, 22, 21, 18, 4}, "02314567", 0, 0, 0, 0, 10000000, {270, -1, -1, -1}, 0},
    {27, 0, 88, 1, 3, N, {0, N, N, N, N, N, N, N}, {17, 3, 3, 3, 3, 3, 3, 3}, "03214567", 1020750000, 0, 0, 0, 10000000, {-1, -1, -1, -1}, 0},
    {15, 2, 48, 1, 3, N, {0, N, N, N, N, N, N, N}, {11, 12, 11, 12, 11, 12, 11, 12}, "03524167", 360000000, 0, 0, 0, 10000000, {-1, -1, -1, -1}, 0},
};
// The order matters twice: ChallengeTablesFill picks some of these records by index, and the name
// texts skip a number, 386 at index 10 being followed by 388 at index 11. Names therefore cannot
// be computed from the index.
static const ChallengeRow multiplayerRows[] = {
    {6, 0, 29, 5, 0, N, {4, N, N, N, N, N, N, N}, {4, 4, 4, 4, 4, 4, 4, 4}, "03124567", 90750000, 0, 50, 25, 10000000, {376, -1, -1, -1}, 0},
    {8, 3, 69, 3, 0, N, {4, 3, N, N, N, N, N, N}, {N, N, N, N, N, 1, 1, 1}, "03124567", 120750000, 0, 400, 0, 10000000, {377, -1, -1, -1}, 0},
    {15, 2, 49, 3, 0, N, {12, N, N, N, N, N, N, N}, {12, 11, 12, 11, 1, 1, 1, 1}, "13024567", 0, 0, 400, 0, 10000000, {378, -1, -1, -1}, 0},
    {27, 2, 89, 1, 0, N, {0, N, N, N, N, N, N, N}, {N, 1, 1, 1, 1, 1, 1, 1}, "13024567", 0, 0, 400, 0, 10000000, {379, -1, -1, -1}, 0},
    {5, 1, 29, 3, 1, N, {7, N, N, N, N, N, N, N}, {7, 7, 7, 7, 1, 1, 1, 1}, "03124567", 0, 0, 60000, 0, 10000000, {380, -1, -1, -1}, 22.5f},
    {12, 0, 69, 3, 0, N, {4, 3, N, N, N, N, N, N}, {16, 16, 16, 16, 16, 16, 16, 16}, "03124567", 90750000, 0, 50, 0, 10000000, {381, -1, -1, -1}, 0},
    {21, 0, 29, 3, 0, N, {1, 2, N, N, N, N, N, N}, {16, 16, 16, 16, 16, 16, 16, 16}, "13024567", 0, 0, 1000, 0, 10000000, {382, -1, -1, -1}, 0},
    {20, 0, 29, 5, 0, N, {6, 8, N, N, N, N, N, N}, {1, 1, 1, 1, 1, 1, 1, 1}, "13024567", 0, 0, 200, 0, 10000000, {383, -1, -1, -1}, 0},
    {8, 2, 69, 3, 0, N, {6, N, N, N, N, N, N, N}, {N, 6, 1, 1, 1, 1, 1, 1}, "13024567", 90750000, 0, 50, 0, 10000000, {384, -1, -1, -1}, 0},
    {11, 0, 69, 3, 0, N, {7, N, N, N, N, N, N, N}, {1, 17, 10, 16, 1, 1, 1, 1}, "03124567", 90750000, 0, 50, 25, 10000000, {385, -1, -1, -1}, 0},
    {9, 3, 29, 4, 0, N, {7, N, N, N, N, N, N, N}, {1, 17, 10, 16, 1, 1, 1, 1}, "13024567", 90750000, 0, 50, 0, 10000000, {386, -1, -1, -1}, 0},
    {2, 2, 49, 3, 0, N, {0, N, N, N, N, N, N, N}, {12, 11, 12, 11, 1, 1, 1, 1}, "13024567", 90750000, 0, 50, 0, 10000000, {388, -1, -1, -1}, 0},
    {14, 0, 69, 3, 0, N, {0, N, N, N, N, N, N, N}, {N, 1, 1, 1, 1, 1, 1, 1}, "13024567", 90750000, 0, 50, 0, 10000000, {389, -1, -1, -1}, 0},
    {17, 0, 69, 3, 0, N, {0, N, N, N, N, N, N, N}, {N, 1, 1, 1, 1, 1, 1, 1}, "13024567", 90750000, 0, 50, 0, 10000000, {390, -1, -1, -1}, 0},
    {29, 1, 89, 1, 0, N, {0, N, N, N, N, N, N, N}, {N, 1, 1, 1, 1, 1, 1, 1}, "13024567", 0, 0, 1000, 0, 10000000, {391, -1, -1, -1}, 0},
    {15, 0, 29, 3, 0, N, {0, N, N, N, N, N, N, N}, {19, 19, 19, 19, 1, 1, 1, 1}, "13024567", 0, 0, 1000, 0, 10000000, {392, -1, -1, -1}, 0},
};

// Pairs a row array with its length so that lists of different lengths can go through one
// function. The rows are borrowed from the static arrays, not copied.
struct RowSet {
    const ChallengeRow *rows;
    int count;
};
// Needs a real array: given a pointer, sizeof would measure the pointer and the count would be
// wrong.
#define ROWS(r) {r, (int)(sizeof(r) / sizeof(r[0]))}
// Indexed by character number. The same index selects the destination table in
// ChallengeTablesFill, so this order has to agree with CharacterChallengeCount.
static const RowSet characterRows[CHARACTERS] = {ROWS(pellRows), ROWS(rillaRows), ROWS(dovraRows),
                                                 ROWS(gosselRows), ROWS(velkorRows), ROWS(hanrikRows)};

// The pointer must be to a whole table, because all CHALLENGE_TABLE_SIZE records are cleared
// whatever the number of rows. With the eight rows of pellRows, records 0 to 7 are built and the
// rest stay zero.
static void FillTable(ChallengeRecord *table, RowSet set)
{
    // The size is spelled out because table is a pointer here, so sizeof(table) would not give the
    // array's size.
    memset(table, 0, sizeof(ChallengeRecord) * CHALLENGE_TABLE_SIZE);
    // The second test drops rows beyond the table's capacity instead of writing past its end.
    for (int i = 0; i < set.count && i < CHALLENGE_TABLE_SIZE; i++)
        FillChallenge(&table[i], set.rows[i]);
}

// Can be called again at any time to return to the built-in state, at the cost of the progress
// held in the tables.
void ChallengeTablesFill(void)
{
    for (int c = 0; c < CHARACTERS; c++)
        FillTable(CharacterChallengeTables[c], characterRows[c]);
    FillTable(DemoChallengeTable, ROWS(demoRows));
    FillTable(MultiplayerChallengeTable, ROWS(multiplayerRows));
    // a few multiplayer records carry two values in their spare words
    static const int carrying[] = {5, 8, 10, 11, 12, 13};
    // Has to follow the fill above, which leaves reserved4 zero. The list holds record indices, so
    // moving a multiplayer row means changing it too. The six chosen records are those with a
    // target time of 90750000 and least points of 0, and the two values lie below and above that
    // time.
    for (int k : carrying) {
        MultiplayerChallengeTable[k].reserved4[0] = 81000000;
        MultiplayerChallengeTable[k].reserved4[1] = 99750000;
    }
}

// Works from the constant rows and not from DemoChallengeTable, so changes made to that table do
// not show up here. An n of 4 gives the last row, while -1 or 5 gives row 0.
void FillDemoChallenge(ChallengeRecord *record, int n)
{
    FillChallenge(record, demoRows[n >= 0 && n < DEMO_CHALLENGES ? n : 0]);
}

// Returns the live table, not a copy: writes through the pointer change the game's records. A
// wrong number falls back to character 0 and not to the nearest one, so 6 gives table 0 and not
// table 5.
ChallengeRecord *CharacterChallengeTable(int character)
{
    return CharacterChallengeTables[character >= 0 && character < CHARACTERS ? character : 0];
}

// Goes to the nearest end: -3 gives 0 and 20 gives the last index. The limit is the table's
// capacity, not the records in use, so index 12 passes for a character with eight challenges and
// leads to a zero record.
int ChallengeIndexClamp(int index)
{
    return index < 0 ? 0 : (index >= CHALLENGE_TABLE_SIZE ? CHALLENGE_TABLE_SIZE - 1 : index);
}
