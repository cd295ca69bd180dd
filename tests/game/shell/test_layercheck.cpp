// scripts/layercheck: the game's folders are layers; an include of a higher
// folder fails the check, and so does a name the built library's lower
// modules use from a higher one. The game itself passes both.
#include <gtest/gtest.h>

#include "testutil.h"

#include <string>

namespace {

// Runs the script through /bin/sh and judges it by exit status and output, first on small scratch
// trees holding one include under test, then on the game's own sources and built library.
const std::string layercheck = std::string(TARNWICK_SOURCE_DIR) + "/scripts/layercheck";

TEST(LayerCheck, AnIncludeOfAHigherFolderFailsTheCheck)
{
    struct Case {
        const char *file;
        const char *line;
        // Compared with the exit status itself, so a shell that can't find the script (127) fails
        // the case too.
        int fails;
    };
    // Headers named without a folder pass; a relative path or spaces around the # hide nothing,
    // and extras/ fails even on a base/ header that shell/ may include.
    const Case cases[] = {
        {"base/a.cpp", "#include \"racers/racers.h\"", 1},
        {"course/b.h", "#include \"powerups/power.h\"", 1},
        {"effects/c.cpp", "#include \"../course/course.h\"", 1},
        {"shell/d.cpp", "#include \"base/misc.h\"", 0},
        {"racers/e.cpp", "#include \"powerups/power.h\"", 0},
        {"frontend/f.cpp", "#include \"present.h\"", 0},
        {"frontend/g.cpp", "#include \"kit.h\"", 0},
        {"coursescripts/h.cpp", "  #  include \"frontend/hud.h\"", 1},
        {"extras/i.cpp", "#include \"base/misc.h\"", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::string root = MakeScratchFolder("layers");
        ASSERT_TRUE(WriteTextFile(root + "/base/misc.h", "// the bottom\n"));
        ASSERT_TRUE(WriteTextFile(root + "/" + c.file, std::string("// a module\n") + c.line + "\n"));
        ProgramRun run = RunProgram("/bin/sh", {layercheck, root});
        EXPECT_EQ(run.status, c.fails) << run.output;
        // A failure has to name the offending file, while a pass has to print nothing at all.
        if (c.fails)
            EXPECT_NE(run.output.find(std::string(c.file)), std::string::npos) << run.output;
        else
            EXPECT_EQ(run.output, "");
    }
}

TEST(LayerCheck, TheGamesSourcesAndLibraryKeepTheirLayers)
{
    ProgramRun sources = RunProgram("/bin/sh", {layercheck});
    EXPECT_EQ(sources.status, 0) << sources.output;
    std::string bin = TARNWICK_BIN;
    // The library is looked for beside the program: /out/game gives /out/libgame.a, so
    // TARNWICK_BIN needs a slash.
    std::string library = bin.substr(0, bin.rfind('/')) + "/libgame.a";
    ProgramRun built = RunProgram("/bin/sh", {layercheck, "--library", library});
    EXPECT_EQ(built.status, 0) << built.output;
}

} // namespace
