// The course scripts' shared helpers: the ground a short line straight down meets.
#include <gtest/gtest.h>

#include "coursescripts/scripthelpers.h"
#include "kit.h"
#include "kitsample.h"

TEST(ScriptHelpers, FindGroundBelowIsTheFractionOfAOneUnitLineDown)
{
    RpWorld *world = KitSampleWorld(2000);
    ASSERT_NE(world, nullptr);
    // the sample ground lies between y 0 and 0.4
    RwV3d close = {5.3f, 0.9f, 2.6f}, high = {5.3f, 3.0f, 2.6f}, outside = {-50.0f, 0.5f, 2.6f};
    float f = FindGroundBelow(world, &close);
    EXPECT_GT(f, 0.5f);
    EXPECT_LT(f, 0.9f);
    EXPECT_EQ(FindGroundBelow(world, &high), -1.0f);
    EXPECT_EQ(FindGroundBelow(world, &outside), -1.0f);
    EXPECT_EQ(FindGroundBelow(nullptr, &close), -1.0f);
    RpWorldDestroy(world);
}
