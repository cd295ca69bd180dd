// sd_synth.h -- the sample sounds' small synthesiser: a seeded random source
// (the same numbers every run), two-pole filters, noise made to loop without
// a seam, harmonic tones, envelopes and the step to 16-bit samples. Buffers
// are doubles, one value a sample; every function works in place on them.
#ifndef SD_SYNTH_H
#define SD_SYNTH_H

#include <stdint.h>

struct SynthRandom {
    uint32_t state;
};
// Seeds from a name, so each sound keeps its own numbers whatever else is written.
void SynthSeed(SynthRandom *r, const char *name);
// The next number, evenly spread over -1..1.
double SynthNext(SynthRandom *r);

// A two-pole filter (band pass, low pass or high pass) and its state; a
// filter starts zeroed ({}), and setting it again keeps its state.
struct SynthFilter {
    double b0, b1, b2, a1, a2, x1, x2, y1, y2;
};
enum { SYNTH_BAND_PASS, SYNTH_LOW_PASS, SYNTH_HIGH_PASS };
void SynthFilterSet(SynthFilter *f, int kind, double rate, double frequency, double q);
double SynthFilterRun(SynthFilter *f, double x);

// Adds noise between low and high Hz at level; with loop set the last part
// is blended into the first, so the buffer repeats without a click.
void SynthAddNoise(double *out, int n, double rate, double low, double high, double level, int loop, SynthRandom *r);
// Adds noise through a band pass whose centre moves from start to end Hz.
void SynthAddSweptNoise(double *out, int n, double rate, double start, double end, double q, double level,
                        SynthRandom *r);
// Adds a tone from start to end Hz (a straight glide) with harmonics 1..count,
// harmonic k at level / k^rolloff (odd ones times odd), each with its own phase.
void SynthAddTone(double *out, int n, double rate, double start, double end, int count, double rolloff, double odd,
                  double level, SynthRandom *r);
// Multiplies by a rise over attack seconds and a fall to 1/1000 over decay seconds.
void SynthEnvelope(double *out, int n, double rate, double attack, double decay);
// Multiplies by 1 - depth/2 + depth/2 x sin(2 pi x cycles x i / n): a swell that loops.
void SynthSwell(double *out, int n, double cycles, double depth);
// Scales so the largest magnitude is peak (nothing when the buffer is silent).
void SynthNormalise(double *out, int n, double peak);
// Rounds to 16-bit samples, held to -32767..32767.
void SynthToPcm(const double *in, int16_t *out, int n);

#endif
