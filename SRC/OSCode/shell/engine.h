// engine.h -- bringing the rendering kit up: the run mode's question or
// build, the start dialog with the display adapter, video mode and options,
// the set-up dialogs, the logo movies and the screen size.
#ifndef ENGINE_H
#define ENGINE_H

#include <stdint.h>

#include "kit.h"

struct PlatDialog;
struct PlatDialogTemplate;

enum { MAX_SUBSYSTEMS = 16 };
// Exit statuses of start-ups that fail (each told on standard error): the
// window or the engine cannot start; the data folder does not exist; the build
// mode wrote no texture dictionary.
enum { EXIT_START_UP = 2, EXIT_NO_DATA = 3, EXIT_NOTHING_BUILT = 4 };

// Start dialog 101 and its controls.
enum {
    START_DIALOG = 101,
    START_ADAPTER_LIST = 1000,
    START_MODE_LIST = 1001,
    START_GAME = 1,
    START_EXIT = 1002,
    START_VSYNC = 1003,
    START_SELECT_CONTROLLERS = 1035,
    START_RECONFIGURE = 1039,
    START_LOW_DETAIL = 1054,
    START_FOG = 1055,
    START_PLAY_VIDEO = 1056,
};

extern RwSubSystemInfo SubSystemInfos[MAX_SUBSYSTEMS];
extern int32_t SubSystemCount;
extern int32_t CurrentSubSystem;
extern int32_t SelectControllersRequested;
extern int32_t ReconfigureRequested;
extern int32_t HardwareVertexProcessing;
extern PlatDialog StartDialog;
extern const PlatDialogTemplate StartDialogTemplate;
enum { LOGO_MOVIE_COUNT = 5 };
// The logo movies under the data root, in the order they play.
extern const char *const LogoMovies[LOGO_MOVIE_COUNT];

// 1 when the engine runs and the game may go on; 0 when it cannot start, the
// player left with "Exit Game", or the run mode ends here.
int StartRenderKit(int unused);
// Sub-system and video mode from the start dialog. 1 or 0.
int SelectVideoMode(void);
// Stops, closes and ends the kit from whatever stage it reached.
void TerminateRenderKit(void);

// The start dialog (the dialog is created by SelectVideoMode).
int VideoModeDialogProc(PlatDialog *dialog, int message, int id, int value);
void VideoModeDialogInit(PlatDialog *dialog);
void VideoAdapterChanged(PlatDialog *dialog);
// Adds the kit's modes 640 to 1279 pixels wide (full-screen ones only when
// exclusive is set) to a combo or list, each with its mode number.
void FillVideoModeCombo(PlatDialog *dialog, int id, int exclusive);
// The kit's mode number for the 1-based "Video" number of controller.ini: the
// full-screen modes 640 to 1279 wide are counted, and one of the desktop's own
// size steps back one mode. A number matching none stays as it is.
int MapVideoModeNumber(int number);
// Sets the start's video mode (mapped in play mode). In play mode a number the
// kit refuses falls back, with a line, to the first full-screen mode listed.
int SetStartVideoMode(void);

// Records why start-up failed and the exit status it gives (the first one
// counts); EngineStartFailed is that with EXIT_START_UP.
void StartUpFailed(int status, const char *line);
void EngineStartFailed(const char *reason);
// 0 when start-up ended without a fault (set-up run mode, "Exit Game"), else
// the recorded status after telling standard error why, in one line.
int StartUpExitStatus(void);

#endif
