// A steady frame allocates nothing on the heap: after a warm-up of 750 frames, 7,500 frames of the
// menu scene and 7,500 frames of a level in play (the hero walking to and fro and firing) make no
// call of operator new outside the module player. The level is kept going through the measured
// frames, as a long level would be: the sand clock is held full and the lives topped up, so that
// the frames counted are all of one level in play rather than of level starts and game overs, which
// build what they show.
//
// The module player's allocations are counted apart and printed: libopenmpt allocates inside its
// own rendering now and then (on the headless backend the game thread renders the silent tune; in
// a window the audio thread does), and a tune that has played to its end is loaded again from its
// file, as the game has always done.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "alloc/CountingNew.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/SimOptions.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "helpers/GameFolder.h"
#include "shell/App.h"
#include "shell/Dispatch.h"

namespace {

namespace fs = std::filesystem;

// The module player's functions and library, whose allocations are counted apart.
const auto kMusic = {"KeepMusicLooping", "PlayMusic",    "SongLoadFromFile",
                     "SongPlay",         "SongGetOrder", "openmpt"};

constexpr int kIntroFrames = 231;
constexpr int kWarmUpFrames = 750;
constexpr int kCountedFrames = 7500;

class SteadyFrameTest : public ::testing::Test {
 protected:
  fs::path Dir;
  std::unique_ptr<HeadlessHost> Host;
  std::vector<ScriptedEvent> Input;

  void SetUp() override {
    Dir = fs::temp_directory_path() /
          (std::string("tw-alloc-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    LinkGeneratedFiles(Dir);
    SetGameFolder(Dir.string());
    SimSeedSet = true;
    SimSeed = 4242;
    SetGameState(gsNone);
    MenuScene = 0;
    RestartRecord = TRestartRecord{};
    Host = std::make_unique<HeadlessHost>();
    AppCreate();
    Host->Open(AppEngineEvents());
    Input.reserve(16);
    for (int i = 0; i < kIntroFrames; ++i) Frame();
  }

  void TearDown() override {
    Host->Close();
    Host.reset();
    fs::remove_all(Dir);
  }

  static void ExpectOnlyMusic(size_t count, const char* what) {
    const size_t music = CountedAllocationsThrough(kMusic);
    std::cout << what << ": " << count << " allocations in " << kCountedFrames << " frames, " << music
              << " of them in the module player\n";
    EXPECT_EQ(count - music, 0u) << CountedAllocationStacksNotThrough(kMusic);
  }

  void Frame() {
    Host->Frame(Input, AppWindowEvent);
    Input.clear();
  }

  void Press(int32_t code) {
    Input.push_back({ScriptedEvent::KeyDown, code});
    Frame();
    Input.push_back({ScriptedEvent::KeyUp, code});
    Frame();
  }

  // Frame f of play: right for 200 frames, left for 200, a shot every 37 frames, a jump every 311.
  void PlayFrame(int f) {
    const int phase = f % 400;
    if (phase == 0)
      Input.push_back({ScriptedEvent::KeyUp, keyLeft}), Input.push_back({ScriptedEvent::KeyDown, keyRight});
    if (phase == 200)
      Input.push_back({ScriptedEvent::KeyUp, keyRight}), Input.push_back({ScriptedEvent::KeyDown, keyLeft});
    if (f % 37 == 0) Input.push_back({ScriptedEvent::KeyDown, keyLeftCtrl});
    if (f % 37 == 1) Input.push_back({ScriptedEvent::KeyUp, keyLeftCtrl});
    if (f % 311 == 0) Input.push_back({ScriptedEvent::KeyDown, keyUp});
    if (f % 311 == 1) Input.push_back({ScriptedEvent::KeyUp, keyUp});
    // The level goes on: a full sand clock and three lives.
    Game->FTimeLeft = Game->FTimeLimit;
    if (Game->GetLives() < 3) Game->SetLives(3);
    Frame();
  }
};

TEST_F(SteadyFrameTest, MenuSceneAllocatesNothing) {
  ASSERT_EQ(GameState, gsMainMenu);
  for (int f = 0; f < kWarmUpFrames; ++f) Frame();
  StartCountingAllocations();
  for (int f = 0; f < kCountedFrames; ++f) Frame();
  const size_t count = StopCountingAllocations();
  EXPECT_EQ(GameState, gsMainMenu);
  ExpectOnlyMusic(count, "menu");
}

TEST_F(SteadyFrameTest, PlayAllocatesNothing) {
  Press(keyEnter);
  for (int f = 0; f < kWarmUpFrames; ++f) PlayFrame(f);
  ASSERT_EQ(GameState, gsPlaying);
  const int32_t level = Game->GetLevel();
  StartCountingAllocations();
  for (int f = kWarmUpFrames; f < kWarmUpFrames + kCountedFrames; ++f) PlayFrame(f);
  const size_t count = StopCountingAllocations();
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(Game->GetLevel(), level) << "the measured frames were not all of one level";
  ExpectOnlyMusic(count, "play");
}

}  // namespace
