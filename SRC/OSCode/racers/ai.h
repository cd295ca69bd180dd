// ai.h -- the computer drivers: once per fixed step each enabled driver
// fills the virtual controls of its racer's driver record, which are copied
// into the racer's control record. Built so far: the frame entry for ants on
// foot (and the test track's demo scripts), following the lap lines, the
// control copies and the course-specific hook; the kart drivers, items and
// progress rules come later.
#ifndef AI_H
#define AI_H

struct AIDriverState;
struct Course;
struct RwMatrix;
struct TrackState;

void AIUpdateAll(void);
// Measures the route's lap lines for the drivers; nothing without an AI world.
void AISetUpCourse(Course *course);
void AIResetVehicle(int racer, int challengeIndex);
void AIResetAnt(int racer, int challengeIndex);
// lookAhead[0] = the current node, [1..7] the nodes after it along the lap list.
void AIFollowLapLines(AIDriverState *ai, const TrackState *track);
// The driver's controls into the racer's control record (cleared first; only
// cleared while the countdown runs).
void AIApplyControls(const AIDriverState *ai, int racer);
void AIClearControls(AIDriverState *ai);
void AIClearRacerControls(int racer);
// The course's own driver hook (none yet for any course).
void RunCourseAI(Course *course, AIDriverState *ai, const RwMatrix *pose, const TrackState *track);

#endif
