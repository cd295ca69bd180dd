// sound.cpp -- sound output. The game runs silent until the sound device is built.
#include "sound.h"

int32_t MenuSoundCue;
SoundEntry CourseSounds[COURSE_SOUND_ROWS];

int SoundInit(int, int) { return 0; }
void SoundUpdate(void) { MenuSoundCue = 0; }
void ReloadVehicleSounds(void) {}
void SetupCourseSoundBank(void) {}
void SoundShutdown(void) {}
