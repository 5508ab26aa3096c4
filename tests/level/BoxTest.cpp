// The one overlap test: a corner of one box inside the other, edges included.
#include <gtest/gtest.h>

#include "level/Box.h"

namespace {

// A corner of either box has to lie within the other. Boxes crossed like a plus sign share area
// and still count as apart: the tall one runs from -3 to 3 in y, so all its corners are above or
// below a, and a's corners at x = 1 lie outside its 0.5.
TEST(BoxesOverlap, CornerRuleWithEdgesIncluded) {
  const TBox a = BoxAround(0, 0, 1, 1);  // x and y from -1 to 1
  const struct {
    const char* name;
    TBox b;
    bool overlap;
  } cases[] = {
      {"same box", BoxAround(0, 0, 1, 1), true},
      {"corner inside", BoxAround(1.5, 1.5, 1, 1), true},
      {"inside entirely", BoxAround(0, 0, 0.2, 0.2), true},
      {"holds the other entirely", BoxAround(0, 0, 5, 5), true},
      {"shared right edge", BoxAround(2, 0, 1, 1), true},
      {"shared corner only", BoxAround(2, 2, 1, 1), true},
      {"just apart", BoxAround(2.001, 0, 1, 1), false},
      {"far away", BoxAround(10, -10, 1, 1), false},
      {"plus sign: neither holds a corner", TBox{3, -0.5, -3, 0.5}, false},
      {"plus sign the other way", TBox{0.5, -3, -0.5, 3}, false},
      {"wide bar across the middle, ends outside", TBox{0.5, -3, -0.5, 0.5}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoxesOverlap(a, c.b), c.overlap) << c.name;
    // Both orders must agree: the box of half size 5 has no corner inside a, only a's corners
    // inside it.
    EXPECT_EQ(BoxesOverlap(c.b, a), c.overlap) << c.name << " (swapped)";
  }
}

}  // namespace
