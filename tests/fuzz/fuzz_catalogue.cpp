// A compiled translation catalogue (lang/LL/tumblewick.mo) as the game reads it: whatever the bytes,
// the reader either takes the whole file, every entry with a non-empty id and translation read from
// inside it, or refuses it with a reason and an empty table.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/MoCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  TCatalogue catalogue{{"left", "over"}};
  std::string error;
  if (!ReadMoCatalogue(bytes, catalogue, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(catalogue.empty());
    return 0;
  }
  for (const auto& [id, text] : catalogue) {
    FUZZ_CHECK(!id.empty() && !text.empty());
    FUZZ_CHECK(id.size() < size && text.size() < size);
  }
  return 0;
}
