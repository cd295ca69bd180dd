// scripthelpers.cpp -- shared course-script helpers.
#include "scripthelpers.h"

#include "kit.h"

// Keeps the distance of the first triangle the query reports and stops it.
static RpCollisionTriangle *FirstGroundCallback(RpIntersection *, RpWorldSector *, RpCollisionTriangle *, RwReal distance,
                                                void *data)
{
    *(float *)data = distance;
    return nullptr;
}

float FindGroundBelow(RpWorld *world, const RwV3d *point)
{
    if (!world || !point)
        return -1.0f;
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = *point;
    line.t.line.end = {point->x, point->y - 1.0f, point->z};
    float result = -1.0f;
    RpCollisionWorldForAllIntersections(world, &line, FirstGroundCallback, &result);
    return result >= 0.0f && result <= 1.0f ? result : -1.0f;
}
