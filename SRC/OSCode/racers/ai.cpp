// ai.cpp -- the computer drivers' frame entry and the pieces every driver
// shares: the lap lines ahead, the control copies and the course hook.
#include "ai.h"

#include "antai.h"
#include "grid.h"
#include "racers.h"
#include "views.h"

#include "course/course.h"
#include "course/laps.h"
#include "shell/gamestate.h"
#include "shell/input.h"
#include "shell/misc.h"

#include <string.h>

enum { CAMERA_MODE_FIXED_DEBUG = 6 };

void AISetUpCourse(Course *) {}
void AIResetVehicle(int, int) {}
void AIResetAnt(int, int) {}

void AIFollowLapLines(AIDriverState *ai, const TrackState *track)
{
    int32_t node = track->currentPolygon;
    ai->lookAhead[0] = (uint8_t)node;
    if (ai->listSwitched == 0) {
        if (IsNodeInLapList(node, 0))
            ai->lapList = 0;
    } else {
        // the branches are numbered after the main line's first run
        int32_t mainEnd = CurrentCourse->lapLists[1];
        if (ai->lookAhead[0] > mainEnd && IsNodeInLapList(node, ai->lapList))
            ai->listSwitched = 0;
    }
    if (IsNodeInLapList(node, ai->lapList)) {
        for (int k = 1; k < 8; k++)
            ai->lookAhead[k] = (uint8_t)NextNodeInLapList(ai->lookAhead[k - 1], ai->lapList);
        return;
    }
    int count = CurrentCourse->lapListCount;
    int holding = -1;
    for (int n = 0; n < count; n++) {
        int list = (ai->lapList + n) % count;
        if (IsNodeInLapList(node, list)) {
            holding = list;
            break;
        }
    }
    for (int k = 1; k < 8; k++)
        ai->lookAhead[k] = holding < 0 ? 0 : (uint8_t)NextNodeInLapList(ai->lookAhead[k - 1], holding);
}

static int CameraInDebugMode(void) { return Views[0].mode == CAMERA_MODE_FIXED_DEBUG; }

void AIApplyControls(const AIDriverState *ai, int racer)
{
    if (CameraInDebugMode() || racer < 0 || racer >= CONTROL_RECORD_COUNT)
        return;
    ControlRecord *c = &ControlRecords[racer];
    c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
    if (RaceCountdownTicks != 0)
        return;
    c->accelerate = ai->accelerate;
    c->brake = ai->brake;
    c->right = ai->right;
    c->left = ai->left;
    c->up = ai->up;
    c->down = ai->down;
    c->secondAction = ai->secondAction;
    c->fire = ai->fire;
}

void AIClearControls(AIDriverState *ai)
{
    ai->left = ai->right = ai->accelerate = ai->brake = ai->up = ai->down = ai->fire = ai->secondAction = 0;
}

void AIClearRacerControls(int racer)
{
    if (CameraInDebugMode() || racer < 0 || racer >= CONTROL_RECORD_COUNT)
        return;
    ControlRecord *c = &ControlRecords[racer];
    c->reverseCamera = c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
    c->secondAction = 0;
}

void RunCourseAI(Course *course, AIDriverState *, const RwMatrix *, const TrackState *)
{
    int id = course ? course->courseId : 0;
    if (id < 1 || id > 34 || id == 10 || id == 32)
        DebugPrintf("NO COURSE SPECIFIC AI ROUTINES FOR COURSE NUMBER %d\n", id);
    // the gorge's and the dung course's own routines come with their scripts
}

void AIUpdateAll(void)
{
    if (CurrentCourse->courseId == 1) {
        if (GameType >= 50 && GameType <= 69)
            AntDemoScriptA();
        else if (GameType >= 70 && GameType <= 89)
            AntDemoScriptB();
        return;
    }
    int racers = RacersInRace();
    for (int i = 0; i < racers; i++) {
        Ant *ant = &Ants[i];
        if (ant->inVehicle)
            continue;   // the kart drivers come later
        if (ant->aiDriver.enabled) {
            if (ant->mode == 1) {
                AntAIUpdateSimple(ant);
                AIApplyControls(&ant->aiDriver, i);
            } else {
                AntAIUpdate(ant);
            }
        }
        if (RacersFrozen && ant->aiDriver.enabled) {
            ControlRecord *c = &ControlRecords[i];
            c->left = c->right = c->accelerate = c->brake = c->fire = c->up = c->down = 0;
        }
    }
}
