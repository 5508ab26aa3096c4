// The changed rectangles of the picture, enlarged by whole pixels into a larger window (with bars or
// without), give the window the same pixels as enlarging the whole picture again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/Present.h"

namespace {

uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

TEST(PresentTest, EnlargedChangesMatchTheWholePictureEnlarged) {
  struct Case {
    int windowW, windowH;
    SDL_Rect box;
  };
  const Case cases[] = {
      {1600, 1200, {0, 0, 1600, 1200}},   // twice, filling the window
      {2560, 1800, {80, 0, 2400, 1800}},  // three times, bars left and right
      {800, 700, {0, 50, 800, 600}},      // once, bars above and below
  };
  std::mt19937 random(5);
  for (const Case& c : cases) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.windowW, c.windowH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* parts = SDL_CreateRGBSurfaceWithFormat(0, c.windowW, c.windowH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(picture && whole && parts);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) Row(picture, y)[x] = random() & 0xFFFFFF;
    SDL_Rect box = c.box;
    ASSERT_EQ(SDL_SoftStretch(picture, nullptr, whole, &box), 0);
    for (int y = 0; y < c.windowH; ++y) std::memcpy(Row(parts, y), Row(whole, y), size_t(c.windowW) * 4);
    const std::vector<SDL_Rect> changed = {{0, 0, 13, 7}, {401, 299, 97, 51}, {750, 560, 50, 40}};
    for (const SDL_Rect& r : changed)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) Row(picture, y)[x] = random() & 0xFFFFFF;
    box = c.box;
    ASSERT_EQ(SDL_SoftStretch(picture, nullptr, whole, &box), 0);
    std::vector<SDL_Rect> written;
    EnlargeChanges(picture, changed, parts, c.box, written);
    ASSERT_EQ(written.size(), changed.size());
    const int k = c.box.w / 800;
    EXPECT_EQ(written[1].x, c.box.x + 401 * k);
    EXPECT_EQ(written[1].w, 97 * k);
    for (int y = 0; y < c.windowH; ++y)
      ASSERT_EQ(std::memcmp(Row(parts, y), Row(whole, y), size_t(c.windowW) * 4), 0)
          << c.windowW << " x " << c.windowH << ", row " << y;
    SDL_FreeSurface(picture);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(parts);
  }
}

}  // namespace
