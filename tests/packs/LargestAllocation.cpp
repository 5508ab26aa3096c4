/*
 * While watching is on, the replaced operator new keeps the largest size requested; starting
 * resets it, and stopping leaves it readable.
 */
#include "packs/LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> Watching{false};
std::atomic<size_t> Largest{0};
}  // namespace

void StartWatchingAllocations() {
  Largest = 0;
  Watching = true;
}

void StopWatchingAllocations() {
  Watching = false;
}

size_t LargestAllocation() {
  return Largest;
}

void* operator new(size_t size) {
  if (Watching && size > Largest) Largest = size;
  // malloc(0) may return null, which would be taken for a failure.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
