// scripthelpers.h -- helpers that several course scripts and effects share.
#ifndef SCRIPTHELPERS_H
#define SCRIPTHELPERS_H

struct RpWorld;
struct RwV3d;

// The fraction 0..1 along a one-unit line straight down from the point at which
// the first collision triangle of the world lies, or -1 (also without a world).
float FindGroundBelow(RpWorld *world, const RwV3d *point);

#endif
