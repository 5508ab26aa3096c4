// The kangaroo: hops about on big feet. Its sprite is lifted 1.1 above its box centre, so it stands
// on y = -1.7 of its 5.12-unit picture.
#include <algorithm>
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

// Builds the kangaroo's walk, jump, bite and fade pictures from a handful of pose numbers.
// KangarooFrames hands DrawFrame to FacingPack as a callback; DrawFrame turns an act and a frame
// number into a pose, and DrawKangaroo paints that pose from back to front, so later parts cover
// earlier ones. Frame numbers start at 1 and index fixed tables directly, so a table needs an
// entry for each frame asked of it.
constexpr double kPi = 3.14159265358979323846;
constexpr double kGround = -1.7;
const Rgb kFur = Hex(0xd9893c), kBelly = Hex(0xf8dcae), kInner = Hex(0xff9aa8);

// The pose tables fill these fields by position and all are doubles, so a changed order would
// still compile and shift the values.
struct KangarooPose {
  double crouch = 0;  // 0 upright .. 1 deep crouch
  double air = 0;     // feet above the ground
  double feet = 0;    // feet swing, + forward
  double mouth = 0;   // 0 shut .. 1 wide open
  double reach = 0;   // head thrust forward when biting
};

// The root points ignore swing, the middle ones take half and the tip takes it all, so the tail
// bends instead of turning stiffly.
void Tail(cairo_t* cr, double by, double swing) {
  // A thick tail tapering to a point behind.
  BlobPath(cr, {{-0.2, by - 0.3},
                {-0.95, by - 0.62 + swing * 0.5},
                {-1.75, by - 1.15 + swing},
                {-1.0, by - 1.32 + swing * 0.5},
                {-0.3, by - 1.1}});
  Paint(cr, Darker(kFur, 0.05));
}

void Leg(cairo_t* cr, const KangarooPose& p, double by, double dx, Rgb fur) {
  // The heel's height depends on air alone while the hip follows by, so a crouch folds the leg
  // with the foot in place: on the ground at crouch 0.95 the hip drops from -1.05 to -1.38 and the
  // heel stays at -1.58.
  const Point heel = {dx - 0.15 - 0.3 * p.feet, kGround + 0.12 + p.air};
  EllipsePath(cr, dx - 0.05, by - 0.85, 0.38, 0.5, 25 - 20 * p.crouch);
  Paint(cr, fur);
  Limb(cr, {dx - 0.05, by - 1.05}, heel, 0.2, fur);
  EllipsePath(cr, heel.x + 0.38, heel.y - 0.02, 0.5, 0.11, 8 * p.feet);
  Paint(cr, Darker(fur, 0.1));
}

void Ears(cairo_t* cr, double hx, double hy) {
  for (double dx : {-0.18, 0.02}) {
    EllipsePath(cr, hx + dx, hy + 0.5, 0.13, 0.36, -15);
    Paint(cr, kFur);
    EllipsePath(cr, hx + dx + 0.01, hy + 0.5, 0.06, 0.24, -15);
    SetColor(cr, kInner);
    cairo_fill(cr);
  }
}

// The snout: the lower jaw swings down from its back end, showing the mouth and teeth.
void Snout(cairo_t* cr, double hx, double hy, double mouth) {
  if (mouth > 0) {
    PolygonPath(cr, {{hx + 0.2, hy - 0.05}, {hx + 0.72, hy - 0.05}, {hx + 0.62, hy - 0.12 - 0.3 * mouth}});
    PaintFlat(cr, Hex(0x7a1f35));
  }
  cairo_save(cr);
  cairo_translate(cr, hx + 0.2, hy - 0.12);
  // With y upward a negative angle drops the tip, about 34 degrees at mouth 1. The lower teeth are
  // drawn before the restore so that they turn with the jaw.
  cairo_rotate(cr, -0.6 * mouth);
  EllipsePath(cr, 0.26, -0.02, 0.3, 0.09);
  Paint(cr, kBelly);
  if (mouth > 0)
    for (double tx : {0.3, 0.45}) {
      PolygonPath(cr, {{tx - 0.04, 0.06}, {tx + 0.04, 0.06}, {tx, 0.15}});
      PaintFlat(cr, {1, 1, 1});
    }
  cairo_restore(cr);
  EllipsePath(cr, hx + 0.4, hy + 0.0, 0.3, 0.16, -5);
  Paint(cr, kBelly);
  if (mouth > 0)
    for (double tx : {0.42, 0.58}) {
      PolygonPath(cr, {{hx + tx - 0.045, hy - 0.12}, {hx + tx + 0.045, hy - 0.12}, {hx + tx, hy - 0.24}});
      PaintFlat(cr, {1, 1, 1});
    }
  cairo_arc(cr, hx + 0.68, hy + 0.04, 0.07, 0, 2 * kPi);
  PaintFlat(cr, kInk);
}

void Head(cairo_t* cr, const KangarooPose& p, double by) {
  const double hx = 0.45 + p.reach, hy = by + 0.45;
  Ears(cr, hx, hy);
  EllipsePath(cr, hx, hy, 0.38, 0.33);
  Paint(cr, kFur);
  Snout(cr, hx, hy, p.mouth);
  Eye(cr, hx + 0.12, hy + 0.12, 0.1, 0.13, 0.6, 0.1);
}

void DrawKangaroo(cairo_t* cr, const KangarooPose& p) {
  // Drawn a size up around the spot where it stands.
  cairo_translate(cr, 0, kGround);
  // Scaling between the two shifts keeps y = -1.7 fixed, so the feet stay on the ground while y =
  // 0 moves up to -1.7 + 1.15 * 1.7 = 0.255.
  cairo_scale(cr, 1.15, 1.15);
  cairo_translate(cr, 0, -kGround);
  const double by = p.air - 0.35 * p.crouch;
  Tail(cr, by, p.air * 0.3 - p.feet * 0.15);
  // The far leg goes under the body in a darker fur; the near one is painted after the belly.
  Leg(cr, p, by, -0.12, Darker(kFur, 0.15));
  EllipsePath(cr, 0.05, by - 0.45, 0.55, 0.78, -15);
  Paint(cr, kFur);
  EllipsePath(cr, 0.22, by - 0.6, 0.3, 0.52, -15);
  Paint(cr, kBelly);
  Leg(cr, p, by, 0.05, kFur);
  // A boxer's arm with a red glove.
  const Point hand = {0.8, by - 0.15 + 0.3 * p.reach};
  Limb2(cr, {0.35, by + 0.0}, {0.6, by - 0.25 + 0.2 * p.reach}, hand, 0.13, kFur);
  EllipsePath(cr, hand.x + 0.04, hand.y, 0.16, 0.14);
  Paint(cr, Hex(0xe8413a));
  Head(cr, p, by);
}

// One hop: crouched on the ground in frames 1 and 6, highest in frame 3 with the feet trailing,
// then the feet swing ahead for the landing.
KangarooPose WalkPose(int frame) {
  static const double kCrouch[6] = {0.5, 0.2, 0, 0, 0.25, 0.6};
  static const double kAir[6] = {0, 0.18, 0.42, 0.36, 0.1, 0};
  static const double kFeet[6] = {0, -0.4, -0.5, 0.3, 0.4, 0.1};
  return {kCrouch[frame - 1], kAir[frame - 1], kFeet[frame - 1], 0, 0};
}

KangarooPose JumpPose(int frame) {
  static const KangarooPose kPoses[5] = {{0.6, 0, 0, 0, 0},
                                         {0.95, 0, 0.1, 0, 0},
                                         {0, 0.35, -0.6, 0.3, 0},
                                         {0.2, 0.1, 0.5, 0, 0},
                                         {0.55, 0, 0.1, 0, 0}};
  return kPoses[frame - 1];
}

KangarooPose BitePose(int frame) {
  static const double kMouth[6] = {0.3, 0.8, 1, 0.35, 1, 0.2};
  const double m = kMouth[frame - 1];
  // The head lunges in step with the jaws, 0.25 forward at mouth 1, which also lifts the glove by
  // 0.075.
  return {0.15, 0, 0, m, 0.25 * m};
}

// Fade has no pose of its own and takes the walk poses.
void DrawFrame(cairo_t* cr, Act act, int frame, int) {
  if (act == Act::Jump)
    DrawKangaroo(cr, JumpPose(frame));
  else if (act == Act::Bite)
    DrawKangaroo(cr, BitePose(frame));
  else
    DrawKangaroo(cr, WalkPose(frame));
}

}  // namespace

Frames KangarooFrames() {
  constexpr double kBigger = 3.2 / 3.75;
  return FacingPack(5.12, kCharacterPpu,
                    {{Act::Walk, 6}, {Act::Jump, 5, kBigger}, {Act::Bite, 6, kBigger}, {Act::Fade, 5}},
                    DrawFrame, 2);
}
