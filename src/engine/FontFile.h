// The game's bitmap font file (".wid"): glyph pictures and advances for the 256 codes of the
// single-byte MIK code page (ASCII below 0x80, А..Я 0x80..0x9F, а..я 0xA0..0xBF).
//
// Layout, all little-endian:
//   0   8 bytes  magic "TWFONT01"
//   8   u16      atlas width in pixels
//   10  u16      atlas height in pixels
//   12  u16      line height in pixels (print scale 1 draws a line kFontWorldLineHeight units tall)
//   14  u16      ascent in pixels (baseline distance from the top of a line)
//   16  256 glyph records of 16 bytes each, code 0 first:
//         u16 x, u16 y, u16 w, u16 h   the glyph's rectangle in the atlas (w or h 0: nothing drawn)
//         i16 bearingX                 pixels from the pen position to the rectangle's left edge
//         i16 bearingY                 pixels from the baseline up to the rectangle's top edge
//         u16 advance                  pixels the pen moves after the glyph
//         u16 reserved                 0
//   4112 atlas: width * height bytes of coverage (0 transparent .. 255 opaque), row by row from the top
#pragma once

#include <cstdint>

constexpr char kFontMagic[8] = {'T', 'W', 'F', 'O', 'N', 'T', '0', '1'};
constexpr int kFontHeaderSize = 16;
constexpr int kFontGlyphRecordSize = 16;
constexpr int kFontGlyphCount = 256;
constexpr int kFontAtlasOffset = kFontHeaderSize + kFontGlyphRecordSize * kFontGlyphCount;

// At print scale 1 a line (line height pixels of the font) is this many world units tall.
constexpr float kFontWorldLineHeight = 1.25f;
