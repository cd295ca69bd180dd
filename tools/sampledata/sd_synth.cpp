// sd_synth.cpp -- the sample sounds' synthesiser: seeded noise, filters,
// harmonic tones, envelopes and the step to 16-bit samples.
#include "sd_synth.h"

#include <math.h>

#include <vector>

void SynthSeed(SynthRandom *r, const char *name)
{
    uint32_t h = 2166136261u;   // FNV-1a
    for (const char *p = name; *p; p++)
        h = (h ^ (uint8_t)*p) * 16777619u;
    // xorshift32 turns 0 into 0, so a zero state would give -1 for ever; a hash of 0 is replaced
    // by 1.
    r->state = h ? h : 1u;
}

double SynthNext(SynthRandom *r)
{
    uint32_t x = r->state;   // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    r->state = x;
    // A seeded state stays within 1..4294967295: 1 comes out just above -1, and 4294967295 /
    // 2147483647.5 - 1 is exactly 1.
    return (double)x / 2147483647.5 - 1.0;
}

void SynthFilterSet(SynthFilter *f, int kind, double rate, double frequency, double q)
{
    double w = 2.0 * M_PI * frequency / rate, c = cos(w), alpha = sin(w) / (2.0 * q), a0 = 1.0 + alpha;
    switch (kind) {
    case SYNTH_BAND_PASS: f->b0 = alpha; f->b1 = 0.0; f->b2 = -alpha; break;
    case SYNTH_LOW_PASS: f->b0 = f->b2 = (1.0 - c) / 2.0; f->b1 = 1.0 - c; break;
    default: f->b0 = f->b2 = (1.0 + c) / 2.0; f->b1 = -(1.0 + c); break;
    }
    // Dividing by a0 here lets SynthFilterRun leave that term out. x1 to y2 are not touched, so a
    // retune carries on from the samples before it.
    f->b0 /= a0;
    f->b1 /= a0;
    f->b2 /= a0;
    f->a1 = -2.0 * c / a0;
    f->a2 = (1.0 - alpha) / a0;
}

double SynthFilterRun(SynthFilter *f, double x)
{
    double y = f->b0 * x + f->b1 * f->x1 + f->b2 * f->x2 - f->a1 * f->y1 - f->a2 * f->y2;
    f->x2 = f->x1;
    f->x1 = x;
    f->y2 = f->y1;
    f->y1 = y;
    return y;
}

void SynthAddNoise(double *out, int n, double rate, double low, double high, double level, int loop, SynthRandom *r)
{
    enum { WARM_UP = 2048 };
    int blend = loop ? n / 4 : 0;
    SynthFilter stages[4] = {};
    SynthFilterSet(&stages[0], SYNTH_HIGH_PASS, rate, low, 0.7071);
    SynthFilterSet(&stages[1], SYNTH_HIGH_PASS, rate, low, 0.7071);
    SynthFilterSet(&stages[2], SYNTH_LOW_PASS, rate, high, 0.7071);
    SynthFilterSet(&stages[3], SYNTH_LOW_PASS, rate, high, 0.7071);
    std::vector<double> x((size_t)(n + blend));
    // The first 2048 samples run through the filters and are dropped, so the start from zeroed
    // state is not heard.
    for (int i = -WARM_UP; i < n + blend; i++) {
        double v = SynthNext(r);
        for (SynthFilter &f : stages)
            v = SynthFilterRun(&f, v);
        if (i >= 0)
            x[(size_t)i] = v;
    }
    for (int i = 0; i < n; i++) {
        double v = x[(size_t)i];
        if (i < blend) {
            double t = (double)i / blend;
            // At i = 0 the output is x[n], the sample that followed x[n - 1], so the wrap from the
            // last sample makes no step. The squares of the two weights add to 1, which holds the
            // loudness of unrelated noise steady through the blend.
            v = sqrt(t) * v + sqrt(1.0 - t) * x[(size_t)(n + i)];
        }
        out[i] += level * v;
    }
}

void SynthAddSweptNoise(double *out, int n, double rate, double start, double end, double q, double level,
                        SynthRandom *r)
{
    SynthFilter f = {};
    for (int i = 0; i < n; i++) {
        // The centre moves by equal ratios, so start and end must both be above 0: from 100 to 400
        // Hz it is at 200 halfway.
        if (i % 32 == 0)   // retuned as it goes, its state kept
            SynthFilterSet(&f, SYNTH_BAND_PASS, rate, start * pow(end / start, (double)i / n), q);
        out[i] += level * SynthFilterRun(&f, SynthNext(r));
    }
}

void SynthAddTone(double *out, int n, double rate, double start, double end, int count, double rolloff, double odd,
                  double level, SynthRandom *r)
{
    for (int k = 1; k <= count; k++) {
        double phase = M_PI * (SynthNext(r) + 1.0), gain = level / pow((double)k, rolloff) * (k % 2 ? odd : 1.0);
        for (int i = 0; i < n; i++) {
            double f = (start + (end - start) * i / n) * k;
            if (f < 0.45 * rate)   // nothing above the file's own limit
                out[i] += gain * sin(phase);
            // The phase is summed step by step, so a glide has no jumps; it runs on while the
            // harmonic is muted.
            phase = fmod(phase + 2.0 * M_PI * f / rate, 2.0 * M_PI);
        }
    }
}

void SynthEnvelope(double *out, int n, double rate, double attack, double decay)
{
    int rise = (int)(attack * rate);
    // After decay seconds the gain is exp(-log(1000)), or 1/1000. A decay of 0 or less holds the
    // level after the rise.
    double fall = decay > 0.0 ? log(1000.0) / (decay * rate) : 0.0;
    for (int i = 0; i < n; i++) {
        // With rise 0 the first branch is never taken, so nothing is divided by 0.
        double g = i < rise ? (double)i / rise : exp(-fall * (i - rise));
        out[i] *= g;
    }
}

void SynthSwell(double *out, int n, double cycles, double depth)
{
    for (int i = 0; i < n; i++)
        out[i] *= 1.0 - depth / 2.0 + depth / 2.0 * sin(2.0 * M_PI * cycles * i / n);
}

void SynthNormalise(double *out, int n, double peak)
{
    double most = 0.0;
    for (int i = 0; i < n; i++)
        most = fabs(out[i]) > most ? fabs(out[i]) : most;
    if (most > 0.0)
        for (int i = 0; i < n; i++)
            out[i] *= peak / most;
}

void SynthToPcm(const double *in, int16_t *out, int n)
{
    for (int i = 0; i < n; i++) {
        long v = lrint(in[i]);
        // -32768 is never written, so both sides clip at the same magnitude.
        out[i] = (int16_t)(v > 32767 ? 32767 : (v < -32767 ? -32767 : v));
    }
}
