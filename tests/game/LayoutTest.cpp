// The generated level: four fixed platforms, two zig-zag columns, diamonds on the generated
// platforms, the five specials waiting for the raven, one ring per bonus.
#include <cmath>
#include <map>

#include "LevelFixture.h"

namespace {

constexpr int kSeeds = 120;
// Slack for heights and offsets that are sums of rounded doubles.
constexpr double kEps = 1e-9;

// Plain interval overlap: the boxes share some area.
bool Intersect(const TBox& a, const TBox& b) {
  // The comparisons are strict, so boxes that only share an edge do not intersect.
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// A run of count platforms in FPlatforms beginning at index first, zig-zagging about x0. The gap
// under its lowest platform is measured from lowestFrom.
struct Column {
  size_t first, count;
  double x0, lowestFrom;
};

void ExpectColumn(const TGame& game, const Column& column) {
  for (size_t i = 0; i < column.count; ++i) {
    const TPlatform& p = *game.FPlatforms[column.first + i];
    // The zig-zag starts on the left of the column centre.
    EXPECT_DOUBLE_EQ(p.FX, column.x0 + (i % 2 == 0 ? -1.5 : 1.5));
    // With gaps of 5 to 5.33 this top limit fixes the counts. From -14 the fourth platform is at 6
    // to 7.32 and a fifth would be at 11 or more; from -18 the fifth is at 7 to 8.65.
    EXPECT_LE(p.FY, 9);
    double below = i == 0 ? column.lowestFrom : game.FPlatforms[column.first + i - 1]->FY;
    EXPECT_GE(p.FY - below, 5 - kEps);
    // The divisor is a real number, as 99 / 300 in integers would be 0 and allow no spread.
    EXPECT_LE(p.FY - below, 5 + 99 / 300.0 + kEps);
  }
}

void ExpectLayout(const TGame& game) {
  // A failed ASSERT leaves only this helper, but that is enough to keep the fixed indices below
  // within the list.
  ASSERT_EQ(game.FPlatforms.size(), 13u);
  const double fixed[4][2] = {{-10, -10.3}, {-16, -6.3}, {-11, -2}, {-15, 2.3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(game.FPlatforms[i]->FX, fixed[i][0]);
    EXPECT_DOUBLE_EQ(game.FPlatforms[i]->FY, fixed[i][1]);
  }
  // Indices 0 to 3 are the fixed platforms, 4 to 7 the column about 0 and 8 to 12 the column about
  // 12.
  ExpectColumn(game, {4, 4, 0, -14});
  ExpectColumn(game, {8, 5, 12, -18});
  for (const auto& p : game.FPlatforms) {
    EXPECT_EQ(p->FHalfHeight, 0.5);
    EXPECT_EQ(p->FHalfWidth, 2.75);
  }
  for (size_t i = 0; i < game.FPlatforms.size(); ++i)
    for (size_t j = i + 1; j < game.FPlatforms.size(); ++j)
      EXPECT_FALSE(Intersect(game.FPlatforms[i]->Box(), game.FPlatforms[j]->Box())) << i << " and " << j;
}

// Each diamond sits on one generated platform, at most 0.29 half widths from its centre.
void ExpectDiamonds(const TGame& game) {
  std::map<size_t, int> perPlatform;
  // The specials are the last five bonuses. The caller must have checked that there are at least
  // five, or this unsigned subtraction wraps round.
  size_t diamonds = game.FBonuses.size() - 5;
  for (size_t b = 0; b < diamonds; ++b) {
    const TBonus& d = *game.FBonuses[b];
    ASSERT_EQ(d.Kind(), TBonusKind::Diamond);
    bool placed = false;
    for (size_t p = 4; p < game.FPlatforms.size() && !placed; ++p) {
      const TPlatform& platform = *game.FPlatforms[p];
      // The platform is found by height alone; the sideways offset, at most 0.7975, is checked on
      // the first match.
      if (std::abs(d.FY - (platform.Top() + 0.4 + 0.1)) > kEps) continue;
      EXPECT_LE(std::abs(d.FX - platform.FX), 0.29 * 2.75 + kEps);
      placed = true;
      ++perPlatform[p];
    }
    EXPECT_TRUE(placed) << "diamond " << b;
    EXPECT_FALSE(d.FTaken);
  }
  for (const auto& [platform, count] : perPlatform) EXPECT_LE(count, 3);
}

// The specials stand at the end of the list in this fixed order, taken and at the origin.
void ExpectSpecials(const TGame& game) {
  const TBonusKind order[5] = {TBonusKind::Snow, TBonusKind::LifePlus, TBonusKind::Banana, TBonusKind::Pear,
                               TBonusKind::Clock};
  size_t first = game.FBonuses.size() - 5;
  for (size_t k = 0; k < 5; ++k) {
    const TBonus& special = *game.FBonuses[first + k];
    EXPECT_EQ(special.Kind(), order[k]);
    EXPECT_TRUE(special.FTaken);
    EXPECT_EQ(special.FX, 0);
    EXPECT_EQ(special.FY, 0);
  }
}

TEST_F(LevelTest, GeneratedLevelsFollowTheLayoutRules) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    Randomize(seed);
    // StartLevel moves on to the next level, so each seed starts from 0 to build level 1.
    Game->SetLevel(0);
    StartLevel();
    const TGame& game = *Game;
    ASSERT_EQ(game.GetLevel(), 1);
    ExpectLayout(game);
    ASSERT_GE(game.FBonuses.size(), 5u);
    // Nine generated platforms with up to three diamonds each, plus the specials, make 32 at most.
    ASSERT_LE(game.FBonuses.size(), 5u + 9 * 3);
    ExpectDiamonds(game);
    ExpectSpecials(game);
    EXPECT_EQ(game.FEmitters.size(), game.FBonuses.size());
    EXPECT_TRUE(game.FBaloons.empty());
    EXPECT_GE(game.FClouds.size(), 1u);
    EXPECT_LE(game.FClouds.size(), 3u);
    // The hero waits on the lowest fixed platform for the walk-out.
    EXPECT_DOUBLE_EQ(game.FHero.FX, -10);
    // The platform's top is at -9.8, and the hero's centre comes to -8.1.
    EXPECT_DOUBLE_EQ(game.FHero.FY, -10.3 + 0.5 + 1.6 + 0.1);
    Game->ClearLevel();
    EXPECT_TRUE(game.FPlatforms.empty());
    EXPECT_TRUE(game.FBonuses.empty());
    EXPECT_TRUE(game.FEmitters.empty());
    EXPECT_TRUE(game.FClouds.empty());
  }
}

// The generated numbers in list order. Equality is exact, with no tolerance, and a different
// number of objects also makes two snapshots differ.
struct Snapshot {
  std::vector<double> values;
  bool operator==(const Snapshot&) const = default;
};

Snapshot TakeSnapshot(const TGame& game) {
  Snapshot s;
  for (const auto& p : game.FPlatforms) s.values.insert(s.values.end(), {p->FX, p->FY});
  for (const auto& b : game.FBonuses) s.values.insert(s.values.end(), {b->FX, b->FY});
  for (const TCloud& c : game.FClouds) s.values.insert(s.values.end(), {double(c.Direction), c.Speed});
  return s;
}

TEST_F(LevelTest, OneSeedGivesOneLayoutAndAnotherSeedAnother) {
  // The seed is set before anything is generated and the level is cleared afterwards, so a build
  // depends on its seed and not on the one before it.
  auto build = [this](uint32_t seed) {
    Randomize(seed);
    Game->SetLevel(0);
    StartLevel();
    Snapshot s = TakeSnapshot(*Game);
    Game->ClearLevel();
    return s;
  };
  Snapshot first = build(77);
  EXPECT_EQ(build(77), first);
  EXPECT_FALSE(build(78) == first);
}

}  // namespace
