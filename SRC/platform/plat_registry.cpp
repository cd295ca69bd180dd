// plat_registry.cpp -- the settings store: a small .reg-style text file.
// Every read loads the file afresh and every write rewrites it whole; the
// store in memory holds each key once and each of its values once.
#include "plat_registry.h"
#include "plat_files.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

enum { REG_NAME_BYTES = 256 };

struct RegValue {
    char key[REG_NAME_BYTES];   // empty name: the key itself (a key with no values)
    char name[REG_NAME_BYTES];
    int type;
    char text[PLAT_REG_LINE_MAX + 1];
    unsigned dword;
};

static RegValue *regValues;   // grows as the file needs: no entry is dropped
static int regCount, regCapacity;
static int regIncomplete;     // the last load could not keep every entry: no writes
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
        PlatPathJoin(regPath, sizeof(regPath), config, "tarnwick/registry.reg");
    else
        PlatPathJoin(regPath, sizeof(regPath), getenv("HOME") ? getenv("HOME") : ".", ".config/tarnwick/registry.reg");
    return regPath;
}

static RegValue *RegFind(const char *key, const char *name)
{
    for (int i = 0; i < regCount; i++)
        if (strcasecmp(regValues[i].key, key) == 0 && strcasecmp(regValues[i].name, name) == 0)
            return &regValues[i];
    return nullptr;
}

// The entry for key and name, made (empty) when missing; an empty name is the
// key itself. Null when the names do not fit or memory is short.
static RegValue *RegEntry(const char *key, const char *name)
{
    if (strlen(key) >= REG_NAME_BYTES || strlen(name) >= REG_NAME_BYTES)
        return nullptr;
    RegValue *v = RegFind(key, name);
    if (v)
        return v;
    if (regCount == regCapacity) {
        int capacity = regCapacity ? 2 * regCapacity : 64;
        RegValue *grown = (RegValue *)realloc(regValues, (size_t)capacity * sizeof(RegValue));
        if (!grown)
            return nullptr;
        regValues = grown;
        regCapacity = capacity;
    }
    v = &regValues[regCount++];
    memset(v, 0, sizeof(*v));
    strcpy(v->key, key);
    strcpy(v->name, name);
    return v;
}

// Reads a quoted text starting after its opening quote; returns the character
// after the closing quote, or null when the quote is not closed or the text
// does not fit.
static const char *ReadQuoted(const char *s, char *out, int size)
{
    int n = 0;
    while (*s && *s != '"') {
        char c = *s++;
        if (c == '\\') {
            if (!*s)
                return nullptr;
            c = *s++;
        }
        if (n >= size - 1)
            return nullptr;
        out[n++] = c;
    }
    out[n] = 0;
    return *s == '"' ? s + 1 : nullptr;
}

static int OnlyBlanks(const char *s)
{
    while (*s == ' ' || *s == '\t')
        s++;
    return *s == 0;
}

// Parses one value line into name, type, text and dword. 0 when malformed.
static int ParseValueLine(const char *line, RegValue *v)
{
    const char *s = ReadQuoted(line + 1, v->name, sizeof(v->name));
    if (!s || !v->name[0] || *s++ != '=')
        return 0;
    if (*s == '"') {
        s = ReadQuoted(s + 1, v->text, sizeof(v->text));
        v->type = PLAT_REG_SZ;
        return s && OnlyBlanks(s);
    }
    if (strncmp(s, "dword:", 6) != 0)
        return 0;
    s += 6;
    int digits = 0;
    unsigned value = 0;
    for (; isxdigit((unsigned char)*s) && digits < 9; s++, digits++)
        value = value * 16 + (unsigned)(isdigit((unsigned char)*s) ? *s - '0' : tolower((unsigned char)*s) - 'a' + 10);
    v->dword = value;
    v->type = PLAT_REG_DWORD;
    return digits >= 1 && digits <= 8 && OnlyBlanks(s);
}

static void Skipped(int number, const char *why)
{
    fprintf(stderr, "platform: settings store %s, line %d %s: skipped\n", regPath, number, why);
}

// Reads one line of at most PLAT_REG_LINE_MAX characters (its line end and a
// carriage return before it dropped) into line (PLAT_REG_LINE_MAX + 2 bytes).
// Returns 0 at the end of the file, -1 for a longer line (read to its end and
// dropped whole), else 1.
static int ReadLine(FILE *f, char *line)
{
    int c, n = 0, tooLong = 0;
    while ((c = getc(f)) != EOF && c != '\n') {
        if (n <= PLAT_REG_LINE_MAX)
            line[n++] = (char)c;
        else
            tooLong = 1;
    }
    line[n] = 0;
    if (c == EOF && n == 0)
        return 0;
    if (n > 0 && line[n - 1] == '\r')
        line[--n] = 0;
    return tooLong || n > PLAT_REG_LINE_MAX ? -1 : 1;
}

static void RegLoad(void)
{
    regCount = 0;
    regIncomplete = 0;
    FILE *f = fopen(PlatRegistryPath(), "r");
    if (!f)
        return;
    static char line[PLAT_REG_LINE_MAX + 2];
    char key[REG_NAME_BYTES] = "";
    int number = 0, got;
    while ((got = ReadLine(f, line)) != 0) {
        number++;
        if (got < 0) {
            Skipped(number, "is longer than the store allows");
            continue;
        }
        if (line[0] == '[') {
            // a section names a key; the same key again adds to the first
            char *end = strrchr(line, ']');
            key[0] = 0;
            if (!end || !OnlyBlanks(end + 1) || end == line + 1 || end - line - 1 >= REG_NAME_BYTES) {
                Skipped(number, "names no usable key (its values are skipped too)");
                continue;
            }
            memcpy(key, line + 1, end - line - 1);
            key[end - line - 1] = 0;
            if (!RegEntry(key, "")) {
                regIncomplete = 1;
                break;
            }
            continue;
        }
        if (line[0] != '"')
            continue;   // the header line, blank lines, comments
        if (!key[0])
            continue;   // values of a skipped key
        RegValue parsed;
        memset(&parsed, 0, sizeof(parsed));
        if (!ParseValueLine(line, &parsed)) {
            Skipped(number, "is malformed");
            continue;
        }
        // a value given again replaces the earlier one, as an import would
        RegValue *v = RegEntry(key, parsed.name);
        if (!v) {
            regIncomplete = 1;
            break;
        }
        v->type = parsed.type;
        v->dword = parsed.dword;
        memcpy(v->text, parsed.text, sizeof(v->text));
    }
    fclose(f);
    if (regIncomplete)
        fprintf(stderr, "platform: settings store %s could not be read whole: it will not be written\n", regPath);
}

// Text that grows as it is written.
struct RegText {
    char *bytes;
    size_t length, capacity;
    int failed;
};

static void Put(RegText *t, const char *s, size_t n)
{
    if (t->failed)
        return;
    if (t->length + n + 1 > t->capacity) {
        size_t capacity = t->capacity ? t->capacity : 4096;
        while (t->length + n + 1 > capacity)
            capacity *= 2;
        char *grown = (char *)realloc(t->bytes, capacity);
        if (!grown) {
            t->failed = 1;
            return;
        }
        t->bytes = grown;
        t->capacity = capacity;
    }
    memcpy(t->bytes + t->length, s, n);
    t->length += n;
    t->bytes[t->length] = 0;
}

static void PutText(RegText *t, const char *s) { Put(t, s, strlen(s)); }

static void PutQuoted(RegText *t, const char *s)
{
    PutText(t, "\"");
    for (; *s; s++) {
        if (*s == '"' || *s == '\\')
            PutText(t, "\\");
        Put(t, s, 1);
    }
    PutText(t, "\"");
}

// The length of a text once quoted.
static size_t QuotedLength(const char *s)
{
    size_t n = 2;
    for (; *s; s++)
        n += (*s == '"' || *s == '\\') ? 2 : 1;
    return n;
}

static int RegSave(void)
{
    if (regIncomplete)
        return 0;
    const char *path = PlatRegistryPath();
    char folder[sizeof(regPath)];
    snprintf(folder, sizeof(folder), "%s", path);
    char *slash = strrchr(folder, '/');
    if (slash && slash != folder) {
        *slash = 0;
        PlatMakeDirectory(folder);
    }
    RegText t = {nullptr, 0, 0, 0};
    PutText(&t, "Windows Registry Editor Version 5.00\n");
    for (int i = 0; i < regCount; i++) {
        if (regValues[i].name[0])
            continue;
        PutText(&t, "\n[");
        PutText(&t, regValues[i].key);
        PutText(&t, "]\n");
        for (int j = 0; j < regCount; j++) {
            const RegValue *v = &regValues[j];
            if (!v->name[0] || strcasecmp(v->key, regValues[i].key) != 0)
                continue;
            PutQuoted(&t, v->name);
            PutText(&t, "=");
            if (v->type == PLAT_REG_DWORD) {
                char number[24];
                snprintf(number, sizeof(number), "dword:%08x", v->dword);
                PutText(&t, number);
            } else {
                PutQuoted(&t, v->text);
            }
            PutText(&t, "\n");
        }
    }
    int ok = !t.failed && PlatFileWriteWhole(path, t.bytes, (long)t.length);
    free(t.bytes);
    return ok;
}

int PlatRegKeyExists(const char *key)
{
    RegLoad();
    return RegFind(key, "") != nullptr;
}

// A key or value name the file can hold: not empty, short enough, with no
// line breaks.
static int NameStorable(const char *name)
{
    return name && name[0] && strlen(name) < REG_NAME_BYTES && !strpbrk(name, "\r\n");
}

int PlatRegCreateKey(const char *key)
{
    if (!NameStorable(key))
        return 0;
    RegLoad();
    if (RegFind(key, ""))
        return 1;
    return RegEntry(key, "") && RegSave();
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

// The value's entry ready to be set; null when the value cannot be stored
// (its line would be longer than the store reads back, or it holds a line
// break).
static RegValue *RegPrepare(const char *key, const char *name, const char *text)
{
    if (!NameStorable(key) || !NameStorable(name))
        return nullptr;
    if (text && (strpbrk(text, "\r\n") || QuotedLength(name) + 1 + QuotedLength(text) > PLAT_REG_LINE_MAX))
        return nullptr;
    RegLoad();
    if (regIncomplete || !RegEntry(key, ""))
        return nullptr;
    return RegEntry(key, name);
}

int PlatRegWriteString(const char *key, const char *name, const char *text)
{
    RegValue *v = text ? RegPrepare(key, name, text) : nullptr;
    if (!v)
        return 0;
    v->type = PLAT_REG_SZ;
    snprintf(v->text, sizeof(v->text), "%s", text);
    return RegSave();
}

int PlatRegWriteDword(const char *key, const char *name, unsigned value)
{
    RegValue *v = RegPrepare(key, name, nullptr);
    if (!v)
        return 0;
    v->type = PLAT_REG_DWORD;
    v->dword = value;
    return RegSave();
}
