// The test program replaces operator new so that a test can see the largest single allocation made
// while an AllocationWatch lives.
#pragma once

#include <cstddef>

void StartWatchingAllocations();
void StopWatchingAllocations();
size_t LargestAllocation();

struct AllocationWatch {
  AllocationWatch() { StartWatchingAllocations(); }
  ~AllocationWatch() { StopWatchingAllocations(); }
};
