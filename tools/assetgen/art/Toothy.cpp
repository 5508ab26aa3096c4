// The toothy biter: a round purple chomper on stubby legs, all mouth. Its sprite (scale 2.5, a
// 4-unit picture) is lifted 1.0 above its box centre, so it stands on y = -1.6.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGround = -1.6;
constexpr double kRadius = 0.92;
const Rgb kSkin = Hex(0xa04ad8);

struct ToothyPose {
  double jaw = 8;  // mouth opening, degrees
  double legF = 0, legB = 0;
  double crouch = 0;
  double air = 0;
};

// One jaw: half of the ball on one side of the hinge line, with a row of teeth along its edge.
void Jaw(cairo_t* cr, double cy, double angle, bool upper) {
  const double hingeX = -kRadius * 0.75;
  cairo_save(cr);
  cairo_translate(cr, hingeX, cy);
  cairo_rotate(cr, angle * kPi / 180);
  cairo_translate(cr, -hingeX, 0);
  const double s = upper ? 1 : -1;
  for (int i = 0; i < 4; ++i) {
    const double tx = -0.38 + 0.3 * i;
    PolygonPath(cr, {{tx - 0.12, 0}, {tx + 0.12, 0}, {tx, -s * 0.26}});
    PaintFlat(cr, {1, 1, 1});
  }
  cairo_new_sub_path(cr);
  if (upper)
    cairo_arc(cr, 0, 0, kRadius, 0, kPi);
  else
    cairo_arc(cr, 0, 0, kRadius, kPi, 2 * kPi);
  cairo_close_path(cr);
  Paint(cr, upper ? kSkin : Darker(kSkin, 0.1));
  if (upper) {
    Eye(cr, -0.05, 0.58, 0.19, 0.25, 0.6, 0);
    Eye(cr, 0.38, 0.52, 0.17, 0.23, 0.6, 0);
    for (double x : {-0.5, -0.3}) {
      cairo_arc(cr, x, 0.2, 0.06, 0, 2 * kPi);
      SetColor(cr, Lighter(kSkin, 0.4), 0.7);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void Leg(cairo_t* cr, double x, double hipY, double angle, double len, Rgb c) {
  const Point foot = Swing({x, hipY}, len, angle);
  Limb(cr, {x, hipY}, foot, 0.17, c);
  EllipsePath(cr, foot.x + 0.1, foot.y - 0.01, 0.22, 0.1);
  Paint(cr, Hex(0xffb03a));
}

void DrawToothy(cairo_t* cr, const ToothyPose& p) {
  const double cy = -0.3 + p.air - 0.25 * p.crouch;
  const double hipY = cy - kRadius * 0.7;
  const double len = hipY - p.air - (kGround + 0.1);
  Leg(cr, -0.25, hipY, p.legB, len, Darker(kSkin, 0.2));
  Leg(cr, 0.2, hipY, p.legF, len, Darker(kSkin, 0.05));
  // The inside of the mouth shows between the jaws.
  cairo_arc(cr, 0, cy, kRadius * 0.92, 0, 2 * kPi);
  PaintFlat(cr, Hex(0x5a1030));
  EllipsePath(cr, 0.1, cy - 0.25, 0.4, 0.15);
  SetColor(cr, Hex(0xff6f8f));
  cairo_fill(cr);
  Jaw(cr, cy, -p.jaw * 0.35, false);
  Jaw(cr, cy, p.jaw * 0.65, true);
}

ToothyPose WalkPose(int frame) {
  const double t = 2 * kPi * (frame - 1) / 4;
  return {6.0 + 6 * (frame % 2), 30 * std::sin(t), -30 * std::sin(t), 0, 0.05 * std::abs(std::cos(t))};
}

// All five are take-off pictures; the last one is also worn in flight.
ToothyPose JumpPose(int frame) {
  static const ToothyPose kPoses[5] = {{5, 15, 10, 0.5, 0},
                                       {3, 25, 20, 0.9, 0},
                                       {12, -20, -35, 0, 0.2},
                                       {20, -40, -55, 0, 0.35},
                                       {30, 35, 20, 0, 0.35}};
  return kPoses[frame - 1];
}

ToothyPose BitePose(int frame) {
  static const double kJaw[5] = {15, 40, 60, 20, 55};
  return {kJaw[frame - 1], 12, -8, 0.1, 0};
}

void DrawFrame(cairo_t* cr, Act act, int frame, int) {
  if (act == Act::Jump)
    DrawToothy(cr, JumpPose(frame));
  else if (act == Act::Bite)
    DrawToothy(cr, BitePose(frame));
  else
    DrawToothy(cr, WalkPose(frame));
}

}  // namespace

Frames ToothyFrames() {
  constexpr double kBigger = 2.5 / 3.2;
  return FacingPack(4.0, kCharacterPpu,
                    {{Act::Walk, 4}, {Act::Jump, 5, kBigger}, {Act::Bite, 5, kBigger}, {Act::Fade, 6}},
                    DrawFrame, 5);
}
