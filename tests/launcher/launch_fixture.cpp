// launch_fixture.cpp -- the launcher tests' shared fixture and helpers.
#include "launch_fixture.h"

#include "plat.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds the surroundings a launcher test needs: fake programs as shell scripts, a settings store
// as registry text, pointer input, and an environment aimed at a scratch folder. The environment
// is set before each test, so both the form in this process and the programs it starts see the
// same store. Teardown collects the children before it removes the folder they may still write to.
bool WriteScript(const std::string &path, const std::string &body)
{
    return WriteTextFile(path, "#!/bin/sh\n" + body) && chmod(path.c_str(), 0755) == 0;
}

bool WriteRecorder(const std::string &path, const std::string &record)
{
    return WriteScript(path, "printf '%s\\n' \"$*\" >> '" + record + "'\n");
}

void WaitForChildren()
{
    int status;
    // An interrupted wait is repeated; the loop ends when waitpid fails for another reason,
    // normally that no child is left.
    while (waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }
}

ProgramRun RunLaunch(const std::vector<std::string> &env)
{
    return RunProgram(LAUNCH_BIN, {}, env, true);
}

// Mouse input is relative, so each step writes the difference from the last point. Clicks at (320,
// 218) and (320, 157) give moves of 320 and 218 in frame 1, press and release in frames 2 and 3,
// then 0 and -61 in frame 4.
std::string PointerScript(const std::vector<PointerStep> &steps)
{
    std::string script;
    int x = 0, y = 0, frame = 1;
    for (const PointerStep &step : steps) {
        script += std::to_string(frame) + " mouse x " + std::to_string(step.x - x) + "\n";
        script += std::to_string(frame) + " mouse y " + std::to_string(step.y - y) + "\n";
        x = step.x;
        y = step.y;
        frame++;
        if (step.click) {
            script += std::to_string(frame++) + " mouse button0 1\n";
            script += std::to_string(frame++) + " mouse button0 0\n";
        }
    }
    return script;
}

void LaunchTest::SetUp()
{
    folder = MakeScratchFolder("launch");
    registry = folder + "/registry.reg";
    runtime = folder + "/runtime";
    mkdir(runtime.c_str(), 0700);
    setenv("TARNWICK_REGISTRY", registry.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TARNWICK_DRIVES", "/nowhere|none", 1);
    setenv("LANG", "C", 1);
    // Both of these override LANG, so they are cleared for LANG alone to choose the language.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("TARNWICK_VIEWER");
    unsetenv("TARNWICK_ANSWER");
}

void LaunchTest::TearDown()
{
    WaitForChildren();
    RemoveFolder(folder);
}

void LaunchTest::WriteGameSettings(const std::vector<std::pair<std::string, std::string>> &values)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick]\n";
    for (const auto &v : values) {
        std::string quoted;
        for (char c : v.second) {
            // Registry text escapes both characters: D:\Games is stored as D:\\Games.
            if (c == '\\' || c == '"')
                quoted += '\\';
            quoted += c;
        }
        text += "\"" + v.first + "\"=\"" + quoted + "\"\n";
    }
    ASSERT_TRUE(WriteTextFile(registry, text));
}

std::string LaunchTest::GameSetting(const char *name)
{
    char text[1024] = "";
    if (PlatRegRead("HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick", name, text, sizeof(text), nullptr) != PLAT_REG_SZ)
        return "<none>";
    return text;
}

std::vector<std::string> LaunchTest::RunEnv(int frames) const
{
    return {"TARNWICK_VIDEO=null", "TARNWICK_FRAMES=" + std::to_string(frames), "TARNWICK_REGISTRY=" + registry,
            "XDG_RUNTIME_DIR=" + runtime, "TARNWICK_DRIVES=/nowhere|none"};
}
