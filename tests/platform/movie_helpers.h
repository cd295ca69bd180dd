// movie_helpers.h -- small movies for the tests: solid pictures written with
// the platform's movie writer, and a check that pixels hold one colour.
#ifndef MOVIE_HELPERS_H
#define MOVIE_HELPERS_H

#include <gtest/gtest.h>

#include "plat_movie.h"
#include "testutil.h"

#include <stdlib.h>
#include <string>
#include <vector>

enum { TEST_MOVIE_W = 64, TEST_MOVIE_H = 48 };

struct Colour {
    unsigned char r, g, b;
};

static const Colour kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kYellow = {255, 255, 0},
             kWhite = {255, 255, 255};

// Writes a movie of solid pictures, one colour a frame, with 16-bit mono
// sound at soundRate Hz when sound is not empty.
inline bool WriteMovie(const std::string &path, const std::vector<Colour> &colours, int fps,
                       const std::vector<int16_t> &sound = {}, int soundRate = 22050)
{
    std::vector<std::vector<unsigned char>> pictures;
    std::vector<const unsigned char *> frames;
    for (const Colour &c : colours) {
        std::vector<unsigned char> p(TEST_MOVIE_W * TEST_MOVIE_H * 4);
        for (size_t i = 0; i < p.size(); i += 4) {
            p[i] = c.r;
            p[i + 1] = c.g;
            p[i + 2] = c.b;
            p[i + 3] = 255;
        }
        pictures.push_back(p);
    }
    for (const auto &p : pictures)
        frames.push_back(p.data());
    return PlatMovieWrite(path.c_str(), TEST_MOVIE_W, TEST_MOVIE_H, fps, (int)frames.size(), frames.data(),
                          sound.empty() ? nullptr : sound.data(), (int)sound.size(), soundRate) == 1;
}

// Every pixel within a few steps of the colour (JPEG keeps solid colours close).
inline ::testing::AssertionResult Solid(const unsigned char *rgba, int count, Colour c)
{
    for (int i = 0; i < count; i++) {
        const unsigned char *p = rgba + 4 * i;
        if (abs(p[0] - c.r) > 6 || abs(p[1] - c.g) > 6 || abs(p[2] - c.b) > 6 || p[3] != 255)
            return ::testing::AssertionFailure() << "pixel " << i << " is " << (int)p[0] << "," << (int)p[1] << ","
                                                 << (int)p[2] << "," << (int)p[3];
    }
    return ::testing::AssertionSuccess();
}

// 0.1 s of each level in turn, at 22,050 Hz.
inline std::vector<int16_t> Steps(const std::vector<int16_t> &levels)
{
    std::vector<int16_t> sound;
    for (int16_t level : levels)
        sound.insert(sound.end(), 2205, level);
    return sound;
}

// A scratch folder for a test's movies.
struct MovieFiles : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = MakeScratchFolder("movie");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { EXPECT_TRUE(RemoveFolder(dir)); }
};

#endif
