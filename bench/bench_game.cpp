// bench_game.cpp -- the whole game as a player runs it, timed from outside:
// an eight-racer race headless (the challenge on the sample skateboard
// course, the null renderer, the fixed clock), in frames per second of the
// processor time one core gives it; and the attract demo's race drawn
// through OpenGL under a display (Xvfb at 640 x 480; two llvmpipe threads
// unless LP_NUM_THREADS says otherwise), in wall-clock time a frame, with the
// processor time a frame of the game's main thread beside it (the rasteriser's
// threads left out: on a graphics card their work is nearly free). Each
// repetition runs the program twice, to a short and a long frame count, and
// times the difference: the start-up, the load and the shutdown cancel out.
#include <benchmark/benchmark.h>

#include "benchroot.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

struct GameRun {
    int status;        // exit status, or -1
    double cpu;        // seconds of processor time (user and system)
    double wall;       // seconds
    double main;       // seconds of processor time of the main thread alone
};

static double Seconds(const struct timeval &t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

// The processor time of an ended but not yet collected child's main thread
// (its thread id is its process id), read from /proc: the scheduler's
// nanoseconds where the kernel keeps them, else the clock ticks of its stat.
static double MainThreadSeconds(pid_t pid)
{
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", (int)pid, (int)pid);
    FILE *f = fopen(path, "r");
    if (f) {
        unsigned long long ns = 0;
        int got = fscanf(f, "%llu", &ns);
        fclose(f);
        if (got == 1)
            return (double)ns / 1e9;
    }
    snprintf(path, sizeof path, "/proc/%d/task/%d/stat", (int)pid, (int)pid);
    f = fopen(path, "r");
    if (!f)
        return 0.0;
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = 0;
    // the fields after the name (which may hold blanks) start at the last ')':
    // state is field 3, utime and stime fields 14 and 15
    const char *p = strrchr(line, ')');
    unsigned long long utime = 0, stime = 0;
    if (!p || sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0.0;
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Runs the game on the sample root for frames fixed-clock frames; video is
// "null" for the headless run, or null for the display's OpenGL.
static GameRun RunGame(int frames, const char *video, const char *challenge)
{
    const std::string &root = SampleRoot();
    std::string s = "-S" + root, t = "-T" + root + "/kivotexdic", count = std::to_string(frames);
    std::string registry = root + (video ? "/registry.reg" : "/display.reg");
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid == 0) {
        if (video)
            setenv("TARNWICK_VIDEO", video, 1);
        else
            unsetenv("TARNWICK_VIDEO");
        if (challenge)
            setenv("TARNWICK_CHALLENGE", challenge, 1);
        setenv("TARNWICK_CLOCK", "fixed", 1);
        setenv("TARNWICK_FRAMES", count.c_str(), 1);
        setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LP_NUM_THREADS", "2", 0);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(TARNWICK_BIN, TARNWICK_BIN, s.c_str(), t.c_str(), "-C2", (char *)nullptr);
        _exit(127);
    }
    GameRun run = {-1, 0.0, 0.0, 0.0};
    int status = 0;
    struct rusage usage;
    siginfo_t ended;
    // wait for the end without collecting, so the main thread's figures are still there
    if (pid < 0 || waitid(P_PID, (id_t)pid, &ended, WEXITED | WNOWAIT) != 0)
        return run;
    run.main = MainThreadSeconds(pid);
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    return run;
}

// Times frames (long - short) of a run: processor time when byCpu, else wall
// time; each iteration's time is one frame's.
static void TimeFrames(benchmark::State &state, int shortRun, int longRun, const char *video, const char *challenge,
                       int byCpu)
{
    // a first run writes the controller file and warms the file cache: not timed
    if (RunGame(shortRun, video, challenge).status != 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    const int frames = longRun - shortRun;
    double total = 0.0, wallTotal = 0.0, cpuTotal = 0.0, mainTotal = 0.0;
    for (auto _ : state) {
        GameRun a = RunGame(shortRun, video, challenge), b = RunGame(longRun, video, challenge);
        if (a.status != 0 || b.status != 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        double spent = byCpu ? b.cpu - a.cpu : b.wall - a.wall;
        state.SetIterationTime(spent / frames);
        total += spent;
        wallTotal += b.wall - a.wall;
        cpuTotal += b.cpu - a.cpu;
        mainTotal += b.main - a.main;
    }
    const double framesRun = frames * (double)state.iterations();
    state.counters["frames/s"] = total > 0.0 ? framesRun / total : 0.0;
    state.counters["wall_frames/s"] = wallTotal > 0.0 ? framesRun / wallTotal : 0.0;
    // processor milliseconds a frame: the whole program's, and its main thread's alone
    state.counters["cpu_ms/frame"] = framesRun > 0.0 ? cpuTotal * 1000.0 / framesRun : 0.0;
    state.counters["main_ms/frame"] = framesRun > 0.0 ? mainTotal * 1000.0 / framesRun : 0.0;
}

// The eight-racer challenge on course 6 from frame 600 (racing) to 4,200
// (still racing: the race ends at about 5,000).
static void BM_HeadlessRace(benchmark::State &state) { TimeFrames(state, 600, 4200, "null", "6,0,11", 1); }
BENCHMARK(BM_HeadlessRace)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The attract demo from frame 300 (racing) to 900, drawn.
static void BM_DemoRaceXvfb(benchmark::State &state)
{
    const char *display = getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display");
        return;
    }
    TimeFrames(state, 300, 900, nullptr, nullptr, 0);
}
BENCHMARK(BM_DemoRaceXvfb)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
