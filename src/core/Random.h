// The game's one random generator: a 32-bit linear congruential generator, the same numbers for a
// seed on every platform and standard library. The engine's effects draw from their own.
#pragma once

#include <cstdint>

void Randomize(uint32_t seed);
// A uniform integer 0..n-1 (0 when n <= 0).
int32_t Random(int32_t n);
// The generator's state, which Randomize takes back: a resumed game goes on with the same draws.
uint32_t RandomState();
