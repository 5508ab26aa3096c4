// Walkers and the raven on a small hand-built level instead of a whole game: a walker at its
// patrol edge leaps onto the platform on the hero's side and lands on its near end, bites a hero
// on the ground outside an arrival, buries the diamond it walks into; the raven sets its cargo
// down on the platform the parcel touches.
#include <memory>

#include "enemies/Enemy.h"
#include "enemies/Raven.h"
#include "level/Limits.h"
#include "level/SmallLevelFixture.h"

namespace {

class WalkerOnSmallLevel : public SmallLevelTest {
 protected:
  void SetUp() override {
    SmallLevelTest::SetUp();
    level_.HeroBody = &hero_;
    update_ = [this] {
      if (walker_) walker_->Update(level_);
    };
  }

  void Release() override { walker_.reset(); }

  // A walker standing on platform `home` at x, facing right.
  TEnemy& PutWalker(int home, double x) {
    walker_ = std::make_unique<TCangoroo>();
    walker_->Init(level_);
    walker_->FX = x;
    walker_->FY = level_.Platform(home).Top() + walker_->FHalfHeight + kStandGap;
    walker_->FHome = home;
    walker_->Place();
    return *walker_;
  }

  bool Walking() const { return !walker_->Busy(); }

  TTestHero hero_{0, 0};
  std::unique_ptr<TEnemy> walker_;
};

TEST_F(WalkerOnSmallLevel, AtItsPatrolEdgeItLeapsOntoThePlatformOnTheHerosSide) {
  struct Case {
    const char* name;
    double heroX, heroY;
    int home;  // where the walker ends up
    uint8_t facing;
  };
  const Case cases[] = {
      {"hero ahead and higher: onto the higher platform", 12, -3, 1, 1},
      {"hero ahead but lower: no platform on his side, it turns", 12, -14, 0, 0},
      {"hero behind: it turns", -12, -3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_ = TSmallLevel{};
    level_.HeroBody = &hero_;
    level_.AddPlatform(0, -10);  // home, right end at 2.75
    level_.AddPlatform(9, -7);   // ahead, near end at 6.25
    level_.AddPlatform(-9, -7);  // behind
    hero_.FX = c.heroX;
    hero_.FY = c.heroY;
    TEnemy& walker = PutWalker(0, 2.4);
    // Five steps of 0.03 to the edge 0.2 inside the end, then the jump or the turn.
    RunUntil([&] { return walker.FJumpStart || walker.FFacing == 0; }, 20);
    RunUntil([&] { return Walking(); }, 400);
    ASSERT_TRUE(Walking());
    EXPECT_EQ(walker.FHome, c.home);
    EXPECT_EQ(walker.FFacing, c.facing);
    if (c.home == 1) {
      EXPECT_DOUBLE_EQ(walker.FX, 6.25 + 0.3);
      EXPECT_DOUBLE_EQ(walker.FY, -6.5 + kWalkerHalfHeight + kStandGap);
    } else {
      EXPECT_LT(walker.FX, 2.75);
      EXPECT_DOUBLE_EQ(walker.FY, -9.5 + kWalkerHalfHeight + kStandGap);
    }
  }
}

TEST_F(WalkerOnSmallLevel, ItBitesAHeroOnTheGroundOutsideAnArrival) {
  struct Case {
    const char* name;
    bool arriving, inAir;
    bool bitten;
  };
  const Case cases[] = {
      {"on the ground", false, false, true},
      {"during an arrival", true, false, false},
      {"in the air", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level_ = TSmallLevel{};
    level_.HeroBody = &hero_;
    level_.AddPlatform(0, -10);
    level_.FArriving = c.arriving;
    TEnemy& walker = PutWalker(0, -1);
    hero_ = TTestHero(0, -9.5 + 1.6 + 0.05);
    hero_.FInAir = c.inAir;
    Frame();
    EXPECT_EQ(hero_.Bites, c.bitten ? std::vector<int32_t>{10} : std::vector<int32_t>{});
    EXPECT_EQ(walker.FAttacking, c.bitten);
  }
}

TEST_F(WalkerOnSmallLevel, ItBuriesTheFirstUntakenDiamondItWalksInto) {
  level_.AddPlatform(0, -10);
  hero_ = TTestHero(14, 5);
  const double y = -9.5 + 0.4 + kStandGap;
  TTestBonus taken(TBonusKind::Diamond, 0, y);
  taken.FTaken = true;
  TTestBonus snow(TBonusKind::Snow, 0, y);
  TTestBonus diamond(TBonusKind::Diamond, 0, y);
  level_.Bonuses = {&taken, &snow, &diamond};
  TEnemy& walker = PutWalker(0, -2);
  RunUntil([&] { return walker.FJumpStart; }, 60);
  EXPECT_TRUE(walker.FJumpStart);
  EXPECT_EQ(diamond.Burials, 1);
  EXPECT_EQ(taken.Burials + snow.Burials, 0);
  // The hop in place: eight points over its own x, then the hop's end marker.
  EXPECT_DOUBLE_EQ(walker.FPath[8].X, walker.FX);
  EXPECT_EQ(walker.FPath[9].X, kHopEndMarker);
}

class RavenOnSmallLevel : public SmallLevelTest {
 protected:
  void SetUp() override {
    SmallLevelTest::SetUp();
    // A diamond, then the five specials out of play, as a level lists them.
    bonuses_.push_back(std::make_unique<TTestBonus>(TBonusKind::Diamond, 0, 0));
    for (TBonusKind kind :
         {TBonusKind::Snow, TBonusKind::LifePlus, TBonusKind::Banana, TBonusKind::Pear, TBonusKind::Clock}) {
      bonuses_.push_back(std::make_unique<TTestBonus>(kind, 100, 100));
      bonuses_.back()->FTaken = true;
    }
    for (const auto& bonus : bonuses_) level_.Bonuses.push_back(bonus.get());
  }

  void Release() override { raven_.reset(); }

  TRaven& StartRaven() {
    raven_ = std::make_unique<TRaven>();
    raven_->Init(level_);
    update_ = [this] { raven_->Fly(level_); };
    return *raven_;
  }

  std::vector<std::unique_ptr<TTestBonus>> bonuses_;
  std::unique_ptr<TRaven> raven_;
};

// A floor across the screen with its top at -9.5, and in the second pass a shelf across the screen
// over it, listed after it: the falling parcel touches the shelf first.
TEST_F(RavenOnSmallLevel, TheCargoStandsWhereTheParcelFirstTouchesAPlatform) {
  const TBonusKind kinds[] = {TBonusKind::Snow, TBonusKind::LifePlus, TBonusKind::Banana, TBonusKind::Pear,
                              TBonusKind::Clock};
  for (double x = -13.25; x < 17; x += 5.5) level_.AddPlatform(x, -10);
  for (double top : {-9.5, -3.5}) {
    if (top > -9.5)
      for (double x = -13.25; x < 17; x += 5.5) level_.AddPlatform(x, -4);
    for (uint32_t seed : {1u, 7u, 12345u}) {
      SCOPED_TRACE(seed);
      // The pass's facing, start, end, drop point and height, then the cargo's kind.
      Randomize(seed);
      for (int32_t n : {2, 10, 30, 3200, 20}) Random(n);
      const int32_t drawn = Random(5);
      Randomize(seed);
      TRaven& raven = StartRaven();
      ASSERT_FALSE(raven.FIdle);
      TBonusBody& cargo = level_.Bonus(raven.FCargo);
      EXPECT_EQ(cargo.Kind(), kinds[drawn]);
      EXPECT_TRUE(cargo.FCarried);
      RunUntil([&] { return raven.FLanded; }, 2000);
      ASSERT_TRUE(raven.FLanded);
      EXPECT_FALSE(cargo.FTaken);
      EXPECT_FALSE(cargo.FCarried);
      EXPECT_EQ(cargo.FX, raven.FParcelX);
      EXPECT_DOUBLE_EQ(cargo.FY, top + cargo.FHalfHeight + kStandGap);
      cargo.FTaken = true;
    }
  }
}

TEST_F(RavenOnSmallLevel, WithASpecialInPlayItCarriesNothingAndAMissedParcelIsLost) {
  level_.Bonus(3).FTaken = false;
  Randomize(1);
  EXPECT_TRUE(StartRaven().FIdle);
  EXPECT_FALSE(level_.Bonus(3).FCarried);
  // No platform anywhere: the parcel falls below the screen and the cargo stays out of play.
  level_.Bonus(3).FTaken = true;
  Randomize(1);
  TRaven& raven = StartRaven();
  ASSERT_FALSE(raven.FIdle);
  TBonusBody& cargo = level_.Bonus(raven.FCargo);
  RunUntil([&] { return raven.FLanded; }, 2000);
  ASSERT_TRUE(raven.FLanded);
  EXPECT_LT(raven.FParcelY, -14);
  EXPECT_TRUE(cargo.FTaken);
  EXPECT_FALSE(cargo.FCarried);
}

}  // namespace
