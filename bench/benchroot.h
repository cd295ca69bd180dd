// benchroot.h -- what the benchmarks that run the programs share: a sample
// data root and a quiet run of a program.
#pragma once

#include <string>
#include <vector>

// Runs program with args headless (the null video and sound drivers), its
// output thrown away; returns its exit status, or -1.
int BenchRun(const char *program, const std::vector<const char *> &args);

// The sample data root with its dictionaries built, made once and removed at
// exit. Sets TARNWICK_REGISTRY to a store inside it.
const std::string &BenchSampleRoot();
