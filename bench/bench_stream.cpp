// bench_stream.cpp -- the kit's readers against memcpy. Each data set (a
// 125,000-triangle clump as first written, without mesh lists, and written
// back with them; a 200,000-triangle world; a texture dictionary of sixteen
// mip-mapped textures) is read from memory, and the same bytes are copied with
// memcpy in the same run. A table at the end gives each reader's speed as a
// share of that copy, beside the share it should reach.
#include <benchmark/benchmark.h>

#include "kitsample.h"
#include "plat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

typedef void *(*ReadFn)(RwStream *stream);
typedef void (*DestroyFn)(void *object);

struct DataSet {
    const char *name;
    RwUInt32 chunk;          // the chunk the reader starts after
    ReadFn read;
    DestroyFn destroy;
    double bar;              // share of memcpy to reach
    RwMemory bytes;
    double readRate, copyRate;
};

static void *ReadClump(RwStream *s) { return RpClumpStreamRead(s); }
static void DestroyClump(void *o) { RpClumpDestroy((RpClump *)o); }
static void *ReadWorld(RwStream *s) { return RpWorldStreamRead(s); }
static void DestroyWorld(void *o) { RpWorldDestroy((RpWorld *)o); }
static void *ReadDictionary(RwStream *s) { return RwTexDictionaryStreamRead(s); }
static void DestroyDictionary(void *o) { RwTexDictionaryDestroy((RwTexDictionary *)o); }

static DataSet dataSets[] = {
    {"clump", rwID_CLUMP, ReadClump, DestroyClump, 0.20, {nullptr, 0}, 0, 0},
    {"clump+meshes", rwID_CLUMP, ReadClump, DestroyClump, 0.20, {nullptr, 0}, 0, 0},
    {"world", rwID_WORLD, ReadWorld, DestroyWorld, 0.20, {nullptr, 0}, 0, 0},
    {"texdict", rwID_TEXDICTIONARY, ReadDictionary, DestroyDictionary, 0.50, {nullptr, 0}, 0, 0},
};

// A terrain of (g + 1)^2 vertices with normals, prelit colours and one
// texture set, two triangles a cell in two materials: about numTriangles.
static RpGeometry *Terrain(RwInt32 numTriangles)
{
    RwInt32 g = 1;
    while (2 * (g + 1) * (g + 1) <= numTriangles)
        g++;
    RwInt32 cells = g;
    RpGeometry *geometry = RpGeometryCreate((g + 1) * (g + 1), 2 * cells * cells,
                                            rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYPRELIT |
                                                rpGEOMETRYTEXTURED | rpGEOMETRYLIGHT);
    if (!geometry)
        return nullptr;
    for (int m = 0; m < 2; m++) {
        RpMaterial *material = RpMaterialCreate();
        if (!material || !KitMaterialListAppend(&geometry->matList, material))
            abort();
        material->color = {(RwUInt8)(90 + 100 * m), 160, 60, 255};
        RpMaterialDestroy(material);
    }
    RpMorphTarget *target = &geometry->morphTarget[0];
    for (RwInt32 z = 0; z <= g; z++) {
        for (RwInt32 x = 0; x <= g; x++) {
            RwInt32 i = z * (g + 1) + x;
            target->verts[i] = {(RwReal)x, (RwReal)((x * 7 + z * 3) % 5) * 0.1f, (RwReal)z};
            target->normals[i] = {0.0f, 1.0f, 0.0f};
            geometry->preLitLum[i] = {(RwUInt8)(x * 3), (RwUInt8)(z * 3), 128, 255};
            geometry->texCoords[0][i] = {(RwReal)x / g, (RwReal)z / g};
        }
    }
    for (RwInt32 z = 0, t = 0; z < cells; z++) {
        for (RwInt32 x = 0; x < cells; x++) {
            RwUInt16 a = (RwUInt16)(z * (g + 1) + x), b = (RwUInt16)(a + 1), c = (RwUInt16)(a + g + 1),
                     d = (RwUInt16)(c + 1);
            RwInt16 m = (RwInt16)((x / 8 + z / 8) & 1);
            geometry->triangles[t++] = {{a, c, b}, m};
            geometry->triangles[t++] = {{b, c, d}, m};
        }
    }
    target->boundingSphere = {{g / 2.0f, 0.0f, g / 2.0f}, (RwReal)g};
    RpGeometryBuildMeshes(geometry);
    return geometry;
}

static RwMemory Write(RwUInt32 chunk, const void *object)
{
    RwMemory memory = {nullptr, 0};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    bool ok = false;
    if (chunk == rwID_CLUMP)
        ok = RpClumpStreamWrite((const RpClump *)object, stream) != nullptr;
    else if (chunk == rwID_WORLD)
        ok = RpWorldStreamWrite((const RpWorld *)object, stream) != nullptr;
    else
        ok = RwTexDictionaryStreamWrite((const RwTexDictionary *)object, stream) != nullptr;
    if (!RwStreamClose(stream, &memory) || !ok)
        abort();
    return memory;
}

static void MakeDataSets(void)
{
    RpGeometry *terrain = Terrain(125000);
    RpClump *clump = KitSampleSingleAtomicClump(terrain);
    RpGeometryDestroy(terrain);
    if (!clump)
        abort();
    // as first written: the geometry carries no mesh lists, the reader builds them
    KitStreamRegisterPlugin(kitOWNERGEOMETRY, rpMESHPLUGINID, KitMeshGeometryRead, nullptr);
    dataSets[0].bytes = Write(rwID_CLUMP, clump);
    KitStreamRegisterPlugin(kitOWNERGEOMETRY, rpMESHPLUGINID, KitMeshGeometryRead, KitMeshGeometryWrite);
    dataSets[1].bytes = Write(rwID_CLUMP, clump);
    RpClumpDestroy(clump);

    RpWorld *world = KitSampleWorld(200000);
    if (!world)
        abort();
    dataSets[2].bytes = Write(rwID_WORLD, world);
    RpWorldDestroy(world);

    RwTexDictionary *dict = RwTexDictionaryCreate();
    static const RwUInt32 formats[][2] = {{0x8500, 0}, {0x8200, 1}, {0x8500, 5}, {0xA500, 0}};
    for (int i = 0; i < 16; i++) {
        char name[16];
        snprintf(name, sizeof(name), "tex%02d", i);
        RwTexture *texture =
            KitSampleTexture(name, formats[i % 4][0], (RwInt32)formats[i % 4][1], 256, 256, 9);
        if (!texture)
            abort();
        RwTexDictionaryAddTexture(dict, texture);
    }
    dataSets[3].bytes = Write(rwID_TEXDICTIONARY, dict);
    RwTexDictionaryDestroy(dict);
}

static void BM_Read(benchmark::State &state, DataSet *set)
{
    RwStreamSetErrorEcho(FALSE);
    for (auto _ : state) {
        RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &set->bytes);
        void *object = RwStreamFindChunk(stream, set->chunk, nullptr, nullptr) ? set->read(stream) : nullptr;
        if (!object) {
            state.SkipWithError(RwStreamGetLastError());
            RwStreamClose(stream, nullptr);
            break;
        }
        benchmark::DoNotOptimize(object);
        set->destroy(object);
        RwStreamClose(stream, nullptr);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * set->bytes.length);
}

static void BM_Memcpy(benchmark::State &state, DataSet *set)
{
    RwUInt8 *copy = (RwUInt8 *)malloc(set->bytes.length);
    memset(copy, 1, set->bytes.length);
    for (auto _ : state) {
        memcpy(copy, set->bytes.start, set->bytes.length);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    free(copy);
    state.SetBytesProcessed((int64_t)state.iterations() * set->bytes.length);
}

// The console table, and each run's bytes per second kept for the summary
// (the median when the runs are repeated).
class ShareReporter : public benchmark::ConsoleReporter {
  public:
    explicit ShareReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end() ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            std::string name = run.run_name.str();
            for (DataSet &set : dataSets) {
                if (name == std::string(set.name) + "/read")
                    set.readRate = rate->second;
                else if (name == std::string(set.name) + "/memcpy")
                    set.copyRate = rate->second;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        FILE *out = stdout;
        int header = 0;
        for (const DataSet &set : dataSets) {
            if (!set.readRate || !set.copyRate)
                continue;
            if (!header++)   // no table when no reader ran against its copy
                fprintf(out, "\n%-14s %9s %10s %12s %8s %6s\n", "reader", "MB", "read MB/s", "memcpy MB/s", "share",
                        "bar");
            double share = set.readRate / set.copyRate;
            fprintf(out, "%-14s %9.2f %10.0f %12.0f %7.1f%% %5.0f%% %s\n", set.name, set.bytes.length / 1e6,
                    set.readRate / 1e6, set.copyRate / 1e6, 100 * share, 100 * set.bar,
                    share >= set.bar ? "reached" : "below");
        }
    }
};

// Whether the console is coloured, as --benchmark_color (or BENCHMARK_COLOR)
// asks: the library reads the flag only for the reporter it makes itself.
// "auto", the default, colours a terminal only; false, no, off, 0, f and n
// (in any case) turn colour off, anything else on. The last flag given wins.
static benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char **argv)
{
    static const char flag[] = "--benchmark_color=";
    const char *value = getenv("BENCHMARK_COLOR");
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], flag, sizeof flag - 1) == 0)
            value = argv[i] + sizeof flag - 1;
    int colour;
    if (!value || strcasecmp(value, "auto") == 0) {
        const char *term = getenv("TERM");
        colour = isatty(STDOUT_FILENO) && term && *term && strcmp(term, "dumb") != 0;
    } else {
        colour = *value != 0;
        for (const char *no : {"false", "no", "off", "0", "f", "n"})
            if (strcasecmp(value, no) == 0)
                colour = 0;
    }
    return colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

// The usage: the program's own line, then the library's options.
static void PrintUsage(void)
{
    printf("usage: tarnwick_bench [--benchmark_filter=REGEX] [--benchmark_OPTION=VALUE ...]\n"
           "  times the game's readers, course loads, races and drawing on generated data\n"
           "  -h, --help   show this and end\n");
    benchmark::PrintDefaultHelp();
}

int main(int argc, char **argv)
{
    // the library answers --help itself (with PrintUsage) but takes -h for
    // an unknown flag; anything it does not know is refused below
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-h") == 0) {
            PrintUsage();
            return 0;
        }
    const benchmark::ConsoleReporter::OutputOptions options = ConsoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv, PrintUsage);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PlatDebugQuiet(1);   // the game's debug lines stay out of the report
    MakeDataSets();
    for (DataSet &set : dataSets) {
        benchmark::RegisterBenchmark((std::string(set.name) + "/memcpy").c_str(), BM_Memcpy, &set)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(set.name) + "/read").c_str(), BM_Read, &set)
            ->Unit(benchmark::kMicrosecond);
    }
    ShareReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (DataSet &set : dataSets)
        RwFree(set.bytes.start);
    return 0;
}
