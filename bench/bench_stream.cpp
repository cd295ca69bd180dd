// bench_stream.cpp -- reading a large world and a large texture dictionary
// from memory, in bytes per second.
#include <benchmark/benchmark.h>

#include "kitsample.h"

#include <stdlib.h>

struct Buffer {
    RwMemory memory = {nullptr, 0};
};

template <typename Fn> static Buffer Write(Fn fn)
{
    Buffer b;
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &b.memory);
    if (!fn(stream))
        abort();
    RwStreamClose(stream, &b.memory);
    return b;
}

static const Buffer &WorldBytes()
{
    static Buffer b = Write([](RwStream *s) {
        RpWorld *world = KitSampleWorld(200000);
        bool ok = world && RpWorldStreamWrite(world, s);
        RpWorldDestroy(world);
        return ok;
    });
    return b;
}

static const Buffer &DictionaryBytes()
{
    static Buffer b = Write([](RwStream *s) {
        RwTexDictionary *dict = RwTexDictionaryCreate();
        static const RwUInt32 formats[][2] = {{0x8500, 0}, {0x8200, 1}, {0x8500, 5}, {0xA500, 0}};
        for (int i = 0; i < 16; i++) {
            char name[16];
            snprintf(name, sizeof(name), "tex%02d", i);
            RwTexDictionaryAddTexture(dict, KitSampleTexture(name, formats[i % 4][0], (RwInt32)formats[i % 4][1], 256, 256, 9));
        }
        bool ok = RwTexDictionaryStreamWrite(dict, s) != nullptr;
        RwTexDictionaryDestroy(dict);
        return ok;
    });
    return b;
}

static void BM_ReadWorld(benchmark::State &state)
{
    const Buffer &b = WorldBytes();
    RwStreamSetErrorEcho(FALSE);
    for (auto _ : state) {
        RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &b.memory);
        RpWorld *world = RwStreamFindChunk(stream, rwID_WORLD, nullptr, nullptr) ? RpWorldStreamRead(stream) : nullptr;
        if (!world)
            state.SkipWithError("world not read");
        benchmark::DoNotOptimize(world);
        RpWorldDestroy(world);
        RwStreamClose(stream, nullptr);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * b.memory.length);
}
BENCHMARK(BM_ReadWorld)->Unit(benchmark::kMillisecond);

static void BM_ReadTexDictionary(benchmark::State &state)
{
    const Buffer &b = DictionaryBytes();
    for (auto _ : state) {
        RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &b.memory);
        RwTexDictionary *dict =
            RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr) ? RwTexDictionaryStreamRead(stream) : nullptr;
        if (!dict)
            state.SkipWithError("dictionary not read");
        benchmark::DoNotOptimize(dict);
        RwTexDictionaryDestroy(dict);
        RwStreamClose(stream, nullptr);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * b.memory.length);
}
BENCHMARK(BM_ReadTexDictionary)->Unit(benchmark::kMillisecond);
