// bench_course.cpp -- loading the sample skateboard course (description file,
// dictionary, worlds, clumps, splines) from a data root, and tearing it down.
#include <benchmark/benchmark.h>

#include "benchroot.h"

#include "course/course.h"
#include "base/gamestate.h"

#include <fcntl.h>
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
    // the load's log lines go nowhere while it runs, and the report's come back after
    fflush(stderr);
    int saved = dup(2), quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    for (auto _ : state) {
        ReadCourseDescription(trk.c_str(), &CurrentCourseDescription);
        if (!LoadCourseFromDescription(CurrentCourse, &CurrentCourseDescription) || !CurrentCourse->textureDictionary)
            abort();
        DestroyCourse(CurrentCourse);
    }
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(quiet);
}
BENCHMARK(BM_LoadSampleCourse)->Unit(benchmark::kMillisecond);
