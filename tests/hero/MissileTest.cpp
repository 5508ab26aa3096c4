// Missiles: either Ctrl fires the lowest free one, they fly 0.4 a frame for 240 steps, stop at the
// first platform, and with all 50 in flight a press does nothing.
#include "HeroFixture.h"

namespace {

class MissileTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    AddPlatform(0, -10);
    Stand(0, -9.5);
    Frames(2);
  }

  THeroMissile& Missile(int k) { return *hero_->FMissiles[k]; }
};

TEST_F(MissileTest, FliesItsRangeAndThenIsFree) {
  Press(kCtrl);
  THeroMissile& m = Missile(1);
  ASSERT_FALSE(m.FFree);
  EXPECT_EQ(m.FHeading, 0);
  // Launched half a unit ahead; the launch frame's update already took four steps.
  EXPECT_NEAR(m.FX, 0.5 + 0.4, 1e-9);
  int frames = RunUntil([&] { return m.FFree; });
  // 241 steps of 0.1: the 241st ends the flight, in the 61st frame of four steps.
  EXPECT_EQ(frames + 1, 61);
  EXPECT_NEAR(m.FX, 0.5 + 24.1, 1e-6);
  EXPECT_EQ(m.FAge, 241);
}

TEST_F(MissileTest, EitherCtrlFiresTheLowestFreeMissileTheWayTheHeroFaces) {
  Press(kCtrl);
  Press(kRightCtrl);
  EXPECT_FALSE(Missile(1).FFree);
  EXPECT_FALSE(Missile(2).FFree);
  EXPECT_TRUE(Missile(3).FFree);
  hero_->Walk(0);
  hero_->Stop();
  Press(kCtrl);
  EXPECT_NEAR(Missile(3).FHeading, 3.1415, 1e-12);
  EXPECT_LT(Missile(3).FX, hero_->FX);
}

TEST_F(MissileTest, StopsAtThePlatformItTouches) {
  TPlatform& wall = AddPlatform(8, -7.5);
  Press(kCtrl);
  THeroMissile& m = Missile(1);
  RunUntil([&] { return m.FFree; }, 100);
  ASSERT_TRUE(m.FFree);
  double front = m.FX + m.FHalfWidth;
  double side = wall.FX - wall.FHalfWidth;
  EXPECT_GE(front, side);
  EXPECT_LT(front, side + 0.1);
}

TEST_F(MissileTest, WithFiftyInFlightAPressDoesNothing) {
  for (int k = 1; k <= THero::kMissileCount; ++k) Missile(k).Launch(-1000, 0, 0);
  std::vector<double> before;
  for (int k = 1; k <= THero::kMissileCount; ++k) before.push_back(Missile(k).FX);
  std::vector<std::string> sounds;
  after_ = [&] {
    for (const std::string& s : EngineSoundsStarted()) sounds.push_back(s);
  };
  Press(kCtrl);
  for (int k = 1; k <= THero::kMissileCount; ++k)
    EXPECT_NEAR(Missile(k).FX, before[k - 1] - 0.8, 1e-6) << k;  // heading 3.1415, not quite pi
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\\shoot.wav"), 0);
}

}  // namespace
