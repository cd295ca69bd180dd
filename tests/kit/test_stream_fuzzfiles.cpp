// The fuzz corpus files: the seeds (written by our own writers) are read by
// their readers, and every input the fuzzers ever crashed on stays refused or
// read cleanly. With TARNWICK_WRITE_FUZZ_SEEDS=1 the seed test writes the
// seeds afresh into fuzz/seeds/.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "fuzz_readers.h"

#include "plat.h"

#include <dirent.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>

// Runs files from disk through the table of fuzz readers: each reader must accept its seeds, and
// must get through its regression inputs whatever the result. FilesIn lists the folder named after
// a reader and Load brings in one file at a time. A folder that can't be opened yields an empty
// list, which fails the seed test but passes the regression test.
static std::vector<std::string> FilesIn(const std::string &dir)
{
    std::vector<std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                files.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return files;
}

static Bytes Load(const std::string &path)
{
    Bytes b;
    if (FILE *f = fopen(path.c_str(), "rb")) {
        // An int, not a char: fgetc returns EOF outside the byte range, so a 0xFF byte in the data
        // does not end the loop.
        int c;
        while ((c = fgetc(f)) != EOF)
            b.push_back((uint8_t)c);
        fclose(f);
    }
    return b;
}

TEST(FuzzFiles, SeedsAreReadByTheirReaders)
{
    const bool write = PlatSetting("WRITE_FUZZ_SEEDS") != nullptr;
    for (const FuzzReader &reader : fuzzReaders) {
        std::string dir = std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds/" + reader.name;
        if (write) {
            Bytes seed = WriteBytes([&](RwStream *s) { return reader.seed(s) != 0; });
            ASSERT_FALSE(seed.empty()) << reader.name;
            // The parent folder has to be made before the reader's own. The results are ignored
            // because the folders may exist already; a real failure shows when the file can't be
            // opened.
            mkdir((std::string(TARNWICK_SOURCE_DIR) + "/fuzz/seeds").c_str(), 0755);
            mkdir(dir.c_str(), 0755);
            FILE *f = fopen((dir + "/seed").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            fwrite(seed.data(), 1, seed.size(), f);
            fclose(f);
        }
        std::vector<std::string> files = FilesIn(dir);
        EXPECT_FALSE(files.empty()) << "no seeds for " << reader.name;
        for (const std::string &file : files) {
            Bytes b = Load(file);
            EXPECT_TRUE(FuzzReadBytes(&reader, b.data(), b.size())) << file;
        }
    }
}

TEST(FuzzFiles, RegressionsStayHarmless)
{
    RwStreamSetErrorEcho(FALSE);
    for (const FuzzReader &reader : fuzzReaders) {
        for (const std::string &file : FilesIn(std::string(TARNWICK_SOURCE_DIR) + "/fuzz/regressions/" + reader.name)) {
            Bytes b = Load(file);
            uint8_t *copy = (uint8_t *)malloc(b.size() ? b.size() : 1);   // exact size for the sanitizers
            if (!b.empty())
                memcpy(copy, b.data(), b.size());
            // The result is ignored on purpose: a refusal and a successful read are equally good
            // here, and only a crash or a sanitizer report fails the test.
            FuzzReadBytes(&reader, copy, b.size());
            free(copy);
            SUCCEED() << file;
        }
    }
}
