// kitmorph.cpp -- morph interpolators and their geometry block.
#include "kitmorph.h"
#include "kitclump.h"
#include "kitgeometry.h"

#include <math.h>

// The new list is allocated before the old one is freed, so a failure leaves the geometry
// unchanged. Atomics are not told: their stored index may now be out of range, which
// CurrentInterpolator copes with, but pointers into the old list are dead.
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

// Targets must exist in the geometry and also fit the 16-bit fields they are stored in, hence the
// 0x7FFF limit. A geometry without morph targets has no valid interpolator.
static RwBool InterpolatorValid(const RpGeometry *g, RwInt32 count, RwInt32 start, RwInt32 end, RwInt32 next)
{
    return start >= 0 && start < g->numMorphTargets && start <= 0x7FFF && end >= 0 && end < g->numMorphTargets &&
           end <= 0x7FFF && next >= 0 && next < count;
}

RpGeometry *RpMorphGeometrySetInterpolator(RpGeometry *geometry, RwInt32 index, RwInt32 startTarget,
                                           RwInt32 endTarget, RwReal time, RwInt32 next)
{
    // All arguments are checked before the first field is set, so a refused call changes nothing.
    // The interpolator's flags are not touched by this call.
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

// The atomic's current interpolator, or null when it has none (a state left
// out of range by new interpolators starts again at 0).
static RpMorphInterpolator *CurrentInterpolator(const RpAtomic *atomic)
{
    const RpGeometry *g = atomic ? atomic->geometry : nullptr;
    if (!g || g->numInterpolators <= 0)
        return nullptr;
    RwInt32 index = atomic->morph.currentInterpolator;
    // The stored index is not repaired here, only read as 0; the callers that change the state
    // write the corrected index back.
    return &g->interpolators[index >= 0 && index < g->numInterpolators ? index : 0];
}

RpAtomic *RpMorphAtomicSetCurrentInterpolator(RpAtomic *atomic, RwInt32 index)
{
    if (!atomic || !atomic->geometry || index < 0 || index >= atomic->geometry->numInterpolators)
        return nullptr;
    atomic->morph.currentInterpolator = index;
    atomic->morph.time = 0.0f;
    return atomic;
}

RwInt32 RpMorphAtomicGetCurrentInterpolator(const RpAtomic *atomic)
{
    const RpMorphInterpolator *m = CurrentInterpolator(atomic);
    // Taking the index from the pointer, not from the atomic, reports 0 for a stored index that is
    // out of range.
    return m ? (RwInt32)(m - atomic->geometry->interpolators) : 0;
}

RpAtomic *RpMorphAtomicSetTime(RpAtomic *atomic, RwReal time)
{
    const RpMorphInterpolator *m = CurrentInterpolator(atomic);
    if (!m)
        return nullptr;
    // Stores the index that the clamp below is based on, so that index and time belong together
    // even if the old index was out of range.
    atomic->morph.currentInterpolator = (RwInt32)(m - atomic->geometry->interpolators);
    atomic->morph.time = time < 0.0f ? 0.0f : (time > m->time ? m->time : time);
    return atomic;
}

RwReal RpMorphAtomicGetTime(const RpAtomic *atomic) { return atomic ? atomic->morph.time : 0.0f; }

// Example with two interpolators in a ring, 0 lasting 1 second and 1 lasting 2: from 0.5 in
// interpolator 0, a delta of 3 gives 3.5. Taking off 1 leaves 2.5 in interpolator 1, taking off 2
// leaves 0.5 in interpolator 0, and there it stops.
RpAtomic *RpMorphAtomicAddTime(RpAtomic *atomic, RwReal delta)
{
    RpMorphInterpolator *m = CurrentInterpolator(atomic);
    if (!m)
        return nullptr;
    const RpGeometry *g = atomic->geometry;
    RwReal time = atomic->morph.time + delta;
    time = time > 0.0f ? time : 0.0f;
    // past the end: on to the next. After one step per interpolator the chain
    // is in its loop, so whole loops can be dropped and one more round settles it.
    for (RwInt32 steps = 0; time > m->time; steps++) {
        // In the ring of 1 and 2 seconds, a total of 10 is down to 7 after two steps, back at
        // interpolator 0. The loop lasts 3, fmodf leaves 1, and the atomic ends in interpolator 0
        // at time 1. Without this a huge delta would walk round the ring once per loop.
        if (steps == g->numInterpolators) {
            RwReal loop = 0.0f;
            const RpMorphInterpolator *l = m;
            RwInt32 k = 0;
            // Adds up one round, starting and ending at m. Negative times count as 0, as they do
            // in the stepping below, and k bounds the walk.
            do {
                loop += l->time > 0.0f ? l->time : 0.0f;
                l = &g->interpolators[l->next];
            } while (l != m && ++k < g->numInterpolators);
            time = loop > 0.0f ? fmodf(time, loop) : 0.0f;
        } else if (steps > 2 * g->numInterpolators) {
            time = 0.0f;   // cannot happen with a real loop; never spin
            break;
        }
        // The remainder may already fit the current interpolator, in which case stepping on would
        // be wrong.
        if (time <= m->time)
            break;
        time -= m->time > 0.0f ? m->time : 0.0f;
        m = &g->interpolators[m->next];
    }
    atomic->morph.currentInterpolator = (RwInt32)(m - g->interpolators);
    atomic->morph.time = time;
    return atomic;
}

// The three outputs are set only when the result is TRUE. At 0.5 seconds into a 2 second
// interpolator alpha is 0.25; one with no length gives 0 instead of dividing by zero.
RwBool RpMorphAtomicGetBlend(const RpAtomic *atomic, RwInt32 *startTarget, RwInt32 *endTarget, RwReal *alpha)
{
    const RpMorphInterpolator *m = CurrentInterpolator(atomic);
    if (!m)
        return FALSE;
    *startTarget = m->startMorphTarget;
    *endTarget = m->endMorphTarget;
    *alpha = m->time > 0.0f ? atomic->morph.time / m->time : 0.0f;
    return TRUE;
}

// The form in the stream, where the targets take 32 bits each, unlike the 16-bit fields of
// RpMorphInterpolator. Records are read and written as raw memory, so field order and size must
// not change.
struct MorphRecord {
    RwInt32 flags, start, end;
    RwReal time;
    RwInt32 next;
};
static_assert(sizeof(MorphRecord) == 20, "interpolator record is 20 bytes");

// The morph targets must be known already, as each record is checked against their count. The old
// list is replaced before the records are read, so after a failure the geometry holds the new
// list, with the records not reached still zeroed and chained to themselves.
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
        // Must come before the casts to 16 bits: a target of 65536 would otherwise be cut down to
        // 0 and look valid.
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
    // No interpolators, no chunk; reading such a geometry back simply finds no block.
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
