// The level's phases: the ship's arrival, the level time by level, balloon levels, time over with
// lives left and with the last life, level complete.
#include "LevelFixture.h"
#include "level/Limits.h"

namespace {

constexpr const char* kTimeOver = "TIME IS OVER!";

bool Printed(const char* text) {
  for (const std::string& t : EnginePrintedTexts())
    if (t == text) return true;
  return false;
}

using TSavedLayout = std::vector<double>;

class LevelFlowTest : public LevelTest {
 protected:
  // The platforms' centres, to tell two layouts apart.
  static TSavedLayout Layout() {
    TSavedLayout centres;
    for (const auto& platform : Game->FPlatforms) {
      centres.push_back(platform->FX);
      centres.push_back(platform->FY);
    }
    return centres;
  }

  // A normal level that has diamonds, so that it does not complete by itself.
  void StartLevelWithDiamonds(int32_t level) {
    for (uint32_t seed = 1;; ++seed) {
      Randomize(seed);
      Game->SetLevel(level - 1);
      StartLevel();
      if (Game->FBonuses.size() > 5) return;
      Game->ClearLevel();
    }
  }
};

TEST_F(LevelFlowTest, LevelTimeShortensWithTheLevelNumber) {
  const struct {
    int32_t level;
    double time;
  } cases[] = {{1, 70}, {2, 55}, {3, 50}, {4, 47.5}, {6, 45}, {30, 41}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Game->SetLevel(c.level - 1);
    StartLevel();
    EXPECT_EQ(Game->GetLevel(), c.level);
    EXPECT_DOUBLE_EQ(Game->FTimeLeft, c.time);
    EXPECT_DOUBLE_EQ(Game->FTimeLimit, c.time + 0.1);
    Game->ClearLevel();
  }
}

// Past the last level the game goes on at it, each time with a new layout; a time over there
// replays it too.
TEST_F(LevelFlowTest, TheGameGoesOnAtTheLastLevel) {
  StartLevelWithDiamonds(kHighestLevel);
  EXPECT_EQ(Game->GetLevel(), kHighestLevel);
  TSavedLayout first = Layout();
  Game->ClearLevel();
  StartLevel();
  EXPECT_EQ(Game->GetLevel(), kHighestLevel);
  EXPECT_DOUBLE_EQ(Game->FTimeLeft, 40 + 30.0 / kHighestLevel);
  EXPECT_NE(Layout(), first) << "a new layout";
  PlayArrival();
  Game->FTimeLeft = 0.005;
  Frames(1 + 154 + 1);
  EXPECT_EQ(Game->GetLevel(), kHighestLevel);
  EXPECT_EQ(Game->GetLives(), 2);
}

TEST_F(LevelFlowTest, ShipDescends160FramesWhileTheViewRisesThenTheHeroWalksOut) {
  StartLevelWithDiamonds(1);
  EXPECT_TRUE(Game->FIntro);
  EXPECT_EQ(Game->FUfoCounter, 160);
  EXPECT_FLOAT_EQ(SpriteAt(Game->FUfoSprite).y, 13);
  Frames(1);
  EXPECT_FLOAT_EQ(SpriteAt(Game->FUfoSprite).y, 13.875f);
  Frames(159);
  EXPECT_EQ(Game->FUfoCounter, 0);
  EXPECT_FLOAT_EQ(SpriteAt(Game->FUfoSprite).x, -11);
  EXPECT_FLOAT_EQ(SpriteAt(Game->FUfoSprite).y, -6);
  EXPECT_NEAR(CameraLocation.y, 1.375, 1e-4);
  EXPECT_FALSE(Game->FWalkStarted);
  double timeLeft = Game->FTimeLeft;
  Frames(1);
  EXPECT_TRUE(Game->FWalkStarted);
  EXPECT_TRUE(Game->FHero.FWalking);
  EXPECT_EQ(Game->FWalkCounter, 40);
  Frames(40);
  EXPECT_NEAR(Game->FHero.FX, -10 + 2.4, 1e-9);
  EXPECT_TRUE(Game->FIntro);
  Frames(1);
  EXPECT_FALSE(Game->FIntro);
  EXPECT_FALSE(Game->FHero.FWalking);
  EXPECT_FLOAT_EQ(CameraLocation.y, 0);
  // The level time stands still during the arrival.
  EXPECT_DOUBLE_EQ(Game->FTimeLeft, timeLeft);
  Frames(75);
  EXPECT_NEAR(Game->FTimeLeft, timeLeft - 75 * 0.01333, 1e-9);
}

TEST_F(LevelFlowTest, TimeOverWithLivesLeftRebuildsTheSameLevelWithOneLifeLess) {
  StartLevelWithDiamonds(3);
  PlayArrival();
  Game->FTimeLeft = 0.02;
  Frames(2);
  ASSERT_TRUE(Game->FTimeOver);
  int shown = 0;
  after_ = [&] { shown += Printed(kTimeOver); };
  while (Game->FTimeOver && shown < 1000) Frames(1);
  EXPECT_EQ(shown, 154);
  EXPECT_FALSE(Printed(kTimeOver));
  // The frame loop starts the level in the frame that ended the phase: a new arrival.
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_TRUE(Game->FIntro);
  EXPECT_EQ(Game->FUfoCounter, 160);
  EXPECT_EQ(Game->GetLevel(), 3);
  EXPECT_EQ(Game->GetLives(), 2);
  EXPECT_DOUBLE_EQ(Game->FTimeLeft, 50);
  EXPECT_EQ(Game->FPlatforms.size(), 13u);
}

TEST_F(LevelFlowTest, TimeOverOnTheLastLifeEndsTheGameAndStartsTheGameOverTimers) {
  StartLevelWithDiamonds(2);
  PlayArrival();
  Game->SetLives(1);
  Game->FTimeLeft = 0.005;
  Frames(1 + 154 + 1);
  EXPECT_FALSE(Game->FTimeOver);
  EXPECT_TRUE(Game->FHeroInactive);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(Game->GetLives(), 1);
  EXPECT_TRUE(MainForm->Timer6.Enabled());
  // One second of the tick clock later the picture waits alone.
  Frames(74);
  EXPECT_EQ(GameState, gsPlaying);
  Frames(1);
  EXPECT_EQ(GameState, gsGameOverWait);
  EXPECT_FALSE(MainForm->Timer6.Enabled());
  EXPECT_TRUE(MainForm->Timer7.Enabled());
  // The level goes on moving behind the picture, but no phase runs.
  double timeLeft = Game->FTimeLeft;
  Game->Update();
  EXPECT_EQ(Game->FTimeLeft, timeLeft);
  MainForm->Timer7.SetEnabled(false);
}

TEST_F(LevelFlowTest, CollectingTheLastDiamondCompletesTheLevelAndStartsTheNext) {
  StartLevelWithDiamonds(1);
  PlayArrival();
  for (const auto& bonus : Game->FBonuses)
    if (bonus->Kind() == TBonusKind::Diamond) {
      auto& diamond = static_cast<TDiamond&>(*bonus);
      diamond.FTaken = true;
      diamond.FBuried = -1;
      diamond.FRise = 0;
    }
  Frames(1);
  EXPECT_TRUE(Game->FLevelDone);
  Frames(154);
  EXPECT_EQ(Game->GetLevel(), 1);
  Frames(1);
  EXPECT_EQ(Game->GetLevel(), 2);
  EXPECT_EQ(Game->FUfoCounter, 160);
  EXPECT_FALSE(Game->FLevelDone);
}

TEST_F(LevelFlowTest, BuriedDiamondKeepsTheLevelOpen) {
  StartLevelWithDiamonds(1);
  PlayArrival();
  for (const auto& bonus : Game->FBonuses)
    if (bonus->Kind() == TBonusKind::Diamond) bonus->FTaken = true;
  auto& first = static_cast<TDiamond&>(*Game->FBonuses[0]);
  first.FBuried = 3;
  first.FRise = -20;
  Frames(1);
  EXPECT_FALSE(Game->FLevelDone);
}

TEST_F(LevelFlowTest, BalloonLevelsHaveNoClockAndEndWhenEveryBalloonIsGone) {
  for (int32_t level : {5, 10}) {
    SCOPED_TRACE(level);
    Game->SetLevel(level - 1);
    StartLevel();
    ASSERT_EQ(Game->FBaloons.size(), size_t(level));
    EXPECT_EQ(Game->FEmitters.size(), Game->FBonuses.size() + level);
    for (const auto& baloon : Game->FBaloons) {
      EXPECT_GE(baloon->FX, -16);
      EXPECT_LT(baloon->FX, 16);
      EXPECT_LE(baloon->FY, -13);
      EXPECT_GT(baloon->FY, -23);
    }
    std::vector<double> start;
    for (const auto& baloon : Game->FBaloons) start.push_back(baloon->FY);
    PlayArrival();
    Frames(300);
    EXPECT_DOUBLE_EQ(Game->FTimeLeft, 40 + 30.0 / level);
    EXPECT_FALSE(Game->FTimeOver);
    // Balloons rise 0.02 a frame from the first frame on; one the hero touched has burst.
    for (size_t j = 0; j < start.size(); ++j) {
      if (Game->FBaloons[j]->FTaken) continue;
      EXPECT_NEAR(Game->FBaloons[j]->FY, start[j] + 0.02 * (202 + 300), 1e-6);
    }
    EXPECT_FALSE(Game->FLevelDone);
    for (const auto& baloon : Game->FBaloons) baloon->FTaken = true;
    Frames(1);
    EXPECT_TRUE(Game->FLevelDone);
    Game->ClearLevel();
  }
}

TEST_F(LevelFlowTest, PauseFreezesTheLevel) {
  StartLevelWithDiamonds(1);
  PlayArrival();
  double timeLeft = Game->FTimeLeft;
  SetGameState(gsPaused);
  Frames(100);
  EXPECT_EQ(Game->FTimeLeft, timeLeft);
  SetGameState(gsPlaying);
  Frames(1);
  EXPECT_LT(Game->FTimeLeft, timeLeft);
}

}  // namespace

namespace {

TEST_F(LevelFlowTest, LifeIconsFollowTheLivesAndHidingLeavesOnlyTheClouds) {
  StartLevelWithDiamonds(1);
  int withThree = EngineShownSpriteCount();
  Game->SetLives(1);
  Game->ShowLifeIcons();
  EXPECT_EQ(EngineShownSpriteCount(), withThree - 2);
  // The walk-out place is ready but the hero stays inside the ship until the descent is over.
  ShowGameSprites();
  EXPECT_EQ(EngineShownSpriteCount(), withThree - 2);
  HideGameSprites();
  EXPECT_EQ(EngineShownSpriteCount(), int(Game->FClouds.size()));
}

}  // namespace
