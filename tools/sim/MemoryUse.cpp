#include "MemoryUse.h"

#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TW_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>

size_t HeapInUse() {
  return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

// Blocks from the heap arenas and the large ones mapped on their own.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

// The second field of /proc/self/statm: resident pages.
size_t ResidentSize() {
  std::ifstream statm("/proc/self/statm");
  size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * size_t(::sysconf(_SC_PAGESIZE));
}
