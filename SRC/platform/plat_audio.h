// plat_audio.h -- the sound device and our own mixer.
// 300 voices, each an immutable buffer of PCM sound (8 or 16 bits, one or two
// channels, any rate) with its own volume, pan, rate, loop and position, and
// one stream voice: a ring of PCM bytes played round and round, with
// notification points raised as the play cursor reaches them. The mixer makes
// 44,100 Hz 16-bit stereo. It runs once per message pump (PlatPumpBegin) for the
// time the platform counter moved since the last pump, so with
// TARNWICK_CLOCK=fixed every pump mixes exactly 735 frames and a run sounds the
// same every time. TARNWICK_SOUND_CAPTURE=FILE.wav keeps every mixed frame in
// a WAV file (written when the program ends).
//
// Levels are those of the game's sound cards: volume in hundredths of a
// decibel (0 full, -10000 silent); pan in hundredths of a decibel (below 0 the
// right side is lowered by |pan|, above 0 the left side by pan); rates in Hz.
//
// Playing sound of your own (a movie's, say) through the stream voice:
//   PlatSoundFormat f = {2, 44100, 16};
//   unsigned points[2] = {0, RING / 2};
//   PlatStreamCreate(&f, RING, points, 2);   // the ring starts silent
//   PlatStreamWrite(RING / 2, bytes, RING / 2);
//   PlatStreamPlay();                        // from byte 0; point 0 is raised at once
//   each frame: if (PlatStreamNotified(0)) write the second half;
//               if (PlatStreamNotified(1)) write the first half;
//   PlatStreamRelease();
// Only one stream exists at a time; creating it again replaces it.
#ifndef PLAT_AUDIO_H
#define PLAT_AUDIO_H

#include <stdint.h>

enum {
    PLAT_VOICE_COUNT = 300,
    PLAT_MIX_RATE = 44100,
    PLAT_VOLUME_SILENT = -10000,
    PLAT_RATE_MIN = 100,
    PLAT_RATE_MAX = 100000,
    PLAT_STREAM_NOTIFY_MAX = 4,
};

// A PCM format: channels 1 or 2, rate 100..200000 Hz, bits 8 (unsigned) or 16 (signed).
struct PlatSoundFormat {
    int channels;
    int rate;
    int bits;
};

// 1 when the format can be played.
int PlatSoundFormatValid(const PlatSoundFormat *format);
// The 44-byte header of a PCM WAV file holding dataBytes of sound in the format.
enum { PLAT_WAV_HEADER_BYTES = 44 };
void PlatWavHeader(uint8_t header[PLAT_WAV_HEADER_BYTES], const PlatSoundFormat *format, uint32_t dataBytes);

// Opens the sound device (44,100 Hz, 16-bit stereo; the dummy driver under
// TARNWICK_VIDEO=null unless SDL_AUDIODRIVER says otherwise). Returns 1 or 0.
int PlatAudioInit(void);
// Closes the device and finishes the capture file. Voices are kept.
void PlatAudioShutdown(void);
int PlatAudioActive(void);
// Called by every message pump: mixes the time the counter moved since the
// last pump and sends it to the device and the capture file (or only moves
// the voices on when nothing would hear it).
void PlatAudioPump(void);
// Mixes frames stereo frames into out (2 x frames samples) and moves every
// voice on. The pump uses it; tests call it to hear a known stretch.
void PlatAudioMix(int16_t *out, int frames);
// Moves every voice and the stream on by frames stereo frames, as
// PlatAudioMix does, without making the sound. The pump uses it when the
// device is SDL's dummy driver and no capture file is kept.
void PlatAudioSkip(int frames);
// Writes the capture file's header (called at exit; harmless twice).
void PlatAudioCaptureFinish(void);

// Voices, 0..PLAT_VOICE_COUNT-1. A voice copies bytes (rounded down to whole
// frames) and starts stopped at position 0, full volume, centre pan and the
// format's rate. Returns 1, or 0 for a bad voice, format or size (nothing changes).
int PlatVoiceCreate(int voice, const PlatSoundFormat *format, const void *bytes, uint32_t size);
void PlatVoiceRelease(int voice);
int PlatVoiceExists(int voice);
// Plays from a byte position (rounded down to a whole frame, taken modulo the
// size), looping or once. Returns 1 or 0 (no such voice).
int PlatVoicePlay(int voice, uint32_t startByte, int loop);
void PlatVoiceStop(int voice);
int PlatVoiceIsPlaying(int voice);
// Volume is clamped to -10000..0, pan to -10000..10000. A rate outside
// 100..100000 Hz is refused (0) and the old rate is kept.
int PlatVoiceSetVolume(int voice, int volume);
int PlatVoiceSetPan(int voice, int pan);
int PlatVoiceSetFrequency(int voice, int frequency);
// A voice's state for tests: 1 with the values filled (any pointer may be null), 0 when there is no voice.
int PlatVoiceGetState(int voice, int *playing, int *volume, int *pan, int *frequency, uint32_t *position);

// The stream voice: a silent ring of ringBytes (a whole number of frames) and
// up to four notification byte positions. Returns 1 or 0.
int PlatStreamCreate(const PlatSoundFormat *format, uint32_t ringBytes, const uint32_t *points, int pointCount);
void PlatStreamRelease(void);
int PlatStreamExists(void);
// Copies bytes into the ring at offset (wrapping at its end). Returns 1 or 0.
int PlatStreamWrite(uint32_t offset, const void *bytes, uint32_t size);
// Plays the ring round and round from the current position; a notification
// point at that position is raised at once. Stop keeps the position.
int PlatStreamPlay(void);
void PlatStreamStop(void);
int PlatStreamIsPlaying(void);
int PlatStreamSetVolume(int volume);
int PlatStreamSetPan(int pan);
int PlatStreamSetFrequency(int frequency);
// 1 once for each time the play cursor reached point index since the last call (an auto-reset flag).
int PlatStreamNotified(int index);
// The play cursor in bytes, or 0 without a stream.
uint32_t PlatStreamPosition(void);
int PlatStreamGetState(int *playing, int *volume, int *pan, int *frequency, uint32_t *position);

#endif
