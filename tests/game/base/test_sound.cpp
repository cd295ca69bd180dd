// Sound output: the level, pan and pitch laws, the voice layout of the banks
// (with rows that fail on purpose), the vehicle rows, the start and stop
// rules, the music stream's refills, hostile WAV files, and the sample
// sounds as a race mixes them.
#include "sound_fixture.h"

#include "frontend/present.h"
#include "base/wavfile.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

TEST(SoundLaws, LevelsToVolumesAndPitchCodesToRates)
{
    struct { int level, volume; } levels[] = {{127, 0}, {64, -945}, {2, -1875}, {1, -10000}, {0, -10000}, {300, 0}};
    for (auto c : levels)
        EXPECT_EQ(SoundLevelVolume(c.level), c.volume) << c.level;
    struct { int code, rate; } rates[] = {{42, 22050}, {43, 23050}, {30, 10050}, {21, 1050}, {20, 50}};
    for (auto c : rates)
        EXPECT_EQ(SoundPitchRate(c.code), c.rate) << c.code;
}

TEST_F(SoundFixture, SetParamsPansEachSideAndTouchesTheRearOnlyWithSurround)
{
    // global sound 0 is a type-0 sound: voices 0-3 and 200-203
    SoundSetParams(0, 0, 43, 127, 64, 100);
    struct { int voice, volume, pan, frequency; } off[] = {
        {0, 0, -7366, 23050}, {1, -945, 3712, 23050}, {2, 0, 0, 22050}, {3, 0, 0, 22050},
        {200, 0, -7366, 23050}, {201, -945, 3712, 23050}, {202, 0, 0, 22050},
    };
    for (auto c : off) {
        VoiceState v = Voice(c.voice);
        EXPECT_EQ(v.volume, c.volume) << c.voice;
        EXPECT_EQ(v.pan, c.pan) << c.voice;
        EXPECT_EQ(v.frequency, c.frequency) << c.voice;
    }
    SurroundSound = 1;
    SoundSetParams(0, 0, 20, -5, 300, 100);   // pitch code 20 is refused: the rate stays
    struct { int voice, volume, pan, frequency; } on[] = {
        {0, -10000, 0, 23050}, {1, 0, 7366, 23050}, {2, -405, -5800, 22050}, {3, -405, 5800, 22050}, {203, -405, 5800, 22050},
    };
    for (auto c : on) {
        VoiceState v = Voice(c.voice);
        EXPECT_EQ(v.volume, c.volume) << c.voice;
        EXPECT_EQ(v.pan, c.pan) << c.voice;
        EXPECT_EQ(v.frequency, c.frequency) << c.voice;
    }
}

TEST_F(SoundFixture, BanksTakeTheirVoicesInOrderAndFailedRowsTakeNone)
{
    struct { int row, first, second; } global[] = {{0, 0, 200}, {10, 40, 240}, {11, 44, -1}, {14, 56, -1},
                                                   {20, 68, -1}, {21, 70, -1}, {25, 86, -1}};
    for (auto c : global) {
        EXPECT_EQ(GlobalSounds[c.row].firstVoice, c.first) << c.row;
        EXPECT_EQ(GlobalSounds[c.row].secondVoice, c.second) << c.row;
    }
    for (int i = 0; i < VEHICLE_SOUND_COUNT; i++) {
        EXPECT_STREQ(VehicleSounds[i].name, "buzzcart");
        EXPECT_EQ(VehicleSounds[i].firstVoice, 90 + 4 * i);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSampleCourseBank(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("clang.wav has a data chunk larger than the file"), std::string::npos) << log;
    struct { int slot; const char *name; int type, first, second; } course[] = {
        {0, "surf_dirt", 2, 122, -1},  {1, "surf_dirt", 3, 126, -1}, {3, "surf_dirt", 3, 130, -1},
        {4, "surf_grass", 2, 132, -1}, {8, "surf_wood", 2, 142, -1}, {11, "surf_wood", 3, 150, -1},
        {12, "skate_roll", 2, 152, -1}, {14, "wind_loop", 2, 160, -1}, {15, "bump", 0, 164, 244},
        {16, "clang", 0, -1, -1},      // cut short: no voices, the next row takes them
        {17, "crash", 0, 168, 248},    // the collision sound
        {18, "splash", 0, -1, -1},     // no companion file
        {19, "ramp", 0, 172, 252},     {20, "", 0, -1, -1},         {22, "", 0, -1, -1},
    };
    for (auto c : course) {
        SCOPED_TRACE(c.slot);
        EXPECT_STREQ(CourseSounds[c.slot].name, c.name);
        EXPECT_EQ(CourseSounds[c.slot].type, c.type);
        EXPECT_EQ(CourseSounds[c.slot].firstVoice, c.first);
        if (c.second >= 0) {
            EXPECT_EQ(CourseSounds[c.slot].secondVoice, c.second);
        }
    }
    // a vehicle bank that loads fewer rows never moves the course bank
    VehicleSounds[0] = FootstepSounds[0];
    snprintf(VehicleSounds[0].name, SOUND_NAME_BYTES, "missing");
    RacerCount = 0;
    ReloadVehicleSounds();
    EXPECT_EQ(VehicleSounds[0].firstVoice, -1);
    EXPECT_EQ(VehicleSounds[1].firstVoice, 90);
    EXPECT_EQ(SetupCourseSoundBank("skatebrd"), 1);
    EXPECT_EQ(CourseSounds[0].firstVoice, 122);
}

TEST_F(SoundFixture, VehicleRowsFollowTheRacersTypesAndOnFootRacesGetFootsteps)
{
    MainState = MAIN_RUNNING;
    RacerCount = 12;   // more than there are rows: only eight are looked at
    const int types[8] = {2, 26, VEHICLE_NONE, 6, 0, 9, 24, 25};
    const char *engines[8] = {"buzzing-bee", "buzzcart", "buzzcart", "spider", "buzzcart", "bee_eng3", "buzzcart", "buzzcart"};
    for (int i = 0; i < 8; i++)
        Vehicles[i].vehicleType = (uint8_t)types[i];
    CurrentChallengeTable[CurrentChallengeIndex].gameType = 10;
    ReloadVehicleSounds();
    for (int i = 0; i < 8; i++) {
        EXPECT_STREQ(VehicleSounds[i].name, engines[i]) << i;
        EXPECT_EQ(VehicleSounds[i].firstVoice, 90 + 4 * i);
    }
    RacerCount = 3;
    CurrentChallengeTable[CurrentChallengeIndex].gameType = 51;
    ReloadVehicleSounds();
    const char *feet[4] = {"footleft", "footright", "footleft2", "spider"};   // racer 3 keeps its row
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(VehicleSounds[i].name, feet[i]) << i;
    MainState = MAIN_FIRST_LOAD;   // the first load always takes engines
    ReloadVehicleSounds();
    EXPECT_STREQ(VehicleSounds[0].name, "buzzing-bee");
}

TEST_F(SoundFixture, StartAndStopRulesOfTheVoiceSets)
{
    // a four-voice sound starts its voices at bytes 0, 4, 8 and 8
    SoundPlay(0, 11, 1, 127, 127, 127, 42);
    const uint32_t starts[4] = {0, 4, 8, 8};
    for (int k = 0; k < 4; k++) {
        EXPECT_TRUE(Voice(44 + k).playing);
        EXPECT_EQ(Voice(44 + k).position, starts[k]);
    }
    // type 1 started twice plays once: the second start changes nothing
    SoundPlay(0, 14, 0, 127, 127, 0, 42);
    MixFrames(100);
    uint32_t position = Voice(56).position;
    EXPECT_GT(position, 0u);
    SoundPlay(0, 14, 0, 127, 127, 0, 42);
    EXPECT_EQ(Voice(56).position, position);
    // stopping it leaves its neighbour playing
    SoundPlay(0, 15, 0, 127, 127, 0, 42);
    SoundStop(0, 14);
    EXPECT_FALSE(Voice(56).playing);
    EXPECT_TRUE(Voice(58).playing);
    // type 0: the second start takes the second set, the third restarts the first
    SoundPlay(0, 3, 1, 127, 127, 0, 42);
    SoundPlay(0, 3, 1, 127, 127, 0, 42);
    EXPECT_TRUE(Voice(12).playing);
    EXPECT_TRUE(Voice(212).playing);
    MixFrames(50);
    SoundPlay(0, 3, 1, 127, 127, 0, 42);
    EXPECT_EQ(Voice(12).position, 0u);
    EXPECT_GT(Voice(212).position, 0u);
    // a looping sound in either set stops
    SoundStop(0, 3);
    EXPECT_FALSE(Voice(12).playing);
    EXPECT_FALSE(Voice(212).playing);
    // banks and rows that do not exist do nothing
    EXPECT_EQ(SoundRow(2, 23), nullptr);
    EXPECT_EQ(SoundRow(3, 0), nullptr);
    EXPECT_EQ(SoundPlay(2, 63, 1, 127, 127, 127, 42), 63);
    EXPECT_EQ(SoundPlay(-1, 0, 1, 127, 127, 127, 42), 0);
    SoundStop(1, 40);
    SoundSetParams(7, 1, 42, 1, 1, 1);
    EXPECT_FALSE(Voice(0).playing);
}

TEST_F(SoundFixture, MusicRefillsHalvesAndLoopsAtTheEndOfTheData)
{
    // a track of 100,000 bytes: shorter than two halves, longer than one
    std::vector<int16_t> frames(50000, 321);
    std::string folder = root + "/kivo_audio/cdaudio/";
    ASSERT_TRUE(WavWriteFile((folder + "LOOP.WAV").c_str(), 2, 44100, 16, frames.data(), 100000));
    MusicOpenTrack("CDAUDIO\\LOOP.WAV");
    ASSERT_TRUE(PlatStreamExists());
    EXPECT_EQ(MusicDataSize, 100000u);
    MusicPlay();
    MusicStreamService();              // play starts at the first point: the second half is filled
    EXPECT_EQ(MusicBytesRead, 65536u);
    MixFrames(16384);                  // the cursor reaches the second half
    MusicStreamService();
    EXPECT_EQ(MusicBytesRead, 31072u); // 34464 to the end, then 31072 from the start
    MusicStreamService();
    EXPECT_EQ(MusicBytesRead, 31072u); // nothing was raised since

    struct { int left, right, volume, pan; } levels[] = {{0, 0, -10000, 0}, {1, 1, -1890, 0}, {64, 127, 0, 3654}, {127, 0, 0, -7366}};
    for (auto c : levels) {
        MusicSetVolume(c.left, c.right);
        int volume, pan;
        PlatStreamGetState(nullptr, &volume, &pan, nullptr, nullptr);
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(pan, c.pan);
    }
    // opening a track closes the one before
    MusicOpenTrack("CDAUDIO\\CHASE6.WAV");
    EXPECT_EQ(MusicPlaying, 0);
    EXPECT_EQ(MusicBytesRead, 0u);
    MusicOpenTrack("CDAUDIO\\NONE.WAV");
    EXPECT_FALSE(PlatStreamExists());
    remove((folder + "LOOP.WAV").c_str());
}

TEST_F(SoundFixture, ShortTracksFillTheWholeHalfAndCutTracksEndInSilence)
{
    std::vector<int16_t> frames(500, 1234);
    std::string folder = root + "/kivo_audio/cdaudio/";
    ASSERT_TRUE(WavWriteFile((folder + "SHORT.WAV").c_str(), 2, 44100, 16, frames.data(), 1000));
    MusicOpenTrack("CDAUDIO\\SHORT.WAV");
    MusicPlay();
    MusicStreamService();
    EXPECT_EQ(MusicBytesRead, 65536u % 1000u);   // rewound as often as the half needed
    std::vector<int16_t> out(2 * 32768);
    PlatAudioMix(out.data(), 32768);
    EXPECT_EQ(out[2 * 16384], 1234);
    EXPECT_EQ(out[2 * 32767 + 1], 1234);

    // a data chunk that says 200000 bytes where 1000 follow
    ASSERT_TRUE(WavWriteFile((folder + "CUT.WAV").c_str(), 2, 44100, 16, frames.data(), 1000));
    FILE *f = fopen((folder + "CUT.WAV").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const uint8_t claimed[4] = {0x40, 0x0D, 0x03, 0x00};
    fseek(f, 40, SEEK_SET);
    fwrite(claimed, 1, 4, f);
    fclose(f);
    MusicOpenTrack("CDAUDIO\\CUT.WAV");
    MusicPlay();
    testing::internal::CaptureStderr();
    MusicStreamService();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ends early"), std::string::npos);
    EXPECT_EQ(MusicPlaying, 0);
    EXPECT_FALSE(PlatStreamIsPlaying());
    remove((folder + "SHORT.WAV").c_str());
    remove((folder + "CUT.WAV").c_str());
}

// ---------------------------------------------------------------- WAV files

std::string Le(uint32_t value, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; i++)
        s += (char)(value >> (8 * i));
    return s;
}

std::string Chunk(const char *id, const std::string &body)
{
    std::string s = std::string(id, 4) + Le((uint32_t)body.size(), 4) + body;
    if (body.size() & 1)
        s += '\0';
    return s;
}

std::string Fmt(int tag, int channels, int rate, int align, int bits)
{
    return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

std::string Riff(const std::string &body) { return Chunk("RIFF", "WAVE" + body); }

TEST(WavFiles, HostileFilesAreRefusedWithTheirCodes)
{
    std::string dir = MakeScratchFolder("wav");
    std::string pcm = Fmt(1, 1, 22050, 2, 16);
    struct Case {
        const char *name;
        std::string bytes;
        int open, seek, loads;
    } cases[] = {
        {"good", Riff(Chunk("fmt ", pcm) + Chunk("data", std::string(100, 'x'))), 0, 0, 1},
        // a LIST chunk of odd size (with its pad byte) before the data
        {"list", Riff(Chunk("fmt ", pcm) + Chunk("LIST", "abc") + Chunk("data", std::string(8, 'x'))), 0, 0, 1},
        {"stereo8", Riff(Chunk("fmt ", Fmt(1, 2, 11025, 2, 8)) + Chunk("data", "abcd")), 0, 0, 1},
        {"notriff", "RIFX" + Le(4, 4) + "WAVE", WAV_ERROR_NOT_WAVE, -1, 0},
        {"notwave", Chunk("RIFF", "AVI "), WAV_ERROR_NOT_WAVE, -1, 0},
        {"empty", "", WAV_ERROR_NOT_WAVE, -1, 0},
        {"shortfmt", Riff(Chunk("fmt ", pcm.substr(0, 14))), WAV_ERROR_NOT_WAVE, -1, 0},
        {"nofmt", Riff(Chunk("data", "abcd")), WAV_ERROR_NOT_WAVE, -1, 0},
        {"cutfmt", "RIFF" + Le(100, 4) + "WAVEfmt " + Le(16, 4) + pcm.substr(0, 10), WAV_ERROR_READ, -1, 0},
        // a format chunk that claims more extra bytes than it holds: read up to its end
        {"extra", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 2, 16) + Le(5000, 2) + "xy") + Chunk("data", "abcd")), 0, 0, 0},
        {"nodata", Riff(Chunk("fmt ", pcm)), 0, WAV_ERROR_NOT_WAVE, 0},
        {"bigdata", "RIFF" + Le(0x7FFFFFFF, 4) + "WAVE" + Chunk("fmt ", pcm) + "data" + Le(0x7FFFFFF0, 4) + "abcd", 0, 0, 0},
        {"zerodata", Riff(Chunk("fmt ", pcm) + Chunk("data", "")), 0, 0, 0},
        {"oddalign", Riff(Chunk("fmt ", Fmt(1, 2, 22050, 3, 16)) + Chunk("data", "abcdef")), 0, 0, 0},
        {"zerochannels", Riff(Chunk("fmt ", Fmt(1, 0, 22050, 0, 16)) + Chunk("data", "abcd")), 0, 0, 0},
        {"hugerate", Riff(Chunk("fmt ", Fmt(1, 1, 900000, 2, 16)) + Chunk("data", "abcd")), 0, 0, 0},
    };
    testing::internal::CaptureStderr();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name + ".wav";
        ASSERT_TRUE(WriteTextFile(path, c.bytes));
        WavFile *file;
        WavFormat *format;
        WavChunk riff, data;
        EXPECT_EQ(WavOpenRead(path.c_str(), &file, &format, &riff), c.open);
        if (c.open == 0) {
            EXPECT_EQ(WavSeekData(file, &data, &riff), c.seek);
            if (c.name == std::string("extra")) {
                EXPECT_EQ(format->extraCount, 2);
            }
            WavCloseRead(file, format);
        } else {
            EXPECT_EQ(file, nullptr);
        }
        EXPECT_EQ(LoadWavIntoVoice(path.c_str(), 5), c.loads);
        EXPECT_EQ(PlatVoiceExists(5), c.loads);
    }
    testing::internal::GetCapturedStderr();
    WavFile *file;
    WavFormat *format;
    WavChunk riff;
    EXPECT_EQ(WavOpenRead((dir + "/none.wav").c_str(), &file, &format, &riff), WAV_ERROR_OPEN);
    // reading stops at the data chunk's end; a file that ends first is corrupt
    std::string path = dir + "/good.wav";
    WavChunk data;
    ASSERT_EQ(WavOpenRead(path.c_str(), &file, &format, &riff), 0);
    ASSERT_EQ(WavSeekData(file, &data, &riff), 0);
    char buffer[200];
    uint32_t got = 0;
    EXPECT_EQ(WavReadData(file, 60, buffer, &data, &got), 0);
    EXPECT_EQ(got, 60u);
    EXPECT_EQ(WavReadData(file, 200, buffer, &data, &got), 0);
    EXPECT_EQ(got, 40u);
    data.size = 50;   // as if the chunk went on past the end of the file
    EXPECT_EQ(WavReadData(file, 50, buffer, &data, &got), WAV_ERROR_CORRUPT);
    EXPECT_EQ(got, 0u);
    WavCloseRead(file, format);
    PlatVoiceRelease(5);
    EXPECT_TRUE(RemoveFolder(dir));
}

} // namespace

namespace {

// Seeds of the WAV fuzz target: a sample effect, a stereo 8-bit file with a
// LIST chunk of odd size, and a non-PCM format with extra bytes.
// TARNWICK_WRITE_FUZZ_SEEDS=1 rewrites them.
TEST(WavFiles, FuzzSeedsAreReadByTheReader)
{
    std::string dir = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/wav";
    if (PlatSetting("WRITE_FUZZ_SEEDS")) {
        mkdir(dir.c_str(), 0755);
        std::vector<int16_t> tone(64);
        for (int i = 0; i < 64; i++)
            tone[i] = (int16_t)(i * 300 - 9000);
        ASSERT_TRUE(WavWriteFile((dir + "/effect.wav").c_str(), 1, 22050, 16, tone.data(), 128));
        ASSERT_TRUE(WriteTextFile(dir + "/stereo8.wav",
                                  Riff(Chunk("fmt ", Fmt(1, 2, 11025, 2, 8)) + Chunk("LIST", "INFOx") +
                                       Chunk("data", std::string("\x80\x90\xa0\x70\x60\x80", 6)))));
        ASSERT_TRUE(WriteTextFile(dir + "/adpcm.wav", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 256, 4) + Le(4, 2) + "abcd") +
                                                           Chunk("fact", Le(10, 4)) + Chunk("data", "0123"))));
    }
    const struct { const char *name; int loads; } seeds[] = {{"effect.wav", 1}, {"stereo8.wav", 1}, {"adpcm.wav", 0}};
    testing::internal::CaptureStderr();
    for (auto seed : seeds) {
        std::string path = dir + "/" + seed.name;
        WavFile *file;
        WavFormat *format;
        WavChunk riff, data;
        ASSERT_EQ(WavOpenRead(path.c_str(), &file, &format, &riff), 0) << seed.name;
        EXPECT_EQ(WavSeekData(file, &data, &riff), 0) << seed.name;
        WavCloseRead(file, format);
        EXPECT_EQ(LoadWavIntoVoice(path.c_str(), 9), seed.loads) << seed.name;
    }
    testing::internal::GetCapturedStderr();
    PlatVoiceRelease(9);
}

// ---------------------------------------------------------------- the sample sounds

// The 16-bit samples of a sample file (its data after the 44-byte header).
std::vector<int16_t> SampleData(const std::string &path)
{
    std::string bytes = ReadWholeFile(path);
    std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    if (!samples.empty())
        memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// A race mixes a dozen of these at once, so none comes near full scale; a
// loop joins its end to its start no harder than its own neighbouring samples
// step; a one-shot dies away instead of stopping with a click; each music
// track loops a whole phrase on both sides, joins its end to its start, and
// never drops out between its notes (where no effect is in earshot, on the
// results page for one, the music is all there is to hear).
TEST_F(SoundFixture, SampleLoopsJoinCleanlyOneShotsDieAwayAndNothingIsNearFullScale)
{
    const std::string sfx = root + "/kivo_audio/sfx/pc/";
    const struct {
        const char *file;
        bool loop;
    } cases[] = {
        {"vehicles/wavs/buzzcart.wav", true},   {"vehicles/wavs/bee_eng4.wav", true},
        {"vehicles/wavs/spider.wav", true},     {"global/wavs/tinkle.wav", true},
        {"global/wavs/gnatx.wav", true},        {"global/wavs/crowd_2.wav", true},
        {"global/wavs/loading_loop.wav", true}, {"skatebrd/wavs/surf_dirt.wav", true},
        {"skatebrd/wavs/wind_loop.wav", true},  {"skatebrd/wavs/crowd_hum.wav", true},
        {"global/wavs/button16.wav", false},    {"global/wavs/car-hit.wav", false},
        {"global/wavs/win.wav", false},         {"vehicles/wavs/footleft.wav", false},
        {"skatebrd/wavs/crash.wav", false},     {"skatebrd/wavs/thud.wav", false},
    };
    for (const auto &c : cases) {
        std::vector<int16_t> x = SampleData(sfx + c.file);
        ASSERT_GT(x.size(), 1000u) << c.file;
        int peak = 0, step = 0;
        for (size_t i = 0; i < x.size(); i++) {
            peak = std::max(peak, abs(x[i]));
            if (i > 0)
                step = std::max(step, abs(x[i] - x[i - 1]));
        }
        EXPECT_GT(peak, 1000) << c.file;
        EXPECT_LE(peak, 8192) << c.file;
        if (c.loop) {
            EXPECT_LE(abs(x.back() - x.front()), step) << c.file;
        } else {
            int tail = 0;
            for (size_t i = x.size() - x.size() / 10; i < x.size(); i++)
                tail = std::max(tail, abs(x[i]));
            EXPECT_LT(tail, peak / 20) << c.file;
        }
    }
    for (const char *track : {"GAMEOVER", "CHASE2", "CHASE4", "CHASE6", "CHASE8", "CHASE9", "CHASE11", "CHASE12"}) {
        std::vector<int16_t> x = SampleData(root + "/kivo_audio/cdaudio/" + track + ".WAV");
        ASSERT_GT(x.size(), 2u * 44100u * 2u) << track;   // longer than two seconds
        int peak[2] = {0, 0}, step[2] = {0, 0};
        double power = 0.0;
        for (size_t i = 0; i < x.size(); i++) {
            peak[i % 2] = std::max(peak[i % 2], abs(x[i]));
            if (i >= 2)
                step[i % 2] = std::max(step[i % 2], abs(x[i] - x[i - 2]));
            power += (double)x[i] * x[i];
        }
        EXPECT_GT(peak[0], 4000) << track;
        EXPECT_GT(peak[1], 2000) << track;
        EXPECT_LE(std::max(peak[0], peak[1]), 12000) << track;
        for (int side = 0; side < 2; side++)
            EXPECT_LE(abs(x[x.size() - 2 + side] - x[side]), step[side]) << track << " side " << side;
        // every hundredth of a second within 20 dB of the whole track's level
        const size_t window = 2 * 441;
        double quietest = 1e30;
        size_t quietestAt = 0;
        for (size_t at = 0; at + window <= x.size(); at += window) {
            double p = 0.0;
            for (size_t i = at; i < at + window; i++)
                p += (double)x[i] * x[i];
            if (p < quietest) {
                quietest = p;
                quietestAt = at / 2;
            }
        }
        EXPECT_GE(quietest / window, power / x.size() / 100.0)
            << track << " drops out at frame " << quietestAt;
    }
}

} // namespace
