// sound.h -- the sound device, the sound banks and the per-frame sound control.
// The game runs silent for now: a request to play is kept in a short record
// of the latest requests instead, so what would sound can still be checked.
#ifndef SOUND_H
#define SOUND_H

#include <stdint.h>

enum { SOUND_BANK_GLOBAL = 0, SOUND_REQUEST_RECORD = 16 };

struct SoundRequest {
    int32_t bank, index, loop;
    int32_t leftLevel, rightLevel, rearLevel;   // 0..127
    int32_t pitchCode;                          // 42 plays the sample at its own rate
};

extern int32_t MenuSoundCue;
extern int32_t EffectsVolume;                   // 0..127, the level of every effect sound
// The latest requests, oldest first (at most SOUND_REQUEST_RECORD), and the
// number made since the record was last cleared.
extern SoundRequest SoundRequests[SOUND_REQUEST_RECORD];
extern int32_t SoundRequestCount;

int SoundInit(int window, int flags);
void SoundUpdate(void);
void ReloadVehicleSounds(void);
void SoundShutdown(void);
// Starts sound index of the bank with its levels and pitch code, looping when
// loop is not 0; returns index.
int SoundPlay(int bank, int index, int loop, int leftLevel, int rightLevel, int rearLevel, int pitchCode);
void SoundRequestsClear(void);

#endif
