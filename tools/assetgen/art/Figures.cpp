/*
 * Renders a character's actions into PNG frames. FacingPack walks the actions, both facings and
 * the frame numbers, and Frame draws each picture through the caller's pose function. Poses are
 * drawn facing right; the left-facing frames come from mirroring the finished pixels.
 */
#include "art/Figures.h"

#include <algorithm>
#include <cmath>

#include "art/Draw.h"

void FlipHorizontal(Canvas& canvas) {
  cairo_surface_t* s = canvas.Surface();
  // Pending drawing must reach the pixels before they are edited directly; mark_dirty afterwards
  // tells cairo they changed.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < canvas.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    std::reverse(row, row + canvas.Width());
  }
  cairo_surface_mark_dirty(s);
}

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Glints scattered over the figure while it dissolves, brightest halfway.
static void Sparkles(cairo_t* cr, double strength, uint64_t seed) {
  // The same seed for each frame keeps the glints in place while their size and brightness change.
  Rng rng(seed + 99);
  for (int i = 0; i < 7; ++i) {
    const double x = rng.Uniform(-0.9, 0.9), y = rng.Uniform(-1.3, 0.7), r = rng.Uniform(0.12, 0.28);
    Glint(cr, x, y, r * (0.4 + strength), strength);
  }
}

static Bytes Frame(double units, double ppu, int facing, const ActSpec& spec, int frame,
                   const PoseDrawer& draw, uint64_t fadeSeed) {
  Picture pic(units, units, ppu);
  cairo_t* cr = pic.Cr();
  cairo_scale(cr, spec.shrink, spec.shrink);
  if (spec.act == Act::Fade) {
    draw(cr, Act::Walk, 1, 1);
    // The first fade picture is the figure just struck, a little pale; the last is empty.
    const double progress = spec.count > 1 ? (frame - 1.0) / (spec.count - 1) : 1;
    // With seven frames the amount is 0.06 on frame 1, 0.53 on frame 4 and 1 on frame 7. Sparkles
    // follow so that the dissolve does not eat them.
    Dissolve(pic.Raw(), 0.06 + 0.94 * progress, fadeSeed);
    Sparkles(cr, std::sin(progress * kPi), fadeSeed);
  } else {
    draw(cr, spec.act, frame, spec.count);
  }
  if (facing == 0) FlipHorizontal(pic.Raw());
  return pic.Png();
}

std::vector<Bytes> FacingPack(double units, double ppu, const std::vector<ActSpec>& acts,
                              const PoseDrawer& draw, uint64_t fadeSeed) {
  std::vector<Bytes> frames;
  for (const ActSpec& spec : acts)
    for (int facing = 0; facing < 2; ++facing)
      for (int f = 1; f <= spec.count; ++f)
        frames.push_back(Frame(units, ppu, facing, spec, f, draw, fadeSeed));
  return frames;
}
