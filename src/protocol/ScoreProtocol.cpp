/*
 * Turns a score into the symbol text of a submission and strictly reads such text back. On the way
 * out, EchoedField takes the token from the version reply, SubmissionMessage lays out and pads the
 * fields, and ToBits then ToSymbols encode the result. On the way in, ReadSubmission decodes with
 * FromSymbols, splits the message with TakeField in the order SubmissionMessage wrote it, and only
 * then checks the values. A change to the layout or padding must be made on both sides.
 */
#include "protocol/ScoreProtocol.h"

#include <array>

namespace {

static_assert(kScoreAlphabet.size() == 32);
// A repeated symbol would make decoding ambiguous, and capitals and digits can stand in a URL
// query without escaping.
static_assert([] {
  for (size_t i = 0; i < kScoreAlphabet.size(); ++i) {
    char c = kScoreAlphabet[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    for (size_t k = i + 1; k < kScoreAlphabet.size(); ++k)
      if (kScoreAlphabet[k] == c) return false;
  }
  return true;
}());
static_assert(kScoreKeyLetter >= 'A' && kScoreKeyLetter <= 'Z');

// The sum wraps modulo 256, so adding 97 and then 159 restores a byte: 65 becomes 162, then 321 -
// 256 = 65.
std::string ShiftedBy(std::string_view text, uint8_t amount) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) + amount);
  return out;
}

// Index of each byte in the alphabet, -1 for bytes outside it.
const std::array<int8_t, 256>& SymbolIndex() {
  static const std::array<int8_t, 256> index = [] {
    std::array<int8_t, 256> table;
    table.fill(-1);
    for (size_t i = 0; i < kScoreAlphabet.size(); ++i)
      table[static_cast<uint8_t>(kScoreAlphabet[i])] = static_cast<int8_t>(i);
    return table;
  }();
  return index;
}

// Takes "NAME=" at the front of `rest`, then the value up to the next "|" (or the end when `last`).
bool TakeField(std::string_view& rest, std::string_view name, std::string_view& value) {
  // On failure `rest` may already have lost its name, so a caller must stop there. A value needs
  // its closing bar; an empty value passes.
  if (rest.substr(0, name.size()) != name) return false;
  rest.remove_prefix(name.size());
  size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  value = rest.substr(0, bar);
  rest.remove_prefix(bar + 1);
  return true;
}

// The name or the country: shifted bytes whose unshifted form is printable text of the font's code
// (ASCII 0x20..0x7E and the Cyrillic letters 0x80..0xBF).
bool ReadText(std::string_view shifted, std::string& text) {
  if (shifted.size() > kMaxFieldBytes) return false;
  text = UnshiftText(shifted);
  for (char c : text) {
    // Compared unsigned, because Cyrillic bytes would be negative where char is signed. Empty text
    // is accepted.
    uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F || b > 0xBF) return false;
  }
  return true;
}

bool ReadScore(std::string_view digits, int64_t& score) {
  // Ten digits cannot overflow the 64-bit sum, so the range check can wait until the end:
  // 2147483647 passes, 2147483648 does not.
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return false;
  score = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    score = score * 10 + (c - '0');
  }
  return score <= INT32_MAX;
}

bool ReadToken(std::string_view token) {
  if (token.empty() || token.size() > 64) return false;
  for (char c : token)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::string ShiftText(std::string_view text) {
  return ShiftedBy(text, kScoreShift);
}

std::string UnshiftText(std::string_view text) {
  return ShiftedBy(text, static_cast<uint8_t>(256 - kScoreShift));
}

std::string ToBits(std::string_view text) {
  std::string bits;
  bits.reserve(text.size() * 8);
  for (char c : text) {
    uint8_t b = static_cast<uint8_t>(c);
    for (int bit = 7; bit >= 0; --bit) bits += ((b >> bit) & 1) ? '1' : '0';
  }
  return bits;
}

std::string ToSymbols(std::string_view bits) {
  std::string padded(bits);
  while (padded.size() % 5 != 0) padded.insert(padded.begin(), '0');
  std::string symbols;
  symbols.reserve(padded.size() / 5);
  for (size_t i = 0; i < padded.size(); i += 5) {
    int index = 0;
    // The digits "00010" give index 2, the symbol 'V'.
    for (size_t k = i; k < i + 5; ++k) index = index * 2 + (padded[k] == '1' ? 1 : 0);
    symbols += kScoreAlphabet[index];
  }
  return symbols;
}

std::string EchoedField(std::string_view reply) {
  std::string_view field;
  for (int step = 0; step < 5; ++step) {
    size_t bar = reply.find('|');
    if (bar == std::string_view::npos) {
      // Once a bar is missing, the remaining steps find none either, so the result stays empty.
      field = {};
      continue;
    }
    field = reply.substr(0, bar);
    reply.remove_prefix(bar + 1);
  }
  return std::string(field);
}

std::string SubmissionMessage(std::string_view name, int32_t score, std::string_view echoed,
                              std::string_view country) {
  // With empty texts and score 0 the message has 37 bytes and gains three zeros. The resulting 40
  // bytes make 64 symbols, a multiple of 8 as FromSymbols requires, and ToSymbols adds no bits in
  // front.
  std::string m = "type=0";
  m += "|name=" + ShiftText(name);
  m += "|score=" + std::to_string(score);
  m += "|key=";
  m += kScoreKeyLetter;
  m += "|p=";
  m += echoed;
  m += "|add=" + ShiftText(country);
  m += "|z=";
  while (m.size() % 5 != 0) m += '0';
  return m;
}

bool FromSymbols(std::string_view symbols, std::string& bytes) {
  if (symbols.size() % 8 != 0) return false;
  bytes.clear();
  bytes.reserve(symbols.size() / 8 * 5);
  for (size_t i = 0; i < symbols.size(); i += 8) {
    uint64_t group = 0;
    for (size_t k = i; k < i + 8; ++k) {
      int8_t index = SymbolIndex()[static_cast<uint8_t>(symbols[k])];
      if (index < 0) return false;
      group = (group << 5) | static_cast<uint64_t>(index);
    }
    // Eight symbols of 5 bits fill 40 bits, taken out as five bytes from the highest down.
    for (int byte = 4; byte >= 0; --byte) bytes += static_cast<char>((group >> (8 * byte)) & 0xFF);
  }
  return true;
}

// On failure `submission` may be partly filled; on success `error` is left untouched.
bool ReadSubmission(std::string_view symbols, TSubmission& submission, std::string& error) {
  auto fail = [&](const char* reason) {
    error = reason;
    return false;
  };
  if (symbols.empty() || symbols.size() > kMaxSymbols) return fail("bad length");
  std::string message;
  if (!FromSymbols(symbols, message)) return fail("bad symbols");
  // The field views point into `message`, so whatever outlives this call has to be copied out.
  std::string_view rest = message;
  std::string_view type, name, score, key, token, country;
  if (!TakeField(rest, "type=", type) || type != "0") return fail("bad type");
  if (!TakeField(rest, "name=", name)) return fail("no name");
  if (!TakeField(rest, "score=", score)) return fail("no score");
  if (!TakeField(rest, "key=", key)) return fail("no key");
  if (!TakeField(rest, "p=", token)) return fail("no token");
  if (!TakeField(rest, "add=", country)) return fail("no country");
  if (rest.substr(0, 2) != "z=") return fail("no end");
  rest.remove_prefix(2);
  // Padding to a multiple of 5 never takes more than four zeros.
  if (rest.size() > 4 || rest.find_first_not_of('0') != std::string_view::npos) return fail("bad padding");
  if (!ReadText(name, submission.Name)) return fail("bad name");
  if (!ReadScore(score, submission.Score)) return fail("bad score");
  if (key.size() != 1 || key[0] != kScoreKeyLetter) return fail("bad key");
  if (!ReadToken(token)) return fail("bad token");
  if (!ReadText(country, submission.Country)) return fail("bad country");
  submission.Token = std::string(token);
  return true;
}
