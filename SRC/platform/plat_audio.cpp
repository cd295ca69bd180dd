// plat_audio.cpp -- the sound device over SDL2 audio (pushed, no callback), the
// mixer of the 300 voices and the stream voice, and the capture file.
#include "plat_audio.h"
#include "plat_sys.h"

#include <SDL.h>
#include <dirent.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// One playing buffer: a voice or the stream.
struct MixChannel {
    uint8_t *data;
    uint32_t size;            // bytes, a whole number of frames
    uint32_t frames;
    int channels, bits, blockAlign, rate;
    int playing, loop;
    uint64_t position;        // in frames, 32.32 fixed point
    int volume, pan, frequency;
    double gainLeft, gainRight;
};

enum { MIX_CHUNK_MAX = PLAT_MIX_RATE / 4 };

static MixChannel voices[PLAT_VOICE_COUNT];
static MixChannel stream;
static uint32_t streamPoints[PLAT_STREAM_NOTIFY_MAX];
static int streamPointCount;
static int streamRaised[PLAT_STREAM_NOTIFY_MAX];

static SDL_AudioDeviceID device;
static int audioActive;
static uint64_t lastCounter;
static uint64_t counterRemainder;
static FILE *captureFile;
static uint32_t captureBytes;
static int16_t mixBuffer[MIX_CHUNK_MAX * 2];
static int unheard;            // SDL's dummy driver: the device throws the sound away

int PlatSoundFormatValid(const PlatSoundFormat *format)
{
    return format && (format->channels == 1 || format->channels == 2) && (format->bits == 8 || format->bits == 16) &&
           format->rate >= 100 && format->rate <= 200000;
}

// ---------------------------------------------------------------- channels

// Gains are asked for again and again at the same few levels: the last
// answer for each level's slot is kept (the same pow call, the same value).
static double DecibelGain(int hundredths)
{
    static struct {
        int hundredths;
        double gain;
    } kept[256] = {};
    static uint8_t filled[256];
    if (hundredths <= PLAT_VOLUME_SILENT)
        return 0.0;
    unsigned slot = (unsigned)hundredths & 255u;
    if (!filled[slot] || kept[slot].hundredths != hundredths) {
        kept[slot].hundredths = hundredths;
        kept[slot].gain = pow(10.0, (double)hundredths / 2000.0);
        filled[slot] = 1;
    }
    return kept[slot].gain;
}

static void ChannelGains(MixChannel *c)
{
    double gain = DecibelGain(c->volume);
    c->gainLeft = gain * (c->pan > 0 ? DecibelGain(-c->pan) : 1.0);
    c->gainRight = gain * (c->pan < 0 ? DecibelGain(c->pan) : 1.0);
}

static void ChannelFree(MixChannel *c)
{
    free(c->data);
    memset(c, 0, sizeof(*c));
}

static int ChannelMake(MixChannel *c, const PlatSoundFormat *format, const void *bytes, uint32_t size)
{
    if (!PlatSoundFormatValid(format))
        return 0;
    int blockAlign = format->channels * format->bits / 8;
    uint32_t frames = size / (uint32_t)blockAlign;
    if (frames == 0)
        return 0;
    uint8_t *data = (uint8_t *)malloc((size_t)frames * blockAlign);
    if (!data)
        return 0;
    if (bytes)
        memcpy(data, bytes, (size_t)frames * blockAlign);
    else
        memset(data, format->bits == 8 ? 0x80 : 0, (size_t)frames * blockAlign);
    ChannelFree(c);
    c->data = data;
    c->frames = frames;
    c->size = frames * (uint32_t)blockAlign;
    c->channels = format->channels;
    c->bits = format->bits;
    c->blockAlign = blockAlign;
    c->rate = format->rate;
    c->frequency = format->rate;
    ChannelGains(c);
    return 1;
}

static double SampleAt(const MixChannel *c, uint32_t frame, int channel)
{
    const uint8_t *p = c->data + (size_t)frame * c->blockAlign;
    if (c->bits == 8)
        return ((int)p[channel] - 128) * 256.0;
    return (double)(int16_t)(p[2 * channel] | (p[2 * channel + 1] << 8));
}

static uint32_t FrameOfByte(const MixChannel *c, uint32_t byte)
{
    return (byte % c->size) / (uint32_t)c->blockAlign;
}

// Stream notification: the cursor moved from frame from to frame to (mod frames).
static void RaisePassedPoints(uint32_t from, uint32_t to)
{
    uint32_t moved = (to + stream.frames - from) % stream.frames;
    if (moved == 0)
        return;
    for (int i = 0; i < streamPointCount; i++) {
        uint32_t point = FrameOfByte(&stream, streamPoints[i]);
        uint32_t ahead = (point + stream.frames - from) % stream.frames;
        if (ahead >= 1 && ahead <= moved)
            streamRaised[i] = 1;
    }
}

// The mixer works a block of output frames at a time, left and right apart.
// Each channel's frame adds a whole number of 256ths of a sample; the sums
// are kept in doubles, which hold them exactly (at most 301 adds of under
// 2^24 each), so a sound and its exact negation played in step cancel to
// nothing and the order of the adds does not matter.
enum { MIX_BLOCK = 256 };

// llround's rounding (halves away from zero), branch-free and without the
// library call: |x| stays under 2^24, and the fraction the truncation leaves
// is exact.
static inline double RoundHalfAway(double x)
{
    double t = (double)(int32_t)x;
    double fraction = x - t;
    return t + (fraction >= 0.5 ? 1.0 : 0.0) - (fraction <= -0.5 ? 1.0 : 0.0);
}

#if defined(__SSE2__)
static inline __m128d RoundHalfAway2(__m128d x)
{
    __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(x));
    __m128d fraction = _mm_sub_pd(x, t);
    __m128d up = _mm_and_pd(_mm_cmpge_pd(fraction, _mm_set1_pd(0.5)), _mm_set1_pd(1.0));
    __m128d down = _mm_and_pd(_mm_cmple_pd(fraction, _mm_set1_pd(-0.5)), _mm_set1_pd(1.0));
    return _mm_sub_pd(_mm_add_pd(t, up), down);
}

// Two frames: 2^32 x the samples (s0 x 2^32 + (s1 - s0) x fraction, exact
// in a double) scaled into left and right.
static inline void AddPair(double *left, double *right, __m128i s0, __m128i d, __m128i fraction, __m128d gainLeft,
                           __m128d gainRight)
{
    __m128d f = _mm_add_pd(_mm_cvtepi32_pd(fraction), _mm_set1_pd(2147483648.0));
    __m128d v = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(s0), _mm_set1_pd(4294967296.0)),
                           _mm_mul_pd(_mm_cvtepi32_pd(d), f));
    _mm_storeu_pd(left, _mm_add_pd(_mm_loadu_pd(left), RoundHalfAway2(_mm_mul_pd(v, gainLeft))));
    _mm_storeu_pd(right, _mm_add_pd(_mm_loadu_pd(right), RoundHalfAway2(_mm_mul_pd(v, gainRight))));
}
#endif

// Adds n frames of a 16-bit mono channel into left and right: pairs[k] holds
// the two samples frame k lies between (the first in the low half), fractions[k]
// where it lies between them. 2^32 x the sample is a whole number (exact in a
// double), and the gains carry 256 x 2^-32: the same double arithmetic as the
// sample itself times the gain, then 256, as scaling by powers of two is
// exact at these magnitudes.
static void AddInterpolated(double *left, double *right, const uint32_t *pairs, const uint32_t *fractions,
                            double gainLeft, double gainRight, int n)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128d gl = _mm_set1_pd(gainLeft), gr = _mm_set1_pd(gainRight);
    for (; k + 4 <= n; k += 4) {
        __m128i both = _mm_loadu_si128((const __m128i *)(pairs + k));
        __m128i s0 = _mm_srai_epi32(_mm_slli_epi32(both, 16), 16);
        __m128i d = _mm_sub_epi32(_mm_srai_epi32(both, 16), s0);
        // the fractions less 2^31, as signed numbers the conversion takes
        __m128i f = _mm_xor_si128(_mm_loadu_si128((const __m128i *)(fractions + k)), _mm_set1_epi32(INT32_MIN));
        AddPair(left + k, right + k, s0, d, f, gl, gr);
        AddPair(left + k + 2, right + k + 2, _mm_srli_si128(s0, 8), _mm_srli_si128(d, 8), _mm_srli_si128(f, 8), gl, gr);
    }
#endif
    for (; k < n; k++) {
        int64_t s0 = (int16_t)(pairs[k] & 0xFFFF), s1 = (int16_t)(pairs[k] >> 16);
        double v = (double)(s0 * 4294967296 + (s1 - s0) * (int64_t)fractions[k]);
        left[k] += RoundHalfAway(v * gainLeft);
        right[k] += RoundHalfAway(v * gainRight);
    }
}

// Moves the channel's cursor on by frames output frames, where mixing them
// would have left it: a one-shot that reaches its end stops, a loop wraps,
// and the stream raises every point its cursor passes.
static void ChannelSkip(MixChannel *c, int frames, int isStream)
{
    if (!c->data || !c->playing)
        return;
    uint64_t step = ((uint64_t)c->frequency << 32) / PLAT_MIX_RATE;
    uint64_t end = (uint64_t)c->frames << 32;
    uint64_t from = c->position, position = from + step * (uint64_t)frames;
    if (isStream) {
        uint64_t moved = (position >> 32) - (from >> 32);
        if (moved >= c->frames)
            for (int i = 0; i < streamPointCount; i++)
                streamRaised[i] = 1;
        else
            RaisePassedPoints((uint32_t)(from >> 32), (uint32_t)((position % end) >> 32));
    }
    if (position >= end) {
        if (!c->loop) {
            c->playing = 0;
            c->position = 0;
            return;
        }
        position %= end;
    }
    c->position = position;
}

// Adds the channel into left and right for frames output frames (at most
// MIX_BLOCK). The sample between two frames is s0 + (s1 - s0) x the
// cursor's 32-bit fraction: an exact number, which for 16-bit mono is made
// in integers (2^32 times the sample) and scaled by the gain afterwards. A
// voice turned all the way down adds nothing, so only its cursor moves.
static void ChannelMix(MixChannel *c, double *left, double *right, int frames, int isStream)
{
    if (!c->data || !c->playing)
        return;
    uint64_t step = ((uint64_t)c->frequency << 32) / PLAT_MIX_RATE;
    uint64_t end = (uint64_t)c->frames << 32;
    uint64_t position = c->position;
    if (!isStream && c->gainLeft == 0.0 && c->gainRight == 0.0 && position < end) {
        ChannelSkip(c, frames, 0);
        return;
    }
    const uint32_t count = c->frames;
    const int channels = c->channels, loop = c->loop;
    const double gainLeft = c->gainLeft * 256.0, gainRight = c->gainRight * 256.0;
    int n = 0;
    // 16-bit mono, the common voice: the stretch whose frames all have a
    // next one is gathered without the end tests, then scaled as a block
    const uint64_t lastStart = (uint64_t)(count - 1) << 32;
    if (!isStream && channels == 1 && c->bits == 16 && step != 0 && position < lastStart) {
        uint64_t room = (lastStart - position + step - 1) / step;
        int run = room < (uint64_t)frames ? (int)room : frames;
        const uint8_t *data = c->data;
        uint32_t pairs[MIX_BLOCK], fractions[MIX_BLOCK];
        for (; n < run; n++) {
            const uint8_t *p = data + (size_t)(position >> 32) * 2;
            pairs[n] = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
            fractions[n] = (uint32_t)position;
            position += step;
        }
        if (run > 0) {
            const double scale = 1.0 / 4294967296.0;
            AddInterpolated(left, right, pairs, fractions, gainLeft * scale, gainRight * scale, run);
        }
        // a voice played faster than the mix may step past its end at once
        if (n > 0 && position >= end) {
            if (!loop) {
                c->playing = 0;
                c->position = 0;
                return;
            }
            position %= end;
        }
    }
    for (; n < frames; n++) {
        uint32_t i = (uint32_t)(position >> 32);
        double f = (double)(uint32_t)position * (1.0 / 4294967296.0);
        uint32_t next = i + 1;
        int haveNext = 1;
        if (next >= count) {
            next = 0;
            haveNext = loop;
        }
        double l = 0.0, r = 0.0;
        for (int ch = 0; ch < channels; ch++) {
            double s0 = SampleAt(c, i, ch);
            double s1 = haveNext ? SampleAt(c, next, ch) : 0.0;
            double v = s0 + (s1 - s0) * f;
            if (ch == 0)
                l = r = v;
            else
                r = v;
        }
        left[n] += RoundHalfAway(l * gainLeft);
        right[n] += RoundHalfAway(r * gainRight);
        position += step;
        if (position >= end) {
            if (!loop) {
                c->playing = 0;
                c->position = 0;
                return;
            }
            position %= end;
        }
        if (isStream)
            RaisePassedPoints(i, (uint32_t)(position >> 32));
    }
    c->position = position;
}

void PlatAudioSkip(int frames)
{
    for (int v = 0; v < PLAT_VOICE_COUNT; v++)
        ChannelSkip(&voices[v], frames, 0);
    ChannelSkip(&stream, frames, 1);
}

void PlatAudioMix(int16_t *out, int frames)
{
    double left[MIX_BLOCK], right[MIX_BLOCK];
    while (frames > 0) {
        int n = frames < MIX_BLOCK ? frames : MIX_BLOCK;
        for (int k = 0; k < n; k++)
            left[k] = right[k] = 0.0;
        for (int v = 0; v < PLAT_VOICE_COUNT; v++)
            ChannelMix(&voices[v], left, right, n, 0);
        ChannelMix(&stream, left, right, n, 1);
        for (int k = 0; k < n; k++) {
            int64_t l = ((int64_t)left[k] + 128) >> 8, r = ((int64_t)right[k] + 128) >> 8;
            out[2 * k] = (int16_t)(l > 32767 ? 32767 : l < -32768 ? -32768 : l);
            out[2 * k + 1] = (int16_t)(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
        }
        out += 2 * n;
        frames -= n;
    }
}

// ---------------------------------------------------------------- device and capture

static void PutLe(uint8_t *p, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        p[i] = (uint8_t)(value >> (8 * i));
}

void PlatWavHeader(uint8_t header[PLAT_WAV_HEADER_BYTES], const PlatSoundFormat *format, uint32_t dataBytes)
{
    uint32_t blockAlign = (uint32_t)(format->channels * format->bits / 8);
    memcpy(header, "RIFF", 4);
    PutLe(header + 4, 36 + dataBytes, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    PutLe(header + 16, 16, 4);
    PutLe(header + 20, 1, 2);
    PutLe(header + 22, (uint32_t)format->channels, 2);
    PutLe(header + 24, (uint32_t)format->rate, 4);
    PutLe(header + 28, (uint32_t)format->rate * blockAlign, 4);
    PutLe(header + 32, blockAlign, 2);
    PutLe(header + 34, (uint32_t)format->bits, 2);
    memcpy(header + 36, "data", 4);
    PutLe(header + 40, dataBytes, 4);
}

static const PlatSoundFormat mixFormat = {2, PLAT_MIX_RATE, 16};

static void CaptureOpen(void)
{
    const char *path = PlatSetting("SOUND_CAPTURE");
    if (!path || captureFile)
        return;
    captureFile = fopen(path, "wb");
    if (!captureFile) {
        fprintf(stderr, "platform: sound capture file %s not written\n", path);
        return;
    }
    uint8_t header[PLAT_WAV_HEADER_BYTES];
    PlatWavHeader(header, &mixFormat, 0);
    fwrite(header, 1, sizeof(header), captureFile);
    captureBytes = 0;
}

static void CaptureWrite(const int16_t *samples, int count)
{
    if (!captureFile)
        return;
    uint8_t bytes[MIX_CHUNK_MAX * 4];
    for (int i = 0; i < count; i++)
        PutLe(bytes + 2 * i, (uint16_t)samples[i], 2);
    if ((uint64_t)captureBytes + 2u * count < 0xFFFFFF00u && fwrite(bytes, 2, count, captureFile) == (size_t)count)
        captureBytes += 2u * count;
}

void PlatAudioCaptureFinish(void)
{
    if (!captureFile)
        return;
    uint8_t header[PLAT_WAV_HEADER_BYTES];
    PlatWavHeader(header, &mixFormat, captureBytes);
    fseek(captureFile, 0, SEEK_SET);
    fwrite(header, 1, sizeof(header), captureFile);
    fclose(captureFile);
    captureFile = nullptr;
}

// 1 when this process can reach an ALSA playback device (/dev/snd/pcmC*p).
static int AlsaPlaybackPresent(void)
{
    DIR *dir = opendir("/dev/snd");
    if (!dir)
        return 0;
    int found = 0;
    while (const dirent *entry = readdir(dir)) {
        size_t length = strlen(entry->d_name);
        if (strncmp(entry->d_name, "pcmC", 4) == 0 && length > 4 && entry->d_name[length - 1] == 'p') {
            found = 1;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Where no sound card can be reached, ALSA's library writes a dozen lines of
// its own failures to the terminal before SDL gives up on it (and sndio,
// which reaches the card through ALSA here, as many again), and they would
// bury the one line that matters ("no sound device"). SDL is then given only
// its drivers that play through a sound server, in its own order (a server
// still plays with no card of its own); the drivers that need a local card
// and the silent ones are left out. With a card, or when SDL_AUDIODRIVER
// names a driver, SDL chooses as it always does and ALSA's errors stay in
// view. Returns the list given to SDL, or null when SDL chooses.
static const char *LeaveOutCardDriversWithoutCard(void)
{
    static const char *const needCardOrSilent[] = {"alsa", "sndio", "dsp", "dummy", "disk"};
    static char drivers[256];
    if (getenv("SDL_AUDIODRIVER") || AlsaPlaybackPresent())
        return nullptr;
    size_t used = 0;
    drivers[0] = 0;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); i++) {
        const char *name = SDL_GetAudioDriver(i);
        int leftOut = !name;
        for (const char *other : needCardOrSilent)
            leftOut = leftOut || strcmp(name, other) == 0;
        if (leftOut)
            continue;
        int written = snprintf(drivers + used, sizeof(drivers) - used, "%s%s", used ? "," : "", name);
        if (written < 0 || (size_t)written >= sizeof(drivers) - used)
            return nullptr;   // a list too long to pass whole: SDL tries its own
        used += (size_t)written;
    }
    if (!used || !SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers))
        return nullptr;
    return drivers;
}

int PlatAudioInit(void)
{
    if (audioActive)
        return 1;
    if (!PlatInit())
        return 0;
    const char *servers = nullptr;
    if (PlatHeadless() && !getenv("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    else if (!PlatHeadless())
        servers = LeaveOutCardDriversWithoutCard();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want;
        memset(&want, 0, sizeof(want));
        want.freq = PLAT_MIX_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        const char *driver = SDL_GetCurrentAudioDriver();
        unheard = device && driver && strcmp(driver, "dummy") == 0;
        if (!device) {
            fprintf(stderr, "platform: no sound device: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else if (servers) {
        // SDL's error names only the last server it tried
        fprintf(stderr, "platform: no sound device: no sound card, and no sound server answered (%s)\n", servers);
    } else {
        fprintf(stderr, "platform: sound could not start: %s\n", SDL_GetError());
    }
    CaptureOpen();
    if (!device && !captureFile)
        return 0;
    if (device) {
        // a little silence ahead of the first mix keeps the device fed
        static const int16_t lead[2 * 2048] = {};
        SDL_QueueAudio(device, lead, sizeof(lead));
        SDL_PauseAudioDevice(device, 0);
    }
    lastCounter = PlatCounterRead();
    counterRemainder = 0;
    audioActive = 1;
    return 1;
}

void PlatAudioShutdown(void)
{
    if (device) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
        unheard = 0;
    }
    PlatAudioCaptureFinish();
    audioActive = 0;
}

int PlatAudioActive(void) { return audioActive; }

void PlatAudioPump(void)
{
    if (!audioActive)
        return;
    uint64_t frequency = PlatCounterFrequency();
    uint64_t now = PlatCounterRead();
    uint64_t elapsed = now - lastCounter;
    lastCounter = now;
    if (frequency == 0)
        return;
    if (elapsed > frequency) {
        elapsed = frequency;
        counterRemainder = 0;
    }
    uint64_t scaled = elapsed * PLAT_MIX_RATE + counterRemainder;
    uint64_t frames = scaled / frequency;
    counterRemainder = scaled % frequency;
    if (frames > MIX_CHUNK_MAX)
        frames = MIX_CHUNK_MAX;   // a long stall is skipped, not caught up
    if (frames == 0)
        return;
    if (unheard && !captureFile) {
        // nobody hears it: the voices move on as the mix would move them
        PlatAudioSkip((int)frames);
        return;
    }
    PlatAudioMix(mixBuffer, (int)frames);
    CaptureWrite(mixBuffer, (int)frames * 2);
    if (device) {
        // pumps run faster than real time under the fixed clock: never queue more than a second
        uint32_t limit = PlatClockFixed() ? PLAT_MIX_RATE * 4 : PLAT_MIX_RATE * 2;
        if (SDL_GetQueuedAudioSize(device) > limit)
            SDL_ClearQueuedAudio(device);
        SDL_QueueAudio(device, mixBuffer, (Uint32)frames * 4);
    }
}

// ---------------------------------------------------------------- voices

static MixChannel *Voice(int voice)
{
    if (voice < 0 || voice >= PLAT_VOICE_COUNT || !voices[voice].data)
        return nullptr;
    return &voices[voice];
}

int PlatVoiceCreate(int voice, const PlatSoundFormat *format, const void *bytes, uint32_t size)
{
    if (voice < 0 || voice >= PLAT_VOICE_COUNT || !bytes)
        return 0;
    return ChannelMake(&voices[voice], format, bytes, size);
}

void PlatVoiceRelease(int voice)
{
    if (voice >= 0 && voice < PLAT_VOICE_COUNT)
        ChannelFree(&voices[voice]);
}

int PlatVoiceExists(int voice) { return Voice(voice) != nullptr; }

static int ChannelPlay(MixChannel *c, uint32_t startByte, int loop)
{
    c->position = (uint64_t)FrameOfByte(c, startByte) << 32;
    c->loop = loop ? 1 : 0;
    c->playing = 1;
    return 1;
}

int PlatVoicePlay(int voice, uint32_t startByte, int loop)
{
    MixChannel *c = Voice(voice);
    return c ? ChannelPlay(c, startByte, loop) : 0;
}

void PlatVoiceStop(int voice)
{
    if (MixChannel *c = Voice(voice))
        c->playing = 0;
}

int PlatVoiceIsPlaying(int voice)
{
    MixChannel *c = Voice(voice);
    return c ? c->playing : 0;
}

static int ChannelSetVolume(MixChannel *c, int volume)
{
    if (!c)
        return 0;
    c->volume = volume < PLAT_VOLUME_SILENT ? PLAT_VOLUME_SILENT : volume > 0 ? 0 : volume;
    ChannelGains(c);
    return 1;
}

static int ChannelSetPan(MixChannel *c, int pan)
{
    if (!c)
        return 0;
    c->pan = pan < -10000 ? -10000 : pan > 10000 ? 10000 : pan;
    ChannelGains(c);
    return 1;
}

static int ChannelSetFrequency(MixChannel *c, int frequency)
{
    if (!c || frequency < PLAT_RATE_MIN || frequency > PLAT_RATE_MAX)
        return 0;
    c->frequency = frequency;
    return 1;
}

static int ChannelGetState(const MixChannel *c, int *playing, int *volume, int *pan, int *frequency, uint32_t *position)
{
    if (!c)
        return 0;
    if (playing)
        *playing = c->playing;
    if (volume)
        *volume = c->volume;
    if (pan)
        *pan = c->pan;
    if (frequency)
        *frequency = c->frequency;
    if (position)
        *position = (uint32_t)(c->position >> 32) * (uint32_t)c->blockAlign;
    return 1;
}

int PlatVoiceSetVolume(int voice, int volume) { return ChannelSetVolume(Voice(voice), volume); }
int PlatVoiceSetPan(int voice, int pan) { return ChannelSetPan(Voice(voice), pan); }
int PlatVoiceSetFrequency(int voice, int frequency) { return ChannelSetFrequency(Voice(voice), frequency); }

int PlatVoiceGetState(int voice, int *playing, int *volume, int *pan, int *frequency, uint32_t *position)
{
    return ChannelGetState(Voice(voice), playing, volume, pan, frequency, position);
}

// ---------------------------------------------------------------- the stream

static MixChannel *Stream(void) { return stream.data ? &stream : nullptr; }

int PlatStreamCreate(const PlatSoundFormat *format, uint32_t ringBytes, const uint32_t *points, int pointCount)
{
    if (pointCount < 0 || pointCount > PLAT_STREAM_NOTIFY_MAX || (pointCount && !points))
        return 0;
    if (!ChannelMake(&stream, format, nullptr, ringBytes))
        return 0;
    stream.loop = 1;
    streamPointCount = pointCount;
    for (int i = 0; i < pointCount; i++) {
        streamPoints[i] = points[i];
        streamRaised[i] = 0;
    }
    return 1;
}

void PlatStreamRelease(void)
{
    ChannelFree(&stream);
    streamPointCount = 0;
    memset(streamRaised, 0, sizeof(streamRaised));
}

int PlatStreamExists(void) { return Stream() != nullptr; }

int PlatStreamWrite(uint32_t offset, const void *bytes, uint32_t size)
{
    MixChannel *c = Stream();
    if (!c || !bytes || size > c->size)
        return 0;
    const uint8_t *from = (const uint8_t *)bytes;
    offset %= c->size;
    uint32_t first = c->size - offset < size ? c->size - offset : size;
    memcpy(c->data + offset, from, first);
    memcpy(c->data, from + first, size - first);
    return 1;
}

int PlatStreamPlay(void)
{
    MixChannel *c = Stream();
    if (!c)
        return 0;
    if (!c->playing) {
        uint32_t frame = (uint32_t)(c->position >> 32);
        for (int i = 0; i < streamPointCount; i++)
            if (FrameOfByte(c, streamPoints[i]) == frame)
                streamRaised[i] = 1;
    }
    return ChannelPlay(c, (uint32_t)(c->position >> 32) * (uint32_t)c->blockAlign, 1);
}

void PlatStreamStop(void)
{
    if (MixChannel *c = Stream())
        c->playing = 0;
}

int PlatStreamIsPlaying(void) { return Stream() ? stream.playing : 0; }
int PlatStreamSetVolume(int volume) { return ChannelSetVolume(Stream(), volume); }
int PlatStreamSetPan(int pan) { return ChannelSetPan(Stream(), pan); }
int PlatStreamSetFrequency(int frequency) { return ChannelSetFrequency(Stream(), frequency); }

int PlatStreamNotified(int index)
{
    if (!Stream() || index < 0 || index >= streamPointCount || !streamRaised[index])
        return 0;
    streamRaised[index] = 0;
    return 1;
}

uint32_t PlatStreamPosition(void)
{
    MixChannel *c = Stream();
    return c ? (uint32_t)(c->position >> 32) * (uint32_t)c->blockAlign : 0;
}

int PlatStreamGetState(int *playing, int *volume, int *pan, int *frequency, uint32_t *position)
{
    return ChannelGetState(Stream(), playing, volume, pan, frequency, position);
}
