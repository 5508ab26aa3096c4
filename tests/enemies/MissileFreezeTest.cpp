// A missile makes a walker fade away; 385 frames later it fades back where it stood. A biting
// walker spends a missile and bites on. The snow freeze stops walkers except those finishing a
// fade, a flight or a landing, and holds the return of vanished ones.
#include "EnemyFixture.h"

namespace {

class MissileFreezeTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    AddFloor();
    Game->FBlink = -1;
    // The hero faces right on the floor's left end; on the floor no walker leaps toward him.
    Stand(-12, -9.5);
  }

  THeroMissile& Missile(int k) { return *hero_->FMissiles[k]; }
};

TEST_F(MissileFreezeTest, AStruckWalkerFadesAwayAndComesBack385FramesLaterWhereItStood) {
  TEnemy& walker = AddWalker(3, 3);
  Press(kCtrl);
  int frames = RunUntil([&] { return walker.FFading; }, 100);
  ASSERT_LT(frames, 100);
  EXPECT_TRUE(Missile(1).FFree);
  EXPECT_EQ(Played("sound\\enemy_die.wav"), 1);
  EXPECT_GT(walker.FPuffTimer, 0);
  double x = walker.FX;
  RunUntil([&] { return walker.FGone; }, 100);
  ASSERT_TRUE(walker.FGone);
  EXPECT_FALSE(walker.FFading);
  EXPECT_DOUBLE_EQ(walker.FReturnTimer, 5);
  // A missile flies through a vanished walker.
  Press(kCtrl);
  int away = 2 + RunUntil([&] { return Missile(1).FFree; }, 100);
  EXPECT_GT(Missile(1).FX, x + 5);
  away += RunUntil([&] { return walker.FFading; }, 1000);
  EXPECT_EQ(away, 385);
  EXPECT_FALSE(walker.FGone);
  EXPECT_GT(walker.FPuffTimer, 0);
  EXPECT_DOUBLE_EQ(walker.FX, x);
  RunUntil([&] { return !walker.Busy(); }, 100);
  EXPECT_FALSE(walker.FGone);
  EXPECT_EQ(walker.FFrame, 1);
  EXPECT_DOUBLE_EQ(walker.FX, x);
  Frame();
  EXPECT_NE(walker.FX, x);
  EXPECT_EQ(Played("sound\\enemy_die.wav"), 1);
}

TEST_F(MissileFreezeTest, ABitingWalkerSpendsTheMissileAndBitesOn) {
  Game->FBlink = 1.9;
  TEnemy& walker = AddWalker(0, -11.2);
  Frame();
  ASSERT_TRUE(walker.FAttacking);
  Press(kCtrl);
  EXPECT_TRUE(Missile(1).FFree);
  EXPECT_LT(Missile(1).FX, -10);
  EXPECT_EQ(Played("sound\\enemy_die.wav"), 1);
  EXPECT_TRUE(walker.FAttacking);
  EXPECT_FALSE(walker.FFading);
}

TEST_F(MissileFreezeTest, AFrozenWalkerStandsUntilTheFreezeRunsOut) {
  TEnemy& walker = AddWalker(3, 3);
  Game->FFreeze = 5;
  double x = walker.FX;
  // 5 at 0.01333 a frame: 376 frames.
  int frozen = RunUntil([&] { return walker.FX != x; }, 1000);
  EXPECT_EQ(frozen, 376 + 1);
  EXPECT_LT(Game->FFreeze, 0);
}

TEST_F(MissileFreezeTest, AMissileStillStrikesAFrozenWalkerWhichFadesAwayAndStaysAway) {
  TEnemy& walker = AddWalker(3, 3);
  Game->FFreeze = 5;
  Press(kCtrl);
  RunUntil([&] { return walker.FGone; }, 100);
  ASSERT_TRUE(walker.FGone);
  Frames(200);
  EXPECT_TRUE(walker.FGone);
  EXPECT_DOUBLE_EQ(walker.FReturnTimer, 5);
  RunUntil([&] { return Game->FFreeze < 0; }, 400);
  Frame();
  EXPECT_DOUBLE_EQ(walker.FReturnTimer, 5 - 0.013);
}

TEST_F(MissileFreezeTest, AWalkerFrozenInFlightLandsAndThenStands) {
  Game->FPlatforms.clear();
  AddPlatform(0, -5);
  TPlatform& target = AddPlatform(8, -2);
  Stand(10, target.Top());
  TEnemy& walker = AddWalker(0, 2.4);
  RunUntil([&] { return walker.FInFlight; }, 100);
  ASSERT_TRUE(walker.FInFlight);
  Game->FFreeze = 5;
  RunUntil([&] { return !walker.Busy(); }, 200);
  EXPECT_DOUBLE_EQ(walker.FY, target.Top() + 0.7);
  EXPECT_EQ(walker.FHome, 1);
  double x = walker.FX;
  Frames(50);
  EXPECT_DOUBLE_EQ(walker.FX, x);
  EXPECT_GT(Game->FFreeze, 0);
}

}  // namespace
