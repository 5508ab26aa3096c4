// Losing a life by falling off the bottom: with lives left the hero walks out of the ship again,
// blinking; with the last life the game is over.
#include "HeroFixture.h"

namespace {

class LifeTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    AddPlatform(-10, -10.3);  // the walk-out platform
    after_ = [this] {
      for (const std::string& sound : EngineSoundsStarted()) sounds_.push_back(sound);
    };
  }

  void FallFromTheMiddle() {
    hero_->FX = 5;
    hero_->FY = 0;
    hero_->Place();
    RunUntil([&] { return hero_->FY < -14 || Game->FIntroRequest || Game->FHeroInactive; });
  }

  bool Played(const char* sound) const {
    return std::find(sounds_.begin(), sounds_.end(), sound) != sounds_.end();
  }

  std::vector<std::string> sounds_;
};

TEST_F(LifeTest, FallingOffTheBottomCostsALifeAndTheHeroWalksOutAgain) {
  FallFromTheMiddle();
  EXPECT_EQ(Game->GetLives(), 2);
  EXPECT_TRUE(Played("sound\\die.wav"));
  EXPECT_DOUBLE_EQ(hero_->FX, -10);
  EXPECT_DOUBLE_EQ(hero_->FY, -10.3 + 0.5 + 1.6 + 0.1);
  EXPECT_FALSE(hero_->FFalling);
  // Set by the fall, then counted down once in the same frame.
  EXPECT_DOUBLE_EQ(Game->FBlink, 2.0 - 0.013);
  Frame();
  EXPECT_TRUE(Game->FIntro);
  EXPECT_FALSE(Game->FIntroRequest);
  // The walk-out: one frame to start, 40 to walk, one to end.
  Frames(42);
  EXPECT_FALSE(Game->FIntro);
  EXPECT_NEAR(hero_->FX, -10 + 2.4, 1e-9);
  EXPECT_LT(Game->FBlink, 2.0);
  EXPECT_FALSE(Game->FHeroInactive);
}

TEST_F(LifeTest, FallingWithTheLastLifeEndsTheGame) {
  Game->SetLives(1);
  FallFromTheMiddle();
  EXPECT_TRUE(Game->FHeroInactive);
  EXPECT_EQ(Game->GetLives(), 1);
  EXPECT_TRUE(MainForm->Timer6.Enabled());
  EXPECT_TRUE(Played("sound\\game_over.wav"));
  EXPECT_EQ(GameState, gsPlaying);
  // No further hero updates.
  double y = hero_->FY;
  Frames(10);
  EXPECT_EQ(hero_->FY, y);
  MainForm->Timer6.SetEnabled(false);
}

}  // namespace
