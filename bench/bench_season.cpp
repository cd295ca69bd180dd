// bench_season.cpp -- a character's whole season as the test setting
// TARNWICK_SEASON races it: the real program, headless on the fixed clock,
// every challenge of the table raced by the computer in every seat, from
// start-up to the printed table. The argument is the character (0 to 5).
#include <benchmark/benchmark.h>

#include "benchroot.h"

#include <stdlib.h>

#include <string>

static void BM_Season(benchmark::State &state)
{
    const std::string &root = SampleRoot();
    std::string s = "-S" + root, t = "-T" + root + "/kivotexdic";
    std::string season = "TARNWICK_SEASON=" + std::to_string(state.range(0));
    // a bound far past the longest season: the program quits after the table
    std::vector<const char *> env = {"TARNWICK_CLOCK=fixed", "TARNWICK_FRAMES=900000", season.c_str()};
    for (auto _ : state)
        if (BenchRun(TARNWICK_BIN, {s.c_str(), t.c_str(), "-C2"}, env) != 0)
            abort();
}
BENCHMARK(BM_Season)->ArgName("character")->DenseRange(0, 5)->Unit(benchmark::kSecond)->Iterations(1);
