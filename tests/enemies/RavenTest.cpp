// The raven: a pass drawn in a fixed order from the game's generator, a parcel dropped past a
// random x, delivered onto the platform it touches or lost below the screen, and one special in
// play at a time.
#include "EnemyFixture.h"

namespace {

class RavenTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    AddSpecials();
    AddPlatform(-14, -10);
    Stand(-14, -9.5);
  }

  // Runs the raven's pauses out and flies until its parcel is delivered or lost.
  void FlyUntilLanded(TRaven& raven) {
    RunUntil([&] { return raven.FLanded; }, 2000);
    ASSERT_TRUE(raven.FLanded);
  }

  static TBonus& Cargo(const TRaven& raven) { return *Game->FBonuses[raven.FCargo]; }
};

TEST_F(RavenTest, APassDrawsItsNumbersInTheirOrderAndChoosesACargoWhenNoSpecialIsInPlay) {
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    Game->FRavens.clear();
    for (const auto& bonus : Game->FBonuses) {
      bonus->FCarried = false;
      if (bonus->Kind() != TBonusKind::Diamond) bonus->FTaken = true;
    }
    Randomize(seed);
    int32_t facing = Random(2), start = Random(10), end = Random(30), drop = Random(3200),
            height = Random(20), kind = Random(5), pause = Random(20);
    Randomize(seed);
    TRaven& raven = AddRaven();
    EXPECT_EQ(raven.FFacing, facing);
    double side = facing == 1 ? -1 : 1;
    EXPECT_DOUBLE_EQ(raven.FX, side * (19 + start / 100.0));
    EXPECT_DOUBLE_EQ(raven.FEndX, -side * (19 + end / 100.0));
    EXPECT_DOUBLE_EQ(raven.FDropX, drop / 100.0 - 16);
    EXPECT_DOUBLE_EQ(raven.FY, height / 100.0 + 8);
    const TBonusKind kinds[] = {TBonusKind::Snow, TBonusKind::LifePlus, TBonusKind::Banana, TBonusKind::Pear,
                                TBonusKind::Clock};
    EXPECT_FALSE(raven.FIdle);
    EXPECT_EQ(Cargo(raven).Kind(), kinds[kind]);
    EXPECT_TRUE(Cargo(raven).FCarried);
    EXPECT_DOUBLE_EQ(raven.FPauseTimer, pause / 10.0 + 2);
    EXPECT_DOUBLE_EQ(raven.FParcelX, raven.FX + side * 0.3);
    EXPECT_DOUBLE_EQ(raven.FParcelY, raven.FY - 0.7);
  }
}

TEST_F(RavenTest, TheParcelFallsPastTheDropPointOntoTheFirstPlatformItTouches) {
  AddFloor();
  TRaven& raven = AddRaven();
  TBonus& cargo = Cargo(raven);
  double dropX = raven.FDropX;
  RunUntil([&] { return raven.FDropping; }, 1000);
  ASSERT_TRUE(raven.FDropping);
  EXPECT_TRUE(raven.FFacing == 1 ? raven.FX > dropX : raven.FX < dropX);
  EXPECT_LT(std::abs(raven.FX - dropX), 0.1 + 1e-9);
  double parcelY = raven.FParcelY;
  Frame();
  EXPECT_NEAR(raven.FParcelY, parcelY - 0.2, 1e-9);
  FlyUntilLanded(raven);
  // Delivered onto the floor (top -9.5) at the parcel's x, in play, the parcel hidden.
  EXPECT_FALSE(cargo.FTaken);
  EXPECT_FALSE(cargo.FCarried);
  EXPECT_DOUBLE_EQ(cargo.FX, raven.FParcelX);
  EXPECT_DOUBLE_EQ(cargo.FY, -9.5 + 0.4 + 0.1);
  EXPECT_GT(raven.FParcelY, -9.5);
  EXPECT_LT(raven.FParcelY, -9.5 + 0.2 + 0.2 + 1e-9);
}

TEST_F(RavenTest, AParcelThatMissesEveryPlatformIsLostAndTheBonusStaysOutOfPlay) {
  TRaven& raven = AddRaven();
  TBonus& cargo = Cargo(raven);
  raven.FDropX = 5;  // far from the hero's platform at the left edge
  FlyUntilLanded(raven);
  EXPECT_LT(raven.FParcelY, -14);
  EXPECT_TRUE(cargo.FTaken);
  EXPECT_FALSE(cargo.FCarried);
}

TEST_F(RavenTest, WhileASpecialLiesInPlayTheRavenBringsNoOtherAndFliesThroughTheFreeze) {
  AddFloor();
  TRaven& raven = AddRaven();
  Game->FFreeze = 5;
  TBonus& cargo = Cargo(raven);
  FlyUntilLanded(raven);
  ASSERT_FALSE(cargo.FTaken);
  RunUntil([&] { return raven.FIdle; }, 1000);
  ASSERT_TRUE(raven.FIdle);
  EXPECT_EQ(raven.FPauseTimer, -1);
  // The idle raven redraws its pass every frame and stays outside the screen.
  for (int f = 0; f < 100; ++f) {
    Frame();
    ASSERT_TRUE(raven.FIdle);
    ASSERT_GT(std::abs(raven.FX), 16);
  }
  // Once the special is taken, the next frame chooses a cargo again.
  cargo.FTaken = true;
  iSpriteHide(cargo.FSprite);
  Frame();
  EXPECT_FALSE(raven.FIdle);
  EXPECT_TRUE(Cargo(raven).FCarried);
  EXPECT_GE(raven.FPauseTimer, 2 - 0.013);
}

}  // namespace
