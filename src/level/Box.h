// The one collision test shared by the hero, the missiles, the walkers and the raven.
#pragma once

struct TBox {
  double Top = 0, Left = 0, Bottom = 0, Right = 0;
};

// The box of a body with centre (x, y), half height h and half width w.
inline TBox BoxAround(double x, double y, double halfHeight, double halfWidth) {
  return TBox{y + halfHeight, x - halfWidth, y - halfHeight, x + halfWidth};
}

// True when a corner of one box lies inside the other, edges included. Two boxes crossing like a
// plus sign hold no corner of each other and do not overlap by this test.
bool BoxesOverlap(const TBox& a, const TBox& b);
