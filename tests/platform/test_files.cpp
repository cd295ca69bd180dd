// Content paths: Windows-style names resolved on Linux in any letter case.
#include <gtest/gtest.h>

#include "testutil.h"

#include "plat.h"

#include <stdio.h>
#include <string>

namespace {

TEST(PathResolver, MatchesEachComponentWithoutCase)
{
    std::string root = MakeScratchFolder("paths");
    ASSERT_TRUE(WriteTextFile(root + "/Data/Worlds/Course1.BSP", "x"));
    char out[1024];
    std::string windowsPath = root + "\\data\\WORLDS\\course1.bsp";
    EXPECT_EQ(PlatResolvePath(windowsPath.c_str(), out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), root + "/Data/Worlds/Course1.BSP");
    std::string missing = root + "\\data\\worlds\\none.bsp";
    EXPECT_EQ(PlatResolvePath(missing.c_str(), out, sizeof(out)), 0);
    EXPECT_EQ(std::string(out), root + "/Data/Worlds/none.bsp");   // the found part in its real case
    char tiny[8];
    EXPECT_EQ(PlatResolvePath(windowsPath.c_str(), tiny, sizeof(tiny)), -1);
    FILE *f = PlatFileOpen(windowsPath.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // a drive letter names the file system's root
    EXPECT_EQ(PlatResolvePath(("c:" + windowsPath).c_str(), out, sizeof(out)), 1);
}

}  // namespace
