// framesound.cpp -- the frame's sound and the music sequence.
#include "framesound.h"

#include "racersounds.h"

#include "course/course.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/sound.h"
#include "base/soundcontrol.h"

// Drives the frame's sound through three shared states. MusicState 0 waits for RaceSoundState 1
// with no menu up and opens a track, 1 waits for RaceSoundState 2 and plays it, and 2 steers the
// fade until RaceSoundState is back at 0. SoundUpdate calls this between the ambience and the
// racers' sounds.
void MusicUpdate(void)
{
    if (MusicState == 0) {
        if (MainState == MAIN_RUNNING && RaceSoundState == 1 && MenuState == 0) {
            MusicTrackIndex++;
            // The index after 9 is 3, not 0. Course 34 leaves it at 2, so the next race opens 3.
            if (MusicTrackIndex == 10)
                MusicTrackIndex = 3;
            if (CurrentCourse && CurrentCourse->courseId == 34)
                MusicTrackIndex = 2;
            MusicOpenTrack(MusicTracks[MusicTrackIndex]);
            MusicState = 1;
            MusicFade = 0;
        }
    } else if (MusicState == 1) {
        if (MainState == MAIN_RUNNING && RaceSoundState == 2) {
            DebugPrintf("Started playing CD track no %d\n", MusicTrackIndex);
            MusicLevel = 0;
            MusicPlay();
            MusicState = 2;
            MusicFade = 0;
        }
    } else if (MusicState == 2) {
        if (MenuState == 5)
            MusicFade = 3;
        else if (MenuState == 0)
            MusicFade = 2;
        if (RaceSoundState == 0) {
            MusicStop();
            MusicLevel = 0;
            MusicFade = 0;
            MusicState = 0;
        }
    }
    if (MusicState > 0)
        MusicFadeStep();
}

void SoundUpdate(void)
{
    SoundListenerUpdate();
    AmbienceLoopUpdate();
    MusicUpdate();
    StateSoundUpdate();
    CollisionSoundUpdate();
    EngineSoundUpdate();
    VehicleEventSoundsUpdate();
    VehicleExtraSoundsUpdate();
    SpotEffectsUpdate();
    // Tested after MusicUpdate, so a track opened in this frame is already serviced in it.
    if (MusicState != 0)
        MusicStreamService();
}
