// benchroot.cpp -- the benchmarks' program runs and their sample data root.
#include "benchroot.h"
#include "tempfolder.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs programs in forked children and waits for each; the sample root is built through the same
// runner on first request, then reused until exit.
int BenchRun(const char *program, const std::vector<const char *> &args, const std::vector<const char *> &env)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv = {(char *)program};
        for (const char *a : args)
            argv.push_back((char *)a);
        argv.push_back(nullptr);
        setenv("TARNWICK_VIDEO", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Applied after the two defaults, so a caller's setting can override them.
        for (const char *setting : env)
            putenv((char *)setting);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(program, argv.data());
        // Reached only when execv fails; _exit skips the inherited atexit handlers, which could
        // otherwise delete the parent's sample root.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

const std::string &SampleRoot(void)
{
    static std::string root;
    if (root.empty()) {
        std::string pattern;
        root = MakeTempFolder("tarnwick-bench", &pattern);
        if (root.empty()) {
            fprintf(stderr, "tarnwick_bench: no folder for the sample data from %s\n", pattern.c_str());
            abort();
        }
        std::string s = "-S" + root, t = "-T" + root + "/kivotexdic", registry = root + "/registry.reg";
        // Set in the parent so that every later child inherits it.
        setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
        if (BenchRun(SAMPLEDATA_BIN, {root.c_str()}) != 0 || BenchRun(TARNWICK_BIN, {s.c_str(), t.c_str(), "-C1"}) != 0)
            abort();
        // FTW_DEPTH visits contents before their folder, since remove needs it empty; FTW_PHYS
        // keeps links unfollowed. Registered after root's construction, this runs before its
        // destructor.
        atexit([] { nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
    }
    return root;
}
