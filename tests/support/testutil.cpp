// testutil.cpp -- helpers shared by the tests: running the built programs,
// files, and the scratch root every test's files go under.
#include "testutil.h"
#include "tempfolder.h"

#include <algorithm>
#include <errno.h>
#include <dirent.h>
#include <fcntl.h>
#include <math.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Children run by RunProgram and RunAsNobody write to a file from MakeOutputFile, which the parent
// reads with ReadBackOutput once they have ended. That file and the other scratch files lie under
// scratchRoot, which the first ScratchRoot call makes, exports as TMPDIR and registers for removal
// at exit. CopyOfCachedFolder keeps its cache outside that root, so it outlives the process, and
// guards it with a lock file and a stamp.
static std::string scratchRoot;
static pid_t scratchOwner;

static int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

bool RemoveFolder(const std::string &path)
{
    // FTW_DEPTH visits the contents before their folder, as remove() takes only empty folders.
    // FTW_PHYS keeps the walk from following symbolic links out of the tree.
    return nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

// Only the process that made the root removes it: children forked by death
// tests and by RunProgram leave it alone.
static void RemoveScratchRoot(void)
{
    if (!scratchRoot.empty() && getpid() == scratchOwner)
        RemoveFolder(scratchRoot);
}

const std::string &ScratchRoot()
{
    if (scratchRoot.empty()) {
        std::string pattern;
        // TMPDIR is read here before the line below changes it, so the root lies in the caller's
        // temporary folder.
        scratchRoot = MakeTempFolder("tarnwick-test", &pattern);
        if (scratchRoot.empty()) {
            fprintf(stderr, "tests: cannot make a scratch folder from %s\n", pattern.c_str());
            abort();
        }
        scratchOwner = getpid();
        setenv("TMPDIR", scratchRoot.c_str(), 1);   // the programs the tests run write here too
        atexit(RemoveScratchRoot);
    }
    return scratchRoot;
}

// A scratch file a child's standard output and error go to: its descriptor
// (its name in path), or -1.
static int MakeOutputFile(const char *tag, std::vector<char> *path)
{
    std::string pattern = ScratchRoot() + "/" + tag + "-XXXXXX";
    path->assign(pattern.begin(), pattern.end());
    path->push_back(0);
    // mkstemp writes the final name over the X's, hence the writable, null-terminated buffer;
    // ReadBackOutput needs that name to unlink the file.
    return mkstemp(path->data());
}

// Appends what the child wrote to output, then closes and removes the file.
static void ReadBackOutput(int fd, std::vector<char> &path, std::string *output)
{
    // The child's descriptors share this one's file offset, which now stands after the output.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0)
        output->append(buffer, n);
    close(fd);
    unlink(path.data());
}

ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args,
                      const std::vector<std::string> &env, bool adopt)
{
    // The status stays -1 when the child is killed by a signal, since only a normal exit sets it.
    ProgramRun run = {-1, ""};
    std::vector<char> outPath;
    int fd = MakeOutputFile("run", &outPath);
    if (fd < 0)
        return run;
    // Orphaned descendants are now handed to this process instead of init, so it can wait for
    // them. The setting stays on after the call.
    if (adopt)
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    pid_t pid = fork();
    if (pid == 0) {
        // With a file instead of a pipe, the parent can wait first and read later without the
        // child blocking on a full pipe.
        dup2(fd, 1);
        dup2(fd, 2);
        // putenv keeps the pointer it is given, so each copy must stay allocated.
        for (const std::string &e : env)
            putenv(strdup(e.c_str()));
        std::vector<char *> argv;
        argv.push_back(strdup(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(strdup(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    // Goes on until no child is left, retrying when a signal interrupts. It reaps any child of
    // this process, not just the program's.
    while (adopt && (waitpid(-1, &status, 0) > 0 || errno == EINTR)) {
    }
    ReadBackOutput(fd, outPath, &run.output);
    return run;
}

ProgramRun RunAsNobody(const std::function<int()> &body)
{
    enum { NOBODY = 65534 };
    ProgramRun run = {-1, ""};
    std::vector<char> outPath;
    int fd = MakeOutputFile("nobody", &outPath);
    struct stat root;
    if (fd < 0 || stat(ScratchRoot().c_str(), &root) != 0)
        return run;
    // Adds search permission only: a root with mode 0700 becomes 0711, so nobody can pass through
    // but not list it.
    chmod(ScratchRoot().c_str(), (root.st_mode & 07777) | 0111);   // the way in, for the while
    // Text still buffered at the fork would be written by both processes.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        // Groups go before the user, because after setuid the process no longer has the right to
        // change them.
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0 || getuid() != NOBODY) {
            fprintf(stderr, "tests: cannot become the user nobody\n");
            _exit(126);
        }
        int code = body();
        // _exit does not flush stdio, so what body printed would be lost without this.
        fflush(stdout);
        fflush(stderr);
        _exit(code);
    }
    int status = 0;
    // After a failed fork pid is -1, which would make waitpid wait for any child.
    if (pid > 0)
        waitpid(pid, &status, 0);
    chmod(ScratchRoot().c_str(), root.st_mode & 07777);
    if (pid > 0 && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    ReadBackOutput(fd, outPath, &run.output);
    return run;
}

bool HasDisplay(void)
{
    const char *display = getenv("DISPLAY");
    const char *video = getenv("TARNWICK_VIDEO");
    return display && display[0] && !(video && strcmp(video, "null") == 0);
}

std::string MakeScratchFolder(const char *tag)
{
    std::string pattern = ScratchRoot() + "/" + tag + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data()))
        return "";
    return buffer.data();
}

std::string MakeScratchFile(const char *tag)
{
    std::string pattern = ScratchRoot() + "/" + tag + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkstemp(buffer.data());
    if (fd < 0)
        return "";
    close(fd);
    return buffer.data();
}

bool WriteTextFile(const std::string &path, const std::string &text)
{
    // Starts at 1 to skip a leading slash: "a/b/c.txt" makes "a", then "a/b". Errors from mkdir
    // are ignored, as the folders may exist; a real failure shows at fopen.
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even after a short write, and buffered data may fail only at the close.
    return fclose(f) == 0 && ok;
}

std::string ReadWholeFile(const std::string &path)
{
    std::string bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

int FirstOutOfOrder(const std::string &text, const std::vector<std::string> &lines)
{
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        size_t found = text.find(lines[i], at);
        if (found == std::string::npos)
            return (int)i;
        // Searching on from the end of the match keeps one piece of text from serving two entries.
        // For "b a", the lines "a", "b" give 1.
        at = found + lines[i].size();
    }
    return -1;
}

std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

// The programs' newest change, in nanoseconds; 0 when one is missing.
static long long NewestOf(const std::vector<std::string> &programs)
{
    long long newest = 0;
    for (const std::string &p : programs) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0)
            return 0;
        newest = std::max(newest, (long long)st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec);
    }
    return newest;
}

static std::string FolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool CopyOfCachedFolder(const std::string &name, const std::vector<std::string> &madeBy,
                        const std::function<bool(const std::string &dir)> &make, const std::string &dest)
{
    long long newest = NewestOf(madeBy);
    if (madeBy.empty() || newest == 0)
        return false;
    // The cache lies beside the first program, whichever one is newest.
    std::string cache = FolderOf(madeBy[0]) + "/cache";
    mkdir(cache.c_str(), 0755);
    std::string folder = cache + "/" + name, stampPath = folder + ".stamp";
    // The lock file stands outside the folder, which may be deleted below. O_CLOEXEC keeps
    // programs started meanwhile from holding the lock.
    int lock = open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        if (lock >= 0)
            close(lock);
        return false;
    }
    std::string stamp = std::to_string(newest) + "\n";
    // Any difference in time causes a new making, an older one too. A missing stamp reads as empty
    // and never matches.
    bool ok = ReadWholeFile(stampPath) == stamp;
    if (!ok) {
        // made under a scratch name, then put in place whole
        unlink(stampPath.c_str());
        RemoveFolder(folder);
        std::string making = folder + ".making";
        RemoveFolder(making);
        // The stamp is written last, so a making cut short leaves none and the next call starts
        // over.
        ok = mkdir(making.c_str(), 0755) == 0 && make(making) && rename(making.c_str(), folder.c_str()) == 0 &&
             WriteTextFile(stampPath, stamp);
        if (!ok)
            RemoveFolder(making);
    }
    // the copies share the cache; a new making waits for them
    flock(lock, LOCK_SH);
    if (ok) {
        mkdir(dest.c_str(), 0755);
        // The "/." copies the folder's contents, hidden files included, straight into dest.
        ok = RunProgram("/bin/cp", {"-R", folder + "/.", dest}).status == 0;
    }
    close(lock);
    return ok;
}

long PeakKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Luminance(const unsigned char *rgb)
{
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; c++) {
        double v = rgb[c] / 255.0;
        // Undoes the sRGB curve before weighting. The weights add up to 1, so white gives 1 and
        // pure red 0.2126.
        sum += weights[c] * (v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}
