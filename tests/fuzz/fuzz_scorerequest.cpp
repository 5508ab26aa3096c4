// The score server's reading of a submission, the "inf" symbols of a request as any client could
// send them: a taken submission holds a name and a country of at most 10 printable letters of the
// font's code, a score within 0..2^31-1 and a token of letters and digits, and it is the one
// submission those symbols encode: the game's own encoding of the fields gives back the same
// symbols. The names become UTF-8 for the score table. A turned-away one says why.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "protocol/MikText.h"
#include "protocol/ScoreProtocol.h"

namespace {

bool PrintableMik(const std::string& text) {
  for (char c : text) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F || b > 0xBF) return false;
  }
  return true;
}

// Well-formed UTF-8 with no byte that stands for a control character.
bool GoodUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) return false;
      ++i;
      continue;
    }
    const size_t more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0 || more >= text.size() - i) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view symbols(reinterpret_cast<const char*>(data), size);
  TSubmission submission;
  std::string error;
  FuzzWatchAllocations();
  const bool taken = ReadSubmission(symbols, submission, error);
  std::string name, country;
  if (taken) {
    name = Utf8FromMik(submission.Name);
    country = Utf8FromMik(submission.Country);
  }
  // The symbols are read only within the server's limit: nothing in proportion to a longer input.
  FuzzCheckAllocations(0, 0, 4096);

  if (!taken) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(size > 0 && size <= kMaxSymbols && size % 8 == 0);
  FUZZ_CHECK(submission.Name.size() <= kMaxFieldBytes && PrintableMik(submission.Name));
  FUZZ_CHECK(submission.Country.size() <= kMaxFieldBytes && PrintableMik(submission.Country));
  FUZZ_CHECK(submission.Score >= 0 && submission.Score <= INT32_MAX);
  FUZZ_CHECK(!submission.Token.empty() && submission.Token.size() <= 64);
  for (char c : submission.Token)
    FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  const std::string again = ToSymbols(ToBits(SubmissionMessage(
      submission.Name, static_cast<int32_t>(submission.Score), submission.Token, submission.Country)));
  FUZZ_CHECK(again == symbols);
  FUZZ_CHECK(GoodUtf8(name) && GoodUtf8(country));
  return 0;
}
