#include "menus/KeyName.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/MikText.h"

namespace {

constexpr size_t kFieldLength = 10;

struct TNamedRange {
  uint16_t First;
  const char* Names;  // one name per code, separated by blanks
};

// The keys with names, in code order; the letters stand where they are on a Russian keyboard.
const TNamedRange kNamedKeys[] = {
    {1, "ESCAPE 1 2 3 4 5 6 7 8 9 0 - = BACKSPACE TAB"},
    {16, "Й Ц У К Е Н Г Ш Щ З Х Ъ"},
    {30, "Ф Ы В А П Р О Л Д Ж Э"},
    {44, "Я Ч С М И Т Ь Б Ю"},
    {59, "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10"},
    {87, "F11 F12"},
};

std::array<std::string, 256> BuildTable() {
  std::array<std::string, 256> table;
  for (const TNamedRange& range : kNamedKeys) {
    std::string names = MikText(range.Names);
    size_t start = 0;
    for (uint16_t code = range.First; start < names.size(); ++code) {
      size_t end = std::min(names.find(' ', start), names.size());
      table[code] = names.substr(start, end - start);
      start = end + 1;
    }
  }
  return table;
}

}  // namespace

const std::string& KeyName(uint16_t code) {
  static const std::array<std::string, 256> table = BuildTable();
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
