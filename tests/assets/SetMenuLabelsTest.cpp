// The main menu's labels are drawn where the pointer selects their items: the visible part of each
// picture, placed by its sprite, is centred on the item's pointer area and stays inside the sprite.
#include <gtest/gtest.h>

#include <algorithm>

#include "SetCommon.h"

namespace {

using namespace assetset;

struct LabelCase {
  double spriteX, spriteY, scaleX, scaleY;
  double hoverX0, hoverX1, hoverY0, hoverY1;
};

// Items 1..8 in entry order (normal picture 2i, highlighted 2i + 1).
const LabelCase kItems[] = {
    {-0.1, 3.5, 10, 2, -6, 6, 2, 5},
    {-0.1, 0.9, 10, 2, -4, 4, -0.5, 2},
    {-0.1, -1.7, 10, 2, -6, 6, -3, -0.5},
    {-0.1, -4.4, 10, 2, -3, 3, -5.5, -3},
    {-0.1, -7.0, 10, 2, -6, 6, -8.5, -5.5},
    {-0.1, -9.7, 10, 2, -3, 3, -11, -8.5},
    {-12, -8.3, 6.4, 3.2, -15.5, -8.5, -9.4, -7.5},
    {-12, -10.5, 6.4, 3.2, -15.5, -8.5, -11, -9.8},
};

struct Box {
  double x0, x1, y0, y1;  // world units
};

// The box of the clearly visible pixels (alpha above a half), in world units.
Box InkBox(const uint8_t* data, size_t size, const LabelCase& item) {
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  EXPECT_NE(raw, nullptr);
  if (!raw) return {0, 0, 0, 0};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  int left = s->w, right = -1, top = s->h, bottom = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  const double unitsPerPixelX = 1.6 * item.scaleX / s->w, unitsPerPixelY = 1.6 * item.scaleY / s->h;
  const double originX = item.spriteX - 0.8 * item.scaleX, originY = item.spriteY + 0.8 * item.scaleY;
  const Box box{originX + left * unitsPerPixelX, originX + (right + 1) * unitsPerPixelX,
                originY - (bottom + 1) * unitsPerPixelY, originY - top * unitsPerPixelY};
  SDL_FreeSurface(s);
  return box;
}

TEST(AssetSetMenuLabels, EachLabelIsCentredOnItsPointerArea) {
  const Bytes pack = ReadAll(GamePath("data/MainMenu.dat"));
  ASSERT_GE(pack.size(), 16u * 8);
  for (int entry = 0; entry < 16; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const LabelCase& item = kItems[entry / 2];
    const Box ink = InkBox(pack.data() + U32(pack, 8 * entry), U32(pack, 8 * entry + 4), item);
    ASSERT_LT(ink.x0, ink.x1);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2, (item.hoverX0 + item.hoverX1) / 2, 0.4);
    EXPECT_NEAR((ink.y0 + ink.y1) / 2, (item.hoverY0 + item.hoverY1) / 2, 0.4);
    // Most of the label lies over its area: it may overhang by a letter, never by a word.
    EXPECT_GT(ink.x0, item.hoverX0 - 1.5);
    EXPECT_LT(ink.x1, item.hoverX1 + 1.5);
    EXPECT_GT(ink.y0, item.hoverY0 - 1.0);
    EXPECT_LT(ink.y1, item.hoverY1 + 1.0);
  }
}

}  // namespace
