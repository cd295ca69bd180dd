// sound.h -- the sound device, the sound banks and the per-frame sound control.
#ifndef SOUND_H
#define SOUND_H

#include <stdint.h>

extern int32_t MenuSoundCue;

// One sound of a bank: the file stem (name + ".wav"), its voice layout and voices.
struct SoundEntry {
    char name[32];
    int32_t type;
    int32_t firstVoice;
    int32_t secondVoice;
    int32_t spare;
    int32_t mixVolume;
    int32_t mixPitch;
};
// The course's sounds as its description file lists them (name and kind).
enum { COURSE_SOUND_ROWS = 30 };
extern SoundEntry CourseSounds[COURSE_SOUND_ROWS];

int SoundInit(int window, int flags);
void SoundUpdate(void);
void ReloadVehicleSounds(void);
// Lays out and loads the course bank from CourseSounds; harmless without a sound device.
void SetupCourseSoundBank(void);
void SoundShutdown(void);

#endif
