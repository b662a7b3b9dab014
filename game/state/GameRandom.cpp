// The counted wrapper around the standard library's rand, which the game library
// seeds once from the clock at start-up.
#include "game/state/GameRandom.h"

#include <cstdlib>

namespace {
uint64_t draws = 0;
}  // namespace

int GameRand()
{
    ++draws;
    return std::rand();
}

void SeedGameRand(unsigned seed)
{
    std::srand(seed);
    draws = 0;
}

uint64_t GameRandDraws()
{
    return draws;
}
