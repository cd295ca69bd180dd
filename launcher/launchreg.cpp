// launchreg.cpp -- the launcher's settings helpers over the platform's
// settings store, and the start of programs from a command line.
#include "launchreg.h"

#include "plat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

enum { COMMAND_BYTES = 2048, PROGRAM_PATH_BYTES = 1024, COMMAND_ARGS_MAX = 48 };

// ---------------------------------------------------------------------------
// Settings

static const char *RootName(int root)
{
    if (root == ROOT_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (root == ROOT_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    return nullptr;
}

// "ROOT\path" without trailing backslashes: the store compares key names
// whole, so "...\tarnwick\" must name the same key as "...\Tarnwick".
static int KeyPath(const char *path, int root, char *out, int size)
{
    const char *rootName = RootName(root);
    if (!rootName || !path)
        return 0;
    int n = snprintf(out, size, "%s\\%s", rootName, path);
    if (n < 0 || n >= size)
        return 0;
    while (n > 0 && out[n - 1] == '\\')
        out[--n] = 0;
    return 1;
}

int OpenKey(const char *path, int root, LaunchKey *key)
{
    key->open = 0;
    if (!KeyPath(path, root, key->path, sizeof(key->path)) || !PlatRegKeyExists(key->path))
        return RESULT_NOT_FOUND;
    key->open = 1;
    return RESULT_OK;
}

int CreateKey(const char *path, int root)
{
    char full[KEY_PATH_BYTES];
    if (!KeyPath(path, root, full, sizeof(full)))
        return RESULT_INVALID_HANDLE;
    return PlatRegCreateKey(full) ? RESULT_OK : RESULT_WRITE_FAULT;
}

int WriteValueEx(const LaunchKey *key, const char *name, int type, const char *value)
{
    if (type != VALUE_SZ && type != VALUE_DWORD)
        return 0;
    if (!key || !key->open || !name || !value)
        return RESULT_INVALID_HANDLE;
    int ok = type == VALUE_SZ ? PlatRegWriteString(key->path, name, value)
                              : PlatRegWriteDword(key->path, name, (unsigned)strtol(value, nullptr, 10));
    return ok ? RESULT_OK : RESULT_WRITE_FAULT;
}

int ReadValueEx(const LaunchKey *key, const char *name, char *value, int size)
{
    if (size > 0)
        value[0] = 0;
    if (!key || !key->open || !name)
        return RESULT_INVALID_HANDLE;
    char text[VALUE_TEXT_BYTES];
    unsigned number = 0;
    int type = PlatRegRead(key->path, name, text, sizeof(text), &number);
    if (type == PLAT_REG_NONE)
        return RESULT_NOT_FOUND;
    if (type == PLAT_REG_DWORD) {
        snprintf(value, size, "%d", (int)number);
        return RESULT_OK;
    }
    if (type != PLAT_REG_SZ)
        return -1;
    // the whole text: a string stored without its terminating NUL keeps its
    // last character, and an empty one reads as empty
    snprintf(value, size, "%s", text);
    return RESULT_OK;
}

void SetMachineValue(const char *path, const char *name, const char *value, int type)
{
    LaunchKey key;
    if (OpenKey(path, ROOT_LOCAL_MACHINE, &key) != RESULT_OK)
        return;   // the key is opened, never made: nothing is written
    WriteValueEx(&key, name, type, value);
}

const char *QueryKeyValue(const char *path, const char *name, int root)
{
    static char value[VALUE_TEXT_BYTES];
    value[0] = 0;
    LaunchKey key;
    if (OpenKey(path, root, &key) == RESULT_OK)
        ReadValueEx(&key, name, value, sizeof(value));
    return value;
}

// ---------------------------------------------------------------------------
// Starting programs

static int EndsWithExe(const char *word, int length)
{
    return length >= 4 && strncasecmp(word + length - 4, ".exe", 4) == 0;
}

// The executable a program word names, into out: the word as given, then
// without ".exe" (programs here have no extension), and for the game its
// copy next to the launcher (the build puts them side by side).
static int FindProgram(const char *word, char *out, int size)
{
    int length = (int)strlen(word);
    char candidate[PROGRAM_PATH_BYTES];
    if (length >= (int)sizeof(candidate))
        return 0;
    memcpy(candidate, word, length + 1);
    if (PlatResolvePath(candidate, out, size) == 1 && PlatProgramExists(out))
        return 1;
    if (EndsWithExe(word, length)) {
        candidate[length - 4] = 0;
        if (PlatResolvePath(candidate, out, size) == 1 && PlatProgramExists(out))
            return 1;
    }
    const char *name = candidate;
    for (const char *s = candidate; *s; s++)
        if (*s == '\\' || *s == '/')
            name = s + 1;
    if (strcasecmp(name, "tarnwick") == 0) {
        int n = snprintf(out, size, "%s/tarnwick", PlatProgramFolder());
        if (n > 0 && n < size && PlatProgramExists(out))
            return 1;
    }
    return 0;
}

// Splits text at every blank into args; the last one keeps the rest when
// there are more pieces than room. Returns the count.
static int SplitAtBlanks(char *text, const char **args, int max)
{
    if (!text[0])
        return 0;
    int count = 0;
    args[count++] = text;
    for (char *s = text; *s && count < max; s++) {
        if (*s == ' ') {
            *s = 0;
            args[count++] = s + 1;
        }
    }
    return count;
}

// "notepad.exe FILE": the file with the desktop's opener.
static int OpenWithViewer(const char *file)
{
    const char *viewer = PlatSetting("VIEWER");
    if (!viewer)
        viewer = "xdg-open";
    char resolved[PROGRAM_PATH_BYTES];
    if (!file[0])
        return PlatProcessStart(viewer, nullptr, 0, 1) != 0;
    if (PlatResolvePath(file, resolved, sizeof(resolved)) < 0)
        return 0;
    const char *args[1] = {resolved};
    return PlatProcessStart(viewer, args, 1, 1) != 0;
}

int RunCommandLine(const char *commandLine)
{
    if (!commandLine)
        return 0;
    int length = (int)strlen(commandLine);
    if (length == 0 || length >= COMMAND_BYTES)
        return 0;
    if (strncasecmp(commandLine, "notepad.exe", 11) == 0 && (commandLine[11] == ' ' || commandLine[11] == 0))
        return OpenWithViewer(commandLine[11] ? commandLine + 12 : "");
    // the program is the first prefix ending at a blank (or the end) that
    // names one, so folders with blanks need no quotes
    char word[COMMAND_BYTES];
    char program[PROGRAM_PATH_BYTES];
    for (int end = 1; end <= length; end++) {
        if (commandLine[end] != ' ' && commandLine[end] != 0)
            continue;
        memcpy(word, commandLine, end);
        word[end] = 0;
        if (!FindProgram(word, program, sizeof(program)))
            continue;
        char rest[COMMAND_BYTES];
        snprintf(rest, sizeof(rest), "%s", end < length ? commandLine + end + 1 : "");
        const char *args[COMMAND_ARGS_MAX];
        int count = SplitAtBlanks(rest, args, COMMAND_ARGS_MAX);
        return PlatProcessStart(program, args, count, 0) != 0;
    }
    fprintf(stderr, "launch: no program in \"%s\"\n", commandLine);
    return 0;
}
