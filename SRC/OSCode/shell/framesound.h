// framesound.h -- what the game sounds like, once a frame: the listeners,
// the ambience, the music sequence through the races, the menu sounds, the
// racers' sounds and the spot effects, in that order.
#ifndef FRAMESOUND_H
#define FRAMESOUND_H

// The whole sound of one frame; called by the main loop after rendering.
void SoundUpdate(void);
// The music sequence: the next track opened when a race's sound starts (the
// grand finale's own on course 34), played when it runs, faded under the
// pause menu and stopped when the race's sound ends.
void MusicUpdate(void);

#endif
