#include "menus/KeyName.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/Language.h"

namespace {

constexpr size_t kFieldLength = 10;

struct TNamedRange {
  uint16_t First;
  const char* Names;  // one name per code, separated by blanks
};

// The keys with names, in code order; the letters stand where they are on a Russian keyboard, and
// where the player's language's catalogue puts them (an English keyboard's in English).
const TNamedRange kNamedKeys[] = {
    {1, "ESCAPE 1 2 3 4 5 6 7 8 9 0 - = BACKSPACE TAB"},
    {16, N_("Й Ц У К Е Н Г Ш Щ З Х Ъ")},
    {30, N_("Ф Ы В А П Р О Л Д Ж Э")},
    {44, N_("Я Ч С М И Т Ь Б Ю")},
    {59, "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10"},
    {87, "F11 F12"},
};

size_t CountNames(const std::string& names) {
  return names.empty() ? 0 : size_t(std::count(names.begin(), names.end(), ' ')) + 1;
}

// A translation names at most as many keys as the range has.
std::array<std::string, 256> BuildTable() {
  std::array<std::string, 256> table;
  for (const TNamedRange& range : kNamedKeys) {
    const std::string& names = Tr(range.Names);
    const size_t count = CountNames(range.Names);
    size_t start = 0;
    for (uint16_t code = range.First; start < names.size() && code < range.First + count; ++code) {
      size_t end = std::min(names.find(' ', start), names.size());
      table[code] = names.substr(start, end - start);
      start = end + 1;
    }
  }
  return table;
}

}  // namespace

const std::string& KeyName(uint16_t code) {
  static std::string language;
  static std::array<std::string, 256> table;
  if (language.empty() || language != CurrentLanguage()) {
    table = BuildTable();
    language = CurrentLanguage();
  }
  static const std::string empty;
  return code < table.size() ? table[code] : empty;
}

std::string FieldText(const TShortString10& Field) {
  size_t length = std::min<size_t>(Field.Length, kFieldLength);
  return std::string(reinterpret_cast<const char*>(Field.Chars), length);
}

void SetField(TShortString10& Field, const std::string& Text) {
  size_t length = std::min(Text.size(), kFieldLength);
  std::memcpy(Field.Chars, Text.data(), length);
  Field.Length = uint8_t(length);
}
