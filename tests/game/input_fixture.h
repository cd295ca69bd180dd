// A fixture for the input tests: a fresh game state, an empty target folder
// for controller.ini, and the input layer fed through injected events.
#ifndef INPUT_FIXTURE_H
#define INPUT_FIXTURE_H

#include <gtest/gtest.h>

#include "testutil.h"

#include "base/ctrlconfig.h"
#include "base/gamestate.h"
#include "shell/gamemain.h"
#include "base/input.h"

#include "plat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

struct InputFixture : ::testing::Test {
    std::string folder;

    void SetUp() override
    {
        setenv("TARNWICK_VIDEO", "null", 1);
        unsetenv("TARNWICK_INPUT");
        PlatInputReset();
        InitGameTables();
        folder = MakeScratchFolder("input");
        ASSERT_FALSE(folder.empty());
        snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder.c_str());
    }
    void TearDown() override
    {
        InputShutDown();
        PlatInputReset();
        if (!RemoveFolder(folder))
            ADD_FAILURE() << "could not remove " << folder;
    }
    std::string ConfigPath() const { return folder + "/controller.ini"; }
    void WriteFile(const void *bytes, size_t size) const
    {
        FILE *f = fopen(ConfigPath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes, 1, size, f);
        fclose(f);
    }
    long FileSize() const
    {
        FILE *f = fopen(ConfigPath().c_str(), "rb");
        if (!f)
            return -1;
        fseek(f, 0, SEEK_END);
        long n = ftell(f);
        fclose(f);
        return n;
    }
    // The file's bytes (empty when missing).
    std::string FileBytes() const
    {
        std::string out;
        FILE *f = fopen(ConfigPath().c_str(), "rb");
        if (!f)
            return out;
        char buffer[1024];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            out.append(buffer, n);
        fclose(f);
        return out;
    }
    // The little-endian value at offset of the file, -1 when the file is shorter.
    int32_t FileValue(int offset) const
    {
        std::string bytes = FileBytes();
        if (bytes.size() < (size_t)offset + 4)
            return -1;
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v |= (uint32_t)(uint8_t)bytes[offset + i] << (8 * i);
        return (int32_t)v;
    }
    // A default image with one value changed.
    static void DefaultsWith(uint8_t *image, int offset, int32_t value)
    {
        ControllerConfigDefaults(image);
        PutAt(image, offset, value);
    }
    static void PutAt(uint8_t *image, int offset, int32_t value)
    {
        uint32_t v = (uint32_t)value;
        for (int i = 0; i < 4; i++)
            image[offset + i] = (uint8_t)(v >> (8 * i));
    }
};

#endif
