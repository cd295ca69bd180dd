// bench_course.cpp -- loading the sample skateboard course (description file,
// dictionary, worlds, clumps, splines) from a data root, and tearing it down.
#include <benchmark/benchmark.h>

#include "benchroot.h"
#include "course/course.h"
#include "base/gamestate.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int BenchRun(const char *program, const std::vector<const char *> &args)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv = {(char *)program};
        for (const char *a : args)
            argv.push_back((char *)a);
        argv.push_back(nullptr);
        setenv("TARNWICK_VIDEO", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

const std::string &BenchSampleRoot()
{
    static std::string root;
    if (root.empty()) {
        char folder[] = "/tmp/tarnwick-bench-XXXXXX";
        if (!mkdtemp(folder))
            abort();
        root = folder;
        std::string s = "-S" + root, t = "-T" + root + "/kivotexdic", registry = root + "/registry.reg";
        setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
        if (BenchRun(SAMPLEDATA_BIN, {folder}) != 0 || BenchRun(TARNWICK_BIN, {s.c_str(), t.c_str(), "-C1"}) != 0)
            abort();
        atexit([] { nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return root;
}

static void BM_LoadSampleCourse(benchmark::State &state)
{
    const std::string &root = BenchSampleRoot();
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
