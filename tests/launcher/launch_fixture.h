// launch_fixture.h -- what the launcher's tests share: a scratch settings
// store and lock folder, fake programs that write down how they were
// started, and running the built launcher until it and every program it
// started have ended.
#ifndef LAUNCH_FIXTURE_H
#define LAUNCH_FIXTURE_H

#include "testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes an executable shell script.
bool WriteScript(const std::string &path, const std::string &body);
// A fake program at path that appends its arguments, joined with blanks, as
// one line to record.
bool WriteRecorder(const std::string &path, const std::string &record);
// Collects every child of this process, waiting for each.
void WaitForChildren();

// Runs the built launcher with env added, waits for it and for every program
// it started (they are handed to this process when the launcher ends), and
// returns its status and everything they all wrote.
ProgramRun RunLaunch(const std::vector<std::string> &env);

// An input script that moves the pointer through points (window pixels) and
// clicks where asked: each step is "x y click".
struct PointerStep {
    int x, y;
    int click;
};
std::string PointerScript(const std::vector<PointerStep> &steps);

// Each test gets its own settings store and lock folder (also in the
// environment, so the programs it runs use them) and no drives.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes "name"="value" lines under the game's key (a fresh store).
    void WriteGameSettings(const std::vector<std::pair<std::string, std::string>> &values);
    std::string GameSetting(const char *name);
    // The environment for a launcher run: store, lock folder, headless, frames.
    std::vector<std::string> RunEnv(int frames) const;

    std::string folder;     // the test's scratch folder
    std::string registry;   // the settings store file
    std::string runtime;    // the lock's folder
};

#endif
