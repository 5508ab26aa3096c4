// The game's bitmap font: every glyph of the MIK code page rendered white (coverage only) from
// DejaVu Sans Bold, so the engine can tint and scale it sharply. Letters keep their own widths, so
// words read as words, and the size is chosen so that the screens' written positions centre the
// texts they centre. Every print adds a spacing of 0.1 units per unit of scale after each letter;
// the advances leave that much out, so printed words keep the letter fit of the typeface.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "UiParts.h"
#include "engine/FontFile.h"

namespace {

constexpr int kLineHeight = 64;
// The letters fill their line: a capital is 52 pixels of the 64, accents and descenders reach a
// little beyond.
constexpr int kEmPixels = 71;
constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;
// The print spacing of 0.1 units at scale 1 in pixels of the line (a line is 1.25 units).
constexpr int kPrintSpacing = 5;
// The blank is half an em: between the typeface's narrow blank and a digit's width, so words stay
// together and a number padded with blanks ends close to the column of one padded with digits.
constexpr int kBlankAdvance = kEmPixels / 2 - kPrintSpacing;
// The underscore is a bar that overlaps its neighbours, so a row of them draws one unbroken line
// over the print spacing.
constexpr int kUnderscoreAdvance = 52;
constexpr int kUnderscoreOverlap = 12;

// The Unicode character of a MIK code, 0 when the code has no letter.
uint32_t MikToUnicode(int code) {
  if (code >= 32 && code <= 126) return static_cast<uint32_t>(code);
  if (code >= 0x80 && code <= 0xBF) return 0x410 + static_cast<uint32_t>(code - 0x80);
  return 0;
}

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0, bearingX = 0, bearingY = 0, advance = 0;
  std::vector<uint8_t> coverage;
};

Glyph Render(FT_Face face, uint32_t ch) {
  if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
    throw std::runtime_error("font has no glyph for a needed character");
  const FT_GlyphSlot slot = face->glyph;
  Glyph g;
  g.w = static_cast<int>(slot->bitmap.width);
  g.h = static_cast<int>(slot->bitmap.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.advance = static_cast<int>(slot->advance.x / 64.0 + 0.5) - kPrintSpacing;
  g.coverage.resize(static_cast<size_t>(g.w) * g.h);
  for (int row = 0; row < g.h; ++row)
    std::memcpy(&g.coverage[static_cast<size_t>(row) * g.w], slot->bitmap.buffer + row * slot->bitmap.pitch,
                static_cast<size_t>(g.w));
  return g;
}

void MakeUnderscoreABar(Glyph& g) {
  g.bearingX = -kUnderscoreOverlap / 2;
  g.w = kUnderscoreAdvance + kUnderscoreOverlap;
  g.advance = kUnderscoreAdvance;
  g.coverage.assign(static_cast<size_t>(g.w) * g.h, 255);
}

// Shelf packing in code order; returns the atlas height.
int Pack(std::vector<Glyph>& glyphs) {
  int x = kPadding, y = kPadding, shelf = 0;
  for (Glyph& g : glyphs) {
    if (g.w == 0 || g.h == 0) continue;
    if (x + g.w + kPadding > kAtlasWidth) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    g.x = x;
    g.y = y;
    x += g.w + kPadding;
    shelf = std::max(shelf, g.h);
  }
  return (y + shelf + kPadding + 3) / 4 * 4;
}

void Put16(Bytes& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

Bytes Encode(const std::vector<Glyph>& glyphs, int atlasHeight, int ascent) {
  Bytes out(kFontMagic, kFontMagic + 8);
  for (int v : {kAtlasWidth, atlasHeight, kLineHeight, ascent}) Put16(out, v);
  for (const Glyph& g : glyphs)
    for (int v : {g.x, g.y, g.w, g.h, g.bearingX, g.bearingY, g.advance, 0}) Put16(out, v);
  std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
  for (const Glyph& g : glyphs)
    for (int row = 0; row < g.h; ++row)
      std::copy_n(&g.coverage[static_cast<size_t>(row) * g.w], g.w,
                  &atlas[static_cast<size_t>(g.y + row) * kAtlasWidth + g.x]);
  out.insert(out.end(), atlas.begin(), atlas.end());
  return out;
}

}  // namespace

void GenerateFont(Output& out) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, TW_FONT_FILE, 0, &face) != 0)
    throw std::runtime_error("cannot open the font " TW_FONT_FILE);
  FT_Set_Pixel_Sizes(face, 0, kEmPixels);
  std::vector<Glyph> glyphs(kFontGlyphCount);
  for (int code = 0; code < kFontGlyphCount; ++code)
    if (const uint32_t ch = MikToUnicode(code)) glyphs[code] = Render(face, ch);
  MakeUnderscoreABar(glyphs['_']);
  glyphs[' '].advance = kBlankAdvance;
  // The baseline sits where capital letters come out centred in the line.
  const int ascent = kLineHeight / 2 + glyphs['H'].bearingY / 2;
  const int atlasHeight = Pack(glyphs);
  out.WriteFile("data/_font/Comic Sans MS.wid", Encode(glyphs, atlasHeight, ascent));
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
