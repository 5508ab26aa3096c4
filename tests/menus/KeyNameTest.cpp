// The key-name table: the 59 named codes, the letters where a Russian keyboard has them.
#include <gtest/gtest.h>

#include "menus/KeyName.h"
#include "protocol/MikText.h"

namespace {

TEST(KeyName, NamesTheKeysOfTheTable) {
  struct Case {
    uint16_t code;
    const char* name;
  } cases[] = {
      {1, "ESCAPE"}, {2, "1"},    {11, "0"},   {12, "-"}, {13, "="}, {14, "BACKSPACE"}, {15, "TAB"},
      {16, "Й"},     {27, "Ъ"},   {30, "Ф"},   {40, "Э"}, {44, "Я"}, {52, "Ю"},         {59, "F1"},
      {68, "F10"},   {87, "F11"}, {88, "F12"}, {0, ""},   {28, ""},  {29, ""},          {41, ""},
      {53, ""},      {69, ""},    {86, ""},    {89, ""},  {200, ""}, {255, ""},         {1000, ""},
  };
  // MikText turns the literal into the table's one-byte letters; in UTF-8 a Russian letter takes
  // two bytes and would never match.
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), MikText(c.name)) << c.code;
}

TEST(KeyName, FiftyNineCodesHaveNamesAndTheLettersAreSingleCapitals) {
  int named = 0;
  // Runs well past the named codes, so a code beyond the table must give an empty name too.
  for (uint16_t code = 0; code < 1024; ++code) {
    const std::string& name = KeyName(code);
    if (name.empty()) continue;
    ++named;
    // The three runs hold 12, 11 and 9 codes: 32 letters, as many as the values from 0x80 to 0x9F
    // checked below. The other 27 of the 59 names are digits, signs and special keys.
    bool letter = (code >= 16 && code <= 27) || (code >= 30 && code <= 40) || (code >= 44 && code <= 52);
    if (!letter) continue;
    ASSERT_EQ(name.size(), 1u) << code;
    EXPECT_GE(uint8_t(name[0]), 0x80) << code;
    EXPECT_LE(uint8_t(name[0]), 0x9F) << code;
  }
  EXPECT_EQ(named, 59);
}

TEST(KeyName, FieldsKeepAtMostTenCharactersAndSurviveABadLength) {
  TShortString10 field{};
  SetField(field, "abcdefghijklmn");
  EXPECT_EQ(field.Length, 10);
  EXPECT_EQ(FieldText(field), "abcdefghij");
  field.Length = 200;  // as a damaged file might hold
  EXPECT_EQ(FieldText(field), "abcdefghij");
  // A shorter text over a longer one must also shorten Length, or the old tail would show after
  // it.
  SetField(field, "xy");
  EXPECT_EQ(FieldText(field), "xy");
}

}  // namespace
