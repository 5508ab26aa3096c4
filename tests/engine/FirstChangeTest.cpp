#include <gtest/gtest.h>

#include "engine/FirstChange.h"

namespace {

struct ChangeCase {
  int n, change, guess;  // the answer changes from place `change` on (n: never)
};

// Whatever the guess, the search finds the one change, or n when there is none, and looks at no
// place outside the row.
TEST(FirstChangeTest, FindsTheChangeFromAnyGuess) {
  const ChangeCase kCases[] = {
      {1, 1, 0},       {1, 1, 5},     {2, 1, 1},       {2, 2, 0},       {300, 150, 150},  {300, 150, 149},
      {300, 150, 151}, {300, 150, 1}, {300, 150, 300}, {300, 150, -40}, {300, 150, 9999}, {300, 1, 280},
      {300, 299, 1},   {300, 300, 1}, {300, 300, 300}, {300, 300, 150}, {257, 3, 256},    {257, 255, 2},
  };
  for (const ChangeCase& c : kCases) {
    for (bool startsTrue : {true, false}) {
      int outside = 0, tests = 0;
      auto test = [&](int px) {
        ++tests;
        if (px < 0 || px >= c.n) ++outside;
        return (px < c.change) == startsTrue;
      };
      EXPECT_EQ(FirstChange(c.n, c.guess, test), c.change)
          << "n " << c.n << " change " << c.change << " guess " << c.guess << " starts " << startsTrue;
      EXPECT_EQ(outside, 0) << "n " << c.n << " guess " << c.guess;
      EXPECT_LE(tests, 40) << "n " << c.n << " guess " << c.guess;
    }
  }
}

// A guess at the change costs only the tests beside it.
TEST(FirstChangeTest, AGoodGuessTakesAFewTests) {
  for (int change = 1; change < 200; change += 13) {
    int tests = 0;
    auto test = [&](int px) {
      ++tests;
      return px < change;
    };
    EXPECT_EQ(FirstChange(200, change, test), change);
    EXPECT_LE(tests, 4) << "change " << change;
  }
}

}  // namespace
