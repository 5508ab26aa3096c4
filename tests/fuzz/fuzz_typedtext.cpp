// Text a keyboard layout or an input method hands the game while a name or country is typed into:
// whatever the bytes, the field gets only bytes the font's code prints as letters, digits, blank
// or hyphen, never more than 10, and a field already holding any bytes (from a damaged file) stays
// within its 10.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/GameState.h"
#include "core/Input.h"
#include "protocol/MikText.h"

namespace {

bool Printable(uint8_t b) {
  const bool latin = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  return latin || (b >= '0' && b <= '9') || b == ' ' || b == '-' || (b >= 0x80 && b <= 0xBF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string mik = MikFromTyped(typed);
  FUZZ_CHECK(mik.size() <= size);
  for (char c : mik) FUZZ_CHECK(Printable(static_cast<uint8_t>(c)));

  TShortString10 field{};
  field.Length = size > 0 ? data[0] : 0;  // any length byte a file may hold
  for (size_t i = 0; i < 10 && i + 1 < size; ++i) field.Chars[i] = data[i + 1];
  TypeIntoField(field, mik, size > 1 && data[1] == 14 ? keyBackspace : 0);
  FUZZ_CHECK(field.Length <= 10);
  return 0;
}
