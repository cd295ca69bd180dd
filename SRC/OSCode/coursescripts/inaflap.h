// inaflap.h -- the inaflap course's script hooks and the bird both it and
// the treetops course run: one update at a perch, the wing beat and its wind.
#ifndef COURSESCRIPT_INAFLAP_H
#define COURSESCRIPT_INAFLAP_H

struct Course;
struct RpAtomic;
struct RwCamera;
struct RwFrame;
struct RwMatrix;

// The bird's states (creature slot 0's state byte).
enum {
    BIRD_WATCHING = 0,
    BIRD_SWOOP = 1,
    BIRD_FLAPPING = 3,
    BIRD_GOING = 5,
};

void InaflapCourseInit(Course *course);
void InaflapCourseUpdate(Course *course, int ticks);
void InaflapCourseRender(Course *course, RwCamera *camera);
void InaflapCourseDestroy(Course *course);

// Atomic callback: a looping chain of 0.15-second blends.
RpAtomic *InaflapMorphChain(RpAtomic *atomic, void *data);
// The clump's first atomic with its chain, or null with a log line naming who asked.
RpAtomic *InaflapChainFirstAtomic(Course *course, int clump, const char *who);
void InaflapUpdateBird(Course *course, int ticks, const float perch[3], float heading, float strength);
void InaflapFlapWings(Course *course, RwFrame *bird, int flapPhase, float heading, float strength);
// Dust and the push on the cars in front of the bird; the dust's speed.
float InaflapApplyWingWind(Course *course, const RwMatrix *bird, int flapPhase, float strength);

#endif
