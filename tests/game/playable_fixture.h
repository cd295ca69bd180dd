// playable_fixture.h -- the view cameras of views_fixture.h over a data root
// a game can play on, written once for the test suite; the current folder,
// the target folder and the data root point at it, and the permanent
// dictionary holds the reflection map the karts ask for. The karts are
// destroyed after each test.
#ifndef PLAYABLE_FIXTURE_H
#define PLAYABLE_FIXTURE_H

#include "racers/vehicle.h"
#include "base/gamestate.h"

#include "startdata.h"
#include "testutil.h"
#include "views_fixture.h"

#include <stdio.h>
#include <unistd.h>

#include <string>

struct PlayableViews : ViewsTest {
    static std::string &Root()
    {
        static std::string root;
        return root;
    }
    static void SetUpTestSuite()
    {
        Root() = MakeScratchFolder("playable");
        ASSERT_TRUE(WritePlayableRoot(Root(), Root() + "/kivotexdic"));
    }
    static void TearDownTestSuite() { RemoveFolder(Root()); }
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_EQ(chdir(Root().c_str()), 0);
        snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", Root().c_str());
        snprintf(DataRoot, sizeof(DataRoot), "%s", Root().c_str());
        PermTexDictionary = RwTexDictionaryCreate();
        RwRGBA grey = {128, 128, 128, 255};
        RwTexDictionaryAddTexture(PermTexDictionary, Solid("refmap", grey));
    }
    void TearDown() override
    {
        for (int i = 0; i < RACER_COUNT_MAX; i++)
            VehicleDestroy(i);
        RwTexDictionaryDestroy(PermTexDictionary);
        PermTexDictionary = nullptr;
        EXPECT_EQ(chdir("/"), 0);
        ViewsTest::TearDown();
    }
};

#endif
