// stream_helpers.h -- byte buffers for the stream tests: writing through a
// memory stream, reading chunks back, building and patching chunks by hand;
// the fixture of tests that need the sample dictionary.
#ifndef STREAM_HELPERS_H
#define STREAM_HELPERS_H

#include "kitsample.h"
#include "kitstream.h"
#include "kittexdict.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <vector>

typedef std::vector<uint8_t> Bytes;

template <typename Fn> Bytes WriteBytes(Fn fn)
{
    RwMemory memory = {nullptr, 0};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    bool ok = stream && fn(stream);
    RwStreamClose(stream, &memory);
    Bytes bytes(memory.start, memory.start + memory.length);
    RwFree(memory.start);
    return ok ? bytes : Bytes();
}

// A read stream over bytes, closed when it goes.
struct ReadStream {
    Bytes bytes;             // a copy: the stream may outlive a temporary
    RwMemory memory;
    RwStream *stream;
    explicit ReadStream(const Bytes &from) : bytes(from)
    {
        memory.start = (RwUInt8 *)bytes.data();
        memory.length = (RwUInt32)bytes.size();
        stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    }
    ~ReadStream() { RwStreamClose(stream, nullptr); }
};

// Finds the chunk and runs the reader on it; null when the chunk is not found.
template <typename T, typename Fn> T *ReadChunk(const Bytes &bytes, RwUInt32 type, Fn read)
{
    ReadStream r(bytes);
    if (!RwStreamFindChunk(r.stream, type, nullptr, nullptr))
        return nullptr;
    return read(r.stream);
}

inline void Put32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}
inline void Put16(Bytes &b, uint16_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void PutF(Bytes &b, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(b, v);
}
inline void PutBytes(Bytes &b, const Bytes &more) { b.insert(b.end(), more.begin(), more.end()); }
// A chunk: header (with the stamp for 0x33002 unless given) and body.
inline Bytes Chunk(uint32_t type, const Bytes &body, uint32_t stamp = 0x0C02FFFF)
{
    Bytes b;
    Put32(b, type);
    Put32(b, (uint32_t)body.size());
    Put32(b, stamp);
    PutBytes(b, body);
    return b;
}
inline Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes b;
    for (uint32_t w : words)
        Put32(b, w);
    return b;
}
inline uint32_t Get32(const Bytes &b, size_t at)
{
    uint32_t v;
    memcpy(&v, b.data() + at, 4);
    return v;
}
inline void Set32(Bytes &b, size_t at, uint32_t v) { memcpy(b.data() + at, &v, 4); }
// Offset of the nth header (from 0) of a chunk type written by our writers, or -1.
inline long FindHeader(const Bytes &b, uint32_t type, int nth = 0)
{
    for (size_t at = 0; at + 12 <= b.size(); at++)
        if (Get32(b, at) == type && Get32(b, at + 8) == 0x0C02FFFF && Get32(b, at + 4) <= b.size() - at - 12 &&
            nth-- == 0)
            return (long)at;
    return -1;
}

// Tests whose materials name textures: the sample dictionary is the current one.
struct SampleDictionaryTest : ::testing::Test {
    RwTexDictionary *dict = nullptr;
    void SetUp() override
    {
        dict = KitSampleTexDictionary();
        RwTexDictionarySetCurrent(dict);
    }
    void TearDown() override
    {
        RwTexDictionarySetCurrent(nullptr);
        RwTexDictionaryDestroy(dict);
    }
};

#endif
