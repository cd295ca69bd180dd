// antai.h -- the computer drivers of ants on foot: the normal control's
// driver (race and recovery) and the simple control's, both filling the
// ant's driver record each step; and the test track's two timed demo
// scripts, which drive racer 0 through a timetable while the camera and the
// character cycle.
#ifndef ANTAI_H
#define ANTAI_H

struct AIDriverState;
struct Ant;

enum { ANT_AI_SIMPLE_RACE = 1, ANT_AI_RACE = 2, ANT_AI_RECOVER = 3 };

void AntAIUpdate(Ant *ant);
void AntAIUpdateSimple(Ant *ant);
void AntAICheckState(Ant *ant);
void AntAIDispatch(Ant *ant);
void AntAIDispatchSimple(Ant *ant);
void AntAISetSimpleState(Ant *ant);
void AntAIRace(Ant *ant);
void AntAIRaceSimple(Ant *ant);
void AntAIButtons(Ant *ant);
void AntAISetTarget(Ant *ant);
void AntAISetTargetSimple(Ant *ant);
void AntAISteer(AIDriverState *ai, Ant *ant);
void AntAISteerSimple(AIDriverState *ai, Ant *ant);
void AntAIRecover(Ant *ant);
void AntAIResetRacer(Ant *ant);

void AntDemoScriptA(void);
void AntDemoScriptB(void);

#endif
