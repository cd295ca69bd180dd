// plat_registry.cpp -- the settings store: a small .reg-style text file.
// The file is read once and read again only when it changed on disk (its
// identity, size or times differ, or it was changed so shortly before it was
// read that its times cannot tell); a write rewrites it whole. The store in
// memory holds each key once and each of its values once, found through a
// hash table, so reading takes time in proportion to the file. Lines it does
// not understand are kept, byte for byte, and written back where they stood
// among the keys.
#include "plat_registry.h"
#include "plat_files.h"

#include <ctype.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>

enum {
    REG_NAME_BYTES = 256,
    REG_FILE_MAX = 64 << 20,   // a larger store is not read (nor written)
    REG_RACY_MS = 100,         // a file changed this recently may change again unseen
};

// A key (empty name) or one of its values. Values of a key, and the lines
// kept in a key's sections, are lists in file order.
struct RegValue {
    char *key;        // a key's name; null for a value (its key is keyIndex)
    char *name;       // a value's name; "" for a key
    char *text;
    int type;
    unsigned dword;
    int keyIndex;
    int next;                    // a value: the next of its key
    int firstValue, lastValue;   // a key
    int firstKept, lastKept;     // a key: lines kept in its sections
};

// A line kept as it stood: its bytes in regFile (without the line end).
struct RegKept {
    long start, length;
    int next;
};

static RegValue *regValues;   // grows as the file needs: no entry is dropped
static int regCount, regCapacity;
static RegKept *regKept;
static int regKeptCount, regKeptCapacity;
static int regTopFirst = -1, regTopLast = -1;   // kept lines before any key
static int *regHash;          // entry index + 1 per slot; 0 empty
static int regHashSize;
static unsigned char *regFile;
static int regIncomplete;     // the last load could not keep every entry: no writes
static int regReplace;        // the file was too large to read: a write keeps it aside
static char regPath[1024];

// What the file was when it was last read or written.
static int regLoaded, regRacy;
static char regLoadedPath[sizeof(regPath)];
static struct stat regLoadedStat;
static int regLoadedError;   // 0 when the file was there, else why stat failed
static int regReads;
static char regLastFailure[sizeof(regPath) + 160];   // the last failed write's line
static long regProbes;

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

int PlatRegistryReads(void) { return regReads; }
long PlatRegistryProbes(void) { return regProbes; }

static const char *KeyName(const RegValue *v) { return v->key ? v->key : regValues[v->keyIndex].key; }

static uint32_t HashNames(const char *key, const char *name)
{
    uint32_t h = 2166136261u;
    for (const char *s = key; *s; s++)
        h = (h ^ (uint8_t)tolower((unsigned char)*s)) * 16777619u;
    h = (h ^ 1u) * 16777619u;
    for (const char *s = name; *s; s++)
        h = (h ^ (uint8_t)tolower((unsigned char)*s)) * 16777619u;
    return h;
}

// The slot of key and name: the entry's, or the empty one it would take.
static int HashSlot(const char *key, const char *name)
{
    uint32_t mask = (uint32_t)regHashSize - 1;
    for (uint32_t at = HashNames(key, name) & mask;; at = (at + 1) & mask) {
        int i = regHash[at] - 1;
        if (i < 0)
            return (int)at;
        regProbes++;
        if (strcasecmp(regValues[i].name, name) == 0 && strcasecmp(KeyName(&regValues[i]), key) == 0)
            return (int)at;
    }
}

static RegValue *RegFind(const char *key, const char *name)
{
    if (!regHashSize)
        return nullptr;
    int i = regHash[HashSlot(key, name)] - 1;
    return i >= 0 ? &regValues[i] : nullptr;
}

// The hash table at least twice the entries. 0 when memory is short.
static int HashRoom(int entries)
{
    if (regHashSize >= 2 * entries && regHashSize)
        return 1;
    int size = 256;
    while (size < 2 * entries)
        size *= 2;
    int *grown = (int *)calloc((size_t)size, sizeof(int));
    if (!grown)
        return 0;
    free(regHash);
    regHash = grown;
    regHashSize = size;
    for (int i = 0; i < regCount; i++)
        regHash[HashSlot(KeyName(&regValues[i]), regValues[i].name)] = i + 1;
    return 1;
}

static void RegClear(void)
{
    for (int i = 0; i < regCount; i++) {
        free(regValues[i].key);
        free(regValues[i].name);
        free(regValues[i].text);
    }
    regCount = regKeptCount = 0;
    regTopFirst = regTopLast = -1;
    if (regHash)
        memset(regHash, 0, (size_t)regHashSize * sizeof(int));
    PlatFileFree(regFile);
    regFile = nullptr;
}

// The entry for key and name, made (empty) when missing; an empty name is the
// key itself (made first when the value's key is new). Null when the names
// do not fit or memory is short.
static RegValue *RegEntry(const char *key, const char *name)
{
    if (strlen(key) >= REG_NAME_BYTES || strlen(name) >= REG_NAME_BYTES)
        return nullptr;
    RegValue *v = RegFind(key, name);
    if (v)
        return v;
    int keyIndex = -1;
    if (name[0]) {
        RegValue *k = RegEntry(key, "");
        if (!k)
            return nullptr;
        keyIndex = (int)(k - regValues);
    }
    if (!HashRoom(regCount + 1))
        return nullptr;
    if (regCount == regCapacity) {
        int capacity = regCapacity ? 2 * regCapacity : 64;
        RegValue *grown = (RegValue *)realloc(regValues, (size_t)capacity * sizeof(RegValue));
        if (!grown)
            return nullptr;
        regValues = grown;
        regCapacity = capacity;
    }
    v = &regValues[regCount];
    memset(v, 0, sizeof(*v));
    v->key = name[0] ? nullptr : strdup(key);
    v->name = strdup(name);
    v->text = strdup("");
    if ((!name[0] && !v->key) || !v->name || !v->text) {
        free(v->key);
        free(v->name);
        free(v->text);
        return nullptr;
    }
    v->keyIndex = keyIndex;
    v->next = v->firstValue = v->lastValue = v->firstKept = v->lastKept = -1;
    regHash[HashSlot(key, name)] = regCount + 1;
    int i = regCount++;
    if (keyIndex >= 0) {
        RegValue *k = &regValues[keyIndex];
        if (k->lastValue >= 0)
            regValues[k->lastValue].next = i;
        else
            k->firstValue = i;
        k->lastValue = i;
    }
    return &regValues[i];
}

// Keeps line bytes [start, start + length) of the file with the lines of key
// (-1: before any key). 0 when memory is short.
static int KeepLine(int key, long start, long length)
{
    if (regKeptCount == regKeptCapacity) {
        int capacity = regKeptCapacity ? 2 * regKeptCapacity : 64;
        RegKept *grown = (RegKept *)realloc(regKept, (size_t)capacity * sizeof(RegKept));
        if (!grown)
            return 0;
        regKept = grown;
        regKeptCapacity = capacity;
    }
    int i = regKeptCount++;
    regKept[i] = RegKept{start, length, -1};
    int *first = key < 0 ? &regTopFirst : &regValues[key].firstKept;
    int *last = key < 0 ? &regTopLast : &regValues[key].lastKept;
    if (*last >= 0)
        regKept[*last].next = i;
    else
        *first = i;
    *last = i;
    return 1;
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

// One value line as read.
struct RegParsed {
    char name[REG_NAME_BYTES];
    char text[PLAT_REG_LINE_MAX + 1];
    int type;
    unsigned dword;
};

// Parses one value line into name, type, text and dword. 0 when malformed.
static int ParseValueLine(const char *line, RegParsed *v)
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

static const char REG_HEADER[] = "Windows Registry Editor Version 5.00";

// Takes one line of the file (its line end dropped, a carriage return before
// it not) into the store. 0 when memory is short.
static int TakeLine(long start, long length, int number, int *group, int *current)
{
    static char line[PLAT_REG_LINE_MAX + 2];
    const char *raw = (const char *)regFile + start;
    long n = length > 0 && raw[length - 1] == '\r' ? length - 1 : length;
    if (n > PLAT_REG_LINE_MAX) {
        Skipped(number, "is longer than the store allows");
        return KeepLine(*group, start, length);
    }
    if (memchr(raw, 0, (size_t)n)) {
        Skipped(number, "holds a zero byte");
        return KeepLine(*group, start, length);
    }
    memcpy(line, raw, (size_t)n);
    line[n] = 0;
    if (OnlyBlanks(line) || strcmp(line, REG_HEADER) == 0)
        return 1;   // written afresh
    if (line[0] == '[') {
        // a section names a key; the same key again adds to the first
        char *end = strrchr(line, ']');
        if (!end || !OnlyBlanks(end + 1) || end == line + 1 || end - line - 1 >= REG_NAME_BYTES) {
            Skipped(number, "names no usable key (its values are skipped too)");
            *current = -1;
            return KeepLine(*group, start, length);
        }
        *end = 0;
        RegValue *k = RegEntry(line + 1, "");
        if (!k)
            return 0;
        *group = *current = (int)(k - regValues);
        return 1;
    }
    if (line[0] != '"' || *current < 0)
        return KeepLine(*group, start, length);   // comments, values of no key
    static RegParsed parsed;
    memset(&parsed, 0, sizeof(parsed));
    if (!ParseValueLine(line, &parsed)) {
        Skipped(number, "is malformed");
        return KeepLine(*group, start, length);
    }
    // a value given again replaces the earlier one, as an import would
    RegValue *v = RegEntry(regValues[*current].key, parsed.name);
    char *text = v ? strdup(parsed.text) : nullptr;
    if (!text)
        return 0;
    free(v->text);
    v->text = text;
    v->type = parsed.type;
    v->dword = parsed.dword;
    return 1;
}

// 1 when the file may differ from what was last read or written (error: 0
// when it is there, else why it could not be examined).
static int RegChanged(const char *path, const struct stat *st, int error)
{
    if (!regLoaded || regRacy || strcmp(path, regLoadedPath) != 0 || error != regLoadedError)
        return 1;
    if (error)
        return 0;
    const struct stat *was = &regLoadedStat;
    return st->st_dev != was->st_dev || st->st_ino != was->st_ino || st->st_size != was->st_size ||
           st->st_mtim.tv_sec != was->st_mtim.tv_sec || st->st_mtim.tv_nsec != was->st_mtim.tv_nsec ||
           st->st_ctim.tv_sec != was->st_ctim.tv_sec || st->st_ctim.tv_nsec != was->st_ctim.tv_nsec;
}

// Remembers the file as it is now (just read or just written).
static void RegRemember(const char *path, int afterWrite)
{
    struct stat st;
    regLoadedError = stat(path, &st) != 0 ? errno : 0;
    if (!regLoadedError)
        regLoadedStat = st;
    snprintf(regLoadedPath, sizeof(regLoadedPath), "%s", path);
    regLoaded = 1;
    // a change in the same tick of the file system's clock as the read would
    // leave the times as they were
    regRacy = 0;
    if (!afterWrite && !regLoadedError) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        long long ageMs = ((long long)now.tv_sec - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
        regRacy = ageMs < REG_RACY_MS;
    }
}

static void RegLoad(void)
{
    const char *path = PlatRegistryPath();
    struct stat st;
    int error = stat(path, &st) != 0 ? errno : 0;
    if (!RegChanged(path, &st, error))
        return;
    RegClear();
    regIncomplete = regReplace = 0;
    regReads++;
    RegRemember(path, 0);
    if (error == ENOENT || error == ENOTDIR)
        return;   // no store yet
    if (error) {
        // a loop of links, a folder that may not be searched: it may hold the
        // player's settings, so it is left as it is
        fprintf(stderr, "platform: settings store %s cannot be examined (%s): not read, not written\n", path,
                strerror(error));
        regIncomplete = 1;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        fprintf(stderr, "platform: settings store %s is not a regular file: not read, not written\n", path);
        regIncomplete = 1;
        return;
    }
    if (st.st_size > REG_FILE_MAX) {
        // no store the launcher or the game wrote is this large: it starts
        // afresh, the file kept aside whole by the next write
        fprintf(stderr, "platform: settings store %s is larger than %d bytes: not read, the next write keeps it as "
                        "%s.bad\n", path, (int)REG_FILE_MAX, path);
        regReplace = 1;
        return;
    }
    long size = 0;
    if (!(regFile = PlatFileLoad(path, REG_FILE_MAX, &size))) {
        fprintf(stderr, "platform: settings store %s cannot be read (%s): not read, not written\n", path,
                PlatFileError());
        regIncomplete = 1;
        return;
    }
    int group = -1, current = -1, number = 0;
    for (long at = 0; at < size;) {
        const unsigned char *end = (const unsigned char *)memchr(regFile + at, '\n', (size_t)(size - at));
        long length = end ? (long)(end - regFile) - at : size - at;
        if (!TakeLine(at, length, ++number, &group, &current)) {
            regIncomplete = 1;
            break;
        }
        at += length + 1;
    }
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
    PutText(&t, REG_HEADER);
    PutText(&t, "\n");
    for (int k = regTopFirst; k >= 0; k = regKept[k].next) {
        Put(&t, (const char *)regFile + regKept[k].start, (size_t)regKept[k].length);
        PutText(&t, "\n");
    }
    for (int i = 0; i < regCount; i++) {
        const RegValue *key = &regValues[i];
        if (key->name[0])
            continue;
        PutText(&t, "\n[");
        PutText(&t, key->key);
        PutText(&t, "]\n");
        for (int j = key->firstValue; j >= 0; j = regValues[j].next) {
            const RegValue *v = &regValues[j];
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
        for (int k = key->firstKept; k >= 0; k = regKept[k].next) {
            Put(&t, (const char *)regFile + regKept[k].start, (size_t)regKept[k].length);
            PutText(&t, "\n");
        }
    }
    char kept[sizeof(regPath) + 16] = "";
    int ok = !t.failed && PlatFileWriteWholeKeeping(path, t.bytes, (long)t.length, regReplace ? ".bad" : nullptr, kept,
                                                    sizeof(kept));
    free(t.bytes);
    if (ok && kept[0])
        fprintf(stderr, "platform: settings store %s written afresh, the old file kept as %s\n", path, kept);
    if (ok) {
        regReplace = 0;
        regLastFailure[0] = 0;
        RegRemember(path, 1);
    } else {
        // said once for a failure that repeats (each read may try the same write again)
        char line[sizeof(regLastFailure)];
        snprintf(line, sizeof(line), "platform: settings store %s cannot be written (%s): the change is not kept\n",
                 path, t.failed ? strerror(ENOMEM) : PlatFileError());
        if (strcmp(line, regLastFailure) != 0)
            fputs(line, stderr);
        snprintf(regLastFailure, sizeof(regLastFailure), "%s", line);
        regLoaded = 0;   // what memory holds is not the file: read it again
    }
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
    char *copy = strdup(text);
    if (!copy)
        return 0;
    free(v->text);
    v->text = copy;
    v->type = PLAT_REG_SZ;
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
