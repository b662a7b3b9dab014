// The counted random seam: a seed fixes the sequence and restarts the count.
#include <gtest/gtest.h>

#include <vector>

#include "game/state/GameRandom.h"

namespace {

std::vector<int> Draw(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(GameRand());
    return values;
}

TEST(GameRandomTest, ASeedFixesTheSequenceAndRestartsTheCount)
{
    SeedGameRand(17);
    const std::vector<int> first = Draw(50);
    EXPECT_EQ(GameRandDraws(), 50u);
    SeedGameRand(17);
    EXPECT_EQ(GameRandDraws(), 0u);
    EXPECT_EQ(Draw(50), first);
    SeedGameRand(18);
    EXPECT_NE(Draw(50), first);
    for (int v : first) EXPECT_GE(v, 0);
}

}  // namespace
