// raceend.h -- the rules that end a race: the time-outs, the collect time
// limit, the grand finale's line, the slalom, the position races that only
// racer 0 still runs, the multiplayer eliminations and points; and the
// attract demos' camera script.
#ifndef RACEEND_H
#define RACEEND_H

#include <stdint.h>

enum : uint32_t {
    RACE_TIME_OUT = 1617000000u,       // 8 min 59 s: a finish time this high is a time-out
    RACE_NO_TIME = 1799970000u,        // 599.99 s: the time of a disqualified slalom
};

// Once per frame while a race runs: ends the race by the first rules that say so.
void CheckRaceEnd(void);

#endif
