// The screens registered for each state at start-up, against the states the dispatch, the drawing
// and the start-up served before they were registered; a change of state through the one writer as
// the trace and the screens see it; values no state has.
#include <set>
#include <string>

#include "ShellFixture.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "core/StateScreens.h"
#include "engine/EngineDebug.h"
#include "menus/ExitMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuTestKit.h"
#include "platform/Platform.h"
#include "shell/App.h"

namespace {

using StateScreensTest = ShellTest;

TEST_F(StateScreensTest, EachStateHasTheHooksItsScreenHad) {
  Start();
  struct Case {
    const char* hook;
    bool (*registered)(const TStateScreen&);
    std::set<int> states;
  } cases[] = {
      // The main menu, the game's 2 and 12, every menu's input row but the sending's (24).
      {"keys",
       [](const TStateScreen& s) { return s.Keys != nullptr; },
       {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 17, 18, 19, 22, 25, 27}},
      {"hover",
       [](const TStateScreen& s) { return s.Hover != nullptr; },
       {3, 4, 6, 7, 8, 9, 10, 11, 14, 17, 18, 19, 22, 25, 27}},
      {"click",
       [](const TStateScreen& s) { return s.Click != nullptr; },
       {3, 4, 6, 7, 8, 9, 10, 11, 14, 17, 18, 19, 22, 25, 27}},
      {"draw",
       [](const TStateScreen& s) { return s.Draw != nullptr; },
       {4, 6, 7, 8, 9, 10, 11, 14, 17, 18, 19, 22, 24, 25, 27}},
      // Nothing is shown after a restart in the boss-key capture (8).
      {"show",
       [](const TStateScreen& s) { return s.Show != nullptr; },
       {3, 4, 6, 7, 9, 10, 11, 14, 17, 18, 19, 22, 25}},
  };
  for (const Case& c : cases)
    for (int state = 0; state < 256; ++state)
      EXPECT_EQ(c.registered(ScreenOf(uint8_t(state))), c.states.count(state) == 1)
          << c.hook << " of state " << state;
}

std::string TraceState() {
  std::string fields;
  AppTraceFields(fields);
  return fields.substr(0, fields.find(','));
}

// The state written is the one the next frame draws, answers and traces.
TEST_F(StateScreensTest, AChangeOfStateIsWhatTheTraceAndTheScreensSee) {
  StartAtMenu();
  struct Case {
    uint8_t state;
    const char* firstLine;
  } cases[] = {
      {gsExitQuestion, "Выйти из игры?"},
      {gsClearRecordsQuestion, "Очистить"},
      {gsSendFailed, "Невозможно"},
  };
  for (const Case& c : cases) {
    SetGameState(c.state);
    EXPECT_EQ(TraceState(), "\"state\":" + std::to_string(c.state));
    ExitMenu->FSelected = 1;
    Press(keyRight);
    EXPECT_EQ(ExitMenu->FSelected, 2) << int(c.state) << ": the question's keys";
    ASSERT_FALSE(PrintedTexts().empty()) << int(c.state);
    EXPECT_EQ(PrintedTexts()[0], c.firstLine);
  }
}

// A value no state has runs no screen: keys, the pointer and clicks do nothing and nothing is
// drawn. The boss key hides the game there, except in the two unused values the boss-key test
// names.
TEST_F(StateScreensTest, AValueWithoutAStateRunsNoScreen) {
  struct Case {
    uint8_t state;
    bool bossKeyHides;
  } cases[] = {{1, true}, {gsUnused20, false}, {gsUnused21, false}, {200, true}};
  for (const Case& c : cases) {
    StartAtMenu();
    SetGameState(c.state);
    for (int32_t key : {keyEnter, keyEscape, keyDown, keyRight}) Press(key);
    ClickAt(0, 3.5f);  // the main menu's "play"
    Frames(3);
    EXPECT_EQ(GameState, c.state);
    EXPECT_TRUE(PrintedTexts().empty()) << int(c.state);
    EXPECT_FALSE(Shown(MainMenu->FItemSprites[0])) << int(c.state);
    EXPECT_EQ(TraceState(), "\"state\":" + std::to_string(c.state));
    Frame({KeyDown(88)});
    EXPECT_EQ(RestorePending, c.bossKeyHides ? 1 : 0) << int(c.state);
    EXPECT_EQ(PlatformWindowState() == WindowState::Minimised, c.bossKeyHides) << int(c.state);
    Host->Close();
    Host.reset();
  }
}

}  // namespace
