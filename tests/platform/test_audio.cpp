// The mixer: volume and pan laws, rates, start positions, the end of a
// one-shot, sample-locked pairs that cancel, and the stream's notifications;
// and what opening the device says on a machine with no sound card.
#include <gtest/gtest.h>

#include "testutil.h"

#include "plat_audio.h"
#include "plat_sys.h"

#include <dirent.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const PlatSoundFormat mono16 = {1, 22050, 16};

struct MixerFixture : ::testing::Test {
    void TearDown() override
    {
        for (int v = 0; v < PLAT_VOICE_COUNT; v++)
            PlatVoiceRelease(v);
        PlatStreamRelease();
    }
    static std::vector<int16_t> Constant(int frames, int16_t value) { return std::vector<int16_t>(frames, value); }
    static std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(2 * frames);
        PlatAudioMix(out.data(), frames);
        return out;
    }
};

TEST_F(MixerFixture, VolumeAndPanFollowTheDecibelLaw)
{
    std::vector<int16_t> dc = Constant(64, 10000);
    ASSERT_TRUE(PlatVoiceCreate(3, &mono16, dc.data(), 128));
    struct Case {
        int volume, pan;
        int left, right;
    } cases[] = {
        {0, 0, 10000, 10000},
        {-945, 0, 3369, 3369},        // level 64
        {-10000, 0, 0, 0},            // exactly silent
        {0, -7366, 10000, 2},         // a full left level: the right side at 10^(-7366/2000)
        {0, 7366, 2, 10000},
        {-600, -600, 5012, 2512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume * 100000 + c.pan);
        PlatVoiceSetVolume(3, c.volume);
        PlatVoiceSetPan(3, c.pan);
        ASSERT_TRUE(PlatVoicePlay(3, 0, 1));
        std::vector<int16_t> out = Mix(4);
        EXPECT_NEAR(out[2], c.left, 1);
        EXPECT_NEAR(out[3], c.right, 1);
    }
}

TEST_F(MixerFixture, RatesOutsideTheDeviceRangeAreRefusedAndTheOldRateKept)
{
    std::vector<int16_t> dc = Constant(16, 1);
    ASSERT_TRUE(PlatVoiceCreate(0, &mono16, dc.data(), 32));
    int frequency = 0;
    ASSERT_TRUE(PlatVoiceGetState(0, nullptr, nullptr, nullptr, &frequency, nullptr));
    EXPECT_EQ(frequency, 22050);                       // a new voice plays at the file's rate
    EXPECT_TRUE(PlatVoiceSetFrequency(0, 1050));
    EXPECT_FALSE(PlatVoiceSetFrequency(0, 50));
    EXPECT_FALSE(PlatVoiceSetFrequency(0, 100001));
    PlatVoiceGetState(0, nullptr, nullptr, nullptr, &frequency, nullptr);
    EXPECT_EQ(frequency, 1050);
    EXPECT_FALSE(PlatVoiceSetFrequency(1, 22050));      // no voice there
}

TEST_F(MixerFixture, StartPositionsAreWholeFramesModuloTheSizeAndOneShotsEnd)
{
    std::vector<int16_t> four = {1, 2, 3, 4};
    ASSERT_TRUE(PlatVoiceCreate(7, &mono16, four.data(), 8));
    uint32_t position = 99;
    struct { uint32_t start, position; } cases[] = {{0, 0}, {4, 4}, {5, 4}, {8, 0}, {13, 4}};
    for (auto c : cases) {
        PlatVoicePlay(7, c.start, 0);
        PlatVoiceGetState(7, nullptr, nullptr, nullptr, nullptr, &position);
        EXPECT_EQ(position, c.position) << c.start;
    }
    // four frames at half the mix rate last eight output frames (less the two skipped)
    PlatVoicePlay(7, 4, 0);
    Mix(3);
    EXPECT_TRUE(PlatVoiceIsPlaying(7));
    Mix(2);
    EXPECT_FALSE(PlatVoiceIsPlaying(7));
    // a size that is not a whole number of frames is cut; nothing below one frame is taken
    PlatSoundFormat stereo = {2, 44100, 16};
    EXPECT_FALSE(PlatVoiceCreate(8, &stereo, four.data(), 3));
    PlatSoundFormat bad = {3, 44100, 16};
    EXPECT_FALSE(PlatVoiceCreate(8, &bad, four.data(), 8));
    EXPECT_FALSE(PlatVoiceExists(8));
}

TEST_F(MixerFixture, AFileAndItsNegationStartedTogetherCancelExactly)
{
    std::vector<int16_t> plain(1000), negated(1000);
    for (int i = 0; i < 1000; i++) {
        plain[i] = (int16_t)(20000 * sin(i * 0.37) + (i % 7) * 11);
        negated[i] = (int16_t)-plain[i];
    }
    ASSERT_TRUE(PlatVoiceCreate(2, &mono16, plain.data(), 2000));
    ASSERT_TRUE(PlatVoiceCreate(3, &mono16, negated.data(), 2000));
    PlatVoiceSetFrequency(2, 23050);   // a rate that interpolates between samples
    PlatVoiceSetFrequency(3, 23050);
    PlatVoicePlay(2, 8, 1);
    PlatVoicePlay(3, 8, 1);
    for (int16_t s : Mix(3000))
        ASSERT_EQ(s, 0);
    PlatVoiceStop(3);
    int loud = 0;
    for (int16_t s : Mix(100))
        loud += s != 0;
    EXPECT_GT(loud, 90);
}

// At 100,000 Hz a voice steps 2.27 of its frames per output frame, so a step
// may carry it past its last frame at once: a loop comes round and reads only
// its own frames, and a voice turned all the way down keeps the same cursor.
TEST_F(MixerFixture, AVoiceFasterThanTheMixWrapsAndASilentOneKeepsTime)
{
    std::vector<int16_t> ramp = {1000, 2000, 3000, 4000, 5000};
    for (int v = 0; v < 2; v++) {
        ASSERT_TRUE(PlatVoiceCreate(v, &mono16, ramp.data(), 10));
        ASSERT_TRUE(PlatVoiceSetFrequency(v, 100000));
    }
    PlatVoiceSetVolume(1, -10000);
    ASSERT_TRUE(PlatVoicePlay(0, 0, 1));
    ASSERT_TRUE(PlatVoicePlay(1, 0, 1));
    for (int frames = 1; frames < 12; frames++) {
        std::vector<int16_t> out = Mix(frames);
        for (int16_t s : out) {
            ASSERT_GE(s, 1000) << frames;   // between two of the ramp's frames, also across the wrap
            ASSERT_LE(s, 5000) << frames;
        }
        uint32_t heard = 0, silent = 1;
        PlatVoiceGetState(0, nullptr, nullptr, nullptr, nullptr, &heard);
        PlatVoiceGetState(1, nullptr, nullptr, nullptr, nullptr, &silent);
        ASSERT_EQ(heard, silent) << frames;
        ASSERT_LT(heard, 10u);
    }
    // played once, the five frames last three output frames, heard or not
    for (int v = 0; v < 2; v++) {
        PlatVoicePlay(v, 0, 0);
        Mix(2);
        EXPECT_TRUE(PlatVoiceIsPlaying(v)) << v;
        Mix(1);
        EXPECT_FALSE(PlatVoiceIsPlaying(v)) << v;
    }
}

TEST_F(MixerFixture, StreamRaisesEachPointOnceWhenTheCursorReachesIt)
{
    PlatSoundFormat music = {2, 44100, 16};
    uint32_t points[2] = {0, 65536};
    ASSERT_TRUE(PlatStreamCreate(&music, 131072, points, 2));
    std::vector<int16_t> half(32768, 1000);
    ASSERT_TRUE(PlatStreamWrite(65536, half.data(), 65536));
    EXPECT_FALSE(PlatStreamNotified(0));
    ASSERT_TRUE(PlatStreamPlay());
    EXPECT_TRUE(PlatStreamNotified(0));     // playing from a point raises it at once
    EXPECT_FALSE(PlatStreamNotified(0));    // auto-reset
    std::vector<int16_t> out = Mix(16383);
    EXPECT_EQ(out[0], 0);                   // the first half is still silent
    EXPECT_FALSE(PlatStreamNotified(1));
    out = Mix(1);
    EXPECT_TRUE(PlatStreamNotified(1));
    out = Mix(16384);
    EXPECT_EQ(out[0], 1000);
    EXPECT_TRUE(PlatStreamNotified(0));     // the cursor wrapped to the start
    EXPECT_FALSE(PlatStreamNotified(1));
    PlatStreamStop();
    uint32_t position = 1;
    int playing = 1;
    ASSERT_TRUE(PlatStreamGetState(&playing, nullptr, nullptr, nullptr, &position));
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(position, 0u);
    EXPECT_FALSE(PlatStreamNotified(7));
}

// The block mixer's two ways to a frame, the gathered one for 16-bit mono and
// the frame-by-frame one for the rest, round alike: a mono voice and the same
// sound as a stereo voice with two equal channels give the same samples, at
// rates that interpolate, at every volume and pan, across a loop's wrap.
TEST_F(MixerFixture, AMonoVoiceSoundsTheSameAsItsStereoTwin)
{
    std::vector<int16_t> mono(997), stereo(2 * 997);
    for (int i = 0; i < 997; i++) {
        mono[i] = (int16_t)(32767 * sin(i * 0.23) * (i % 3 ? 1.0 : -0.5));
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    }
    const PlatSoundFormat stereo16 = {2, 22050, 16};
    struct Case { int frequency, volume, pan; } cases[] = {
        {22050, 0, 0}, {23050, -600, 0}, {44100, -1, 2500}, {11025, -3000, -10000}, {100000, -150, -333}, {3001, -9999, 10000},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(PlatVoiceCreate(0, &mono16, mono.data(), 2 * 997));
        ASSERT_TRUE(PlatVoiceCreate(1, &stereo16, stereo.data(), 4 * 997));
        for (int v = 0; v < 2; v++) {
            PlatVoiceSetFrequency(v, c.frequency);
            PlatVoiceSetVolume(v, c.volume);
            PlatVoiceSetPan(v, c.pan);
        }
        std::vector<int16_t> heard[2];
        for (int v = 0; v < 2; v++) {
            ASSERT_TRUE(PlatVoicePlay(v, v == 0 ? 2 * 17 : 4 * 17, 1));
            heard[v] = Mix(2000);
            PlatVoiceStop(v);
        }
        ASSERT_EQ(heard[0], heard[1]) << c.frequency << " Hz, " << c.volume << ", pan " << c.pan;
    }
}

// Where nothing hears the mix the pump only moves the voices on: every
// cursor, every one-shot's end and every stream point comes out as mixing
// the same stretches would leave them, also for stretches longer than a
// voice or the stream's whole ring.
TEST_F(MixerFixture, SkippingAStretchLeavesEveryVoiceWhereMixingItWould)
{
    std::vector<int16_t> sound(1500);
    for (int i = 0; i < 1500; i++)
        sound[i] = (int16_t)(i * 13);
    const PlatSoundFormat stereo8 = {2, 11025, 8}, music = {2, 44100, 16};
    const int stretches[] = {1, 735, 300, 11025, 735, 2, 5000, 735};
    std::vector<std::string> states[2];
    for (int way = 0; way < 2; way++) {
        ASSERT_TRUE(PlatVoiceCreate(0, &mono16, sound.data(), 3000));            // a loop between frames
        ASSERT_TRUE(PlatVoiceCreate(1, &mono16, sound.data(), 3000));            // a one-shot that ends
        ASSERT_TRUE(PlatVoiceCreate(2, &mono16, sound.data(), 64));              // a short loop, played fast
        ASSERT_TRUE(PlatVoiceCreate(3, &stereo8, sound.data(), 3000));           // 8-bit stereo one-shot
        ASSERT_TRUE(PlatVoiceCreate(4, &mono16, sound.data(), 3000));            // turned all the way down
        PlatVoiceSetFrequency(0, 23050);
        PlatVoiceSetFrequency(2, 100000);
        PlatVoiceSetVolume(4, PLAT_VOLUME_SILENT);
        for (int v = 0; v < 5; v++)
            ASSERT_TRUE(PlatVoicePlay(v, 2 * v, v != 1 && v != 3));
        const uint32_t points[3] = {0, 1000, 3000};
        ASSERT_TRUE(PlatStreamCreate(&music, 4096, points, 3));
        PlatStreamSetFrequency(33333);
        ASSERT_TRUE(PlatStreamPlay());
        for (int frames : stretches) {
            if (way == 0)
                Mix(frames);
            else
                PlatAudioSkip(frames);
            std::string state;
            for (int v = 0; v < 5; v++) {
                int playing = 0;
                uint32_t position = 0;
                PlatVoiceGetState(v, &playing, nullptr, nullptr, nullptr, &position);
                state += std::to_string(playing) + ":" + std::to_string(position) + " ";
            }
            state += "stream " + std::to_string(PlatStreamPosition());
            for (int i = 0; i < 3; i++)
                state += PlatStreamNotified(i) ? " raised" : " -";
            states[way].push_back(state);
        }
        TearDown();
    }
    EXPECT_EQ(states[0], states[1]);
}

// Opening the device as a windowed game does (no TARNWICK_VIDEO=null, no
// SDL_AUDIODRIVER; SDL's video without a display) where no sound card can be
// reached: the terminal gets the platform's own line about it and none of
// the sound libraries' own complaints about the missing card.
TEST(SoundDevice, NoCardGivesTheGamesLineAlone)
{
    DIR *snd = opendir("/dev/snd");
    int card = 0;
    for (const dirent *entry; snd && (entry = readdir(snd));)
        card = card || strncmp(entry->d_name, "pcmC", 4) == 0;
    if (snd)
        closedir(snd);
    if (card)
        GTEST_SKIP() << "this machine has a sound card";
    const std::string said = MakeScratchFile("no-card");
    fflush(stderr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("TARNWICK_VIDEO");
        unsetenv("SDL_AUDIODRIVER");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!freopen(said.c_str(), "w", stderr))
            _exit(2);
        int opened = PlatAudioInit();
        PlatShutdown();
        fflush(stderr);
        _exit(opened ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    std::string text = ReadWholeFile(said);
    EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
    EXPECT_EQ(text.find("couldn't open"), std::string::npos) << text;   // sndio's
    if (WEXITSTATUS(status) == 0)   // no sound server answered either
        EXPECT_EQ(text, std::string("platform: no sound device: no sound card, and no sound server answered "
                                    "(pulseaudio,pipewire)\n"));
    else
        EXPECT_EQ(WEXITSTATUS(status), 1) << text;
}

} // namespace
