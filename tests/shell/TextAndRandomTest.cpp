// The font's text code and the game's random generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "protocol/MikText.h"

namespace {

// What a keyboard layout types becomes the bytes a name field takes; anything else adds nothing.
TEST(MikFromTyped, TakesLettersDigitsBlankAndHyphenOfEveryLayout) {
  struct Case {
    const char* what;
    // A std::string, not a C string, so that the row with a NUL byte keeps all three of its bytes
    // instead of ending at the NUL.
    std::string utf8;
    // Capitals run from 0x80 to 0x9F and small letters lie 0x20 higher, in alphabet order without
    // Ё: И is the ninth letter, so 0x88, and и is 0xA8.
    std::string mik;
  } cases[] = {
      {"Latin", "Bob azAZ", "Bob azAZ"},
      {"digits, blank, hyphen", "0-9 5", "0-9 5"},
      {"Cyrillic capitals", "АБЮЯ", "\x80\x81\x9E\x9F"},
      {"Cyrillic small letters", "абюя", "\xA0\xA1\xBE\xBF"},
      {"Ё and ё as Е and е", "Ёё", "\x85\xA5"},
      {"punctuation and symbols", "!?.,_@#|<>'\"\\", ""},
      {"control characters", "\t\n\r\x7F\x1B", ""},
      {"Greek, accented Latin, CJK, an emoji", "λΩéÄ中\U0001F600", ""},
      {"a letter with a combining accent is a character the code lacks", "e\u0301x", "x"},
      {"й and Ё written as a letter and a combining mark", "и\u0306И\u0306е\u0308Е\u0308",
       "\xA9\x89\xA5\x85"},
      {"й with a second mark", "и\u0306\u0301b", "b"},
      {"a mark alone", "\u0306a", "a"},
      {"Cyrillic outside the alphabet", "ЄїЀѐ", ""},
      {"the Euro sign and a no-break space", "\u20AC\u00A0", ""},
      {"stray continuation bytes",
       "a\x80\xBF"
       "b",
       "ab"},
      {"a lead byte cut off at the end", "ab\xD0", "ab"},
      {"a lead byte before an ASCII letter", "\xD0z", "z"},
      {"overlong forms of 'A' and '/'", "\xC1\x81\xC0\xAF\xE0\x80\xAF", ""},
      {"an overlong Cyrillic letter", "\xE0\x90\x90", ""},
      {"surrogates and beyond U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80\xF8\x88\x80\x80\x80", ""},
      {"bytes that never start UTF-8", "\xFE\xFFq", "q"},
      {"a NUL byte", std::string("a\0b", 3), "ab"},
      {"several characters of one event", "Ива-7 x", "\x88\xA2\xA0-7 x"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MikFromTyped(c.utf8), c.mik) << c.what;
}

// Every byte the game prints or stores survives the way back through the score server's decoding.
TEST(MikFromTyped, WhatItGivesReadsBackAsTheTypedText) {
  const std::string typed = "Bob-42 Ёлка Ян";
  // Ё is stored as 0x85, the byte of Е, so it is the one letter that does not come back as typed.
  EXPECT_EQ(Utf8FromMik(MikFromTyped(typed)), "Bob-42 Елка Ян");
}

// Where MikFromTyped drops a character the code lacks, MikText puts one "?" in its place: the
// three bytes of "€" give a single "?".
TEST(MikText, ConvertsCyrillicAndKeepsAscii) {
  struct Case {
    std::string utf8, mik;
  } cases[] = {
      {"Лоту", "\x8B\xAE\xB2\xB3"},
      {"АЯая", "\x80\x9F\xA0\xBF"},
      {"OK 42", "OK 42"},
      {"Ёжик", "\x85\xA6\xA8\xAA"},
      {"ё", "\xA5"},
      {"€", "?"},
      {"\xFF", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(MikText(c.utf8), c.mik) << c.utf8;
  EXPECT_EQ(Utf8FromMik(MikText("НАЗАД, ОТМЕНА ok")), "НАЗАД, ОТМЕНА ok");
  // The way back also answers a byte it has no character for with "?".
  EXPECT_EQ(Utf8FromMik("\xC5"), "?");
}

TEST(Random, OneSeedGivesOneSequenceInRange) {
  // Seeds anew on each call, so a sequence depends on its seed alone and not on earlier draws.
  auto draw = [](uint32_t seed) {
    Randomize(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < 50; ++i) values.push_back(Random(15));
    return values;
  };
  std::vector<int32_t> first = draw(99);
  EXPECT_EQ(first, draw(99));
  EXPECT_NE(first, draw(100));
  for (int32_t v : first) EXPECT_TRUE(v >= 0 && v < 15);
  // A range of 1 holds only 0, and an empty range must give 0 as well.
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(Random(0), 0);
}

TEST(Random, DrawsAreSpreadEvenly) {
  // The fixed seed gives the same counts on every run, so the check below cannot fail by chance.
  Randomize(7);
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) ++counts[Random(4)];
  // 40000 draws over 4 values average 10000 each; the standard deviation is about 87, so 400
  // allows more than four of them.
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

}  // namespace
