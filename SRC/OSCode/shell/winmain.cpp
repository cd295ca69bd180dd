// winmain.cpp -- where the game program starts: command line, main window,
// window messages, the keyboard hooks and the data path.
#include "winmain.h"

#include "engine.h"
#include "gamemain.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "movie.h"
#include "base/sound.h"
#include "season.h"

#include "frontend/present.h"

#include "plat.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <sys/utsname.h>

static int hookKind;   // 1 the low-level hook, 2 the plain keyboard hook, 0 none

// A value runs to the end of the text or to a blank that stands before the
// next option (" -C", " -S", " -T"); a '-' or 'T' inside a folder name stays.
static int ValueLength(const char *value)
{
    int n = 0;
    while (value[n]) {
        if (value[n] == ' ' && value[n + 1] == '-' &&
            (value[n + 2] == 'C' || value[n + 2] == 'S' || value[n + 2] == 'T'))
            break;
        n++;
    }
    return n;
}

// "/x", "\\x" and "D:\\x" name a folder from the root; anything else is
// relative.
static int FolderIsAbsolute(const char *value)
{
    return value[0] == '/' || value[0] == '\\' || (isalpha((unsigned char)value[0]) && value[1] == ':');
}

// Stores a folder value of length characters into field; a relative one is
// made absolute from the folder the program started in, since the program
// changes into the data root before it opens anything. 0 when it would be
// longer than limit characters.
static int StoreFolder(char *field, int limit, const char *value, int length)
{
    char folder[2 * FOLDER_BYTES];
    if (length > limit)
        return 0;
    memcpy(folder, value, length);
    folder[length] = 0;
    if (length && !FolderIsAbsolute(folder)) {
        char relative[FOLDER_BYTES];
        memcpy(relative, folder, length + 1);
        if (!PlatPathJoin(folder, sizeof(folder), PlatStartDirectory(), relative))
            return 0;
    }
    if ((int)strlen(folder) > limit)
        return 0;
    memcpy(field, folder, strlen(folder) + 1);
    return 1;
}

// 1 when the refusal of the last line was said on standard error already.
static int refusalSaid;

int ParseCommandLine(const char *text)
{
    refusalSaid = 0;
    RunMode = -1;
    DataRoot[0] = TargetFolder[0] = AudioFolder[0] = 0;
    if (!text)
        return -1;
    const char *p = text;
    while (*p) {
        if (*p != '-') {
            p++;
            continue;
        }
        char option = p[1];
        if (option == 'C') {
            char mode = p[2];
            RunMode = (mode >= '0' && mode <= '5') ? mode - '0' : 0;
            p += mode ? 3 : 2;
            while (*p && *p != '-')
                p++;
        } else if (option == 'S' || option == 'T') {
            const char *value = p + 2;
            int length = ValueLength(value);
            int limit = option == 'S' ? DATA_ROOT_MAX : TARGET_FOLDER_MAX;
            if (!StoreFolder(option == 'S' ? DataRoot : TargetFolder, limit, value, length)) {
                fprintf(stderr, "tarnwick: the -%c folder is longer than %d characters%s\n", option, limit,
                        FolderIsAbsolute(value) ? "" : " (taken from the folder the program started in)");
                RunMode = -1;
                refusalSaid = 1;
                return -1;
            }
            if (option == 'S')
                memcpy(AudioFolder, DataRoot, sizeof(AudioFolder));
            p = value + length;
            if (*p)
                p++;   // the blank before the next option
        } else {
            RunMode = -1;
            return -1;
        }
    }
    strcat(AudioFolder, "\\kivo_audio\\");
    return RunMode;
}

// The platform's window events as the window messages MainWindowProc takes;
// key events pass the keyboard hook first.
static void MainWindowEvent(const PlatEvent *event)
{
    int message = 0;
    if (event->type == PLAT_EVENT_CLOSE)
        message = WM_DESTROY;
    else if (event->type == PLAT_EVENT_KEYDOWN)
        message = WM_KEYDOWN;
    else if (event->type == PLAT_EVENT_KEYUP)
        message = WM_KEYUP;
    else
        return;
    if (message != WM_DESTROY && KeyboardHookFilter(message, event->key, event->mods))
        return;
    MainWindowProc(message, event->key, event->mods);
}

int CreateMainWindow(void)
{
    if (!PlatWindowCreate("Tarnwick", 640, 480, MainWindowEvent))
        return 0;
    MainWindow = 1;
    return 1;
}

int MainWindowProc(int message, int wParam, int)
{
    if (MoviePlaying) {
        if (message == WM_DESTROY)
            PlatExit(0);
        if (message == WM_KEYDOWN && (wParam == 13 || wParam == 27 || wParam == 32)) {
            MovieSkipped = 1;
            CutsceneStop();
        }
        return 0;
    }
    if (message == WM_DESTROY)
        RequestQuit();
    return 0;
}

int GetWindowsVersion(void)
{
    struct utsname name;
    if (uname(&name) != 0)
        return 0;
    DebugPrintf("%s %s (%s)\n", name.sysname, name.release, name.machine);
    return 1;
}

int KeyboardHookProc(int, int virtualKey, int)
{
    return virtualKey == VK_MENU || virtualKey == VK_TAB || virtualKey == VK_F4;
}

int LowLevelKeyboardHookProc(int code, int, const KeyHookEvent *event)
{
    if (code != HC_ACTION || !event)
        return 0;
    if (event->vkCode == VK_ESCAPE && event->ctrlHeld)
        return 1;
    return (event->flags & LLKHF_ALTDOWN) != 0;
}

static int VirtualKeyOf(int key)
{
    switch (key) {
    case PLAT_KEY_ALT: return VK_MENU;
    case PLAT_KEY_TAB: return VK_TAB;
    case PLAT_KEY_ESCAPE: return VK_ESCAPE;
    case PLAT_KEY_F1 + 3: return VK_F4;
    default: return key;
    }
}

int KeyboardHookFilter(int message, int key, int mods)
{
    int vk = VirtualKeyOf(key);
    if (hookKind == 1) {
        KeyHookEvent event = {vk, (mods & PLAT_MOD_ALT) ? LLKHF_ALTDOWN : 0, (mods & PLAT_MOD_CTRL) != 0};
        return LowLevelKeyboardHookProc(HC_ACTION, message, &event);
    }
    if (hookKind == 2)
        return KeyboardHookProc(HC_ACTION, vk, 0);
    return 0;
}

int WinMain(const char *commandLine)
{
    DebugPrintf("Command line: %s\n", commandLine ? commandLine : "");
    if (ParseCommandLine(commandLine) == -1) {
        if (!refusalSaid)
            fprintf(stderr, "tarnwick: usage: tarnwick -S<data root> -T<folder of generated files> -C<run mode: 0 ask, "
                            "1 build the texture dictionaries, 2 play, 3-5 set up controllers and video>\n");
        return EXIT_COMMAND_LINE;
    }
    char why[160];
    if (ReadChallengeSetting(why, sizeof(why)) == -1) {
        fprintf(stderr, "tarnwick: TARNWICK_CHALLENGE=%s: %s\n", PlatSetting("CHALLENGE"), why);
        return EXIT_START_UP;
    }
    if (ReadSeasonSetting(why, sizeof(why)) == -1) {
        fprintf(stderr, "tarnwick: TARNWICK_SEASON=%s: %s\n", PlatSetting("SEASON"), why);
        return EXIT_START_UP;
    }
    if (DataRoot[0] && !PlatSetCurrentDirectory(DataRoot)) {
        fprintf(stderr, "tarnwick: the data folder \"%s\" %s\n", DataRoot,
                PlatFileExists(DataRoot) ? "cannot be entered" : "does not exist");
        return EXIT_NO_DATA;
    }
    if (!CreateMainWindow()) {
        fprintf(stderr, "tarnwick: the game could not start: %s\n", PlatLastError());
        return EXIT_START_UP;
    }
    SoundInit(MainWindow, 0);
    hookKind = GetWindowsVersion() == 1 ? 1 : 2;
    int status = GameMain();
    PlatWindowDestroy();
    PlatShutdown();
    return status;
}
