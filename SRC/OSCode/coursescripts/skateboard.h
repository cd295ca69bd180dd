// skateboard.h -- what the six skateboard course scripts share: the two
// ambient loops, the course tint with its flare mode, and the morph chains
// their creatures play (a table of blends set on a clump's first atomic).
#ifndef SKATEBOARD_H
#define SKATEBOARD_H

#include "scripthelpers.h"

struct Course;
struct RpAtomic;
struct RpClump;

// Course loops 12 and 13 at their fixed points while the race sound runs,
// else both out of hearing.
void SkateboardAmbientSounds(void);
// Tints the course's materials and sets the first view's flare mode.
void SkateboardTint(Course *course, int red, int green, int blue);
void SkateboardFlareMode(int mode);

// Chains count blends on the clump's first atomic (each to the next, the last
// back to the first) and starts at the first. Null when the clump, its atomic
// or its geometry is missing or the geometry lacks a target the table names.
RpAtomic *ClumpSetUpMorphChain(RpClump *clump, const MorphStep *steps, int count);
// Seconds of the atomic's current blend, 0 without one.
float MorphStepSeconds(const RpAtomic *atomic);

#endif
