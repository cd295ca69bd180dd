// setupdialogs.cpp -- stand-ins for the set-up dialogs until their own
// modules land: each shows its title with a tick and a cross (the video-mode
// dialog also its list of full-screen modes) and changes nothing.
#include "setupdialogs.h"

#include "dialogtexts.h"
#include "engine.h"
#include "misc.h"

#include "plat.h"

#include <stdio.h>

enum { STANDIN_TITLE = 1024, STANDIN_LIST = 1001, STANDIN_TICK = 1042, STANDIN_CROSS = 1043 };

static const PlatControlTemplate standInControls[] = {
    {PLAT_CONTROL_STATIC, STANDIN_TITLE, "", 25, 10, 132, 10, 0},
    {PLAT_CONTROL_COMBO, STANDIN_LIST, "", 23, 25, 132, 74, PLAT_CONTROL_HIDDEN},
    {PLAT_CONTROL_BUTTON, STANDIN_TICK, "OK", 37, 50, 40, 27, PLAT_CONTROL_DEFAULT},
    {PLAT_CONTROL_BUTTON, STANDIN_CROSS, "Cancel", 109, 50, 40, 27, 0},
};

static int StandInProc(PlatDialog *dialog, int message, int id, int)
{
    if (message == PLAT_DLG_COMMAND && (id == STANDIN_TICK || id == STANDIN_CROSS)) {
        PlatDialogEnd(dialog, id == STANDIN_TICK);
        return 1;
    }
    return 0;
}

static PlatDialog standIn;

static int RunStandIn(int resource, int title, int shown)
{
    static const PlatDialogTemplate standInTemplate = {
        0, "Tarnwick", 182, 91, standInControls, (int)(sizeof(standInControls) / sizeof(standInControls[0])),
        STANDIN_TICK, STANDIN_CROSS,
    };
    if (!PlatDialogCreate(&standIn, &standInTemplate, StandInProc))
        return 0;
    standIn.resource = resource;
    snprintf(standIn.caption, sizeof(standIn.caption), "%s", DialogTexts[title]);
    PlatDialogSetText(&standIn, STANDIN_TITLE, DialogTexts[title]);
    if (shown == STANDIN_LIST) {
        FillVideoModeCombo(&standIn, STANDIN_LIST, 1);
        PlatDialogShow(&standIn, STANDIN_LIST, 1);
    }
    DebugPrintf("Dialog %d stands in for the set-up dialog\n", resource);
    return PlatDialogRun(&standIn);
}

int RunControllerSelectDialog(void) { return RunStandIn(109, DIALOG_TEXT_CONTROLLERS_TITLE, 0); }
int RunReconfigureDialog(void) { return RunStandIn(138, DIALOG_TEXT_RECONFIGURE_TITLE, 0); }
int RunVideoModeOnlyDialog(void) { return RunStandIn(373, DIALOG_TEXT_VIDEO_TITLE, STANDIN_LIST); }

void SetupDialogsInputInit(void) {}
void SetupDialogsInputShutDown(void) {}
