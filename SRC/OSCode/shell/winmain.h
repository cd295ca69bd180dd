// winmain.h -- program entry: the command line, the main window and its
// message handling and the keyboard hooks.
#ifndef WINMAIN_H
#define WINMAIN_H

#include <stdint.h>

enum { DATA_ROOT_MAX = 115, TARGET_FOLDER_MAX = 127 };
enum { EXIT_COMMAND_LINE = 123 };

// Messages the window procedure handles.
enum { WM_DESTROY = 0x0002, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101 };

// The whole program: returns the exit status.
int WinMain(const char *commandLine);
// Fills RunMode and the folders; returns RunMode, or -1 when the line is refused.
int ParseCommandLine(const char *text);
int CreateMainWindow(void);
int MainWindowProc(int message, int wParam, int lParam);
int GetWindowsVersion(void);

// The keyboard hooks, as decisions over the game's key events: 1 swallows the key.
struct KeyHookEvent {
    int vkCode;
    int flags;        // 0x20: Alt was down
    int ctrlHeld;
};
enum { VK_TAB = 0x09, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_F4 = 0x73, LLKHF_ALTDOWN = 0x20, HC_ACTION = 0 };
int KeyboardHookProc(int code, int virtualKey, int keyData);
int LowLevelKeyboardHookProc(int code, int message, const KeyHookEvent *event);
// Runs the installed hook over one key event of the pump; 1 when it is swallowed.
int KeyboardHookFilter(int message, int key, int mods);

#endif
