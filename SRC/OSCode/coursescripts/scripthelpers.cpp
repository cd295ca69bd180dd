// scripthelpers.cpp -- shared course-script helpers. The kit has no collision
// queries yet, so the ground probe finds nothing.
#include "scripthelpers.h"

float FindGroundBelow(RpWorld *world, const RwV3d *)
{
    if (!world)
        return -1.0f;
    return -1.0f;
}
