// launchform.cpp -- the launcher's form: menus, captions, visibility, hover
// and the actions of every label.
#include "launchform.h"

#include "plat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

// The launcher's state lives in Form1: settings read from the store, texts, labels and window
// flags. FormLoad fills it in a fixed order: reset, settings, captions by language, then the menu
// for the install status. After that, pointer moves change only the look of labels, while
// FormLabelAt finds the label under a point and MenuClick passes an index to the handler of its
// menu. Handlers swap menus, write settings or start programs, and show, hide or close the window
// through windowCalls.
FormState Form1;

static FormWindowCalls windowCalls;

// The game's key as the launcher spells it for reading.
#define GAME_KEY_READ "software\\halvard\\tarnwick\\"

// ---------------------------------------------------------------------------
// Layout

struct MenuLayout {
    int left, width, height;
    int count;
    int tops[MENU_LABELS_MAX];
};

// Rows stand in MENU_* order: left, width, height, count, tops. The menus cover the same part of
// the picture, so visibility alone decides which of them a point can hit.
static const MenuLayout layouts[MENU_COUNT] = {
    {139, 361, 41, 5, {116, 158, 199, 241, 282}},        // languages
    {139, 361, 41, 2, {195, 243}},                       // install, exit
    {139, 361, 39, 6, {116, 158, 199, 241, 282, 324}},   // play ... exit
    {139, 361, 39, 5, {138, 178, 218, 258, 302}},        // controllers ... back
    {167, 305, 41, 2, {195, 243}},                       // low, high
};

// Captions of the menus by text number (the language menu keeps its names).
static const int captions[MENU_COUNT][MENU_LABELS_MAX] = {
    {-1, -1, -1, -1, -1, -1},
    {TEXT_INSTALL, TEXT_EXIT, -1, -1, -1, -1},
    {TEXT_PLAY, TEXT_UNINSTALL, TEXT_CONFIGURE, TEXT_README, TEXT_DIRECTX, TEXT_EXIT},
    {TEXT_SELECT_CONTROLLERS, TEXT_RECONFIGURE_CONTROLLERS, TEXT_VIDEO_MODE, TEXT_DETAIL_LEVEL, TEXT_BACK, -1},
    {TEXT_LOW, TEXT_HIGH, -1, -1, -1, -1},
};

static const FormColour white = {255, 255, 255};
static const FormColour green = {0, 255, 0};

void FormSetWindowCalls(const FormWindowCalls *calls)
{
    // The struct is copied, so the caller need not keep it. Null clears both calls, after which
    // ShowWindow and FormUnload change only Form1.
    if (calls)
        windowCalls = *calls;
    else
        memset(&windowCalls, 0, sizeof(windowCalls));
}

static void ShowWindow(int shown)
{
    Form1.shown = shown;
    if (windowCalls.show)
        windowCalls.show(shown);
}

void FormUnload(void)
{
    // The flags change before the close call, so a callback that looks at Form1 finds it already
    // closed. InstallPath is left alone, because StartGame still builds its command line from it
    // after an unload.
    Form1.unloaded = 1;
    Form1.shown = 0;
    if (windowCalls.close)
        windowCalls.close();
}

static void Message(int text)
{
    PlatMessageBox("launch", Form1.Text[text], PLAT_MB_OK, 0);
}

void FormCreate(void)
{
    memset(&Form1, 0, sizeof(Form1));
    for (int m = 0; m < MENU_COUNT; m++) {
        const MenuLayout *layout = &layouts[m];
        FormMenu *menu = &Form1.menus[m];
        menu->count = layout->count;
        for (int i = 0; i < layout->count; i++) {
            FormLabel *label = &menu->labels[i];
            label->left = layout->left;
            label->top = layout->tops[i];
            label->width = layout->width;
            label->height = layout->height;
            label->caption = m == MENU_LANGUAGE ? LanguageName(i) : "";
            label->colour = white;
            label->points = LABEL_POINTS;
        }
    }
    // Empty strings instead of the nulls left by memset, so a text used before lrSetupStrings is
    // still a valid string.
    for (int t = 0; t < LAUNCH_TEXTS; t++)
        Form1.Text[t] = "";
}

// ---------------------------------------------------------------------------
// Start-up, texts and visibility

int FormLoad(void)
{
    FormCreate();
    Form1.HighlightColour = green;
    Form1.NormalColour = white;
    // Comes after the reset, so a refused start leaves every label hidden and shown at 0.
    if (!PlatInstanceLock("tarnwick-launch"))
        return 0;
    lrCheckStatus();
    if (Form1.InstallStatus[0])
        lrSetupStrings();
    lrChangeLabelVisibility();
    Form1.shown = 1;
    return 1;
}

// The desktop's language, asked when the store names none for the game: the
// user's "sLanguage" in the store when there is one (where a Windows desktop
// keeps it), else the desktop's locale, which is where Linux keeps it, read
// in the order the C library reads it for messages (LC_ALL, LC_MESSAGES,
// LANG). A language of none of the five, or none at all, leaves the code
// empty, and an empty code gives the English texts.
static const char *UserLanguageAbbreviation(void)
{
    // The result lies in the one static buffer of QueryKeyValue and holds only until the next
    // query.
    const char *value = QueryKeyValue(INTERNATIONAL_KEY, "sLanguage", ROOT_CURRENT_USER);
    if (value[0])
        return value;
    static const char *const prefixes[][2] = {
        {"en", "ENG"}, {"fr", "FRA"}, {"de", "DEU"}, {"es", "ESN"}, {"it", "ITA"},
    };
    static const char *const variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char *locale = nullptr;
    for (const char *name : variables) {
        locale = getenv(name);
        // An empty variable counts as unset, but the first filled one ends the search even if it
        // matches no prefix. With LC_ALL empty and LANG "de_DE.UTF-8" the result is "DEU"; with
        // LC_ALL "C" it is empty, whatever LANG says.
        if (locale && locale[0])
            break;
    }
    for (const auto &prefix : prefixes)
        if (locale && strncmp(locale, prefix[0], 2) == 0)
            return prefix[1];
    return "";
}

void lrCheckStatus(void)
{
    // Each value is copied out at once, since the next QueryKeyValue overwrites the buffer it was
    // returned in.
    snprintf(Form1.InstallStatus, sizeof(Form1.InstallStatus), "%s",
             QueryKeyValue(GAME_KEY_READ, "installstatus", ROOT_LOCAL_MACHINE));
    snprintf(Form1.InstallPath, sizeof(Form1.InstallPath), "%s",
             QueryKeyValue(GAME_KEY_READ, "installpath", ROOT_LOCAL_MACHINE));
    snprintf(Form1.LanguageCode, sizeof(Form1.LanguageCode), "%s",
             QueryKeyValue(GAME_KEY_READ, "language", ROOT_LOCAL_MACHINE));
    if (!Form1.LanguageCode[0])
        snprintf(Form1.LanguageCode, sizeof(Form1.LanguageCode), "%s",
                 CodeOfAbbreviation(UserLanguageAbbreviation()));
    // A store without a status counts as not installed, so a first start offers install and exit.
    // The language menu needs a stored status other than "1" or "2".
    if (!Form1.InstallStatus[0])
        strcpy(Form1.InstallStatus, "1");
}

void lrSetupStrings(void)
{
    int language = LanguageOfCode(Form1.LanguageCode);
    for (int t = 0; t < LAUNCH_TEXTS; t++)
        Form1.Text[t] = LaunchText(language, t);
    // Starts past the language menu, whose caption numbers are -1 and would index before Text.
    // Stopping at count keeps the -1 fillers of the other rows out as well.
    for (int m = MENU_NOT_INSTALLED; m < MENU_COUNT; m++)
        for (int i = 0; i < Form1.menus[m].count; i++)
            Form1.menus[m].labels[i].caption = Form1.Text[captions[m][i]];
}

void lrMakeMenuVisible(int menunum, int visible)
{
    if (menunum < 0 || menunum >= MENU_COUNT)
        return;
    FormMenu *menu = &Form1.menus[menunum];
    for (int i = 0; i < menu->count; i++)
        menu->labels[i].visible = visible != 0;
}

void lrChangeLabelVisibility(void)
{
    // The whole string must match: "1" is not installed, "2" is installed, and anything else, such
    // as "0", gives 0 and the language menu.
    int status = strcmp(Form1.InstallStatus, "1") == 0 ? 1 : strcmp(Form1.InstallStatus, "2") == 0 ? 2 : 0;
    lrMakeMenuVisible(MENU_LANGUAGE, status == 0);
    lrMakeMenuVisible(MENU_NOT_INSTALLED, status == 1);
    lrMakeMenuVisible(MENU_INSTALLED, status == 2);
    lrMakeMenuVisible(MENU_CONFIGURE, 0);
    if (status != 0)
        lrMakeMenuVisible(MENU_DETAIL, 0);   // the language menu leaves the detail labels as they are
}

// ---------------------------------------------------------------------------
// Hover

static void SetLit(FormLabel *label, int lit)
{
    label->colour = lit ? Form1.HighlightColour : Form1.NormalColour;
    label->points = lit ? LABEL_POINTS_LIT : LABEL_POINTS;
}

void FormMouseMove(void)
{
    for (int m = 0; m < MENU_COUNT; m++)
        for (int i = 0; i < Form1.menus[m].count; i++)
            SetLit(&Form1.menus[m].labels[i], 0);
}

void MenuMouseMove(int menu, int index)
{
    if (menu < 0 || menu >= MENU_COUNT || index < 0 || index >= Form1.menus[menu].count)
        return;
    // Only this menu is touched; a label lit in another menu stays lit until FormMouseMove or a
    // move over that menu.
    for (int i = 0; i < Form1.menus[menu].count; i++)
        SetLit(&Form1.menus[menu].labels[i], i == index);
}

int FormLabelAt(int x, int y, int *menu, int *index)
{
    for (int m = 0; m < MENU_COUNT; m++) {
        for (int i = 0; i < Form1.menus[m].count; i++) {
            const FormLabel *label = &Form1.menus[m].labels[i];
            // Right and bottom edges are exclusive: the install label at 139, 195 with size 361 by
            // 41 takes x 139 to 499 and y 195 to 235.
            if (label->visible && x >= label->left && x < label->left + label->width && y >= label->top &&
                y < label->top + label->height) {
                *menu = m;
                *index = i;
                return 1;
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Actions

void GameCommandLine(int mode, char *out, int size)
{
    const char *p = Form1.InstallPath;
    // With InstallPath "C:\Games" and mode 2 this gives "C:\Games\tarnwick.exe -SC:\Games
    // -TC:\Games\kivotexdic -C2".
    snprintf(out, size, "%s\\tarnwick.exe -S%s -T%s\\kivotexdic -C%d", p, p, p, mode);
}

static int IsGameDisc(const PlatDrive *drive)
{
    // The system drive and the root folder are ruled out even if their label matches.
    return strcasecmp(drive->path, "C:") != 0 && strcmp(drive->path, "/") != 0 && drive->ready &&
           strcmp(drive->label, DISC_LABEL) == 0;
}

// Starts program (a path on the disc) from every drive holding the game's
// disc; the launcher closes once one runs. Returns 1 when a disc was found.
static int StartFromDiscs(const char *program)
{
    static PlatDrive drives[PLAT_DRIVES_MAX];
    int count = PlatDriveList(drives, PLAT_DRIVES_MAX);
    int found = 0;
    for (int d = 0; d < count; d++) {
        if (!IsGameDisc(&drives[d]))
            continue;
        found = 1;
        ShowWindow(0);
        char line[PLAT_DRIVE_PATH_BYTES + 64];
        int n = snprintf(line, sizeof(line), "%s%s", drives[d].path, program);
        // A line that did not fit is treated like a failed start, so a cut path is never run.
        if (n > 0 && n < (int)sizeof(line) && RunCommandLine(line)) {
            FormUnload();
        } else {
            // The loop goes on after a successful start, so a later disc can fail once the
            // launcher has closed; the window must then stay hidden.
            if (!Form1.unloaded)
                ShowWindow(1);   // the window comes back for the message and the next try
            Message(TEXT_CHECK_DISC);
        }
    }
    return found;
}

void lrDoInstall(int)
{
    // The result tells whether a disc was found, not whether the program ran. A failed start has
    // already shown its own message, so this one is only for no disc at all.
    if (!StartFromDiscs("\\setup.exe"))
        Message(TEXT_INSERT_DISC);
}

int lrDoDirectXInstall(int, int)
{
    // The blank at the end adds no argument: RunCommandLine cuts the program off there and the
    // rest is empty.
    int found = StartFromDiscs("\\DirectX81\\dxsetup.exe ");
    if (!found)
        Message(TEXT_INSERT_DISC);
    return found;
}

// 1 when the install folder is there; else the window says which is missing
// (and standard error too).
static int InstallFolderThere(void)
{
    char real[2 * VALUE_TEXT_BYTES];
    // Cleared on each check, so a notice from an earlier failure goes once the folder is found.
    Form1.Notice[0] = 0;
    if (Form1.InstallPath[0] && PlatResolvePath(Form1.InstallPath, real, sizeof(real)) == 1 &&
        PlatFileKind(real) == PLAT_FILE_FOLDER)
        return 1;
    snprintf(Form1.Notice, sizeof(Form1.Notice), "%s %s", Form1.Text[TEXT_FOLDER_MISSING],
             Form1.InstallPath[0] ? Form1.InstallPath : "-");
    fprintf(stderr, "launch: the install folder \"%s\" is missing\n", Form1.InstallPath);
    return 0;
}

static void StartGame(int mode)
{
    // The path goes in three times, each shorter than VALUE_TEXT_BYTES, and the fixed text, one
    // mode digit and the NUL need 35 bytes of the extra 64.
    char line[3 * VALUE_TEXT_BYTES + 64];
    GameCommandLine(mode, line, sizeof(line));
    RunCommandLine(line);
}

static void ClickLanguage(int index)
{
    const char *code = CodeOfLanguage(index);
    // SetMachineValue opens a key but does not make one, so without this step both values below
    // would be dropped.
    CreateKey(GAME_KEY, ROOT_LOCAL_MACHINE);
    SetMachineValue(GAME_KEY, "installstatus", "1", VALUE_SZ);
    // the number, as the captions, the readme and the game understand it
    SetMachineValue(GAME_KEY, "language", code, VALUE_SZ);
    // Form1 is brought in line with the store by hand, without reading it again. Both fields must
    // be set first: lrSetupStrings picks the texts by LanguageCode and lrChangeLabelVisibility the
    // menu by InstallStatus.
    snprintf(Form1.LanguageCode, sizeof(Form1.LanguageCode), "%s", code);
    strcpy(Form1.InstallStatus, "1");
    lrSetupStrings();
    lrChangeLabelVisibility();
}

static void ClickNotInstalled(int index)
{
    if (index == 0)
        lrDoInstall(1);
    else
        FormUnload();
}

static void ClickInstalled(int index)
{
    switch (index) {
    case 0:
        // the launcher closes first, then the game starts
        if (!InstallFolderThere())
            break;
        FormUnload();
        StartGame(2);
        break;
    case 1:
        lrDoInstall(0);
        break;
    case 2:
        lrMakeMenuVisible(MENU_INSTALLED, 0);
        lrMakeMenuVisible(MENU_CONFIGURE, 1);
        break;
    case 3: {
        const char *readme = ReadmeOfCode(Form1.LanguageCode);
        if (readme) {
            char line[VALUE_TEXT_BYTES + 64];
            // RunCommandLine takes the word "notepad.exe" as a request for the desktop's viewer
            // and passes on everything after the blank as one file name, so blanks in the path do
            // no harm.
            snprintf(line, sizeof(line), "notepad.exe %s%s", Form1.InstallPath, readme);
            RunCommandLine(line);
        }
        break;
    }
    case 4:
        lrDoDirectXInstall(0, 1);
        break;
    default:
        FormUnload();
        break;
    }
}

static void ClickConfigure(int index)
{
    // Labels 0, 1 and 2 start the game in modes 3, 4 and 5. Unlike play, these leave the launcher
    // open for the next choice.
    if (index <= 2) {
        if (InstallFolderThere())
            StartGame(3 + index);
    } else if (index == 3) {
        lrMakeMenuVisible(MENU_INSTALLED, 0);
        lrMakeMenuVisible(MENU_CONFIGURE, 0);
        lrMakeMenuVisible(MENU_DETAIL, 1);
    } else {
        lrMakeMenuVisible(MENU_INSTALLED, 1);
        lrMakeMenuVisible(MENU_CONFIGURE, 0);
    }
}

static void ClickDetail(int index)
{
    // Low is stored as "0" and high as "1". The click returns to the configure menu whether or not
    // the value could be written.
    SetMachineValue(GAME_KEY, "LOD", index == 0 ? "0" : "1", VALUE_SZ);
    lrMakeMenuVisible(MENU_DETAIL, 0);
    lrMakeMenuVisible(MENU_CONFIGURE, 1);
}

// Indexed by menu number, so the order must follow the MENU_* values.
static void (*const clickHandlers[MENU_COUNT])(int index) = {
    ClickLanguage, ClickNotInstalled, ClickInstalled, ClickConfigure, ClickDetail,
};

void MenuClick(int menu, int index)
{
    // Handlers rely on this range check and make none of their own. Visibility is not tested here;
    // FormLabelAt is what skips hidden labels.
    if (menu < 0 || menu >= MENU_COUNT || index < 0 || index >= Form1.menus[menu].count)
        return;
    clickHandlers[menu](index);
}
