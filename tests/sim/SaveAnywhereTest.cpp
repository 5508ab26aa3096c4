// A game saved at any moment resumes. The soak bot plays over many seeds and first levels (the
// first level, balloon levels, the last level); at random moments of a game the five files are
// written as a restart writes them and read back as the next process reads them, and every save
// must be taken back whole. Every twentieth moment goes through a whole restart instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>

#include "Bot.h"
#include "InProcessGame.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/SimOptions.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "level/Limits.h"
#include "online/ConnThread.h"
#include "shell/App.h"

namespace {

namespace fs = std::filesystem;

class SaveAnywhereTest : public InProcessGame {
 protected:
  void NewFolder(uint32_t seed) { InProcessGame::NewFolder("save-anywhere", seed); }
};

TEST_F(SaveAnywhereTest, EverySaveOfAGameInPlayIsTakenBack) {
  struct TRun {
    uint32_t seed;
    int32_t firstLevel;  // the level every new game of the run starts at
  };
  const TRun runs[] = {
      {1, 1}, {2, 1}, {3, 4}, {4, 5}, {5, 9}, {6, 10}, {7, 14}, {8, kHighestLevel - 1}, {9, kHighestLevel},
      {10, 2}};
  constexpr int kSavesPerRun = 100;
  constexpr int64_t kMostFramesPerRun = 120000;
  std::mt19937 moments(7);
  std::uniform_int_distribution<int> gap(1, 150);
  int saves = 0, restarts = 0;
  std::set<int32_t> levelsSaved;
  std::set<uint8_t> statesSaved;

  for (const TRun& run : runs) {
    SCOPED_TRACE(testing::Message() << "seed " << run.seed << ", first level " << run.firstLevel);
    NewFolder(run.seed);
    Start();
    TBot bot(run.seed);
    int runSaves = 0;
    int64_t nextMoment = 300 + gap(moments);
    for (int64_t frame = 1; frame <= kMostFramesPerRun && runSaves < kSavesPerRun; ++frame) {
      Frame(bot.EventsFor(frame));
      // The bot's boss key in full screen restarts the program, as a player's would.
      if (Host->Exited()) Start();
      ASSERT_EQ(bot.CheckInvariants(), "") << "frame " << frame;
      // A game that has just started its first level goes to the run's first level instead.
      if (GameState == gsPlaying && Game->GetLevel() == 1 && Game->FUfoCounter == kDescentFrames &&
          run.firstLevel != 1) {
        Game->ClearLevel();
        Game->SetLevel(run.firstLevel - 1);
        Game->StartLevel();
      }
      const uint8_t state = StateToResume(GameState);
      if (frame < nextMoment || !IsInGameState(state) || !Game->FResourcesCreated) continue;
      nextMoment = frame + gap(moments);
      ++runSaves;
      ++saves;
      levelsSaved.insert(Game->GetLevel());
      statesSaved.insert(state);
      const TSavedGame before = CaptureGame();
      if (saves % 20 == 0) {
        // The whole way: the maximise command saves and restarts, the new process resumes.
        Maximise();
        ASSERT_TRUE(Host->Exited()) << "frame " << frame << ": the maximise did not restart";
        Start();
        ASSERT_EQ(RestartRecord.Restarted, 1) << "frame " << frame << ": the save was refused";
        const uint8_t shown =
            state == gsNameEntry || state == gsNameEntryCountry ? uint8_t(gsNameEntryName) : state;
        ASSERT_EQ(GameState, shown);
        ++restarts;
        continue;
      }
      SaveGame();
      TSavedGame read;
      std::string fault;
      ASSERT_TRUE(ReadSavedGame(state, read, fault))
          << "frame " << frame << ", state " << int(state) << ", level " << before.Level << ": " << fault;
      const TSavedGameBytes written = EncodeSavedGame(before), back = EncodeSavedGame(read);
      EXPECT_EQ(back.Game, written.Game);
      EXPECT_EQ(back.Hero, written.Hero);
      EXPECT_EQ(back.Platforms, written.Platforms);
      EXPECT_EQ(back.Bonuses, written.Bonuses);
      EXPECT_EQ(back.Walkers, written.Walkers);
      // The scene record written beside them belongs to them and is within the game's own values.
      ASSERT_TRUE(read.Scene.has_value()) << "frame " << frame << ": the scene record was refused";
      EXPECT_EQ(EncodeScene(*read.Scene), [&] {
        TSceneRecord scene = CaptureScene();
        scene.Digest = SavedGameDigest(written);
        return EncodeScene(scene);
      }());
    }
    EXPECT_EQ(runSaves, kSavesPerRun) << "the run found too few moments of play";
  }
  EXPECT_EQ(saves, 1000);
  EXPECT_GE(restarts, 45);
  bool balloonLevel = false;
  for (int32_t level : levelsSaved) balloonLevel |= level % 5 == 0 && level > 0;
  EXPECT_TRUE(balloonLevel) << "no save on a balloon level";
  EXPECT_EQ(levelsSaved.count(kHighestLevel), 1u) << "no save on the last level";
  EXPECT_EQ(statesSaved.count(gsPlaying), 1u);
  EXPECT_EQ(statesSaved.count(gsPaused), 1u);
}

}  // namespace
