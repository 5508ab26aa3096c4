// Every resource pack holds exactly the entries the game reads, and every entry is a picture with
// an alpha channel at the proportions of the sprites that show it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SetCommon.h"

namespace {

using namespace assetset;

struct PackCase {
  const char* file;
  int count;
  std::vector<std::pair<int, double>> aspects;  // (first entry, width / height) from that entry on
};

// Sprite scales: menu items (10, 2) and links (6.4, 3.2); forms (16, 12) and the question box
// (10, 8); the menu decoration (3.75, 7.5) and background (20, 15); level backgrounds (25.6, 25.6);
// platforms (4.5, 2.5); everything else square.
const PackCase kPacks[] = {
    {"Background.dat", 2, {{0, 0.5}, {1, 4.0 / 3}}},
    {"MainMenu.dat", 16, {{0, 5}, {12, 2}}},
    {"Forms.dat", 4, {{0, 4.0 / 3}, {3, 1.25}}},
    {"GameBack.dat", 3, {{0, 1}}},
    {"Blocks.dat", 4, {{0, 1.8}}},
    {"Interface.dat", 2, {{0, 1}}},
    {"Sandclock.dat", 7, {{0, 1}}},
    {"Cosmonaut.dat", 48, {{0, 1}}},
    {"Cangoroo.dat", 44, {{0, 1}}},
    {"Mouse.dat", 48, {{0, 1}}},
    {"Blue.dat", 46, {{0, 1}}},
    {"Toothy.dat", 40, {{0, 1}}},
    {"Raven.dat", 12, {{0, 1}}},
    {"Banka.dat", 7, {{0, 1}}},
    {"LifePlus.dat", 2, {{0, 1}}},
    {"Baloon.dat", 6, {{0, 1}}},
    {"Diamond.dat", 4, {{0, 1}}},
    {"Snow.dat", 5, {{0, 1}}},
};

double AspectOf(const PackCase& c, int entry) {
  double aspect = 0;
  for (const auto& [from, a] : c.aspects)
    if (entry >= from) aspect = a;
  return aspect;
}

// The index has no count: the first entry's data starts right after the last index record, so a
// pack with a missing or extra entry shows here.
TEST(AssetSetPacks, IndexHoldsExactlyTheEntriesTheGameReads) {
  for (const PackCase& c : kPacks) {
    SCOPED_TRACE(c.file);
    const Bytes pack = ReadAll(GamePath(std::string("data/") + c.file));
    ASSERT_GE(pack.size(), size_t(8) * c.count);
    EXPECT_EQ(U32(pack, 0), uint32_t(8 * c.count));
    for (int i = 0; i < c.count; ++i) {
      const uint64_t end = uint64_t(U32(pack, 8 * i)) + U32(pack, 8 * i + 4);
      EXPECT_GT(U32(pack, 8 * i + 4), 0u) << "entry " << i;
      EXPECT_LE(end, pack.size()) << "entry " << i;
    }
  }
}

TEST(AssetSetPacks, EveryEntryDecodesWithAlphaAtItsSpriteProportions) {
  for (const PackCase& c : kPacks) {
    const Bytes pack = ReadAll(GamePath(std::string("data/") + c.file));
    ASSERT_GE(pack.size(), size_t(8) * c.count) << c.file;
    for (int i = 0; i < c.count; ++i) {
      SCOPED_TRACE(std::string(c.file) + " entry " + std::to_string(i));
      const uint32_t at = U32(pack, 8 * i), size = U32(pack, 8 * i + 4);
      ASSERT_LE(uint64_t(at) + size, pack.size());
      const Picture p = Decode(pack.data() + at, size);
      ASSERT_TRUE(p.decoded) << IMG_GetError();
      EXPECT_TRUE(p.alpha);
      EXPECT_NEAR(double(p.width) / p.height, AspectOf(c, i), 0.02 * AspectOf(c, i));
    }
  }
}

}  // namespace
