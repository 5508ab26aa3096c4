// Walkers patrol their platform 0.2 inside its edges, and at an edge leap toward the hero along a
// tent-shaped flight onto the near end of a platform on his side, or turn.
#include "EnemyFixture.h"

namespace {

class PatrolJumpTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    AddPlatform(0, -5);  // home, top -4.5
  }

  // A walker at the right edge of the home platform, facing right; the hero stands at (x, y).
  TEnemy& WalkerAtRightEdge(double heroX, double heroY) {
    TEnemy& walker = AddWalker(0, 2.55);
    hero_->FX = heroX;
    hero_->FY = heroY;
    return walker;
  }

  static int PathLength(const TEnemy& walker) {
    int n = 1;
    while (n <= TEnemy::kPathCapacity && walker.FPath[n].X < 100) ++n;
    return n - 1;
  }
};

TEST_F(PatrolJumpTest, EveryKindPatrolsItsPlatformWithinTheEdgesAndTurns) {
  // The hero stands far off, out of every search box.
  AddPlatform(-14, -10);
  Stand(-14, -9.5);
  TEnemy* walkers[] = {&AddWalker<TCangoroo>(0, -2), &AddWalker<TMouse>(0, -1), &AddWalker<TBlue>(0, 0),
                       &AddWalker<TToothy>(0, 1)};
  double low[4], high[4];
  std::fill(std::begin(low), std::end(low), 100);
  std::fill(std::begin(high), std::end(high), -100);
  int turns[4] = {};
  uint8_t facing[4] = {1, 1, 1, 1};
  for (int f = 0; f < 700; ++f) {
    Frame();
    for (int k = 0; k < 4; ++k) {
      low[k] = std::min(low[k], walkers[k]->FX);
      high[k] = std::max(high[k], walkers[k]->FX);
      turns[k] += walkers[k]->FFacing != facing[k];
      facing[k] = walkers[k]->FFacing;
      ASSERT_FALSE(walkers[k]->Busy()) << k;
      ASSERT_DOUBLE_EQ(walkers[k]->FY, -4.5 + 0.7);
    }
  }
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(EnemyKindTable(walkers[k]->Kind()).Name);
    EXPECT_GE(low[k], -2.55 - 0.03);
    EXPECT_LT(low[k], -2.55 + 0.03);
    EXPECT_LE(high[k], 2.55 + 0.03);
    EXPECT_GT(high[k], 2.55 - 0.03);
    EXPECT_GE(turns[k], 3);
    // The sprite is drawn the kind's lift above the box centre.
    Vector2 at = SpriteAt(walkers[k]->FSprite);
    EXPECT_NEAR(at.y, walkers[k]->FY + EnemyKindTable(walkers[k]->Kind()).Lift, 1e-5);
    EXPECT_NEAR(at.x, walkers[k]->FX, 1e-5);
  }
}

struct TargetCase {
  const char* name;
  std::vector<Vector2> targets;  // platform centres, added after the home platform
  double heroX, heroY;
  int expected;  // platform index taken, -1 for no jump
};

TEST_F(PatrolJumpTest, TheTargetIsTheFirstPlatformAheadOnTheHerosSideInsideTheSearchBox) {
  const TargetCase cases[] = {
      {"higher ahead, hero higher", {{8, -2}}, 10, 0, 1},
      {"higher ahead, hero lower", {{8, -2}}, 10, -8, -1},
      {"lower ahead, hero lower", {{8, -8}}, 10, -8, 1},
      {"hero behind", {{8, -2}}, -5, 0, -1},
      {"near end within 0.5", {{2.55 + 2.75 + 0.4, -2}}, 10, 0, -1},
      {"beyond the search box across", {{2.55 + 8 + 2.75 + 0.1, -2}}, 12, 0, -1},
      {"above the search box", {{8, 3}}, 10, 5, -1},
      {"behind the walker", {{-8, -2}}, 10, 0, -1},
      {"first in list order, not the nearest", {{10, -1}, {7, -2}}, 12, 0, 1},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game->FEnemies.clear();
    Game->FPlatforms.resize(1);
    for (const Vector2& at : c.targets) AddPlatform(at.x, at.y);
    TEnemy& walker = WalkerAtRightEdge(c.heroX, c.heroY);
    bool jumped = walker.PlanJump(*Game);
    EXPECT_EQ(jumped, c.expected >= 0);
    EXPECT_EQ(walker.FHome, c.expected >= 0 ? c.expected : 0);
  }
}

TEST_F(PatrolJumpTest, TheFlightIsATentOfRisesAndFallsClampedOnTheLandingHeight) {
  // Higher, lower, within 2 of the walker's height (x then steps over 15 points), and a little
  // lower: a flight of 9 points, in which x must still reach the landing point.
  const Vector2 targets[] = {{8, -2}, {8, -8}, {7, -3}, {8, -6}};
  for (const Vector2& at : targets) {
    SCOPED_TRACE(at.y);
    Game->FEnemies.clear();
    Game->FPlatforms.resize(1);
    TPlatform& target = AddPlatform(at.x, at.y);
    TEnemy& walker = WalkerAtRightEdge(12, at.y + 2);
    ASSERT_TRUE(walker.PlanJump(*Game));
    double landX = target.FX - target.FHalfWidth + 0.3;
    double landY = target.Top() + 0.6 + 0.1;
    double apex = at.y <= -5 ? -5 + 1.5 : at.y + 3;
    int n = PathLength(walker);
    ASSERT_GT(n, 2);
    EXPECT_EQ(walker.FPath[n + 1].X, 100);
    EXPECT_EQ(walker.FPathIndex, 1);
    EXPECT_EQ(walker.FPath[n].Y, landY);
    EXPECT_EQ(walker.FPath[n].X, landX);
    double x = walker.FX, y = walker.FY, top = y;
    bool falling = false;
    for (int j = 1; j <= n; ++j) {
      const TPathPoint& p = walker.FPath[j];
      double dy = p.Y - y;
      if (dy < 0) falling = true;
      if (!falling || j < n) {
        EXPECT_NEAR(std::abs(dy), 0.2, 1e-9) << j;
      }
      if (falling) {
        EXPECT_GE(p.Y, landY) << j;
      }
      EXPECT_GE(p.X, x) << j;
      EXPECT_LE(p.X, landX) << j;
      x = p.X;
      y = p.Y;
      top = std::max(top, y);
    }
    EXPECT_GE(top, apex - 1e-9);
    EXPECT_LT(top, apex + 0.2 + 1e-9);
  }
}

// A flight that would not fit its 100 points is not planned: a walker whose home lies far above
// it (as a damaged saved game could leave it) would climb 65 units.
TEST_F(PatrolJumpTest, AFlightThatWouldNotFitIsNotFlown) {
  Game->FPlatforms[0]->FY = 60;
  AddPlatform(8, -8);
  TEnemy& walker = AddWalker(0, 2.55);
  walker.FY = -3.8;
  hero_->FX = 10;
  hero_->FY = -8;
  walker.FPathIndex = 77;
  EXPECT_FALSE(walker.PlanJump(*Game));
  EXPECT_EQ(walker.FPathIndex, 77);
  EXPECT_EQ(walker.FHome, 0);
}

TEST_F(PatrolJumpTest, AWalkerLeapsOntoThePlatformOfTheHeroAndWalksOnThere) {
  TPlatform& target = AddPlatform(8, -2);
  Stand(10, target.Top());
  TEnemy& walker = AddWalker<TMouse>(0, 1.5);
  bool flew = false;
  int frames = RunUntil(
      [&] {
        flew = flew || walker.FInFlight;
        return flew && !walker.Busy();
      },
      400);
  ASSERT_LT(frames, 400);
  EXPECT_EQ(walker.FHome, 1);
  EXPECT_DOUBLE_EQ(walker.FY, target.Top() + 0.7);
  EXPECT_NEAR(walker.FX, target.FX - target.FHalfWidth + 0.3, 0.031);
  EXPECT_EQ(walker.FFacing, 1);
  EXPECT_EQ(walker.FFrame, 1);
}

TEST_F(PatrolJumpTest, WithTheHeroBehindAWalkerTurnsAtTheEdge) {
  AddPlatform(8, -2);
  AddPlatform(-14, -10);
  Stand(-14, -9.5);
  TEnemy& walker = AddWalker(0, 2.4);
  RunUntil([&] { return walker.FFacing == 0; }, 20);
  EXPECT_EQ(walker.FFacing, 0);
  EXPECT_FALSE(walker.Busy());
  EXPECT_EQ(walker.FHome, 0);
}

}  // namespace
