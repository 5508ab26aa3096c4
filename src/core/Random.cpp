#include "core/Random.h"

namespace {
uint32_t RandSeed = 0;
}

void Randomize(uint32_t seed) {
  RandSeed = seed;
}

uint32_t RandomState() {
  return RandSeed;
}

int32_t Random(int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  // The high bits of the state are the well-mixed ones: scale them into 0..n-1.
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}
