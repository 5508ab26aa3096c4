// The name entry after a qualifying game: typing rules, the items, storing and cancelling.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"
#include "shell/Dispatch.h"

namespace {

class NameEntryTest : public ShellTest {
 protected:
  // A game that ended with Score, as the game-over timer finds it.
  void EndGameWith(int32_t score) {
    StartAtMenu();
    FinishGameWith(score);
  }

  // From the main menu: a new game that ends with Score.
  void FinishGameWith(int32_t score) {
    StartNewGame();
    Frames(2);
    Game->SetScore(score);
    CheckNewRecord();
    Frame();  // the rest of the frame the game-over timer runs in: the name field takes text
  }

  void TypeKeys(std::initializer_list<int32_t> keys) {
    for (int32_t key : keys) Press(key);
  }

  std::string Name() const { return Utf8FromMik(FieldText(RecordInputMenu->FName)); }
};

TEST_F(NameEntryTest, AScoreThatDoesNotBeatRowTenGoesBackToTheMenu) {
  EndGameWith(100);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(MenuScene, 1);
  EXPECT_TRUE(Shown(BackgroundSprite));
  EXPECT_FALSE(Shown(RecordInputMenu->FBackground));
}

TEST_F(NameEntryTest, AQualifyingScoreOpensTheNameFieldWithTheCountryFromTheSettings) {
  StartAtMenu();
  SetField(Settings.Country, MikText("Русь"));
  FinishGameWith(1001);
  EXPECT_EQ(GameState, gsNameEntryName);
  EXPECT_EQ(NewRecordRow, 1);
  EXPECT_TRUE(Shown(RecordInputMenu->FBackground));
  EXPECT_EQ(Utf8FromMik(FieldText(RecordInputMenu->FCountry)), "Русь");
  Frame();
  EXPECT_TRUE(IsPrinted("Ваш результат 1001"));
  EXPECT_TRUE(IsPrinted("Русь"));
}

// The field takes the characters the player's layout types, not the positions of the keys: keys
// that type nothing add nothing, and of the text only what the font's code holds is kept.
TEST_F(NameEntryTest, TheFieldTakesWhatTheLayoutTypesUpToTenCharacters) {
  constexpr int32_t keyB = 48;
  EndGameWith(500);
  TypeKeys({keyF, keyDigit1, 57 /* space */, keyYeru});
  EXPECT_EQ(Name(), "");
  Frame({KeyDown(keyB), Typed("b")});
  Frame({KeyUp(keyB), Typed("ob")});
  EXPECT_EQ(Name(), "bob");
  Type("Ёж-7 λ\U0001F600");
  EXPECT_EQ(Name(), "bobЕж-7 ");
  EXPECT_EQ(FieldText(RecordInputMenu->FName), "bob\x85\xA6-7 ");
  Type("xyz");
  EXPECT_EQ(Name(), "bobЕж-7 xy");
  EXPECT_EQ(RecordInputMenu->FName.Length, 10);
  for (int i = 0; i < 11; ++i) Press(keyBackspace);  // one more than it holds
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(GameState, gsNameEntryName);
  Press(keyDown);
  Type("Rus");
  EXPECT_EQ(Utf8FromMik(FieldText(RecordInputMenu->FCountry)), "Rus");
}

// Text is taken only while a field is typed into: choosing "OK" or "ОТМЕНА" types nothing.
TEST_F(NameEntryTest, TextTypedWhileNoFieldIsEditedIsDropped) {
  EndGameWith(500);
  Type("ab");
  Press(keyEnter);
  ASSERT_EQ(GameState, gsNameEntry);
  Type("cd");
  Frame();
  EXPECT_EQ(Name(), "ab");
  Press(keyEnter);  // item 1 again: the name field
  ASSERT_EQ(GameState, gsNameEntryName);
  Type("e");
  EXPECT_EQ(Name(), "abe");
}

TEST_F(NameEntryTest, EnterEndsTheFieldAndTheArrowsFollowTheItems) {
  EndGameWith(500);
  RecordInputMenu->FSelected = 1;
  Press(keyEnter);
  EXPECT_EQ(GameState, gsNameEntry);
  EXPECT_EQ(RecordInputMenu->FSelected, 1);
  struct Case {
    int32_t key;
    uint8_t selected, state;
  } cases[] = {{keyDown, 2, gsNameEntryCountry},
               {keyDown, 3, gsNameEntry},
               {keyDown, 4, gsNameEntry},
               {keyDown, 1, gsNameEntryName},
               {keyUp, 4, gsNameEntry}};
  for (const Case& c : cases) {
    Frame({KeyDown(c.key)});
    EXPECT_EQ(MenuChangeSounds(), 1);
    Frame({KeyUp(c.key)});
    EXPECT_EQ(RecordInputMenu->FSelected, c.selected);
    EXPECT_EQ(GameState, c.state);
  }
}

TEST_F(NameEntryTest, OkStoresTheRowOnDiskAndAsksToSend) {
  EndGameWith(1001);
  Type("фы");
  Press(keyDown);  // country
  Type("а");
  RecordInputMenu->FSelected = 3;
  SetGameState(gsNameEntry);
  Press(keyEnter);
  EXPECT_EQ(GameState, gsSendQuestion);
  EXPECT_TRUE(Shown(ExitMenu->FBackground));
  EXPECT_FALSE(Shown(RecordInputMenu->FBackground));
  EXPECT_EQ(Records[0].Score, 1001);
  EXPECT_EQ(Records[9].Score, 200);
  EXPECT_EQ(Utf8FromMik(FieldText(Records[0].Name)), "фы");
  EXPECT_EQ(Utf8FromMik(FieldText(Settings.Country)), "а");
  std::ifstream file(FilePath("data/records.dat"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_EQ(bytes.size(), 160u);
  const uint8_t row1[16] = {2, 0xB4, 0xBB, 0xB2, 0xB3, 0, 0, 0, 0, 0, 0, 0, 0xE9, 0x03, 0, 0};
  EXPECT_EQ(0, std::memcmp(bytes.data(), row1, 16));
  EXPECT_EQ(0, std::memcmp(bytes.data() + 16, Records + 1, 144));
  // The new country is on disk at once.
  std::ifstream settings(FilePath("data/settings.dat"), std::ios::binary);
  std::vector<char> settingsBytes((std::istreambuf_iterator<char>(settings)), {});
  ASSERT_EQ(settingsBytes.size(), 20u);
  EXPECT_EQ(settingsBytes[3], 1);
  EXPECT_EQ(uint8_t(settingsBytes[4]), 0xA0);  // "а"
}

// The country goes into the file as the only change: a window mode given on the command line for
// this run and sound and music silenced by the boss key stay out of it. When the file cannot be
// read, the rest comes from memory with the player's own sound and music; when it cannot be
// written, that is said and the game goes on with the table saved.
TEST_F(NameEntryTest, OkWritesTheCountryAndNothingElseOfTheRun) {
  enum TFile { Good, Short, Folder };
  struct Case {
    const char* what;
    TFile file;
    uint8_t expected[5];  // Windowed, SoundOn, MusicOn, country length, first letter
    uint8_t bossKey;
  } cases[] = {
      {"good file", Good, {1, 1, 0, 2, 0xA0}, 68},
      {"short file", Short, {0, 1, 1, 2, 0xA0}, 88},
      {"a folder in its place", Folder, {}, 0},
  };
  StartAtMenu();
  for (const Case& c : cases) {
    TSettings onDisk{};
    DefaultSettings(onDisk);
    onDisk.MusicOn = 0;
    onDisk.BossKey = 68;
    std::filesystem::remove_all(FilePath("data/settings.dat"));
    if (c.file == Good) SaveSettings(onDisk);
    if (c.file == Short)
      std::ofstream(FilePath("data/settings.dat"), std::ios::binary).write("\1\1\1\0\0", 5);
    if (c.file == Folder) std::filesystem::create_directory(FilePath("data/settings.dat"));
    FinishGameWith(1001);
    DefaultSettings(Settings);
    Settings.Windowed = 0;  // as --fullscreen sets it for this run
    SavedSoundOn = SavedMusicOn = 1;
    RestorePending = 1;  // the boss key has silenced the game
    Settings.SoundOn = Settings.MusicOn = 0;
    SetField(RecordInputMenu->FCountry, MikText("ая"));
    testing::internal::CaptureStderr();
    StoreNewRecord();
    std::string said = testing::internal::GetCapturedStderr();
    RestorePending = 0;
    EXPECT_EQ(GameState, gsSendQuestion) << c.what;
    std::ifstream records(FilePath("data/records.dat"), std::ios::binary);
    std::vector<char> table((std::istreambuf_iterator<char>(records)), {});
    ASSERT_EQ(table.size(), 160u) << c.what;
    EXPECT_EQ(0, std::memcmp(table.data(), Records, 160)) << c.what;
    ShowRecordsAfterSend();
    CloseRecords();
    if (c.file == Folder) {
      EXPECT_NE(said.find("tumblewick: not saved: "), std::string::npos) << said;
      continue;
    }
    EXPECT_EQ(said, "") << c.what;
    std::ifstream file(FilePath("data/settings.dat"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), 20u) << c.what;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(uint8_t(bytes[size_t(i)]), c.expected[i]) << c.what << " byte " << i;
    EXPECT_EQ(uint8_t(bytes[5]), 0xBF) << c.what;  // "я"
    EXPECT_EQ(uint8_t(bytes[14]), c.bossKey) << c.what;
  }
}

TEST_F(NameEntryTest, CancelAndEscapeLeaveTheTableAndReturnToTheMenu) {
  StartAtMenu();
  for (bool byClick : {false, true}) {
    FinishGameWith(1001);
    ASSERT_EQ(GameState, gsNameEntryName);
    Type("a");
    if (byClick) {
      ClickAt(3, -5.5f);  // "ОТМЕНА"
    } else {
      Press(keyEscape);
    }
    EXPECT_EQ(GameState, gsMainMenu) << byClick;
    EXPECT_EQ(MenuScene, 1);
    EXPECT_EQ(Records[0].Score, 1000);
    EXPECT_FALSE(Shown(RecordInputMenu->FBackground));
    EXPECT_TRUE(Shown(BackgroundSprite));
  }
}

// Hovering over the name row selects it from x = -4, a click only from x = -2.
TEST_F(NameEntryTest, HoverAndClickAreasOfTheFields) {
  EndGameWith(500);
  SetGameState(gsNameEntry);
  RecordInputMenu->FSelected = 3;
  Frame({MouseTo(-3, 0)});
  EXPECT_EQ(RecordInputMenu->FSelected, 1);
  EXPECT_EQ(GameState, gsNameEntryName);
  SetGameState(gsNameEntry);
  Frame({MouseDown()});
  Frame({MouseUp()});
  EXPECT_EQ(GameState, gsNameEntry);
  ClickAt(0, -2.5f);
  EXPECT_EQ(GameState, gsNameEntryCountry);
  EXPECT_EQ(RecordInputMenu->FSelected, 2);
}

}  // namespace
