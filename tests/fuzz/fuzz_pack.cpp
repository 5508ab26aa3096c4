// A resource pack entry read from any pack file: LoadPackEntry gives exactly the bytes its index
// slot names, inside the file, or leaves the block as it was; LoadPackTexture gives a texture or 0
// and never fails otherwise. No allocation is larger than the pack plus a decoded picture of the
// largest side we draw (4096 x 4096).
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/Packs.h"
#include "engine/Engine.h"

namespace {

const char* const kPack = "data\\fuzz.dat";
constexpr size_t kLargestPicture = size_t(4096) * 4096 * 4;

uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

void CheckEntry(const uint8_t* data, size_t size, int32_t entry) {
  TPackBlock block;
  block.Data = reinterpret_cast<uint8_t*>(&block);  // a marker: an unread entry leaves it in place
  block.Size = -7;
  LoadPackEntry(block, entry, kPack);
  const uint64_t slot = uint64_t(entry) * 8;
  const bool inside = slot + 8 <= size && uint64_t(U32(data + slot)) + U32(data + slot + 4) <= size;
  if (!inside) {
    FUZZ_CHECK(block.Data == reinterpret_cast<uint8_t*>(&block) && block.Size == -7);
    return;
  }
  const uint32_t offset = U32(data + slot), length = U32(data + slot + 4);
  FUZZ_CHECK(block.Size == int32_t(length));
  if (length > 0) FUZZ_CHECK(std::memcmp(block.Data, data + offset, length) == 0);
  FreePackBlock(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteFile(kPack, data, size);
  FuzzWatchAllocations();
  for (int32_t entry : {0, 1, 2, 3}) CheckEntry(data, size, entry);
  for (uint16_t entry : {0, 1, 2}) {
    THandle texture = LoadPackTexture(kPack, entry, 1000001);
    if (texture) iTextureDestroy(texture);
  }
  FuzzCheckAllocations(size, 1, kLargestPicture + 64 * 1024);
  return 0;
}
