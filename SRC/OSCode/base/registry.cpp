// registry.cpp -- the game's reader of the settings store the launcher writes.
#include "registry.h"

#include "plat.h"

#include <stdio.h>
#include <string.h>

// Looks up launcher settings under a path built from root, base key and sub key, all kept in
// static state. RegSetBaseKey comes first, then RegOpenSubKey, then the reads, which give their
// default while nothing is open. Text is returned in one shared buffer, so the next string read
// overwrites it.
char RegistryValueBuffer[REGISTRY_VALUE_BYTES];

static char regRoot[64] = HKEY_LOCAL_MACHINE;
static char regBase[512];
static char regSubPath[1200];
static int regSubOpen;

void RegSetBaseKey(const char *baseKey, const char *root)
{
    snprintf(regBase, sizeof(regBase), "%s", baseKey ? baseKey : "");
    // RegGetString passes regRoot itself, and snprintf must not copy a buffer onto itself.
    if (root != regRoot)
        snprintf(regRoot, sizeof(regRoot), "%s", root ? root : HKEY_LOCAL_MACHINE);
}

int RegOpenSubKey(const char *subKey)
{
    RegCloseKeys();
    // the base key is made when it is missing, so the launcher and the game
    // find it; a missing sub key leaves nothing open
    char basePath[sizeof(regSubPath)];
    int b = snprintf(basePath, sizeof(basePath), "%s\\%s", regRoot, regBase);
    // A path that was cut short or an empty base key is never created.
    if (b > 0 && b < (int)sizeof(basePath) && regBase[0] && !PlatRegKeyExists(basePath))
        PlatRegCreateKey(basePath);
    int n = snprintf(regSubPath, sizeof(regSubPath), "%s\\%s\\%s", regRoot, regBase, subKey);
    // A length at or past the buffer size means the path was cut, which would name another key.
    if (n < 0 || n >= (int)sizeof(regSubPath) || !PlatRegKeyExists(regSubPath))
        return 0;
    regSubOpen = 1;
    return 1;
}

const char *RegReadString(const char *valueName, const char *defaultText)
{
    if (!regSubOpen)
        return defaultText;
    if (PlatRegRead(regSubPath, valueName, RegistryValueBuffer, sizeof(RegistryValueBuffer), nullptr) != PLAT_REG_SZ)
        return defaultText;
    return RegistryValueBuffer;
}

uint32_t RegReadDword(const char *valueName, uint32_t defaultValue)
{
    unsigned value = 0;
    if (!regSubOpen || PlatRegRead(regSubPath, valueName, nullptr, 0, &value) != PLAT_REG_DWORD)
        return defaultValue;
    return value;
}

void RegCloseKeys(void)
{
    regSubOpen = 0;
}

// A failed open needs no check, since RegReadString then returns the default. The base key and
// root stay set, so RegGetString uses the root of the last call.
static const char *ReadOnce(const char *root, const char *baseKey, const char *subKey, const char *valueName)
{
    RegSetBaseKey(baseKey, root);
    RegOpenSubKey(subKey);
    const char *text = RegReadString(valueName, "c:\\kivo");
    RegCloseKeys();
    return text;
}

const char *RegGetMachineString(const char *baseKey, const char *subKey, const char *valueName)
{
    return ReadOnce(HKEY_LOCAL_MACHINE, baseKey, subKey, valueName);
}

const char *RegGetString(const char *baseKey, const char *subKey, const char *valueName)
{
    return ReadOnce(regRoot, baseKey, subKey, valueName);
}
