// sound.cpp -- sound output. The game runs silent until the sound device is
// built; requests are recorded.
#include "sound.h"

#include <string.h>

// Records sound requests in place of playing them: SoundPlay files each one in SoundRequests, and
// SoundUpdate drops the menu cue.
int32_t MenuSoundCue;
int32_t EffectsVolume = 127;
SoundRequest SoundRequests[SOUND_REQUEST_RECORD];
int32_t SoundRequestCount;

int SoundInit(int, int) { return 0; }
void SoundUpdate(void) { MenuSoundCue = 0; }
void ReloadVehicleSounds(void) {}
void SoundShutdown(void) {}

int SoundPlay(int bank, int index, int loop, int leftLevel, int rightLevel, int rearLevel, int pitchCode)
{
    // A full record loses its oldest entry: with 16 kept, request 17 shifts the rest down and
    // takes slot 15. The count goes on past 16.
    if (SoundRequestCount >= SOUND_REQUEST_RECORD)
        memmove(SoundRequests, SoundRequests + 1, sizeof(SoundRequests) - sizeof(SoundRequests[0]));
    int at = SoundRequestCount < SOUND_REQUEST_RECORD ? SoundRequestCount : SOUND_REQUEST_RECORD - 1;
    SoundRequests[at] = {bank, index, loop, leftLevel, rightLevel, rearLevel, pitchCode};
    SoundRequestCount += 1;
    return index;
}

void SoundRequestsClear(void)
{
    memset(SoundRequests, 0, sizeof(SoundRequests));
    SoundRequestCount = 0;
}
