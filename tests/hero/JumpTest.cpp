// The jump's fixed shape, the faster fall with Down, a head against a platform, and the keys that
// a busy hero ignores.
#include <cmath>

#include "HeroFixture.h"
#include "level/Limits.h"

namespace {

TEST(FallStep, FollowsTheJumpTable) {
  const struct {
    int32_t counter;
    double step;
  } cases[] = {{-30, 0.2}, {0, 0.2},   {10, 0.2},  {11, 0.14}, {25, 0.14}, {26, 0.1}, {30, 0.1},
               {31, 0.08}, {35, 0.08}, {36, 0.05}, {40, 0.05}, {41, 0},    {42, 0}};
  double rise = 0;
  for (const auto& c : cases) EXPECT_EQ(FallStep(c.counter), c.step) << c.counter;
  for (int32_t c = 0; c < 42; ++c) rise += FallStep(c);
  EXPECT_NEAR(rise, 5.45, 1e-9);
  EXPECT_NEAR(rise, kJumpHeight, 1e-9) << "the saved game's bound on the hero's height";
}

class JumpTest : public HeroTest {
 protected:
  struct Jump {
    double start = 0, peak = -100, end = 0;
    int risingUpdates = 0, topCounter = 0, airborne = 0;
  };

  // Presses Up and follows the hero until he stands again.
  Jump DoJump(bool holdDownWhileFalling = false) {
    Jump jump;
    jump.start = hero_->FY;
    Press(kUp);
    bool downHeld = false;
    for (int n = 0; n < 400 && !(jump.airborne > 0 && hero_->Free()); ++n) {
      double before = hero_->FY;
      if (holdDownWhileFalling && hero_->FFalling && !downHeld) {
        Down(kDown);
        downHeld = true;
      } else {
        Frame();
      }
      if (hero_->FRising && hero_->FY > before) ++jump.risingUpdates;
      jump.topCounter = std::max(jump.topCounter, hero_->FJumpCounter);
      if (hero_->FRising || hero_->FFalling) ++jump.airborne;
      jump.peak = std::max(jump.peak, hero_->FY);
    }
    if (downHeld) Up(kDown);
    jump.end = hero_->FY;
    return jump;
  }
};

TEST_F(JumpTest, RisesFiveAndAHalfUnitsIn42UpdatesAndLandsWhereItStarted) {
  AddFloor();
  Stand(0, -9.5);
  Frames(3);
  ASSERT_TRUE(hero_->Free());
  Jump jump = DoJump();
  // Counter 0..41; the step of counter 41 is 0, so the hero climbs on 41 of them.
  EXPECT_EQ(jump.topCounter, 42);
  EXPECT_EQ(jump.risingUpdates, 41);
  EXPECT_NEAR(jump.peak - jump.start, 5.45, 1e-9);
  EXPECT_NEAR(jump.end, jump.start, 1e-9);
  EXPECT_FALSE(hero_->FLanding);
  EXPECT_EQ(hero_->FJumpCounter, 0);
}

// A level that ends in the middle of a fall (time over, game over) runs the counter down; the
// cleared level's hero must still start his next jump from 0, or it rises far past the screen.
TEST_F(JumpTest, AJumpAfterALevelEndedMidFallRisesNoHigher) {
  AddFloor();
  Stand(0, -9.5);
  Frames(3);
  hero_->FFalling = true;
  hero_->FJumpCounter = -120;  // what a fall from the top of the screen leaves
  hero_->Reset();
  EXPECT_EQ(hero_->FJumpCounter, 0);
  Frames(3);
  ASSERT_TRUE(hero_->Free());
  Jump jump = DoJump();
  EXPECT_NEAR(jump.peak - jump.start, 5.45, 1e-9);
  EXPECT_EQ(jump.topCounter, 42);
}

TEST_F(JumpTest, DownFallsFasterToTheSameFloor) {
  AddFloor();
  Stand(0, -9.5);
  Frames(3);
  Jump plain = DoJump();
  Frames(3);
  Jump fast = DoJump(true);
  EXPECT_NEAR(fast.peak - fast.start, 5.45, 1e-9);
  EXPECT_NEAR(fast.end, plain.end, 1e-9);
  EXPECT_LT(fast.airborne, plain.airborne - 15);
}

TEST_F(JumpTest, HeadAgainstAPlatformEndsTheRise) {
  AddFloor();
  Stand(0, -9.5);
  // A ceiling 3 units above the head.
  TPlatform& ceiling = AddPlatform(0, hero_->FY + hero_->FHalfHeight + 3 + 0.5);
  Frames(3);
  Jump jump = DoJump();
  EXPECT_LT(jump.risingUpdates, 42);
  EXPECT_LT(jump.peak + hero_->FHalfHeight, ceiling.FY - ceiling.FHalfHeight);
  EXPECT_GT(jump.peak + hero_->FHalfHeight, ceiling.FY - ceiling.FHalfHeight - 0.2);
  EXPECT_NEAR(jump.end, jump.start, 1e-9);
}

TEST_F(JumpTest, BusyHeroIgnoresDirectionAndJumpKeys) {
  AddFloor();
  Stand(0, -9.5);
  Frames(3);
  Down(kUp);
  ASSERT_TRUE(hero_->FJumpStart);
  // During the take-off a direction key neither walks nor turns.
  Down(kLeft);
  EXPECT_EQ(hero_->FFacing, 1);
  EXPECT_DOUBLE_EQ(hero_->FX, 0);
  Up(kLeft);
  Up(kUp);
  RunUntil([&] { return hero_->FRising; });
  int counter = hero_->FJumpCounter;
  // Up again while rising starts no second jump.
  Press(kUp);
  EXPECT_TRUE(hero_->FRising);
  EXPECT_EQ(hero_->FJumpCounter, counter + 2);
  RunUntil([&] { return hero_->Free(); });
  EXPECT_NEAR(hero_->FY, -9.5 + 1.65, 1e-9);
}

TEST_F(JumpTest, AirControlDriftsTheWayTheHeroFaces) {
  AddFloor();
  Stand(0, -9.5);
  Frames(3);
  Press(kUp);
  RunUntil([&] { return hero_->FRising; });
  double x = hero_->FX;
  Down(kLeft);
  Frame();
  EXPECT_EQ(hero_->FFacing, 0);
  EXPECT_NEAR(hero_->FX, x - 2 * 0.12, 1e-9);
  // Both keys: no turn, the drift goes on the way he faces.
  Down(kRight);
  EXPECT_EQ(hero_->FFacing, 0);
  EXPECT_NEAR(hero_->FX, x - 3 * 0.12, 1e-9);
  Up(kLeft);
  Up(kRight);
}

}  // namespace
