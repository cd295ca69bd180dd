// kitanim.cpp -- animations and Animation chunks, with a table of keyframe
// schemes (only the standard one here).
#include "kitanim.h"

#include <string.h>

enum { kitSTDKEYFRAMESTREAMSIZE = 36 };

// The standard scheme reads and writes its keyframes with the stream bounded
// by the chunk.
static RwBool StdKeyFramesRead(RwStream *stream, RpHAnimAnimation *animation)
{
    RpHAnimStdKeyFrame *frames = (RpHAnimStdKeyFrame *)animation->pFrames;
    RwInt32 count = animation->numFrames;
    const RwUInt8 *src = stream->data + stream->position;
    for (RwInt32 i = 0; i < count; i++, src += kitSTDKEYFRAMESTREAMSIZE) {
        RwReal v[8];
        RwInt32 link;
        memcpy(v, src, sizeof(v));
        memcpy(&link, src + 32, 4);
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
