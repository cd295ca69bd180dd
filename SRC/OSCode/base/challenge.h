// challenge.h -- the challenge record and the one being raced: the table in
// use and the index of the challenge in it. The front end owns the tables and
// sets these; the computer drivers and the sound read them.
#ifndef CHALLENGE_H
#define CHALLENGE_H

#include <stdint.h>

enum { CHALLENGE_TABLE_SIZE = 16 };

// A computer driver's personality for one grid slot.
struct ChallengeRacerEntry {
    int32_t traits[5];         // only the low byte is used; 128 is neutral
    int32_t progressRules[5];
    uint8_t itemChances[6];
    uint8_t pad[2];
};

// One challenge (500 bytes in the tables; the progress fields are saved).
struct ChallengeRecord {
    uint8_t reserved0;
    uint8_t course;
    uint8_t route;
    uint8_t gameType;
    uint8_t laps;
    uint8_t opponents;         // racers = opponents + 1
    uint8_t finaleVariant;     // 0..5 in the grand finale, 255 elsewhere
    uint8_t reserved1[7];
    uint8_t allowedVehicles[8];
    uint8_t slotVehicles[8];   // vehicle type of each grid slot; 255 the starting item's
    uint8_t slotRacers[8];     // character model racing in each grid slot
    uint8_t reserved2[2];
    uint8_t beaten;
    uint8_t reserved3[3];
    int32_t targetTime;        // clock ticks, 0 none
    float targetValue;
    int32_t targetCount;
    int32_t maxPoints, minPoints;
    int32_t reserved4[2];
    int32_t pointsWon;
    int32_t bestTime;
    int32_t bestPosition;
    float bestValue;
    int32_t bestCount;
    int32_t rankToEnter;
    int32_t nameText;
    int32_t descriptionTexts[3];
    uint8_t colour[4];
    ChallengeRacerEntry racerEntries[8];
};
static_assert(sizeof(ChallengeRecord) == 500, "challenge record layout");

// The table in use (null until the presentation's state is first cleared) and
// the challenge raced from it.
extern ChallengeRecord *CurrentChallengeTable;
extern int32_t CurrentChallengeIndex;

#endif
