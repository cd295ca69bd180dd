// testutil.h -- running the built programs from tests and making scratch folders.
#ifndef TESTUTIL_H
#define TESTUTIL_H

#include <string>
#include <vector>

struct ProgramRun {
    int status;           // exit status, or -1 when the program did not end normally
    std::string output;   // standard output and standard error together
};

// Runs program with args; env holds "NAME=value" entries added to the environment.
ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &args,
                      const std::vector<std::string> &env = {});
// A new empty folder under the system's temporary folder.
std::string MakeScratchFolder(const char *tag);
// Writes a file (making its folders).
bool WriteTextFile(const std::string &path, const std::string &text);
// The whole file, or an empty string when it cannot be read.
std::string ReadWholeFile(const std::string &path);
// Writes the sample data root (the generated courses among it) into root.
bool WriteSampleData(const std::string &root);
// Each line must follow the one before it in text; the index of the first missing one, or -1.
int FirstOutOfOrder(const std::string &text, const std::vector<std::string> &lines);
// Removes a folder and everything in it. true when nothing is left.
bool RemoveFolder(const std::string &path);

#endif
