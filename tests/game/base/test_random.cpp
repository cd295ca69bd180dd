// The random ranges over the kit's generator.
#include <gtest/gtest.h>

#include "base/rendertools.h"

#include "kit.h"

// Seeds the generator, records eight draws and seeds it again, so equal draws show that the
// sequence follows from the seed alone. The rest checks bounds, spread and ranges of one value.
TEST(RandomRanges, StayInRangeAndRepeatFromTheSeed)
{
    RpRandomSeed(4242);
    float first[8];
    for (int i = 0; i < 8; i++)
        first[i] = RandomFloatRange(-1.0f, 1.0f);
    RpRandomSeed(4242);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(RandomFloatRange(-1.0f, 1.0f), first[i]);
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 2000; i++) {
        float f = RandomFloatRange(-0.5f, 0.5f);
        EXPECT_GE(f, -0.5f);
        EXPECT_LE(f, 0.5f);
        int n = RandomIntRange(1, 4);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4);
        seen[n - 1] += 1;
    }
    // 2000 draws over four values average 500 each, so 300 allows for chance but fails if an end
    // value is hardly drawn.
    for (int i = 0; i < 4; i++)
        EXPECT_GT(seen[i], 300);
    EXPECT_EQ(RandomIntRange(3, 3), 3);
    EXPECT_EQ(RandomFloatRange(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(RandomIntRange(-5, -5), -5);
}

TEST(RandomRanges, EmptyAndWholeRanges)
{
    RpRandomSeed(7);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(RandomIntRange(5, 4), 5);   // an empty range no longer divides by zero
        // This range holds 2^32 values, a count that does not fit in 32 bits.
        int n = RandomIntRange(-2147483647 - 1, 2147483647);
        (void)n;
        float f = RandomFloatRange(2.0f, 2.0f);
        EXPECT_EQ(f, 2.0f);
    }
}
