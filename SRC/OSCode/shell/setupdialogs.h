// setupdialogs.h -- the set-up dialogs engine start-up opens before play:
// controller selection (109), reconfiguration (138) with its key binding
// (140) and the video mode alone (373).
// The controller and video-mode dialogs are the layouts and logic of
// ctrldialogs.h shown through the platform's dialog layer.
#ifndef SETUPDIALOGS_H
#define SETUPDIALOGS_H

struct PlatDialog;

// Each runs its dialog modally and returns the dialog's result.
int RunControllerSelectDialog(void);
int RunReconfigureDialog(void);
int RunVideoModeOnlyDialog(void);

// The dialog layer's description of controller dialog 109, 138, 140 or 373,
// made afresh from its layout with SetupDialogProc; null for another id.
// Start it with PlatDialogStart (a test) or PlatDialogRun.
PlatDialog *SetupDialogCreate(int dialogId);
// The procedure of the controller dialogs: hands each message to the dialog's
// logic and shows the result (pictures, names, texts, timers, the end).
// Dialog 138 runs dialog 140 modally from here when its tick asks for it.
int SetupDialogProc(PlatDialog *dialog, int message, int id, int value);

#endif
