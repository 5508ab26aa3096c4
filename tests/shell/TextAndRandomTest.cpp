// The font's text code and the game's random generator.
#include <gtest/gtest.h>

#include <vector>

#include "core/MikText.h"
#include "core/Random.h"

namespace {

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
  EXPECT_EQ(Utf8FromMik("\xC5"), "?");
}

TEST(Random, OneSeedGivesOneSequenceInRange) {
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
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(Random(0), 0);
}

TEST(Random, DrawsAreSpreadEvenly) {
  Randomize(7);
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) ++counts[Random(4)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

}  // namespace
