// Window messages handled between frames, and the window-mode switch by restart.
#include <fstream>
#include <iterator>

#include "ShellFixture.h"
#include "core/FormTimer.h"
#include "core/Globals.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "platform/Platform.h"
#include "shell/Dispatch.h"

namespace {

using WindowEventsTest = ShellTest;

ScriptedEvent Window(WindowEvent event) {
  return {ScriptedEvent::Window, 0, 0, 0, event};
}

// SetGameState puts each case straight into its state, so the records screen needs no menu moves.
// FSelected starts at 1 so that the 2 expected with the exit question shows a real change, and the
// 1 left during play shows the menu was not touched.
TEST_F(WindowEventsTest, CloseOpensTheExitQuestionFromTheMenusOnly) {
  struct Case {
    bool playing;
    uint8_t state, after;
  } cases[] = {
      {false, gsMainMenu, gsExitQuestion}, {false, gsRecords, gsExitQuestion}, {true, gsPlaying, gsPlaying}};
  for (const Case& c : cases) {
    StartAtMenu();
    if (c.playing) Press(keyEnter);
    SetGameState(c.state);
    ExitMenu->FSelected = 1;
    Frame({Window(WindowEvent::Close)});
    EXPECT_EQ(GameState, c.after) << int(c.state);
    EXPECT_EQ(ExitMenu->FSelected, c.after == gsExitQuestion ? 2 : 1);
    EXPECT_FALSE(Host->Exited());
    Host->Close();
    Host.reset();
  }
}

TEST_F(WindowEventsTest, MinimiseOrDeactivationPausesPlay) {
  for (WindowEvent event : {WindowEvent::Minimise, WindowEvent::Deactivate}) {
    StartAtMenu();
    Press(keyEnter);
    // Without this check a game that never started would fail below as if the pause were at fault.
    ASSERT_EQ(GameState, gsPlaying);
    Frame({Window(event)});
    EXPECT_EQ(GameState, gsPaused);
    EXPECT_TRUE(Shown(Game->FPauseSprite));
    Frame({Window(WindowEvent::Restore)});
    EXPECT_EQ(GameState, gsPaused) << "restoring does not resume";
    Host->Close();
    Host.reset();
  }
}

// Alt+Enter, the maximise command and a caption double click switch the mode in the menus; the
// restart record and the new mode are on disk before the engine stops.
TEST_F(WindowEventsTest, ModeSwitchRestartsInTheOtherMode) {
  struct Case {
    std::vector<ScriptedEvent> input;
  } cases[] = {{{KeyDown(keyLeftAlt), KeyDown(keyEnter)}},
               {{Window(WindowEvent::Maximise)}},
               {{Window(WindowEvent::CaptionDoubleClick)}}};
  for (const Case& c : cases) {
    // With the old file gone, the byte read below can only have been written during this pass.
    std::filesystem::remove(FilePath("data/settings.dat"));
    StartAtMenu();
    Frame(c.input);
    EXPECT_TRUE(Host->Exited());
    EXPECT_TRUE(PlatformRestartRequested());
    std::ifstream boss(FilePath("data/boss.dat"), std::ios::binary);
    std::vector<char> record{std::istreambuf_iterator<char>(boss), std::istreambuf_iterator<char>()};
    // The whole file was read, so this fixes its length at eight bytes too; a missing file gives
    // an empty vector and fails.
    EXPECT_EQ(record, (std::vector<char>{1, gsMainMenu, 1, 0, 0, 0, 0, 0}));
    std::ifstream settings(FilePath("data/settings.dat"), std::ios::binary);
    // A missing or empty file gives end-of-file here, not 0, so it cannot pass for full screen.
    EXPECT_EQ(settings.get(), 0) << "full screen after the restart";
    Host->Close();
    Host.reset();
    // A record left behind would still be there when the next pass starts, and could stand in for
    // the one that pass must write.
    std::filesystem::remove(FilePath("data/boss.dat"));
  }
}

TEST_F(WindowEventsTest, NoModeSwitchDuringAGame) {
  StartAtMenu();
  Press(keyEnter);
  // Shows that the menus were really left, as the same inputs do restart the game there.
  ASSERT_EQ(MenuScene, 0);
  Frame({Window(WindowEvent::CaptionDoubleClick)});
  Frame({KeyDown(keyRightAlt), KeyDown(keyEnter)});
  EXPECT_FALSE(Host->Exited());
  EXPECT_FALSE(std::filesystem::exists(FilePath("data/boss.dat")));
  EXPECT_EQ(Settings.Windowed, 1);
}

// A timer fires once a whole interval of the tick clock has passed, then every interval again.
TEST_F(WindowEventsTest, FormTimerFiresEveryInterval) {
  StartAtMenu();
  TFormTimer timer(100);
  int fired = 0;
  timer.OnTimer = [&] { ++fired; };
  // Called before the timer is enabled; a firing here would make the final count 3.
  timer.RunIfDue(GetTickCount());
  timer.SetEnabled(true);
  std::vector<int> firedAt;
  // Frame 7 is at 93.3 ms and frame 8 at 106.7. Counted from that firing, the next interval ends
  // at 206.7 ms, after frame 15 at 200 and before frame 16 at 213.3.
  for (int frame = 1; frame <= 16; ++frame) {
    Frame();
    int before = fired;
    timer.RunIfDue(GetTickCount());
    if (fired > before) firedAt.push_back(frame);
  }
  EXPECT_EQ(firedAt, (std::vector<int>{8, 16}));  // 8 frames of 40/3 ms are the first past 100 ms
  timer.SetEnabled(false);
  // Ten frames are about 133 ms, more than one interval, so a timer still enabled would fire
  // again.
  Frames(10);
  timer.RunIfDue(GetTickCount());
  EXPECT_EQ(fired, 2);
}

}  // namespace
