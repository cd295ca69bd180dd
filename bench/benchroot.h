// benchroot.h -- what the benchmarks share: runs of the programs, quiet and
// headless, and the sample data root they work on.
#ifndef BENCHROOT_H
#define BENCHROOT_H

#include <string>
#include <vector>

// Runs program with args, headless and silent, with the "NAME=value" settings
// of env added; its exit status, -1 when it did not end normally.
int BenchRun(const char *program, const std::vector<const char *> &args, const std::vector<const char *> &env = {});
// The sample data root with its dictionaries built, made once in $TMPDIR (/tmp
// when it is not set) and removed at exit.
const std::string &SampleRoot(void);

#endif
