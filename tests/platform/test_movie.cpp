// The platform's movies: frames falling due at their times, the writer, content
// paths, damaged and foreign files, and the fuzz target's files.
#include <gtest/gtest.h>

#include "movie_helpers.h"

#include "plat.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

TEST_F(MovieFiles, FramesFallDueAtTheirTimesAndTheMovieEndsAfterTheLast)
{
    std::string path = dir + "/three.avi";
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen, kBlue}, 10));
    PlatMovie *movie = PlatMovieOpen(path.c_str());
    ASSERT_NE(movie, nullptr) << PlatMovieError();
    int width = 0, height = 0;
    PlatMovieSize(movie, &width, &height);
    EXPECT_EQ(width, TEST_MOVIE_W);
    EXPECT_EQ(height, TEST_MOVIE_H);
    // the picture is scaled to whatever size is asked for
    std::vector<unsigned char> picture(128 * 96 * 4, 7);
    EXPECT_FALSE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4)) << "nothing is due before the start";
    EXPECT_DOUBLE_EQ(PlatMovieTimeToNext(movie, 0.0), 0.0);

    ASSERT_TRUE(PlatMovieAdvance(movie, 0.0));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4));
    EXPECT_TRUE(Solid(picture.data(), 128 * 96, kRed));
    EXPECT_FALSE(PlatMovieAdvance(movie, 0.05));
    EXPECT_NEAR(PlatMovieTimeToNext(movie, 0.05), 0.05, 1e-9);
    EXPECT_FALSE(PlatMovieEnded(movie, 0.05));

    ASSERT_TRUE(PlatMovieAdvance(movie, 0.1));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4));
    EXPECT_TRUE(Solid(picture.data(), 128 * 96, kGreen));
    // a late look skips to the last frame due
    ASSERT_TRUE(PlatMovieAdvance(movie, 5.0));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), TEST_MOVIE_W, TEST_MOVIE_H, TEST_MOVIE_W * 4));
    EXPECT_TRUE(Solid(picture.data(), TEST_MOVIE_W * TEST_MOVIE_H, kBlue));
    EXPECT_EQ(PlatMovieFramesDecoded(movie), 3);
    // the last frame stands for its own time: 0.2 s + 0.1 s
    EXPECT_FALSE(PlatMovieEnded(movie, 0.29));
    EXPECT_TRUE(PlatMovieEnded(movie, 0.3));
    EXPECT_FALSE(PlatMovieAdvance(movie, 10.0));
    PlatMovieClose(movie);
}

TEST_F(MovieFiles, SoundComesAsStereoAtTheMixRateAndMayBeTakenAhead)
{
    std::string path = dir + "/sound.avi";
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen, kBlue}, 10, Steps({8000, -8000, 4000})));
    PlatMovie *movie = PlatMovieOpen(path.c_str());
    ASSERT_NE(movie, nullptr) << PlatMovieError();
    ASSERT_TRUE(PlatMovieHasSound(movie));
    // all of the sound before any picture: the pictures read on the way are kept
    std::vector<int16_t> sound(2 * 20000);
    int frames = PlatMovieSound(movie, sound.data(), 20000);
    EXPECT_NEAR(frames, 13230, 64);   // 0.3 s at 44,100 Hz
    for (int at : {2000, 6600, 11000}) {
        EXPECT_EQ(sound[2 * at], sound[2 * at + 1]) << "left and right at " << at;
    }
    // the mono level goes to both sides at the same share
    int first = sound[2 * 2000], second = sound[2 * 6600], third = sound[2 * 11000];
    EXPECT_GT(first, 4000);
    EXPECT_NEAR(second, -first, 60);
    EXPECT_NEAR(third, first / 2, 60);
    EXPECT_EQ(PlatMovieSound(movie, sound.data(), 100), 0) << "the sound is over";
    std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4);
    const Colour colours[3] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(PlatMovieAdvance(movie, 0.1 * i)) << i;
        ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), TEST_MOVIE_W, TEST_MOVIE_H, TEST_MOVIE_W * 4));
        EXPECT_TRUE(Solid(picture.data(), TEST_MOVIE_W * TEST_MOVIE_H, colours[i])) << i;
    }
    EXPECT_TRUE(PlatMovieEnded(movie, 0.3));
    PlatMovieClose(movie);

    // a movie without sound has none to give
    ASSERT_TRUE(WriteMovie(dir + "/silent.avi", {kRed}, 10));
    movie = PlatMovieOpen((dir + "/silent.avi").c_str());
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(PlatMovieHasSound(movie));
    EXPECT_EQ(PlatMovieSound(movie, sound.data(), 100), 0);
    PlatMovieClose(movie);
}

TEST_F(MovieFiles, TheWriterRepeatsItselfAndRefusesNonsense)
{
    std::string a = dir + "/a.avi", b = dir + "/b.avi";
    ASSERT_TRUE(WriteMovie(a, {kYellow, kWhite}, 60));
    ASSERT_TRUE(WriteMovie(b, {kYellow, kWhite}, 60));
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(b));

    std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4, 255);
    const unsigned char *frames[1] = {picture.data()};
    const unsigned char *missing[1] = {nullptr};
    const int16_t tone[4] = {1000, -1000, 1000, -1000};
    struct Case {
        const char *what;
        std::string path;
        int width, height, fps, count;
        const unsigned char *const *frames;
        int soundRate;
    } cases[] = {
        {"no width", dir + "/x.avi", 0, TEST_MOVIE_H, 30, 1, frames, 22050},
        {"too high", dir + "/x.avi", TEST_MOVIE_W, PLAT_MOVIE_MAX_SIDE + 1, 30, 1, frames, 22050},
        {"no rate", dir + "/x.avi", TEST_MOVIE_W, TEST_MOVIE_H, 0, 1, frames, 22050},
        {"no frames", dir + "/x.avi", TEST_MOVIE_W, TEST_MOVIE_H, 30, 0, frames, 22050},
        {"a missing picture", dir + "/x.avi", TEST_MOVIE_W, TEST_MOVIE_H, 30, 1, missing, 22050},
        {"no sound rate", dir + "/x.avi", TEST_MOVIE_W, TEST_MOVIE_H, 30, 1, frames, 0},
        {"a folder that is not there", dir + "/none/x.avi", TEST_MOVIE_W, TEST_MOVIE_H, 30, 1, frames, 22050},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(PlatMovieWrite(c.path.c_str(), c.width, c.height, c.fps, c.count, c.frames, tone, 4, c.soundRate))
            << c.what;
}

TEST_F(MovieFiles, ContentPathsResolveWithoutRegardToCase)
{
    ASSERT_EQ(system(("mkdir -p " + dir + "/logo").c_str()), 0);
    ASSERT_TRUE(WriteMovie(dir + "/logo/glintQ.avi", {kRed}, 30));
    PlatMovie *movie = PlatMovieOpen((dir + "\\LOGO\\GLINTQ.AVI").c_str());
    EXPECT_NE(movie, nullptr) << PlatMovieError();
    PlatMovieClose(movie);
}

TEST_F(MovieFiles, DamagedAndForeignFilesAreRefusedOrEndCleanly)
{
    std::string good = dir + "/good.avi";
    ASSERT_TRUE(WriteMovie(good, {kRed, kGreen}, 30, Steps({8000})));
    std::string bytes = ReadWholeFile(good);
    ASSERT_GT(bytes.size(), 1000u);

    struct Case {
        const char *what;
        std::string path;
        std::string content;   // written to path unless empty
    } cases[] = {
        {"a missing file", dir + "/missing.avi", ""},
        {"a folder", dir, ""},
        {"an empty file", dir + "/empty.avi", std::string()},
        {"a text file", dir + "/text.avi", "this is not a movie\r\n"},
        {"the header alone", dir + "/head.avi", bytes.substr(0, 64)},
        {"a RIFF file of another kind", dir + "/wave.avi", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0')},
    };
    for (const Case &c : cases) {
        if (c.path != dir && c.path.find("missing") == std::string::npos) {
            ASSERT_TRUE(WriteTextFile(c.path, c.content));
        }
        EXPECT_EQ(PlatMovieOpen(c.path.c_str()), nullptr) << c.what;
        EXPECT_STRNE(PlatMovieError(), "") << c.what;
    }
    EXPECT_EQ(PlatMovieOpenMemory(nullptr, 10), nullptr);

    // every cut of a good movie, and a good movie with its pictures spoilt:
    // each one is refused, or plays to an end without harm
    std::vector<std::string> damaged;
    for (size_t cut = 1; cut < bytes.size(); cut += 97)
        damaged.push_back(bytes.substr(0, cut));
    std::string spoilt = bytes;
    for (size_t i = 300; i < spoilt.size(); i += 7)
        spoilt[i] = (char)(spoilt[i] ^ 0x5a);
    damaged.push_back(spoilt);
    for (const std::string &d : damaged) {
        std::vector<unsigned char> copy(d.begin(), d.end());   // exact size for the sanitizers
        PlatMovie *movie = PlatMovieOpenMemory(copy.data(), (long)copy.size());
        if (!movie)
            continue;
        std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4);
        int16_t sound[2 * 735];
        for (double t = 0.0; t < 2.0 && !PlatMovieEnded(movie, t); t += 1.0 / 60.0) {
            PlatMovieSound(movie, sound, 735);
            if (PlatMovieAdvance(movie, t))
                PlatMoviePicture(movie, picture.data(), TEST_MOVIE_W, TEST_MOVIE_H, TEST_MOVIE_W * 4);
        }
        EXPECT_TRUE(PlatMovieEnded(movie, 2.0)) << d.size() << " bytes";
        PlatMovieClose(movie);
    }
}

// A movie's bytes with the sound stream's sample rate (in its format record)
// changed to `rate`; empty when the movie has no sound stream.
std::string WithSoundRate(std::string bytes, uint32_t rate)
{
    size_t auds = bytes.find("auds");
    size_t format = auds == std::string::npos ? auds : bytes.find("strf", auds);
    if (format == std::string::npos)
        return "";
    // after the chunk's size: the format tag and the channel count, then the rate
    size_t at = format + 8 + 4;
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (char)(rate >> (8 * i));
    return bytes;
}

// A sound stream at a rate no sound file has is a damaged stream: the movie
// plays its pictures silent rather than building a resampler of gigabytes.
TEST_F(MovieFiles, SoundAtARateOutsideTheSensibleRangePlaysSilent)
{
    std::string path = dir + "/rate.avi";
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen}, 10, Steps({8000, -8000})));
    std::string bytes = ReadWholeFile(path);
    struct Case {
        uint32_t rate;
        bool sound;
    } cases[] = {
        {22050, true}, {1000, true}, {384000, true}, {999, false}, {384001, false},
        // found by the fuzzer: a logo movie claiming these took gigabytes
        {400000009, false}, {1146486818, false},
    };
    long peakBefore = PeakKilobytes();
    for (const Case &c : cases) {
        std::string movieBytes = WithSoundRate(bytes, c.rate);
        ASSERT_FALSE(movieBytes.empty());
        std::vector<unsigned char> copy(movieBytes.begin(), movieBytes.end());   // exact size for the sanitizers
        PlatMovie *movie = PlatMovieOpenMemory(copy.data(), (long)copy.size());
        ASSERT_NE(movie, nullptr) << c.rate << " Hz: " << PlatMovieError();
        EXPECT_EQ(PlatMovieHasSound(movie), c.sound ? 1 : 0) << c.rate << " Hz";
        int16_t sound[2 * 735];
        int taken = 0;
        for (int step = 0; step < 30; step++)
            taken += PlatMovieSound(movie, sound, 735);
        EXPECT_EQ(taken > 0, c.sound) << c.rate << " Hz";
        std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4);
        ASSERT_TRUE(PlatMovieAdvance(movie, 0.1)) << c.rate << " Hz";
        ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), TEST_MOVIE_W, TEST_MOVIE_H, TEST_MOVIE_W * 4));
        EXPECT_TRUE(Solid(picture.data(), TEST_MOVIE_W * TEST_MOVIE_H, kGreen)) << c.rate << " Hz";
        PlatMovieClose(movie);
    }
    EXPECT_LT(PeakKilobytes() - peakBefore, 100 * 1024) << "kilobytes taken by the movies";
}

// The fuzz target's seeds are movies of our writer (rewritten with
// TARNWICK_WRITE_FUZZ_SEEDS=1); they and every input that once troubled the
// reader open and play to their end.
TEST(MovieFuzzFiles, SeedsPlayAndRegressionsStayHarmless)
{
    std::string seeds = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/movie";
    if (PlatSetting("WRITE_FUZZ_SEEDS")) {
        ASSERT_EQ(system(("mkdir -p " + seeds).c_str()), 0);
        ASSERT_TRUE(WriteMovie(seeds + "/one.avi", {kRed}, 30));
        ASSERT_TRUE(WriteMovie(seeds + "/three.avi", {kGreen, kBlue, kYellow}, 10));
        ASSERT_TRUE(WriteMovie(seeds + "/sound.avi", {kWhite, kRed}, 10, Steps({8000, -8000})));
    }
    for (const char *name : {"one.avi", "three.avi", "sound.avi"}) {
        std::string bytes = ReadWholeFile(seeds + "/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        PlatMovie *movie = PlatMovieOpenMemory((const unsigned char *)bytes.data(), (long)bytes.size());
        ASSERT_NE(movie, nullptr) << name << ": " << PlatMovieError();
        EXPECT_TRUE(PlatMovieAdvance(movie, 10.0)) << name;
        EXPECT_TRUE(PlatMovieEnded(movie, 10.0)) << name;
        PlatMovieClose(movie);
    }
    std::string regressions = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/regressions/movie";
    if (DIR *d = opendir(regressions.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::string bytes = ReadWholeFile(regressions + "/" + e->d_name);
            std::vector<unsigned char> copy(bytes.begin(), bytes.end());   // exact size for the sanitizers
            PlatMovie *movie = PlatMovieOpenMemory(copy.data(), (long)copy.size());
            int16_t sound[2 * 735];
            for (int step = 0; movie && step < 1200 && !PlatMovieEnded(movie, step / 60.0); step++) {
                PlatMovieSound(movie, sound, 735);
                PlatMovieAdvance(movie, step / 60.0);
            }
            PlatMovieClose(movie);
        }
        closedir(d);
    }
}

} // namespace
