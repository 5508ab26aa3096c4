// The hero on a small hand-built level instead of a whole game: he falls onto the platform under
// him and stands there, walks off an edge and falls off the bottom at the cost of a life, stops a
// missile at the first walker it can strike, and tells the level what he collects and loses.
#include <memory>

#include "hero/Hero.h"
#include "level/Limits.h"
#include "level/SmallLevelFixture.h"

namespace {

class HeroOnSmallLevel : public SmallLevelTest {
 protected:
  void SetUp() override {
    SmallLevelTest::SetUp();
    hero_ = std::make_unique<THero>();
    hero_->Init();
    level_.HeroBody = hero_.get();
    update_ = [this] { hero_->Update(level_); };
  }

  void Release() override { hero_.reset(); }

  // Standing on a platform top at x, at rest.
  void Stand(double x, double top) {
    hero_->FX = x;
    hero_->FY = top + hero_->FHalfHeight + 0.05;
    hero_->Place();
  }

  bool Landed() const { return !hero_->FFalling && !hero_->FLanding; }

  std::unique_ptr<THero> hero_;
};

TEST_F(HeroOnSmallLevel, FallsOntoThePlatformUnderHimAndStandsOnIt) {
  level_.AddPlatform(10, -6);  // off to the side, first in the list
  level_.AddPlatform(0, -10);  // under him, top -9.5
  hero_->FX = 0;
  hero_->FY = -4;
  Frame();
  EXPECT_TRUE(hero_->FFalling);
  RunUntil([&] { return Landed(); }, 200);
  ASSERT_TRUE(Landed());
  EXPECT_DOUBLE_EQ(hero_->FY, -9.5 + kHeroHalfHeight + 0.05);
  EXPECT_DOUBLE_EQ(hero_->FLandOffset, kPlatformHalfHeight + kHeroHalfHeight);
  EXPECT_EQ(hero_->FJumpCounter, 0);
  Frames(30);
  EXPECT_FALSE(hero_->FFalling);
  EXPECT_DOUBLE_EQ(hero_->FY, -9.5 + kHeroHalfHeight + 0.05);
}

// Walking right off a platform's end, then off the bottom of the screen: the level hears of the
// lost life, or of the end of the game with the last one.
TEST_F(HeroOnSmallLevel, WalksOffAnEdgeOnceClearOfItAndFallingOffTheBottomCostsALife) {
  struct Case {
    int32_t lives;
    int32_t livesAfter, iconsAfter, gameEnds;
    double blink;
  };
  for (const Case& c : {Case{3, 2, 2, 0, kBlinkTime}, Case{1, 1, 0, 1, -1}}) {
    SCOPED_TRACE(c.lives);
    level_ = TSmallLevel{};
    level_.HeroBody = hero_.get();
    level_.Lives = c.lives;
    level_.AddPlatform(0, -10);  // right end at 2.75
    hero_->Reset();
    Stand(2, -9.5);
    std::vector<double> xs{hero_->FX};
    Down(kRight);
    xs.push_back(hero_->FX);
    for (int n = 0; n < 100 && !hero_->FFalling; ++n) {
      Frame();
      xs.push_back(hero_->FX);
    }
    Up(kRight);
    ASSERT_TRUE(hero_->FFalling);
    ASSERT_GE(xs.size(), 3u);
    // The frame that found him clear of the platform started the fall; the one before still
    // had him on it.
    EXPECT_GT(xs[xs.size() - 2] - kHeroHalfWidth, 2.75);
    EXPECT_LE(xs[xs.size() - 3] - kHeroHalfWidth, 2.75);
    RunUntil([&] { return level_.Arrivals > 0; }, 300);
    ASSERT_EQ(level_.Arrivals, 1);
    EXPECT_EQ(level_.Lives, c.livesAfter);
    EXPECT_EQ(level_.IconsShown, c.iconsAfter);
    EXPECT_EQ(level_.GameEnds, c.gameEnds);
    EXPECT_EQ(level_.BlinkTime, c.blink);
    // Back where the ship lets him out, over the first platform.
    EXPECT_EQ(hero_->FX, -10);
    EXPECT_DOUBLE_EQ(hero_->FY, -9.5 + kHeroHalfHeight + kStandGap);
  }
}

TEST_F(HeroOnSmallLevel, AMissileStopsAtTheFirstWalkerItCanStrike) {
  level_.AddPlatform(0, -10);
  Stand(0, -9.5);
  const double y = hero_->FY;
  TTestWalker fading(BoxAround(3, y, 0.6, 0.8), false);
  TTestWalker walker(BoxAround(6, y, 0.6, 0.8));
  TTestWalker behind(BoxAround(9, y, 0.6, 0.8));
  level_.Walkers = {&fading, &walker, &behind};
  Press(kCtrl);
  const THeroMissile& missile = *hero_->FMissiles[1];
  EXPECT_FALSE(missile.FFree);
  RunUntil([&] { return missile.FFree; }, 100);
  ASSERT_TRUE(missile.FFree);
  EXPECT_EQ(fading.Strikes, 0);
  EXPECT_EQ(walker.Strikes, 1);
  EXPECT_EQ(behind.Strikes, 0);
  // Stopped by the first step that touched the walker's left side at 5.2.
  EXPECT_GE(missile.FX + missile.FHalfWidth, 5.2);
  EXPECT_LT(missile.FX + missile.FHalfWidth, 5.3);
}

TEST_F(HeroOnSmallLevel, ABiteHurtsOnlyWhenHeIsNotBlinkingAndDyingCostsALife) {
  level_.AddPlatform(0, -10);
  Stand(0, -9.5);
  level_.BlinkTime = 0.5;
  hero_->Hit(level_, 10);
  EXPECT_FALSE(hero_->FDying);
  level_.BlinkTime = -1;
  hero_->Hit(level_, 0);
  EXPECT_FALSE(hero_->FDying);
  hero_->Hit(level_, 10);
  EXPECT_TRUE(hero_->FDying);
  EXPECT_EQ(level_.BlinkTime, kBlinkTime);
  // Six dying pictures, then he is brought back with a life less.
  RunUntil([&] { return !hero_->FDying; }, 200);
  EXPECT_FALSE(hero_->FDying);
  EXPECT_EQ(level_.Arrivals, 1);
  EXPECT_EQ(level_.Lives, 2);
  EXPECT_EQ(level_.GameEnds, 0);
}

TEST_F(HeroOnSmallLevel, WhatHeCollectsIsToldToTheLevel) {
  level_.AddPlatform(0, -10);
  Stand(0, -9.5);
  const double feet = -9.5 + 0.45;
  struct Case {
    TBonusKind kind;
    int32_t lives;
    int32_t score, livesAfter;
    double freeze, clockPause;
  };
  const Case cases[] = {
      {TBonusKind::Diamond, 3, 50, 3, -1, 0},
      {TBonusKind::Banana, 3, 20, 3, -1, 0},
      {TBonusKind::Pear, 3, 20, 3, -1, 0},
      {TBonusKind::Snow, 3, 0, 3, kFreezeTime, 0},
      {TBonusKind::Clock, 3, 0, 3, -1, kClockPauseTime},
      {TBonusKind::LifePlus, 2, 0, 3, -1, 0},
      {TBonusKind::LifePlus, 3, 0, 3, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    level_ = TSmallLevel{};
    level_.HeroBody = hero_.get();
    level_.AddPlatform(0, -10);
    level_.Lives = c.lives;
    hero_->Reset();
    Stand(0, -9.5);
    TTestBonus far(c.kind, 12, feet);
    TTestBonus bonus(c.kind, 0.5, feet);
    level_.Bonuses = {&far, &bonus};
    Frame();
    EXPECT_TRUE(bonus.FTaken);
    EXPECT_FALSE(far.FTaken);
    EXPECT_EQ(level_.Score, c.score);
    EXPECT_EQ(level_.Lives, c.livesAfter);
    EXPECT_EQ(level_.Freeze, c.freeze);
    EXPECT_EQ(level_.ClockPause, c.clockPause);
    ASSERT_EQ(level_.Rings.size(), 1u);
    EXPECT_FALSE(level_.Rings[0].Baloon);
    EXPECT_EQ(level_.Rings[0].Index, 1);
    EXPECT_DOUBLE_EQ(level_.Rings[0].Y, feet + 0.5);
  }
  // A balloon bursts for 10 and starts its own ring.
  level_ = TSmallLevel{};
  level_.HeroBody = hero_.get();
  level_.AddPlatform(0, -10);
  TTestBonus baloon(TBonusKind::Baloon, 0, -7);
  level_.Baloons = {&baloon};
  Frame();
  EXPECT_TRUE(baloon.FTaken);
  EXPECT_EQ(level_.Score, 10);
  ASSERT_EQ(level_.Rings.size(), 1u);
  EXPECT_TRUE(level_.Rings[0].Baloon);
  EXPECT_DOUBLE_EQ(level_.Rings[0].Y, -7 + 1.5);
}

}  // namespace
