// bench_course.cpp -- loading the sample skateboard course (description file,
// dictionary, worlds, clumps, splines) from a data root, and tearing it down.
#include <benchmark/benchmark.h>

#include "benchroot.h"

#include "course/course.h"
#include "base/gamestate.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

static void BM_LoadSampleCourse(benchmark::State &state)
{
    const std::string &root = SampleRoot();
    if (chdir(root.c_str()) != 0)
        abort();
    snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", root.c_str());
    std::string trk = root + "/kivo_art/tracks/skatebrd/skatebd0.trk";
    FILE *quiet = freopen("/dev/null", "w", stderr);   // the load's log lines
    for (auto _ : state) {
        ReadCourseDescription(trk.c_str(), &CurrentCourseDescription);
        if (!LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription) || !CurrentCourse->textureDictionary)
            abort();
        DestroyCourse(CurrentCourse);
    }
    (void)quiet;
}
BENCHMARK(BM_LoadSampleCourse)->Unit(benchmark::kMillisecond);
