// hud.cpp -- the race head-up display: the start countdown. Nothing is drawn yet.
#include "hud.h"
#include "menus.h"
#include "minimap.h"

#include "present.h"

#include "course/course.h"
#include "course/laps.h"
#include "racers/grid.h"
#include "base/racers.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/misc.h"

static int IsDemoType(int type) { return type == 28 || type == 48 || type == 68 || type == 88; }

// A start counter held up during the countdown: 1 to 1999 is a boost (and
// counts double), 0 nothing, above 2000 a stall; 2000 itself changes nothing.
static void RateStart(int32_t *counter, int32_t *result)
{
    if (*counter >= 1 && *counter <= 1999) {
        *result = 1;
        *counter *= 2;
    } else if (*counter == 0) {
        *result = 0;
    } else if (*counter > 2000) {
        *result = 2;
    }
}

void UpdateRaceCountdown(void)
{
    if (IsDemoType(GameType) && MenuState == 0) {
        RaceCountdownTicks = 0;
        InitiateSingleMultiOptionsMenu();
    }
    if (RaceCountdownTicks == 0) {
        if (RacersFrozen) {
            for (int i = 0; i < RACER_COUNT_MAX; i++) {
                RateStart(&Vehicles[i].startCounter, &Vehicles[i].startResult);
                RateStart(&Ants[i].startCounter, &Ants[i].startResult);
            }
            RacersFrozen = 0;
        }
        return;
    }
    RaceOverTime = 0;
    RacersFrozen = 1;
    for (int i = 0; i < RACER_COUNT_MAX; i++) {
        Vehicles[i].trackState.startTime = Ants[i].trackState.startTime = LastFrameTick;
        // the wheels' two counters that drive the start boost and the spin
        for (WheelRecord &wheel : Vehicles[i].wheels)
            wheel.lockCounter = wheel.spinRate = 0;
        ClearCarRaceState(&Ants[i]);
    }
    for (GhostSlot &slot : GhostSlots)
        slot.stepCount = 0;
    if (RaceCountdownTicks < 3000)
        RaceSoundState = 2;
    int32_t next = RaceCountdownTicks - FrameTime * 12 / 8;
    if (next < 0)
        next = 0;
    if (MenuState == 0)
        RaceCountdownTicks = next;
}

void DrawHud(void)
{
    if (Views[0].mode == 3 || Views[0].mode == 6 || EndGameActive)
        return;
    if (MainState == MAIN_RUNNING && SimulationRunning)
        UpdateRaceCountdown();
    if (MainState == MAIN_RUNNING && CurrentCourse && CurrentCourse->miniMapAvailable)
        DrawMinimap();
}
