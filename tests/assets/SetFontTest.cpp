// The game's font file parses as the engine reads it and has a picture for every character the game
// prints: ASCII 32..126 and the 64 Cyrillic letters of the MIK code page (0x80..0xBF).
#include <gtest/gtest.h>

#include <cstring>

#include "SetCommon.h"
#include "engine/FontFile.h"

namespace {

using namespace assetset;

struct GlyphRecord {
  int x, y, w, h, bearingX, bearingY, advance;
};

class AssetSetFont : public ::testing::Test {
 protected:
  void SetUp() override { font = ReadAll(GamePath("data/_font/Comic Sans MS.wid")); }
  int U16(size_t at) const { return font[at] | font[at + 1] << 8; }
  int I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  int AtlasWidth() const { return U16(8); }
  int AtlasHeight() const { return U16(10); }
  GlyphRecord Glyph(int code) const {
    const size_t at = kFontHeaderSize + size_t(code) * kFontGlyphRecordSize;
    return {U16(at), U16(at + 2), U16(at + 4), U16(at + 6), I16(at + 8), I16(at + 10), U16(at + 12)};
  }
  // The strongest coverage inside the glyph's atlas rectangle.
  int Ink(const GlyphRecord& g) const {
    int most = 0;
    for (int row = 0; row < g.h; ++row)
      for (int col = 0; col < g.w; ++col)
        most = std::max<int>(most, font[kFontAtlasOffset + size_t(g.y + row) * AtlasWidth() + g.x + col]);
    return most;
  }
  Bytes font;
};

TEST_F(AssetSetFont, HeaderAndAtlasSizeMatchTheFile) {
  ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
  EXPECT_EQ(std::memcmp(font.data(), kFontMagic, sizeof kFontMagic), 0);
  EXPECT_GT(AtlasWidth(), 0);
  EXPECT_GT(AtlasHeight(), 0);
  EXPECT_EQ(font.size(), size_t(kFontAtlasOffset) + size_t(AtlasWidth()) * AtlasHeight());
  EXPECT_GT(U16(12), 0);                           // line height
  EXPECT_TRUE(U16(14) > 0 && U16(14) <= U16(12));  // ascent within the line
}

TEST_F(AssetSetFont, EveryPrintedCharacterHasAnInkedGlyphInsideTheAtlas) {
  ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
  for (int code = 33; code <= 0xBF; ++code) {
    if (code > 126 && code < 0x80) continue;
    SCOPED_TRACE(code);
    const GlyphRecord g = Glyph(code);
    ASSERT_GT(g.w, 0);
    ASSERT_GT(g.h, 0);
    ASSERT_LE(g.x + g.w, AtlasWidth());
    ASSERT_LE(g.y + g.h, AtlasHeight());
    EXPECT_GT(g.advance, 0);
    EXPECT_GE(Ink(g), 200);
  }
}

// Letters keep their own widths, so words read as words: a narrow letter moves the pen far less
// than a wide one. Digits share one width, so the high-score table's scores line up, and the blank
// is narrower than a digit but not a sliver.
TEST_F(AssetSetFont, LettersAreProportionalAndFiguresTabular) {
  ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
  const struct {
    char narrow, wide;
  } pairs[] = {{'I', 'M'}, {'i', 'm'}, {'!', 'W'}, {'\xA3' /* г */, '\xB8' /* ш */}, {'.', '\x86' /* Ж */}};
  for (const auto& p : pairs)
    EXPECT_LT(Glyph(uint8_t(p.narrow)).advance * 3, Glyph(uint8_t(p.wide)).advance * 2)
        << int(uint8_t(p.narrow)) << " against " << int(uint8_t(p.wide));
  const int figure = Glyph('0').advance;
  for (int code = '1'; code <= '9'; ++code) EXPECT_EQ(Glyph(code).advance, figure) << code;
  EXPECT_LT(Glyph(' ').advance, figure);
  EXPECT_GT(Glyph(' ').advance * 2, figure);
}

// A row of underscores draws one unbroken line: each bar reaches past its advance on both sides.
TEST_F(AssetSetFont, UnderscoresJoinIntoOneLine) {
  ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
  const GlyphRecord bar = Glyph('_');
  EXPECT_LT(bar.bearingX, 0);
  EXPECT_GT(bar.bearingX + bar.w, bar.advance);
}

// A capital and its small letter are different pictures (small = capital + 32).
TEST_F(AssetSetFont, CyrillicSmallLettersDifferFromCapitals) {
  ASSERT_GE(font.size(), size_t(kFontAtlasOffset));
  int differing = 0;
  for (int code = 0x80; code <= 0x9F; ++code) {
    const GlyphRecord big = Glyph(code), small = Glyph(code + 32);
    differing += big.h != small.h || big.bearingY != small.bearingY;
  }
  EXPECT_GE(differing, 28);  // a few letters (о, с, ...) differ only in size, never in both
}

}  // namespace
