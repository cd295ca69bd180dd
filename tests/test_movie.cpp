// The logo movies: the platform's movie reader and writer, the player's wait
// loop (keys, the end, missing files) and the real program playing them.
#include <gtest/gtest.h>

#include "glrender_fixture.h"
#include "startdata.h"
#include "testutil.h"

#include "shell/engine.h"
#include "shell/movie.h"
#include "shell/winmain.h"

#include "plat.h"

#include <algorithm>
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// Tests movies at three levels: the reader and writer called directly with explicit times, the
// player's wait loop on a fixed clock, and the whole program run as a child process. WriteMovie
// makes short movies of solid colours in a scratch folder that the fixtures create and remove, so
// pixels, frame counts and end times can be worked out beforehand. The player tests share the
// globals MoviePlaying and MovieSkipped with the player, so fixtures set them before a test and
// clear MoviePlaying after it. On the fixed clock, elapsed ticks tell how many message pumps a
// call made.
enum { W = 64, H = 48 };

struct Colour {
    unsigned char r, g, b;
};

// Each channel is 0 or 255, so two different colours here are 255 apart in at least one channel,
// far beyond the tolerance of Solid. A wrong frame cannot pass for the right one.
const Colour kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kYellow = {255, 255, 0},
             kWhite = {255, 255, 255};

// Writes a movie of solid pictures, one colour a frame.
bool WriteMovie(const std::string &path, const std::vector<Colour> &colours, int fps)
{
    // Owns the pixels that frames points into, so it has to live until PlatMovieWrite returns.
    std::vector<std::vector<unsigned char>> pictures;
    std::vector<const unsigned char *> frames;
    for (const Colour &c : colours) {
        std::vector<unsigned char> p(W * H * 4);
        for (size_t i = 0; i < p.size(); i += 4) {
            p[i] = c.r;
            p[i + 1] = c.g;
            p[i + 2] = c.b;
            p[i + 3] = 255;
        }
        pictures.push_back(p);
    }
    // The pointers are taken from the stored pictures in a second pass. Taken in the first loop
    // from p, they would dangle, because push_back stores a copy and p dies at the end of each
    // turn.
    for (const auto &p : pictures)
        frames.push_back(p.data());
    return PlatMovieWrite(path.c_str(), W, H, fps, (int)frames.size(), frames.data()) == 1;
}

// Every pixel within a few steps of the colour (JPEG keeps solid colours close).
::testing::AssertionResult Solid(const unsigned char *rgba, int count, Colour c)
{
    // count is in pixels, not bytes; the first pixel that is off ends the check and is reported
    // with its four channels.
    for (int i = 0; i < count; i++) {
        const unsigned char *p = rgba + 4 * i;
        // The bytes widen to int before the subtraction, so a difference may be negative. For red,
        // 249 still passes (6 off) and 248 fails; alpha gets no tolerance.
        if (abs(p[0] - c.r) > 6 || abs(p[1] - c.g) > 6 || abs(p[2] - c.b) > 6 || p[3] != 255)
            return ::testing::AssertionFailure() << "pixel " << i << " is " << (int)p[0] << "," << (int)p[1] << ","
                                                 << (int)p[2] << "," << (int)p[3];
    }
    return ::testing::AssertionSuccess();
}

struct MovieFiles : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = MakeScratchFolder("movie");
        // A fatal failure in SetUp keeps the test body from running, so no test writes to paths
        // built on an empty folder name.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { EXPECT_TRUE(RemoveFolder(dir)); }
};

TEST_F(MovieFiles, FramesFallDueAtTheirTimesAndTheMovieEndsAfterTheLast)
{
    std::string path = dir + "/three.avi";
    // At 10 frames a second red falls due at 0 s, green at 0.1 s and blue at 0.2 s; the times
    // below are chosen around these.
    ASSERT_TRUE(WriteMovie(path, {kRed, kGreen, kBlue}, 10));
    PlatMovie *movie = PlatMovieOpen(path.c_str());
    ASSERT_NE(movie, nullptr) << PlatMovieError();
    int width = 0, height = 0;
    PlatMovieSize(movie, &width, &height);
    EXPECT_EQ(width, W);
    EXPECT_EQ(height, H);
    // the picture is scaled to whatever size is asked for
    std::vector<unsigned char> picture(128 * 96 * 4, 7);
    // The last argument is the length of a row in bytes: 128 pixels of 4 bytes. The 64 x 48 movie
    // is doubled each way here.
    EXPECT_FALSE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4)) << "nothing is due before the start";
    EXPECT_DOUBLE_EQ(PlatMovieTimeToNext(movie, 0.0), 0.0);

    ASSERT_TRUE(PlatMovieAdvance(movie, 0.0));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4));
    EXPECT_TRUE(Solid(picture.data(), 128 * 96, kRed));
    // Advance reports whether a new frame was taken, not whether the movie still runs: at 0.05 s
    // red stays up and green is 0.05 s away.
    EXPECT_FALSE(PlatMovieAdvance(movie, 0.05));
    EXPECT_NEAR(PlatMovieTimeToNext(movie, 0.05), 0.05, 1e-9);
    EXPECT_FALSE(PlatMovieEnded(movie, 0.05));

    ASSERT_TRUE(PlatMovieAdvance(movie, 0.1));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), 128, 96, 128 * 4));
    EXPECT_TRUE(Solid(picture.data(), 128 * 96, kGreen));
    // a late look skips to the last frame due
    ASSERT_TRUE(PlatMovieAdvance(movie, 5.0));
    ASSERT_TRUE(PlatMoviePicture(movie, picture.data(), W, H, W * 4));
    EXPECT_TRUE(Solid(picture.data(), W * H, kBlue));
    EXPECT_EQ(PlatMovieFramesDecoded(movie), 3);
    // the last frame stands for its own time: 0.2 s + 0.1 s
    EXPECT_FALSE(PlatMovieEnded(movie, 0.29));
    EXPECT_TRUE(PlatMovieEnded(movie, 0.3));
    // After the last frame there is nothing new to take, however late the time.
    EXPECT_FALSE(PlatMovieAdvance(movie, 10.0));
    PlatMovieClose(movie);
}

TEST_F(MovieFiles, TheWriterRepeatsItselfAndRefusesNonsense)
{
    std::string a = dir + "/a.avi", b = dir + "/b.avi";
    ASSERT_TRUE(WriteMovie(a, {kYellow, kWhite}, 60));
    ASSERT_TRUE(WriteMovie(b, {kYellow, kWhite}, 60));
    // The two files differ only in name, so a path written into the movie would break this
    // equality.
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(b));

    std::vector<unsigned char> picture(W * H * 4, 255);
    const unsigned char *frames[1] = {picture.data()};
    // The array itself is valid and only its single entry is null, so this case tests the check of
    // each picture and not of the list.
    const unsigned char *missing[1] = {nullptr};
    // Each row spoils one argument of an otherwise valid call, so a write that succeeds points at
    // the check that did not hold.
    struct Case {
        const char *what;
        std::string path;
        int width, height, fps, count;
        const unsigned char *const *frames;
    } cases[] = {
        {"no width", dir + "/x.avi", 0, H, 30, 1, frames},
        {"too high", dir + "/x.avi", W, PLAT_MOVIE_MAX_SIDE + 1, 30, 1, frames},
        {"no rate", dir + "/x.avi", W, H, 0, 1, frames},
        {"no frames", dir + "/x.avi", W, H, 30, 0, frames},
        {"a missing picture", dir + "/x.avi", W, H, 30, 1, missing},
        {"a folder that is not there", dir + "/none/x.avi", W, H, 30, 1, frames},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(PlatMovieWrite(c.path.c_str(), c.width, c.height, c.fps, c.count, c.frames)) << c.what;
}

TEST_F(MovieFiles, ContentPathsResolveWithoutRegardToCase)
{
    // The folder must exist first, as the writer refuses a path whose folder is not there.
    ASSERT_EQ(system(("mkdir -p " + dir + "/logo").c_str()), 0);
    ASSERT_TRUE(WriteMovie(dir + "/logo/glintQ.avi", {kRed}, 30));
    // Backslashes and capitals both differ from the name on disk, logo/glintQ.avi, so the open
    // succeeds only if separators and case are both resolved.
    PlatMovie *movie = PlatMovieOpen((dir + "\\LOGO\\GLINTQ.AVI").c_str());
    EXPECT_NE(movie, nullptr) << PlatMovieError();
    PlatMovieClose(movie);
}

TEST_F(MovieFiles, DamagedAndForeignFilesAreRefusedOrEndCleanly)
{
    std::string good = dir + "/good.avi";
    ASSERT_TRUE(WriteMovie(good, {kRed, kGreen}, 30));
    std::string bytes = ReadWholeFile(good);
    // The damage below needs room: with 1001 bytes or more, the spoiling from byte 300 in steps of
    // 7 changes at least 101 bytes.
    ASSERT_GT(bytes.size(), 1000u);

    // The WAVE row passes its length, 16, because the literal holds zero bytes that would end a
    // plain string early. Its size field 0x24 is 36: the 44 bytes of the content less the 8 of the
    // RIFF header.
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
        // The path decides what gets written: the folder itself and the name with "missing" are
        // left alone, while the empty file is created although its content is empty too.
        if (c.path != dir && c.path.find("missing") == std::string::npos) {
            ASSERT_TRUE(WriteTextFile(c.path, c.content));
        }
        EXPECT_EQ(PlatMovieOpen(c.path.c_str()), nullptr) << c.what;
        EXPECT_STRNE(PlatMovieError(), "") << c.what;
    }
    // A null buffer is refused even when the length claims there is data.
    EXPECT_EQ(PlatMovieOpenMemory(nullptr, 10), nullptr);

    // every cut of a good movie, and a good movie with its pictures spoilt:
    // each one is refused, or plays to an end without harm
    std::vector<std::string> damaged;
    // Cut lengths run 1, 98, 195 and so on, always short of the full size, so the ends fall in
    // headers as well as in picture data.
    for (size_t cut = 1; cut < bytes.size(); cut += 97)
        damaged.push_back(bytes.substr(0, cut));
    std::string spoilt = bytes;
    // The first 300 bytes stay as they were, which gives the reader a chance to accept the file
    // and meet the damage later. XOR with a value that is not zero changes each byte it touches.
    for (size_t i = 300; i < spoilt.size(); i += 7)
        spoilt[i] = (char)(spoilt[i] ^ 0x5a);
    damaged.push_back(spoilt);
    for (const std::string &d : damaged) {
        std::vector<unsigned char> copy(d.begin(), d.end());   // exact size for the sanitizers
        PlatMovie *movie = PlatMovieOpenMemory(copy.data(), (long)copy.size());
        // Refusal is a valid outcome for damaged input; only a movie that opens has to reach an
        // end.
        if (!movie)
            continue;
        std::vector<unsigned char> picture(W * H * 4);
        // Steps like a 60 Hz player for at most 2 s, though the undamaged movie lasts only 2/30 s.
        // The result of PlatMoviePicture is ignored, since a damaged frame may give no picture.
        for (double t = 0.0; t < 2.0 && !PlatMovieEnded(movie, t); t += 1.0 / 60.0)
            if (PlatMovieAdvance(movie, t))
                PlatMoviePicture(movie, picture.data(), W, H, W * 4);
        EXPECT_TRUE(PlatMovieEnded(movie, 2.0)) << d.size() << " bytes";
        PlatMovieClose(movie);
    }
}

// The fuzz target's seeds are movies of our writer (rewritten with
// TARNWICK_WRITE_FUZZ_SEEDS=1); they and every input that once troubled the
// reader open and play to their end.
TEST(MovieFuzzFiles, SeedsPlayAndRegressionsStayHarmless)
{
    std::string seeds = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/movie";
    // Writes into the source tree, unlike the other tests, so it happens only on request; the
    // checks below then read the new files.
    if (PlatSetting("WRITE_FUZZ_SEEDS")) {
        ASSERT_EQ(system(("mkdir -p " + seeds).c_str()), 0);
        ASSERT_TRUE(WriteMovie(seeds + "/one.avi", {kRed}, 30));
        ASSERT_TRUE(WriteMovie(seeds + "/three.avi", {kGreen, kBlue, kYellow}, 10));
    }
    for (const char *name : {"one.avi", "three.avi"}) {
        std::string bytes = ReadWholeFile(seeds + "/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        PlatMovie *movie = PlatMovieOpenMemory((const unsigned char *)bytes.data(), (long)bytes.size());
        ASSERT_NE(movie, nullptr) << name << ": " << PlatMovieError();
        // One look at 10 s is past the end of both seeds, which last 1/30 s and 0.3 s.
        EXPECT_TRUE(PlatMovieAdvance(movie, 10.0)) << name;
        EXPECT_TRUE(PlatMovieEnded(movie, 10.0)) << name;
        PlatMovieClose(movie);
    }
    std::string regressions = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/regressions/movie";
    // A folder that cannot be opened is no failure; there is then nothing to replay.
    if (DIR *d = opendir(regressions.c_str())) {
        while (dirent *e = readdir(d)) {
            // Skips the "." and ".." entries along with hidden files.
            if (e->d_name[0] == '.')
                continue;
            std::string bytes = ReadWholeFile(regressions + "/" + e->d_name);
            std::vector<unsigned char> copy(bytes.begin(), bytes.end());   // exact size for the sanitizers
            PlatMovie *movie = PlatMovieOpenMemory(copy.data(), (long)copy.size());
            // A refused input skips the loop, and the cap of 1200 steps, 20 s of movie time, stops
            // one that claims to be very long. Nothing is asserted: trouble shows as a crash or a
            // sanitizer report.
            for (int step = 0; movie && step < 1200 && !PlatMovieEnded(movie, step / 60.0); step++)
                PlatMovieAdvance(movie, step / 60.0);
            PlatMovieClose(movie);
        }
        closedir(d);
    }
}

// ---------------------------------------------------------------- the player

// The player's wait loop on the fixed clock, without a display: each pass
// pumps the messages once, and each pump moves the clock 1/60 s.
struct Cutscene : MovieFiles {
    void SetUp() override
    {
        MovieFiles::SetUp();
        setenv("TARNWICK_CLOCK", "fixed", 1);
        ASSERT_TRUE(PlatInit());
        // The counter starts at 0 and runs at 3,000,000 ticks a second, the rate Pumps counts
        // with.
        PlatCounterOverride(1, 0, 3000000);
        MoviePlaying = 1;
        // The player leaves this flag set after a skip, so each test has to start with it cleared.
        MovieSkipped = 0;
    }
    void TearDown() override
    {
        MoviePlaying = 0;
        MovieSkipped = 0;
        unsetenv("TARNWICK_CLOCK");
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
    // Without a display the frames are still decoded and timed, but none is drawn.
    EXPECT_EQ(MovieFramesShown, 0);
    EXPECT_EQ(MovieRunning, 0);
    EXPECT_NE(log.find("PlayCutscene: " + path + " played, frames decoded 2\n"), std::string::npos) << log;
}

TEST_F(Cutscene, EnterEscAndSpaceStopAMovieAndLaterMoviesReportTheSkip)
{
    std::string longMovie = dir + "/long.avi", shortMovie = dir + "/short.avi";
    // Twenty frames at 10 a second last 2 s, about 120 passes, so a return after a single pass can
    // only come from the key.
    std::vector<Colour> many(20, kBlue);
    ASSERT_TRUE(WriteMovie(longMovie, many, 10));
    ASSERT_TRUE(WriteMovie(shortMovie, {kWhite}, 60));
    for (int key : {PLAT_KEY_RETURN, PLAT_KEY_ESCAPE, PLAT_KEY_SPACE}) {
        MovieSkipped = 0;
        // Posted before the call, so the key is already waiting when the first pass pumps the
        // messages.
        PlatPostKey(key, 1);
        uint64_t before = PlatCounterRead();
        EXPECT_EQ(PlayCutscene(longMovie.c_str(), 0), 1) << key;
        EXPECT_EQ(Pumps(before), 1) << key;   // the pass that saw the key was the last
        EXPECT_EQ(MovieSkipped, 1) << key;
        EXPECT_EQ(MovieRunning, 0) << key;
        // the skip flag stays: a movie that then runs to its end reports it too
        before = PlatCounterRead();
        // The result follows MovieSkipped and not this movie's own end: no key is pressed here,
        // yet it returns 1.
        EXPECT_EQ(PlayCutscene(shortMovie.c_str(), 0), 1) << key;
        // One frame of 1/60 s takes the passes at 0 and 1 sixtieth, and the second sees the end.
        EXPECT_EQ(Pumps(before), 2) << key;
    }
    // another key does nothing to the movie
    MovieSkipped = 0;
    PlatPostKey('A', 1);
    // The 0 marks a release, where the loop above posts presses with 1; letting go of a stop key
    // must not stop the movie.
    PlatPostKey(PLAT_KEY_SPACE, 0);
    EXPECT_EQ(PlayCutscene(shortMovie.c_str(), 0), 0);
    EXPECT_EQ(MovieSkipped, 0);
}

TEST_F(Cutscene, AMissingOrDamagedMovieIsSkippedAtOnceWithOneLine)
{
    // The log has to show the path as the caller gave it, backslashes included, and not a resolved
    // form.
    std::string missing = dir + "\\logo\\glintQ.avi";
    std::string damaged = dir + "/damaged.avi";
    ASSERT_TRUE(WriteTextFile(damaged, "RIFF....AVI LIST"));
    for (const std::string &path : {missing, damaged}) {
        testing::internal::CaptureStderr();
        uint64_t before = PlatCounterRead();
        EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0) << path;
        std::string log = testing::internal::GetCapturedStderr();
        // The movie is opened before the wait loop, so a failed open returns without a single
        // pump.
        EXPECT_EQ(Pumps(before), 0) << path;
        // rfind with position 0 can match only at the start, so this checks that the log begins
        // with the line.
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
    // Compared as unsigned to match the hexadecimal code. Its top bit is set, which makes the
    // int32_t negative, the sign of a failed HRESULT.
    EXPECT_EQ((uint32_t)result, 0x8007000Eu);
    EXPECT_LT(result, 0);
    EXPECT_NE(log.find("message box: PlayCutscene Error: FAILED(hr=0x8007000e) in CoCreateInstance(CLSID_FilterGraph, "
                       "NULL, CLSCTX_INPROC, IID_IGraphBuilder, (void **)&pGB)\n"),
              std::string::npos)
        << log;
}

// ---------------------------------------------------------------- the program

// A data root holding the five logo movies, one colour each, and the
// dictionaries start-up needs.
struct MovieRoot : MovieFiles {
    void SetUp() override
    {
        MovieFiles::SetUp();
        ASSERT_TRUE(WriteStartUpDictionaries(dir + "/kivotexdic"));
        ASSERT_EQ(system(("mkdir -p " + dir + "/logo").c_str()), 0);
        // Pairs with LogoMovies by index. A higher count would leave the added movies black, and a
        // lower one would not compile.
        const Colour colours[LOGO_MOVIE_COUNT] = {kRed, kGreen, kBlue, kYellow, kWhite};
        for (int m = 0; m < LOGO_MOVIE_COUNT; m++)
            ASSERT_TRUE(WriteMovie(dir + LogoMovies[m], {colours[m]}, 30)) << LogoMovies[m];
    }
    ProgramRun Run(int frames, std::vector<std::string> env)
    {
        // The run is kept apart from the machine: the dummy driver needs no sound device, and the
        // settings store lies in the scratch folder. env is passed by value, so adding to it
        // leaves the caller's list alone.
        env.insert(env.end(), {"TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                               "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + dir + "/registry.reg"});
        return RunProgram(TARNWICK_BIN, {"-S" + dir, "-T" + dir + "\\kivotexdic", "-C2"}, env);
    }
};

TEST_F(MovieRoot, TheFiveMoviesPlayInOrderBeforeTheGame)
{
    ProgramRun run = Run(30, {"TARNWICK_VIDEO=null"});
    EXPECT_EQ(run.status, 0) << run.output;
    // The search for the movies starts at this marker. If it is absent, at is npos and the first
    // search below finds nothing, so the test fails there.
    size_t at = run.output.find("**RWENGINESTART**");
    for (const char *movie : LogoMovies) {
        size_t found = run.output.find("PlayCutscene: " + dir + movie + " played, frames decoded 1\n", at);
        ASSERT_NE(found, std::string::npos) << movie << "\n" << run.output;
        // The next search begins at this match, so a movie logged out of order is not found.
        at = found;
    }
    EXPECT_LT(at, run.output.find("SCREEN "));
    EXPECT_NE(run.output.find("Game playing..."), std::string::npos) << run.output;
}

TEST_F(MovieRoot, ClosingTheWindowDuringAMovieEndsTheProgramAtOnce)
{
    // A movie of one frame at 30 a second takes 3 passes, at 0, 1 and 2 sixtieths, so a limit of 4
    // falls within the second movie.
    ProgramRun run = Run(4, {"TARNWICK_VIDEO=null"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("glintQ.avi played"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("halvardQ.avi played"), std::string::npos) << run.output;
    // The program leaves straight from the movie, without the messages of its usual way out, and
    // still with exit status 0.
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
        // The test body makes the folder, so dir is empty when the body never got that far.
        if (!dir.empty()) {
            EXPECT_TRUE(RemoveFolder(dir));
        }
        MoviePlaying = 0;
        unsetenv("TARNWICK_CLOCK");
        GLRender::TearDown();
    }
};

TEST_F(GLRenderMovie, TheFrameFillsTheClientAreaTheRightWayUp)
{
    dir = MakeScratchFolder("glmovie");
    // quarters: red top left, green top right, blue bottom left, yellow bottom right
    const Colour quarters[2][2] = {{kRed, kGreen}, {kBlue, kYellow}};
    std::vector<unsigned char> picture(W * H * 4);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // The comparisons index the table as row, then column: pixel (40, 10) gives [0][1],
            // green. Row 0 is the top of the picture.
            const Colour &c = quarters[y >= H / 2][x >= W / 2];
            unsigned char *p = &picture[4 * (y * W + x)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    const unsigned char *frames[1] = {picture.data()};
    std::string path = dir + "/quarters.avi";
    ASSERT_TRUE(PlatMovieWrite(path.c_str(), W, H, 30, 1, frames));

    setenv("TARNWICK_CLOCK", "fixed", 1);
    PlatCounterOverride(1, 0, 3000000);
    MoviePlaying = 1;
    // These three states get known values first, so that a player which sets its own for drawing
    // and fails to put them back shows up in the comparison.
    SetState(rwRENDERSTATECULLMODE, rwCULLMODECULLBACK);
    SetState(rwRENDERSTATETEXTUREFILTER, rwFILTERNEAREST);
    SetState(rwRENDERSTATEZTESTENABLE, 1);
    KitRenderStates before, after;
    // Copied by value, because the returned pointer may lead to the same live block after the
    // movie, and comparing that with itself would prove nothing.
    memcpy(&before, KitRenderStatesCurrent(), sizeof(before));
    EXPECT_EQ(PlayCutscene(path.c_str(), 0), 0);
    // The single frame lasts two sixtieths, giving passes at 0, 1 and 2, and the picture is drawn
    // again in each although it is decoded once.
    EXPECT_EQ(MovieFramesShown, 3);   // one a pass
    memcpy(&after, KitRenderStatesCurrent(), sizeof(after));
    EXPECT_EQ(memcmp(&before, &after, sizeof(before)), 0) << "the render states changed";

    // Reads back what the movie left on screen; without it the pixel checks below would have
    // nothing to look at.
    ASSERT_EQ(KitBackendCurrent()->readFrame(frame, GL_TEST_WIDTH, GL_TEST_HEIGHT), 1);
    // The corner points show that the picture reaches the window's edges. The inner ones lie well
    // away from the middle lines, where scaling blends neighbouring colours. An upside-down
    // picture would have blue at (0, 0), and a mirrored one green.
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
