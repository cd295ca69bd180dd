// scripts/sampleroot, the data step of scripts/play: the sample data is
// written again only when the tool that wrote it changed (or its stamp is
// gone), the texture dictionaries built again only when a file of the data
// is newer than them, and a step that failed is done again at the next start.
// Stand-in tools in a scratch build folder note each run in a file.
#include <gtest/gtest.h>

#include "testutil.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

struct SampleRootFolders {
    std::string build, root, runs;
};

// The stand-in tools: sampledata writes a texture list and the dictionaries'
// folder, tarnwick a dictionary; each fails when a file named fail-<tool>
// lies in the build folder.
SampleRootFolders MakeStandIns()
{
    SampleRootFolders f;
    f.build = MakeScratchFolder("sampleroot-build");
    f.root = f.build + "/data";
    f.runs = f.build + "/runs";
    const std::string sampledata = "#!/bin/sh\n"
                                   "here=$(dirname \"$0\")\n"
                                   "echo sampledata >>\"$here/runs\"\n"
                                   "[ -e \"$here/fail-sampledata\" ] && exit 1\n"
                                   "mkdir -p \"$1/kivotexdic\" \"$1/logo\" && echo list >\"$1/logo/logo.lst\"\n";
    const std::string tarnwick = "#!/bin/sh\n"
                                 "here=$(dirname \"$0\")\n"
                                 "echo tarnwick \"$3\" >>\"$here/runs\"\n"
                                 "[ -e \"$here/fail-tarnwick\" ] && exit 4\n"
                                 "echo dictionary >\"${2#-T}/logo.txd\"\n";
    EXPECT_TRUE(WriteTextFile(f.build + "/sampledata", sampledata));
    EXPECT_TRUE(WriteTextFile(f.build + "/tarnwick", tarnwick));
    chmod((f.build + "/sampledata").c_str(), 0755);
    chmod((f.build + "/tarnwick").c_str(), 0755);
    return f;
}

// Sets a file's times hours back.
void HoursBack(const std::string &path, int hours)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct timeval times[2] = {{now.tv_sec - 3600 * hours, 0}, {now.tv_sec - 3600 * hours, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

TEST(SampleRootScript, RedoesOnlyWhatIsOutOfDate)
{
    SampleRootFolders f = MakeStandIns();
    const std::string script = std::string(TARNWICK_SOURCE_DIR) + "/scripts/sampleroot";
    struct Step {
        const char *what;
        std::function<void()> before;
        int ok;                 // the script succeeds
        const char *runs;       // the tools run, in order
    };
    const Step steps[] = {
        {"a fresh root", [] {}, 1, "sampledata\ntarnwick -C1\n"},
        {"a second start", [] {}, 1, ""},
        {"a list edited after the dictionaries were built",
         [&] {
             HoursBack(f.root + "/kivotexdic/.built", 1);
             ASSERT_TRUE(WriteTextFile(f.root + "/logo/logo.lst", "edited"));
         },
         1, "tarnwick -C1\n"},
        {"the game's own files in the dictionaries' folder are no source",
         [&] {
             HoursBack(f.root + "/logo/logo.lst", 2);
             HoursBack(f.root + "/kivotexdic/.built", 1);
             ASSERT_TRUE(WriteTextFile(f.root + "/kivotexdic/kivo.sav", "saved"));
         },
         1, ""},
        {"a changed tool", [&] { ASSERT_TRUE(WriteTextFile(f.build + "/sampledata", ReadWholeFile(f.build + "/sampledata") + "# changed\n")); }, 1,
         "sampledata\ntarnwick -C1\n"},
        {"the data's stamp removed", [&] { ASSERT_EQ(unlink((f.root + "/.sampledata-stamp").c_str()), 0); }, 1,
         "sampledata\ntarnwick -C1\n"},
        {"the dictionaries' stamp removed", [&] { ASSERT_EQ(unlink((f.root + "/kivotexdic/.built").c_str()), 0); }, 1,
         "tarnwick -C1\n"},
        {"a write that fails after a changed tool",
         [&] {
             ASSERT_TRUE(WriteTextFile(f.build + "/sampledata", ReadWholeFile(f.build + "/sampledata") + "# again\n"));
             ASSERT_TRUE(WriteTextFile(f.build + "/fail-sampledata", ""));
         },
         0, "sampledata\n"},
        {"the next start writes it", [&] { ASSERT_EQ(unlink((f.build + "/fail-sampledata").c_str()), 0); }, 1,
         "sampledata\ntarnwick -C1\n"},
        {"a dictionary build that fails",
         [&] {
             ASSERT_EQ(unlink((f.root + "/kivotexdic/.built").c_str()), 0);
             ASSERT_TRUE(WriteTextFile(f.build + "/fail-tarnwick", ""));
         },
         0, "tarnwick -C1\n"},
        {"the next start builds them", [&] { ASSERT_EQ(unlink((f.build + "/fail-tarnwick").c_str()), 0); }, 1,
         "tarnwick -C1\n"},
        {"and the one after keeps both", [] {}, 1, ""},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        ASSERT_TRUE(WriteTextFile(f.runs, ""));
        ProgramRun run = RunProgram(script, {f.build, f.root});
        EXPECT_EQ(run.status == 0, step.ok != 0) << run.output;
        EXPECT_EQ(ReadWholeFile(f.runs), step.runs) << run.output;
    }
}

} // namespace
