// The real program's main menu on the screen, from its screenshot: the
// title page opened with Return, then the main menu's bars in their cycle
// colours where the rows are, and the leaf border's greens about the edge.
#include <gtest/gtest.h>

#include "plat_image.h"
#include "testutil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

TEST(MenuScreenXvfb, TheMainMenuShowsItsBarsAndTheLeafBorder)
{
    const char *display = getenv("DISPLAY");
    const char *video = getenv("TARNWICK_VIDEO");
    if (!display || !display[0] || (video && strcmp(video, "null") == 0))
        GTEST_SKIP() << "no display";
    std::string root = MakeScratchFolder("menushot"), target = root + "/t";
    ASSERT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
    ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C1"},
                                  {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + target + "/b.reg"});
    ASSERT_EQ(build.status, 0) << build.output;
    std::string input = root + "/input.txt", file = target + "/shot.png";
    FILE *f = fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("30 key Return 1\n31 key Return 0\n", f);
    fclose(f);
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C0"},
                                {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy", "TARNWICK_FRAMES=400",
                                 "TARNWICK_ANSWER=no,yes", "TARNWICK_INPUT=" + input,
                                 "TARNWICK_REGISTRY=" + target + "/r.reg", "TARNWICK_SCREENSHOT=" + file});
    ASSERT_EQ(run.status, 0) << run.output;
    if (run.output.find("SCREEN 640 480") == std::string::npos)
        GTEST_SKIP() << "not a 640 x 480 screen";
    EXPECT_EQ(run.output.find("numtriangles == 0"), std::string::npos);
    std::string bytes = ReadWholeFile(file);
    int width = 0, height = 0;
    unsigned char *rgba = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &width, &height);
    if (!rgba)
        GTEST_SKIP() << "no frame was shown (no OpenGL here?)";
    ASSERT_EQ(width, 640);
    auto at = [&](int x, int y) { return rgba + 4 * (y * width + x); };
    // items 1 to 3 (item 0 pulses): left of their texts, on a white texel of
    // the bar's texture, in the cycle colour times 255 / 256
    const int cycle[3][3] = {{128, 192, 0}, {0, 192, 128}, {192, 128, 0}};
    for (int k = 1; k <= 3; k++) {
        const unsigned char *p = at(60, 106 + 37 * k + 21);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[c], cycle[k - 1][c] * 255 / 256, 4) << "item " << k << " channel " << c;
    }
    // above the first bar, left of the title panel: no bar there
    const unsigned char *gap = at(45, 100);
    EXPECT_FALSE(gap[0] == 0 && gap[1] == 128 && gap[2] == 192);
    // the leaves: green outweighs red and blue along the edges
    int green = 0;
    for (int x = 0; x < width; x += 4)
        for (int y : {4, height - 5}) {
            const unsigned char *p = at(x, y);
            green += p[1] > p[0] + 20 && p[1] > p[2] + 20;
        }
    EXPECT_GT(green, 40) << "no leaves along the top and bottom";
    free(rgba);
    RemoveFolder(root);
}

}  // namespace
