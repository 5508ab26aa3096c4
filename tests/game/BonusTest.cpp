// The diamond's dip, burial and rise, the balloon's rise, escape and burst, and the ring's life.
#include "LevelFixture.h"

namespace {

using BonusTest = LevelTest;

// The diamond rests at height 1, and its sprite is drawn 0.5 higher, so the tests below look for
// 1.5 at rest.
std::unique_ptr<TDiamond> NewDiamond() {
  auto diamond = std::make_unique<TDiamond>();
  diamond->Init();
  diamond->FX = 2;
  diamond->FY = 1;
  return diamond;
}

// Updates until the diamond can be collected again; the number of updates.
int UpdatesUntilFree(TDiamond& diamond) {
  int n = 0;
  // One update runs before the condition is looked at, so a diamond whose FRise is already 0 still
  // moves on. The 1000 limit ends the loop if it never comes free.
  do {
    diamond.Update();
    ++n;
  } while ((diamond.FTaken || diamond.FRise != 0) && n < 1000);
  return n;
}

TEST_F(BonusTest, NewDiamondDipsAndComesBackIn19Updates) {
  auto diamond = NewDiamond();
  int deepest = 0;
  int n = 0;
  do {
    diamond->Update();
    deepest = std::max(deepest, diamond->FRise);
    ++n;
  } while (diamond->FRise != 0 && n < 100);
  EXPECT_EQ(n, 19);
  EXPECT_EQ(deepest, 9);
  EXPECT_LT(diamond->FBuried, 0);
  EXPECT_FALSE(diamond->FTaken);
  EXPECT_FLOAT_EQ(SpriteAt(diamond->FSprite).y, 1.5f);
}

TEST_F(BonusTest, BuriedDiamondIsBackIn264Updates) {
  auto diamond = NewDiamond();
  UpdatesUntilFree(*diamond);
  // What a walker does on reaching it.
  diamond->FBuried = 3;
  // FRise is positive during the opening dip and negative here, and FTaken keeps the diamond out
  // of play until it is back.
  diamond->FRise = -20;
  diamond->FTaken = true;
  int n = 0;
  float lowest = 100;
  while (n < 1000) {
    diamond->Update();
    ++n;
    lowest = std::min(lowest, SpriteAt(diamond->FSprite).y);
    // The update that frees the diamond is counted in n but leaves before the Collected check,
    // which holds only for a buried one.
    if (!diamond->FTaken) break;
    EXPECT_FALSE(diamond->Collected());
  }
  EXPECT_EQ(n, 264);
  EXPECT_EQ(diamond->FRise, 0);
  // Sunk 0.8 below its resting place, behind the platform.
  EXPECT_NEAR(lowest, 1 + 0.5 - 0.8, 1e-6);
}

TEST_F(BonusTest, CollectedDiamondSparklesThenCounts) {
  auto diamond = NewDiamond();
  // The opening dip is finished first so that it cannot mix with the sparkle.
  UpdatesUntilFree(*diamond);
  diamond->FTaken = true;
  diamond->FSparkle = 1;
  EXPECT_TRUE(diamond->Collected());
  int sparkling = 0;
  while (diamond->FSparkle > 0 && sparkling < 200) {
    diamond->Update();
    ++sparkling;
  }
  EXPECT_EQ(sparkling, 77);
}

TEST_F(BonusTest, BalloonRisesUntilItEscapesAboveTheScreen) {
  auto baloon = std::make_unique<TBaloon>();
  baloon->Init();
  baloon->FY = 13.5;
  int n = 0;
  // 25 updates bring the balloon only to 14.0; it has to pass 14, hence one more.
  while (!baloon->FTaken && n < 100) {
    baloon->Update();
    ++n;
  }
  EXPECT_EQ(n, 26);  // 13.5 + 26 * 0.02 > 14
}

TEST_F(BonusTest, BurstBalloonPlaysItsLastPicturesAndGoes) {
  auto baloon = std::make_unique<TBaloon>();
  baloon->Init();
  ASSERT_GE(baloon->FFrame, 1);
  ASSERT_LE(baloon->FFrame, 3);
  baloon->FTaken = true;
  std::vector<int> frames{baloon->FFrame};
  // Only changes of picture are recorded, so one shown for several updates counts once. The first
  // picture may be 1, 2 or 3, which is why the expected list starts with frames[0].
  during_ = [&] {
    baloon->Update();
    if (frames.empty() || frames.back() != baloon->FFrame) frames.push_back(baloon->FFrame);
  };
  double y = baloon->FY;
  Frames(40);
  EXPECT_EQ(frames, (std::vector<int>{frames[0], 4, 5, 6, 7}));
  EXPECT_EQ(baloon->FY, y);
  // The callback holds references to this test's locals, so it is dropped before they go.
  during_ = nullptr;
}

TEST_F(BonusTest, RingFadesIn50UpdatesAndEndsAfter231) {
  TBonusEmitter ring;
  ring.Init(Game->FDiamondPicture);
  ring.Start(3, 4);
  int visible = 0, alive = 0;
  while (ring.FLife > 0 && alive < 1000) {
    ring.Update();
    ++alive;
    if (ring.FAlpha > 0) ++visible;
  }
  // The 50th update already leaves the ring invisible, so 49 are counted; its life and growth go
  // on unseen.
  EXPECT_EQ(visible, 49);
  EXPECT_EQ(alive, 231);
  EXPECT_NEAR(ring.FRadius, 23.1, 1e-9);
}

}  // namespace
