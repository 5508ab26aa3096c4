/*
 * Checks the text side of the trace: MikToUtf8 turns single-byte game text into UTF-8,
 * AppendJsonString quotes and repairs UTF-8 text, and TraceLine builds one JSON row from a
 * TraceFrame. The row test joins them, since prints arrive in the code page while sound names and
 * addresses are only escaped. Rows are compared as whole strings, so the order of the fields and
 * the absence of blanks are part of what is checked.
 */
#include <gtest/gtest.h>

#include "Trace.h"

namespace {

TEST(MikToUtf8, CodePage) {
  const std::pair<std::string, std::string> cases[] = {
      {"Score 100", "Score 100"},
      {"\x80\x9F", "АЯ"},
      {"\xA0\xBF", "ая"},
      {"\x8F\xE0", "П\uFFFD"},  // 0xC0..0xFF are not letters of the code page
      {"\xC0\xFF", "\uFFFD\uFFFD"},
      {"\x8D\xA0\xE7\xA0\xAB\xAE", "На\uFFFDало"},
      {"", ""},
  };
  for (const auto& [mik, utf8] : cases) EXPECT_EQ(MikToUtf8(mik), utf8) << mik;
}

// Covers all 32 capitals, 0x80 to 0x9F, whose small letters fill 0xA0 to 0xBF.
TEST(MikToUtf8, EveryLetterIsItsCapitalPlus32) {
  for (int capital = 0x80; capital <= 0x9F; ++capital) {
    const std::string upper = MikToUtf8(std::string(1, char(capital)));
    const std::string lower = MikToUtf8(std::string(1, char(capital + 32)));
    // The decoding below reads exactly two bytes, so the length has to be settled first.
    ASSERT_EQ(upper.size(), 2u);
    ASSERT_EQ(lower.size(), 2u);
    // In UTF-8 the small letter's code point is the capital's + 32 as well.
    const int upperCode = (uint8_t(upper[0]) & 0x1F) << 6 | (uint8_t(upper[1]) & 0x3F);
    const int lowerCode = (uint8_t(lower[0]) & 0x1F) << 6 | (uint8_t(lower[1]) & 0x3F);
    // For 0x80 the result is the bytes D0 90: 0x10 << 6 | 0x10 = 0x410, the first capital. The
    // last, 0x9F, gives 0x42F.
    EXPECT_EQ(upperCode, 0x410 + capital - 0x80);
    EXPECT_EQ(lowerCode, upperCode + 32);
  }
}

// Each byte that fits no valid sequence becomes one U+FFFD of its own: the overlong pair gives
// two, the three-byte surrogate three. A sequence cut off at the end of the text is replaced too.
TEST(JsonString, EscapesAndRepairs) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"sound\\step.wav", "\"sound\\\\step.wav\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\nb\tc\x01", "\"a\\nb\\tc\\u0001\""},
      {"Уровень", "\"Уровень\""},
      {"bad \x80 byte", "\"bad \uFFFD byte\""},
      {"cut \xD0", "\"cut \uFFFD\""},
      {"\xC0\xAF", "\"\uFFFD\uFFFD\""},            // overlong '/'
      {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},  // surrogate
  };
  for (const auto& [text, json] : cases) {
    std::string out;
    AppendJsonString(out, text);
    EXPECT_EQ(out, json) << text;
  }
}

TEST(TraceLine, WholeRow) {
  TraceFrame frame;
  frame.frame = 74;
  // These fields go into the row as they stand, right after the frame number, so they must already
  // be valid JSON and end with a comma.
  frame.gameFields = "\"state\":3,\"menuScene\":true,";
  frame.prints = {"\x8E\xE7\xAA\xA8: 100"};
  frame.sounds = {"sound\\mainmenuchg.WAV"};
  frame.opened = {"https://example.org/"};
  frame.musicPlaying = true;
  frame.musicFile = "sound\\1.xm";
  frame.musicOrder = 3;
  frame.sprites = 42;
  EXPECT_EQ(TraceLine(frame),
            "{\"frame\":74,\"state\":3,\"menuScene\":true,\"prints\":[\"О\uFFFDки: 100\"],"
            "\"sounds\":[\"sound\\\\mainmenuchg.WAV\"],\"opened\":[\"https://example.org/\"],"
            "\"music\":{\"file\":\"sound\\\\1.xm\",\"order\":3},\"sprites\":42}");
}

// Empty lists still appear as [], and music is null when none plays, so every row has the same
// keys for a reader.
TEST(TraceLine, SilentEmptyFrame) {
  TraceFrame frame;
  frame.frame = 1;
  EXPECT_EQ(TraceLine(frame),
            "{\"frame\":1,\"prints\":[],\"sounds\":[],\"opened\":[],\"music\":null,\"sprites\":0}");
}

}  // namespace
