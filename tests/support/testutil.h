// testutil.h -- running the built programs from tests, files, and scratch
// folders. Every scratch folder lies under one root made for the test
// process ($TMPDIR/tarnwick-test-XXXXXX, which also becomes the process's
// TMPDIR); the root and all in it are removed when the process ends, so a
// test run leaves nothing behind even when a test fails half-way.
#ifndef TESTUTIL_H
#define TESTUTIL_H

#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    int status;           // exit status, or -1 when the program did not end normally
    std::string output;   // standard output and standard error together
};

// Runs program with args; env holds "NAME=value" entries added to the environment.
// With adopt, the programs it starts and leaves running are handed to this
// process when it ends and waited for too; their output is in the run's.
ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args,
                      const std::vector<std::string> &env = {}, bool adopt = false);
// Runs body in a forked child that has dropped to the user nobody (tests run
// as root, which reads and writes any file), with the way into the scratch
// root open to it for the while; status is body's result (126 when the child
// could not drop), output its standard output and error. The folders body
// works in must let nobody in (chown or chmod them first).
ProgramRun RunAsNobody(const std::function<int()> &body);
// True where a window can be shown: a display named, and the null renderer not asked for.
bool HasDisplay(void);
// The test process's scratch root, made on first use.
const std::string &ScratchRoot();
// A new empty folder under the scratch root.
std::string MakeScratchFolder(const char *tag);
// A new empty file under the scratch root (its path).
std::string MakeScratchFile(const char *tag);
// Writes a file (making its folders).
bool WriteTextFile(const std::string &path, const std::string &text);
// The whole file, or an empty string when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Each line must follow the one before it in text; the index of the first missing one, or -1.
int FirstOutOfOrder(const std::string &text, const std::vector<std::string> &lines);
// Removes a folder and everything in it. true when nothing is left.
bool RemoveFolder(const std::string &path);
// The names in a folder (hidden ones too, not "." and ".."), sorted.
std::vector<std::string> FilesIn(const std::string &folder);
// The most memory the test process has held so far, in kilobytes.
long PeakKilobytes();
// The relative luminance of an sRGB colour (its first three bytes), 0 to 1,
// as contrast ratios are reckoned from.
double Luminance(const unsigned char *rgb);

// A copy of a folder the tests make often and never change in place (the
// sample data root, its built dictionaries): make(dir) writes it once into
// a cache folder beside the programs in madeBy (cache/NAME), and each call
// copies the cache into dest (made when missing). The cache is made again
// when one of the programs in madeBy is newer than it; a lock file lets the
// tests running at once share one making. true when dest holds the copy.
bool CopyOfCachedFolder(const std::string &name, const std::vector<std::string> &madeBy,
                        const std::function<bool(const std::string &dir)> &make, const std::string &dest);

#endif
