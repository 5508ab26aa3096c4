// The CPU blends against a plain one-pixel-at-a-time reckoning: every row width exercises the wide
// steps, the narrow steps and the single pixels at the end, and each must give the same pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Blend.h"

namespace {

uint32_t Mul(uint32_t v, uint32_t k) {
  return (v * k + 255) >> 8;
}
uint32_t Channel(uint32_t p, int c) {
  return (p >> (8 * c)) & 0xFF;
}

uint32_t ExpectedAdd(uint32_t s, uint32_t d, const uint32_t k[3]) {
  uint32_t out = d & 0xFF000000u;
  for (int c = 0; c < 3; ++c) out |= std::min(Channel(d, c) + Mul(Channel(s, c), k[c]), 255u) << (8 * c);
  return out;
}

uint32_t ExpectedOver(uint32_t s, uint32_t d, const uint32_t k[3], uint32_t alpha) {
  const uint32_t keep = 255 - Mul(s >> 24, alpha);
  uint32_t out = d & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    out |= std::min(Mul(Channel(s, c), Mul(k[c], alpha)) + Mul(Channel(d, c), keep), 255u) << (8 * c);
  }
  return out;
}

// A premultiplied picture with runs of clear, opaque and partly clear pixels, so that the blends'
// shortcuts for all-clear and all-opaque groups are taken as well as the full reckoning.
SDL_Surface* Picture(int w, int h, std::mt19937& random) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const int run = (x / 8 + y) % 3;
      const uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : random() % 256;
      row[x] = PremultipliedPixel(alpha << 24 | (random() & 0xFFFFFF));
    }
  }
  return s;
}

SDL_Surface* Canvas(std::mt19937& random) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = random() | 0xFF000000u;  // an opaque canvas
  }
  return s;
}

std::vector<uint32_t> Pixels(const SDL_Surface* s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

struct BlendCase {
  int width, x, y;  // picture width and where it lands (partly off the canvas for some)
  uint8_t r, g, b, alpha;
};

const BlendCase kCases[] = {
    {1, 3, 1, 255, 255, 255, 255}, {3, 0, 0, 200, 100, 50, 255},   {7, 5, 2, 255, 255, 255, 255},
    {8, 0, 0, 255, 255, 255, 255}, {13, 9, 3, 30, 220, 140, 180},  {29, 50, 1, 255, 255, 255, 255},
    {37, -5, -2, 255, 10, 0, 90},  {64, 0, 0, 255, 255, 255, 255}, {45, 20, 4, 128, 128, 255, 255},
};

}  // namespace

TEST(BlendTest, LaidOverAndAddedPixelsMatchThePlainReckoning) {
  for (const BlendCase& c : kCases) {
    std::mt19937 random(uint32_t(c.width * 131 + c.x));
    SDL_Surface* picture = Picture(c.width, 5, random);
    for (bool add : {false, true}) {
      SDL_Surface* canvas = Canvas(random);
      std::vector<uint32_t> expected = Pixels(canvas);
      const uint32_t k[3] = {c.b, c.g, c.r};
      for (int py = 0; py < picture->h; ++py) {
        for (int px = 0; px < picture->w; ++px) {
          const int cx = c.x + px, cy = c.y + py;
          if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) continue;
          const uint32_t s = static_cast<const uint32_t*>(picture->pixels)[py * picture->pitch / 4 + px];
          uint32_t& d = expected[size_t(cy * canvas->w + cx)];
          d = add ? ExpectedAdd(s, d, k) : ExpectedOver(s, d, k, c.alpha);
        }
      }
      if (add) {
        AddLight(picture, canvas, c.x, c.y, c.r, c.g, c.b);
      } else {
        LayOver(picture, canvas, c.x, c.y, c.r, c.g, c.b, c.alpha);
      }
      EXPECT_EQ(Pixels(canvas), expected)
          << (add ? "added" : "laid over") << ", width " << c.width << " at " << c.x << "," << c.y;
      SDL_FreeSurface(canvas);
    }
    SDL_FreeSurface(picture);
  }
}
