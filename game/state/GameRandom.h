// The game's one source of random numbers. Every random draw of play and of the
// front end goes through GameRand, so the order and the number of draws can be
// pinned: a test seeds the sequence and reads how many draws were made.
#pragma once
#include <cstdint>

// The next number of the standard library's sequence, 0 to RAND_MAX, counted.
int GameRand();

// Restarts the sequence from seed and the draw count from 0 (tests, the
// scenario harness).
void SeedGameRand(unsigned seed);

// Draws made since the last SeedGameRand (or program start).
uint64_t GameRandDraws();
