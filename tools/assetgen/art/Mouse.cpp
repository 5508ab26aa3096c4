// The mouse: a big-eared grey runner with a long pink tail. Its sprite is lifted 1.0 above its box
// centre, so it stands on y = -1.6 of its 5.12-unit picture.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

// Builds the mouse's pictures by turning an act and a frame number into a MousePose and painting
// it in layers, with the far leg behind the body and the head on top. MouseFrames passes DrawFrame
// to FacingPack, and DrawFrame picks the pose function. Jump and bite read fixed tables of five
// entries, with frames counted from 1. The walk is computed from sines instead, so it repeats
// every four frames and can also serve the ten fade frames.
constexpr double kPi = 3.14159265358979323846;
constexpr double kGround = -1.6;
const Rgb kFur = Hex(0xa3a8c3), kBelly = Hex(0xe8e6f2), kPink = Hex(0xffa3b8);

// JumpPose fills these fields by position, so its table must follow any change in their order.
struct MousePose {
  double legF = 0, legB = 0;  // leg swing, degrees, + forward
  double crouch = 0;          // body lowered
  double air = 0;             // lifted off the ground
  double mouth = 0;           // 0 shut .. 1 wide open
  double tail = 0;            // tail wave phase
  double ears = 0;            // ears swept back
};

void Tail(cairo_t* cr, double by, double phase) {
  cairo_move_to(cr, -0.4, by - 1.05);
  cairo_curve_to(cr, -1.0, by - 1.3 + 0.2 * std::sin(phase), -1.2, by - 0.5 - 0.2 * std::sin(phase), -1.7,
                 by - 0.7 + 0.25 * std::cos(phase));
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.14);
  // Keeping the path lets the pink stroke run along the same curve; half as wide, it leaves 0.035
  // of ink showing on either side.
  cairo_stroke_preserve(cr);
  SetColor(cr, kPink);
  cairo_set_line_width(cr, 0.07);
  cairo_stroke(cr);
}

void Leg(cairo_t* cr, double hipX, double hipY, double angle, double len, Rgb fur) {
  const Point foot = Swing({hipX, hipY}, len, angle);
  Limb(cr, {hipX, hipY}, foot, 0.2, fur);
  EllipsePath(cr, foot.x + 0.12, foot.y - 0.02, 0.26, 0.11);
  Paint(cr, kPink);
}

void Head(cairo_t* cr, const MousePose& p, double by) {
  const double hx = 0.25, hy = by + 0.15;
  const Point ears[2] = {{hx - 0.4 - 0.15 * p.ears, hy + 0.42}, {hx + 0.05 - 0.15 * p.ears, hy + 0.55}};
  for (const Point& e : ears) {
    // cairo_arc draws a line from any current point, so the path before it must have been used up
    // by a fill or stroke.
    cairo_arc(cr, e.x, e.y, 0.34, 0, 2 * kPi);
    Paint(cr, kFur);
    cairo_arc(cr, e.x + 0.03, e.y - 0.02, 0.21, 0, 2 * kPi);
    SetColor(cr, kPink);
    cairo_fill(cr);
  }
  cairo_arc(cr, hx, hy, 0.46, 0, 2 * kPi);
  Paint(cr, kFur);
  if (p.mouth > 0) {
    EllipsePath(cr, hx + 0.45, hy - 0.25 - 0.1 * p.mouth, 0.22, 0.08 + 0.17 * p.mouth);
    PaintFlat(cr, Hex(0x7a1f35));
    EllipsePath(cr, hx + 0.45, hy - 0.33 - 0.18 * p.mouth, 0.12, 0.06);
    SetColor(cr, Hex(0xff6f8f));
    cairo_fill(cr);
  }
  // The muzzle goes over the open mouth and hides its upper edge, so the mouth seems to open from
  // beneath it.
  EllipsePath(cr, hx + 0.45, hy - 0.08, 0.3, 0.2, -10);
  Paint(cr, kBelly);
  // Two big front teeth, bared when it bites.
  RoundRectPath(cr, hx + 0.45, hy - 0.3 - 0.12 * p.mouth, 0.14, 0.16 + 0.05 * p.mouth, 0.03);
  PaintFlat(cr, {1, 1, 1});
  cairo_arc(cr, hx + 0.75, hy - 0.02, 0.09, 0, 2 * kPi);
  Paint(cr, Hex(0xff5f86));
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.025);
  // Both whiskers go into one path and are stroked together; tripling dy at the tip fans them from
  // 0.1 apart to 0.3.
  for (double dy : {-0.05, 0.05}) {
    cairo_move_to(cr, hx + 0.55, hy - 0.05 + dy);
    cairo_line_to(cr, hx + 0.95, hy - 0.05 + dy * 3);
  }
  cairo_stroke(cr);
  Eye(cr, hx + 0.2, hy + 0.12, 0.11, 0.15, 0.6, 0);
}

void DrawMouse(cairo_t* cr, const MousePose& p) {
  const double by = p.air - 0.3 * p.crouch;
  const double hipY = by - 1.1;
  // Legs reach the ground when not in the air; a crouch folds them shorter.
  const double legLen = hipY - p.air - (kGround + 0.13);
  Tail(cr, by, p.tail);
  Leg(cr, -0.15, hipY, p.legB, legLen, Darker(kFur, 0.15));
  EllipsePath(cr, -0.02, by - 0.72, 0.5, 0.56);
  Paint(cr, kFur);
  EllipsePath(cr, 0.12, by - 0.8, 0.3, 0.38);
  Paint(cr, kBelly);
  Leg(cr, 0.12, hipY, p.legF, legLen, kFur);
  // With the mouth shut the arm swings against the front leg, from 0 at legF 30 to 60 at legF -30;
  // an open mouth holds it at 100.
  const double arm = p.mouth > 0 ? 100 : 30 - p.legF;
  Limb(cr, {0.2, by - 0.45}, Swing({0.2, by - 0.45}, 0.35, arm), 0.13, kFur);
  Head(cr, p, by);
}

MousePose WalkPose(int frame) {
  // Frames 1 to 4 give quarter turns, so legF runs 0, 30, 0, -30 with legB opposite. The body is
  // 0.06 up as the legs pass and down at full stride.
  const double t = 2 * kPi * (frame - 1) / 4;
  MousePose p;
  p.legF = 30 * std::sin(t);
  p.legB = -30 * std::sin(t);
  p.air = 0.06 * std::abs(std::cos(t));
  p.tail = t;
  return p;
}

// All five are take-off pictures; the last one is also worn in flight.
MousePose JumpPose(int frame) {
  static const MousePose kPoses[5] = {{15, 10, 0.4, 0, 0, 0, 0},
                                      {25, 20, 0.8, 0, 0, 1, 0.3},
                                      {-10, -25, 0.1, 0.15, 0, 2, 0.6},
                                      {-35, -50, 0, 0.3, 0, 3, 1},
                                      {40, 20, 0, 0.3, 0, 4, 1}};
  return kPoses[frame - 1];
}

MousePose BitePose(int frame) {
  static const double kMouth[5] = {0.4, 1, 0.5, 1, 0.3};
  MousePose p;
  p.mouth = kMouth[frame - 1];
  p.legF = 10;
  // The frame number serves directly as a phase in radians, which keeps the tail moving during the
  // bite.
  p.tail = frame;
  return p;
}

void DrawFrame(cairo_t* cr, Act act, int frame, int) {
  if (act == Act::Jump)
    DrawMouse(cr, JumpPose(frame));
  else if (act == Act::Bite)
    DrawMouse(cr, BitePose(frame));
  else
    DrawMouse(cr, WalkPose(frame));
}

}  // namespace

Frames MouseFrames() {
  return FacingPack(5.12, kCharacterPpu,
                    {{Act::Walk, 4}, {Act::Jump, 5}, {Act::Bite, 5, 3.2 / 3.75}, {Act::Fade, 10}}, DrawFrame,
                    3);
}
