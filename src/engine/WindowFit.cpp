#include "engine/WindowFit.h"

#include <algorithm>

#include "engine/Draw.h"

PictureBox FitPicture(int w, int h) {
  const float scale = std::min(float(w) / kScreenW, float(h) / kScreenH);
  const float bw = kScreenW * scale, bh = kScreenH * scale;
  return {(float(w) - bw) / 2, (float(h) - bh) / 2, bw, bh};
}

bool AreaToPicture(const PictureBox& box, float ax, float ay, float& x, float& y) {
  x = (ax - box.x) / box.w;
  y = (ay - box.y) / box.h;
  return x >= 0 && x < 1 && y >= 0 && y < 1;
}

int WindowFactor(int usableW, int usableH) {
  // Whole pixels: 85% of the area, rounded down, then the largest whole multiple of the picture.
  const int k = std::min(usableW * 85 / 100 / kScreenW, usableH * 85 / 100 / kScreenH);
  return std::max(k, 1);
}

bool PlaceFits(const WindowPlace& place, const std::vector<WindowPlace>& screens) {
  if (place.w < kScreenW / 4 || place.h < kScreenH / 4) return false;
  return std::any_of(screens.begin(), screens.end(), [&](const WindowPlace& s) {
    // In 64 bits: a damaged file may hold sizes near the ends of the int range.
    auto inside = [](long long a, long long size, long long from, long long length) {
      return a >= from && a + size <= from + length;
    };
    return inside(place.x, place.w, s.x, s.w) && inside(place.y, place.h, s.y, s.h);
  });
}
