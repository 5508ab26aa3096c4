// The submission message, its encoding and the server's strict reading of it.
#include <gtest/gtest.h>

#include <random>

#include "protocol/MikText.h"
#include "protocol/ScoreProtocol.h"

namespace {

// Checks the score message from both ends: how SubmissionMessage lays out and pads its fields, how
// bits become five-bit symbols, and how strictly ReadSubmission takes the result back. Encode
// chains the two encoding steps, so a test can feed the reader a message from SubmissionMessage or
// one written by hand. The order matters: the text is padded to a multiple of five bytes first,
// then turned into bits, then into symbols.
std::string Encode(const std::string& message) {
  return ToSymbols(ToBits(message));
}

TEST(ScoreMessage, FieldsInOrderWithShiftedTexts) {
  std::string m = SubmissionMessage("AB", 1234, "tok", "C");
  std::string expected = "type=0|name=" + ShiftText("AB") +
                         "|score=1234|key=" + std::string(1, kScoreKeyLetter) +
                         "|p=tok|add=" + ShiftText("C") + "|z=";
  while (expected.size() % 5) expected += '0';
  EXPECT_EQ(m, expected);
  EXPECT_EQ(ShiftText("A"), std::string(1, static_cast<char>('A' + kScoreShift)));
  // 0xff and 0x01 lie near the ends of the byte range, where a shift can run past the edge; the
  // pair must still cancel out.
  EXPECT_EQ(UnshiftText(ShiftText("\xff\x01 z")), "\xff\x01 z");
}

TEST(ScoreMessage, EmptyNameAndNegativeScore) {
  std::string m = SubmissionMessage("", -7, "", "");
  EXPECT_EQ(m.rfind("type=0|name=|score=-7|key=", 0), 0u) << m;
  EXPECT_NE(m.find("|p=|add=|z="), std::string::npos) << m;
}

TEST(ScoreMessage, PaddingToAMultipleOfFive) {
  // Without padding the message is 45 bytes plus the echoed field: 18 bytes give 63, 15 give 60.
  std::string bare = SubmissionMessage("", 0, "", "");
  // Cutting at the end marker drops the padding zeros, so base is the bare length with an empty
  // token. A token of 63 - base letters then makes exactly 63 bytes, which needs two zeros to
  // reach 65, while 60 needs none.
  const size_t base = bare.find("|z=") + 3;
  std::string for63(63 - base, 'x'), for60(60 - base, 'x');
  std::string m63 = SubmissionMessage("", 0, for63, "");
  std::string m60 = SubmissionMessage("", 0, for60, "");
  EXPECT_EQ(m63.size(), 65u);
  EXPECT_EQ(m63.substr(63), "00");
  EXPECT_EQ(m60.size(), 60u);
  EXPECT_EQ(m60.substr(57), "|z=");
}

TEST(ScoreMessage, BitsAndSymbols) {
  EXPECT_EQ(ToBits("A\x80"), "0100000110000000");
  EXPECT_EQ(ToBits(""), "");
  EXPECT_EQ(ToSymbols("1"), std::string(1, kScoreAlphabet[1]));                         // "00001"
  EXPECT_EQ(ToSymbols("11111"), std::string(1, kScoreAlphabet[31]));                    // no padding
  // Short input is filled with zeros on the left: six bits become ten, read as 00001 and 00000.
  // Such filling would move the byte boundaries of a real message, which is why messages are
  // padded to whole groups of five bytes (40 bits, eight symbols) beforehand.
  EXPECT_EQ(ToSymbols("100000"), (std::string{kScoreAlphabet[1], kScoreAlphabet[0]}));  // "0000100000"
  // Five bytes give eight symbols, and back.
  std::string bytes;
  ASSERT_TRUE(FromSymbols(Encode("type=0|nam"), bytes));
  EXPECT_EQ(bytes, "type=0|nam");
  EXPECT_EQ(Encode("type=").size(), 8u);
}

TEST(ScoreMessage, EchoedFieldIsTheFifth) {
  struct {
    const char* Reply;
    const char* Echoed;
  } cases[] = {
      {"OK|a|b|c|TOKEN|", "TOKEN"},
      {"OK|a|b|c|TOKEN|more|x", "TOKEN"},
      {"OK", ""},
      {"OK|a|b|c|TOKEN", ""},  // four separators: the fifth step finds none
      {"OK||||", ""},
      {"", ""},
      {"OKx|1|2|3|4|", "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(EchoedField(c.Reply), c.Echoed) << c.Reply;
}

TEST(ScoreMessage, RoundTripsThroughTheServersReading) {
  std::mt19937 random(1313);
  auto text = [&](size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& c : s) {
      // Printable ASCII and the Cyrillic letters of the font's code.
      int pick = static_cast<int>(random() % (95 + 64));
      // Picks 0 to 94 give 0x20 to 0x7E and picks 95 to 158 give 0x80 to 0xBF. The first range
      // includes '|' and '=', so texts holding the message's own separators must survive the trip
      // too.
      c = static_cast<char>(pick < 95 ? 0x20 + pick : 0x80 + (pick - 95));
    }
    return s;
  };
  for (int i = 0; i < 500; ++i) {
    std::string name = text(10), country = text(10);
    // The remainder lies between 0 and 2^31 - 1, so the cast cannot turn it negative; the server
    // refuses negative scores.
    int32_t score = static_cast<int32_t>(random() % 2147483648u);
    std::string token = "Tok" + std::to_string(random());
    std::string symbols = Encode(SubmissionMessage(name, score, token, country));
    TSubmission read;
    std::string error;
    ASSERT_TRUE(ReadSubmission(symbols, read, error)) << error << " name " << name;
    EXPECT_EQ(read.Name, name);
    EXPECT_EQ(read.Country, country);
    EXPECT_EQ(read.Score, score);
    EXPECT_EQ(read.Token, token);
  }
}

// The hand-written messages below spell the key letter.
static_assert(kScoreKeyLetter == 'W');

TEST(ScoreMessage, ServerRefusesWhatTheGameWouldNotSend) {
  const std::string good = Encode(SubmissionMessage(MikText("Ваня"), 500, "T0k", MikText("Россия")));
  std::string raw =
      "type=0|name=" + ShiftText("a") + "|score=5|key=" + std::string(1, kScoreKeyLetter) + "|p=T|add=|z=";
  // Hand-written messages bypass SubmissionMessage and its padding. Left at 39 bytes, one would
  // give 63 symbols and could be refused for its length instead of the fault its case names.
  auto padded = [](std::string m) {
    while (m.size() % 5) m += '0';
    return m;
  };
  std::string notInAlphabet = good;
  notInAlphabet[3] = 'a';
  // Numbers sit just past a limit where they can: 130 bytes make 208 symbols against the 200
  // allowed, and 2^31 is one more than an int32_t holds. 2^40 has 32 zero low bits, so a reader
  // that cut it to 32 bits would take it for 0.
  struct {
    const char* What;
    std::string Symbols;
  } cases[] = {
      {"empty", ""},
      {"symbol outside the alphabet", notInAlphabet},
      {"length not a multiple of 8", good.substr(0, good.size() - 3)},
      {"more than 200 symbols", Encode(padded(std::string(130, 'x')))},
      {"score 2^40", Encode(padded("type=0|name=|score=1099511627776|key=W|p=T|add=|z="))},
      {"score -5", Encode(SubmissionMessage("a", -5, "T", ""))},
      {"score 2^31", Encode(padded("type=0|name=|score=2147483648|key=W|p=T|add=|z="))},
      {"score with a leading zero", Encode(padded("type=0|name=|score=05|key=W|p=T|add=|z="))},
      {"name of 11 bytes", Encode(SubmissionMessage(std::string(11, 'a'), 5, "T", ""))},
      {"country of 11 bytes", Encode(SubmissionMessage("a", 5, "T", std::string(11, 'a')))},
      {"name with a control byte", Encode(SubmissionMessage("a\x01", 5, "T", ""))},
      {"name byte above the letters", Encode(SubmissionMessage("a\xc5", 5, "T", ""))},
      {"wrong key letter", Encode(padded("type=0|name=|score=5|key=Q|p=T|add=|z="))},
      {"empty token", Encode(SubmissionMessage("a", 5, "", ""))},
      {"token with a quote", Encode(SubmissionMessage("a", 5, "T'", ""))},
      {"missing country", Encode(padded("type=0|name=|score=5|key=W|p=T|z="))},
      {"fields out of order", Encode(padded("type=0|score=5|name=|key=W|p=T|add=|z="))},
      {"no end", Encode(padded("type=0|name=|score=5|key=W|p=T|add=|"))},
      {"bytes after the end", Encode(padded("type=0|name=|score=5|key=W|p=T|add=|z=1"))},
      {"type 1", Encode(padded("type=1|name=|score=5|key=W|p=T|add=|z="))},
  };
  TSubmission submission;
  std::string error;
  // Both valid messages must pass first, one built by SubmissionMessage and one by hand; otherwise
  // the refusals below would prove nothing.
  ASSERT_TRUE(ReadSubmission(good, submission, error)) << error;
  ASSERT_TRUE(ReadSubmission(Encode(padded(raw)), submission, error)) << error;
  for (const auto& c : cases) EXPECT_FALSE(ReadSubmission(c.Symbols, submission, error)) << c.What;
}

}  // namespace
