// sd_sound.cpp -- sample sound content: the global, vehicle and course banks
// (22,050 Hz mono tones, each "_s" companion the plain file negated sample
// for sample) and the music tracks (44,100 Hz stereo tones).
#include "sampledata.h"

#include "base/wavfile.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum { EFFECT_SAMPLES = 4410, TRACK_FRAMES = 25000, SAMPLE_PATH_BYTES = 1024 };
// The tones' peaks, with headroom: an eight-racer race sounds a dozen effects
// and the music at once (the pack's engines, cues, collisions, footsteps),
// and at these levels its loudest moment stays about 4 dB under full scale.
static const double EFFECT_PEAK = 3000.0, TRACK_PEAK = 6000.0;

const char SampleCourseSoundBank[] = "skatebrd";
const SampleCourseSound SampleCourseSounds[] = {
    {"surf_dirt", 1},  {"surf_grass", 1}, {"surf_wood", 1},  {"skate_roll", 2}, {"crowd_hum", 2},
    {"wind_loop", 2},  {"extra_loop", 2}, {"bump", 3},       {"clang", 3},      {"crash", 3},
    {"splash", 4},     {"ramp", 4},        {"snap", 5},       {"thud", 5},
};
const int SampleCourseSoundCount = (int)(sizeof(SampleCourseSounds) / sizeof(SampleCourseSounds[0]));

static const char *const globalWithCompanion[] = {
    "button1", "button2", "button16", "collect5", "misslie_3", "smoke", "engine", "bugshield",
    "car-hit", "blaunch", "squash1",  "tinkle",   "gnatx",     "gnatxx", "gnaty", "crowd_2",
};
static const char *const globalPlainOnly[] = {"jump2", "fall", "win", "ouch", "yee", "yip", "loading_loop"};
static const char *const vehicleStems[] = {"buzzcart", "buzzing-bee", "bee_eng2", "bee_eng3", "bee_eng4", "bee_eng5",
                                           "hopper",   "spider",      "footleft", "footright", "footleft2"};
static const char *const trackNames[] = {"GAMEOVER", "CHASE2", "CHASE4", "CHASE6", "CHASE8", "CHASE9", "CHASE11", "CHASE12"};

static int toneNumber;   // each stem gets the next tone

static int WriteWav(const char *root, const char *folder, const char *name, const char *suffix, int channels,
                    int rate, const int16_t *samples, uint32_t bytes)
{
    char path[SAMPLE_PATH_BYTES];
    if (snprintf(path, sizeof(path), "%s/%s/%s%s.wav", root, folder, name, suffix) >= (int)sizeof(path))
        return 0;
    SampleMakeFolders(path);
    return WavWriteFile(path, channels, rate, 16, samples, bytes);
}

// name.wav and (unless plainOnly) name_s.wav: a whole number of periods, so loops join cleanly.
static int WriteEffect(const char *root, const char *folder, const char *name, int plainOnly)
{
    static int16_t plain[EFFECT_SAMPLES], negated[EFFECT_SAMPLES];
    int cycles = 20 + 6 * toneNumber++;
    for (int n = 0; n < EFFECT_SAMPLES; n++) {
        plain[n] = (int16_t)lrint(EFFECT_PEAK * sin(2.0 * M_PI * cycles * n / EFFECT_SAMPLES));
        negated[n] = (int16_t)-plain[n];
    }
    return WriteWav(root, folder, name, "", 1, 22050, plain, sizeof(plain)) &&
           (plainOnly || WriteWav(root, folder, name, "_s", 1, 22050, negated, sizeof(negated)));
}

static int WriteTrack(const char *root, const char *name)
{
    static int16_t frames[TRACK_FRAMES * 2];
    int cycles = 300 + 50 * toneNumber++;
    for (int n = 0; n < TRACK_FRAMES; n++)
        frames[2 * n] = frames[2 * n + 1] = (int16_t)lrint(TRACK_PEAK * sin(2.0 * M_PI * cycles * n / TRACK_FRAMES));
    char path[SAMPLE_PATH_BYTES];
    snprintf(path, sizeof(path), "%s/kivo_audio/cdaudio/%s.WAV", root, name);
    SampleMakeFolders(path);
    return WavWriteFile(path, 2, 44100, 16, frames, sizeof(frames));   // 100,000 bytes of data
}

int SampleWriteSounds(const char *root)
{
    toneNumber = 0;
    const char *global = "kivo_audio/sfx/pc/global/wavs";
    const char *vehicles = "kivo_audio/sfx/pc/vehicles/wavs";
    for (const char *name : globalWithCompanion)
        if (!WriteEffect(root, global, name, 0))
            return 0;
    for (const char *name : globalPlainOnly)
        if (!WriteEffect(root, global, name, 1))
            return 0;
    for (const char *name : vehicleStems)
        if (!WriteEffect(root, vehicles, name, 0))
            return 0;
    char course[SAMPLE_PATH_BYTES];
    snprintf(course, sizeof(course), "kivo_audio/sfx/pc/%s/wavs", SampleCourseSoundBank);
    for (int i = 0; i < SampleCourseSoundCount; i++)
        if (!WriteEffect(root, course, SampleCourseSounds[i].name, strcmp(SampleCourseSounds[i].name, "splash") == 0))
            return 0;
    for (const char *name : trackNames)
        if (!WriteTrack(root, name))
            return 0;
    return 1;
}
