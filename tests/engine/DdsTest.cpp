#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/Dds.h"

namespace {

// A DDS file of w x h with the given pixel format fields and data.
std::vector<uint8_t> Dds(int w, int h, uint32_t pfFlags, uint32_t fourCC, uint32_t bits, uint32_t r,
                         uint32_t g, uint32_t b, uint32_t a, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f(128, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  std::memcpy(f.data(), "DDS ", 4);
  put(4, 124);
  put(12, uint32_t(h));
  put(16, uint32_t(w));
  put(76, 32);
  put(80, pfFlags);
  put(84, fourCC);
  put(88, bits);
  put(92, r);
  put(96, g);
  put(100, b);
  put(104, a);
  f.resize(128 + data.size());
  if (!data.empty()) std::memcpy(&f[128], data.data(), data.size());
  return f;
}

constexpr uint32_t kDxt1 = 0x31545844, kDxt3 = 0x33545844, kDxt5 = 0x35545844;

// Colour block: c0 = pure red (0xF800), c1 = pure blue (0x001F); row 0 uses index 0, row 1 index 1,
// row 2 index 2, row 3 index 3.
std::vector<uint8_t> ColourBlock() {
  return {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
}

struct Pixel {
  int x, y;
  uint8_t r, g, b, a;
};

void ExpectPixels(const std::vector<uint8_t>& file, int w, int h, const std::vector<Pixel>& expected) {
  int ow = 0, oh = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(DecodeDds(file.data(), file.size(), ow, oh, rgba));
  ASSERT_EQ(ow, w);
  ASSERT_EQ(oh, h);
  for (const Pixel& p : expected) {
    const uint8_t* px = &rgba[size_t(p.y * w + p.x) * 4];
    EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{p.r, p.g, p.b, p.a})) << p.x << "," << p.y;
  }
}

}  // namespace

TEST(Dds, DecodesUncompressedFormats) {
  // 2x1 BGRA: a red pixel and a half-transparent green one.
  ExpectPixels(Dds(2, 1, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, {0, 0, 255, 255, 0, 255, 0, 128}),
               2, 1, {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 255, 0, 128}});
  // 1x1 24-bit BGR without alpha: opaque blue.
  ExpectPixels(Dds(1, 1, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0, {255, 0, 0}), 1, 1,
               {{0, 0, 0, 0, 255, 255}});
  // 1x1 8-bit luminance.
  ExpectPixels(Dds(1, 1, 0x20000, 0, 8, 0xFF, 0, 0, 0, {200}), 1, 1, {{0, 0, 200, 200, 200, 255}});
}

TEST(Dds, DecodesDxtBlocks) {
  std::vector<uint8_t> dxt3 = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};  // row 0 opaque, the rest clear
  std::vector<uint8_t> dxt5 = {255, 0, 0, 0, 0, 0, 0, 0};      // every pixel index 0: alpha 255
  auto block = ColourBlock();
  dxt3.insert(dxt3.end(), block.begin(), block.end());
  dxt5.insert(dxt5.end(), block.begin(), block.end());
  ExpectPixels(
      Dds(4, 4, 0x4, kDxt1, 0, 0, 0, 0, 0, block), 4, 4,
      {{0, 0, 255, 0, 0, 255}, {3, 1, 0, 0, 255, 255}, {1, 2, 170, 0, 85, 255}, {2, 3, 85, 0, 170, 255}});
  ExpectPixels(Dds(4, 4, 0x4, kDxt3, 0, 0, 0, 0, 0, dxt3), 4, 4,
               {{0, 0, 255, 0, 0, 255}, {0, 1, 0, 0, 255, 0}});
  ExpectPixels(Dds(4, 4, 0x4, kDxt5, 0, 0, 0, 0, 0, dxt5), 4, 4,
               {{0, 0, 255, 0, 0, 255}, {3, 3, 85, 0, 170, 255}});
  // DXT1 with c0 <= c1: three colours and transparent black for index 3.
  ExpectPixels(Dds(4, 4, 0x4, kDxt1, 0, 0, 0, 0, 0, {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF}), 4, 4,
               {{0, 0, 0, 0, 0, 0}});
  // A 2x2 picture still takes one whole block.
  ExpectPixels(Dds(2, 2, 0x4, kDxt1, 0, 0, 0, 0, 0, block), 2, 2, {{1, 1, 0, 0, 255, 255}});
}

TEST(Dds, RejectsDamagedFiles) {
  auto good = Dds(4, 4, 0x4, kDxt1, 0, 0, 0, 0, 0, ColourBlock());
  std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(good.begin(), good.end() - 1),                       // data cut short
      std::vector<uint8_t>(good.begin(), good.begin() + 100),                   // header cut short
      Dds(4, 4, 0x4, 0x30315844, 0, 0, 0, 0, 0, ColourBlock()),                 // DX10: not supported
      Dds(0x7FFFFFFF, 4, 0x4, kDxt1, 0, 0, 0, 0, 0, ColourBlock()),             // absurd size
      Dds(40000, 40000, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, {}),  // data far too short
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    int w = -1, h = -1;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(DecodeDds(bad[i].data(), bad[i].size(), w, h, rgba)) << i;
    EXPECT_EQ(w, -1);
    EXPECT_TRUE(rgba.empty());
  }
}
