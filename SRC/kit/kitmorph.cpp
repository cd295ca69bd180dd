// kitmorph.cpp -- morph interpolators and their geometry block.
#include "kitmorph.h"
#include "kitgeometry.h"

RpGeometry *RpMorphGeometryCreateInterpolators(RpGeometry *geometry, RwInt32 count)
{
    if (!geometry || count < 0)
        return nullptr;
    RpMorphInterpolator *list = nullptr;
    if (count && !(list = (RpMorphInterpolator *)RwCalloc((size_t)count, sizeof(RpMorphInterpolator))))
        return nullptr;
    for (RwInt32 i = 0; i < count; i++)
        list[i].next = i;
    RwFree(geometry->interpolators);
    geometry->interpolators = list;
    geometry->numInterpolators = count;
    return geometry;
}

static RwBool InterpolatorValid(const RpGeometry *g, RwInt32 count, RwInt32 start, RwInt32 end, RwInt32 next)
{
    return start >= 0 && start < g->numMorphTargets && start <= 0x7FFF && end >= 0 && end < g->numMorphTargets &&
           end <= 0x7FFF && next >= 0 && next < count;
}

RpGeometry *RpMorphGeometrySetInterpolator(RpGeometry *geometry, RwInt32 index, RwInt32 startTarget,
                                           RwInt32 endTarget, RwReal time, RwInt32 next)
{
    if (!geometry || index < 0 || index >= geometry->numInterpolators ||
        !InterpolatorValid(geometry, geometry->numInterpolators, startTarget, endTarget, next))
        return nullptr;
    RpMorphInterpolator *m = &geometry->interpolators[index];
    m->startMorphTarget = (RwInt16)startTarget;
    m->endMorphTarget = (RwInt16)endTarget;
    m->time = time;
    m->next = next;
    return geometry;
}

struct MorphRecord {
    RwInt32 flags, start, end;
    RwReal time;
    RwInt32 next;
};
static_assert(sizeof(MorphRecord) == 20, "interpolator record is 20 bytes");

RwBool KitMorphGeometryRead(RwStream *stream, RwUInt32, void *object)
{
    RpGeometry *g = (RpGeometry *)object;
    RwInt32 count = 0;
    if (!KitStreamReadInt32(stream, &count, "morph interpolator count"))
        return FALSE;
    if (count < 0 || !KitStreamFits(stream, (uint64_t)count, sizeof(MorphRecord), "morph interpolators") ||
        !RpMorphGeometryCreateInterpolators(g, count))
        return FALSE;
    for (RwInt32 i = 0; i < count; i++) {
        MorphRecord r;
        if (!KitStreamReadExact(stream, &r, sizeof(r), "morph interpolator"))
            return FALSE;
        if (!InterpolatorValid(g, count, r.start, r.end, r.next)) {
            RwStreamError("morph interpolator %d: targets %d to %d of %d, next %d of %d refused", (int)i, (int)r.start,
                          (int)r.end, (int)g->numMorphTargets, (int)r.next, (int)count);
            return FALSE;
        }
        g->interpolators[i] = {r.flags, (RwInt16)r.start, (RwInt16)r.end, r.time, r.next};
    }
    return TRUE;
}

RwBool KitMorphGeometryWrite(RwStream *stream, const void *object)
{
    const RpGeometry *g = (const RpGeometry *)object;
    if (!g->numInterpolators)
        return TRUE;
    size_t chunk = KitStreamBeginChunk(stream, rpMORPHPLUGINID);
    RwBool ok = RwStreamWrite(stream, &g->numInterpolators, 4) != nullptr;
    for (RwInt32 i = 0; ok && i < g->numInterpolators; i++) {
        const RpMorphInterpolator &m = g->interpolators[i];
        MorphRecord r = {m.flags, m.startMorphTarget, m.endMorphTarget, m.time, m.next};
        ok = RwStreamWrite(stream, &r, sizeof(r)) != nullptr;
    }
    return ok && KitStreamEndChunk(stream, chunk);
}
