#include "engine/Draw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TW_AVX2_TURN 1
#endif

#include "engine/Backend.h"
#include "engine/Blend.h"
#include "engine/EngineDebug.h"
#include "engine/FirstChange.h"
#include "engine/FontFile.h"

namespace {

int g_liveGeneration = 0;
int g_lastGeneration = 0;

// A particle of scale 1 is this many units of particle space across.
constexpr float kParticleSize = 0.18f;
constexpr float kNearest = 0.1f;  // particles closer to the camera than this are not drawn

// v (0..1) as a byte, rounded half away from zero as std::lround rounds, without its call.
uint8_t Byte(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  const int whole = int(x);
  return uint8_t(x - float(whole) >= 0.5f ? whole + 1 : whole);
}

// Particle modes 1 and 4 glow (additive); the others blend by alpha.
SDL_BlendMode ParticleBlend(int32_t mode) {
  return mode == 1 || mode == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Degrees as radians, in float as every turn and angle of the drawing is reckoned.
float Radians(float degrees) {
  return degrees * 3.14159265f / 180.0f;
}

// Projection scale of the camera at the given depth: at depth 10 with a 45 degree field of view
// one unit of particle space is 16 / 5.5 world units; at depth d it is this / d.
float Perspective() {
  const float fov = Radians(TheScene().fov);
  return 10.0f * kParticleToWorld * std::tan(Radians(22.5f)) / std::tan(fov / 2);
}

}  // namespace

int LiveRendererGeneration() {
  return g_liveGeneration;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, bool releaseSurfaces)
    : renderer_(renderer), releaseSurfaces_(releaseSurfaces), generation_(++g_lastGeneration) {
  g_liveGeneration = generation_;
  sprites_.reserve(1024);
  systems_.reserve(64);
}

SceneRenderer::SceneRenderer(SDL_Surface* canvas) : onCanvas_(true) {
  sprites_.reserve(1024);
  boxes_.reserve(1024);
  systems_.reserve(64);
  white_.surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (white_.surface) SDL_FillRect(white_.surface, nullptr, 0xFFFFFFFF);
  SetCanvas(canvas);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, scaled] : scaled_) {
    if (scaled.surface) SDL_FreeSurface(scaled.surface);
  }
  if (onCanvas_) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (scratch_) SDL_FreeSurface(scratch_);
  }
  if (g_liveGeneration == generation_) g_liveGeneration = 0;
}

SDL_Texture* SceneRenderer::TextureOf(Picture* picture) {
  if (!picture) return nullptr;
  if (picture->gpu && picture->gpuGeneration == generation_) return picture->gpu;
  if (!renderer_ || !PictureSurface(*picture)) return nullptr;
  picture->gpu = SDL_CreateTextureFromSurface(renderer_, picture->surface);
  picture->gpuGeneration = generation_;
  if (picture->gpu) {
    SDL_SetTextureScaleMode(picture->gpu, SDL_ScaleModeLinear);
    if (releaseSurfaces_) {
      SDL_FreeSurface(picture->surface);
      picture->surface = nullptr;
    }
  }
  return picture->gpu;
}

// Particles lie in front of the back layer (backgrounds, diamonds: priority 2 and above) and behind
// the pictures and dialogs of priority 1 and the figures and platforms of priority 0.
void SceneRenderer::Draw() {
  if (onCanvas_) {
    if (canvas_) DrawOnCanvas();
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SortSprites();
  auto front =
      std::find_if(sprites_.begin(), sprites_.end(), [](const Sprite* s) { return s->priority < 2; });
  for (auto it = sprites_.begin(); it != front; ++it) DrawSprite(**it);
  DrawParticles();
  for (auto it = front; it != sprites_.end(); ++it) DrawSprite(**it);
  DrawPrints();
}

void SceneRenderer::DrawOnly(int32_t handle) {
  const auto& sprites = TheScene().sprites;
  const auto it = sprites.find(handle);
  const Sprite* sprite = it != sprites.end() && it->second.texture ? &it->second : nullptr;
  if (onCanvas_) {
    if (!canvas_) return;
    clip_ = {0, 0, canvas_->w, canvas_->h};
    SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
    if (sprite) BlitSprite(*sprite);
    SDL_SetClipRect(canvas_, nullptr);
    whole_ = true;
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (sprite) DrawSprite(*sprite);
}

void SceneRenderer::SortSprites() {
  sprites_.clear();
  for (const auto& [handle, sprite] : TheScene().sprites) {
    if (sprite.shown && sprite.texture) sprites_.push_back(&sprite);
  }
  std::sort(sprites_.begin(), sprites_.end(), [](const Sprite* a, const Sprite* b) {
    return a->priority != b->priority ? a->priority > b->priority : a->order < b->order;
  });
}

void SceneRenderer::DrawSprite(const Sprite& s) {
  SDL_Texture* texture = TextureOf(TexturePicture(s.texture));
  float w = std::fabs(s.scale.x) * 1.6f * 25.0f, h = std::fabs(s.scale.y) * 1.6f * 25.0f;
  if (!texture || w < 0.01f || h < 0.01f || s.a <= 0) return;
  const Vector3& cam = TheScene().camera;
  float x = PixelX(s.location.x - (s.cameraRelative ? cam.x * kParticleToWorld : 0));
  float y = PixelY(s.location.y - (s.cameraRelative ? cam.y * kParticleToWorld : 0));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (s.angle != 0) {
    DrawTurned(texture, s, x, y, w, h);
    return;
  }
  SDL_FRect dst{x - w / 2, y - h / 2, w, h};
  int flip = (s.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_SetTextureColorMod(texture, Byte(s.r), Byte(s.g), Byte(s.b));
  SDL_SetTextureAlphaMod(texture, Byte(s.a));
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

// A turned sprite is two textured triangles: the same on every renderer, and the software
// renderer then needs no rotated copy of the picture.
void SceneRenderer::DrawTurned(SDL_Texture* texture, const Sprite& s, float x, float y, float w, float h) {
  float rad = Radians(s.angle), c = std::cos(rad), sn = std::sin(rad);
  SDL_Color colour{Byte(s.r), Byte(s.g), Byte(s.b), Byte(s.a)};
  float u0 = s.scale.x < 0 ? 1 : 0, v0 = s.scale.y < 0 ? 1 : 0;
  SDL_Vertex quad[4];
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    float dx = corners[i][0] * w, dy = corners[i][1] * h;
    // Counter-clockwise in the world (y up) is clockwise on the screen (y down).
    quad[i] = {{x + dx * c + dy * sn, y - dx * sn + dy * c},
               colour,
               {std::fabs(u0 - (corners[i][0] + 0.5f)), std::fabs(v0 - (corners[i][1] + 0.5f))}};
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, quad, 4, kQuad, 6);
}

void SceneRenderer::DrawParticles() {
  systems_.clear();
  for (const auto& [handle, system] : TheScene().systems) {
    if (system.shown && !system.particles.empty()) systems_.emplace_back(handle, &system);
  }
  std::sort(systems_.begin(), systems_.end());
  for (const auto& entry : systems_) DrawSystem(*entry.second);
}

void SceneRenderer::DrawSystem(const ParticleSystem& system) {
  const Vector3& cam = TheScene().camera;
  vertices_.clear();
  bool additive = ParticleBlend(system.mode) == SDL_BLENDMODE_ADD;
  const float perspective = Perspective();
  for (const Particle& p : system.particles) {
    float depth = p.z - cam.z;
    if (depth < kNearest) continue;
    float f = perspective / depth;
    float t = p.life > 0 ? p.age / p.life : 1;
    float half = (p.size0 + (p.size1 - p.size0) * t) * kParticleSize * 0.5f * f * 25.0f;
    float cx = PixelX((p.x - cam.x) * f), cy = PixelY((p.y - cam.y) * f);
    float fade = (1 - t) * (1 - t);
    const Vector3 &c0 = system.colorFrom, &c1 = system.colorTo;
    // Additive light fades by darkening; blended particles fade by alpha.
    float k = additive ? fade : 1;
    SDL_Color colour{Byte((c0.x + (c1.x - c0.x) * t) * k), Byte((c0.y + (c1.y - c0.y) * t) * k),
                     Byte((c0.z + (c1.z - c0.z) * t) * k), Byte(additive ? 1 : fade)};
    vertices_.push_back({{cx - half, cy - half}, colour, {0, 0}});
    vertices_.push_back({{cx + half, cy - half}, colour, {1, 0}});
    vertices_.push_back({{cx + half, cy + half}, colour, {1, 1}});
    vertices_.push_back({{cx - half, cy + half}, colour, {0, 1}});
  }
  size_t quads = vertices_.size() / 4;
  for (size_t q = indices_.size() / 6; q < quads; ++q) {
    int v = int(q * 4);
    indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  if (quads == 0) return;
  SDL_Texture* texture = TextureOf(system.picture.get());
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, ParticleBlend(system.mode));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, ParticleBlend(system.mode));
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(quads * 6));
}

void SceneRenderer::DrawPrints() {
  for (const Print& print : TheScene().prints) DrawPrint(print);
}

namespace {

// Calls place(src, dst) for each glyph of the print with pixels: its place in the font's picture and
// its place on the screen, in pixels not yet rounded. Both backends lay out prints through it.
template <class Place>
void ForEachGlyphPlace(const Print& print, const Font& font, Place&& place) {
  const Vector3& cam = TheScene().camera;
  float ux = kFontWorldLineHeight / float(font.lineHeight) * print.scale.x;
  float uy = kFontWorldLineHeight / float(font.lineHeight) * print.scale.y;
  float pen = print.location.x - (font.cameraRelative ? cam.x * kParticleToWorld : 0);
  float baseline = print.location.y - (font.cameraRelative ? cam.y * kParticleToWorld : 0) - font.ascent * uy;
  for (const char* c = print.text; *c; ++c) {
    const Font::Glyph& g = font.glyphs[uint8_t(*c)];
    if (g.w && g.h) {
      SDL_Rect src{g.x, g.y, g.w, g.h};
      SDL_FRect dst{PixelX(pen + g.bearingX * ux), PixelY(baseline + g.bearingY * uy), g.w * ux * 25,
                    g.h * uy * 25};
      place(src, dst);
    }
    pen += g.advance * ux + print.spacing * print.scale.x;
  }
}

}  // namespace

// The print's location is the top left of its line: the first glyph's pen position on the left,
// the top of the line cell (kFontWorldLineHeight * scale.y tall) at the top.
void SceneRenderer::DrawPrint(const Print& print) {
  auto it = TheScene().fonts.find(print.font);
  if (it == TheScene().fonts.end()) return;
  const Font& font = it->second;
  SDL_Texture* texture = TextureOf(font.picture.get());
  if (!texture) return;
  SDL_SetTextureColorMod(texture, Byte(print.r), Byte(print.g), Byte(print.b));
  SDL_SetTextureAlphaMod(texture, Byte(print.a));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ForEachGlyphPlace(print, font, [&](const SDL_Rect& src, const SDL_FRect& dst) {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  });
}

// ---- Drawing on the CPU into a canvas -------------------------------------------------------

namespace {

constexpr int64_t kScaledKeepDraws = 75;  // a scaled picture unused for a second is let go
constexpr int kMaxScaledSide = 4096;      // larger is drawn scaled each time, not kept
constexpr int kPremultiplied = 4;         // with the flips: a copy for our own blends
constexpr int kTurned = 8;                // with the flips: the turned copy

// A drawn rectangle in whole pixels, cut toward zero as SDL's software renderer cuts it.
SDL_Rect PixelBox(float x, float y, float w, float h) {
  return {int(x), int(y), int(w), int(h)};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Whether the picture hides what lies behind it: every pixel's alpha 254 or 255, where what is
// behind would change the pixel by one level at most (drawn pictures have the odd such pixel from
// anti-aliasing at an edge). Looked at once.
bool Opaque(Picture& p) {
  if (p.opaque >= 0) return p.opaque == 1;
  SDL_Surface* s = PictureSurface(p);
  bool opaque = s && s->format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; opaque && y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; opaque && x < s->w; ++x) opaque = row[x] >> 24 >= 254;
  }
  p.opaque = opaque ? 1 : 0;
  return opaque;
}

// How far from its centre the picture's visible (not fully clear) pixels reach, each pixel taken as
// its whole square, in the picture's widths and heights. Looked at once.
float Reach(Picture& p) {
  if (p.reach >= 0) return p.reach;
  SDL_Surface* s = PictureSurface(p);
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return 1;
  double farthest = 0;
  auto away = [](int i, int n) {
    return std::max(std::fabs(double(i) / n - 0.5), std::fabs(double(i + 1) / n - 0.5));
  };
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    int first = 0, last = s->w - 1;
    while (first <= last && row[first] >> 24 == 0) ++first;
    while (last > first && row[last] >> 24 == 0) --last;
    if (first > last) continue;
    const double dy = away(y, s->h), dx = std::max(away(first, s->w), away(last, s->w));
    farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
  }
  p.reach = float(farthest);
  return p.reach;
}

// Half the width and height of the box round what a picture drawn w x h, turned by `rad`, shows
// when its visible pixels reach `reach` from its centre: the bounding box of a turned ellipse.
SDL_FPoint ReachedHalf(float reach, float w, float h, float rad) {
  const double c = std::cos(rad), sn = std::sin(rad);
  return {float(reach * std::sqrt(w * w * c * c + h * h * sn * sn)),
          float(reach * std::sqrt(w * w * sn * sn + h * h * c * c))};
}

void Flip(SDL_Surface* s, int flip) {
  auto row = [s](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
  };
  if (flip & SDL_FLIP_HORIZONTAL) {
    for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
  }
  if (flip & SDL_FLIP_VERTICAL) {
    for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
  }
}

void Modulate(SDL_Surface* s, uint8_t r, uint8_t g, uint8_t b, uint8_t a, SDL_BlendMode blend) {
  SDL_SetSurfaceColorMod(s, r, g, b);
  SDL_SetSurfaceAlphaMod(s, a);
  SDL_SetSurfaceBlendMode(s, blend);
}

// Where a sprite lands on the screen (its bounding box when turned); empty when it draws nothing.
SDL_Rect SpriteBox(const Sprite& s, float& x, float& y, float& w, float& h) {
  w = std::fabs(s.scale.x) * 1.6f * 25.0f;
  h = std::fabs(s.scale.y) * 1.6f * 25.0f;
  if (w < 0.01f || h < 0.01f || s.a <= 0) return {0, 0, 0, 0};
  const Vector3& cam = TheScene().camera;
  x = PixelX(s.location.x - (s.cameraRelative ? cam.x * kParticleToWorld : 0));
  y = PixelY(s.location.y - (s.cameraRelative ? cam.y * kParticleToWorld : 0));
  if (s.angle == 0) return PixelBox(x - w / 2, y - h / 2, w, h);
  float rad = Radians(s.angle), c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  float bw = w * c + h * sn, bh = w * sn + h * c;
  return {int(std::floor(x - bw / 2)) - 1, int(std::floor(y - bh / 2)) - 1, int(bw) + 3, int(bh) + 3};
}

// One particle as drawn; false when it is not drawn.
bool QuadOf(const ParticleSystem& system, const Particle& p, float perspective, ParticleQuad& quad) {
  const Vector3& cam = TheScene().camera;
  const bool additive = ParticleBlend(system.mode) == SDL_BLENDMODE_ADD;
  float depth = p.z - cam.z;
  if (depth < kNearest) return false;
  float f = perspective / depth;
  float t = p.life > 0 ? p.age / p.life : 1;
  float half = (p.size0 + (p.size1 - p.size0) * t) * kParticleSize * 0.5f * f * 25.0f;
  float cx = PixelX((p.x - cam.x) * f), cy = PixelY((p.y - cam.y) * f);
  quad.to = PixelBox(cx - half, cy - half, 2 * half, 2 * half);
  const SDL_Rect& to = quad.to;
  if (to.w <= 0 || to.x >= kScreenW || to.y >= kScreenH || to.x + to.w <= 0 || to.y + to.h <= 0) return false;
  float fade = (1 - t) * (1 - t);
  const Vector3 &c0 = system.colorFrom, &c1 = system.colorTo;
  float k = additive ? fade : 1;  // additive light fades by darkening; blended particles by alpha
  quad.r = Byte((c0.x + (c1.x - c0.x) * t) * k);
  quad.g = Byte((c0.y + (c1.y - c0.y) * t) * k);
  quad.b = Byte((c0.z + (c1.z - c0.z) * t) * k);
  quad.a = Byte(additive ? 1 : fade);
  return true;
}

#if defined(TW_AVX2_TURN)
// One row of a turned copy: the row's place below the box's centre, the turn, the size drawn.
struct TurnedRow {
  float Y, c, sn, w, h, centre;
  int flip;
  const SDL_Surface* source;
};

// Eight 16-bit colour lanes of four pixels times their pixel's alpha, as PremultipliedPixel scales.
__attribute__((target("avx2"))) inline __m256i ByAlpha(__m256i c16) {
  const __m256i a =
      _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(c16, a), _mm256_set1_epi16(255)), 8);
}

// Eight places of a turned row at a time from `px` while eight fit before `to`, by the same
// operations in the same order as one at a time (no fused multiply-add), the eight pixels fetched
// together and premultiplied. Returns the first place not done.
__attribute__((target("avx2"))) int TurnRow8(const TurnedRow& t, uint32_t* out, int px, int to) {
  const __m256 half = _mm256_set1_ps(0.5f), one = _mm256_set1_ps(1), zero = _mm256_setzero_ps();
  const __m256 centre = _mm256_set1_ps(t.centre), vc = _mm256_set1_ps(t.c), vsn = _mm256_set1_ps(t.sn);
  const __m256 ysn = _mm256_set1_ps(t.Y * t.sn), yc = _mm256_set1_ps(t.Y * t.c);
  const __m256 vw = _mm256_set1_ps(t.w), vh = _mm256_set1_ps(t.h);
  const __m256 sw = _mm256_set1_ps(float(t.source->w)), sh = _mm256_set1_ps(float(t.source->h));
  const __m256i pitch = _mm256_set1_epi32(t.source->pitch / 4),
                steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i zi = _mm256_setzero_si256(), all = _mm256_set1_epi32(-1);
  const __m256i highByte = _mm256_set1_epi32(int32_t(0xFF000000u));
  const int* pixels = static_cast<const int*>(t.source->pixels);
  for (; px + 8 <= to; px += 8) {
    const __m256 X = _mm256_sub_ps(
        _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px), steps)), half), centre);
    __m256 u = _mm256_add_ps(_mm256_div_ps(_mm256_sub_ps(_mm256_mul_ps(X, vc), ysn), vw), half);
    __m256 v = _mm256_add_ps(_mm256_div_ps(_mm256_add_ps(_mm256_mul_ps(X, vsn), yc), vh), half);
    if (t.flip & SDL_FLIP_HORIZONTAL) u = _mm256_sub_ps(one, u);
    if (t.flip & SDL_FLIP_VERTICAL) v = _mm256_sub_ps(one, v);
    const __m256 outside =
        _mm256_or_ps(_mm256_or_ps(_mm256_cmp_ps(u, zero, _CMP_LT_OQ), _mm256_cmp_ps(u, one, _CMP_GE_OQ)),
                     _mm256_or_ps(_mm256_cmp_ps(v, zero, _CMP_LT_OQ), _mm256_cmp_ps(v, one, _CMP_GE_OQ)));
    const __m256i inside = _mm256_xor_si256(_mm256_castps_si256(outside), all);
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(v, sh)), pitch),
                         _mm256_cvttps_epi32(_mm256_mul_ps(u, sw)));
    const __m256i p = _mm256_mask_i32gather_epi32(zi, pixels, index, inside, 4);
    const __m256i scaled =
        _mm256_packus_epi16(ByAlpha(_mm256_unpacklo_epi8(p, zi)), ByAlpha(_mm256_unpackhi_epi8(p, zi)));
    const __m256i premultiplied =
        _mm256_or_si256(_mm256_andnot_si256(highByte, scaled), _mm256_and_si256(highByte, p));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + px), premultiplied);
  }
  return px;
}
#endif

// Where a turned copy centred on (x, y) is laid over.
SDL_Rect TurnedPlace(const SDL_Surface& turned, float x, float y) {
  return {int(std::floor(x - float(turned.w) / 2)), int(std::floor(y - float(turned.h) / 2)), turned.w,
          turned.h};
}

// Calls glyph(src, to) for each glyph of the print that is drawn: its place in the font's picture
// and on the screen.
template <class Glyph>
void ForEachGlyph(const Print& print, const Font& font, Glyph&& glyph) {
  ForEachGlyphPlace(print, font, [&](const SDL_Rect& src, const SDL_FRect& dst) {
    SDL_Rect to = PixelBox(dst.x, dst.y, dst.w, dst.h);
    if (to.w > 0 && to.h > 0) glyph(src, to);
  });
}

// Digests of what a thing is drawn with.
uint64_t Mix(uint64_t h, uint64_t v) {
  h = (h ^ v) * 0x100000001B3ull;
  return h ^ (h >> 29);
}
uint64_t Mix(uint64_t h, float v) {
  return Mix(h, uint64_t(std::bit_cast<uint32_t>(v)));
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

int64_t Area(const SDL_Rect& r) {
  return int64_t(r.w) * r.h;
}

// Boxes that overlap, or nearly touch, become one: fewer and larger rectangles to draw and send.
void MergeBoxes(std::vector<SDL_Rect>& boxes) {
  constexpr int64_t kSlack = 32 * 32;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i) {
      for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
        const SDL_Rect u = Union(boxes[i], boxes[j]);
        if (SDL_HasIntersection(&boxes[i], &boxes[j]) ||
            Area(u) <= Area(boxes[i]) + Area(boxes[j]) + kSlack) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + ptrdiff_t(j));
          merged = true;
        }
      }
    }
  }
}

}  // namespace

// The canvas is a view of the target's pixels, so that a target made again in the same place
// (the window's surface after a resize) is told apart by its pixels and layout, not its address.
void SceneRenderer::SetCanvas(SDL_Surface* target) {
  if (canvas_ && target && canvas_->pixels == target->pixels && canvas_->w == target->w &&
      canvas_->h == target->h && canvas_->pitch == target->pitch &&
      canvas_->format->format == target->format->format)
    return;
  if (renderer_) SDL_DestroyRenderer(renderer_);  // with the textures of turned pictures
  renderer_ = nullptr;
  if (canvas_) SDL_FreeSurface(canvas_);
  canvas_ = target && target->format->BytesPerPixel == 4
                ? SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch,
                                                     target->format->format)
                : nullptr;
  whole_ = true;
  generation_ = ++g_lastGeneration;
  g_liveGeneration = generation_;
}

// Turned sprites are drawn by SDL's software renderer on the same canvas.
void SceneRenderer::OpenCanvasRenderer() {
  if (!renderer_ && canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
}

size_t SceneRenderer::ScaledBytes() const {
  size_t bytes = 0;
  for (const auto& [key, scaled] : scaled_) {
    if (scaled.pixels) {
      bytes += scaled.capacity * sizeof(uint32_t);
    } else if (scaled.surface) {
      bytes += size_t(scaled.surface->pitch) * size_t(scaled.surface->h);
    }
  }
  return bytes;
}

// A sprite that a fully opaque, unturned, unfaded picture in front of it covers is not drawn; a
// picture that covers the whole screen hides everything behind it, the clear to black included.
void SceneRenderer::DrawOnCanvas() {
  ++draws_;
  Lay();
  ListDrawn();
  Paint({0, 0, canvas_->w, canvas_->h});
  whole_ = false;
  ForgetScaledInTime();
}

const std::vector<SDL_Rect>& SceneRenderer::DrawChanges() {
  changed_.clear();
  if (!canvas_) return changed_;
  ++draws_;
  Lay();
  ListDrawn();
  if (whole_ || historic_ || !BlendableCanvas(canvas_) || !FindChanges()) {
    changed_.assign(1, SDL_Rect{0, 0, canvas_->w, canvas_->h});
  }
  for (const SDL_Rect& clip : changed_) Paint(clip);
  whole_ = false;
  ForgetScaledInTime();
  return changed_;
}

void SceneRenderer::Lay() {
  SortSprites();
  boxes_.clear();
  opaque_.clear();
  first_ = 0;
  covered_ = false;
  const SDL_Rect screen{0, 0, kScreenW, kScreenH};
  const bool ownTurns = BlendableCanvas(canvas_);
  for (const Sprite* s : sprites_) {
    float x, y, w, h;
    SDL_Rect box = SpriteBox(*s, x, y, w, h);
    // Our turned copies are clear beyond what the picture's visible pixels reach.
    const Picture* picture = ownTurns && s->angle != 0 && box.w > 0 ? TexturePicture(s->texture) : nullptr;
    if (picture && picture->reach >= 0 && picture->reach < 0.7f) {
      const SDL_FPoint half = ReachedHalf(picture->reach, w, h, Radians(s->angle));
      const int x0 = int(std::floor(x - half.x)) - 3, y0 = int(std::floor(y - half.y)) - 3;
      const SDL_Rect reached{x0, y0, int(std::ceil(x + half.x)) + 3 - x0,
                             int(std::ceil(y + half.y)) + 3 - y0};
      SDL_IntersectRect(&box, &reached, &box);
    }
    boxes_.push_back(box);
  }
  // From the front back to the first picture that covers the screen: what lies behind that one is
  // not drawn, so its pictures need not even be decoded to look at.
  for (size_t i = sprites_.size(); i-- > 0 && !covered_;) {
    const Sprite& s = *sprites_[i];
    Picture* picture = TexturePicture(s.texture);
    if (s.angle == 0 && Byte(s.a) == 255 && boxes_[i].w > 0 && picture && Opaque(*picture)) {
      opaque_.push_back(i);
      if (Contains(boxes_[i], screen)) {
        first_ = i;
        covered_ = true;
      }
    }
  }
  // A covering picture copied as it is replaces every pixel; drawn tinted, it is blended over what
  // the last frame left (its edge pixels are not quite opaque).
  const Sprite* cover = covered_ ? sprites_[first_] : nullptr;
  historic_ = cover && (Byte(cover->r) != 255 || Byte(cover->g) != 255 || Byte(cover->b) != 255);
  front_ =
      size_t(std::find_if(sprites_.begin(), sprites_.end(), [](const Sprite* s) { return s->priority < 2; }) -
             sprites_.begin());
  systems_.clear();
  if (first_ <= front_) {
    for (const auto& [handle, system] : TheScene().systems) {
      if (system.shown && !system.particles.empty()) systems_.emplace_back(handle, &system);
    }
    std::sort(systems_.begin(), systems_.end());
  }
}

// Where sorted sprite `index` may touch the screen: a turned one's pixels may reach a little past
// its bounding box.
SDL_Rect SceneRenderer::DrawnBox(size_t index) const {
  SDL_Rect box = boxes_[index];
  if (box.w > 0 && sprites_[index]->angle != 0) box = {box.x - 3, box.y - 3, box.w + 6, box.h + 6};
  return box;
}

// The things this frame draws, each with the digest of everything it is drawn with; the last
// frame's list is kept to compare.
void SceneRenderer::ListDrawn() {
  lastDrawn_.swap(drawn_);
  drawn_.clear();
  constexpr uint64_t kSprite = 1ull << 62, kSystem = 2ull << 62, kPrint = 3ull << 62;
  drawnBoxes_.assign(sprites_.size(), SDL_Rect{0, 0, 0, 0});
  for (size_t i = first_; i < sprites_.size(); ++i) {
    const Sprite& s = *sprites_[i];
    const uint64_t colour = uint64_t(Byte(s.r)) | uint64_t(Byte(s.g)) << 8 | uint64_t(Byte(s.b)) << 16 |
                            uint64_t(Byte(s.a)) << 24;
    // A sprite turned by a copy of ours draws that copy, laid over at a whole pixel; the copy is
    // clear outside the sprite's box.
    if (const Scaled* turned = TurnedCopy(i, drawnBoxes_[i])) {
      const SDL_Rect box = DrawnBox(i);
      SDL_IntersectRect(&drawnBoxes_[i], &box, &drawnBoxes_[i]);
      const uint64_t d = Mix(Mix(Mix(Mix(0, uint64_t(kTurned)), turned->made), uint64_t(s.priority)), colour);
      drawn_.push_back({kSprite | uint64_t(s.order), d, drawnBoxes_[i], false});
      continue;
    }
    const Picture* picture = TexturePicture(s.texture);
    float x = 0, y = 0, w = 0, h = 0;
    SpriteBox(s, x, y, w, h);
    uint64_t d = Mix(Mix(Mix(Mix(Mix(0, picture ? picture->serial : 0), x), y), w), h);
    d = Mix(Mix(Mix(d, s.angle), uint64_t(s.scale.x < 0) | uint64_t(s.scale.y < 0) << 1),
            uint64_t(s.priority));
    d = Mix(d, colour);
    drawnBoxes_[i] = DrawnBox(i);
    const bool whole = s.angle != 0 || w > float(kMaxScaledSide) || h > float(kMaxScaledSide);
    drawn_.push_back({kSprite | uint64_t(s.order), d, drawnBoxes_[i], whole});
  }
  systemBoxes_.clear();
  quads_.clear();
  systemQuads_.assign(1, 0);
  const float perspective = Perspective();
  for (const auto& [handle, system] : systems_) {
    uint64_t d = Mix(Mix(0, uint64_t(system->mode)), system->picture ? system->picture->serial : 0);
    SDL_Rect box{0, 0, 0, 0};
    bool whole = false;
    ParticleQuad q;
    for (const Particle& p : system->particles) {
      if (!QuadOf(*system, p, perspective, q)) continue;
      box = Union(box, q.to);
      whole = whole || q.to.w > kMaxScaledSide || q.to.h > kMaxScaledSide;
      d = Mix(Mix(d, uint64_t(uint32_t(q.to.x)) | uint64_t(uint32_t(q.to.y)) << 32),
              uint64_t(uint32_t(q.to.w)) | uint64_t(uint32_t(q.to.h)) << 32);
      d = Mix(d, uint64_t(q.r) | uint64_t(q.g) << 8 | uint64_t(q.b) << 16 | uint64_t(q.a) << 24);
      quads_.push_back(q);
    }
    systemQuads_.push_back(quads_.size());
    systemBoxes_.push_back(box);
    drawn_.push_back({kSystem | uint64_t(uint32_t(handle)), d, box, whole});
  }
  printBoxes_.clear();
  const auto& prints = TheScene().prints;
  for (size_t i = 0; i < prints.size(); ++i) {
    const Print& print = prints[i];
    auto it = TheScene().fonts.find(print.font);
    SDL_Rect box{0, 0, 0, 0};
    uint64_t d = 0;
    if (it != TheScene().fonts.end() && it->second.picture && it->second.picture->surface) {
      d = Mix(Mix(d, it->second.picture->serial), uint64_t(Byte(print.r)) | uint64_t(Byte(print.g)) << 8 |
                                                      uint64_t(Byte(print.b)) << 16 |
                                                      uint64_t(Byte(print.a)) << 24);
      ForEachGlyph(print, it->second, [&](const SDL_Rect& src, const SDL_Rect& to) {
        box = Union(box, to);
        d = Mix(Mix(d, uint64_t(uint32_t(src.x)) | uint64_t(uint32_t(src.y)) << 16 |
                           uint64_t(uint32_t(src.w)) << 32 | uint64_t(uint32_t(src.h)) << 48),
                uint64_t(uint32_t(to.x)) | uint64_t(uint32_t(to.y)) << 16 | uint64_t(uint32_t(to.w)) << 32 |
                    uint64_t(uint32_t(to.h)) << 48);
      });
    }
    printBoxes_.push_back(box);
    drawn_.push_back({kPrint | i, d, box, true});
  }
  std::sort(drawn_.begin(), drawn_.end());
}

// The boxes of the things drawn differently now than last frame, made into a few rectangles, each
// holding whole every thing that must be drawn whole that it touches. False when more than about
// half of the screen changed: the picture is then drawn whole.
bool SceneRenderer::FindChanges() {
  constexpr size_t kMostBoxes = 64;
  const SDL_Rect screen{0, 0, canvas_->w, canvas_->h};
  auto add = [&](const SDL_Rect& box) {
    SDL_Rect on;
    if (SDL_IntersectRect(&box, &screen, &on)) changed_.push_back(on);
  };
  auto a = lastDrawn_.begin(), b = drawn_.begin();
  while (a != lastDrawn_.end() || b != drawn_.end()) {
    if (b == drawn_.end() || (a != lastDrawn_.end() && *a < *b)) {
      add((a++)->box);
    } else if (a == lastDrawn_.end() || *b < *a) {
      add((b++)->box);
    } else {
      ++a;
      ++b;
    }
  }
  if (changed_.size() > kMostBoxes) return false;
  MergeBoxes(changed_);
  for (bool grown = true; grown;) {
    grown = false;
    for (const Drawn& thing : drawn_) {
      if (!thing.whole) continue;
      SDL_Rect box;
      if (!SDL_IntersectRect(&thing.box, &screen, &box)) continue;
      for (SDL_Rect& r : changed_) {
        SDL_Rect both;
        if (SDL_IntersectRect(&r, &box, &both) && !Contains(r, box)) {
          r = Union(r, box);
          grown = true;
        }
      }
    }
    if (grown) MergeBoxes(changed_);
  }
  int64_t area = 0;
  for (const SDL_Rect& r : changed_) area += Area(r);
  return area * 2 <= Area(screen);
}

// Draws the laid-out frame within `clip`: what the frame draws there, and nothing outside it.
void SceneRenderer::Paint(const SDL_Rect& clip) {
  clip_ = clip;
  SDL_SetClipRect(canvas_, &clip_);
  if (!covered_) SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
  auto sprite = [&](size_t i) {
    if (SDL_HasIntersection(&drawnBoxes_[i], &clip_) && !Hidden(i, boxes_[i])) BlitSprite(*sprites_[i]);
  };
  for (size_t i = first_; i < front_; ++i) sprite(i);
  for (size_t k = 0; k < systems_.size(); ++k) {
    if (SDL_HasIntersection(&systemBoxes_[k], &clip_)) BlitSystem(k);
  }
  for (size_t i = std::max(first_, front_); i < sprites_.size(); ++i) sprite(i);
  const auto& prints = TheScene().prints;
  for (size_t i = 0; i < prints.size(); ++i) {
    if (SDL_HasIntersection(&printBoxes_[i], &clip_)) BlitPrint(prints[i]);
  }
  SDL_SetClipRect(canvas_, nullptr);
}

bool SceneRenderer::Hidden(size_t index, const SDL_Rect& box) const {
  if (box.w <= 0 || box.h <= 0) return true;
  for (size_t j : opaque_) {
    if (j > index && Contains(boxes_[j], box)) return true;
  }
  return false;
}

void SceneRenderer::BlitSprite(const Sprite& s) {
  Picture* picture = TexturePicture(s.texture);
  if (!picture || !PictureSurface(*picture)) return;
  float x, y, w, h;
  SpriteBox(s, x, y, w, h);
  const int flip = (s.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const uint8_t r = Byte(s.r), g = Byte(s.g), b = Byte(s.b), a = Byte(s.a);
  const bool own = BlendableCanvas(canvas_);
  if (s.angle != 0) {
    if (const Scaled* turned = own ? TurnedPicture(*picture, s.angle, w, h, flip, x, y) : nullptr) {
      const SDL_Rect at = TurnedPlace(*turned->surface, x, y);
      LayOver(turned->surface, canvas_, at.x, at.y, r, g, b, a);
      return;
    }
    OpenCanvasRenderer();
    if (SDL_Texture* texture = TextureOf(picture)) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      DrawTurned(texture, s, x, y, w, h);
      SDL_RenderFlush(renderer_);
      SDL_SetClipRect(canvas_, &clip_);  // the renderer sets its own
    }
    return;
  }
  SDL_Rect to = PixelBox(x - w / 2, y - h / 2, w, h);
  // An opaque picture is copied, not blended; others are laid over from a premultiplied copy.
  const bool opaque = Opaque(*picture);
  if (own) {
    if (SDL_Surface* ready =
            ScaledPicture(*picture, to.w, to.h, flip | (opaque ? 0 : kPremultiplied), flip != 0)) {
      if (opaque && a == 255 && r == 255 && g == 255 && b == 255) {
        CopyPicture(ready, canvas_, to.x, to.y);
      } else {
        LayOver(ready, canvas_, to.x, to.y, r, g, b, a);
      }
      return;
    }
  }
  SDL_Surface* scaled = own ? nullptr : ScaledPicture(*picture, to.w, to.h, flip, flip != 0);
  SDL_Surface* from = scaled ? scaled : picture->surface;
  Modulate(from, r, g, b, a, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (scaled) {
    SDL_BlitSurface(from, nullptr, canvas_, &to);
  } else {
    SDL_BlitScaled(from, nullptr, canvas_, &to);
  }
}

// The sorted sprite's turned copy (its place on the canvas in `at`), looked up or made in the
// order and in the frames that drawing the whole picture would: its pixels are those of the frame
// it was made in, so that a picture drawn in part is the whole one's. Null when the sprite is not
// turned, would not be drawn, or is drawn by SDL's renderer.
const SceneRenderer::Scaled* SceneRenderer::TurnedCopy(size_t index, SDL_Rect& at) {
  const Sprite& s = *sprites_[index];
  if (s.angle == 0 || !BlendableCanvas(canvas_)) return nullptr;
  const SDL_Rect screen{0, 0, canvas_->w, canvas_->h}, box = DrawnBox(index);
  if (!SDL_HasIntersection(&box, &screen) || Hidden(index, boxes_[index])) return nullptr;
  Picture* picture = TexturePicture(s.texture);
  if (!picture || !PictureSurface(*picture)) return nullptr;
  float x, y, w, h;
  SpriteBox(s, x, y, w, h);
  const int flip = (s.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  const Scaled* turned = TurnedPicture(*picture, s.angle, w, h, flip, x, y);
  if (turned) at = TurnedPlace(*turned->surface, x, y);
  return turned;
}

// The picture turned by `degrees` (to the nearest quarter degree) and drawn w x h, premultiplied,
// in a surface as large as its bounding box, centred on (x, y); kept while that turn and size are
// drawn. Only the part the canvas shows is made, the rest when it comes into view.
SceneRenderer::Scaled* SceneRenderer::TurnedPicture(Picture& picture, float degrees, float w, float h,
                                                    int flip, float x, float y) {
  SDL_Surface* source = picture.surface;
  if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || w < 1 || h < 1 || w > kMaxScaledSide ||
      h > kMaxScaledSide)
    return nullptr;
  const int quarter = int(std::lround(double(degrees) * 4)) % 1440;
  const int turn = quarter < 0 ? quarter + 1440 : quarter;
  // A turned copy per turn and size; as a picture turns, its copies that were not drawn this time
  // go, so that a turning picture does not leave one behind for every angle.
  Scaled& entry = scaled_[{picture.serial, int(w), int(h), kTurned | flip | (turn + 1) << 4}];
  entry.used = draws_;
  if (!entry.surface && !NewTurned(entry, picture.serial, turn, w, h)) return nullptr;
  const SDL_Rect at = TurnedPlace(*entry.surface, x, y);
  const SDL_Rect whole{0, 0, entry.surface->w, entry.surface->h},
      canvas{-at.x, -at.y, canvas_->w, canvas_->h};
  SDL_Rect shown;
  if (SDL_IntersectRect(&whole, &canvas, &shown) && !Contains(entry.done, shown)) {
    entry.done = Union(entry.done, shown);
    MakeTurned(entry, *source, Reach(picture), turn, flip, entry.done);
  }
  return &entry;
}

// A new turned copy, w x h turned by `turn` quarter degrees, of the picture `serial`, nothing of it
// made yet; false when there is no memory for it.
bool SceneRenderer::NewTurned(Scaled& entry, uint64_t serial, int turn, float w, float h) {
  // The new copy takes the pixels of an old one: the memory is then neither mapped and cleared
  // again nor given back on every turn.
  std::unique_ptr<uint32_t[]> pixels;
  size_t capacity = 0;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    Scaled& other = it->second;
    if (it->first.picture != serial || !(it->first.flip & kTurned) || other.used >= draws_ ||
        !other.surface) {
      ++it;
      continue;
    }
    SDL_FreeSurface(other.surface);
    if (other.capacity > capacity) {
      pixels = std::move(other.pixels);
      capacity = other.capacity;
    }
    it = scaled_.erase(it);
  }
  const float rad = Radians(float(turn) / 4), c = std::cos(rad), sn = std::sin(rad);
  const int bw = int(std::ceil(w * std::fabs(c) + h * std::fabs(sn))) + 1;
  const int bh = int(std::ceil(w * std::fabs(sn) + h * std::fabs(c))) + 1;
  const size_t need = size_t(bw) * size_t(bh);
  if (capacity < need) {
    pixels.reset();
    capacity = need + need / 8;  // room for the next few sizes as the picture grows
    pixels.reset(new (std::nothrow) uint32_t[capacity]);
    if (!pixels) return false;
  }
  entry.surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), bw, bh, 32, bw * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!entry.surface) return false;
  entry.pixels = std::move(pixels);
  entry.capacity = capacity;
  entry.made = ++made_;
  entry.madeW = w;
  entry.madeH = h;
  entry.done = {0, 0, 0, 0};
  return true;
}

// Makes `part` of a turned copy, from the size it was made for. Each pixel of the box takes the
// picture's pixel under it: the screen turn undone (counter-clockwise in the world is clockwise on
// the screen, y down), then the flips. Along a row u and v only grow or only shrink, so the pixels
// inside the picture form one run, found by halving. Places farther from the centre than the
// picture's visible pixels reach (`reach`, see Reach) are clear and not looked up.
void SceneRenderer::MakeTurned(Scaled& copy, const SDL_Surface& picture, float reach, int turn, int flip,
                               const SDL_Rect& part) {
  const SDL_Surface* source = &picture;
  const float w = copy.madeW, h = copy.madeH;
  const float rad = Radians(float(turn) / 4), c = std::cos(rad), sn = std::sin(rad);
  const int bw = copy.surface->w, bh = copy.surface->h;
  for (int py = part.y; py < part.y + part.h; ++py) {
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy.surface->pixels) + py * copy.surface->pitch);
    const float Y = float(py) + 0.5f - float(bh) / 2;
    auto place = [&](int px, float& u, float& v) {
      const float X = float(px) + 0.5f - float(bw) / 2;
      u = (X * c - Y * sn) / w + 0.5f;
      v = (X * sn + Y * c) / h + 0.5f;
      if (flip & SDL_FLIP_HORIZONTAL) u = 1 - u;
      if (flip & SDL_FLIP_VERTICAL) v = 1 - v;
    };
    // Where along the row u or v crosses the bound: u and v are linear in the place, so the
    // line's own crossing is where to start looking for the first place of the other side.
    auto crossing = [&](int bound) {
      const bool alongU = bound < 2;
      double a = alongU ? double(c) / w : double(sn) / h;
      double b = alongU ? 0.5 - double(Y) * sn / w : 0.5 + double(Y) * c / h;
      if (flip & (alongU ? SDL_FLIP_HORIZONTAL : SDL_FLIP_VERTICAL)) {
        a = -a;
        b = 1 - b;
      }
      const double px = std::fabs(a) < 1e-9 ? 0 : (bound % 2 - b) / a - 0.5 + double(bw) / 2;
      // A crossing outside the row leaves the whole row on one side.
      return px <= 0 || px >= bw ? bw : int(std::ceil(px));
    };
    int from = 0, to = bw;
    for (int bound = 0; bound < 4 && from < to; ++bound) {
      auto inside = [&](int px) {
        float u, v;
        place(px, u, v);
        const float t = bound < 2 ? u : v;
        return bound % 2 == 0 ? t >= 0 : t < 1;
      };
      const int change = FirstChange(bw, crossing(bound), inside);
      if (inside(0)) {
        to = std::min(to, change);
      } else {
        from = std::max(from, change);
      }
    }
    // The places within reach: (u - 1/2)^2 + (v - 1/2)^2 <= reach^2 is a quadratic in X along the
    // row, solved with a pixel and a half to spare.
    const double a1 = double(c) / w, b1 = -double(Y) * sn / w, a2 = double(sn) / h, b2 = double(Y) * c / h;
    const double far = double(reach) + 1.5 / std::min(w, h), A = a1 * a1 + a2 * a2, B = a1 * b1 + a2 * b2;
    const double disc = B * B - A * (b1 * b1 + b2 * b2 - far * far);
    if (disc < 0) {
      to = from;
    } else {
      const double r = std::sqrt(disc), mid = double(bw) / 2 - 0.5;
      from = std::max(from, int(std::clamp(std::floor((-B - r) / A + mid), -1.0, double(bw))));
      to = std::min(to, int(std::clamp(std::ceil((-B + r) / A + mid), -1.0, double(bw))) + 1);
    }
    const int x0 = part.x, x1 = part.x + part.w, lo = std::max(from, x0), hi = std::min(to, x1);
    if (lo >= hi) {
      std::fill(out + x0, out + x1, 0u);
      continue;
    }
    std::fill(out + x0, out + lo, 0u);
    auto pixel = [&](float u, float v) -> uint32_t {
      if (u < 0 || u >= 1 || v < 0 || v >= 1) return 0;
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                          int(v * float(source->h)) * source->pitch);
      return PremultipliedPixel(row[int(u * float(source->w))]);
    };
    int px = lo;
#if defined(TW_AVX2_TURN)
    if (CpuHasAvx2()) px = TurnRow8({Y, c, sn, w, h, float(bw) / 2, flip, source}, out, px, hi);
#endif
#if defined(__SSE2__)
    // Four places at a time, by the same operations in the same order as one at a time.
    const __m128 half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1), centre = _mm_set1_ps(float(bw) / 2);
    const __m128 vc = _mm_set1_ps(c), vsn = _mm_set1_ps(sn), ysn = _mm_set1_ps(Y * sn),
                 yc = _mm_set1_ps(Y * c);
    const __m128 vw = _mm_set1_ps(w), vh = _mm_set1_ps(h);
    for (; px + 4 <= hi; px += 4) {
      const __m128 X =
          _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(px, px + 1, px + 2, px + 3)), half), centre);
      __m128 u = _mm_add_ps(_mm_div_ps(_mm_sub_ps(_mm_mul_ps(X, vc), ysn), vw), half);
      __m128 v = _mm_add_ps(_mm_div_ps(_mm_add_ps(_mm_mul_ps(X, vsn), yc), vh), half);
      if (flip & SDL_FLIP_HORIZONTAL) u = _mm_sub_ps(one, u);
      if (flip & SDL_FLIP_VERTICAL) v = _mm_sub_ps(one, v);
      alignas(16) float us[4], vs[4];
      _mm_store_ps(us, u);
      _mm_store_ps(vs, v);
      for (int k = 0; k < 4; ++k) out[px + k] = pixel(us[k], vs[k]);
    }
#endif
    for (; px < hi; ++px) {
      float u, v;
      place(px, u, v);
      out[px] = pixel(u, v);
    }
    std::fill(out + hi, out + x1, 0u);
  }
}

// The picture at w x h pixels, flipped as asked: the picture itself at its own size, else a copy
// kept while that size is drawn. A size asked for the first time (as while a picture grows) is
// made in a scratch surface and kept only when asked for again; it looks the same either way.
// With kPremultiplied in `flip` the copy's colours are multiplied by its alpha (for our blends).
// With `now` it is kept from the first time. Null only for a size too large to make.
SDL_Surface* SceneRenderer::ScaledPicture(Picture& picture, int w, int h, int flip, bool now) {
  SDL_Surface* source = picture.surface;
  if (!source || w <= 0 || h <= 0) return nullptr;
  if (w == source->w && h == source->h && flip == 0 && source->format->format == SDL_PIXELFORMAT_ARGB8888)
    return source;
  if (w > kMaxScaledSide || h > kMaxScaledSide) return nullptr;
  Scaled& entry = scaled_[{picture.serial, w, h, flip}];
  const bool seen = entry.used != 0;
  entry.used = draws_;
  if (entry.surface) return entry.surface;
  SDL_Surface* into = nullptr;
  if (seen || now) {
    into = entry.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  } else {
    if (scratch_ && (scratch_->w != w || scratch_->h != h)) {
      SDL_FreeSurface(scratch_);
      scratch_ = nullptr;
    }
    if (!scratch_) scratch_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    into = scratch_;
  }
  if (!into) return nullptr;
  Modulate(source, 255, 255, 255, 255, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(source, nullptr, into, nullptr);
  Flip(into, flip);
  if (flip & kPremultiplied) Premultiply(into);
  return into;
}

// Copies unused for a second are let go every second; when pictures let go of their pixels to make
// room for others (a new screen's), every copy this frame did not use goes at once.
void SceneRenderer::ForgetScaledInTime() {
  const uint64_t released = PicturesReleasedForRoom();
  if (released != releasedForRoom_) {
    releasedForRoom_ = released;
    ForgetUnusedScaled(0);
  } else if (draws_ % kScaledKeepDraws == 0) {
    ForgetUnusedScaled(kScaledKeepDraws);
  }
}

void SceneRenderer::ForgetUnusedScaled(int64_t keepDraws) {
  std::erase_if(scaled_, [this, keepDraws](auto& entry) {
    if (entry.second.used >= draws_ - keepDraws) return false;
    if (entry.second.surface) SDL_FreeSurface(entry.second.surface);
    return true;
  });
}

// Light adds up to the same pixels in any order (what a particle adds depends on it alone, and a
// sum that reaches full stays full), so where many lit particles cover the clip over and over (the
// intro's spiral) they are drawn band by band down it: the rows being lit stay in the cache. False,
// having drawn nothing, when a particle has no copy of ours to add from.
template <class ScaledFor>
bool SceneRenderer::LightInBands(size_t first, size_t last, ScaledFor&& scaledFor) {
  constexpr int kBand = 128;        // rows of the canvas lit at a time
  constexpr int64_t kOverlaps = 4;  // times the lights cover the clip before bands pay
  lights_.clear();
  int64_t lit = 0;
  for (size_t n = first; n < last; ++n) {
    const bool inside = SDL_HasIntersection(&quads_[n].to, &clip_);
    SDL_Surface* scaled = inside ? scaledFor(quads_[n].to) : nullptr;
    if (inside && !scaled) return false;
    if (inside) lit += Area(quads_[n].to);
    lights_.push_back(scaled);
  }
  const SDL_Rect clip = clip_;
  const int rows = lit > kOverlaps * Area(clip) ? kBand : std::max(clip.h, 1);
  for (int y = clip.y; y < clip.y + clip.h; y += rows) {
    const SDL_Rect band{clip.x, y, clip.w, std::min(rows, clip.y + clip.h - y)};
    SDL_SetClipRect(canvas_, &band);
    for (size_t n = first; n < last; ++n) {
      const ParticleQuad& q = quads_[n];
      if (lights_[n - first] && q.to.y < band.y + band.h && q.to.y + q.to.h > band.y)
        AddLight(lights_[n - first], canvas_, q.to.x, q.to.y, q.r, q.g, q.b);
    }
  }
  SDL_SetClipRect(canvas_, &clip_);
  return true;
}

// Particles as small blits of their picture scaled once per size, lit (added) or blended.
void SceneRenderer::BlitSystem(size_t index) {
  const ParticleSystem& system = *systems_[index].second;
  Picture& picture = system.picture && PictureSurface(*system.picture) ? *system.picture : white_;
  if (!picture.surface) return;
  const bool additive = ParticleBlend(system.mode) == SDL_BLENDMODE_ADD;
  const SDL_BlendMode blend = ParticleBlend(system.mode);
  const bool ownBlend = BlendableCanvas(canvas_);
  const int variant = ownBlend ? kPremultiplied : 0;
  constexpr int kSizes = 257;
  SDL_Surface* bySize[kSizes] = {};
  auto scaledFor = [&](const SDL_Rect& to) {
    SDL_Surface* scaled = to.w < kSizes ? bySize[to.w] : nullptr;
    if (!scaled) {
      scaled = ScaledPicture(picture, to.w, to.h, variant, true);
      if (to.w < kSizes) bySize[to.w] = scaled;
    }
    return scaled;
  };
  const size_t first = systemQuads_[index], last = systemQuads_[index + 1];
  if (ownBlend && additive && LightInBands(first, last, scaledFor)) return;
  for (size_t n = first; n < last; ++n) {
    const ParticleQuad& q = quads_[n];
    if (!SDL_HasIntersection(&q.to, &clip_)) continue;
    SDL_Rect to = q.to;
    SDL_Surface* scaled = scaledFor(to);
    if (ownBlend && scaled) {
      if (additive) {
        AddLight(scaled, canvas_, to.x, to.y, q.r, q.g, q.b);
      } else {
        LayOver(scaled, canvas_, to.x, to.y, q.r, q.g, q.b, q.a);
      }
      continue;
    }
    SDL_Surface* from = scaled ? scaled : picture.surface;
    Modulate(from, q.r, q.g, q.b, q.a, blend);
    if (scaled) {
      SDL_BlitSurface(from, nullptr, canvas_, &to);
    } else {
      SDL_BlitScaled(from, nullptr, canvas_, &to);
    }
  }
}

void SceneRenderer::BlitPrint(const Print& print) {
  auto it = TheScene().fonts.find(print.font);
  if (it == TheScene().fonts.end() || !it->second.picture || !it->second.picture->surface) return;
  SDL_Surface* atlas = it->second.picture->surface;
  Modulate(atlas, Byte(print.r), Byte(print.g), Byte(print.b), Byte(print.a), SDL_BLENDMODE_BLEND);
  ForEachGlyph(print, it->second,
               [&](const SDL_Rect& src, SDL_Rect to) { SDL_BlitScaled(atlas, &src, canvas_, &to); });
}

void iSpriteRender(THandle sprite, int32_t) {
  if (Backend* b = ActiveBackend()) b->RenderNow(sprite);
}

bool EngineScreenshot(const std::string& pngFile) {
  Backend* b = ActiveBackend();
  return b && b->Screenshot(pngFile);
}
