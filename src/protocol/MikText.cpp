#include "protocol/MikText.h"

#include <cstdint>
#include <vector>

namespace {

// Decodes one UTF-8 character at text[i], advancing i; malformed bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > text.size()) return U'\uFFFD';
  char32_t code = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    code = (code << 6) | (byte(i++) & 0x3F);
  }
  return code;
}

char MikByte(char32_t code) {
  if (code < 0x80) return static_cast<char>(code);
  if (code == U'Ё') code = U'Е';
  if (code == U'ё') code = U'е';
  if (code >= U'А' && code <= U'я') return static_cast<char>(0x80 + (code - U'А'));
  return '?';
}

// Decodes one well-formed UTF-8 character at text[i], advancing i past it; a malformed one (a
// stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut off) advances i by
// its lead byte only and gives none.
bool NextStrictCodePoint(std::string_view text, size_t& i, char32_t& code) {
  const uint8_t lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) {
    code = lead;
    return true;
  }
  const int extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                    : lead >= 0xE0 && lead <= 0xEF ? 2
                    : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                   : 0;
  if (extra == 0 || i + extra > text.size()) return false;
  char32_t value = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const uint8_t next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (value < kLeast[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  i += extra;
  code = value;
  return true;
}

bool TypedByte(char32_t code, char& out) {
  const bool latin = (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z');
  const bool digit = code >= U'0' && code <= U'9';
  if (latin || digit || code == U' ' || code == U'-') {
    out = static_cast<char>(code);
    return true;
  }
  if (code == U'Ё' || code == U'ё' || (code >= U'А' && code <= U'я')) {
    out = MikByte(code);
    return true;
  }
  return false;
}

bool IsCombiningMark(char32_t code) {
  return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
         (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
         (code >= 0xFE20 && code <= 0xFE2F);
}

// A letter and one combining mark that together are a letter of the code: й and ё (and their
// capitals) written in two parts. 0 for any other pair: a character the code does not have.
char32_t Composed(char32_t letter, char32_t mark) {
  constexpr char32_t kBreve = 0x0306, kDiaeresis = 0x0308;
  if (mark == kBreve && letter == U'и') return U'й';
  if (mark == kBreve && letter == U'И') return U'Й';
  if (mark == kDiaeresis && letter == U'е') return U'ё';
  if (mark == kDiaeresis && letter == U'Е') return U'Ё';
  return 0;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  out += static_cast<char>(0xC0 | (code >> 6));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string MikText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out += MikByte(NextCodePoint(utf8, i));
  return out;
}

std::string MikFromTyped(std::string_view utf8) {
  std::vector<char32_t> codes;
  char32_t code = 0;
  for (size_t i = 0; i < utf8.size();)
    if (NextStrictCodePoint(utf8, i, code)) codes.push_back(code);
  std::string out;
  char byte = 0;
  for (size_t k = 0; k < codes.size(); ++k) {
    size_t marks = 0;
    while (k + 1 + marks < codes.size() && IsCombiningMark(codes[k + 1 + marks])) ++marks;
    const char32_t letter = marks == 1 ? Composed(codes[k], codes[k + 1]) : marks == 0 ? codes[k] : 0;
    if (letter != 0 && TypedByte(letter, byte)) out += byte;
    k += marks;
  }
  return out;
}

std::string Utf8FromMik(std::string_view mik) {
  std::string out;
  out.reserve(mik.size() * 2);
  for (char c : mik) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x80)
      AppendUtf8(out, b);
    else if (b < 0xC0)
      AppendUtf8(out, U'А' + (b - 0x80));
    else
      out += '?';
  }
  return out;
}
