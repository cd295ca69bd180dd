// sound.h -- the sound device, the sound banks and the per-frame sound control.
#ifndef SOUND_H
#define SOUND_H

#include <stdint.h>

extern int32_t MenuSoundCue;

int SoundInit(int window, int flags);
void SoundUpdate(void);
void ReloadVehicleSounds(void);
void SoundShutdown(void);

#endif
