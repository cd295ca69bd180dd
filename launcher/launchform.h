// launchform.h -- the launcher's form: five menus of text labels over the
// start window's picture, which of them show for the install state, their
// captions in the chosen language, the hover highlight, and what a click on
// each label does (language, install and uninstall through the disc's set-up
// program, play and the game's set-up modes, readme, detail level). All of
// it is plain logic: the window layer draws the labels and passes the
// pointer in; tests drive it the same way.
#ifndef LAUNCHFORM_H
#define LAUNCHFORM_H

#include "launchreg.h"
#include "launchtexts.h"

enum { MENU_LANGUAGE = 0, MENU_NOT_INSTALLED, MENU_INSTALLED, MENU_CONFIGURE, MENU_DETAIL, MENU_COUNT };
enum { MENU_LABELS_MAX = 6 };
enum { LABEL_POINTS = 24, LABEL_POINTS_LIT = 27 };
enum { FORM_WIDTH = 640, FORM_HEIGHT = 480 };

// The volume label of the game's disc.
#define DISC_LABEL "Tarnwick Disc 01"

struct FormColour {
    unsigned char red, green, blue;
};

struct FormLabel {
    int left, top, width, height;
    const char *caption;
    FormColour colour;
    int points;
    int visible;
};

struct FormMenu {
    int count;
    FormLabel labels[MENU_LABELS_MAX];
};

struct FormState {
    FormColour HighlightColour;
    FormColour NormalColour;
    char InstallStatus[VALUE_TEXT_BYTES];
    char InstallPath[VALUE_TEXT_BYTES];
    char LanguageCode[VALUE_TEXT_BYTES];
    const char *Text[LAUNCH_TEXTS];   // TextInstall ... TextHigh, by TEXT_*
    FormMenu menus[MENU_COUNT];
    char Notice[2 * VALUE_TEXT_BYTES];   // a line shown under the menus ("" none)
    int shown;      // the window shows
    int unloaded;   // the launcher has closed; the program ends
};

extern FormState Form1;

// What the form asks of its window: show or hide it, and close it for good.
// Unset calls do nothing (tests).
struct FormWindowCalls {
    void (*show)(int shown);
    void (*close)(void);
};
void FormSetWindowCalls(const FormWindowCalls *calls);

// Puts every label where the picture has it: white, 24 pt, hidden, no caption.
void FormCreate(void);
// The start: colours, the single-instance test, the settings, the captions
// and the menu of the install state. Returns 0 when another launcher runs
// (the program then ends at once), else 1 with the window to be shown.
int FormLoad(void);
void lrCheckStatus(void);
void lrSetupStrings(void);
void lrChangeLabelVisibility(void);
// Closes the launcher: the window goes and the program ends after the
// click that asked for it.
void FormUnload(void);
// Shows or hides every label of menu 0..4; other numbers do nothing.
void lrMakeMenuVisible(int menunum, int visible);

// The pointer moved over the background: every label white, 24 pt.
void FormMouseMove(void);
// The pointer moved over a label: it lights, the rest of its menu does not.
void MenuMouseMove(int menu, int index);
// A click on a label.
void MenuClick(int menu, int index);
// The visible label at x, y of the picture: 1 with menu and index, else 0.
int FormLabelAt(int x, int y, int *menu, int *index);

// Starts the disc's set-up program (install and uninstall alike).
void lrDoInstall(int install);
// Starts the disc's DirectX set-up; 1 when a disc was found.
int lrDoDirectXInstall(int askoption, int install);
// The game's command line for a run mode, built from InstallPath.
void GameCommandLine(int mode, char *out, int size);

#endif
