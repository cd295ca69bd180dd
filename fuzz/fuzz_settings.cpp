// Fuzzes the settings store: any bytes as its file, read, then a value
// written twice. What is written reads back, each key stands once in the
// file, writing the same value again leaves the file as it was, and every
// line of the input stands in what was written.
#include "fuzz_scratch.h"
#include "plat.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

static char file[600];

static std::string FileText(void)
{
    long size = 0;
    unsigned char *bytes = PlatFileLoad(file, 1 << 26, &size);
    std::string text(bytes ? (const char *)bytes : "", bytes ? (size_t)size : 0);
    PlatFileFree(bytes);
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!file[0]) {
        // in memory when the machine offers it: every save is flushed to disk
        struct stat st;
        if (!getenv("TMPDIR") && stat("/dev/shm", &st) == 0)
            setenv("TMPDIR", "/dev/shm", 1);
        PlatPathJoin(file, sizeof(file), FuzzScratchFolder(), "registry.reg");
        setenv("TARNWICK_REGISTRY", file, 1);
    }
    FILE *f = fopen(file, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    char text[PLAT_REG_LINE_MAX + 1];
    unsigned dword = 0;
    PlatRegRead("K", "language", text, sizeof(text), &dword);
    PlatRegKeyExists("K");
    // a value named by the input itself
    char name[32];
    size_t n = size < sizeof(name) - 1 ? size : sizeof(name) - 1;
    memcpy(name, data, n);
    name[n] = 0;
    if (!PlatRegWriteString("K", name, "value"))
        return 0;   // a file it could not read whole, or a name it cannot hold
    if (PlatRegRead("K", name, text, sizeof(text), &dword) != PLAT_REG_SZ || strcmp(text, "value") != 0)
        abort();
    std::string once = FileText();
    // every line of the input that is not blank, a section or a value read
    // stands in the file as it was (those are written afresh)
    std::string input((const char *)data, size), lines = "\n" + once + "\n";
    for (size_t from = 0; from < input.size();) {
        size_t end = input.find('\n', from);
        std::string line = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
        from = end == std::string::npos ? input.size() : end + 1;
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r')
            bare.pop_back();
        int understood = bare.find('\0') == std::string::npos && bare.size() <= PLAT_REG_LINE_MAX &&
                         (bare[0] == '"' || bare[0] == '[' || bare.find_first_not_of(" \t") == std::string::npos);
        if (bare.empty() || understood)
            continue;
        if (lines.find("\n" + line + "\n") == std::string::npos && bare != "Windows Registry Editor Version 5.00")
            abort();
    }
    if (!PlatRegWriteString("K", name, "value") || FileText() != once)
        abort();   // a save must not grow
    // each key's section once (names compare without case); lines the store
    // did not understand, broken sections among them, stand as they were
    size_t at = 0;
    std::string seen = "\n";
    while ((at = once.find("\n[", at)) != std::string::npos) {
        size_t end = once.find('\n', at + 1);
        std::string line = once.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t close = line.rfind(']');
        if (line.find('\0') != std::string::npos || close == std::string::npos || close < 2 || close - 1 >= 256 ||
            line.find_first_not_of(" \t", close + 1) != std::string::npos)
            continue;
        std::string key = line.substr(0, close + 1);
        for (char &c : key)
            c = (char)tolower((unsigned char)c);
        if (seen.find("\n" + key + "\n") != std::string::npos)
            abort();
        seen += key + "\n";
    }
    return 0;
}
