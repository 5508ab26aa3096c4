// The test program replaces operator new: while counting is on, every allocation is counted and its
// call stack kept (the first few thousand), so that a test can tell where allocations came from.
// The program is linked with its symbols exported, so the stacks name the game's functions.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

void StartCountingAllocations();
// Stops counting; returns the number of allocations since the start.
size_t StopCountingAllocations();
// How many of the kept stacks pass through a function whose name contains one of the parts.
size_t CountedAllocationsThrough(std::initializer_list<const char*> parts);
// The first few kept stacks that pass through none of the parts, one frame a line.
std::string CountedAllocationStacksNotThrough(std::initializer_list<const char*> parts);
