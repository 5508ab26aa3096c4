// What the process holds, for the soak bot's memory check: the heap bytes in use (the blocks
// allocated and not yet freed, from the address sanitizer's allocator when it is on, otherwise from
// the C library's) and the resident set size.
#pragma once

#include <cstddef>

size_t HeapInUse();
size_t ResidentSize();
