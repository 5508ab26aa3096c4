// The options: flips and clicks on the working copy, the mode-changed flag, the country field, the
// boss-key capture, and what applying and cancelling leave behind.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "MenuTestKit.h"
#include "core/Globals.h"
#include "menus/KeyName.h"
#include "menus/MainMenu.h"
#include "menus/OptMenu.h"
#include "platform/Platform.h"
#include "shell/Dispatch.h"

namespace {

// Drives the options screen with scripted keys and clicks and compares three places: SettingsCopy,
// which the edits change, Settings, which keeps its values until the copy is applied, and the
// files under data/. A test opens the screen at a chosen item, edits, then applies or cancels.
// Where it needs the screen again it calls OpenOptions once more, and the result then shows what
// the earlier visit left behind.
class OptMenuTest : public ShellTest {
 protected:
  // Item numbers run from 1: mode, sound, music, country, boss key. The selection is written after
  // OpenOptions, so it holds whatever item opening selects.
  void OpenAt(uint8_t item) {
    StartAtMenu();
    OpenOptions();
    OptMenu->FSelected = item;
  }

  // A file that cannot be opened gives an empty vector, not an error.
  std::vector<char> FileBytes(const std::string& name) {
    std::ifstream file(FilePath(name), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), {});
  }

  // Presses Key while the modifier keys are held.
  void PressHeld(std::vector<int32_t> modifiers, int32_t key) {
    std::vector<ScriptedEvent> down, up;
    for (int32_t m : modifiers) down.push_back(KeyDown(m));
    // The modifiers go down a frame before the key, so they already count as held when it arrives.
    // On release the key comes first.
    Frame(down);
    Frame({KeyDown(key)});
    up.push_back(KeyUp(key));
    for (int32_t m : modifiers) up.push_back(KeyUp(m));
    Frame(up);
  }
};

TEST_F(OptMenuTest, LeftRightAndEnterFlipTheFirstThreeItemsOfTheCopy) {
  OpenAt(1);
  Press(keyLeft);
  EXPECT_EQ(SettingsCopy.Windowed, 0);
  EXPECT_TRUE(OptMenu->FModeChanged);
  // The flag is not sticky: 1 to 0 raises it, and going back to 1, the mode the game runs in,
  // clears it.
  Press(keyEnter);
  EXPECT_EQ(SettingsCopy.Windowed, 1);
  EXPECT_FALSE(OptMenu->FModeChanged);
  OptMenu->FSelected = 2;
  Press(keyRight);
  EXPECT_EQ(SettingsCopy.SoundOn, 0);
  OptMenu->FSelected = 3;
  Press(keyEnter);
  EXPECT_EQ(SettingsCopy.MusicOn, 0);
  EXPECT_EQ(Settings.SoundOn, 1);
  EXPECT_EQ(Settings.MusicOn, 1);
  Frame();
  EXPECT_TRUE(IsPrinted("Режим:"));
  EXPECT_TRUE(IsPrinted("Выкл"));
}

TEST_F(OptMenuTest, ClicksSetValuesAndTheModeFlagComparesWithTheRunningMode) {
  OpenAt(1);
  struct Case {
    float x, y;
    uint8_t windowed, sound, music;
    bool modeChanged;
  } cases[] = {
      {5, 4.5f, 0, 1, 1, true},  {5.2f, 4.5f, 0, 1, 1, true}, {0.5f, 4.5f, 1, 1, 1, false},
      {5, 2.5f, 1, 0, 1, false}, {0, 2.5f, 1, 1, 1, false},   {5, 0.5f, 1, 1, 0, false},
      {0, 0.5f, 1, 1, 1, false},
  };
  // The rows build on each other, as the copy is not reset between clicks. The second row clicks
  // "off" when Windowed is already 0 and it stays 0, so a click sets a value where a key would
  // flip it.
  for (const Case& c : cases) {
    ClickAt(c.x, c.y);
    EXPECT_EQ(SettingsCopy.Windowed, c.windowed) << c.x << "," << c.y;
    EXPECT_EQ(SettingsCopy.SoundOn, c.sound) << c.x << "," << c.y;
    EXPECT_EQ(SettingsCopy.MusicOn, c.music) << c.x << "," << c.y;
    EXPECT_EQ(OptMenu->FModeChanged, c.modeChanged) << c.x << "," << c.y;
    EXPECT_EQ(GameState, gsOptions);
  }
  ClickAt(3, -1.4f);
  EXPECT_EQ(GameState, gsOptionsCountry);
  ClickAt(3, -3.2f);
  EXPECT_EQ(GameState, gsOptionsBossKey);
}

TEST_F(OptMenuTest, TheCountryTakesTenLettersAndTheArrowsEndItOneItemUp) {
  OpenAt(4);
  Press(keyEnter);
  ASSERT_EQ(GameState, gsOptionsCountry);
  // "D" falls on even i and "в" on odd, so the tenth letter (i = 9) is "в" and the last two are
  // dropped.
  for (int i = 0; i < 12; ++i) Type(i % 2 ? "в" : "D");
  Press(keyDigit1);
  EXPECT_EQ(Utf8FromMik(FieldText(SettingsCopy.Country)), "DвDвDвDвDв");
  Press(keyBackspace);
  EXPECT_EQ(SettingsCopy.Country.Length, 9);
  Press(keyDown);
  EXPECT_EQ(GameState, gsOptions);
  EXPECT_EQ(OptMenu->FSelected, 3);
  EXPECT_EQ(Settings.Country.Length, 0);
}

TEST_F(OptMenuTest, TheBossKeyCaptureTakesItsKeysWithTheHeldModifiers) {
  OpenAt(5);
  struct Case {
    std::vector<int32_t> modifiers;
    int32_t key;
    bool captured;
    std::string shown;
  } cases[] = {
      {{keyLeftCtrl, keyLeftAlt}, 63, true, "F5+ALT+CTRL"},
      {{keyRightShift}, 69, true, "+SHIFT"},
      {{}, keyBackspace, true, "BACKSPACE"},
      {{}, keyTab, true, "TAB"},
      {{}, keyA, true, "А"},
      {{}, keyEscape, false, "А"},
      {{}, 57, false, "А"},
  };
  // A captured key stays for the next row, which is why the refused Escape and space still show
  // "А" from keyA. Modifiers are replaced by each capture: BACKSPACE shows no trace of the earlier
  // SHIFT.
  for (const Case& c : cases) {
    SetGameState(gsOptionsBossKey);
    OptMenu->FSelected = 5;
    PressHeld(c.modifiers, c.key);
    EXPECT_EQ(GameState, c.captured ? gsOptions : gsOptionsBossKey) << c.key;
    // A refused key leaves the capture open, and an open capture prints "..." instead of the key,
    // so the state is set back by hand before the text is checked.
    SetGameState(gsOptions);
    Frame();
    EXPECT_TRUE(IsPrinted(c.shown)) << c.key;
  }
  // Enter ends the capture without taking it.
  SetGameState(gsOptionsBossKey);
  Frame();
  EXPECT_TRUE(IsPrinted("..."));
  Press(keyEnter);
  EXPECT_EQ(GameState, gsOptions);
  EXPECT_EQ(SettingsCopy.BossKey, keyA);
  EXPECT_EQ(Settings.BossKey, 88);
}

TEST_F(OptMenuTest, ApplyWritesTheCopyAndCancelDropsIt) {
  OpenAt(2);
  Press(keyLeft);  // sound off
  Press(keyEscape);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(Settings.SoundOn, 1);
  EXPECT_EQ(FileBytes("data/settings.dat")[1], 1);

  // Opening must copy Settings afresh. If the cancelled 0 were still in the copy, Left would turn
  // the sound on and the checks after applying would fail.
  OpenOptions();
  OptMenu->FSelected = 2;
  Press(keyLeft);
  ClickAt(-3, -5.5f);  // "ПРИМЕНИТЬ"
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(Settings.SoundOn, 0);
  auto bytes = FileBytes("data/settings.dat");
  ASSERT_EQ(bytes.size(), 20u);
  // The file is the plain 20-byte image of the settings in memory.
  EXPECT_EQ(0, std::memcmp(bytes.data(), &Settings, 20));
  EXPECT_FALSE(Host->Exited());
}

TEST_F(OptMenuTest, MusicFollowsTheAppliedSetting) {
  OpenAt(3);
  Press(keyLeft);
  OptMenu->Apply();
  EXPECT_EQ(Song, 0);
  // The second visit starts from the applied "off", so the same key now turns the music on and a
  // song must start without a restart.
  OpenOptions();
  OptMenu->FSelected = 3;
  Press(keyLeft);
  OptMenu->Apply();
  EXPECT_EQ(Settings.MusicOn, 1);
  EXPECT_NE(Song, 0);
}

// Flipping twice, or cancelling a flip, leaves nothing to restart for.
TEST_F(OptMenuTest, OnlyAChangedModeRestarts) {
  OpenAt(1);
  Press(keyLeft);
  Press(keyLeft);
  OptMenu->Apply();
  EXPECT_FALSE(Host->Exited());
  OpenOptions();
  OptMenu->FSelected = 1;
  Press(keyLeft);
  OptMenu->Cancel();
  // Applied without an edit: a flag or mode left over from the cancelled flip would cause a
  // restart here.
  OpenOptions();
  OptMenu->Apply();
  EXPECT_FALSE(Host->Exited());
  OpenOptions();
  OptMenu->FSelected = 1;
  Press(keyLeft);
  OptMenu->Apply();
  EXPECT_TRUE(PlatformRestartRequested());
  EXPECT_EQ(Settings.Windowed, 0);
  // The restart leaves a record whose second byte is the game state, already the main menu and no
  // longer the options.
  auto record = FileBytes("data/boss.dat");
  ASSERT_EQ(record.size(), 8u);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], gsMainMenu);
  // Byte 0 is Windowed: the new mode has to be on disk for the restarted game to find it.
  EXPECT_EQ(FileBytes("data/settings.dat")[0], 0);
}

}  // namespace
