// The logo movies' player: its wait loop (the end, keys, missing files, a
// player that cannot be built), the real program playing the five movies,
// and the frame drawn through the kit in a real window.
#include <gtest/gtest.h>

#include "glrender_fixture.h"
#include "movie_helpers.h"
#include "startdata.h"
#include "testutil.h"

#include "shell/engine.h"
#include "base/gamestate.h"
#include "shell/movie.h"
#include "shell/winmain.h"

#include "plat.h"

#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- the player

// The player's wait loop on the fixed clock, without a display: each pass
// pumps the messages once, and each pump moves the clock 1/60 s.
struct Cutscene : MovieFiles {
    void SetUp() override
    {
        MovieFiles::SetUp();
        setenv("TARNWICK_CLOCK", "fixed", 1);
        ASSERT_TRUE(CreateMainWindow());   // its window procedure takes the keys
        PlatCounterOverride(1, 0, 3000000);
        MoviePlaying = 1;
        MovieSkipped = 0;
    }
    void TearDown() override
    {
        MoviePlaying = 0;
        MovieSkipped = 0;
        PlatWindowDestroy();
        unsetenv("TARNWICK_CLOCK");
        PlatCounterOverride(0, 0, 0);
        MovieFiles::TearDown();
    }
    // Message pumps the call took.
    int Pumps(uint64_t before) const { return (int)((PlatCounterRead() - before) / (3000000 / 60)); }
};

TEST_F(Cutscene, AMoviePlaysToItsEndDecodingWithoutDrawing)
{
    std::string path = dir + "/two.avi";
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen}, 30));
    testing::internal::CaptureStderr();
    uint64_t before = PlatCounterRead();
    EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0);
    std::string log = testing::internal::GetCapturedStderr();
    // two frames of 1/30 s: passes at 0, 1, 2, 3 and 4 sixtieths; the last sees the end
    EXPECT_EQ(Pumps(before), 5);
    EXPECT_EQ(MovieFramesDecoded, 2);
    EXPECT_EQ(MovieFramesShown, 0);
    EXPECT_EQ(MovieRunning, 0);
    EXPECT_NE(log.find("PlayCutscene: " + path + " played, frames decoded 2\n"), std::string::npos) << log;
}

TEST_F(Cutscene, EnterEscAndSpaceStopAMovieAndLaterMoviesReportTheSkip)
{
    std::string longMovie = dir + "/long.avi", shortMovie = dir + "/short.avi";
    std::vector<Colour> many(20, kBlue);
    ASSERT_TRUE(WriteMovie(longMovie, many, 10));
    ASSERT_TRUE(WriteMovie(shortMovie, {kWhite}, 60));
    for (int key : {PLAT_KEY_RETURN, PLAT_KEY_ESCAPE, PLAT_KEY_SPACE}) {
        MovieSkipped = 0;
        PlatPostKey(key, 1);
        uint64_t before = PlatCounterRead();
        EXPECT_EQ(PlayCutscene(longMovie.c_str(), 0), 1) << key;
        EXPECT_EQ(Pumps(before), 1) << key;   // the pass that saw the key was the last
        EXPECT_EQ(MovieSkipped, 1) << key;
        EXPECT_EQ(MovieRunning, 0) << key;
        // the skip flag stays: a movie that then runs to its end reports it too
        before = PlatCounterRead();
        EXPECT_EQ(PlayCutscene(shortMovie.c_str(), 0), 1) << key;
        EXPECT_EQ(Pumps(before), 2) << key;
    }
    // another key does nothing to the movie
    MovieSkipped = 0;
    PlatPostKey('A', 1);
    PlatPostKey(PLAT_KEY_SPACE, 0);
    EXPECT_EQ(PlayCutscene(shortMovie.c_str(), 0), 0);
    EXPECT_EQ(MovieSkipped, 0);
}

TEST_F(Cutscene, TheSoundPlaysThroughTheStreamVoiceInStepWithTheFrames)
{
    std::string path = dir + "/sound.avi", capture = dir + "/mix.wav";
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen, kBlue}, 10, Steps({8000, -8000, 4000})));
    setenv("TARNWICK_SOUND_CAPTURE", capture.c_str(), 1);
    ASSERT_TRUE(PlatAudioInit());
    EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0);
    EXPECT_FALSE(PlatStreamExists()) << "the stream voice is let go with the movie";
    PlatAudioShutdown();
    unsetenv("TARNWICK_SOUND_CAPTURE");
    std::string wav = ReadWholeFile(capture);
    ASSERT_GT(wav.size(), 44u);
    const int16_t *mix = (const int16_t *)(wav.data() + 44);
    int frames = (int)((wav.size() - 44) / 4);
    // 0.3 s of movie: passes at 0 to 18 sixtieths, each pump mixing 735 frames
    EXPECT_EQ(frames, 19 * 735);
    ASSERT_GT(frames, 11000);
    // each tenth of a second has its own level, in the order the frames show
    int first = mix[2 * 2000], second = mix[2 * 6600], third = mix[2 * 11000];
    EXPECT_GT(first, 4000);
    EXPECT_NEAR(second, -first, 60);
    EXPECT_NEAR(third, first / 2, 60);
    EXPECT_EQ(mix[2 * 2000], mix[2 * 2000 + 1]);
}

TEST_F(Cutscene, AMissingOrDamagedMovieIsSkippedAtOnceWithOneLine)
{
    std::string missing = dir + "\\logo\\glintQ.avi";
    std::string damaged = dir + "/damaged.avi";
    ASSERT_TRUE(WriteTextFile(damaged, "RIFF....AVI LIST"));
    for (const std::string &path : {missing, damaged}) {
        testing::internal::CaptureStderr();
        uint64_t before = PlatCounterRead();
        EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0) << path;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Pumps(before), 0) << path;
        EXPECT_EQ(log.rfind("PlayCutscene: " + path + " skipped: ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    }
}

TEST_F(Cutscene, APlayerThatCannotBeBuiltShowsItsErrorBox)
{
    testing::internal::CaptureStderr();
    int32_t result = CutsceneCreateGraph(0, 0);
    std::string log = testing::internal::GetCapturedStderr();
    CutsceneRelease();
    EXPECT_EQ((uint32_t)result, 0x8007000Eu);
    EXPECT_LT(result, 0);
    EXPECT_NE(log.find("message box: PlayCutscene Error: FAILED(hr=0x8007000e) in CoCreateInstance(CLSID_FilterGraph, "
                       "NULL, CLSCTX_INPROC, IID_IGraphBuilder, (void **)&pGB)\n"),
              std::string::npos)
        << log;
}

// ---------------------------------------------------------------- the program

// The sample data root (the five logo movies among it), with its dictionaries built.
struct MovieRoot : MovieFiles {
    void SetUp() override
    {
        MovieFiles::SetUp();
        ASSERT_TRUE(WritePlayableRoot(dir, dir + "/kivotexdic"));
    }
    ProgramRun Run(int frames, std::vector<std::string> env)
    {
        env.insert(env.end(), {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                               "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + dir + "/registry.reg"});
        return RunProgram(TARNWICK_BIN, {"-S" + dir, "-T" + dir + "\\kivotexdic", "-C2"}, env);
    }
};

TEST_F(MovieRoot, TheFiveSampleMoviesPlayInOrderBeforeTheGame)
{
    // each sample movie is told apart by its colour
    const Colour colours[LOGO_MOVIE_COUNT] = {kRed, kGreen, kBlue, kYellow, kWhite};
    const char *const names[LOGO_MOVIE_COUNT] = {"\\logo\\glintQ.avi", "\\logo\\halvardQ.avi", "\\logo\\tambQ.avi",
                                                 "\\logo\\brelQ.avi", "\\logo\\kitQ.avi"};
    for (int m = 0; m < LOGO_MOVIE_COUNT; m++) {
        EXPECT_STREQ(LogoMovies[m], names[m]);
        PlatMovie *movie = PlatMovieOpen((dir + LogoMovies[m]).c_str());
        ASSERT_NE(movie, nullptr) << LogoMovies[m] << ": " << PlatMovieError();
        std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4);
        EXPECT_TRUE(PlatMovieAdvance(movie, 0.0));
        EXPECT_TRUE(PlatMoviePicture(movie, picture.data(), TEST_MOVIE_W, TEST_MOVIE_H, TEST_MOVIE_W * 4));
        EXPECT_TRUE(Solid(picture.data(), TEST_MOVIE_W * TEST_MOVIE_H, colours[m])) << LogoMovies[m];
        PlatMovieClose(movie);
    }
    ProgramRun run = Run(30, {"TARNWICK_VIDEO=null"});
    EXPECT_EQ(run.status, 0) << run.output;
    size_t at = run.output.find("**RWENGINESTART**");
    for (const char *movie : LogoMovies) {
        size_t found = run.output.find("PlayCutscene: " + dir + movie + " played, frames decoded 1\n", at);
        ASSERT_NE(found, std::string::npos) << movie << "\n" << run.output;
        at = found;
    }
    EXPECT_LT(at, run.output.find("SCREEN "));
    EXPECT_NE(run.output.find("Game playing..."), std::string::npos) << run.output;
}

TEST_F(MovieRoot, ClosingTheWindowDuringAMovieEndsTheProgramAtOnce)
{
    ProgramRun run = Run(2, {"TARNWICK_VIDEO=null"});   // each sample movie takes two passes
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("glintQ.avi played"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("halvardQ.avi played"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("QUITTING KIVO RACING"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SCREEN "), std::string::npos) << run.output;
}

// Under xvfb-run (CTest's GLRenderUnderXvfb): the movie drawn through the
// kit covers the whole window the right way up, and the kit's render states
// are as they were afterwards.
struct GLRenderMovie : GLRender {
    std::string dir;
    void TearDown() override
    {
        if (!dir.empty()) {
            EXPECT_TRUE(RemoveFolder(dir));
        }
        MoviePlaying = 0;
        unsetenv("TARNWICK_CLOCK");
        PlatCounterOverride(0, 0, 0);
        GLRender::TearDown();
    }
};

TEST_F(GLRenderMovie, TheFrameFillsTheClientAreaTheRightWayUp)
{
    dir = MakeScratchFolder("glmovie");
    // quarters: red top left, green top right, blue bottom left, yellow bottom right
    const Colour quarters[2][2] = {{kRed, kGreen}, {kBlue, kYellow}};
    std::vector<unsigned char> picture(TEST_MOVIE_W * TEST_MOVIE_H * 4);
    for (int y = 0; y < TEST_MOVIE_H; y++)
        for (int x = 0; x < TEST_MOVIE_W; x++) {
            const Colour &c = quarters[y >= TEST_MOVIE_H / 2][x >= TEST_MOVIE_W / 2];
            unsigned char *p = &picture[4 * (y * TEST_MOVIE_W + x)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    const unsigned char *frames[1] = {picture.data()};
    std::string path = dir + "/quarters.avi";
    ASSERT_TRUE(PlatMovieWrite(path.c_str(), TEST_MOVIE_W, TEST_MOVIE_H, 30, 1, frames, nullptr, 0, 0));

    setenv("TARNWICK_CLOCK", "fixed", 1);
    PlatCounterOverride(1, 0, 3000000);
    MoviePlaying = 1;
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    KitRenderStates before, after;
    memcpy(&before, KitRenderStatesCurrent(), sizeof(before));
    EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0);
    EXPECT_EQ(MovieFramesShown, 3);   // one a pass
    memcpy(&after, KitRenderStatesCurrent(), sizeof(after));
    EXPECT_EQ(memcmp(&before, &after, sizeof(before)), 0) << "the render states changed";

    ASSERT_EQ(KitBackendCurrent()->readFrame(frame, GL_TEST_WIDTH, GL_TEST_HEIGHT), 1);
    const struct {
        int x, y;
        Colour c;
    } points[] = {
        {0, 0, kRed},     {200, 150, kRed},    {639, 0, kGreen}, {440, 150, kGreen},
        {0, 479, kBlue},  {200, 330, kBlue},   {639, 479, kYellow}, {440, 330, kYellow},
    };
    for (const auto &p : points)
        EXPECT_TRUE(PixelIs(Pixel(p.x, p.y), p.c.r, p.c.g, p.c.b, 8)) << p.x << "," << p.y;
}

} // namespace
