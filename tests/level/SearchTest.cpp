// The level's searches: the first platform, walker, bonus or balloon in list order that a box
// meets, with the reach above each kind of object, and what is skipped (taken bonuses, walkers a
// missile cannot strike, bonuses of another kind).
#include <gtest/gtest.h>

#include "level/SmallLevel.h"

namespace {

// A box of the hero's size whose bottom stands at `bottom` over x.
TBox FeetAt(double x, double bottom) {
  return BoxAround(x, bottom + 1.6, 1.6, 0.8);
}

TEST(LevelSearch, APlatformIsMetInListOrderAndItsReachRaisesOnlyItsTop) {
  TSmallLevel level;
  level.AddPlatform(0, 0);    // top 0.5, bottom -0.5, -2.75..2.75
  level.AddPlatform(4, 0.2);  // top 0.7, 1.25..6.75: overlaps the first
  level.AddPlatform(20, 0);
  struct Case {
    const char* name;
    TBox box;
    double reach;
    int met;
  };
  const Case cases[] = {
      {"resting on the top", FeetAt(0, 0.5), 0, 0},
      {"0.05 above the top", FeetAt(0, 0.55), 0, -1},
      {"0.05 above, within the ground reach", FeetAt(0, 0.55), TLevel::kGroundReach, 0},
      {"0.15 above, past the ground reach", FeetAt(0, 0.65), TLevel::kGroundReach, -1},
      {"just under the bottom: the reach is only above", BoxAround(0, -2.15, 1.6, 0.8), 1, -1},
      {"meeting the first two: the first", FeetAt(2.5, 0.5), 0, 0},
      {"on the second only", FeetAt(5, 0.7), 0, 1},
      {"the third, far off", FeetAt(20, 0), 0, 2},
      {"between them", FeetAt(13, 0), 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(level.PlatformMet(c.box, c.reach), c.met);
  }
  EXPECT_TRUE(level.HitsPlatform(FeetAt(0, 0.4)));
  EXPECT_FALSE(level.HitsPlatform(FeetAt(0, 0.55)));
  EXPECT_TRUE(level.OnGround(FeetAt(0, 0.55)));
  EXPECT_FALSE(level.OnGround(FeetAt(0, 0.65)));
  EXPECT_EQ(TSmallLevel{}.PlatformMet(FeetAt(0, 0)), -1);
}

TEST(LevelSearch, AMissileStrikesTheFirstStrikableWalkerUpTo1Point5AboveIt) {
  TSmallLevel level;
  TTestWalker fading(BoxAround(0, 0, 0.6, 0.8), false);
  TTestWalker first(BoxAround(0, 0, 0.6, 0.8));
  TTestWalker second(BoxAround(0, 0, 0.6, 0.8));
  level.Walkers = {&fading, &first, &second};
  // The walker's top stands at 0.6: a missile of half size 0.44 is met up to a centre of 2.54.
  EXPECT_EQ(level.WalkerStruck(BoxAround(0, 2.5, 0.44, 0.44)), &first);
  EXPECT_EQ(level.WalkerStruck(BoxAround(0, 2.6, 0.44, 0.44)), nullptr);
  EXPECT_EQ(level.WalkerStruck(BoxAround(0, -1.0, 0.44, 0.44)), &first);
  EXPECT_EQ(level.WalkerStruck(BoxAround(0, -1.1, 0.44, 0.44)), nullptr);
  EXPECT_EQ(level.WalkerStruck(BoxAround(1.3, 0, 0.44, 0.44)), nullptr);
  // The search only finds: striking is the missile's.
  EXPECT_EQ(first.Strikes + second.Strikes + fading.Strikes, 0);
}

TEST(LevelSearch, BonusesAreMetUntakenOfTheKindAskedWithTheirTopRaised) {
  TSmallLevel level;
  TTestBonus taken(TBonusKind::Diamond, 0, 0);
  taken.FTaken = true;
  TTestBonus snow(TBonusKind::Snow, 0, 0);
  TTestBonus diamond(TBonusKind::Diamond, 0, 0);
  level.Bonuses = {&taken, &snow, &diamond};
  const TBox onTop = FeetAt(0, 0.45);  // 0.05 above the bonuses' tops at 0.4
  EXPECT_EQ(level.BonusMet(FeetAt(0, 0)), 1);
  EXPECT_EQ(level.BonusMet(onTop), -1);
  EXPECT_EQ(level.BonusMet(onTop, TBonusKind::Diamond, 0.1), 2);
  EXPECT_EQ(level.BonusMet(FeetAt(0, 0), TBonusKind::Pear), -1);
  EXPECT_EQ(level.FirstBonusOf(TBonusKind::Diamond), 0);
  EXPECT_EQ(level.FirstBonusOf(TBonusKind::Clock), -1);
  EXPECT_TRUE(level.SpecialInPlay());
  snow.FTaken = true;
  EXPECT_FALSE(level.SpecialInPlay());
  EXPECT_EQ(level.BonusMet(FeetAt(0, 0)), 2);

  TTestBonus burst(TBonusKind::Baloon, 0, 0);
  burst.FTaken = true;
  TTestBonus baloon(TBonusKind::Baloon, 0, 0);
  level.Baloons = {&burst, &baloon};
  EXPECT_EQ(level.BaloonMet(FeetAt(0, 0)), 1);
  baloon.FTaken = true;
  EXPECT_EQ(level.BaloonMet(FeetAt(0, 0)), -1);
}

}  // namespace
