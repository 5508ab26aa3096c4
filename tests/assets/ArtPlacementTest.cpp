// The game art against the game's geometry: figures stand where their boxes expect them, the
// left-facing pictures mirror the right-facing ones, a fade ends in nothing, the hourglass empties
// in entry order, platforms are walked on at their box top and the pointer's tip is its centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "SetCommon.h"

namespace {

using namespace assetset;

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
  bool Opaque(int x, int y) const { return At(x, y)[3] > 128; }
};

Image DecodeRgba(const Bytes& png) {
  Image img;
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!s) return img;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  img.w = c->w;
  img.h = c->h;
  img.rgba.resize(size_t(img.w) * img.h * 4);
  for (int y = 0; y < img.h; ++y)
    std::copy_n(static_cast<const uint8_t*>(c->pixels) + y * c->pitch, img.w * 4,
                &img.rgba[size_t(y) * img.w * 4]);
  SDL_FreeSurface(c);
  return img;
}

Image Entry(const std::string& pack, int entry) {
  static std::map<std::string, Bytes> packs;
  if (!packs.count(pack)) packs[pack] = ReadAll(GamePath("data/" + pack));
  const Bytes& b = packs[pack];
  if (b.size() < size_t(8) * (entry + 1)) return {};
  const uint32_t offset = U32(b, 8 * entry), size = U32(b, 8 * entry + 4);
  if (uint64_t(offset) + size > b.size()) return {};
  return DecodeRgba(Bytes(b.begin() + offset, b.begin() + offset + size));
}

// The lowest opaque row, as world units below (negative) the sprite's centre.
double LowestOpaque(const Image& img, double units) {
  for (int y = img.h - 1; y >= 0; --y)
    for (int x = 0; x < img.w; ++x)
      if (img.Opaque(x, y)) return (img.h / 2.0 - (y + 1)) * units / img.h;
  return 1e9;
}

bool Empty(const Image& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] != 0) return false;
  return true;
}

struct GroundCase {
  const char* pack;
  int entry;      // a frame with both feet down
  double units;   // picture size in world units at the sprite's normal scale
  double grow;    // sprite scale while this frame shows / normal scale
  double ground;  // where the feet belong, units below the sprite's centre
};

// Hero: box bottom 1.6 below the centre. Walkers: box bottom 0.6 below their centre, drawn raised by
// the kind's lift (kangaroo 1.1, mouse 1.0, blue 0.5, toothy 1.0), some at a larger take-off scale.
const GroundCase kGround[] = {
    {"Cosmonaut.dat", 8, 5.12, 1, -1.6},
    {"Cosmonaut.dat", 0, 5.12, 1, -1.6},
    {"Cosmonaut.dat", 16, 5.12, 1, -1.6},
    {"Cosmonaut.dat", 26, 5.12, 1, -1.6},
    {"Cangoroo.dat", 6, 5.12, 1, -1.7},
    {"Cangoroo.dat", 12, 5.12, 3.75 / 3.2, -1.7},
    {"Cangoroo.dat", 22, 5.12, 3.75 / 3.2, -1.7},
    {"Mouse.dat", 5, 5.12, 1, -1.6},
    {"Mouse.dat", 13, 5.12, 1, -1.6},
    {"Blue.dat", 5, 5.12, 1, -1.1},
    {"Toothy.dat", 5, 4.0, 1, -1.6},
    {"Toothy.dat", 13, 4.0, 3.2 / 2.5, -1.6},
};

TEST(ArtPlacement, FiguresStandOnTheBottomOfTheirBoxes) {
  for (const GroundCase& c : kGround) {
    SCOPED_TRACE(std::string(c.pack) + " #" + std::to_string(c.entry));
    const Image img = Entry(c.pack, c.entry);
    ASSERT_GT(img.w, 0);
    // The outline may reach a few pixels past the ground line.
    EXPECT_NEAR(LowestOpaque(img, c.units) * c.grow, c.ground, 0.1);
  }
}

struct PackLayout {
  const char* pack;
  int perFacing;  // entries of each facing, summed over the actions
  std::vector<int> actions;
  int fadeFrames;  // 0: no fade action (it is the last one)
};

const PackLayout kPacks[] = {
    {"Cosmonaut.dat", 24, {8, 5, 5, 6}, 0}, {"Cangoroo.dat", 22, {6, 5, 6, 5}, 5},
    {"Mouse.dat", 24, {4, 5, 5, 10}, 10},   {"Blue.dat", 23, {5, 5, 6, 7}, 7},
    {"Toothy.dat", 20, {4, 5, 5, 6}, 6},    {"Raven.dat", 6, {6}, 0},
};

// Every action comes facing left first, then the same frames mirrored facing right.
TEST(ArtPlacement, LeftFacingFramesMirrorTheRightFacingOnes) {
  for (const PackLayout& p : kPacks) {
    int first = 0;
    for (int count : p.actions) {
      for (int f = 0; f < count; ++f) {
        SCOPED_TRACE(std::string(p.pack) + " #" + std::to_string(first + f));
        const Image left = Entry(p.pack, first + f), right = Entry(p.pack, first + count + f);
        ASSERT_EQ(left.w, right.w);
        ASSERT_EQ(left.h, right.h);
        bool mirrored = true;
        for (int y = 0; y < left.h && mirrored; ++y)
          for (int x = 0; x < left.w && mirrored; ++x)
            mirrored = std::equal(left.At(x, y), left.At(x, y) + 4, right.At(left.w - 1 - x, y));
        EXPECT_TRUE(mirrored);
      }
      first += 2 * count;
    }
    EXPECT_EQ(first, 2 * p.perFacing);
  }
}

// The raven's orange beak points the way it flies: left in entries 0..5, right in 6..11.
TEST(ArtPlacement, RavenFacesTheWayItFlies) {
  for (int entry : {0, 6}) {
    const Image img = Entry("Raven.dat", entry);
    double sumX = 0;
    int n = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        const uint8_t* p = img.At(x, y);
        if (p[3] > 200 && p[0] > 200 && p[1] > 110 && p[1] < 200 && p[2] < 90) sumX += x, ++n;
      }
    ASSERT_GT(n, 0);
    const double side = sumX / n - img.w / 2.0;
    EXPECT_EQ(side > 0, entry == 6) << "entry " << entry;
  }
}

TEST(ArtPlacement, FadeStartsVisibleAndEndsInNothing) {
  for (const PackLayout& p : kPacks) {
    if (p.fadeFrames == 0) continue;
    SCOPED_TRACE(p.pack);
    const int total = 2 * p.perFacing;
    for (int facing = 0; facing < 2; ++facing) {
      const int first = total - 2 * p.fadeFrames + facing * p.fadeFrames;
      EXPECT_FALSE(Empty(Entry(p.pack, first)));
      EXPECT_TRUE(Empty(Entry(p.pack, first + p.fadeFrames - 1)));
    }
  }
}

// Entry k is the game's frame k + 1: 7 full, 1 almost run out. Sand-coloured pixels above the
// neck must grow with the entry number and those below it shrink.
TEST(ArtPlacement, HourglassEmptiesTowardEntryZero) {
  int lastUpper = -1, lastLower = 1 << 30;
  for (int entry = 0; entry < 7; ++entry) {
    const Image img = Entry("Sandclock.dat", entry);
    ASSERT_GT(img.w, 0);
    int upper = 0, lower = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        const uint8_t* p = img.At(x, y);
        if (p[3] > 200 && p[0] > 220 && p[1] > 160 && p[2] < 120) (y < img.h / 2 ? upper : lower)++;
      }
    EXPECT_GT(upper, lastUpper) << "entry " << entry;
    EXPECT_LT(lower, lastLower) << "entry " << entry;
    lastUpper = upper;
    lastLower = lower;
  }
}

// Along the box's width (5.5 of the picture's 7.2 units) the solid top of a platform is its box
// top, 0.5 above the centre, give or take grass tufts and the outline.
TEST(ArtPlacement, PlatformsAreWalkedOnAtTheirBoxTop) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    const Image img = Entry("Blocks.dat", kind);
    ASSERT_GT(img.w, 0);
    const double ppu = img.w / 7.2;
    std::vector<double> tops;
    for (int x = int(img.w / 2 - 2.6 * ppu); x < int(img.w / 2 + 2.6 * ppu); ++x)
      for (int y = 0; y < img.h; ++y)
        if (img.Opaque(x, y)) {
          tops.push_back((img.h / 2.0 - y) / ppu);
          break;
        }
    ASSERT_FALSE(tops.empty());
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    EXPECT_NEAR(tops[tops.size() / 2], 0.5, 0.15);
  }
}

// The game puts the pointer sprite's centre at the pointer position: the arrow's tip is there
// and the arrow extends down and to the right of it only.
TEST(ArtPlacement, PointerTipIsThePictureCentre) {
  const Image img = DecodeRgba(ReadAll(GamePath("data/cursor.png")));
  ASSERT_GT(img.w, 0);
  const int cx = img.w / 2, cy = img.h / 2, slack = 3;
  EXPECT_TRUE(img.Opaque(cx + 1, cy + 4));
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (img.Opaque(x, y)) {
        ASSERT_TRUE(x >= cx - slack && y >= cy - slack) << x << "," << y;
      }
    }
}

}  // namespace
