// challengerun_fixture.h -- a data root a game can play on, written for each
// test, and headless fixed-clock runs of the game racing a challenge on it.
#ifndef CHALLENGERUN_FIXTURE_H
#define CHALLENGERUN_FIXTURE_H

#include <gtest/gtest.h>

#include "startdata.h"
#include "testutil.h"

#include <string>
#include <vector>

struct ChallengeRunRoot : ::testing::Test {
    std::string root, target;
    void SetUp() override
    {
        root = MakeScratchFolder("challenge");
        target = root + "/generated";
        ASSERT_TRUE(WritePlayableRoot(root, target));
    }
    void TearDown() override { RemoveFolder(root); }
    ProgramRun Run(const char *challenge, int frames, const std::vector<std::string> &more = {})
    {
        return RunChallenge(root, target, challenge, frames, more);
    }
    // A first run's log as a later run on the same root writes it: the
    // first writes the controller file.
    static std::string AsLaterRun(std::string output)
    {
        const std::string written = "controller.ini not found: writing the defaults\n";
        size_t at = output.find(written);
        if (at != std::string::npos)
            output.erase(at, written.size());
        return output;
    }
};

#endif
