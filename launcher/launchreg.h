// launchreg.h -- the launcher's helpers: settings under the two roots of the
// settings store (the file the game reads), and starting a program from a
// Windows-style command line. Results follow the settings API: 0 success,
// else an error code.
#ifndef LAUNCHREG_H
#define LAUNCHREG_H

enum { ROOT_CURRENT_USER = 1, ROOT_LOCAL_MACHINE = 2 };
enum { VALUE_SZ = 1, VALUE_DWORD = 4 };
enum { RESULT_OK = 0, RESULT_NOT_FOUND = 2, RESULT_INVALID_HANDLE = 6, RESULT_WRITE_FAULT = 29 };
enum { KEY_PATH_BYTES = 512, VALUE_TEXT_BYTES = 1024 };

// The game's key and the user's language key.
#define GAME_KEY "SOFTWARE\\Halvard\\Tarnwick"
#define INTERNATIONAL_KEY "Control Panel\\International"

// An open key: its full path in the store ("HKEY_LOCAL_MACHINE\...").
struct LaunchKey {
    char path[KEY_PATH_BYTES];
    int open;
};

// Starts the program a command line names and returns at once: non-zero
// when it was started. The program is the shortest blank-separated prefix
// that names one (as given, then without ".exe"; the game also next to the
// launcher); the rest goes to it split at single blanks, so a program that
// joins its arguments with blanks sees the line exactly. "notepad.exe FILE"
// opens the file with the desktop's opener (TARNWICK_VIEWER in tests).
int RunCommandLine(const char *commandLine);
// Creates the key when missing. 0 or an error code.
int CreateKey(const char *path, int root);
// Writes a value under ROOT_LOCAL_MACHINE when the key exists; else nothing.
void SetMachineValue(const char *path, const char *name, const char *value, int type);
// The value as text (a number as decimal text), "" when it cannot be read.
// The text lives in a buffer that the next call overwrites.
const char *QueryKeyValue(const char *path, const char *name, int root);
// type VALUE_SZ or VALUE_DWORD (value as decimal text); another type writes
// nothing and gives 0.
int WriteValueEx(const LaunchKey *key, const char *name, int type, const char *value);
// Reads a value into value (size bytes): the result code, or -1 for a type
// other than VALUE_SZ and VALUE_DWORD.
int ReadValueEx(const LaunchKey *key, const char *name, char *value, int size);

// Opens root\path into key (trailing backslashes do not count). 0 or RESULT_NOT_FOUND.
int OpenKey(const char *path, int root, LaunchKey *key);

#endif
