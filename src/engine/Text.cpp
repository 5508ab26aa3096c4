// Fonts in our own ".wid" format and the prints that stay on screen until hidden.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "engine/FontFile.h"
#include "engine/Scene.h"

namespace {

constexpr size_t kMaxPrints = 512;
constexpr int kMaxAtlasSide = 8192;

// Reads the low byte first whatever the machine's own order: bytes 0x34 0x12 give 0x1234.
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// Relies on LoadFont having checked that the bytes reach the atlas offset. On false the glyphs
// read so far stay in font, which the caller then drops.
bool ParseGlyphs(const std::vector<uint8_t>& bytes, Font& font, int atlasW, int atlasH) {
  for (int code = 0; code < kFontGlyphCount; ++code) {
    const uint8_t* r = &bytes[size_t(kFontHeaderSize + code * kFontGlyphRecordSize)];
    Font::Glyph& g = font.glyphs[size_t(code)];
    g = {U16(r), U16(r + 2), U16(r + 4), U16(r + 6), int16_t(U16(r + 8)), int16_t(U16(r + 10)), U16(r + 12)};
    // The 16-bit fields are added as int, so the sum cannot wrap: 65535 + 10 is 65545 and is
    // refused.
    if (g.x + g.w > atlasW || g.y + g.h > atlasH) return false;
  }
  return true;
}

// The atlas as white pixels whose alpha is the glyph coverage, so print colours tint it.
PicturePtr AtlasPicture(const uint8_t* coverage, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = coverage[size_t(y) * w + x];
    }
  }
  auto picture = std::make_shared<Picture>();
  // The picture owns the surface and frees it when it goes. It has no packed bytes and is not
  // entered in the scene's shared pictures, so equal fonts do not share an atlas.
  picture->surface = s;
  return picture;
}

bool LoadFont(const std::vector<uint8_t>& bytes, Font& font) {
  if (bytes.size() < size_t(kFontAtlasOffset) || std::memcmp(bytes.data(), kFontMagic, 8) != 0) return false;
  int w = U16(&bytes[8]), h = U16(&bytes[10]);
  font.lineHeight = U16(&bytes[12]);
  font.ascent = U16(&bytes[14]);
  if (w <= 0 || h <= 0 || w > kMaxAtlasSide || h > kMaxAtlasSide || font.lineHeight <= 0) return false;
  // Counts the whole rows the file holds: 65000 bytes at width 256 make 253, so a height of 254 is
  // refused. Extra bytes at the end are accepted.
  if ((bytes.size() - kFontAtlasOffset) / size_t(w) < size_t(h)) return false;
  if (!ParseGlyphs(bytes, font, w, h)) return false;
  font.picture = AtlasPicture(&bytes[kFontAtlasOffset], w, h);
  return font.picture != nullptr;
}

// The floats must match exactly, so a text that moves even slightly becomes a new print. Spacing
// and colour are not compared.
bool SamePlace(const Print& p, const Vector2& location, const Vector2& scale, THandle font) {
  return p.font == font && p.location.x == location.x && p.location.y == location.y && p.scale.x == scale.x &&
         p.scale.y == scale.y;
}

}  // namespace

THandle iFontCreate(const char* fileName, THandle camera) {
  std::vector<uint8_t> bytes;
  Font font;
  const TFileRead read = fileName ? ReadGameFile(fileName, kMaxFontFileBytes, bytes) : TFileRead::Missing;
  if (read != TFileRead::Ok || !LoadFont(bytes, font)) {
    std::fprintf(stderr, "tumblewick: cannot read the font \"%s\" (%s)\n", fileName ? fileName : "",
                 read == TFileRead::Ok ? "damaged" : FileReadProblem(read));
    return 0;
  }
  font.cameraRelative = camera != 0;
  THandle handle = NewHandle();
  TheScene().fonts[handle] = std::move(font);
  return handle;
}

// A print at the place of an earlier one (same location, scale and font) replaces it, so a text
// printed every frame (a score) shows its latest value instead of piling up.
void iPrint(const char* text, const Vector2& location, const Vector2& scale, float spacing, THandle font) {
  Scene& s = TheScene();
  if (!text || !s.fonts.count(font)) return;
  Print* slot = nullptr;
  for (Print& p : s.prints) {
    if (SamePlace(p, location, scale, font)) slot = &p;
  }
  if (!slot) {
    // When the list is full a new print is dropped, while one already in it can still be replaced.
    if (s.prints.size() >= kMaxPrints) return;
    if (s.prints.capacity() == 0) s.prints.reserve(kMaxPrints);
    slot = &s.prints.emplace_back();
  }
  *slot = {{}, location, scale, spacing, font, s.printR, s.printG, s.printB, s.printA};
  // The assignment above zeroed all 256 bytes and at most 255 are copied, so the text stays
  // terminated; a longer one is cut.
  std::strncpy(slot->text, text, Print::kMaxText);
}

// The colour is copied into each print as it is made, so prints already on screen keep theirs.
void iPrintColorSet(float r, float g, float b, float a) {
  Scene& s = TheScene();
  s.printR = r;
  s.printG = g;
  s.printB = b;
  s.printA = a;
}

void iPrintsHide() {
  TheScene().prints.clear();
}

float iPrintWidth(const char* text, float scaleX, float spacing, THandle font) {
  Scene& s = TheScene();
  auto it = s.fonts.find(font);
  if (!text || !*text || it == s.fonts.end()) return 0;
  const Font& f = it->second;
  // World units per atlas pixel: a full line height comes out as kFontWorldLineHeight before
  // scaling.
  float ux = kFontWorldLineHeight / float(f.lineHeight) * scaleX;
  float width = 0;
  // The cast keeps bytes above 127 from becoming negative indexes: 0xE9 picks glyph 233.
  for (const char* c = text; *c; ++c) width += f.glyphs[uint8_t(*c)].advance * ux + spacing * scaleX;
  // Spacing was added after every character, but three characters have only two gaps, so the last
  // one is taken off.
  return width - spacing * scaleX;
}
