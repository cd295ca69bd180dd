// In-game sound control and racer sounds: distance and side laws, the engine
// and spot rules, spot effects choosing their voices by distance, the spot
// service, the music sequence and its level, menu cues, collisions, power-up
// and jump sounds, and a captured headless race that sounds and repeats.
#include "sound_fixture.h"
#include "startdata.h"

#include "powerups/power.h"
#include "frontend/present.h"

#include <math.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// A listener at the origin facing +z (the only player unless a test says otherwise).
struct ControlFixture : SoundFixture {
    void SetUp() override
    {
        SoundFixture::SetUp();
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSampleCourseBank(), 1);
        testing::internal::GetCapturedStderr();
        PlayerCount = 1;
        ListenerDirections[0][2] = 1.0f;
        MainState = MAIN_RUNNING;
        for (int r = 0; r < 8; r++)
            Vehicles[r].vehicleType = 1;
    }
    void Place(int racer, float x, float y, float z)
    {
        VehicleCurrentPose(&Vehicles[racer])->pos = {x, y, z};
        AntCurrentPose(&Ants[racer])->pos = {x, y, z};
    }
};

TEST(SoundRules, DistanceFactorAndSideSplit)
{
    struct { float d, k; } factors[] = {{1.0f, 1.026f}, {5.0f, 0.506f}, {5.001f, 0.6631f}, {10.0f, 0.5404f},
                                        {32.0f, 0.00008f}, {32.01f, 0.0f}, {100.0f, 0.0f}};
    for (auto c : factors)
        EXPECT_NEAR(SoundDistanceFactor(c.d), c.k, 0.0001f) << c.d;
    const float origin[3] = {0, 0, 0}, ahead[3] = {0, 0, 1};
    struct { float source[3]; int left, right; float front; } splits[] = {
        {{5, 0, 0}, 127, 0, 0.0f},      // +x is heard on the left
        {{-5, 0, 0}, 0, 127, 0.0f},
        {{0, 0, 10}, 127, 127, -1.0f},  // straight ahead
        {{0, 9, 0}, 127, 127, 0.0f},    // straight above: centred
        {{3, 0, 3}, 127, 37, -0.7071f},
    };
    for (auto c : splits) {
        int left, right;
        float front;
        SoundSideSplit(origin, ahead, c.source, 127, &left, &right, &front);
        EXPECT_EQ(left, c.left) << c.source[0];
        EXPECT_EQ(right, c.right) << c.source[0];
        EXPECT_NEAR(front, c.front, 0.001f);
    }
    EXPECT_EQ(SoundTruncShift(NAN, 7), 0);
    EXPECT_EQ(SoundTruncShift(1e30f, 7), 2000000000 >> 7);
    EXPECT_EQ(SoundTruncShift(1000.9f, 3), 125);
}

TEST_F(ControlFixture, EngineRuleFloorsIdleKartsAndSilencesTheGhost)
{
    SurroundSound = 1;
    GameType = 10;
    struct Case {
        int racer, type;
        float speed;
        int left, rear, frequency;
    } cases[] = {
        {0, 1, 0.0f, 63, 31, 15050},    // pitch 35, the E/2 floor, rear E/4 within 10
        {0, 6, 100.0f, 63, 31, 20050},  // spiders: (35 >> 4) + 38
        {0, 6, 0.0f, 0, 31, 20050},     // standing still in types 5 to 8
        {0, 1, 3200.0f, 64, 31, 30050}, // pitch 50: no floor, k(5) of 127
        {1, 1, 3200.0f, 0, 0, 30050},   // the ghost of a time trial
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type * 100 + c.racer);
        Place(c.racer, 0, 0, 5);
        Vehicles[c.racer].vehicleType = (uint8_t)c.type;
        Vehicles[c.racer].speed = c.speed;
        EngineSoundSetParams(c.racer, c.racer, SOUND_BANK_VEHICLE, 1, 0);
        int v = VehicleSounds[c.racer].firstVoice;
        EXPECT_EQ(Voice(v).volume, SoundLevelVolume(c.left));
        EXPECT_EQ(Voice(v + 1).volume, SoundLevelVolume(c.left));
        EXPECT_EQ(Voice(v + 2).volume, SoundLevelVolume(c.rear));
        EXPECT_EQ(Voice(v).frequency, c.frequency);
    }
    Place(0, 0, 0, 40);   // beyond 32: silent at the base rate
    EngineSoundSetParams(0, 0, SOUND_BANK_VEHICLE, 1, 0);
    EXPECT_EQ(Voice(90).volume, -10000);
    EXPECT_EQ(Voice(90).frequency, 22050);
}

TEST_F(ControlFixture, SpotRuleHearsTheNearestPlayerInWholeUnits)
{
    const float source[3] = {22.5f, 0, 0};
    SpotSoundSetParams(source, 14, 0, SOUND_BANK_GLOBAL, 42, 0);   // global 14: voices 56, 57
    EXPECT_EQ(Voice(56).volume, SoundLevelVolume(29));   // d 22.5: k 0.2334
    EXPECT_EQ(Voice(57).volume, -10000);
    PlayerCount = 2;
    ListenerPositions[1][0] = 20.0f;
    ListenerDirections[1][2] = 1.0f;
    SpotSoundSetParams(source, 14, 0, SOUND_BANK_GLOBAL, 47, 0);
    EXPECT_EQ(Voice(56).volume, SoundLevelVolume(113));  // player 1 at 2.5, taken as 2: k 0.896
    EXPECT_EQ(Voice(56).frequency, 27050);
    const float ahead[3] = {0, 0, 10};
    PlayerCount = 1;
    SpotSoundSetParams(ahead, 14, 0, SOUND_BANK_GLOBAL, 42, 0);
    EXPECT_EQ(Voice(56).volume, SoundLevelVolume(68));
    EXPECT_EQ(Voice(57).volume, SoundLevelVolume(68));
    MenuState = 5;   // any menu silences spot sounds
    SpotSoundSetParams(ahead, 14, 0, SOUND_BANK_GLOBAL, 42, 0);
    EXPECT_EQ(Voice(56).volume, -10000);
}

TEST_F(ControlFixture, EmittersPutTheLoopsAtTheNearestPoints)
{
    const float points[4][3] = {{20, 0, 0}, {10, 0, 0}, {50, 0, 0}, {3, 0, 0}};
    EmitterListSoundUpdate(points, 4);
    EXPECT_EQ(CourseSpotEffects[12].position[0], 3.0f);
    EXPECT_EQ(CourseSpotEffects[12].pitchCode, 46);
    EXPECT_EQ(CourseSpotEffects[13].position[0], 10.0f);
    EXPECT_EQ(CourseSpotEffects[13].pitchCode, 48);
    EmitterListSoundUpdate(points + 2, 1);   // nothing within 32
    EXPECT_EQ(CourseSpotEffects[12].position[0], 100.0f);
    EXPECT_EQ(CourseSpotEffects[13].position[0], 100.0f);
    RaceSoundState = 2;
    EmitterArraySoundUpdate(points, 4);
    EXPECT_EQ(GlobalSpotEffects[25].position[0], 3.0f);
    EXPECT_EQ(GlobalSpotEffects[25].pitchCode, 45);   // 42 + three takes
    const float *refs[2] = {points[2], points[1]};
    EmitterRefListSoundUpdate(refs, 2);
    EXPECT_EQ(GlobalSpotEffects[25].position[0], 10.0f);
    EXPECT_EQ(GlobalSpotEffects[25].pitchCode, 42);
    SpotEffectAtNearer(points[0], points[3]);
    EXPECT_EQ(CourseSpotEffects[14].position[0], 3.0f);
    // requests outside the tables are refused
    testing::internal::CaptureStderr();
    EXPECT_EQ(SpotEffectTrigger(points[0], 64, SPOT_ONCE, 0), -1);
    EXPECT_EQ(SpotEffectTrigger(points[0], -1, SPOT_ONCE, 2), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the tables"), std::string::npos);
}

TEST_F(ControlFixture, SpotServiceStartsLoopsWithTheRaceSound)
{
    const float ahead[3] = {0, 0, 10};
    RaceSoundState = 1;
    testing::internal::CaptureStderr();
    SpotEffectsUpdate();
    SpotEffectTrigger(ahead, 12, SPOT_LOOP, SOUND_BANK_COURSE);
    SpotEffectTrigger(ahead, 25, SPOT_SILENT_LOOP, SOUND_BANK_GLOBAL);
    SpotEffectsUpdate();   // still waiting for the race sound
    RaceSoundState = 2;
    SpotEffectsUpdate();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("resetting the spot effects structures\n"), std::string::npos);
    EXPECT_NE(log.find("Starting course Looping 12 Effect On Channel 12\n"), std::string::npos);
    EXPECT_NE(log.find("Starting global Looping 25 Effect On Channel 25\n"), std::string::npos);
    EXPECT_EQ(SpotEffectsState, 2);
    int course12 = CourseSounds[12].firstVoice, global25 = GlobalSounds[25].firstVoice;
    EXPECT_TRUE(Voice(course12).playing);
    SpotEffectTrigger(ahead, 13, SPOT_LOOP, SOUND_BANK_COURSE);   // too late to start
    SpotEffectTrigger(ahead, 8, SPOT_ONCE, SOUND_BANK_GLOBAL);
    SpotEffectsUpdate();
    EXPECT_EQ(Voice(course12).volume, SoundLevelVolume(68));
    EXPECT_EQ(Voice(global25).volume, -10000);
    EXPECT_FALSE(Voice(CourseSounds[13].firstVoice).playing);
    EXPECT_TRUE(Voice(GlobalSounds[8].firstVoice).playing);
    EXPECT_EQ(GlobalSpotEffects[8].mode, SPOT_IDLE);   // a one-shot is idle the next frame
    GlobalSpotEffects[25].mode = SPOT_LOOP;              // a started global loop turns on
    SpotEffectsUpdate();
    EXPECT_EQ(Voice(global25).volume, SoundLevelVolume(68));
    RaceSoundState = 0;
    SpotEffectsUpdate();
    EXPECT_FALSE(Voice(course12).playing);
    EXPECT_FALSE(Voice(global25).playing);
    EXPECT_EQ(SpotEffectsState, 0);
    EXPECT_EQ(CourseSpotEffects[12].mode, SPOT_IDLE);
}

TEST_F(ControlFixture, MusicSequenceAndLevel)
{
    CurrentCourse->courseId = 6;
    RaceSoundState = 1;
    MusicUpdate();
    EXPECT_EQ(MusicTrackIndex, 4);
    EXPECT_EQ(MusicState, 1);
    EXPECT_TRUE(PlatStreamExists());   // CHASE4.WAV
    RaceSoundState = 2;
    testing::internal::CaptureStderr();
    MusicUpdate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Started playing CD track no 4\n");
    EXPECT_TRUE(PlatStreamIsPlaying());
    for (int frame = 0; frame < 100; frame++)
        MusicUpdate();
    // in whole numbers the rise of 4 a frame and the decay of 3 % meet at 97:
    // a louder setting holds there (a quieter one reaches it and keeps 97 % of it)
    for (int frame = 0; frame < 3; frame++) {
        MusicUpdate();
        EXPECT_EQ(MusicLevel, 97);
    }
    int volume;
    PlatStreamGetState(nullptr, &volume, nullptr, nullptr, nullptr);
    EXPECT_EQ(volume, SoundLevelVolume(97));
    MusicVolume = 60;
    for (int frame = 0; frame < 100; frame++)
        MusicUpdate();
    EXPECT_EQ(MusicLevel, 58);
    MusicVolume = 127;
    MenuState = 5;
    for (int frame = 0; frame < 100; frame++)
        MusicUpdate();
    EXPECT_EQ(MusicLevel, 30);
    MenuState = 0;
    RaceSoundState = 0;
    MusicUpdate();
    EXPECT_EQ(MusicState, 0);
    EXPECT_EQ(MusicLevel, 0);
    EXPECT_FALSE(PlatStreamIsPlaying());
    // the cycle 4, 5, ..., 9, 3; the finale course plays the game-over track and the cycle goes on from 3
    const int expected[] = {5, 6, 7, 8, 9, 3, 2, 3};
    for (int i = 0; i < 8; i++) {
        CurrentCourse->courseId = i == 6 ? 34 : 6;
        RaceSoundState = 1;
        MusicState = 0;
        MusicUpdate();
        EXPECT_EQ(MusicTrackIndex, expected[i]);
    }
    EXPECT_STREQ(MusicTracks[6], "CDAUDIO\\CHASE8.WAV");
    EXPECT_STREQ(MusicTracks[2], "CDAUDIO\\GAMEOVER.WAV");
}

// In the menu's opening state no fade is asked for: the level decays by 3 % a
// frame in whole numbers down to silence, and the ambience loop comes back at
// the music volume less 40.
TEST_F(ControlFixture, AnOpeningMenuLetsTheMusicDecayToSilenceAndTheAmbienceReturn)
{
    MusicState = 2;
    RaceSoundState = 2;
    MusicFade = 0;
    MusicLevel = 123;
    MenuState = 2;
    int frames = 0, last = MusicLevel;
    while (MusicLevel > 0 && frames < 1000) {
        MusicUpdate();
        EXPECT_EQ(MusicLevel, last * 97 / 100) << frames;
        last = MusicLevel;
        frames++;
    }
    EXPECT_EQ(MusicLevel, 0);
    EXPECT_LT(frames, 200);
    for (int music : {127, 100}) {
        MusicVolume = music;
        AmbienceLoopUpdate();
        AmbienceLoopUpdate();
        EXPECT_EQ(Voice(GlobalSounds[20].firstVoice).volume, SoundLevelVolume(music - 40)) << music;
    }
    MenuState = 0;
}

// Every slot stands for the sound of its number in its own bank from the
// start and after the reset, so with no pick-up near the pick-up loop starts
// (and is silenced as) sound 11, and the menu's sound 0 is left alone.
TEST_F(ControlFixture, TheSlotsStandForTheirOwnSoundsAndThePickupLoopIsSoundEleven)
{
    for (int i = 0; i < SPOT_EFFECT_SLOTS; i++) {
        EXPECT_EQ(CourseSpotEffects[i].soundIndex, i);
        EXPECT_EQ(CourseSpotEffects[i].voice, i);
        EXPECT_EQ(CourseSpotEffects[i].bank, SOUND_BANK_COURSE);
        EXPECT_EQ(GlobalSpotEffects[i].soundIndex, i);
        EXPECT_EQ(GlobalSpotEffects[i].voice, i);
        EXPECT_EQ(GlobalSpotEffects[i].bank, SOUND_BANK_GLOBAL);
        EXPECT_EQ(GlobalSpotEffects[i].mode, SPOT_IDLE);
    }
    GameType = 11;
    RaceSoundState = 1;
    testing::internal::CaptureStderr();
    SpotEffectsUpdate();
    PickupSoundUpdate();   // no pick-up on the course: the loop kept silent
    RaceSoundState = 2;
    SpotEffectsUpdate();
    for (int frame = 0; frame < 3; frame++) {
        PickupSoundUpdate();
        SpotEffectsUpdate();
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Starting global Looping 11 Effect On Channel 11\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Looping 0 "), std::string::npos) << log;
    EXPECT_TRUE(Voice(GlobalSounds[11].firstVoice).playing);
    EXPECT_EQ(Voice(GlobalSounds[11].firstVoice).volume, -10000);
    EXPECT_FALSE(Voice(GlobalSounds[0].firstVoice).playing);
    GameType = 0;
}

TEST_F(ControlFixture, MenuCuesAndTheAmbienceLoop)
{
    struct Cue {
        int effects, cue, sound, left, right, pitch;
    } cues[] = {
        {127, 1, 0, 88, 88, 52}, {127, 3, 0, 88, 1, 52}, {127, 4, 0, 1, 88, 52}, {127, 5, 2, 76, 76, 42},
        {127, 6, 2, 76, 76, 32}, {127, 7, 2, 76, 76, 42}, {1, 3, 0, 0, 0, 52},
    };
    for (const Cue &c : cues) {
        SCOPED_TRACE(c.cue);
        SoundStop(SOUND_BANK_GLOBAL, c.sound);
        EffectsVolume = c.effects;
        MenuSoundCue = c.cue;
        StateSoundUpdate();
        EXPECT_EQ(MenuSoundCue, 0);
        int v = GlobalSounds[c.sound].firstVoice;
        EXPECT_TRUE(Voice(v).playing);
        EXPECT_EQ(Voice(v).volume, SoundLevelVolume(c.left));
        EXPECT_EQ(Voice(v + 1).volume, SoundLevelVolume(c.right));
        EXPECT_EQ(Voice(v).frequency, SoundPitchRate(c.pitch));
    }
    MenuSoundCue = 9;   // not a cue: left alone
    StateSoundUpdate();
    EXPECT_EQ(MenuSoundCue, 9);
    MenuState = 2;      // the menu opening swooshes
    StateSoundUpdate();
    EXPECT_EQ(MenuSwooshState, 2);
    EXPECT_TRUE(Voice(GlobalSounds[1].firstVoice).playing);
    // the ambience loop plays while the music is silent
    AmbienceLoopUpdate();
    int loop = GlobalSounds[20].firstVoice;
    EXPECT_TRUE(Voice(loop).playing);
    EXPECT_EQ(Voice(loop).volume, SoundLevelVolume(87));
    MusicLevel = 50;
    AmbienceLoopUpdate();
    EXPECT_EQ(Voice(loop).volume, -10000);
}

TEST_F(ControlFixture, CollisionsSoundOnceAndCoolDown)
{
    GameType = 10;
    RaceSoundState = 2;
    int crash = CourseSounds[17].firstVoice;
    ASSERT_GE(crash, 0);
    int played = 0;
    for (int frame = 0; frame < 3; frame++) {
        Vehicles[0].bumpSound = 2;
        Vehicles[0].bumpStrength = 3e9f;   // beyond what an int holds
        testing::internal::CaptureStderr();
        CollisionSoundUpdate();
        std::string log = testing::internal::GetCapturedStderr();
        played += Voice(crash).playing;
        SoundStop(SOUND_BANK_COURSE, 17);
        EXPECT_EQ(Vehicles[0].bumpSound, 0);
        if (frame == 0) {
            EXPECT_EQ(log, "collision size 2000000000\n");
            EXPECT_EQ(Vehicles[0].bumpStrength, 0.0f);
        }
    }
    EXPECT_EQ(played, 1);
    CollisionSoundUpdate();   // a frame without a bump re-arms
    EXPECT_EQ(CollisionSoundArmed[0], 1);
    EXPECT_EQ(CollisionSoundCooldown, 4);
    for (int frame = 0; frame < 6; frame++)
        CollisionSoundUpdate();
    EXPECT_EQ(CollisionSoundBusy, 0);
    Vehicles[0].bumpSound = 1;
    CollisionSoundUpdate();
    EXPECT_TRUE(Voice(crash).playing);
    // outside a race every request is dropped
    RaceSoundState = 1;
    Vehicles[5].bumpSound = 1;
    CollisionSoundUpdate();
    EXPECT_EQ(Vehicles[5].bumpSound, 0);
}

TEST_F(ControlFixture, EnginesStartWithTheRaceAndEventsAreRequestedOnce)
{
    GameType = 10;
    RacerCount = 2;
    RaceSoundState = 2;
    testing::internal::CaptureStderr();
    EngineSoundUpdate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "car 0 using engine 90\ncar 1 using engine 94\n");
    EXPECT_TRUE(Voice(90).playing);
    EXPECT_EQ(EngineSoundState, 1);
    MenuState = 5;
    EngineSoundUpdate();
    EXPECT_EQ(Voice(90).volume, -10000);
    RaceSoundState = 0;
    EngineSoundUpdate();
    EXPECT_FALSE(Voice(90).playing);
    EXPECT_EQ(EngineSoundState, 0);

    RaceSoundState = 2;
    MenuState = 0;
    Vehicles[0].powerTimer = 3600;   // two thresholds at once: one sound
    Vehicles[1].powerHeld = 1;
    VehicleEventSoundsUpdate();
    EXPECT_EQ(PowerSoundStage[0], 2);
    EXPECT_EQ(GlobalSpotEffects[10].mode, SPOT_ONCE);
    EXPECT_EQ(GlobalSpotEffects[10].pitchCode, 70);
    EXPECT_EQ(GlobalSpotEffects[12].mode, SPOT_LOOP);          // one held use: loop 12 only
    EXPECT_EQ(GlobalSpotEffects[13].mode, SPOT_SILENT_LOOP);
    GlobalSpotEffects[10].mode = SPOT_IDLE;
    VehicleEventSoundsUpdate();
    EXPECT_EQ(GlobalSpotEffects[10].mode, SPOT_IDLE);
    Projectiles[3] = Projectile{};
    Projectiles[3].kind = PROJECTILE_SMOKE_BOMB;
    Projectiles[3].owner = 1;
    Projectiles[3].chargeNumber = 1;
    Projectiles[3].age = 350.0f;
    testing::internal::CaptureStderr();
    VehicleEventSoundsUpdate();
    VehicleEventSoundsUpdate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "smoke biomb\n");
    memset(Projectiles, 0, sizeof(Projectiles));
}

TEST_F(ControlFixture, JumpPitchesAlternateAndSurfacesFollowTheMaterials)
{
    GameType = 50;
    RacerCount = 3;
    RaceSoundState = 2;
    const int pitches[3] = {46, 42, 46};
    for (int jump = 0; jump < 3; jump++) {
        Ants[2].jumpTicks = 400;
        VehicleExtraSoundsUpdate();
        VehicleExtraSoundsUpdate();   // one sound per jump
        EXPECT_EQ(GlobalSpotEffects[14].pitchCode, pitches[jump]);
        EXPECT_EQ(JumpSoundCounter, (jump + 1) % 4);
        Ants[2].jumpTicks = 0;
        VehicleExtraSoundsUpdate();
    }
    struct { int course, material, group; } groups[] = {
        {6, 0, 0}, {6, 1, 1}, {6, 3, 2}, {6, 5, 0}, {6, 7, 2}, {6, 8, -1}, {6, 9, 2}, {6, 10, 1}, {6, -1, -1},
        {6, 11, -1}, {7, 0, -1}, {7, 4, 0}, {7, 5, 1}, {7, 6, 2}, {7, 7, -1},
    };
    for (auto c : groups)
        EXPECT_EQ(SurfaceSoundGroup(c.course, c.material), c.group) << c.course << " " << c.material;
}

// A data root the game plays on, written once for the capture tests.
struct SoundCapture : ::testing::Test {
    static std::string &Root()
    {
        static std::string root;
        return root;
    }
    static void SetUpTestSuite()
    {
        Root() = MakeScratchFolder("capture");
        ASSERT_TRUE(WritePlayableRoot(Root(), Root() + "/kivotexdic"));
    }
    static void TearDownTestSuite() { EXPECT_TRUE(RemoveFolder(Root())); }
    // Plays frames fixed-clock frames headless and returns the capture file's bytes.
    static std::string Capture(const std::string &name, int frames, const std::vector<std::string> &more = {})
    {
        std::string file = Root() + "/" + name + ".wav";
        std::vector<std::string> env = {"TARNWICK_VIDEO=null", "TARNWICK_CLOCK=fixed", "SDL_AUDIODRIVER=dummy",
                                        "TARNWICK_FRAMES=" + std::to_string(frames),
                                        "TARNWICK_REGISTRY=" + Root() + "/registry.reg",
                                        "TARNWICK_SOUND_CAPTURE=" + file};
        env.insert(env.end(), more.begin(), more.end());
        ProgramRun game = RunProgram(TARNWICK_BIN, {"-S" + Root(), "-T" + Root() + "\\kivotexdic", "-C2"}, env);
        EXPECT_EQ(game.status, 0) << game.output;
        return ReadWholeFile(file);
    }
};

TEST_F(SoundCapture, AHeadlessFixedClockRaceSoundsTheSameEveryTime)
{
    std::string captures[2];
    for (int run = 0; run < 2; run++)
        captures[run] = Capture("capture" + std::to_string(run), 900);
    ASSERT_GT(captures[0].size(), 44u);
    EXPECT_EQ(captures[0].compare(0, 4, "RIFF"), 0);
    uint32_t dataBytes = 0;
    memcpy(&dataBytes, captures[0].data() + 40, 4);
    EXPECT_EQ(dataBytes, captures[0].size() - 44);
    EXPECT_EQ(dataBytes % (735 * 4), 0u);   // whole pumps of 735 frames
    EXPECT_TRUE(captures[0] == captures[1]);
    size_t loud = 0;
    for (size_t i = 44; i + 1 < captures[0].size(); i += 2)
        loud += captures[0][i] != 0 || captures[0][i + 1] != 0;
    EXPECT_GT(loud, 735u * 60);   // at least a second of sound
}

// In a real eight-racer race every sound plays: the cues, the music, the
// engines, collisions and footsteps. The sample sounds leave the mix room
// for all of them, so the pack passing racer 0 (at about 20 s and again at
// 40 s) does not clip. The race ends at about 89 s; on the results page the
// camera cuts from shot to shot, now and then to where no effect is in
// earshot, and the music carries on under it: from the start (5 s) to the
// end of the capture no hundredth of a second falls silent.
TEST_F(SoundCapture, AnEightRacerRaceDoesNotClipWhenThePackPassesNorFallsSilentOnItsResults)
{
    std::string capture = Capture("race", 100 * 60, {"TARNWICK_CHALLENGE=6,0,11"});
    ASSERT_GT(capture.size(), 44u + 99u * 44100 * 4) << "over 99 s of sound";
    auto sample = [&](size_t i) { return (int)(int16_t)((uint8_t)capture[i] | (uint8_t)capture[i + 1] << 8); };
    int peak = 0, clipped = 0, worstSecond = 0, worstClipped = 0;
    const size_t secondBytes = 44100 * 4;
    for (size_t second = 44; second < capture.size(); second += secondBytes) {
        int inSecond = 0;
        for (size_t i = second; i + 1 < capture.size() && i < second + secondBytes; i += 2) {
            int v = sample(i);
            peak = v > peak ? v : -v > peak ? -v : peak;
            inSecond += v >= 32767 || v <= -32767;
        }
        clipped += inSecond;
        if (inSecond > worstClipped) {
            worstClipped = inSecond;
            worstSecond = (int)((second - 44) / secondBytes);
        }
    }
    EXPECT_EQ(clipped, 0) << "samples at full scale; " << worstClipped << " in second " << worstSecond;
    EXPECT_GT(peak, 32767 / 4) << "the pack is heard";
    // -60 dBFS: a mean square of (32768 / 1000)^2
    const size_t windowBytes = 441 * 4;
    double quietest = 1e30;
    size_t quietestAt = 0;
    for (size_t at = 44 + 6 * secondBytes; at + windowBytes <= capture.size(); at += windowBytes) {
        double power = 0.0;
        for (size_t i = at; i < at + windowBytes; i += 2)
            power += (double)sample(i) * sample(i);
        if (power < quietest) {
            quietest = power;
            quietestAt = at;
        }
    }
    EXPECT_GE(quietest / (windowBytes / 2), 32.768 * 32.768)
        << "silent at " << (double)(quietestAt - 44) / secondBytes << " s";
}

} // namespace
