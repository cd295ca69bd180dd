// env_keeper.cpp -- every test leaves the environment it found, and runs in
// the one CTest gives it. The variables are kept when a test suite and each
// of its tests start and put back when they end (after the fixture's
// TearDown and the suite's), so a setting one test makes (TARNWICK_VIDEO=null,
// a scripted answer, another settings store) never reaches the tests after
// it when a whole test program runs in one process. And as CTest runs every
// test with SDL_AUDIODRIVER=dummy, and every one but the display tests with
// TARNWICK_VIDEO=null (CMakeLists.txt: the display tests are the suites named
// GLRender* and *Xvfb*, which its xvfb-run entries run without it), a suite
// started in a process that sets neither gets them here for as long as it
// runs. Linked into every test program with the shared helpers.
#include <gtest/gtest.h>

#include "testutil.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <string>

namespace {

typedef std::map<std::string, std::string> Variables;

Variables CurrentVariables()
{
    Variables all;
    for (char **entry = environ; entry && *entry; entry++) {
        const char *equals = strchr(*entry, '=');
        if (equals)
            all[std::string(*entry, equals - *entry)] = equals + 1;
    }
    return all;
}

void PutBack(const Variables &kept)
{
    Variables now = CurrentVariables();
    for (const auto &variable : now)
        if (!kept.count(variable.first))
            unsetenv(variable.first.c_str());
    for (const auto &variable : kept) {
        auto found = now.find(variable.first);
        if (found == now.end() || found->second != variable.second)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
}

// The suites CTest runs under xvfb-run, on a display (a parameterised
// suite's name carries its instantiation's name before a '/').
bool DisplaySuite(const char *name)
{
    const char *slash = strrchr(name, '/');
    const char *suite = slash ? slash + 1 : name;
    return strncmp(suite, "GLRender", 8) == 0 || strstr(suite, "Xvfb") != nullptr;
}

struct EnvironmentKeeper : ::testing::EmptyTestEventListener {
    Variables suiteKept, testKept;

    void OnTestSuiteStart(const ::testing::TestSuite &suite) override
    {
        ScratchRoot();   // sets TMPDIR once a process, before the first keeping
        suiteKept = CurrentVariables();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!DisplaySuite(suite.name()))
            setenv("TARNWICK_VIDEO", "null", 0);
    }
    void OnTestStart(const ::testing::TestInfo &) override { testKept = CurrentVariables(); }
    void OnTestEnd(const ::testing::TestInfo &) override { PutBack(testKept); }
    void OnTestSuiteEnd(const ::testing::TestSuite &) override { PutBack(suiteKept); }
};

struct EnvironmentKeeperSetUp : ::testing::Environment {
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentKeeper); }
};

const ::testing::Environment *const environmentKeeper =
    ::testing::AddGlobalTestEnvironment(new EnvironmentKeeperSetUp);

}   // namespace
