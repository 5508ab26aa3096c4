// The score server's reply to the version request, as the game reads it: any bytes up to the HTTP
// client's limit. The game goes on only after "OK" and echoes the field between the fourth and the
// fifth "|"; its submission must then be symbols the server reads back to exactly the name, score,
// token and country sent, whenever the echoed token is one the server takes (and never a different
// submission when it is not).
//
// Input: byte 0 the name's length (mod 11), byte 1 the country's, bytes 2..5 the score, then the
// name's and the country's letters (each mapped onto the printable letters a player can type), then
// the reply (the rest).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "online/HttpGet.h"
#include "protocol/ScoreProtocol.h"

namespace {

// Printable letters of the font's code: ASCII 0x20..0x7E and the Cyrillic 0x80..0xBF.
char Printable(uint8_t byte) {
  const unsigned index = byte % (95 + 64);
  return static_cast<char>(index < 95 ? 0x20 + index : 0x80 + (index - 95));
}

std::string Take(const uint8_t*& data, size_t& size, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && size > 0; ++i, ++data, --size) out += Printable(*data);
  return out;
}

// The fifth "|"-separated field, when the reply has five separators.
std::string ReferenceEchoed(std::string_view reply) {
  size_t start = 0;
  for (int field = 0; field < 4; ++field) {
    const size_t bar = reply.find('|', start);
    if (bar == std::string_view::npos) return {};
    start = bar + 1;
  }
  const size_t end = reply.find('|', start);
  if (end == std::string_view::npos) return {};
  return std::string(reply.substr(start, end - start));
}

bool TokenTaken(std::string_view token) {
  if (token.empty() || token.size() > 64) return false;
  for (char c : token)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const THttpLimits limits;
  const size_t nameLength = data[0] % 11, countryLength = data[1] % 11;
  int32_t score;
  std::memcpy(&score, data + 2, sizeof score);
  if (score < 0) score = -(score + 1);
  data += 6;
  size -= 6;
  const std::string name = Take(data, size, nameLength);
  const std::string country = Take(data, size, countryLength);
  if (size > limits.MaxBodyBytes) return 0;  // the client fails such a reply before reading it
  const std::string reply(reinterpret_cast<const char*>(data), size);

  FuzzWatchAllocations();
  const bool goOn = reply.substr(0, 2) == "OK";
  const std::string echoed = EchoedField(reply);
  const std::string message = SubmissionMessage(name, score, echoed, country);
  const std::string symbols = ToSymbols(ToBits(message));
  // The message's bits are the biggest thing made: 8 bytes for each byte of it.
  FuzzCheckAllocations(size, 8, 4096);

  FUZZ_CHECK(goOn == (size >= 2 && data[0] == 'O' && data[1] == 'K'));
  FUZZ_CHECK(echoed == ReferenceEchoed(reply));
  FUZZ_CHECK(echoed.find('|') == std::string::npos);
  FUZZ_CHECK(message.size() % 5 == 0);
  FUZZ_CHECK(symbols.size() == message.size() / 5 * 8);
  for (char c : symbols) FUZZ_CHECK(kScoreAlphabet.find(c) != std::string_view::npos);
  std::string decoded;
  FUZZ_CHECK(FromSymbols(symbols, decoded) && decoded == message);

  TSubmission read;
  std::string error;
  const bool accepted = ReadSubmission(symbols, read, error);
  if (TokenTaken(echoed) && symbols.size() <= kMaxSymbols) FUZZ_CHECK(accepted);
  if (accepted) {
    FUZZ_CHECK(read.Name == name && read.Country == country && read.Score == score && read.Token == echoed);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}
