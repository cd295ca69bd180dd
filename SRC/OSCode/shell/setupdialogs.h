// setupdialogs.h -- the set-up dialogs engine start-up opens before play:
// controller selection (109), reconfiguration (138) and the video mode alone
// (373), and the input devices they use.
#ifndef SETUPDIALOGS_H
#define SETUPDIALOGS_H

// Each runs its dialog modally and returns the dialog's result.
int RunControllerSelectDialog(void);
int RunReconfigureDialog(void);
int RunVideoModeOnlyDialog(void);

// Opens the input devices for the dialogs, and closes them after.
void SetupDialogsInputInit(void);
void SetupDialogsInputShutDown(void);

#endif
