/*
 * Reads the resident memory from Linux's /proc and decides at compile time whether its growth can
 * be judged.
 */
#include "MemoryUse.h"

#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_ADDRESS_SANITIZER 1
#endif
#endif

// VmRSS of /proc/self/status, in kB there.
size_t ResidentSize() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number follows the six characters of "VmRSS:"; strtoull skips the blanks and stops
    // before the unit.
    if (line.rfind("VmRSS:", 0) == 0) return size_t(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
  }
  // Reached when the file or the entry is absent.
  return 0;
}

bool ResidentGrowthMeaningful() {
#ifdef TW_ADDRESS_SANITIZER
  return false;
#else
  return true;
#endif
}
