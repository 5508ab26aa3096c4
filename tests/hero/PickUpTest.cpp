// Pick-ups: what each kind gives, one bonus per frame, the cheer delaying the next, balloons.
#include "HeroFixture.h"

namespace {

class PickUpTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    AddFloor();
    Stand(0, -9.5);
    Frames(2);
  }

  // Puts a special bonus into play at the hero's feet, as the raven would, with its ring.
  TBonus& Deliver(std::unique_ptr<TBonus> bonus) {
    bonus->Init();
    bonus->FX = hero_->FX;
    bonus->FY = -9.5 + 0.5;
    Game->FBonuses.push_back(std::move(bonus));
    auto ring = std::make_unique<TBonusEmitter>();
    ring->Init(Game->FClockPicture);
    Game->FEmitters.push_back(std::move(ring));
    return *Game->FBonuses.back();
  }
};

TEST_F(PickUpTest, EachKindHasItsEffect) {
  const struct {
    std::function<std::unique_ptr<TBonus>()> make;
    int32_t score;
    int32_t lives;
  } cases[] = {
      {[] { return std::make_unique<TBanana>(); }, 20, 2},
      {[] { return std::make_unique<TPear>(); }, 20, 2},
      {[] { return std::make_unique<TLifePlus>(); }, 0, 3},
      {[] { return std::make_unique<TLifePlus>(); }, 0, 3},  // at three lives: nothing
      {[] { return std::make_unique<TSnow>(); }, 0, 3},
      {[] { return std::make_unique<TClock>(); }, 0, 3},
  };
  Game->SetLives(2);
  for (const auto& c : cases) {
    TBonus& bonus = Deliver(c.make());
    SCOPED_TRACE(BonusKindName(bonus.Kind()));
    int32_t score = Game->GetScore();
    Frame();
    EXPECT_TRUE(bonus.FTaken);
    EXPECT_EQ(Game->GetScore(), score + c.score);
    EXPECT_EQ(Game->GetLives(), c.lives);
    EXPECT_DOUBLE_EQ(Game->FEmitters.back()->FCenterX, bonus.FX);
    EXPECT_DOUBLE_EQ(Game->FEmitters.back()->FCenterY, bonus.FY + 0.5);
  }
  EXPECT_GT(Game->FFreeze, 4.9);
  EXPECT_GT(Game->FClockPause, 4.9);
  // The clock bonus stops the level time.
  double left = Game->FTimeLeft;
  Frames(10);
  EXPECT_EQ(Game->FTimeLeft, left);
}

TEST_F(PickUpTest, OneBonusPerFrameAndTheCheerDelaysTheNext) {
  TDiamond& first = AddDiamond(hero_->FX, -9.0);
  TDiamond& second = AddDiamond(hero_->FX + 0.2, -9.0);
  Frame();
  // The list order decides: the one added last stands first.
  EXPECT_TRUE(second.FTaken);
  EXPECT_FALSE(first.FTaken);
  EXPECT_EQ(Game->GetScore(), 50);
  EXPECT_TRUE(hero_->FCheering);
  int cheer = RunUntil([&] { return !hero_->FCheering; });
  // Four picture steps, the last three more than 100 ms (8 frames of 13.3 ms) apart.
  EXPECT_GE(cheer, 24);
  EXPECT_LE(cheer, 33);
  EXPECT_FALSE(first.FTaken);
  Frame();
  EXPECT_TRUE(first.FTaken);
  EXPECT_EQ(Game->GetScore(), 100);
}

TEST_F(PickUpTest, NoPickUpInTheAirButBalloonsBurstAtOnce) {
  Press(kUp);
  RunUntil([&] { return hero_->FRising; });
  TDiamond& diamond = AddDiamond(hero_->FX, hero_->FY);
  auto baloon = std::make_unique<TBaloon>();
  baloon->Init();
  // Off centre: boxes crossing like a plus sign would not touch.
  baloon->FX = hero_->FX + 1;
  baloon->FY = hero_->FY + 1;
  TBaloon& b = *baloon;
  Game->FBaloons.push_back(std::move(baloon));
  auto ring = std::make_unique<TBonusEmitter>();
  ring->Init(Game->FBaloonPicture);
  Game->FEmitters.push_back(std::move(ring));
  int32_t score = Game->GetScore();
  Frame();
  EXPECT_FALSE(diamond.FTaken);
  EXPECT_TRUE(b.FTaken);
  EXPECT_EQ(Game->GetScore(), score + 10);
  EXPECT_DOUBLE_EQ(Game->FEmitters.back()->FCenterY, b.FY + 1.5);
}

}  // namespace
