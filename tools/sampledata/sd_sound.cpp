// sd_sound.cpp -- sample sound content: the global, vehicle and course banks
// (22,050 Hz mono, each "_s" companion the plain file negated sample for
// sample) and the music tracks (44,100 Hz stereo). Each sound is made from
// a recipe that says what it stands for: engines are harmonic buzzes the
// game's pitch rules move (about 30 Hz at idle to 250 Hz at full speed),
// surfaces, wind and crowds are filtered noise, the loops repeat without a
// seam, one-shots die away, and each track is a short looping phrase. The
// random parts are seeded by each sound's name, so every run writes the
// same bytes.
#include "sampledata.h"
#include "sd_synth.h"

#include "base/wavfile.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

enum { EFFECT_RATE = 22050, TRACK_RATE = 44100, SAMPLE_PATH_BYTES = 1024 };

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

static int WriteWav(const char *root, const char *folder, const char *name, const char *suffix, int channels,
                    int rate, const int16_t *samples, uint32_t bytes)
{
    char path[SAMPLE_PATH_BYTES];
    if (snprintf(path, sizeof(path), "%s/%s/%s%s.wav", root, folder, name, suffix) >= (int)sizeof(path))
        return 0;
    SampleMakeFolders(path);
    return WavWriteFile(path, channels, rate, 16, samples, bytes);
}

// What each sound stands for and how it is made: the kind, three numbers whose
// meaning the kind gives, its length and its peak (of 32,767).
enum SoundKind {
    ENGINE,       // a: fundamental Hz, b: weight of the odd harmonics, c: share of noise; loops
    BUZZ,         // a: wing-beat Hz, b: swells a loop; an insect's hum, loops
    NOISE_LOOP,   // a..b Hz of noise, c: swells a loop (wind, crowds, surfaces), loops
    SPARKLE,      // a: glints a second, loops
    SCUTTLE,      // a: steps a second, loops
    PAD,          // a: root Hz of a soft chord with a breath of noise, loops
    CLICK,        // a: tone Hz, b: fall seconds
    BEEP,         // a: Hz, b: fall seconds
    CHIME,        // a: first note Hz of three rising
    WHOOSH,       // noise swept from a to b Hz
    THUMP,        // a tone falling from a to b Hz over low noise
    CLANG,        // a: lowest partial Hz of a struck metal
    GLIDE,        // a voice gliding from a to b Hz
    FANFARE,      // a: first note Hz of a rising arpeggio
    CRASH,        // noise burst over a low rumble
    STEP,         // a: Hz of a foot's soft tap
};
struct SoundRecipe {
    const char *name;
    int kind;
    double a, b, c, seconds, peak;
};
static const SoundRecipe soundRecipes[] = {
    // menus and the countdown
    {"button1", CLICK, 1800, 0.04, 0, 0.06, 5000},
    {"button2", WHOOSH, 700, 2800, 0, 0.25, 4000},
    {"button16", BEEP, 880, 0.18, 0, 0.25, 6000},
    // power-ups, pick-ups and hits
    {"collect5", CHIME, 1046.5, 0, 0, 0.45, 6000},
    {"misslie_3", WHOOSH, 300, 1500, 0, 0.5, 7000},
    {"smoke", WHOOSH, 900, 200, 0, 0.6, 6000},
    {"engine", GLIDE, 180, 720, 0, 0.5, 6000},
    {"bugshield", CHIME, 1318.5, 0, 0, 0.6, 5000},
    {"car-hit", CRASH, 0, 0, 0, 0.5, 8000},
    {"blaunch", THUMP, 180, 60, 0, 0.4, 8000},
    {"squash1", GLIDE, 520, 260, 0, 0.15, 5000},
    {"tinkle", SPARKLE, 6, 0, 0, 1.0, 2500},
    {"gnatx", BUZZ, 190, 6, 0, 1.0, 2500},
    {"gnatxx", BUZZ, 260, 9, 0, 1.0, 2200},
    {"gnaty", BUZZ, 220, 7, 0, 1.0, 2200},
    {"crowd_2", NOISE_LOOP, 250, 1800, 1, 2.0, 3500},
    // racers' voices and the ambience between tracks
    {"jump2", GLIDE, 300, 700, 0, 0.25, 6000},
    {"fall", GLIDE, 700, 150, 0, 0.6, 6000},
    {"win", FANFARE, 523.25, 0, 0, 0.9, 7000},
    {"ouch", GLIDE, 600, 350, 0, 0.25, 5000},
    {"yee", GLIDE, 500, 900, 0, 0.3, 5000},
    {"yip", GLIDE, 900, 1200, 0, 0.12, 5000},
    {"loading_loop", PAD, 110, 0, 0, 2.0, 3500},
    // engines (whole periods in their length) and feet
    {"buzzcart", ENGINE, 40, 1.0, 0.15, 0.4, 4000},
    {"buzzing-bee", ENGINE, 50, 1.6, 0.2, 0.4, 4000},
    {"bee_eng2", ENGINE, 45, 1.4, 0.2, 0.4, 4000},
    {"bee_eng3", ENGINE, 55, 1.2, 0.2, 0.4, 4000},
    {"bee_eng4", ENGINE, 35, 1.5, 0.2, 0.4, 4000},
    {"bee_eng5", ENGINE, 42.5, 1.3, 0.2, 0.4, 4000},
    {"hopper", ENGINE, 30, 0.8, 0.3, 0.4, 4000},
    {"spider", SCUTTLE, 14, 0, 0, 1.0, 4000},
    {"footleft", STEP, 220, 0, 0, 0.12, 7000},
    {"footright", STEP, 200, 0, 0, 0.12, 7000},
    {"footleft2", STEP, 240, 0, 0, 0.12, 7000},
    // the course bank: surfaces, loops and one-shots
    {"surf_dirt", NOISE_LOOP, 80, 900, 3, 1.0, 3000},
    {"surf_grass", NOISE_LOOP, 600, 5000, 4, 1.0, 2500},
    {"surf_wood", NOISE_LOOP, 150, 1500, 6, 1.0, 3000},
    {"skate_roll", NOISE_LOOP, 100, 1200, 2, 1.0, 3000},
    {"crowd_hum", NOISE_LOOP, 250, 1800, 1, 2.0, 3000},
    {"wind_loop", NOISE_LOOP, 60, 500, 1, 2.0, 3500},
    {"extra_loop", NOISE_LOOP, 400, 3000, 2, 1.0, 2500},
    {"bump", THUMP, 120, 50, 0, 0.25, 7000},
    {"clang", CLANG, 520, 0, 0, 0.8, 6000},
    {"crash", CRASH, 0, 0, 0, 0.6, 8000},
    {"splash", WHOOSH, 3000, 800, 0, 0.5, 6000},
    {"ramp", WHOOSH, 400, 1200, 0, 0.5, 5000},
    {"snap", CLICK, 2500, 0.03, 0, 0.08, 6000},
    {"thud", THUMP, 90, 40, 0, 0.3, 8000},
};

static const SoundRecipe *RecipeFor(const char *name)
{
    for (const SoundRecipe &r : soundRecipes)
        if (strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

// Adds a note of count harmonics at offset, falling over decay seconds.
static void AddNote(std::vector<double> &out, int offset, double rate, double hz, int count, double decay, double level,
                    SynthRandom *random)
{
    int n = (int)out.size() - offset;
    if (n <= 0)
        return;
    std::vector<double> note((size_t)n, 0.0);
    SynthAddTone(note.data(), n, rate, hz, hz, count, 1.5, 1.0, level, random);
    SynthEnvelope(note.data(), n, rate, 0.005, decay);
    for (int i = 0; i < n; i++)
        out[(size_t)(offset + i)] += note[(size_t)i];
}

// Adds a note as AddNote does, rung out until it has fallen a millionth (or
// for the whole loop) with its tail carried round to the loop's start, so a
// phrase that repeats cuts no note at its seam.
static void AddLoopNote(std::vector<double> &out, int offset, double rate, double hz, int count, double decay,
                        double level, SynthRandom *random)
{
    int n = (int)out.size(), length = (int)((0.005 + 2.0 * decay) * rate);
    length = length < n ? length : n;
    std::vector<double> note((size_t)length, 0.0);
    SynthAddTone(note.data(), length, rate, hz, hz, count, 1.5, 1.0, level, random);
    SynthEnvelope(note.data(), length, rate, 0.005, decay);
    for (int i = 0; i < length; i++)
        out[(size_t)((offset + i) % n)] += note[(size_t)i];
}

// Adds notes at hz times each ratio, gap seconds apart, the last falling slower.
static void AddArpeggio(std::vector<double> &out, double hz, const double *ratios, int count, double gap, int harmonics,
                        double decay, double lastDecay, SynthRandom *random)
{
    for (int k = 0; k < count; k++)
        AddNote(out, (int)(gap * k * EFFECT_RATE), EFFECT_RATE, hz * ratios[k], harmonics,
                k == count - 1 ? lastDecay : decay, 1.0, random);
}

// Adds count short bursts (clicks or glints) at seeded places, wrapping round the loop.
static void AddBursts(std::vector<double> &out, int count, double rate, int glints, SynthRandom *random)
{
    int n = (int)out.size(), length = (int)(rate * (glints ? 0.08 : 0.008));
    for (int k = 0; k < count; k++) {
        int at = (int)((k + 0.4 * SynthNext(random)) * n / count + n) % n;
        double hz = 2500.0 + 1250.0 * (SynthNext(random) + 1.0), phase = 0.0;
        for (int i = 0; i < length; i++) {
            double fall = exp(-6.9 * i / length), v = glints ? sin(phase) : SynthNext(random);
            phase += 2.0 * M_PI * hz / rate;
            out[(size_t)((at + i) % n)] += fall * v;
        }
    }
}

static void MakeSound(const SoundRecipe &s, std::vector<double> &x, SynthRandom *random)
{
    const double rate = EFFECT_RATE;
    int n = (int)x.size();
    double *p = x.data();
    switch (s.kind) {
    case ENGINE:
        SynthAddTone(p, n, rate, s.a, s.a, (int)(2000.0 / s.a), 0.7, s.b, 1.0, random);
        SynthAddNoise(p, n, rate, 200.0, 3000.0, s.c * 4.0, 1, random);
        break;
    case BUZZ:
        SynthAddTone(p, n, rate, s.a, s.a, 12, 1.2, 1.3, 1.0, random);
        SynthAddNoise(p, n, rate, 2.0 * s.a, 4000.0, 1.0, 1, random);
        SynthSwell(p, n, s.b, 0.5);
        break;
    case NOISE_LOOP:
        SynthAddNoise(p, n, rate, s.a, s.b, 1.0, 1, random);
        SynthSwell(p, n, s.c, 0.5);
        break;
    case SPARKLE: AddBursts(x, (int)(s.a * s.seconds), rate, 1, random); break;
    case SCUTTLE:
        AddBursts(x, (int)(s.a * s.seconds), rate, 0, random);
        SynthAddNoise(p, n, rate, 1500.0, 6000.0, 0.05, 1, random);
        break;
    case PAD:
        for (double ratio : {1.0, 1.5, 2.0, 2.5})
            SynthAddTone(p, n, rate, s.a * ratio, s.a * ratio, 3, 2.0, 1.0, 1.0 / ratio, random);
        SynthAddNoise(p, n, rate, 200.0, 1200.0, 0.6, 1, random);
        SynthSwell(p, n, 1.0, 0.3);
        break;
    case CLICK:
        SynthAddTone(p, n, rate, s.a, s.a, 3, 1.5, 1.0, 1.0, random);
        SynthAddNoise(p, n, rate, 2000.0, 8000.0, 2.0, 0, random);
        SynthEnvelope(p, n, rate, 0.001, s.b);
        break;
    case BEEP:
        SynthAddTone(p, n, rate, s.a, s.a, 3, 1.5, 1.0, 1.0, random);
        SynthEnvelope(p, n, rate, 0.005, s.b);
        break;
    case CHIME: {
        static const double notes[3] = {1.0, 1.26, 1.5};
        AddArpeggio(x, s.a, notes, 3, 0.08, 2, s.seconds * 0.6, s.seconds * 0.6, random);
        break;
    }
    case WHOOSH:
        SynthAddSweptNoise(p, n, rate, s.a, s.b, 2.0, 1.0, random);
        SynthEnvelope(p, n, rate, 0.3 * s.seconds, 0.7 * s.seconds);
        break;
    case THUMP:
        SynthAddTone(p, n, rate, s.a, s.b, 2, 2.0, 1.0, 1.0, random);
        SynthAddNoise(p, n, rate, 40.0, 400.0, 1.5, 0, random);
        SynthEnvelope(p, n, rate, 0.002, 0.8 * s.seconds);
        break;
    case CLANG: {
        static const double partials[4][2] = {{1.0, 1.0}, {2.76, 0.6}, {5.40, 0.4}, {8.93, 0.25}};
        for (const auto &q : partials) {
            std::vector<double> ring((size_t)n, 0.0);
            SynthAddTone(ring.data(), n, rate, s.a * q[0], s.a * q[0], 1, 1.0, 1.0, q[1], random);
            SynthEnvelope(ring.data(), n, rate, 0.001, s.seconds / q[0] * 1.5);
            for (int i = 0; i < n; i++)
                p[i] += ring[(size_t)i];
        }
        break;
    }
    case GLIDE:
        SynthAddTone(p, n, rate, s.a, s.b, 6, 1.3, 1.0, 1.0, random);
        SynthEnvelope(p, n, rate, 0.01, s.seconds);
        break;
    case FANFARE: {
        static const double notes[4] = {1.0, 1.25, 1.5, 2.0};
        AddArpeggio(x, s.a, notes, 4, 0.12, 4, 0.3, 0.5, random);
        break;
    }
    case CRASH:
        SynthAddNoise(p, n, rate, 200.0, 6000.0, 1.0, 0, random);
        SynthAddNoise(p, n, rate, 40.0, 300.0, 3.0, 0, random);
        SynthEnvelope(p, n, rate, 0.002, 0.8 * s.seconds);
        break;
    default:   // STEP
        SynthAddNoise(p, n, rate, 100.0, 1500.0, 1.0, 0, random);
        SynthAddTone(p, n, rate, s.a, 0.7 * s.a, 2, 2.0, 1.0, 0.3, random);
        SynthEnvelope(p, n, rate, 0.002, 0.08);
        break;
    }
    SynthNormalise(p, n, s.peak);
}

// name.wav and (unless plainOnly) name_s.wav, made from the name's recipe.
static int WriteEffect(const char *root, const char *folder, const char *name, int plainOnly)
{
    const SoundRecipe *recipe = RecipeFor(name);
    if (!recipe) {
        fprintf(stderr, "sampledata: no recipe for the sound %s\n", name);
        return 0;
    }
    int n = (int)lrint(recipe->seconds * EFFECT_RATE);
    std::vector<double> x((size_t)n, 0.0);
    SynthRandom random;
    SynthSeed(&random, name);
    MakeSound(*recipe, x, &random);
    std::vector<int16_t> plain((size_t)n), negated((size_t)n);
    SynthToPcm(x.data(), plain.data(), n);
    for (int i = 0; i < n; i++)
        negated[(size_t)i] = (int16_t)-plain[(size_t)i];
    uint32_t bytes = (uint32_t)(2 * n);
    return WriteWav(root, folder, name, "", 1, EFFECT_RATE, plain.data(), bytes) &&
           (plainOnly || WriteWav(root, folder, name, "_s", 1, EFFECT_RATE, negated.data(), bytes));
}

// A track: a phrase of sixteen steps that loops, a melody over a bass line
// with a soft kick and hats, its notes drawn (seeded by the track's name)
// from a pentatonic scale over the track's root, over a soft chord held the
// whole phrase long; the game-over track is minor and slower. The notes ring
// on over the loop's seam and the chord fills the rests, so the music never
// drops out between notes (over a quiet scene it is all there is to hear).
enum { TRACK_STEPS = 16 };
static int WriteTrack(const char *root, const char *name, double rootHz, int minor)
{
    static const int major[] = {0, 2, 4, 7, 9, 12, 14, 16}, minorScale[] = {0, 3, 5, 7, 10, 12, 15, 17};
    const int *scale = minor ? minorScale : major;
    const double rate = TRACK_RATE;
    int step = minor ? 11025 : 8268, frames = TRACK_STEPS * step;
    std::vector<double> melody((size_t)frames, 0.0), bass((size_t)frames, 0.0), beat((size_t)frames, 0.0);
    SynthRandom random;
    SynthSeed(&random, name);
    int degree = 2;
    for (int k = 0; k < TRACK_STEPS; k++) {
        int at = k * step;
        if (k % 4 == 0) {   // the bass on each beat: root, root, fifth, root an octave up
            static const int bassNotes[4] = {0, 0, 7, 12};
            AddLoopNote(bass, at, rate, rootHz * pow(2.0, bassNotes[k / 4] / 12.0), 3, 0.35, 1.0, &random);
        }
        if (k % 8 == 0)
            AddLoopNote(beat, at, rate, 55.0, 1, 0.12, 1.2, &random);
        if (k % 2 == 1) {
            std::vector<double> hat((size_t)(step / 3), 0.0);
            SynthAddNoise(hat.data(), (int)hat.size(), rate, 6000.0, 14000.0, 1.0, 0, &random);
            SynthEnvelope(hat.data(), (int)hat.size(), rate, 0.001, 0.04);
            for (size_t i = 0; i < hat.size(); i++)
                beat[(size_t)at + i] += 0.4 * hat[i];
        }
        // a walk over the scale, a step or a leap each note, turned back at its ends;
        // a rest now and then, never on the first step
        static const int moves[4] = {-2, -1, 1, 2};
        degree += moves[(int)((SynthNext(&random) + 1.0) * 1.999)];
        degree = degree < 0 ? -degree : (degree > 7 ? 14 - degree : degree);
        if (k == 0 || SynthNext(&random) > -0.5)
            AddLoopNote(melody, at, rate, 4.0 * rootHz * pow(2.0, scale[degree] / 12.0), 5, 1.2 * step / rate, 0.6,
                        &random);
    }
    // the held chord: root, fifth and octave an octave over the bass, each
    // tuned to a whole number of cycles in the loop so it joins without a
    // seam, swelling once a bar
    std::vector<double> pad((size_t)frames, 0.0);
    for (double ratio : {2.0, 3.0, 4.0}) {
        double hz = rint(rootHz * ratio * frames / rate) * rate / frames;
        SynthAddTone(pad.data(), frames, rate, hz, hz, 3, 2.0, 1.0, 2.0 / ratio, &random);
    }
    SynthSwell(pad.data(), frames, TRACK_STEPS / 4, 0.4);
    std::vector<double> left((size_t)frames), right((size_t)frames);
    for (int i = 0; i < frames; i++) {
        double under = 0.8 * bass[(size_t)i] + 0.5 * beat[(size_t)i] + 0.035 * pad[(size_t)i];
        left[(size_t)i] = 0.6 * melody[(size_t)i] + under;
        right[(size_t)i] = 0.4 * melody[(size_t)i] + under;
    }
    // one scale for both sides keeps the balance between them
    double most = 0.0;
    for (int i = 0; i < frames; i++)
        most = fmax(most, fmax(fabs(left[(size_t)i]), fabs(right[(size_t)i])));
    std::vector<int16_t> pcm((size_t)(2 * frames));
    for (int i = 0; i < frames; i++) {
        pcm[(size_t)(2 * i)] = (int16_t)lrint(left[(size_t)i] * 10000.0 / most);
        pcm[(size_t)(2 * i + 1)] = (int16_t)lrint(right[(size_t)i] * 10000.0 / most);
    }
    char path[SAMPLE_PATH_BYTES];
    snprintf(path, sizeof(path), "%s/kivo_audio/cdaudio/%s.WAV", root, name);
    SampleMakeFolders(path);
    return WavWriteFile(path, 2, TRACK_RATE, 16, pcm.data(), (uint32_t)(pcm.size() * 2));
}

int SampleWriteSounds(const char *root)
{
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
    static const double roots[] = {98.0, 110.0, 130.81, 146.83, 123.47, 116.54, 138.59, 103.83};
    for (int t = 0; t < (int)(sizeof(trackNames) / sizeof(trackNames[0])); t++)
        if (!WriteTrack(root, trackNames[t], roots[t], t == 0))
            return 0;
    return 1;
}
