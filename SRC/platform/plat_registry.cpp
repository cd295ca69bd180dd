// plat_registry.cpp -- the settings store: a small .reg-style text file.
#include "plat_registry.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

enum { REG_MAX_VALUES = 256, REG_NAME_BYTES = 256, REG_TEXT_BYTES = 1024 };

struct RegValue {
    char key[REG_NAME_BYTES];   // empty name: the key itself (a key with no values)
    char name[REG_NAME_BYTES];
    int type;
    char text[REG_TEXT_BYTES];
    unsigned dword;
};

static RegValue regValues[REG_MAX_VALUES];
static int regCount;
static char regPath[1024];

const char *PlatRegistryPath(void)
{
    const char *env = getenv("TARNWICK_REGISTRY");
    if (env && env[0]) {
        snprintf(regPath, sizeof(regPath), "%s", env);
        return regPath;
    }
    const char *config = getenv("XDG_CONFIG_HOME");
    if (config && config[0])
        snprintf(regPath, sizeof(regPath), "%s/tarnwick/registry.reg", config);
    else
        snprintf(regPath, sizeof(regPath), "%s/.config/tarnwick/registry.reg", getenv("HOME") ? getenv("HOME") : ".");
    return regPath;
}

// Copies a quoted string starting after the opening quote; returns the char after the closing quote.
static const char *ReadQuoted(const char *s, char *out, int size)
{
    int n = 0;
    while (*s && *s != '"') {
        char c = *s++;
        if (c == '\\' && *s)
            c = *s++;
        if (n < size - 1)
            out[n++] = c;
    }
    out[n] = 0;
    return *s == '"' ? s + 1 : s;
}

static void RegLoad(void)
{
    regCount = 0;
    FILE *f = fopen(PlatRegistryPath(), "r");
    if (!f)
        return;
    char line[2 * REG_TEXT_BYTES];
    char key[REG_NAME_BYTES] = "";
    while (fgets(line, sizeof(line), f)) {
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '[') {
            char *end = strrchr(line, ']');
            if (!end)
                continue;
            *end = 0;
            size_t keyLength = strlen(line + 1);
            key[0] = 0;
            if (keyLength >= sizeof(key))
                continue;
            memcpy(key, line + 1, keyLength + 1);
            if (regCount < REG_MAX_VALUES) {
                RegValue *v = &regValues[regCount++];
                memset(v, 0, sizeof(*v));
                snprintf(v->key, sizeof(v->key), "%s", key);
            }
            continue;
        }
        if (line[0] != '"' || !key[0] || regCount >= REG_MAX_VALUES)
            continue;
        RegValue *v = &regValues[regCount];
        memset(v, 0, sizeof(*v));
        snprintf(v->key, sizeof(v->key), "%s", key);
        const char *s = ReadQuoted(line + 1, v->name, sizeof(v->name));
        if (*s++ != '=' || !v->name[0])
            continue;
        if (*s == '"') {
            ReadQuoted(s + 1, v->text, sizeof(v->text));
            v->type = PLAT_REG_SZ;
        } else if (strncmp(s, "dword:", 6) == 0) {
            v->dword = (unsigned)strtoul(s + 6, nullptr, 16);
            v->type = PLAT_REG_DWORD;
        } else {
            continue;
        }
        regCount++;
    }
    fclose(f);
}

static void WriteQuoted(FILE *f, const char *s)
{
    fputc('"', f);
    for (; *s; s++) {
        if (*s == '"' || *s == '\\')
            fputc('\\', f);
        fputc(*s, f);
    }
    fputc('"', f);
}

static int RegSave(void)
{
    const char *path = PlatRegistryPath();
    char folder[1024];
    snprintf(folder, sizeof(folder), "%s", path);
    for (char *s = folder + 1; *s; s++) {
        if (*s == '/') {
            *s = 0;
            mkdir(folder, 0755);
            *s = '/';
        }
    }
    char temp[1100];
    snprintf(temp, sizeof(temp), "%s.tmp", path);
    FILE *f = fopen(temp, "w");
    if (!f)
        return 0;
    fputs("Windows Registry Editor Version 5.00\n", f);
    for (int i = 0; i < regCount; i++) {
        if (regValues[i].name[0])
            continue;
        fprintf(f, "\n[%s]\n", regValues[i].key);
        for (int j = 0; j < regCount; j++) {
            RegValue *v = &regValues[j];
            if (!v->name[0] || strcasecmp(v->key, regValues[i].key) != 0)
                continue;
            WriteQuoted(f, v->name);
            fputc('=', f);
            if (v->type == PLAT_REG_DWORD)
                fprintf(f, "dword:%08x\n", v->dword);
            else {
                WriteQuoted(f, v->text);
                fputc('\n', f);
            }
        }
    }
    int ok = fclose(f) == 0;
    return ok && rename(temp, path) == 0;
}

static RegValue *RegFind(const char *key, const char *name)
{
    for (int i = 0; i < regCount; i++)
        if (strcasecmp(regValues[i].key, key) == 0 && strcasecmp(regValues[i].name, name) == 0)
            return &regValues[i];
    return nullptr;
}

int PlatRegKeyExists(const char *key)
{
    RegLoad();
    return RegFind(key, "") != nullptr;
}

static RegValue *RegAdd(const char *key, const char *name)
{
    if (regCount >= REG_MAX_VALUES || strlen(key) >= REG_NAME_BYTES || strlen(name) >= REG_NAME_BYTES)
        return nullptr;
    RegValue *v = &regValues[regCount++];
    memset(v, 0, sizeof(*v));
    strcpy(v->key, key);
    strcpy(v->name, name);
    return v;
}

int PlatRegCreateKey(const char *key)
{
    RegLoad();
    if (RegFind(key, ""))
        return 1;
    return RegAdd(key, "") && RegSave();
}

int PlatRegRead(const char *key, const char *name, char *text, int size, unsigned *dword)
{
    RegLoad();
    RegValue *v = name[0] ? RegFind(key, name) : nullptr;
    if (!v)
        return PLAT_REG_NONE;
    if (v->type == PLAT_REG_SZ && text && size > 0)
        snprintf(text, size, "%s", v->text);
    if (v->type == PLAT_REG_DWORD && dword)
        *dword = v->dword;
    return v->type;
}

static RegValue *RegPrepare(const char *key, const char *name)
{
    RegLoad();
    if (!name[0] || strlen(name) >= REG_NAME_BYTES)
        return nullptr;
    if (!RegFind(key, "") && !RegAdd(key, ""))
        return nullptr;
    RegValue *v = RegFind(key, name);
    return v ? v : RegAdd(key, name);
}

int PlatRegWriteString(const char *key, const char *name, const char *text)
{
    RegValue *v = RegPrepare(key, name);
    if (!v || strlen(text) >= REG_TEXT_BYTES)
        return 0;
    v->type = PLAT_REG_SZ;
    strcpy(v->text, text);
    return RegSave();
}

int PlatRegWriteDword(const char *key, const char *name, unsigned value)
{
    RegValue *v = RegPrepare(key, name);
    if (!v)
        return 0;
    v->type = PLAT_REG_DWORD;
    v->dword = value;
    return RegSave();
}
