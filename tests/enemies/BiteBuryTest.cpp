// A walker bites the hero it touches on the ground (harming him only when he is not blinking),
// never during an arrival or while he is in the air, and buries the diamond it walks into.
#include "EnemyFixture.h"

namespace {

class BiteBuryTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    AddFloor();  // platform 2 spans -5..0.5
    Game->FBlink = -1;
  }
};

TEST_F(BiteBuryTest, TouchingTheHeroOnTheGroundBitesHimAndHeDies) {
  Stand(0, -9.5);
  TEnemy& walker = AddWalker(2, -3);
  int frames = RunUntil([&] { return walker.FAttacking; }, 100);
  ASSERT_LT(frames, 100);
  EXPECT_TRUE(hero_->FDying);
  EXPECT_TRUE(BoxesOverlap(walker.Box(), hero_->Box()));
  EXPECT_DOUBLE_EQ(Game->FBlink, 2.0);
  // Five bite pictures, a step each time more than 100 ms (8 frames) have passed, with the eating
  // sound; then the walker walks on.
  int bite = RunUntil([&] { return !walker.FAttacking; }, 100);
  EXPECT_GE(bite, 1 + 4 * 8);
  EXPECT_LE(bite, 5 * 8);
  EXPECT_GE(Played("sound\\eating.wav"), 1);
  EXPECT_EQ(walker.FFrame, 1);
}

struct BiteCase {
  const char* name;
  double blink;
  bool introRequest;
  bool bites;
  bool heroDies;
};

TEST_F(BiteBuryTest, ABlinkingHeroIsBittenButNotHarmedAndAnArrivalIsNeverBitten) {
  const BiteCase cases[] = {
      {"blinking", 1.9, false, true, false},
      {"blink at zero still protects", 0, false, true, false},
      {"arrival requested", -1, true, false, false},
  };
  for (const BiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game->FEnemies.clear();
    Stand(0, -9.5);
    Game->FBlink = c.blink;
    Game->FIntroRequest = c.introRequest;
    TEnemy& walker = AddWalker(2, -1);
    bool bit = false;
    for (int f = 0; f < 30; ++f) {
      Frame();
      bit = bit || walker.FAttacking;
    }
    EXPECT_EQ(bit, c.bites);
    EXPECT_EQ(hero_->FDying, c.heroDies);
    Game->FIntro = false;
    hero_->FDying = false;
  }
}

// Jumping over a walker is safe; once the hero has touched down a touching walker bites.
TEST_F(BiteBuryTest, AHeroInTheAirIsNeverBittenAndIsBittenOnTouchingDown) {
  Stand(-1, -9.5);
  TEnemy& walker = AddWalker(2, -3.8);
  Press(kUp);
  bool airborne = false;
  int frames = RunUntil(
      [&] {
        bool inAir = hero_->FRising || hero_->FFalling;
        airborne = airborne || inAir;
        EXPECT_FALSE(inAir && walker.FAttacking);
        return walker.FAttacking;
      },
      300);
  ASSERT_LT(frames, 300);
  EXPECT_TRUE(airborne);
  EXPECT_FALSE(hero_->FRising || hero_->FFalling);
  EXPECT_TRUE(hero_->FDying);
}

TEST_F(BiteBuryTest, WalkingIntoADiamondBuriesItWithAHopInPlace) {
  // The hero stands far off, out of every search box.
  Stand(-14, -9.5);
  TDiamond& diamond = AddDiamond(-1, -9.5 + 0.5);
  TEnemy& walker = AddWalker(2, -3);
  double y = walker.FY;
  RunUntil([&] { return diamond.FTaken; }, 100);
  ASSERT_TRUE(diamond.FTaken);
  EXPECT_TRUE(walker.FJumpStart);
  EXPECT_DOUBLE_EQ(diamond.FBuried, 3);
  EXPECT_EQ(diamond.FRise, -20 + 1);  // its own update of this frame has run
  EXPECT_EQ(Played("sound\\diam_down.wav"), 1);
  EXPECT_EQ(walker.FPath[9].X, 101);
  double x = walker.FX, top = y;
  RunUntil(
      [&] {
        top = std::max(top, walker.FY);
        EXPECT_DOUBLE_EQ(walker.FX, x);
        return !walker.Busy();
      },
      100);
  EXPECT_NEAR(top, y + 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(walker.FY, y);
  EXPECT_EQ(walker.FHome, 2);
  EXPECT_EQ(Played("sound\\diam_down.wav"), 1);
}

}  // namespace
