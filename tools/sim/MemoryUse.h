// What the process holds, for the soak bot's memory check: its resident memory (VmRSS).
#pragma once

#include <cstddef>

size_t ResidentSize();

// False under the address sanitizer: its allocator keeps freed blocks in a quarantine of up to
// 256 MB and a record of every allocation's call stack, so the resident memory grows by design
// there; LeakSanitizer at the end of the run finds leaks instead.
bool ResidentGrowthMeaningful();
