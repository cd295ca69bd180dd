// soundcontrol.h -- the sound service the frame's sound is made of: a
// listener at each player's camera, the music's fades, the ambience loop, the
// menu sounds and the spot effects (positioned sounds requested by bank,
// sound index, mode and position). Also the two level rules that turn a
// source position into left, right and rear levels: the engine rule and the
// spot rule.
#ifndef SOUNDCONTROL_H
#define SOUNDCONTROL_H

#include <stdint.h>

enum { SPOT_EFFECT_SLOTS = 64, LISTENER_COUNT = 8, MUSIC_TRACK_COUNT = 11, MUSIC_TRACK_NAME_BYTES = 64 };
enum { SPOT_IDLE = -1, SPOT_ONCE = 0, SPOT_LOOP = 1, SPOT_SILENT_LOOP = 2 };

// One requested positioned sound; slot i of a table stands for sound i of its bank.
struct SpotEffectSlot {
    int32_t voice;           // the handle its levels are set through (the slot's number)
    int32_t soundIndex;      // the sound in its bank (the slot's number)
    int32_t mode;            // SPOT_IDLE, SPOT_ONCE, SPOT_LOOP, SPOT_SILENT_LOOP
    int32_t pitchCode;
    int32_t bank;
    float position[3];
};

extern int32_t EffectsVolume;    // 0..127, every effect sound
extern int32_t MusicVolume;      // 0..127, the music's ceiling and the ambience's base
// Menu sound request: 0 none, 1 up, 2 down, 3 left, 4 right, 5 select or back,
// 6 refused, 7 challenge start.
extern int32_t MenuSoundCue;
// 1 while the pause menu of a race shows (set by the menus): the ambience loop is silent.
extern int32_t AmbienceSilenced;
extern float ListenerPositions[LISTENER_COUNT][3];
extern float ListenerDirections[LISTENER_COUNT][3];
extern SpotEffectSlot GlobalSpotEffects[SPOT_EFFECT_SLOTS];
extern SpotEffectSlot CourseSpotEffects[SPOT_EFFECT_SLOTS];
extern int32_t SpotEffectsState;   // 0 off, 1 reset, 2 running
extern int32_t MusicState;         // 0 idle, 1 track opened, 2 playing
extern int32_t MusicTrackIndex;
extern int32_t MusicLevel;         // 0..127
extern int32_t MusicFade;          // 0 none, 2 rise to MusicVolume, 3 fall to a quarter of it
extern int32_t MenuSwooshState;
extern int32_t AmbienceFirstCall;
extern int32_t CollisionSoundArmed[8];
// Per racer: the kart's hit sound has played for its current throw; the
// racers' sounds set and clear it, and a course script that throws a kart
// sets it to keep that throw quiet.
extern int32_t HitSoundDone[8];
extern const char MusicTracks[MUSIC_TRACK_COUNT][MUSIC_TRACK_NAME_BYTES];

void SoundListenerUpdate(void);
void AmbienceLoopUpdate(void);
void MusicFadeStep(void);
void StateSoundUpdate(void);
void SpotEffectsUpdate(void);
// Back to the state of program start (volumes 127, music index 3, slots idle).
void SoundControlClearState(void);

// Requests a spot effect: position copied, index 0..63 (refused otherwise,
// with a log line), mode SPOT_*, bank 2 the course bank, else the global one.
// Returns index, or -1 when refused.
int SpotEffectTrigger(const float *position, int index, int mode, int bank);
int SpotEffectTriggerEx(const float *position, int index, int mode, int bank, int pitchCode);
// Course-script helpers, called every frame of their course update: torches
// and the like; crowds (their centres, in an array or through pointers); the
// nearer of two points.
void EmitterListSoundUpdate(const float (*points)[3], int count);
void EmitterArraySoundUpdate(const float (*centres)[3], int count);
void EmitterRefListSoundUpdate(const float *const *centres, int count);
void SpotEffectAtNearer(const float *a, const float *b);

// The engine rule and the spot rule; each ends in one SoundSetParams.
void EngineSoundSetParams(int racer, int index, int bank, int engineMode, int pitchOverride);
void SpotSoundSetParams(const float *position, int index, int speedRule, int bank, int pitchCode, int racer);

// The distance factor k(d) and the side split of level for a source heard by
// a listener; front (may be null) gets the front component.
float SoundDistanceFactor(float distance);
void SoundSideSplit(const float *listener, const float *direction, const float *source, int level, int *left,
                    int *right, float *front);
// The racer's position: its kart's current pose in the kart game types
// (10..49), else its ant's.
void RacerSoundPosition(int racer, float out[3]);
// The nearest-candidate search of the course-script helpers: the best
// distance starts at 32 and is kept as a whole number; each candidate is
// measured to listener 0 with one player, else to every player's listener in
// turn. Each take makes the candidate the nearest and the previous nearest the second.
struct SoundNearest {
    int best;
    int takes;
    const float *nearest;
    const float *second;
};
void SoundNearestStart(SoundNearest *search);
void SoundNearestTry(SoundNearest *search, const float *point);
// trunc(value) >> shift, with values beyond what an int holds (or not a number) clamped first.
int SoundTruncShift(float value, int shift);

#endif
