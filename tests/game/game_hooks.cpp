// game_hooks.cpp -- the in-process tests run with the hook tables filled as
// the program fills them at start-up, before the first test.
#include <gtest/gtest.h>

#include "shell/hooks.h"

namespace {

struct GameHooksEnvironment : ::testing::Environment {
    void SetUp() override { RegisterGameHooks(); }
};

const ::testing::Environment *const gameHooks = ::testing::AddGlobalTestEnvironment(new GameHooksEnvironment);

}   // namespace
