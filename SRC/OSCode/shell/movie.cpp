// movie.cpp -- logo movie playback. The movie is decoded by the platform and
// drawn through the kit: the main camera does not exist yet when the logo
// movies play, so the player makes a camera of the window's client size and
// one texture raster that each new frame is put into, draws it as one quad
// over the whole client area and shows it. Without a display (the null video
// setting) it decodes but draws nothing. The movie's sound goes through the
// mixer's stream voice: a ring of two halves, each refilled from the movie
// when the play cursor enters the other. The wait loop pumps the window
// messages, where the window procedure stops the movie on a key and ends the
// program when the window is closed.
#include "movie.h"

#include "effects/sunflare.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "racers/views.h"

#include "kit.h"
#include "plat.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

int32_t MovieRunning;
int32_t MovieFramesDecoded;
int32_t MovieFramesShown;

enum {
    MOVIE_WAIT_MILLISECONDS = 100,
    ERROR_TEXT_BYTES = 512,
    SOUND_HALF_FRAMES = 4096,                // 44,100 Hz stereo frames in half the ring (93 ms)
    SOUND_HALF_BYTES = SOUND_HALF_FRAMES * 4,
};
// The result code of a part of the player that could not be made (out of memory).
static const int32_t CUTSCENE_E_OUTOFMEMORY = (int32_t)0x8007000E;

// The render states the movie's quad changes, put back when the movie ends.
static const RwInt32 savedStateIds[] = {
    rwRENDERSTATETEXTURERASTER, rwRENDERSTATETEXTUREADDRESSU, rwRENDERSTATETEXTUREADDRESSV,
    rwRENDERSTATETEXTUREFILTER, rwRENDERSTATECULLMODE,        rwRENDERSTATEZTESTENABLE,
    rwRENDERSTATEZWRITEENABLE,  rwRENDERSTATEVERTEXALPHAENABLE,
};
enum { SAVED_STATES = sizeof(savedStateIds) / sizeof(savedStateIds[0]) };

static struct {
    PlatMovie *movie;
    RwCamera *camera;
    RwTexture *texture;
    int width, height;          // the client area
    int havePicture;
    int sound;                  // 1 while the stream voice plays the movie's sound
    int16_t soundHalf[SOUND_HALF_FRAMES * 2];
    int statesSaved;
    intptr_t savedStates[SAVED_STATES];
} player;

void CutsceneErrorBox(const char *format, ...)
{
    char text[ERROR_TEXT_BYTES];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    PlatMessageBox("PlayCutscene Error", text, PLAT_MB_OK, 0);
}

void CutsceneStop(void)
{
    if (player.sound)
        PlatStreamStop();
    MovieRunning = 0;
}

int32_t CutsceneCreateGraph(int width, int height)
{
    player.width = width;
    player.height = height;
    player.camera = CameraCreate(width, height);
    if (!player.camera) {
        CutsceneErrorBox("FAILED(hr=0x%x) in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC, "
                         "IID_IGraphBuilder, (void **)&pGB)\n",
                         (uint32_t)CUTSCENE_E_OUTOFMEMORY);
        return CUTSCENE_E_OUTOFMEMORY;
    }
    RwRaster *raster = RwRasterCreate(width, height, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888);
    if (!raster) {
        CutsceneErrorBox("FAILED(hr=0x%x) in pGB->QueryInterface(IID_IMediaControl, (void **)&pMC)\n",
                         (uint32_t)CUTSCENE_E_OUTOFMEMORY);
        return CUTSCENE_E_OUTOFMEMORY;
    }
    player.texture = RwTextureCreate(raster);
    if (!player.texture) {
        RwRasterDestroy(raster);
        CutsceneErrorBox("FAILED(hr=0x%x) in pGB->QueryInterface(IID_IVideoWindow, (void **)&pVW)\n",
                         (uint32_t)CUTSCENE_E_OUTOFMEMORY);
        return CUTSCENE_E_OUTOFMEMORY;
    }
    return 0;
}

int CutsceneOpenFile(const char *path)
{
    player.movie = PlatMovieOpen(path);
    if (!player.movie) {
        DebugPrintf("PlayCutscene: %s skipped: %s\n", path, PlatMovieError());
        return 0;
    }
    return 1;
}

// The new frame into the texture raster.
static void CutscenePutFrame(void)
{
    if (!player.texture)
        return;
    RwRaster *raster = RwTextureGetRaster(player.texture);
    RwUInt8 *pixels = RwRasterLock(raster, 0, rwRASTERLOCKWRITE);
    if (pixels && PlatMoviePicture(player.movie, pixels, raster->width, raster->height, raster->stride))
        player.havePicture = 1;
    RwRasterUnlock(raster);
}

// Half the ring from the movie's sound, silence where it has none yet.
static void CutsceneFeedSound(uint32_t offset)
{
    int frames = PlatMovieSound(player.movie, player.soundHalf, SOUND_HALF_FRAMES);
    memset(player.soundHalf + 2 * frames, 0, (size_t)(SOUND_HALF_FRAMES - frames) * 4);
    PlatStreamWrite(offset, player.soundHalf, SOUND_HALF_BYTES);
}

// The stream voice for a movie with sound: the first half written, playing
// from its start, so the sound starts with the first frame.
static void CutsceneStartSound(void)
{
    if (!PlatMovieHasSound(player.movie))
        return;
    PlatSoundFormat format = {2, PLAT_MIX_RATE, 16};
    const uint32_t points[2] = {0, SOUND_HALF_BYTES};
    if (!PlatStreamCreate(&format, 2 * SOUND_HALF_BYTES, points, 2))
        return;
    player.sound = 1;
    CutsceneFeedSound(0);
    PlatStreamPlay();   // point 0 is raised at once: the first pass writes the second half
}

// The half the cursor has left, refilled.
static void CutsceneUpdateSound(void)
{
    if (!player.sound)
        return;
    if (PlatStreamNotified(0))
        CutsceneFeedSound(SOUND_HALF_BYTES);
    if (PlatStreamNotified(1))
        CutsceneFeedSound(0);
}

static void SetState(RwInt32 state, intptr_t value) { RwRenderStateSet(state, (void *)value); }

// The picture over the whole client area, shown.
static void CutsceneDraw(void)
{
    if (!player.camera || !player.havePicture)
        return;
    if (!player.statesSaved) {
        for (int i = 0; i < SAVED_STATES; i++) {
            player.savedStates[i] = 0;
            RwRenderStateGet(savedStateIds[i], &player.savedStates[i]);
        }
        player.statesSaved = 1;
    }
    RwRGBA black = {0, 0, 0, 255};
    RwCameraClear(player.camera, &black, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    if (RwCameraBeginUpdate(player.camera)) {
        SetState(rwRENDERSTATETEXTUREADDRESS, rwTEXTUREADDRESSCLAMP);
        SetState(rwRENDERSTATEVERTEXALPHAENABLE, 0);
        RwRGBA white = {255, 255, 255, 255};
        DrawTexturedQuad(player.texture, 0.0f, 0.0f, (float)player.width, (float)player.height, white);
        RwCameraEndUpdate(player.camera);
    }
    ShowCameraRaster(player.camera);
    MovieFramesShown++;
}

int32_t CutsceneRun(const char *)
{
    uint64_t start = PlatCounterRead();
    double frequency = (double)PlatCounterFrequency();
    MovieRunning = 1;
    CutsceneStartSound();
    while (MovieRunning) {
        int wait = 1;
        double seconds = (double)(PlatCounterRead() - start) / frequency;
        CutsceneUpdateSound();
        if (PlatMovieAdvance(player.movie, seconds))
            CutscenePutFrame();
        CutsceneDraw();
        if (PlatMovieEnded(player.movie, seconds)) {
            MovieRunning = 0;
            wait = 0;
        }
        // the fixed clock moves only at the pump: waiting would change nothing
        if (wait && !PlatClockFixed()) {
            double due = PlatMovieTimeToNext(player.movie, seconds) * 1000.0;
            PlatSleep(due < MOVIE_WAIT_MILLISECONDS ? (int)due : MOVIE_WAIT_MILLISECONDS);
        }
        PumpMessages();
    }
    MovieFramesDecoded = PlatMovieFramesDecoded(player.movie);
    return 0;
}

void CutsceneRelease(void)
{
    if (player.statesSaved)
        for (int i = 0; i < SAVED_STATES; i++)
            RwRenderStateSet(savedStateIds[i], (void *)player.savedStates[i]);
    player.statesSaved = 0;
    if (player.sound)
        PlatStreamRelease();
    player.sound = 0;
    PlatMovieClose(player.movie);
    player.movie = nullptr;
    RwTextureDestroy(player.texture);
    player.texture = nullptr;
    CameraDestroy(player.camera);
    player.camera = nullptr;
    player.havePicture = 0;
}

int32_t PlayCutscene(const char *path, int32_t)
{
    MovieFramesDecoded = 0;
    MovieFramesShown = 0;
    int32_t result = 0;
    if (!PlatHeadless()) {
        int width = 0, height = 0;
        PlatWindowGetSize(&width, &height);
        result = CutsceneCreateGraph(width, height);
    }
    if (result == 0 && CutsceneOpenFile(path)) {
        result = CutsceneRun(path);
        DebugPrintf("PlayCutscene: %s played, frames decoded %d\n", path, (int)MovieFramesDecoded);
    }
    if (result == 0 && MovieSkipped)
        result = 1;
    CutsceneRelease();
    return result;
}
