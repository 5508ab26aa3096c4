/*
 * Compares two boxes edge by edge, asking both ways round because a large box around a small one
 * has no corner inside it.
 */
#include "level/Box.h"

namespace {

bool Within(double v, double low, double high) {
  return v >= low && v <= high;
}

// Some corner of b lies inside a.
bool HoldsCornerOf(const TBox& a, const TBox& b) {
  bool x = Within(b.Left, a.Left, a.Right) || Within(b.Right, a.Left, a.Right);
  bool y = Within(b.Top, a.Bottom, a.Top) || Within(b.Bottom, a.Bottom, a.Top);
  return x && y;
}

}  // namespace

bool BoxesOverlap(const TBox& a, const TBox& b) {
  return HoldsCornerOf(a, b) || HoldsCornerOf(b, a);
}
