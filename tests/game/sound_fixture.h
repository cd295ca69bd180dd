// sound_fixture.h -- a sample data root with the sound banks and music
// tracks, the game's state cleared and the sound device open; voices are
// moved on by mixing, not by the clock.
#ifndef SOUND_FIXTURE_H
#define SOUND_FIXTURE_H

#include <gtest/gtest.h>

#include "plat.h"

#include "course/course.h"
#include "base/racers.h"
#include "shell/gamemain.h"
#include "base/gamestate.h"
#include "shell/framesound.h"
#include "shell/racersounds.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

struct VoiceState {
    int exists, playing, volume, pan, frequency;
    uint32_t position;
};

inline VoiceState Voice(int voice)
{
    VoiceState s = {};
    s.exists = PlatVoiceGetState(voice, &s.playing, &s.volume, &s.pan, &s.frequency, &s.position);
    return s;
}

inline void MixFrames(int frames)
{
    std::vector<int16_t> out(2 * frames);
    PlatAudioMix(out.data(), frames);
}

// The sample course's sound lines, as its description gives them, and the bank made of them.
struct CourseSoundLine {
    const char *name;
    int kind;
};
const CourseSoundLine sampleCourseLines[] = {
    {"surf_dirt", 1}, {"surf_grass", 1}, {"surf_wood", 1}, {"skate_roll", 2}, {"crowd_hum", 2}, {"wind_loop", 2},
    {"extra_loop", 2}, {"bump", 3}, {"clang", 3}, {"crash", 3}, {"splash", 4}, {"ramp", 4}, {"nothing", 9},
};

inline int LoadSampleCourseBank(void)
{
    memset(CourseSoundRows, 0, sizeof(CourseSoundRows));
    int row = 0;
    for (const CourseSoundLine &line : sampleCourseLines) {
        snprintf(CourseSoundRows[row].name, SOUND_NAME_BYTES, "%s", line.name);
        CourseSoundRows[row++].type = line.kind;
    }
    return SetupCourseSoundBank("skatebrd");
}

struct SoundFixture : ::testing::Test {
    static std::string root;
    static void SetUpTestSuite()
    {
        root = MakeScratchFolder("sound");
        ASSERT_TRUE(WriteSampleData(root));
        // the course bank's second one-shot cut short: its data chunk claims twice the bytes that follow
        std::string clang = root + "/kivo_audio/sfx/pc/skatebrd/wavs/clang.wav";
        std::string bytes = ReadWholeFile(clang);
        ASSERT_GT(bytes.size(), 44u);
        uint32_t claimed = 2 * (uint32_t)(bytes.size() - 44);
        for (int i = 0; i < 4; i++)
            bytes[40 + i] = (char)(claimed >> (8 * i));
        ASSERT_TRUE(WriteTextFile(clang, bytes));
    }
    static void TearDownTestSuite() { EXPECT_TRUE(RemoveFolder(root)); }
    void SetUp() override
    {
        InitGameTables();
        SoundControlClearState();
        RacerSoundsClearState();
        snprintf(DataRoot, sizeof(DataRoot), "%s", root.c_str());
        snprintf(AudioFolder, sizeof(AudioFolder), "%s\\kivo_audio\\", root.c_str());
        SurroundSound = 0;
        ASSERT_EQ(SoundInit(0, 0), 1);
    }
    void TearDown() override { SoundReleaseAll(); }
};

inline std::string SoundFixture::root;

#endif
