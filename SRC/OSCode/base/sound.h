// sound.h -- sound output: the sound device, the three banks of short sounds
// (global, vehicle, course) in their voices, starting, stopping and levelling
// them, and the streamed music track.
// Levels are 0..127, pitch code 42 is a sound's base rate (22,050 Hz) and each
// step is 1000 Hz. A sound's voices: 0 left, 1 right, 2 and 3 the rear pair
// (the plain file and its "_s" companion).
#ifndef SOUND_H
#define SOUND_H

#include <stdint.h>

enum {
    SOUND_VOICES = 300,
    SOUND_SECOND_RANGE = 200,        // first voice of the second range (type-0 sounds)
    GLOBAL_SOUND_COUNT = 26,
    VEHICLE_SOUND_COUNT = 8,
    COURSE_SOUND_COUNT = 23,         // slots of the course bank
    COURSE_SOUND_ROWS = 30,          // rows of the course description's sound lines
    VEHICLE_TYPE_SOUND_COUNT = 24,   // vehicle types 1..24
    VEHICLE_BANK_VOICES = 32,        // main voices kept for the vehicle bank
    SOUND_NAME_BYTES = 32,
};

enum { SOUND_BANK_GLOBAL = 0, SOUND_BANK_VEHICLE = 1, SOUND_BANK_COURSE = 2 };

// Voice layouts: type 0 two sets of four voices (one in each range), type 2
// one set of four, types 1 and 3 two voices (left and right, no companion).
struct SoundEntry {
    char name[SOUND_NAME_BYTES];   // file stem: name + ".wav", companion name + "_s.wav"
    int32_t type;                  // in the course rows: the sound's kind 1..5
    int32_t firstVoice;            // -1 while not loaded
    int32_t secondVoice;
    int32_t spare;
    int32_t mixVolume;             // 90; not applied
    int32_t mixPitch;              // 0; not applied
};

extern SoundEntry GlobalSounds[GLOBAL_SOUND_COUNT];
extern SoundEntry VehicleSounds[VEHICLE_SOUND_COUNT];
extern SoundEntry CourseSounds[COURSE_SOUND_COUNT];
// The course description's sound lines (name, kind), filled by its reader
// before it calls SetupCourseSoundBank.
extern SoundEntry CourseSoundRows[COURSE_SOUND_ROWS];
extern const SoundEntry VehicleTypeSounds[VEHICLE_TYPE_SOUND_COUNT];
extern const SoundEntry FootstepSounds[VEHICLE_SOUND_COUNT];
extern int32_t SurroundSound;     // 1: sounds of types 0 and 2 use their rear voices
extern int32_t MusicPlaying;
// The music stream: the data chunk's size and the bytes of it read so far.
extern uint32_t MusicDataSize;
extern uint32_t MusicBytesRead;

// Opens the device and loads the global and vehicle banks. 1, or 0 (the game
// stays silent and every call here does nothing).
int SoundInit(int window, int flags);
// Sets the levels and pitch, then starts the sound; returns index.
int SoundPlay(int bank, int index, int loop, int leftLevel, int rightLevel, int rearLevel, int pitchCode);
void SoundSetParams(int bank, int index, int pitchCode, int leftLevel, int rightLevel, int rearLevel);
void SoundStart(int bank, int index, int loop);
void SoundStop(int bank, int index);
// Releases every voice and the music stream and closes the device.
void SoundReleaseAll(void);
// Chooses the eight vehicle rows (engines, or footsteps in on-foot races) and reloads them.
void ReloadVehicleSounds(void);
// Lays CourseSoundRows out into the course slots by kind and loads them from
// the course's sound folder. 1, or 0 when nothing can be loaded.
int SetupCourseSoundBank(const char *soundBankName);
// Loads count rows of a bank from folder, main voices from *nextMain and
// second voices from *nextSecond (both moved on). Returns the rows loaded.
int LoadSoundVoices(SoundEntry *rows, int count, int forceType, const char *folder, int *nextMain, int *nextSecond);
// One voice from a WAV file. 1 or 0 (the voice is then empty).
int LoadWavIntoVoice(const char *path, int voice);
// The row of a bank, or null for a bank or index out of range.
SoundEntry *SoundRow(int bank, int index);

// The music stream: AudioFolder + fileName. Always 0; a failure leaves no stream.
int MusicOpenTrack(const char *fileName);
void MusicPlay(void);
void MusicStop(void);
void MusicClose(void);
void MusicSetVolume(int leftLevel, int rightLevel);
// Refills the half of the ring the play cursor has just left.
void MusicStreamService(void);

// The level laws: volume in hundredths of a decibel, rate in Hz.
int SoundLevelVolume(int level);
int SoundPitchRate(int pitchCode);

#endif
