// registry.h -- reading the launcher's settings from the settings store.
#ifndef REGISTRY_H
#define REGISTRY_H

#include <stdint.h>

enum { REGISTRY_VALUE_BYTES = 4096 };

#define HKEY_LOCAL_MACHINE "HKEY_LOCAL_MACHINE"
#define GAME_REGISTRY_BASE "SOFTWARE\\Halvard"
#define GAME_REGISTRY_SUB "Tarnwick"

extern char RegistryValueBuffer[REGISTRY_VALUE_BYTES];

void RegSetBaseKey(const char *baseKey, const char *root);
int RegOpenSubKey(const char *subKey);
const char *RegReadString(const char *valueName, const char *defaultText);
uint32_t RegReadDword(const char *valueName, uint32_t defaultValue);
void RegCloseKeys(void);
// The value's text, or "c:\\kivo" when the key or value is missing or not a string.
const char *RegGetMachineString(const char *baseKey, const char *subKey, const char *valueName);
const char *RegGetString(const char *baseKey, const char *subKey, const char *valueName);

#endif
