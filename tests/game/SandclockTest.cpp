// The hourglass: its picture by the time left, the red pulse of its last two pictures and the
// warning sound.
#include <cmath>

#include "LevelFixture.h"
#include "game/Sandclock.h"

namespace {

TEST(SandclockFrame, FollowsTheShareOfTimeLeft) {
  const struct {
    double left, limit;
    int32_t frame;
  } cases[] = {
      {70, 70.1, 7},   {70.1, 70.1, 0},  // a full glass would be picture 8: no change
      {60.1, 70.1, 7}, {60.0, 70.1, 6}, {20.1, 70.1, 3}, {20.0, 70.1, 2},
      {10.1, 70.1, 2}, {10.0, 70.1, 1}, {0, 70.1, 1},    {-0.5, 70.1, 1},  // trunc toward zero
      {-11, 70.1, 0},  {5, 0, 0},       {0, 0, 0},                         // no limit: no picture
  };
  for (const auto& c : cases)
    EXPECT_EQ(SandclockFrameFor(c.left, c.limit), c.frame) << c.left << " / " << c.limit;
}

class SandclockTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    for (uint32_t seed = 1; Game->FBonuses.size() <= 5; ++seed) {
      Game->ClearLevel();
      Randomize(seed);
      Game->SetLevel(0);
      StartLevel();
    }
    PlayArrival();
    after_ = [this] {
      ++frame_;
      for (const std::string& sound : EngineSoundsStarted())
        if (sound == "sound\\out_time.wav") warnings_.push_back(frame_);
    };
  }

  // Sets the level time to just above the lower edge of picture n.
  void SetTimeToPicture(int n) { Game->FTimeLeft = Game->FTimeLimit * (n - 1) / 7 + 0.02; }

  int frame_ = 0;
  std::vector<int> warnings_;
};

TEST_F(SandclockTest, EmptiesStepByStepWithoutWarningUntilThePictureTwo) {
  EXPECT_EQ(Game->FSandclock.FFrame, 7);
  SetTimeToPicture(4);
  Frames(1);
  EXPECT_EQ(Game->FSandclock.FFrame, 4);
  Frames(2);
  EXPECT_EQ(Game->FSandclock.FFrame, 3);
  EXPECT_EQ(Game->FSandclock.FPhase, 0);
  EXPECT_TRUE(warnings_.empty());
  SetTimeToPicture(3);
  Frames(2);
  EXPECT_EQ(Game->FSandclock.FFrame, 3);
  Frames(2);
  ASSERT_EQ(Game->FSandclock.FFrame, 2);
  ASSERT_EQ(warnings_.size(), 1u);
}

TEST_F(SandclockTest, LastPicturesPulseRedWithTheWarningEvery63Frames) {
  SetTimeToPicture(3);
  Frames(3);
  ASSERT_EQ(Game->FSandclock.FFrame, 2);
  ASSERT_EQ(warnings_.size(), 1u);
  int entered = warnings_[0];
  EXPECT_NEAR(Game->FSandclock.FPhase, 0.1 * (frame_ - entered + 1), 1e-9);
  Frames(200);
  ASSERT_GE(warnings_.size(), 4u);
  for (size_t k = 2; k < warnings_.size(); ++k) EXPECT_EQ(warnings_[k] - warnings_[k - 1], 63);
  // The first pulse starts on the frame the picture changed.
  EXPECT_EQ(warnings_[1] - entered, 62);
}

TEST_F(SandclockTest, SkippingPictureTwoGivesNoWarningButPictureOnePulses) {
  SetTimeToPicture(4);
  Frames(1);
  ASSERT_EQ(Game->FSandclock.FFrame, 4);
  Game->FTimeLeft = 1;
  Frames(1);
  EXPECT_EQ(Game->FSandclock.FFrame, 1);
  EXPECT_TRUE(warnings_.empty());
  EXPECT_NEAR(Game->FSandclock.FPhase, 0.1, 1e-9);
}

TEST_F(SandclockTest, BonusLevelKeepsTheFullGlass) {
  Game->ClearLevel();
  Game->SetLevel(4);
  StartLevel();
  PlayArrival();
  Frames(500);
  EXPECT_EQ(Game->FSandclock.FFrame, 7);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SandclockTest, NextLevelStartsWhiteAtTheFullPicture) {
  Game->FTimeLeft = 1;
  Frames(1);
  ASSERT_EQ(Game->FSandclock.FFrame, 1);
  Game->ClearLevel();
  StartLevel();
  PlayArrival();
  Frames(1);
  EXPECT_EQ(Game->FSandclock.FFrame, 7);
}

// A level that ends with the glass pulsing mid-way leaves neither its picture nor its pulse phase
// to the next: entering picture 2 there rings once, and the next ring is a whole pulse later.
TEST_F(SandclockTest, NextLevelStartsTheWarningFromRest) {
  SetTimeToPicture(3);
  Frames(3);
  ASSERT_EQ(Game->FSandclock.FFrame, 2);
  Frames(61);
  ASSERT_GT(Game->FSandclock.FPhase, 6.0);
  Game->ClearLevel();
  StartLevel();
  EXPECT_EQ(Game->FSandclock.FFrame, 7);
  EXPECT_EQ(Game->FSandclock.FPhase, 0);
  PlayArrival();
  warnings_.clear();
  SetTimeToPicture(3);
  Frames(3);
  ASSERT_EQ(Game->FSandclock.FFrame, 2);
  Frames(70);
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(warnings_[1] - warnings_[0], 62);
}

}  // namespace
