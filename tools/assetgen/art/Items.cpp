// The things the hero picks up. Most sit on a platform: their sprite is drawn 1 unit above the
// platform's top, so they stand on y = -1 of their 2.56-unit picture.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// At 50 pixels per unit this comes to 128 pixels a side.
constexpr double kItemUnits = 2.56;
constexpr double kFloor = -1.0;

void DiamondBody(cairo_t* cr, int glint) {
  const double top = kFloor + 1.05, mid = kFloor + 0.78, w = 0.62;
  const Point table[4] = {{-0.32, top}, {0.32, top}, {w, mid}, {-w, mid}};
  const Rgb faces[5] = {Hex(0x9ff4ff), Hex(0x4fd3f5), Hex(0x2aa5e8), Hex(0x6be0ff), Hex(0x1f7fd0)};
  // Crown facets.
  PolygonPath(cr, {table[0], table[1], table[2], table[3]});
  Paint(cr, faces[0]);
  // Pavilion facets down to the point.
  const Point tip = {0, kFloor + 0.02};
  // Neighbouring facets share an edge and meet at the tip, so the three triangles fill the lower
  // half without gaps.
  const double xs[4] = {-w, -0.22, 0.22, w};
  for (int i = 0; i < 3; ++i) {
    PolygonPath(cr, {{xs[i], mid}, {xs[i + 1], mid}, tip});
    // Shifting the colours by glint makes the light seem to travel around the stone. The index
    // stays within 1 to 4, leaving colour 0 to the crown: glint 3 gives the facets colours 4, 1
    // and 2.
    Paint(cr, faces[1 + (i + glint) % 4]);
  }
  // These lines carry the inner edges of the lower facets up to the corners of the flat top.
  cairo_move_to(cr, -0.32, top);
  cairo_line_to(cr, -0.22, mid);
  cairo_move_to(cr, 0.32, top);
  cairo_line_to(cr, 0.22, mid);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, 2));
  cairo_stroke(cr);
}

// The glint number, 0 to 3, picks both the facet colours and the bright spot. The fainter glint
// sits two places further on, so glint 3 pairs spot 3 with spot 1.
Bytes DiamondFrame(int glint) {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  DiamondBody(cr, glint);
  const Point spots[4] = {
      {-0.3, kFloor + 0.92}, {0.25, kFloor + 0.95}, {0.35, kFloor + 0.6}, {-0.15, kFloor + 0.45}};
  Glint(cr, spots[glint].x, spots[glint].y, 0.3);
  Glint(cr, spots[(glint + 2) % 4].x, spots[(glint + 2) % 4].y, 0.12, 0.8);
  return pic.Png();
}

// One arm of the flake, drawn along +y.
void FlakeArm(cairo_t* cr, double len) {
  // Only adds to the current path; SnowFrame strokes all the arms together.
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, len);
  for (double at : {0.45, 0.72}) {
    cairo_move_to(cr, 0, len * at);
    cairo_line_to(cr, -len * 0.22, len * (at + 0.18));
    cairo_move_to(cr, 0, len * at);
    cairo_line_to(cr, len * 0.22, len * (at + 0.18));
  }
}

Bytes SnowFrame(int frame) {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  cairo_translate(cr, 0, 0.1);
  // Five frames of 12 degrees add up to 60, the angle between two arms, so the turning flake loops
  // without a jump.
  cairo_rotate(cr, frame * 12 * kPi / 180);
  for (int i = 0; i < 6; ++i) {
    // Save and restore undo the rotation for the next arm, but the path is not part of the saved
    // state, so all six arms remain in it.
    cairo_save(cr);
    cairo_rotate(cr, i * kPi / 3);
    FlakeArm(cr, 0.58);
    cairo_restore(cr);
  }
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.13);
  // The path is kept for a second, narrower stroke in pale blue, which leaves an ink edge about
  // 0.03 wide on either side.
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0xbfeeff));
  cairo_set_line_width(cr, 0.065);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 0.16, 0, 2 * kPi);
  Paint(cr, Hex(0xe8fbff));
  // Dropping the transform makes the coordinates plain pixels from the top left, so the glint
  // stays put while the flake turns. It grows to 14 pixels on frame 3.
  cairo_identity_matrix(cr);
  const double shimmer[5] = {0.2, 0.6, 1, 0.6, 0.3};
  Glint(cr, pic.Raw().Width() * 0.62, pic.Raw().Height() * 0.36, 14 * shimmer[frame - 1], 0.9);
  return pic.Png();
}

// The life drink: a round flask of red potion with a heart on it.
Bytes LifePlusFrame(int frame) {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  RoundRectPath(cr, -0.14, kFloor + 0.9, 0.28, 0.3, 0.05);
  Paint(cr, Hex(0xd7eefa));
  RoundRectPath(cr, -0.18, kFloor + 1.14, 0.36, 0.14, 0.05);
  Paint(cr, Hex(0xb07a4a));
  cairo_arc(cr, 0, kFloor + 0.5, 0.48, 0, 2 * kPi);
  Paint(cr, Hex(0xe6f6ff), 0.9);
  // The potion's surface wobbles between the two frames.
  const double level = kFloor + 0.62 + (frame == 1 ? 0.03 : -0.03);
  // The potion is drawn as a block with a wavy top, and this clip cuts it to a circle slightly
  // smaller than the flask. The restore must come before the heart and bubbles, or they would be
  // clipped too.
  cairo_save(cr);
  cairo_arc(cr, 0, kFloor + 0.5, 0.44, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_move_to(cr, -0.5, level);
  // The two control points move in opposite directions and swap between the frames, so the surface
  // rocks from side to side.
  cairo_curve_to(cr, -0.2, level + (frame == 1 ? 0.06 : -0.06), 0.2, level - (frame == 1 ? 0.06 : -0.06), 0.5,
                 level);
  cairo_line_to(cr, 0.5, kFloor - 0.1);
  cairo_line_to(cr, -0.5, kFloor - 0.1);
  cairo_close_path(cr);
  Paint(cr, Hex(0xf0304a));
  cairo_restore(cr);
  // A heart and rising bubbles.
  cairo_move_to(cr, 0, kFloor + 0.3);
  cairo_curve_to(cr, -0.28, kFloor + 0.48, -0.12, kFloor + 0.7, 0, kFloor + 0.55);
  cairo_curve_to(cr, 0.12, kFloor + 0.7, 0.28, kFloor + 0.48, 0, kFloor + 0.3);
  PaintFlat(cr, Hex(0xffe3ea));
  const double bubbleY = frame == 1 ? 0.2 : 0.35;
  for (int i = 0; i < 3; ++i) {
    // The parity term staggers the bubbles: the outer two sit higher in frame 1, the middle one in
    // frame 2.
    cairo_arc(cr, -0.25 + 0.22 * i, kFloor + bubbleY + 0.12 * ((i + frame) % 2), 0.045, 0, 2 * kPi);
    SetColor(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
  }
  cairo_arc(cr, -0.2, kFloor + 0.72, 0.16, 0.7 * kPi, 1.2 * kPi);
  SetColor(cr, {1, 1, 1}, 0.8);
  cairo_set_line_width(cr, 0.06);
  cairo_stroke(cr);
  return pic.Png();
}

}  // namespace

Frames DiamondFrames() {
  Frames f;
  // Counts from 0 because the number is used directly as an index, unlike the snow and potion
  // frames, which count from 1.
  for (int g = 0; g < 4; ++g) f.push_back(DiamondFrame(g));
  return f;
}

Frames SnowFrames() {
  Frames f;
  for (int i = 1; i <= 5; ++i) f.push_back(SnowFrame(i));
  return f;
}

Frames LifePlusFrames() {
  return {LifePlusFrame(1), LifePlusFrame(2)};
}

Bytes BananaPicture() {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  // Moves the origin to half a unit above the floor, so the bananas can be drawn and enlarged
  // around their own middle.
  cairo_translate(cr, 0, kFloor + 0.5);
  cairo_scale(cr, 1.2, 1.2);
  // Two bananas side by side, the back one darker.
  for (int i = 0; i < 2; ++i) {
    cairo_save(cr);
    // The darker banana comes first, shifted up and to the left, so that the front one overlaps
    // it.
    cairo_translate(cr, i == 0 ? -0.12 : 0.08, i == 0 ? 0.08 : 0);
    cairo_move_to(cr, -0.62, 0.35);
    cairo_curve_to(cr, -0.5, -0.45, 0.4, -0.5, 0.62, 0.3);
    cairo_curve_to(cr, 0.35, -0.15, -0.35, -0.15, -0.5, 0.42);
    cairo_close_path(cr);
    Paint(cr, i == 0 ? Hex(0xf2c81f) : Hex(0xffe04a));
    RoundRectPath(cr, 0.55, 0.25, 0.12, 0.15, 0.03);
    Paint(cr, Hex(0x6a4a2a));
    cairo_restore(cr);
  }
  return pic.Png();
}

Bytes PearPicture() {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  // The points go once around the outline and mirror each other about x = 0; the lowest stays 0.02
  // above the floor.
  BlobPath(cr, {{0, kFloor + 0.02},
                {0.45, kFloor + 0.25},
                {0.3, kFloor + 0.75},
                {0.12, kFloor + 1.12},
                {-0.12, kFloor + 1.12},
                {-0.3, kFloor + 0.75},
                {-0.45, kFloor + 0.25}});
  Paint(cr, Hex(0xb6dc3c));
  cairo_move_to(cr, 0, kFloor + 1.1);
  cairo_curve_to(cr, 0.02, kFloor + 1.25, 0.06, kFloor + 1.3, 0.1, kFloor + 1.34);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.07);
  cairo_stroke(cr);
  EllipsePath(cr, 0.25, kFloor + 1.22, 0.16, 0.07, 30);
  Paint(cr, Hex(0x5cc24a));
  EllipsePath(cr, -0.18, kFloor + 0.35, 0.1, 0.16, -20);
  SetColor(cr, {1, 1, 1}, 0.5);
  cairo_fill(cr);
  return pic.Png();
}

Bytes ClockPicture() {
  Picture pic(kItemUnits, kItemUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  const double cy = kFloor + 0.55;
  // Bells and legs of an old alarm clock.
  for (int s : {-1, 1}) {
    // Bells and legs go in before the body, whose disc then hides their inner ends.
    cairo_arc(cr, s * 0.36, cy + 0.48, 0.17, 0, 2 * kPi);
    Paint(cr, Hex(0xf5c542));
    Limb(cr, {s * 0.28, cy - 0.38}, {s * 0.38, kFloor + 0.04}, 0.08, Hex(0x8a5a2a));
  }
  cairo_arc(cr, 0, cy, 0.5, 0, 2 * kPi);
  Paint(cr, Hex(0xe8413a));
  cairo_arc(cr, 0, cy, 0.38, 0, 2 * kPi);
  Paint(cr, Hex(0xfffaf0));
  SetColor(cr, kInk);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    // There is a mark every 30 degrees; each third one, at the quarter hours, is 0.07 long instead
    // of 0.03.
    const double r0 = i % 3 == 0 ? 0.27 : 0.31;
    cairo_move_to(cr, 0.34 * std::cos(a), cy + 0.34 * std::sin(a));
    cairo_line_to(cr, r0 * std::cos(a), cy + r0 * std::sin(a));
  }
  cairo_set_line_width(cr, 0.035);
  cairo_stroke(cr);
  // The hands start a new path, since the stroke above consumed the marks, and keep the ink colour
  // set before the loop.
  cairo_move_to(cr, 0, cy);
  cairo_line_to(cr, 0, cy + 0.25);
  cairo_move_to(cr, 0, cy);
  cairo_line_to(cr, 0.17, cy - 0.08);
  cairo_set_line_width(cr, 0.06);
  cairo_stroke(cr);
  return pic.Png();
}
