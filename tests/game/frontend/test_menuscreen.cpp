// The real program's main menu on the screen, from its screenshot: the
// title page opened with Return, then the main menu's bars in their cycle
// colours where the rows are, and the leaf border's greens about the edge;
// then the challenge page reached through "new game" and a character, with
// its track-picture frames and the browser's card in the bottom-left corner.
#include <gtest/gtest.h>

#include "plat_image.h"
#include "testutil.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// One run of the real program under the display, the input script given,
// up to its last shown frame: false (with the reason) when it cannot be had.
struct Shot {
    std::string root, reason, output;
    bool ownsRoot = false;
    unsigned char *rgba = nullptr;
    int width = 0, height = 0;
    std::vector<unsigned char *> run;   // with a first pump: the frames from it on, rgba the last
    ~Shot()
    {
        for (unsigned char *frame : run)
            if (frame != rgba)
                free(frame);
        free(rgba);
        if (ownsRoot)
            RemoveFolder(root);
    }
};

// A shot given the data root of an earlier one (from) plays on it; given a
// first pump, every frame from there to the last is kept (all 640 x 480).
static bool TakeShot(Shot *shot, const char *name, const char *script, int frames, const Shot *from = nullptr,
                     int firstPump = 0)
{
    if (!HasDisplay()) {
        shot->reason = "no display";
        return false;
    }
    shot->root = from ? from->root : MakeScratchFolder(name);
    shot->ownsRoot = !from;
    std::string root = shot->root, target = root + "/t";
    if (!from) {
        EXPECT_EQ(RunProgram(SAMPLEDATA_BIN, {root}).status, 0);
        ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C1"},
                                      {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy",
                                       "TARNWICK_REGISTRY=" + target + "/b.reg"});
        EXPECT_EQ(build.status, 0) << build.output;
    }
    unlink((target + "/r.reg").c_str());   // each run starts from the same settings
    std::string input = root + "/input.txt", file = target + "/shot.png";
    FILE *f = fopen(input.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f) {
        fputs(script, f);
        fclose(f);
    }
    std::vector<std::string> env = {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                                    "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_ANSWER=no,yes",
                                    "TARNWICK_INPUT=" + input, "TARNWICK_REGISTRY=" + target + "/r.reg",
                                    "TARNWICK_SCREENSHOT=" + file};
    if (firstPump > 0) {
        std::string list;
        for (int p = firstPump; p <= frames; p++)
            list += (list.empty() ? "" : ",") + std::to_string(p);
        env.push_back("TARNWICK_SCREENSHOT_AT=" + list);
    }
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C0"}, env);
    EXPECT_EQ(run.status, 0) << run.output;
    shot->output = run.output;
    if (run.output.find("SCREEN 640 480") == std::string::npos) {
        shot->reason = "not a 640 x 480 screen";
        return false;
    }
    if (firstPump > 0) {
        for (int p = firstPump; p <= frames; p++) {
            std::string name = target + "/shot-" + std::to_string(p) + ".png", bytes = ReadWholeFile(name);
            int w = 0, h = 0;
            unsigned char *frame = PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &w, &h);
            if (frame && (w != 640 || h != 480)) {
                free(frame);
                frame = nullptr;
            }
            // the display drew the earlier shots: every frame shown is written
            EXPECT_NE(frame, nullptr) << "no 640 x 480 frame written at pump " << p;
            shot->run.push_back(frame);
            unlink(name.c_str());
        }
        shot->rgba = shot->run.back();
        shot->width = shot->rgba ? 640 : 0;
        shot->height = shot->rgba ? 480 : 0;
    } else {
        std::string bytes = ReadWholeFile(file);
        shot->rgba =
            PlatReadPng((const unsigned char *)bytes.data(), (long)bytes.size(), 4096, &shot->width, &shot->height);
    }
    if (!shot->rgba) {
        shot->reason = "no frame was shown (no OpenGL here?)";
        return false;
    }
    return true;
}

TEST(MenuScreenXvfb, TheMainMenuShowsItsBarsAndTheLeafBorder)
{
    Shot shot;
    if (!TakeShot(&shot, "menushot", "30 key Return 1\n31 key Return 0\n", 400)) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << shot.reason;
    }
    EXPECT_EQ(shot.output.find("numtriangles == 0"), std::string::npos);
    const int width = shot.width, height = shot.height;
    ASSERT_EQ(width, 640);
    auto at = [&](int x, int y) { return shot.rgba + 4 * (y * width + x); };
    // items 1 to 3 (item 0 pulses): left of their texts, on a plain texel
    // (84 of 255) of the bar's texture, in the cycle colour times 255 / 256
    // times the texel
    const int cycle[3][3] = {{128, 192, 0}, {0, 192, 128}, {192, 128, 0}};
    for (int k = 1; k <= 3; k++) {
        const unsigned char *p = at(60, 106 + 37 * k + 21);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[c], cycle[k - 1][c] * 84 / 256, 3) << "item " << k << " channel " << c;
    }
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
}

// From the title through the main menu, "new game" and the first character
// to the challenge page: its track-picture bars along the bottom and the
// browser's card, the chosen challenge's picture, in the bottom-left corner.
TEST(MenuScreenXvfb, TheChallengePageShowsItsBarsAndModel)
{
    Shot shot;
    if (!TakeShot(&shot, "challengeshot",
                  "30 key Return 1\n31 key Return 0\n"      // the title page
                  "70 key Return 1\n71 key Return 0\n"      // the main menu's first row
                  "110 key Return 1\n111 key Return 0\n"    // new game
                  "200 key Return 1\n202 key Return 0\n",   // the first character, three seconds
                  760)) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << shot.reason;
    }
    ASSERT_EQ(shot.width, 640);
    auto at = [&](int x, int y) { return shot.rgba + 4 * (y * shot.width + x); };
    auto picture = [&](int x, int y) { return at(x, y)[2] > 150 && at(x, y)[0] < 120; };
    // the track-picture row: the chosen first challenge in a grey frame, the
    // locked ones further right in red frames (top edges at y 330, standing
    // at y 360, above the legend's keys)
    struct Probe {
        int x, y, rgb[3];
    } frames[] = {{250, 332, {162, 178, 190}}, {440, 332, {253, 63, 63}}, {402, 395, {253, 63, 63}}};
    for (const Probe &p : frames)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(at(p.x, p.y)[c], p.rgb[c], 8) << "frame at (" << p.x << ", " << p.y << ") channel " << c;
    // the browser's card leaning in the bottom-left corner, showing the chosen
    // challenge's picture (its blues), clear of the corner itself, the
    // player's panel and the picture row
    static const int card[3][2] = {{140, 420}, {120, 440}, {160, 400}};
    for (const int *p : card)
        EXPECT_TRUE(picture(p[0], p[1])) << "no card at (" << p[0] << ", " << p[1] << ")";
    EXPECT_FALSE(picture(5, 470) || picture(5, 300) || picture(205, 330) || picture(320, 240))
        << "the card reaches out of its corner";
}

// New game to the character select: the menu's choice moves left and back to
// Pell, then the confirm. Before it the backdrop shows its grey where neither
// the menu nor a character covers it; two seconds after it the dark green
// fill has taken the backdrop's place. A later confirm on the challenge page
// loads the challenge, and while it waits for its button the loading scene
// shows its sky at the top and its ground at the bottom. Over a whole cycle
// of its scrolling row (128 frames, one model passing the camera) no frame
// is mostly one colour, and the ground behind the page's white texts (the
// challenge's lines and the pulsing prompt) keeps them readable.
static const char SelectScript[] =
    "30 key Return 1\n31 key Return 0\n"      // the title page
    "70 key Return 1\n71 key Return 0\n"      // the main menu's first row
    "110 key Return 1\n111 key Return 0\n"    // new game
    "150 key Left 1\n151 key Left 0\n"        // Rilla
    "180 key Right 1\n181 key Right 0\n"      // back to Pell
    "240 key Return 1\n241 key Return 0\n"    // Pell chosen
    "470 key Return 1\n471 key Return 0\n";   // the first challenge

// The share of the most common colour among every other pixel both ways.
static double LargestColourShare(const unsigned char *rgba)
{
    std::map<uint32_t, int> counts;
    int all = 0, most = 0;
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2, all++) {
            const unsigned char *p = rgba + 4 * (y * 640 + x);
            int n = ++counts[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]];
            most = n > most ? n : most;
        }
    return (double)most / all;
}

// The contrast of white against what stands behind white text in the
// rectangle: the letters' own light pixels (all channels above 150) left
// out, the lightest quarter of the rest (the letters' edges, a light patch
// behind) taken as the background.
static double WhiteContrastBehind(const unsigned char *rgba, int left, int top, int right, int bottom)
{
    std::vector<double> behind;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2) {
            const unsigned char *p = rgba + 4 * (y * 640 + x);
            if (p[0] <= 150 || p[1] <= 150 || p[2] <= 150)
                behind.push_back(Luminance(p));
        }
    if (behind.empty())
        return 0.0;
    std::sort(behind.begin(), behind.end());
    return 1.05 / (behind[behind.size() * 3 / 4] + 0.05);
}

TEST(SceneScreenXvfb, TheSelectSceneShowsItsBackdropThenItsFillAndTheLoadingSceneItsSky)
{
    static const int probes[4][2] = {{70, 120}, {80, 150}, {530, 150}, {580, 140}};
    Shot before, after, waiting;
    if (!TakeShot(&before, "selectshot", SelectScript, 520) ||
        !TakeShot(&after, "selectshot", SelectScript, 700, &before) ||
        !TakeShot(&waiting, "selectshot", SelectScript, 950, &before, 950 - 127)) {
        ASSERT_FALSE(HasFailure());
        GTEST_SKIP() << before.reason << after.reason << waiting.reason;
    }
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(after.width, 640);
    for (const int *p : probes) {
        const unsigned char *a = before.rgba + 4 * (p[1] * 640 + p[0]), *b = after.rgba + 4 * (p[1] * 640 + p[0]);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(a[c], 128, 3) << "backdrop at (" << p[0] << ", " << p[1] << ") channel " << c;
        EXPECT_TRUE(b[0] <= 12 && b[1] <= 45 && b[2] <= 8)
            << "fill at (" << p[0] << ", " << p[1] << "): " << (int)b[0] << ", " << (int)b[1] << ", " << (int)b[2];
    }
    // the loading scene's sky in the top corners while the challenge waits,
    // its dark ground in the bottom ones
    ASSERT_EQ(waiting.width, 640);
    for (int x : {2, 637}) {
        const unsigned char *top = waiting.rgba + 4 * (2 * 640 + x), *bottom = waiting.rgba + 4 * (477 * 640 + x);
        const int sky[3] = {165, 220, 245};
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(top[c], sky[c], 8) << "corner (" << x << ", 2) channel " << c;
        EXPECT_LT(Luminance(bottom), 0.05) << "corner (" << x << ", 477)";
    }
    ASSERT_EQ(waiting.run.size(), 128u);
    std::string covered, unreadable;   // the pumps of the frames that fail
    for (size_t i = 0; i < waiting.run.size(); i++) {
        const unsigned char *frame = waiting.run[i];
        std::string pump = " " + std::to_string(950 - 127 + (int)i);
        if (!frame)
            continue;   // already reported
        if (LargestColourShare(frame) >= 0.5)
            covered += pump;
        // behind the challenge's lines, then behind the prompt
        if (WhiteContrastBehind(frame, 200, 295, 440, 342) < 4.5 || WhiteContrastBehind(frame, 160, 392, 480, 434) < 4.5)
            unreadable += pump;
    }
    EXPECT_EQ(covered, "") << "frames mostly of one colour";
    EXPECT_EQ(unreadable, "") << "frames whose texts stand on a background lighter than 4.5 : 1 to white";
}

}  // namespace
