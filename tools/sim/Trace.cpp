/*
 * Builds a frame's JSON object by appending to one string. On-screen texts are first turned from
 * the game's code page into UTF-8; they and the other texts then pass through AppendJsonString,
 * which decodes one code point at a time and writes it back escaped where needed. The game's own
 * fields are inserted as they are, so they must already be valid JSON members. The functions share
 * no state.
 */
#include "Trace.h"

#include <cstdio>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does not check its argument: the callers pass code points already validated, or the replacement
// character. U+0416 becomes D0 96: 0xC0 | 0x10, then 0x80 | 0x16.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

char32_t MikToCodePoint(uint8_t byte) {
  if (byte < 0x80) return byte;
  // 0xA0 gives U+0410 + 0x20 = U+0430, the first small letter.
  if (byte < 0xC0) return U'А' + (byte - 0x80);  // А..Я then а..я follow each other in Unicode
  return kReplacement;
}

// Decodes one UTF-8 sequence at text[at]; returns its length, or 0 when it is not valid UTF-8
// (stray continuation byte, truncated or overlong sequence, surrogate, beyond U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code) {
  const uint8_t lead = uint8_t(text[at]);
  size_t length = 0;
  // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  char32_t minimum = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, which can then read the following bytes without passing the end.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // `code` may have been changed even when 0 is returned, so callers must look at the length
  // first.
  return code < minimum || surrogate || code > 0x10FFFF ? 0 : length;
}

void AppendEscaped(std::string& out, char32_t code) {
  switch (code) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
  }
  if (code < 0x20 || code == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(code));
    out += escape;
    return;
  }
  AppendUtf8(out, code);
}

void AppendStringArray(std::string& out, const std::vector<std::string>& texts, bool mik) {
  out += '[';
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, mik ? MikToUtf8(texts[i]) : texts[i]);
  }
  out += ']';
}

}  // namespace

std::string MikToUtf8(std::string_view mik) {
  std::string utf8;
  // Two bytes suffice for each letter; U+FFFD takes three, so the string may still grow.
  utf8.reserve(mik.size() * 2);
  for (const char byte : mik) AppendUtf8(utf8, MikToCodePoint(uint8_t(byte)));
  return utf8;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(text, at, code);
    AppendEscaped(out, length == 0 ? kReplacement : code);
    // Only one byte is skipped after a failure, so valid text behind it survives: E2 82 before a
    // quote gives two U+FFFD and then the escaped quote.
    at += length == 0 ? 1 : length;
  }
  out += '"';
}

std::string TraceLine(const TraceFrame& frame) {
  std::string line = "{\"frame\":" + std::to_string(frame.frame) + ",";
  // Ends with its own comma or is empty, so the next member follows without one.
  line += frame.gameFields;
  line += "\"prints\":";
  AppendStringArray(line, frame.prints, true);
  line += ",\"sounds\":";
  AppendStringArray(line, frame.sounds, false);
  line += ",\"opened\":";
  AppendStringArray(line, frame.opened, false);
  line += ",\"music\":";
  if (frame.musicPlaying) {
    line += "{\"file\":";
    AppendJsonString(line, frame.musicFile);
    line += ",\"order\":" + std::to_string(frame.musicOrder) + "}";
  } else {
    line += "null";
  }
  line += ",\"sprites\":" + std::to_string(frame.sprites) + "}";
  return line;
}
