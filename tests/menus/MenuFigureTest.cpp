// The spaceman, his companions and the raven of the menu scene.
#include <set>

#include "core/Globals.h"
#include "core/Random.h"
#include "menus/MainMenu.h"
#include "menus/MenuFigures.h"
#include "platform/Platform.h"
#include "shell/ShellFixture.h"

namespace {

using MenuFigureTest = ShellTest;

TEST_F(MenuFigureTest, WalkingRightHasOneCompanionAheadAndLeftTwoBehind) {
  StartAtMenu();
  // Odd seeds run right and even ones left, 20 runs each. Seeding before StartRun makes each run's
  // random choices repeatable.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Randomize(seed);
    uint8_t direction = seed % 2;
    MenuZorblin->FDirection = direction;
    MenuZorblin->StartRun();
    TMenuCreature* first = MenuCompanion(MenuZorblin->FCompanion1);
    ASSERT_NE(first, nullptr);
    // Companions stand to the right of the spaceman, at 5 and 8, whichever way he goes. That puts
    // them ahead on a run to the right and behind on a run to the left.
    EXPECT_DOUBLE_EQ(static_cast<double>(first->FX - MenuZorblin->FX), 5.0);
    EXPECT_EQ(first->FDirection, direction);
    if (direction == 1) {
      // -1 stands for no companion.
      EXPECT_EQ(MenuZorblin->FCompanion2, -1);
      EXPECT_GE(MenuZorblin->FX, -29.4L - 1e-9L);
      EXPECT_LE(MenuZorblin->FX, -28.0L);
      continue;
    }
    TMenuCreature* second = MenuCompanion(MenuZorblin->FCompanion2);
    ASSERT_NE(second, nullptr);
    // The same index twice would be one creature, placed at 5 and then moved to 8.
    EXPECT_NE(MenuZorblin->FCompanion1, MenuZorblin->FCompanion2);
    EXPECT_DOUBLE_EQ(static_cast<double>(second->FX - MenuZorblin->FX), 8.0);
    EXPECT_GE(MenuZorblin->FX, 23.0L);
    EXPECT_LE(MenuZorblin->FX, 24.4L + 1e-9L);
  }
}

// He turns only beyond the edge and only on an animation step (more than 80 ms apart).
TEST_F(MenuFigureTest, SpacemanTurnsPastTheEdgeOnAnAnimationStep) {
  StartAtMenu();
  MenuZorblin->FDirection = 1;
  // Already past the right edge, so only the animation step holds the turn back. With the tick set
  // to now, six frames make 80 ms, which is not yet more than 80; the seventh makes about 93.
  MenuZorblin->FX = 32.5L;
  MenuZorblin->FLastTick = GetTickCount();
  int frames = 0;
  while (MenuZorblin->FDirection == 1 && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(MenuZorblin->FDirection, 0);
  EXPECT_EQ(frames, 7);  // 7 frames of 40/3 ms are the first step past 80 ms
  EXPECT_GE(MenuZorblin->FX, 23.0L);
  EXPECT_EQ(MenuZorblin->FFrame, 1);

  MenuZorblin->FX = -40.9L;
  Frame();
  EXPECT_EQ(MenuZorblin->FDirection, 0) << "not yet past -41";
}

TEST_F(MenuFigureTest, RavenStartsANewFlightAtItsTarget) {
  StartAtMenu();
  TMenuRaven* raven = MenuRavens.at(0);
  raven->Fly(1);
  // Just short of the target on a flight to the right, so a single frame carries the raven over
  // it.
  raven->FX = raven->FTargetX - 0.05L;
  Frame();
  EXPECT_LE(raven->FX, 20.0L);
  EXPECT_GE(raven->FY, 9.0L);
  EXPECT_LE(raven->FY, 10.9L + 1e-9L);
  // The new flight may go either way, but it must cross the whole scene, from beyond 18 on one
  // side to beyond 18 on the other.
  bool fromLeftEdge = raven->FDirection == 1 && raven->FX <= -18 && raven->FTargetX >= 18;
  bool fromRightEdge = raven->FDirection == 0 && raven->FX >= 18 && raven->FTargetX <= -18;
  EXPECT_TRUE(fromLeftEdge || fromRightEdge);
}

TEST_F(MenuFigureTest, NothingMovesWhileTheMenuSceneIsHidden) {
  StartAtMenu();
  long double zorblin = MenuZorblin->FX, raven = MenuRavens[0]->FX;
  MenuScene = 0;
  SetGameState(gsRecords);
  Frames(10);
  EXPECT_EQ(MenuZorblin->FX, zorblin);
  EXPECT_EQ(MenuRavens[0]->FX, raven);
  // The state stays gsRecords, so it is MenuScene alone that sets the figures moving again.
  MenuScene = 1;
  Frame();
  EXPECT_NE(MenuZorblin->FX, zorblin);
}

TEST_F(MenuFigureTest, OnlyTheCompanionsOfTheRunWalk) {
  StartAtMenu();
  // On a run to the right this set also holds -1, which matches none of the indices 0 to 3, so
  // just one creature is expected to walk.
  std::set<int32_t> companions = {MenuZorblin->FCompanion1, MenuZorblin->FCompanion2};
  long double before[4];
  for (int i = 0; i < 4; ++i) before[i] = MenuCompanion(i)->FX;
  Frame();
  for (int i = 0; i < 4; ++i) {
    bool walks = companions.count(i) > 0;
    EXPECT_EQ(MenuCompanion(i)->FX != before[i], walks) << i;
  }
}

}  // namespace
