// Our DDS loader on any bytes: a picture it accepts has the size it claims and one RGBA pixel per
// pixel; a rejected one leaves the output untouched; nothing is read past the input (the address
// sanitizer sees the input as a buffer of exactly its size), and the decoded picture is never more
// than eight times the input (DXT1 packs 16 pixels into 8 bytes).
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Dds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::vector<uint8_t> untouched = {1, 2, 3};
  std::vector<uint8_t> rgba = untouched;
  int width = -1, height = -1;
  FuzzWatchAllocations();
  const bool ok = DecodeDds(data, size, width, height, rgba);
  FuzzCheckAllocations(size, 8, 64 * 1024);
  if (!ok) {
    FUZZ_CHECK(rgba == untouched);
    FUZZ_CHECK(width == -1 && height == -1);
    return 0;
  }
  FUZZ_CHECK(IsDds(data, size));
  FUZZ_CHECK(width > 0 && height > 0);
  FUZZ_CHECK(rgba.size() == size_t(width) * size_t(height) * 4);
  return 0;
}
