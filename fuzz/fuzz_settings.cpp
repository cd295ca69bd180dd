// Fuzzes the settings store: any bytes as its file, read, then a value
// written twice. What is written reads back, each key stands once in the
// file, and writing the same value again leaves the file as it was.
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
    if (!PlatRegWriteString("K", name, "value") || FileText() != once)
        abort();   // a save must not grow
    // each section header once (names compare without case)
    size_t at = 0;
    std::string seen = "\n";
    while ((at = once.find("\n[", at)) != std::string::npos) {
        size_t end = once.find('\n', at + 1);
        std::string key = once.substr(at + 1, end - at - 1);
        for (char &c : key)
            c = (char)tolower((unsigned char)c);
        if (seen.find("\n" + key + "\n") != std::string::npos)
            abort();
        seen += key + "\n";
        at = end;
    }
    return 0;
}
