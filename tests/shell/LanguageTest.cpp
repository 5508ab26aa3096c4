// The player's language: compiled catalogues read whole or refused, the language of a locale, the
// language's folder standing in for the shared pictures, the texts printed in it, the command line.
#include <cstring>
#include <fstream>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/MoCatalogue.h"
#include "engine/EngineDebug.h"
#include "protocol/MikText.h"
#include "shell/GameOptions.h"

namespace {

// A .mo file as msgfmt lays it out: header, the originals' table, the translations' table, strings.
std::vector<uint8_t> MoFile(const std::vector<std::pair<std::string, std::string>>& entries,
                            bool bigEndian = false) {
  std::vector<uint8_t> bytes;
  auto word = [&](uint32_t value) {
    // Little-endian output shifts by 0, 8, 16 and 24 bits, big-endian by 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
  };
  const uint32_t count = uint32_t(entries.size());
  // The header is seven words, 28 bytes, and each table takes 8 bytes per entry, a length and an
  // offset. With two entries the tables start at 28 and 44 and the strings at 60.
  const uint32_t originals = 28, translations = originals + 8 * count;
  uint32_t offset = translations + 8 * count;
  word(0x950412de);
  word(0);
  word(count);
  word(originals);
  word(translations);
  word(0);
  word(0);
  std::string strings;
  // The strings are gathered apart and appended last, in the same order as their table entries, so
  // the running offset matches where each one lands. A length leaves out the closing NUL, but the
  // offset has to step over it.
  for (int table = 0; table < 2; ++table) {
    for (const auto& [id, text] : entries) {
      const std::string& s = table == 0 ? id : text;
      word(uint32_t(s.size()));
      word(offset);
      offset += uint32_t(s.size()) + 1;
      strings += s;
      strings += '\0';
    }
  }
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

// Writes little-endian only, so it suits files made by MoFile with its default byte order.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> 8 * i);
}

TEST(MoCatalogue, ReadsEitherByteOrderLeavingOutTheHeaderAndEmptyTranslations) {
  // The explicit length 10 keeps the NUL inside "file\0files"; without it the string would end
  // after "file" and the plural case would go untested.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"НЕТ", "NO"},
      {"Вкл", ""},
      {"файл", std::string("file\0files", 10)}};
  for (bool big : {false, true}) {
    TCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(ReadMoCatalogue(MoFile(entries, big), catalogue, error)) << error;
    // The size is checked before the lookups because operator[] would add an entry for a missing
    // key. Of four entries, the header and the empty translation are left out.
    EXPECT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue["НЕТ"], "NO");
    EXPECT_EQ(catalogue["файл"], "file");  // the singular of a plural entry
    EXPECT_EQ(catalogue.count("Вкл"), 0u);
  }
}

TEST(MoCatalogue, RefusesWhatIsNotAWholeCatalogue) {
  const std::vector<uint8_t> good = MoFile({{"НЕТ", "NO"}, {"ДА", "YES"}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"empty", {}}, {"cut in its header", {good.begin(), good.begin() + 20}}};
  cases.push_back({"another magic number", good});
  // The patched positions follow MoFile's layout: 0 is the magic number, 8 the entry count, 16 the
  // offset of the translations' table, 28 the first original's length and 32 its offset.
  PutWord(cases.back().bytes, 0, 0x12345678);
  cases.push_back({"more entries than the file holds", good});
  PutWord(cases.back().bytes, 8, 0x10000000);
  cases.push_back({"a table past the end", good});
  // The file has 79 bytes, so the table would start at 75 and its two entries, 16 bytes, would run
  // past the end.
  PutWord(cases.back().bytes, 16, uint32_t(good.size()) - 4);
  cases.push_back({"a string past the end", good});
  PutWord(cases.back().bytes, 28 + 4, uint32_t(good.size()) - 1);
  cases.push_back({"a string longer than the file", good});
  // Added to the string's offset of 60 in 32 bits, this length wraps round to 44, which lies
  // inside the file. A reader that checks only such a sum would accept it.
  PutWord(cases.back().bytes, 28, 0xFFFFFFF0u);
  cases.push_back({"a string without its NUL", good});
  // The last byte of the file is the NUL that closes "YES".
  cases.back().bytes.back() = 'x';
  for (const Case& c : cases) {
    // The catalogue starts with an entry in it, so finding it empty proves that a refusal clears
    // it.
    TCatalogue catalogue{{"left", "over"}};
    std::string error;
    EXPECT_FALSE(ReadMoCatalogue(c.bytes, catalogue, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(catalogue.empty()) << c.what;
  }
}

class LanguageTest : public ShellTest {
 protected:
  void TearDown() override {
    std::string error;
    // The language is not part of the fixture and lasts beyond a test, so it is set back here.
    // Otherwise a later test that expects Russian, such as the one for the Russian text positions,
    // could run in English.
    SetLanguage(kBaseLanguage, error);
    ShellTest::TearDown();
  }
};

TEST_F(LanguageTest, ALocaleGivesItsLanguageWhenTheGameHasIt) {
  // Only the part before "_", "." or "@" counts, in either case, and it has to match a language in
  // full: "RU_ru" gives ru, but "rus" does not. Whatever the game has no language for falls back
  // to English.
  const std::pair<const char*, const char*> cases[] = {{"ru_RU.UTF-8", "ru"},
                                                       {"ru", "ru"},
                                                       {"RU_ru", "ru"},
                                                       {"ru_UA.KOI8-U", "ru"},
                                                       {"ru@latin", "ru"},
                                                       {"en_GB.UTF-8", "en"},
                                                       {"en", "en"},
                                                       {"de_DE.UTF-8", "en"},
                                                       {"uk_UA", "en"},
                                                       {"C", "en"},
                                                       {"POSIX", "en"},
                                                       {"C.UTF-8", "en"},
                                                       {"", "en"},
                                                       {"../../etc", "en"},
                                                       {"rus", "en"}};
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
  // A game folder without English stays Russian.
  std::filesystem::remove(Dir / "lang");
  EXPECT_EQ(LanguageOfLocale("en_US.UTF-8"), "ru");
}

TEST_F(LanguageTest, TheLanguagesFolderStandsInForTheSharedPicturesAndItsCatalogueForTheTexts) {
  std::string error;
  ASSERT_TRUE(SetLanguage("en", error)) << error;
  EXPECT_EQ(CurrentLanguage(), "en");
  EXPECT_EQ(Tr("Выйти из игры?"), "Quit the game?");
  // A text the catalogue lacks comes back as the Russian original in the game's own encoding, not
  // as an empty string or an error.
  EXPECT_EQ(Tr("Текст, которого нет в каталоге"), MikText("Текст, которого нет в каталоге"));
  EXPECT_EQ(ResolvePath("data\\Forms.dat"), (Dir / "lang/en/data/Forms.dat").string());
  EXPECT_EQ(ResolvePath("tellafriend.url"), (Dir / "lang/en/tellafriend.url").string());
  // The English folder has no Sun.png, so the shared one is used: the fallback works file by file,
  // not for the folder as a whole.
  EXPECT_EQ(ResolvePath("data\\Sun.png"), (Dir / "data/Sun.png").string());
  ASSERT_TRUE(SetLanguage("ru", error)) << error;
  EXPECT_EQ(Tr("Выйти из игры?"), MikText("Выйти из игры?"));
  EXPECT_EQ(ResolvePath("data\\Forms.dat"), (Dir / "data/Forms.dat").string());
}

TEST_F(LanguageTest, AMissingOrDamagedLanguageLeavesTheLanguageAsItWas) {
  std::string error;
  ASSERT_TRUE(SetLanguage("en", error));
  // The test's own lang/ folder (MakeGameFolder links the build's), with English linked in.
  std::filesystem::remove(Dir / "lang");
  // The link has to be gone before this real folder is made. Through it, the damaged catalogue
  // below would be written into the build's own lang folder, which other tests use.
  std::filesystem::create_directories(Dir / "lang/de");
  std::filesystem::create_directory_symlink(std::filesystem::path(TW_GAME_DIR) / "lang/en", Dir / "lang/en");
  std::ofstream(Dir / "lang/de/tumblewick.mo") << "not a catalogue";
  // In turn: a catalogue that can't be read, a language without a folder, a code that is a path,
  // and an empty code. The error is cleared before each call so that an old message can't pass for
  // a new one.
  for (const char* code : {"de", "fr", "../en", ""}) {
    error.clear();
    EXPECT_FALSE(SetLanguage(code, error)) << code;
    EXPECT_FALSE(error.empty()) << code;
    EXPECT_EQ(CurrentLanguage(), "en") << code;
    EXPECT_EQ(Tr("НЕТ"), "NO") << code;
  }
  EXPECT_TRUE(LanguageAvailable("de"));  // there is a file, which SetLanguage refuses
  EXPECT_FALSE(LanguageAvailable("fr"));
}

TEST_F(LanguageTest, TheGamePrintsInEnglishCentredWhereTheRussianTextsStood) {
  std::string error;
  ASSERT_TRUE(SetLanguage("en", error));
  StartAtMenu();
  Frame({KeyDown(1)});  // Escape: leave the game?
  Frame({KeyUp(1)});
  // The question on the box's middle, the answers on their pointer areas' (x -3..0 and 1..4).
  const std::pair<const char*, float> middles[] = {{"Quit the game?", 0}, {"YES", -1.5f}, {"NO", 2.5f}};
  const std::vector<TPrintedText> prints = EnginePrints();
  for (const auto& place : middles) {
    const char* text = place.first;
    const float middle = place.second;
    auto p = std::find_if(prints.begin(), prints.end(),
                          [&](const TPrintedText& print) { return print.Text == text; });
    ASSERT_NE(p, prints.end()) << text;
    // X is the left edge of the print, so half of its printed width is added to get the middle.
    // For "YES" that is -1.5, halfway between -3 and 0.
    EXPECT_NEAR(p->X + iPrintWidth(text, p->ScaleX, 0.1f, Font) / 2, middle, 1e-4) << text;
  }
  // The bytes are read as unsigned char because with a signed char those from 0x80 up would be
  // negative and pass the check.
  for (const TPrintedText& p : prints)
    for (unsigned char c : p.Text) EXPECT_LT(c, 0x80) << "a Cyrillic letter in " << Utf8FromMik(p.Text);
}

TEST_F(LanguageTest, RussianTextsStandWhereTheyAlwaysHave) {
  StartAtMenu();
  Frame({KeyDown(1)});
  Frame({KeyUp(1)});
  const std::pair<const char*, float> places[] = {{"Выйти из игры?", -4.6f}, {" ДА", -3.0f}, {"НЕТ", 1.5f}};
  // Prints hold the game's encoding, so each UTF-8 literal goes through MikText before it is
  // compared. Unlike the English test, this one compares left edges, and exactly; the space in "
  // ДА" belongs to the text.
  const std::vector<TPrintedText> prints = EnginePrints();
  for (const auto& place : places) {
    const char* text = place.first;
    const float x = place.second;
    auto p = std::find_if(prints.begin(), prints.end(),
                          [&](const TPrintedText& print) { return print.Text == MikText(text); });
    ASSERT_NE(p, prints.end()) << text;
    EXPECT_EQ(p->X, x) << text;
  }
}

TEST(GameOptionsLanguage, TakesALanguageAndShowsTheOneInUse) {
  const std::vector<std::vector<std::string>> given = {{"--language", "en"}, {"--language=en"}};
  for (const auto& args : given) {
    TGameOptions options;
    std::string error;
    ASSERT_TRUE(ParseGameOptions(args, options, error)) << args[0];
    EXPECT_EQ(options.Language.value_or(""), "en") << args[0];
  }
  TGameOptions options;
  std::string error;
  // The option comes last, so there is no argument left to serve as its language.
  EXPECT_FALSE(ParseGameOptions({"--windowed", "--language"}, options, error));
  EXPECT_EQ(error, "--language needs a language (ru, en)");
  // The usage names the language in use, so "ru" holds only while the base language is set, which
  // LanguageTest's TearDown sees to after its own tests.
  const std::string usage = GameUsage();
  for (const char* text : {"--language ru|en", "LC_ALL, LC_MESSAGES or LANG", "Language:     ru"})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
}

}  // namespace
