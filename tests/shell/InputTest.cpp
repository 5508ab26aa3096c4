// The main menu's keys, hover and click tables, the boss key and typing into fields.
#include <algorithm>
#include <fstream>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "engine/EngineDebug.h"
#include "menus/MainMenu.h"
#include "platform/Platform.h"
#include "shell/Dispatch.h"

namespace {

using InputTest = ShellTest;

// Callers expect 0 or 1 after each Frame, even late in a loop, so the list of started sounds has
// to cover the latest frame and not the whole run.
int MenuSounds() {
  auto sounds = EngineSoundsStarted();
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound\\mainmenuchg.WAV"));
}

TEST_F(InputTest, ArrowsMoveTheSelectionWithWrapAround) {
  StartAtMenu();
  struct Case {
    uint8_t from;
    int32_t key;
    uint8_t to;
  } cases[] = {{1, keyUp, 8}, {8, keyDown, 1}, {8, keyUp, 7}, {1, keyDown, 2}, {5, keyUp, 4}};
  for (bool soundOn : {true, false}) {
    // With sound off the selection must still move, just silently. The key is released at the end
    // of each case, so that the next case's KeyDown counts as a new press.
    Settings.SoundOn = soundOn;
    for (const Case& c : cases) {
      MainMenu->FSelected = c.from;
      Frame({KeyDown(c.key)});
      EXPECT_EQ(MainMenu->FSelected, c.to) << int(c.from) << " key " << c.key;
      EXPECT_EQ(MenuSounds(), soundOn ? 1 : 0) << int(c.from) << " key " << c.key;
      Frame({KeyUp(c.key)});
    }
  }
}

TEST_F(InputTest, FirstMenuFramesFadeItemTwoOutAndItemOneIn) {
  Start();
  EXPECT_DOUBLE_EQ(MainMenu->FHighlightAlpha[1], 1.0);
  EXPECT_DOUBLE_EQ(MainMenu->FHighlightAlpha[0], 0.0);
  // 231 frames bring up the menu and 20 more are enough for the fade to finish. Item 2 starts
  // fully highlighted although item 1 is the selected one, hence the cross-fade. The sprite's
  // alpha is a float, so it gets a looser tolerance than the doubles.
  Frames(231 + 20);
  EXPECT_NEAR(MainMenu->FHighlightAlpha[0], 1.0, 1e-9);
  EXPECT_NEAR(MainMenu->FHighlightAlpha[1], 0.0, 1e-9);
  EXPECT_NEAR(SpriteAlpha(MainMenu->FHighlightSprites[0]), 1.0f, 1e-6);
}

// Strict edges: a point on an area's border belongs to no area and leaves the selection alone.
TEST_F(InputTest, HoverSelectsTheItemUnderThePointer) {
  StartAtMenu();
  struct Case {
    float x, y;
    uint8_t selected;
  } cases[] = {
      {0, 3.5f, 1},    {0, 1, 2},        {5, -1, 3},   {0, -4, 4},     {-5.9f, -7, 5}, {0, -10, 6},
      {-12, -8, 7},    {-12, -10.5f, 8}, {6, 3.5f, 8}, {0, 2, 8},      {-4, 1, 8},     {-15.5f, -8, 8},
      {-8.5f, -10, 8}, {3, -4, 8},       {10, 10, 8},  {-2, -2.9f, 3}, {-2, -3, 3},    {-2, -3.1f, 4},
  };
  // The cases share one run and their order matters: a point outside every area is expected to
  // keep the selection of the case before it. (-2, -3) lies on the border of items 3 and 4 and
  // keeps the 3 chosen at (-2, -2.9); placed after (-2, -3.1) it would keep 4. Starting from 8
  // makes the first hit a real change.
  MainMenu->FSelected = 8;
  for (const Case& c : cases) {
    Frame({MouseTo(c.x, c.y)});
    EXPECT_EQ(MainMenu->FSelected, c.selected) << c.x << ", " << c.y;
  }
}

TEST_F(InputTest, HoverSoundPlaysOnlyWhenTheItemChanges) {
  StartAtMenu();
  Frame({MouseTo(0, 3.0f)});
  EXPECT_EQ(MenuSounds(), 0);  // item 1 was already selected
  Frame({MouseTo(1, 3.5f)});
  EXPECT_EQ(MenuSounds(), 0);
  Frame({MouseTo(1, 1)});
  EXPECT_EQ(MenuSounds(), 1);
  // Moving to item 3 changes the selection, so the silence here comes from the setting alone.
  Settings.SoundOn = 0;
  Frame({MouseTo(1, -1)});
  EXPECT_EQ(MainMenu->FSelected, 3);
  EXPECT_EQ(MenuSounds(), 0);
}

TEST_F(InputTest, ClicksRunTheActionOfTheAreaUnderThePointer) {
  struct Case {
    float x, y;
    uint8_t state;
  } cases[] = {
      {0, -4, gsHelp},     {0, -10, gsExitQuestion}, {0, -1, gsRecords},    {0, 1, gsOptions},
      {3, -4, gsMainMenu}, {0, 2, gsMainMenu},       {6, 3.5f, gsMainMenu}, {-3, -10, gsMainMenu},
  };
  // A hit leaves the main menu, so each case gets a start of its own. The second row of the table
  // holds points beside the areas, which must leave the state at gsMainMenu.
  for (const Case& c : cases) {
    StartAtMenu();
    ClickAt(c.x, c.y);
    EXPECT_EQ(GameState, c.state) << c.x << ", " << c.y;
    Host->Close();
    Host.reset();
  }
}

TEST_F(InputTest, PlayStartsANewGame) {
  StartAtMenu();
  ClickAt(0, 3.5f);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(MenuScene, 0);
  EXPECT_FALSE(Shown(MainMenu->FItemSprites[0]));
  EXPECT_FALSE(Shown(SunSprite));
  EXPECT_FALSE(Shown(BackgroundSprite));
}

// A link file beside the game opens its address; a missing one does nothing, not even minimise.
TEST_F(InputTest, LinkItemsInAWindowOpenTheirFileAndMinimise) {
  struct Case {
    float x, y;
    const char* file;
    bool present;
  } cases[] = {{0, -7, "moregames.url", true},
               {-12, -8.3f, "tellafriend.url", true},
               {-12, -10.5f, "subscribe.url", true},
               {0, -7, "moregames.url", false}};
  for (const Case& c : cases) {
    std::string address = std::string("https://example.com/") + c.file;
    // The last case needs moregames.url to be missing, but the first case has written it, so each
    // case begins by removing its file.
    std::filesystem::remove(FilePath(c.file));
    // The lines end in CR LF here and in a bare LF in the full-screen test. Both must give the
    // plain address, without a trailing CR.
    if (c.present) std::ofstream(FilePath(c.file)) << "[InternetShortcut]\r\nURL=" << address << "\r\n";
    StartAtMenu();
    // The log keeps growing over the cases, so only the difference from this size tells what the
    // click opened.
    size_t opened = ShellOpenLog().size();
    ClickAt(c.x, c.y);
    ASSERT_EQ(ShellOpenLog().size(), opened + (c.present ? 1 : 0)) << c.file;
    if (c.present) {
      EXPECT_EQ(ShellOpenLog().back(), address);
    }
    EXPECT_EQ(PlatformWindowState(), c.present ? WindowState::Minimised : WindowState::Normal);
    EXPECT_EQ(GameState, gsMainMenu);
    Host->Close();
    Host.reset();
  }
}

// In full screen the link waits for a restart, which opens it once and forgets it.
TEST_F(InputTest, LinkItemsInFullScreenOpenAfterARestart) {
  const std::string address = "https://example.com/subscribe";
  std::ofstream(FilePath("subscribe.url")) << "[InternetShortcut]\nURL=" << address << "\n";
  StartAtMenu();
  Settings.Windowed = 0;
  ClickAt(-12, -10.5f);
  EXPECT_TRUE(Host->Exited());
  EXPECT_TRUE(PlatformRestartRequested());
  ASSERT_TRUE(std::filesystem::exists(FilePath("data/boss.dat")));
  Host->Close();
  Host.reset();
  // Taken after the first run has ended and before the second starts, so the one new entry can
  // only come from the restart. LinkSubscribe must be 0 afterwards, or a later restart could open
  // the link again.
  size_t opened = ShellOpenLog().size();
  Start();
  ASSERT_EQ(ShellOpenLog().size(), opened + 1);
  EXPECT_EQ(ShellOpenLog().back(), address);
  EXPECT_EQ(RestartRecord.LinkSubscribe, 0);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_LT(IntroCounter, 0) << "no intro after a restart";
}

TEST_F(InputTest, EnterRunsTheSelectedItemAndEscapeOpensTheExitQuestion) {
  StartAtMenu();
  MainMenu->FSelected = 4;
  Press(keyEnter);
  EXPECT_EQ(GameState, gsHelp);
  Host->Close();
  Host.reset();
  StartAtMenu();
  Press(keyEscape);
  EXPECT_EQ(GameState, gsExitQuestion);
}

// The boss key acts only with exactly its own modifiers held.
TEST_F(InputTest, BossKeyNeedsExactlyItsModifiers) {
  // The first three fields are the modifiers the settings ask for, the next the keys held. Either
  // side's key serves, so the right Ctrl satisfies ctrl. With shift and ctrl asked for, Ctrl alone
  // is too little; with only alt asked for, Alt plus Ctrl is too much.
  struct Case {
    uint8_t shift, alt, ctrl;
    std::vector<int32_t> held;
    bool hides;
  } cases[] = {
      {0, 0, 0, {}, true},
      {0, 0, 0, {keyLeftShift}, false},
      {0, 0, 1, {}, false},
      {0, 0, 1, {keyRightCtrl}, true},
      {1, 0, 1, {keyLeftCtrl}, false},
      {1, 0, 1, {keyLeftCtrl, keyRightShift}, true},
      {0, 1, 0, {keyLeftAlt, keyLeftCtrl}, false},
  };
  for (const Case& c : cases) {
    StartAtMenu();
    Settings.BossShift = c.shift;
    Settings.BossAlt = c.alt;
    Settings.BossCtrl = c.ctrl;
    std::vector<ScriptedEvent> input;
    for (int32_t key : c.held) input.push_back(KeyDown(key));
    // The modifiers go down one frame before the boss key, so they already count as held when it
    // arrives. They are not released here; the next case starts afresh.
    Frame(input);
    Frame({KeyDown(88)});
    EXPECT_EQ(RestorePending, c.hides ? 1 : 0);
    EXPECT_EQ(PlatformWindowState() == WindowState::Minimised, c.hides);
    // Hiding switches the music setting off, and RestorePending records that it has to be switched
    // on again.
    EXPECT_EQ(Settings.MusicOn, c.hides ? 0 : 1);
    Host->Close();
    Host.reset();
  }
}

TEST_F(InputTest, SoundAndMusicComeBackOnceTheWindowIsNormalAgain) {
  StartAtMenu();
  ASSERT_NE(Song, 0);
  Press(88);
  EXPECT_EQ(Song, 0);
  EXPECT_EQ(Settings.SoundOn, 0);
  // Frames passing while the window is minimised must not bring the sound back; only the Restore
  // event below clears RestorePending.
  Frames(5);
  EXPECT_EQ(RestorePending, 1);
  Frame({{ScriptedEvent::Window, 0, 0, 0, WindowEvent::Restore}});
  EXPECT_EQ(RestorePending, 0);
  EXPECT_EQ(Settings.SoundOn, 1);
  EXPECT_EQ(Settings.MusicOn, 1);
  EXPECT_NE(Song, 0);
}

TEST_F(InputTest, BossKeyWhileCapturingItReturnsToTheOptions) {
  StartAtMenu();
  SetGameState(gsOptionsBossKey);
  // While the options wait for a new boss key, the present one is taken as the answer and does not
  // hide the game, so RestorePending stays 0.
  Frame({KeyDown(88)});
  EXPECT_EQ(GameState, gsOptions);
  EXPECT_EQ(RestorePending, 0);
  EXPECT_EQ(Settings.BossKey, 88);
}

TEST(TypeIntoField, TypedBytesBackspaceAndTheTenCharacterLimit) {
  struct Case {
    std::string before;  // may be longer than a field holds: a damaged file's length byte
    std::string typed;
    int32_t key;
    std::string after;
  } cases[] = {
      {"", "\xBF", 256, "\xBF"},
      {"AB", "cd", 256, "ABcd"},
      {"AB", "", keyBackspace, "A"},
      {"AB", "cd", keyBackspace, "ABc"},  // the text of the frame, then Backspace
      {"", "", keyBackspace, ""},
      {"0123456789", "x", 256, "0123456789"},
      {"01234567", "abcd", 256, "01234567ab"},
      {"AB", "", 44, "AB"},  // a letter key alone types nothing
      {std::string(12, 'z'), "y", keyBackspace, std::string(9, 'z')},
  };
  for (const Case& c : cases) {
    TShortString10 field{};
    field.Length = static_cast<uint8_t>(c.before.size());
    // A field has room for 10 bytes, so no more are copied although Length may say 12, as in the
    // last case. There the excess length is cut to 10, the typed y finds no room and Backspace
    // leaves 9. From 8 characters, "abcd" adds only "ab".
    std::copy_n(c.before.begin(), std::min<size_t>(c.before.size(), 10), field.Chars);
    TypeIntoField(field, c.typed, c.key);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field.Chars), field.Length), c.after)
        << c.before << " + " << c.typed << " " << c.key;
  }
}

TEST(EditsText, OnlyTheCountryNameAndNameEntryCountryStates) {
  // The counter is an int because a uint8_t would wrap to 0 before reaching 256 and the loop would
  // not end.
  for (int state = 0; state < 256; ++state) {
    const bool edits = state == gsOptionsCountry || state == gsNameEntryName || state == gsNameEntryCountry;
    EXPECT_EQ(EditsText(uint8_t(state)), edits) << state;
  }
}

}  // namespace
