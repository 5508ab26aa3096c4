// The blue blob: a wobbly jelly with big eyes. Its sprite is lifted 0.5 above its box centre, so it
// rests on y = -1.1 of its 5.12-unit picture.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGround = -1.1;
const Rgb kJelly = Hex(0x3f8cf0);

// Poses are written as bare lists in this member order: width, height, lean, air, mouth.
struct BluePose {
  double width = 1, height = 1;  // squash and stretch
  double lean = 0;               // top shifted forward
  double air = 0;                // bottom above the ground
  double mouth = 0;              // 0 smile .. 1 wide open
};

// Here w is the body's half width, h its full height and y0 its lower edge. The features hang on
// these and on the lean, so the face follows each squash and stretch.
void Face(cairo_t* cr, const BluePose& p, double w, double h, double y0) {
  const double ex = p.lean * 0.8 + 0.1, ey = y0 + h * 0.68;
  Eye(cr, ex, ey, 0.2 * w, 0.26 * p.height, 0.7, 0);
  Eye(cr, ex + 0.46 * w, ey - 0.02, 0.18 * w, 0.24 * p.height, 0.7, 0);
  const double mx = ex + 0.3 * w, my = y0 + h * 0.38;
  if (p.mouth <= 0) {
    // Going from -27 down to -153 degrees passes through the lowest point of the circle, which
    // with y pointing up makes a smile.
    cairo_arc_negative(cr, mx, my + 0.12, 0.18, -0.15 * kPi, -0.85 * kPi);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    return;
  }
  EllipsePath(cr, mx, my, 0.2 + 0.22 * p.mouth, 0.06 + 0.3 * p.mouth);
  PaintFlat(cr, Hex(0x5a1030));
  EllipsePath(cr, mx + 0.05, my - 0.18 * p.mouth, 0.14 + 0.1 * p.mouth, 0.06 + 0.08 * p.mouth);
  SetColor(cr, Hex(0xff6f8f));
  cairo_fill(cr);
  for (int i = -1; i <= 1; ++i) {
    // The teeth hang from the mouth's upper edge: ty + 0.02 equals the top of the ellipse, my +
    // 0.06 + 0.3 * mouth.
    const double tx = mx + i * 0.14 * (0.6 + p.mouth), ty = my + 0.04 + 0.3 * p.mouth;
    PolygonPath(cr, {{tx - 0.06, ty + 0.02}, {tx + 0.06, ty + 0.02}, {tx, ty - 0.12}});
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
}

void DrawBlue(cairo_t* cr, const BluePose& p) {
  const double w = 0.95 * p.width, h = 1.75 * p.height, y0 = kGround + p.air;
  // The shadow stays on the ground and narrows as the body rises: an air of 0.25 leaves 75% of it.
  // Air has to stay below 1, since a zero radius would give Cairo a scale it cannot invert.
  EllipsePath(cr, 0, kGround + 0.02, w * (1 - p.air), 0.08);
  SetColor(cr, kInk, 0.25);
  cairo_fill(cr);
  // The outline runs from the lower left over the crown to the lower right. The lean moves the
  // crown fully, the shoulders by 0.6 and the base not at all.
  BlobPath(cr, {{-w, y0 + 0.08},
                {-w * 1.02, y0 + h * 0.35},
                {-w * 0.72 + p.lean * 0.6, y0 + h * 0.8},
                {p.lean, y0 + h},
                {w * 0.72 + p.lean * 0.6, y0 + h * 0.8},
                {w * 1.02, y0 + h * 0.35},
                {w, y0 + 0.08},
                {0, y0 - 0.02}});
  Paint(cr, kJelly, 0.95);
  // A drip on the crown and a wet shine.
  cairo_arc(cr, p.lean - 0.05, y0 + h + 0.08, 0.1, 0, 2 * kPi);
  Paint(cr, kJelly);
  EllipsePath(cr, -w * 0.5 + p.lean * 0.4, y0 + h * 0.72, 0.12, 0.25, 25);
  SetColor(cr, {1, 1, 1}, 0.6);
  cairo_fill(cr);
  Face(cr, p, w, h, y0);
}

BluePose WalkPose(int frame) {
  // Five frames step through one full turn, 72 degrees each, so frame 5 leads back into frame 1.
  // Width grows by as much as height shrinks.
  const double t = 2 * kPi * (frame - 1) / 5;
  return {1 + 0.07 * std::sin(t), 1 - 0.07 * std::sin(t), 0.12 + 0.12 * std::sin(t + 1), 0, 0};
}

// Frames 1 and 2 sink into a crouch, 3 stretches and leaves the ground, 4 flattens on landing and
// 5 recovers.
BluePose JumpPose(int frame) {
  static const BluePose kPoses[5] = {{1.12, 0.82, 0.05, 0, 0},
                                     {1.25, 0.66, 0, 0, 0},
                                     {0.8, 1.22, 0.15, 0.25, 0.3},
                                     {1.2, 0.72, 0.1, 0, 0},
                                     {1.06, 0.9, 0.05, 0, 0}};
  return kPoses[frame - 1];
}

BluePose BitePose(int frame) {
  // The jaw opens fully twice, in frames 3 and 5, and the same number drives the body: at 1 it is
  // 10% wider, 5% taller and leans by 0.25.
  static const double kMouth[6] = {0.3, 0.7, 1, 0.45, 1, 0.25};
  const double m = kMouth[frame - 1];
  return {1 + 0.1 * m, 1 + 0.05 * m, 0.25 * m, 0, m};
}

// Acts other than Jump and Bite use the walk, whose sine accepts any frame number. The two tables
// need frames 1 to 5 and 1 to 6, which the counts in BlueFrames must respect.
void DrawFrame(cairo_t* cr, Act act, int frame, int) {
  if (act == Act::Jump)
    DrawBlue(cr, JumpPose(frame));
  else if (act == Act::Bite)
    DrawBlue(cr, BitePose(frame));
  else
    DrawBlue(cr, WalkPose(frame));
}

}  // namespace

Frames BlueFrames() {
  return FacingPack(5.12, kCharacterPpu, {{Act::Walk, 5}, {Act::Jump, 5}, {Act::Bite, 6}, {Act::Fade, 7}},
                    DrawFrame, 4);
}
