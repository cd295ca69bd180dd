// kitanim.cpp -- animations and Animation chunks, with a table of keyframe
// schemes (only the standard one here).
#include "kitanim.h"

#include <math.h>
#include <string.h>

// Builds animations in memory, moves them to and from Animation chunks, and computes poses from
// standard keyframes. A row of keyFrameSchemes, found by typeID, gives the sizes and the read and
// write functions, so the chunk code handles the five-word header and leaves the keyframes to the
// scheme. RpHAnimAnimationStreamRead checks that the keyframes fit in the stream before it
// allocates them and calls the reader. For poses, interpolating and blending share
// StdKeyFrameBetween, and RpHAnimStdKeyFrameToMatrix divides out whatever length the resulting
// quaternion has.
enum { kitSTDKEYFRAMESTREAMSIZE = 36 };

// The standard scheme reads and writes its keyframes with the stream bounded
// by the chunk.
static RwBool StdKeyFramesRead(RwStream *stream, RpHAnimAnimation *animation)
{
    RpHAnimStdKeyFrame *frames = (RpHAnimStdKeyFrame *)animation->pFrames;
    RwInt32 count = animation->numFrames;
    // Reads straight from the stream's memory with no bounds test of its own:
    // RpHAnimAnimationStreamRead must have checked that count * 36 bytes are there.
    const RwUInt8 *src = stream->data + stream->position;
    for (RwInt32 i = 0; i < count; i++, src += kitSTDKEYFRAMESTREAMSIZE) {
        RwReal v[8];
        RwInt32 link;
        memcpy(v, src, sizeof(v));
        memcpy(&link, src + 32, 4);
        // A link is a byte offset into the streamed keyframes, so it must be a multiple of 36
        // inside the set: with 10 keyframes, 72 means keyframe 2, while 70 and 360 are refused.
        if (link < 0 || link % kitSTDKEYFRAMESTREAMSIZE || link / kitSTDKEYFRAMESTREAMSIZE >= count) {
            RwStreamError("animation: keyframe %d links to byte %d of %d keyframes", (int)i, (int)link, (int)count);
            return FALSE;
        }
        frames[i].time = v[0];
        frames[i].q = {{v[1], v[2], v[3]}, v[4]};
        frames[i].t = {v[5], v[6], v[7]};
        frames[i].prevFrame = &frames[link / kitSTDKEYFRAMESTREAMSIZE];
    }
    stream->position += (size_t)count * kitSTDKEYFRAMESTREAMSIZE;
    return TRUE;
}

static RwBool StdKeyFramesWrite(RwStream *stream, const RpHAnimAnimation *animation)
{
    const RpHAnimStdKeyFrame *frames = (const RpHAnimStdKeyFrame *)animation->pFrames;
    for (RwInt32 i = 0; i < animation->numFrames; i++) {
        const RpHAnimStdKeyFrame &f = frames[i];
        RwReal v[8] = {f.time, f.q.imag.x, f.q.imag.y, f.q.imag.z, f.q.real, f.t.x, f.t.y, f.t.z};
        // The pointer difference counts keyframes, then becomes a stream offset: a prevFrame at
        // index 2 is written as 72. It must point into this same array. Null is written as 0,
        // which reads back as a link to the first keyframe.
        RwInt32 link = f.prevFrame ? (RwInt32)(f.prevFrame - frames) * kitSTDKEYFRAMESTREAMSIZE : 0;
        if (!RwStreamWrite(stream, v, sizeof(v)) || !RwStreamWrite(stream, &link, 4))
            return FALSE;
    }
    return TRUE;
}

struct KeyFrameScheme {
    RwInt32 typeID;
    size_t frameSize;        // in memory
    RwInt32 streamSize;      // in the stream
    RwBool (*read)(RwStream *stream, RpHAnimAnimation *animation);
    RwBool (*write)(RwStream *stream, const RpHAnimAnimation *animation);
};

// A new keyframe type needs a row here. Its streamSize must match what its read function consumes,
// since the fit check is made with it.
static const KeyFrameScheme keyFrameSchemes[] = {
    {rpHANIMSTDKEYFRAMETYPEID, sizeof(RpHAnimStdKeyFrame), kitSTDKEYFRAMESTREAMSIZE, StdKeyFramesRead, StdKeyFramesWrite},
};

static const KeyFrameScheme *FindScheme(RwInt32 typeID)
{
    for (const KeyFrameScheme &s : keyFrameSchemes)
        if (s.typeID == typeID)
            return &s;
    return nullptr;
}

RpHAnimAnimation *RpHAnimAnimationCreate(RwInt32 typeID, RwInt32 numFrames, RwInt32 flags, RwReal duration)
{
    const KeyFrameScheme *scheme = FindScheme(typeID);
    if (!scheme || numFrames < 0 || numFrames > (1 << 24))
        return nullptr;
    RpHAnimAnimation *animation = (RpHAnimAnimation *)RwCalloc(1, sizeof(RpHAnimAnimation));
    // At least one keyframe is allocated, so an empty animation still has a pFrames and null can
    // only mean that memory ran out.
    void *frames = RwCalloc((size_t)(numFrames ? numFrames : 1), scheme->frameSize);
    if (!animation || !frames) {
        RwFree(animation);
        RwFree(frames);
        return nullptr;
    }
    animation->typeID = typeID;
    animation->numFrames = numFrames;
    animation->flags = flags;
    animation->duration = duration;
    animation->pFrames = frames;
    return animation;
}

RwBool RpHAnimAnimationDestroy(RpHAnimAnimation *animation)
{
    if (!animation)
        return FALSE;
    RwFree(animation->pFrames);
    RwFree(animation);
    return TRUE;
}

RpHAnimAnimation *RpHAnimAnimationStreamRead(RwStream *stream)
{
    size_t outer = KitStreamEnter(stream);
    RwInt32 h[5];
    RpHAnimAnimation *animation = nullptr;
    const KeyFrameScheme *scheme = nullptr;
    // The order of the tests matters: the scheme must be found before its streamSize is used, and
    // a negative count is caught before the cast to uint64_t would make it huge.
    if (!KitStreamReadExact(stream, h, sizeof(h), "animation"))
        ;
    else if (h[0] != rpHANIMSTREAMCURRENTVERSION)
        RwStreamError("animation: version 0x%X refused", (unsigned)h[0]);
    else if (!(scheme = FindScheme(h[1])))
        RwStreamError("animation: keyframe type %d not registered", (int)h[1]);
    else if (h[2] < 0 || !KitStreamFits(stream, (uint64_t)h[2], (uint64_t)scheme->streamSize, "animation keyframes"))
        RwStreamError("animation: %d keyframes refused", (int)h[2]);
    else {
        RwReal duration;
        memcpy(&duration, &h[4], 4);
        animation = RpHAnimAnimationCreate(h[1], h[2], h[3], duration);
        if (animation && !scheme->read(stream, animation)) {
            RpHAnimAnimationDestroy(animation);
            animation = nullptr;
        }
    }
    KitStreamLeave(stream, outer, animation != nullptr);
    return animation;
}

const RpHAnimAnimation *RpHAnimAnimationStreamWrite(const RpHAnimAnimation *animation, RwStream *stream)
{
    const KeyFrameScheme *scheme = animation ? FindScheme(animation->typeID) : nullptr;
    if (!scheme || !stream)
        return nullptr;
    RwInt32 h[5] = {rpHANIMSTREAMCURRENTVERSION, animation->typeID, animation->numFrames, animation->flags, 0};
    memcpy(&h[4], &animation->duration, 4);
    size_t chunk = KitStreamBeginChunk(stream, rwID_HANIMANIMATION);
    RwBool ok = RwStreamWrite(stream, h, sizeof(h)) && scheme->write(stream, animation) && KitStreamEndChunk(stream, chunk);
    return ok ? animation : nullptr;
}

RwMatrix *RpHAnimStdKeyFrameToMatrix(RwMatrix *matrix, const RpHAnimStdKeyFrame *keyFrame)
{
    RwReal x = keyFrame->q.imag.x, y = keyFrame->q.imag.y, z = keyFrame->q.imag.z, w = keyFrame->q.real;
    RwReal norm = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets a quaternion of other than unit length still give a pure
    // rotation, and a zero one gives none. For imag (0, 0, 1) and real 1, norm is 2 and s is 1, so
    // right becomes {0, 1, 0}: a quarter turn about z.
    RwReal s = norm > 0.0f ? 2.0f / norm : 0.0f;
    RwMatrixSetIdentity(matrix);
    // each row is the image of a unit axis under the rotation
    matrix->right = {1.0f - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)};
    matrix->up = {s * (x * y - w * z), 1.0f - s * (x * x + z * z), s * (y * z + w * x)};
    matrix->at = {s * (x * z + w * y), s * (y * z - w * x), 1.0f - s * (x * x + y * y)};
    matrix->pos = keyFrame->t;
    matrix->flags = rwMATRIXTYPEORTHONORMAL;
    return matrix;
}

// The keyframe a fraction f of the way from a to b, stamped with time.
static RpHAnimStdKeyFrame *StdKeyFrameBetween(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                              const RpHAnimStdKeyFrame *b, RwReal f, RwReal time)
{
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    RwReal qa[4] = {a->q.imag.x, a->q.imag.y, a->q.imag.z, a->q.real};
    RwReal qb[4] = {b->q.imag.x, b->q.imag.y, b->q.imag.z, b->q.real};
    RwReal cosom = qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3];
    if (cosom < 0.0f) {   // the shorter way round
        cosom = -cosom;
        for (RwReal &v : qb)
            v = -v;
    }
    RwReal wa = 1.0f - f, wb = f;
    // Nearly equal rotations keep the linear weights, because sinom would be a divisor close to 0;
    // a cosom rounded above 1 also stays away from acosf. For rotations 90 degrees apart cosom is
    // 0.7071, and halfway both weights are 0.3827 / 0.7071 = 0.5412.
    if (cosom < 0.9999f) {
        RwReal omega = acosf(cosom), sinom = sinf(omega);
        wa = sinf((1.0f - f) * omega) / sinom;
        wb = sinf(f * omega) / sinom;
    }
    // Built in a local first, so out may be a or b itself.
    RpHAnimStdKeyFrame r;
    r.prevFrame = nullptr;
    r.time = time;
    r.q = {{wa * qa[0] + wb * qb[0], wa * qa[1] + wb * qb[1], wa * qa[2] + wb * qb[2]}, wa * qa[3] + wb * qb[3]};
    r.t = {a->t.x + (b->t.x - a->t.x) * f, a->t.y + (b->t.y - a->t.y) * f, a->t.z + (b->t.z - a->t.z) * f};
    *out = r;
    return out;
}

RpHAnimStdKeyFrame *RpHAnimStdKeyFrameInterpolate(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                                  const RpHAnimStdKeyFrame *b, RwReal time)
{
    // Keyframes at 2 and 4 with time 2.5 give a fraction of 0.25. Equal or reversed times give 0,
    // which is a's pose, instead of a division by zero. The result is stamped with time even when
    // that lies outside a..b.
    RwReal span = b->time - a->time;
    return StdKeyFrameBetween(out, a, b, span > 0.0f ? (time - a->time) / span : 0.0f, time);
}

RpHAnimStdKeyFrame *RpHAnimStdKeyFrameBlend(RpHAnimStdKeyFrame *out, const RpHAnimStdKeyFrame *a,
                                            const RpHAnimStdKeyFrame *b, RwReal alpha)
{
    return StdKeyFrameBetween(out, a, b, alpha, a->time);
}
