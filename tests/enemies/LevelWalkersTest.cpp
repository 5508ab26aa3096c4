// The walkers and the raven of built levels: at most one walker on a generated platform, standing
// near its middle; one raven that has chosen its first cargo; all of them gone with the level.
#include <set>

#include "game/LevelFixture.h"

namespace {

using LevelWalkersTest = LevelTest;

TEST_F(LevelWalkersTest, WalkersStandNearTheMiddleOfGeneratedPlatformsOneAtMost) {
  std::set<std::string> kinds;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Randomize(seed);
    Game->ResetGame();
    StartLevel();
    std::set<int32_t> homes;
    for (const auto& walker : Game->FEnemies) {
      ASSERT_GE(walker->FHome, 4);
      ASSERT_LT(walker->FHome, static_cast<int32_t>(Game->FPlatforms.size()));
      EXPECT_TRUE(homes.insert(walker->FHome).second);
      const TPlatform& home = *Game->FPlatforms[walker->FHome];
      EXPECT_DOUBLE_EQ(walker->FY, home.Top() + 0.6 + 0.1);
      EXPECT_LE(std::abs(walker->FX - home.FX), 0.29 * home.FHalfWidth + 1e-9);
      EXPECT_FALSE(walker->Busy() || walker->FGone);
      kinds.insert(EnemyKindTable(walker->Kind()).Name);
    }
    ASSERT_EQ(Game->FRavens.size(), 1u);
    const TRaven& raven = *Game->FRavens[0];
    EXPECT_FALSE(raven.FIdle);
    EXPECT_TRUE(Game->FBonuses[raven.FCargo]->FCarried);
    EXPECT_GE(raven.FPauseTimer, 2);
    EXPECT_LE(raven.FPauseTimer, 3.9 + 1e-9);
  }
  EXPECT_EQ(kinds.size(), 4u);
}

TEST_F(LevelWalkersTest, TheLevelShowsEveryWalkerAndTheRavenAndClearingItTakesThemAway) {
  Randomize(4);
  StartLevel();
  ASSERT_FALSE(Game->FEnemies.empty());
  int shown = EngineShownSpriteCount();
  for (const auto& walker : Game->FEnemies) iSpriteHide(walker->FSprite);
  iSpriteHide(Game->FRavens[0]->FSprite);
  EXPECT_EQ(EngineShownSpriteCount(), shown - static_cast<int>(Game->FEnemies.size()) - 1);
  Game->ClearLevel();
  EXPECT_TRUE(Game->FEnemies.empty());
  EXPECT_TRUE(Game->FRavens.empty());
}

}  // namespace
