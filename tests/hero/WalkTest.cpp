// Walking: 0.12 a frame, flush against a platform's side and at the screen edges, off an edge into
// a fall at full speed.
#include "HeroFixture.h"

namespace {

using WalkTest = HeroTest;

TEST_F(WalkTest, WalksAtFourSubStepsAFrame) {
  AddFloor();
  Stand(0, -9.5);
  Frames(2);
  Down(kRight);
  EXPECT_TRUE(hero_->FWalking);
  EXPECT_NEAR(hero_->FX, 0.12, 1e-9);
  Frames(9);
  EXPECT_NEAR(hero_->FX, 1.2, 1e-9);
  Up(kRight);
  EXPECT_FALSE(hero_->FWalking);
  EXPECT_NEAR(hero_->FX, 1.2, 1e-9);
  Down(kLeft);
  EXPECT_EQ(hero_->FFacing, 0);
  EXPECT_NEAR(hero_->FX, 1.08, 1e-9);
  Up(kLeft);
  EXPECT_FALSE(hero_->FWalking);
  // Both keys held from standing: no walk, no turn.
  Frame({{ScriptedEvent::KeyDown, kLeft}, {ScriptedEvent::KeyDown, kRight}});
  Frames(5);
  EXPECT_EQ(hero_->FFacing, 0);
  EXPECT_FALSE(hero_->FWalking);
  EXPECT_NEAR(hero_->FX, 1.08, 1e-9);
  Frame({{ScriptedEvent::KeyUp, kLeft}, {ScriptedEvent::KeyUp, kRight}});
}

TEST_F(WalkTest, StopsFlushAgainstAPlatformSide) {
  AddFloor();
  Stand(0, -9.5);
  // A block standing on the floor, its left side at x = 5.
  TPlatform& wall = AddPlatform(7.75, -8.5);
  Down(kRight);
  Frames(60);
  Up(kRight);
  double right = hero_->FX + hero_->FHalfWidth;
  double side = wall.FX - wall.FHalfWidth;
  EXPECT_LT(right, side);
  EXPECT_GT(right, side - 0.03);
}

TEST_F(WalkTest, StopsAtTheScreenEdges) {
  AddFloor();
  Stand(14, -9.5);
  Down(kRight);
  Frames(40);
  Up(kRight);
  EXPECT_GE(hero_->FX, 16);
  EXPECT_LT(hero_->FX, 16.03);
  Down(kLeft);
  Frames(300);
  Up(kLeft);
  EXPECT_LE(hero_->FX, -16);
  EXPECT_GT(hero_->FX, -16.03);
}

TEST_F(WalkTest, WalkingOffAnEdgeFallsAtFullSpeed) {
  AddPlatform(0, -10);
  Stand(2, -9.5);
  Down(kRight);
  RunUntil([&] { return hero_->FFalling; });
  Up(kRight);
  double y = hero_->FY;
  Frame();
  EXPECT_NEAR(hero_->FY, y - 0.2, 1e-9);
}

}  // namespace
