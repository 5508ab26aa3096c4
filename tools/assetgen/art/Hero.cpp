// The spaceman: a little green fellow in a white suit and a glass helmet. His box is 1.6 x 3.2
// units around the sprite's centre and he stands on its bottom edge (y = -1.6).
#include <algorithm>
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The boot's centre lies 0.02 below the foot joint, so this value brings the soles down to y =
// -1.6, the bottom of the box.
constexpr double kGround = -1.58;
constexpr double kThigh = 0.44, kShin = 0.44, kBoot = 0.13;
constexpr double kUpperArm = 0.36, kForearm = 0.32;

const Rgb kSuit = Hex(0xf2efff), kTrim = Hex(0xff8a2a), kPack = Hex(0xe8513d);
const Rgb kBootColour = Hex(0x5a6fd6), kSkin = Hex(0x9be36a), kGlass = Hex(0xbfefff);

enum class Face { Smile, Happy, Dizzy, Surprised };

// Angles in degrees from straight down, positive toward the way he faces.
struct HeroPose {
  // JumpPose fills these eight angles by position, so their order must not change. Shin and
  // forearm angles are measured from straight down as well, not from the limb above them.
  double thighF = 0, shinF = 0, thighB = 0, shinB = 0;
  double armF = 15, foreF = 30, armB = -15, foreB = 0;
  double lift = 0;    // height above the standing position
  double lean = 0;    // forward lean of the upper body
  double tilt = 0;    // whole-body fall backward (dying)
  double squash = 1;  // flattening against the ground
  // When false, the hip takes a fixed height instead of being worked out from the lower foot.
  bool grounded = true;
  bool stars = false;  // dizzy stars around the head
  Face face = Face::Smile;
};

struct Leg {
  Point hip, knee, foot;
};

// Since the shin angle is absolute, a thigh at 35 with a shin at -10 means a knee bent by 45
// degrees.
Leg MakeLeg(Point hip, double thigh, double shin) {
  const Point knee = Swing(hip, kThigh, thigh);
  return {hip, knee, Swing(knee, kShin, shin)};
}

// Measures both legs from a hip at the origin and raises the hip until the lower foot rests on the
// ground. Straight legs reach -0.88, which puts the hip at -1.58 + 0.13 + 0.88 = -0.57; bending
// both legs lowers it, and lift is added on top.
double HipHeight(const HeroPose& p) {
  if (!p.grounded) return -0.5 + p.lift;
  const double lowest =
      std::min(MakeLeg({0, 0}, p.thighF, p.shinF).foot.y, MakeLeg({0, 0}, p.thighB, p.shinB).foot.y);
  return kGround + kBoot - lowest + p.lift;
}

void DrawLeg(cairo_t* cr, const Leg& leg, Rgb suit, Rgb boot) {
  Limb2(cr, leg.hip, leg.knee, leg.foot, 0.3, suit);
  // The boot is drawn over the end of the leg and pushed toward +x, the way he faces.
  EllipsePath(cr, leg.foot.x + 0.08, leg.foot.y - 0.02, 0.25, kBoot);
  Paint(cr, boot);
}

void DrawArm(cairo_t* cr, Point shoulder, double upper, double fore, Rgb suit) {
  const Point elbow = Swing(shoulder, kUpperArm, upper);
  const Point hand = Swing(elbow, kForearm, fore);
  Limb2(cr, shoulder, elbow, hand, 0.23, suit);
  cairo_arc(cr, hand.x, hand.y, 0.14, 0, 2 * kPi);
  Paint(cr, kTrim);
}

void DrawBackpack(cairo_t* cr) {
  RoundRectPath(cr, -0.68, 0.02, 0.38, 0.9, 0.12);
  Paint(cr, kPack);
  RoundRectPath(cr, -0.6, -0.12, 0.2, 0.16, 0.05);
  Paint(cr, Hex(0x8a8fa8));
}

void DrawTorso(cairo_t* cr) {
  RoundRectPath(cr, -0.44, -0.12, 0.88, 1.07, 0.32);
  Paint(cr, kSuit);
  cairo_rectangle(cr, -0.38, 0.02, 0.77, 0.13);
  PaintFlat(cr, Hex(0x7f8bd8));
  cairo_arc(cr, 0.17, 0.58, 0.12, 0, 2 * kPi);
  Paint(cr, kTrim);
  StarPath(cr, 0.17, 0.58, 0.08, 0.035, 5);
  SetColor(cr, Hex(0xfff4a0));
  cairo_fill(cr);
}

void DrawEyes(cairo_t* cr, Face face) {
  // The eyes centre on x = 0.25, to the right of the face's own centre at 0.14, so the head looks
  // to the right.
  const double ex[2] = {0.13, 0.37};
  const double ey = 1.5;
  cairo_set_line_width(cr, 0.045);
  SetColor(cr, kInk);
  for (double x : ex) {
    if (face == Face::Happy) {
      // With y pointing up, these angles run over the top of the circle and give arched, laughing
      // eyes.
      cairo_arc(cr, x, ey - 0.04, 0.08, 0.15 * kPi, 0.85 * kPi);
      cairo_stroke(cr);
    } else if (face == Face::Dizzy) {
      cairo_move_to(cr, x - 0.07, ey - 0.07);
      cairo_line_to(cr, x + 0.07, ey + 0.07);
      cairo_move_to(cr, x - 0.07, ey + 0.07);
      cairo_line_to(cr, x + 0.07, ey - 0.07);
      cairo_stroke(cr);
    } else {
      const double r = face == Face::Surprised ? 0.1 : 0.085;
      EllipsePath(cr, x + 0.02, ey, r, r * 1.35);
      // The highlight of the previous eye left white as the current colour, so ink has to be set
      // again.
      SetColor(cr, kInk);
      cairo_fill(cr);
      cairo_arc(cr, x + 0.045, ey + r * 0.5, r * 0.38, 0, 2 * kPi);
      SetColor(cr, {1, 1, 1});
      cairo_fill(cr);
    }
  }
}

void DrawMouth(cairo_t* cr, Face face) {
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.04);
  if (face == Face::Smile) {
    // The negative direction takes the arc through the bottom of the circle, which curves the
    // smile upward at its ends.
    cairo_arc_negative(cr, 0.27, 1.36, 0.1, -0.15 * kPi, -0.85 * kPi);
    cairo_stroke(cr);
  } else if (face == Face::Happy) {
    cairo_move_to(cr, 0.14, 1.34);
    cairo_curve_to(cr, 0.16, 1.14, 0.38, 1.14, 0.4, 1.34);
    cairo_close_path(cr);
    PaintFlat(cr, Hex(0xd8485a));
  } else if (face == Face::Surprised) {
    EllipsePath(cr, 0.27, 1.27, 0.06, 0.08);
    PaintFlat(cr, Hex(0x7a2035));
  } else {
    // Only the dizzy face gets here: a wavy line made of two curves.
    cairo_move_to(cr, 0.14, 1.27);
    cairo_curve_to(cr, 0.2, 1.33, 0.24, 1.21, 0.29, 1.27);
    cairo_curve_to(cr, 0.33, 1.33, 0.37, 1.21, 0.41, 1.27);
    cairo_stroke(cr);
  }
}

// Painted from back to front in coordinates measured from the hip: collar, antenna, face, then the
// glass. The glass must come last because its faint tint and outline lie over the face.
void DrawHead(cairo_t* cr, Face face) {
  EllipsePath(cr, 0.04, 0.97, 0.36, 0.1);
  Paint(cr, Hex(0xa7aec8));
  // Antenna behind the glass.
  cairo_move_to(cr, -0.12, 1.9);
  cairo_line_to(cr, -0.28, 2.2);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.05);
  cairo_stroke(cr);
  cairo_arc(cr, -0.28, 2.2, 0.08, 0, 2 * kPi);
  Paint(cr, kTrim);
  cairo_arc(cr, 0.14, 1.42, 0.45, 0, 2 * kPi);
  Paint(cr, kSkin);
  EllipsePath(cr, 0.02, 1.32, 0.07, 0.05);
  SetColor(cr, Hex(0xff8fa0), 0.7);
  cairo_fill(cr);
  DrawEyes(cr, face);
  DrawMouth(cr, face);
  // The glass bubble with its shine.
  cairo_arc(cr, 0.08, 1.45, 0.6, 0, 2 * kPi);
  SetColor(cr, kGlass, 0.22);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
  cairo_arc(cr, 0.08, 1.45, 0.48, 0.6 * kPi, 0.95 * kPi);
  SetColor(cr, {1, 1, 1}, 0.85);
  cairo_set_line_width(cr, 0.07);
  cairo_stroke(cr);
}

// The positions are fixed in the picture, near where the head ends up after the fall, and do not
// follow the pose.
void DrawStars(cairo_t* cr) {
  const Point at[3] = {{-1.55, -0.55}, {-1.05, -0.35}, {-1.3, -0.1}};
  for (const Point& p : at) {
    StarPath(cr, p.x, p.y, 0.14, 0.06, 5);
    Paint(cr, Hex(0xffe14a));
  }
}

// Places the figure for the fall: rotated about its middle, resting on the ground, then flattened.
void FallTransform(cairo_t* cr, const HeroPose& p) {
  const double a = p.tilt * kPi / 180;
  // Estimates how far the turned figure reaches below its middle: 1.53 upright, 0.65 lying down.
  // At tilt 0 the resulting shift of -0.05 is cancelled by the last translate; at 90 degrees the
  // figure moves down by 0.93 to rest on the ground.
  const double bottom = -(1.53 * std::cos(a) + 0.65 * std::sin(a));
  // Cairo applies the latest transform to the points first, so the squash acts after the rotation.
  // Scaling between these two translates keeps the ground line fixed while everything above it
  // sinks toward it.
  cairo_translate(cr, 0, kGround);
  cairo_scale(cr, 1, p.squash);
  cairo_translate(cr, 0, -kGround);
  cairo_translate(cr, 0.15 * std::sin(a), kGround - bottom);
  cairo_rotate(cr, a);
  cairo_translate(cr, 0, 0.05);
}

// Layers the figure from far to near: back arm, back leg, backpack and torso, front leg, then head
// and front arm. The back limbs are darker for depth. The lean turns only the upper body about the
// hip; the legs are drawn outside that rotation so the feet stay where HipHeight put them.
void DrawHero(cairo_t* cr, const HeroPose& p) {
  cairo_save(cr);
  if (p.tilt != 0 || p.squash != 1) FallTransform(cr, p);
  const double hipY = HipHeight(p);
  const Point hip = {0, hipY};
  const Rgb backSuit = Darker(kSuit, 0.14);
  cairo_save(cr);
  cairo_translate(cr, 0, hipY);
  cairo_rotate(cr, -p.lean * kPi / 180);
  DrawArm(cr, {-0.1, 0.8}, p.armB - p.lean, p.foreB - p.lean, backSuit);
  cairo_restore(cr);
  DrawLeg(cr, MakeLeg({-0.1, hip.y}, p.thighB, p.shinB), backSuit, Darker(kBootColour, 0.15));
  cairo_save(cr);
  cairo_translate(cr, 0, hipY);
  cairo_rotate(cr, -p.lean * kPi / 180);
  DrawBackpack(cr);
  DrawTorso(cr);
  cairo_restore(cr);
  DrawLeg(cr, MakeLeg({0.1, hip.y}, p.thighF, p.shinF), kSuit, kBootColour);
  cairo_save(cr);
  cairo_translate(cr, 0, hipY);
  cairo_rotate(cr, -p.lean * kPi / 180);
  // A raised arm passes behind the big helmet rather than across the face.
  const bool raised = p.armF > 90;
  // Jump frame 3, with the arm at 105, goes behind the helmet; cheer frame 1, at 80, stays in
  // front.
  if (raised) DrawArm(cr, {0.14, 0.8}, p.armF - p.lean, p.foreF - p.lean, kSuit);
  DrawHead(cr, p.face);
  if (!raised) DrawArm(cr, {0.14, 0.8}, p.armF - p.lean, p.foreF - p.lean, kSuit);
  cairo_restore(cr);
  cairo_restore(cr);
  // Drawn after the last restore so the stars are neither tilted nor flattened with the body.
  if (p.stars) DrawStars(cr);
}

// Spreads one stride evenly over count frames, so the frame after the last would equal the first
// and the walk loops. The legs are half a cycle apart, and each knee bends only while its thigh
// swings forward: on frame 1 the front shin is at -45 and the back leg is straight.
HeroPose WalkPose(int frame, int count) {
  const double t = 2 * kPi * (frame - 1) / count;
  HeroPose p;
  p.thighF = 26 * std::sin(t);
  p.thighB = -26 * std::sin(t);
  p.shinF = p.thighF - 45 * std::max(0.0, std::cos(t));
  p.shinB = p.thighB - 45 * std::max(0.0, -std::cos(t));
  // Each arm swings against the leg of its own side.
  p.armF = -24 * std::sin(t);
  p.foreF = p.armF + 35;
  p.armB = 24 * std::sin(t);
  p.foreB = p.armB + 35;
  p.lean = 5;
  return p;
}

// Take-off 1-3 (3 is also the airborne picture), landing 3-5.
HeroPose JumpPose(int frame) {
  HeroPose p;
  switch (frame) {
    case 1:
      // The list replaces the whole pose, returning the members it does not name to their
      // defaults, so lean, grounded and face must be set after it.
      p = {35, -10, 25, -25, -30, -10, -40, -20};
      p.lean = 10;
      break;
    case 2:
      p = {55, -25, 45, -40, -50, -30, -60, -40};
      p.lean = 16;
      break;
    case 3:
      p = {50, -5, -25, -70, 105, 150, -115, -150};
      p.grounded = false;
      p.lean = -4;
      p.face = Face::Happy;
      break;
    case 4:
      p = {35, -5, 20, -30, 80, 100, 60, 80};
      p.lean = 10;
      break;
    default:
      p = {20, -12, 10, -22, 30, 55, 10, 40};
      p.lean = 6;
  }
  return p;
}

// Both arms go up in a V, with a little hop at the top of the cheer.
HeroPose CheerPose(int frame) {
  // The tables are indexed by frame - 1, so frame must be 1 to 5. Frame 3 is the peak: a lift of
  // 0.3 takes the feet off the ground, with the front thigh at 19 and its shin at -28.
  static const double kArm[5] = {80, 100, 105, 100, 80};
  static const double kFore[5] = {110, 135, 150, 135, 110};
  static const double kLift[5] = {0, 0.12, 0.3, 0.12, 0};
  HeroPose p;
  p.armF = kArm[frame - 1];
  p.foreF = kFore[frame - 1];
  p.armB = -kArm[frame - 1] - 12;
  p.foreB = -kFore[frame - 1];
  p.lift = kLift[frame - 1];
  p.thighF = 10 + 30 * kLift[frame - 1];
  p.shinF = -10 - 60 * kLift[frame - 1];
  p.thighB = -5;
  p.shinB = -15 - 60 * kLift[frame - 1];
  p.face = Face::Happy;
  return p;
}

// Knocked back, he topples over backward and flattens out, seeing stars.
HeroPose DiePose(int frame) {
  // Frames 1 to 6 index these tables. Frame 1 only leans back, frames 2 to 4 topple, and the last
  // two flatten the lying body to 0.72 and then 0.5 of its height.
  static const double kTilt[6] = {0, 25, 55, 85, 90, 90};
  static const double kSquash[6] = {1, 1, 1, 1, 0.72, 0.5};
  HeroPose p;
  p.tilt = kTilt[frame - 1];
  p.squash = kSquash[frame - 1];
  p.lean = frame == 1 ? -15 : -5;
  p.armF = 115 - 10 * frame;
  p.foreF = p.armF + 40;
  p.armB = -125 + 10 * frame;
  p.foreB = p.armB - 30;
  p.thighF = 20 + 5 * frame;
  p.shinF = 10;
  p.thighB = -10;
  p.shinB = -30;
  p.face = frame == 1 ? Face::Surprised : Face::Dizzy;
  p.stars = frame >= 4;
  return p;
}

// Walking falls to the default branch, the only one that needs count; the other poses have a fixed
// number of frames.
void DrawHeroFrame(cairo_t* cr, Act act, int frame, int count) {
  switch (act) {
    case Act::Jump:
      DrawHero(cr, JumpPose(frame));
      break;
    case Act::Cheer:
      DrawHero(cr, CheerPose(frame));
      break;
    case Act::Die:
      DrawHero(cr, DiePose(frame));
      break;
    default:
      DrawHero(cr, WalkPose(frame, count));
  }
}

}  // namespace

Frames CosmonautFrames() {
  // The jump, cheer and die counts must match the poses above, since the cheer and die tables have
  // no entries beyond them. The 24 frames per facing make 48 in all.
  return FacingPack(5.12, kCharacterPpu, {{Act::Walk, 8}, {Act::Jump, 5}, {Act::Cheer, 5}, {Act::Die, 6}},
                    DrawHeroFrame, 1);
}
