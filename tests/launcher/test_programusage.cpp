// test_programusage.cpp -- the start window's and the sample data tool's
// command lines: --help and -h print the usage on standard output and end
// with 0; an unknown option, an extra or a missing argument is refused with
// one line on standard error and status 2. Neither writes anything then.
#include <gtest/gtest.h>

#include "testutil.h"

#include <string>
#include <vector>

namespace {

struct UsageCase {
    const char *program;
    std::vector<std::string> args;
    int status;
    const char *out;   // what standard output starts with ("" nothing)
    const char *err;   // what standard error starts with ("" nothing)
};

// The program run in folder, with only one of its two outputs kept; one that
// goes on past 20 s (a window opened after all) is ended (status 124).
ProgramRun RunKeeping(const char *stream, const std::string &folder, const UsageCase &c)
{
    std::string keep = std::string(stream) == "out" ? "2>/dev/null" : ">/dev/null";
    std::vector<std::string> args = {"-c", "cd \"$0\" && exec timeout 20 \"$@\" " + keep, folder, c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return RunProgram("/bin/sh", args, {"TARNWICK_VIDEO=null"});
}

TEST(ProgramUsage, HelpIsAnsweredAndABadLineRefused)
{
    const UsageCase cases[] = {
        {SAMPLEDATA_BIN, {"--help"}, 0, "usage: sampledata [--installed] OUTPUT_FOLDER\n", ""},
        {SAMPLEDATA_BIN, {"-h"}, 0, "usage: sampledata", ""},
        {SAMPLEDATA_BIN, {"root", "--help"}, 0, "usage: sampledata", ""},
        {SAMPLEDATA_BIN, {}, 2, "", "sampledata: no output folder given"},
        {SAMPLEDATA_BIN, {"--installed"}, 2, "", "sampledata: no output folder given"},
        {SAMPLEDATA_BIN, {"--instaled", "root"}, 2, "", "sampledata: unknown option --instaled"},
        {SAMPLEDATA_BIN, {"root", "-x"}, 2, "", "sampledata: unknown option -x"},
        {SAMPLEDATA_BIN, {"root", "other"}, 2, "", "sampledata: more than one output folder"},
        {SAMPLEDATA_BIN, {""}, 2, "", "sampledata: an empty output folder"},
        {LAUNCH_BIN, {"--help"}, 0, "usage: launch\n", ""},
        {LAUNCH_BIN, {"-h"}, 0, "usage: launch\n", ""},
        {LAUNCH_BIN, {"--play"}, 2, "", "launch: unknown option --play"},
        {LAUNCH_BIN, {"root"}, 2, "", "launch: takes no arguments, not root"},
    };
    std::string folder = MakeScratchFolder("usage");
    ASSERT_FALSE(folder.empty());
    for (const UsageCase &c : cases) {
        std::string line = c.program;
        for (const std::string &a : c.args)
            line += " '" + a + "'";
        SCOPED_TRACE(line);
        ProgramRun out = RunKeeping("out", folder, c), err = RunKeeping("err", folder, c);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(err.status, c.status);
        EXPECT_EQ(out.output.rfind(c.out, 0), 0u) << out.output;
        EXPECT_EQ(err.output.rfind(c.err, 0), 0u) << err.output;
        if (!c.out[0]) {
            EXPECT_EQ(out.output, "");
        }
        if (!c.err[0]) {
            EXPECT_EQ(err.output, "");
        } else {   // one line
            EXPECT_EQ(err.output.find('\n'), err.output.size() - 1) << err.output;
        }
        EXPECT_TRUE(FilesIn(folder).empty());   // no folder named after an option, no root
    }
    EXPECT_TRUE(RemoveFolder(folder));
}

}  // namespace
