// The level, lives and score are held masked; the score refuses negative values.
#include <gtest/gtest.h>

#include <climits>

#include "game/Game.h"

namespace {

TEST(Counters, ReadBackWhatWasStoredButNeverHoldThePlainValue) {
  // 0 is in the list because a plain zero must not show in the fields either; the limits and -1
  // try the sign bit and the full range.
  for (int32_t value : {0, 1, 3, 50, 123456, INT_MAX, -1, INT_MIN}) {
    TGame game;
    game.SetLevel(value);
    game.SetLives(value);
    EXPECT_EQ(game.GetLevel(), value);
    EXPECT_EQ(game.GetLives(), value);
    EXPECT_NE(game.FLevel, value);
    EXPECT_NE(game.FLives, value);
    // SetScore ignores negative values, so they could not be read back.
    if (value >= 0) {
      game.SetScore(value);
      EXPECT_EQ(game.GetScore(), value);
      EXPECT_NE(game.FScore, value);
    }
  }
}

// A stored 0 is not held as a plain 0, so a new game must begin with the masked form.
TEST(Counters, StartAtZeroBeforeTheFirstGame) {
  TGame game;
  EXPECT_EQ(game.GetLevel(), 0);
  EXPECT_EQ(game.GetLives(), 0);
  EXPECT_EQ(game.GetScore(), 0);
}

TEST(Counters, NegativeScoreIsIgnoredButZeroLivesAndLevelAreStored) {
  TGame game;
  game.SetScore(70);
  game.SetScore(-1);
  EXPECT_EQ(game.GetScore(), 70);
  game.SetScore(INT_MIN);
  EXPECT_EQ(game.GetScore(), 70);
  game.SetScore(0);
  EXPECT_EQ(game.GetScore(), 0);
  game.SetLives(0);
  game.SetLevel(0);
  EXPECT_EQ(game.GetLives(), 0);
  EXPECT_EQ(game.GetLevel(), 0);
}

}  // namespace
