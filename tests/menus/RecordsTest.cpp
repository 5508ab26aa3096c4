// The high-score table: where a score enters, how rows move, the table screen and its clearing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "menus/ExitMenu.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"
#include "shell/Dispatch.h"

namespace {

// Checks the high-score table at two levels. The RecordRule tests call RowForScore and
// InsertRecord on a local DefaultTable, so they need no shell and leave the global Records alone.
// The screen tests open the table from the main menu and work on Records and data/records.dat,
// with ExitMenu asking the question before clearing. Rows are numbered from 1 in the rules, so row
// r lies at index r - 1, and row 0 means the score does not enter.
struct DefaultTable {
  TRecordRow Rows[10]{};
  DefaultTable() { FillDefaultRecords(Rows); }
};

// The row is one more than the number of rows at or above the score. For 550 those are the five
// from 1000 to 600, giving row 6; 500 ties with the sixth and gets row 7. With 100, ten rows
// count, and the result is 0 instead of 11.
TEST(RecordRule, ScoresEnterBelowEveryEqualOrHigherRow) {
  DefaultTable table;  // 1000, 900, ..., 100
  struct Case {
    int32_t score, row;
  } cases[] = {{100, 0}, {101, 10}, {1000, 2}, {1001, 1},      {550, 6},
               {500, 7}, {0, 0},    {-5, 0},   {2000000000, 1}};
  for (const Case& c : cases) EXPECT_EQ(RowForScore(table.Rows, c.score), c.row) << c.score;
}

TEST(RecordRule, InsertingMovesTheRowsBelowDownAndDropsTheLast) {
  TShortString10 name{};
  SetField(name, MikText("Вася"));
  struct Case {
    int32_t row, score;
    int32_t expected[10];
  } cases[] = {
      {1, 1001, {1001, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
      {6, 550, {1000, 900, 800, 700, 600, 550, 500, 400, 300, 200}},
      {10, 101, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 101}},
  };
  for (const Case& c : cases) {
    // InsertRecord changes the table in place, so each case needs a fresh one.
    DefaultTable table;
    InsertRecord(table.Rows, c.row, name, c.score);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(table.Rows[i].Score, c.expected[i]) << "row " << c.row << " at " << i;
    EXPECT_EQ(FieldText(table.Rows[c.row - 1].Name), MikText("Вася"));
  }
}

// The name is copied up to its length; the bytes after it keep what the row held.
TEST(RecordRule, AShortNameLeavesTheRestOfTheRowAsItLay) {
  DefaultTable table;
  TShortString10 name{};
  SetField(name, "ab");
  InsertRecord(table.Rows, 3, name, 850);
  // The length byte is 2, yet 0xB2 and 0xB3 remain from the third and fourth letters of the
  // earlier four-letter name. The comparison stops at 12 bytes, just before the score.
  const uint8_t expected[12] = {2, 'a', 'b', 0xB2, 0xB3, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(&table.Rows[2], expected, sizeof expected));
}

using RecordsScreenTest = ShellTest;

TEST_F(RecordsScreenTest, ShowsTheTenRowsAndTheThreeItems) {
  StartAtMenu();
  OpenRecords();
  Frame();
  EXPECT_EQ(GameState, gsRecords);
  EXPECT_TRUE(Shown(RecordsMenu->FBackground));
  // Each row is its name and its score, printed apart so that each lines up with its column.
  auto texts = PrintedTexts();
  // Ten rows of two texts plus three items make 23. Row r has its name at index 2(r - 1) and its
  // score right after, so the items begin at 20.
  ASSERT_EQ(texts.size(), 23u);
  EXPECT_EQ(texts[0], "Лоту");
  EXPECT_EQ(texts[1], "1000");
  EXPECT_EQ(texts[18], "Лоту");
  EXPECT_EQ(texts[19], "100");
  EXPECT_EQ(texts[20], "НАЗАД");
  EXPECT_EQ(texts[21], "Очистить Рекорды");
  EXPECT_EQ(texts[22], "Посмотреть Рекорды На Сайте");
}

// Right from item 1 lands on 3 as Up does, and Left from item 3 lands on 1 as Down does.
TEST_F(RecordsScreenTest, ArrowsWrapAndEscapeGoesBack) {
  StartAtMenu();
  OpenRecords();
  struct Case {
    uint8_t from;
    int32_t key;
    uint8_t to;
  } cases[] = {{1, keyUp, 3}, {1, keyRight, 3}, {3, keyDown, 1}, {3, keyLeft, 1}, {2, keyDown, 3}};
  for (const Case& c : cases) {
    RecordsMenu->FSelected = c.from;
    Press(c.key);
    EXPECT_EQ(RecordsMenu->FSelected, c.to) << int(c.from) << " key " << c.key;
  }
  Press(keyEscape);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_FALSE(Shown(RecordsMenu->FBackground));
}

TEST_F(RecordsScreenTest, ClearingStartsOnNoAndYesWritesTheDefaultTable) {
  StartAtMenu();
  // 5000 is not in the default table, so it shows whether the table was kept or cleared.
  Records[0].Score = 5000;
  SaveRecords();
  OpenRecords();
  // The dialog is left on "yes" beforehand, so finding 2 after it opens proves that opening resets
  // the choice to "no".
  ExitMenu->FSelected = 1;
  RecordsMenu->FSelected = 2;
  Press(keyEnter);
  ASSERT_EQ(GameState, gsClearRecordsQuestion);
  EXPECT_EQ(ExitMenu->FSelected, 2);
  Press(keyEnter);  // no: the table stays
  EXPECT_EQ(GameState, gsRecords);
  EXPECT_EQ(Records[0].Score, 5000);

  // With the saved file gone, the one read below can come only from the clearing itself.
  std::filesystem::remove(FilePath("data/records.dat"));
  ClickAt(-3.5f, -7.0f);  // "Очистить Рекорды"
  ASSERT_EQ(GameState, gsClearRecordsQuestion);
  ClickAt(-1.5f, -2.5f);  // " ДА"
  EXPECT_EQ(GameState, gsRecords);
  EXPECT_EQ(Records[0].Score, 1000);
  std::ifstream file(FilePath("data/records.dat"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_EQ(bytes.size(), 160u);
  EXPECT_EQ(0, std::memcmp(bytes.data(), Records, 160));
}

}  // namespace
