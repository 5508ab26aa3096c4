#include "engine/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/Blend.h"
#include "engine/EngineDebug.h"
#include "engine/FontFile.h"

namespace {

int g_liveGeneration = 0;
int g_lastGeneration = 0;

// A particle of scale 1 is this many units of particle space across.
constexpr float kParticleSize = 0.18f;
constexpr float kNearest = 0.1f;  // particles closer to the camera than this are not drawn

uint8_t Byte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Particle modes 1 and 4 glow (additive); the others blend by alpha.
SDL_BlendMode ParticleBlend(int32_t mode) {
  return mode == 1 || mode == 4 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Projection scale of the camera at the given depth: at depth 10 with a 45 degree field of view
// one unit of particle space is 16 / 5.5 world units; at depth d it is this / d.
float Perspective() {
  const float fov = TheScene().fov * 3.14159265f / 180.0f;
  return 10.0f * kParticleToWorld * std::tan(22.5f * 3.14159265f / 180.0f) / std::tan(fov / 2);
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
    SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
    if (sprite) BlitSprite(*sprite);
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
  float rad = s.angle * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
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
      SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
    pen += g.advance * ux + print.spacing * print.scale.x;
  }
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
  float rad = s.angle * 3.14159265f / 180.0f, c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  float bw = w * c + h * sn, bh = w * sn + h * c;
  return {int(std::floor(x - bw / 2)) - 1, int(std::floor(y - bh / 2)) - 1, int(bw) + 3, int(bh) + 3};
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
    if (scaled.surface) bytes += size_t(scaled.surface->pitch) * size_t(scaled.surface->h);
  }
  return bytes;
}

// A sprite that a fully opaque, unturned, unfaded picture in front of it covers is not drawn; a
// picture that covers the whole screen hides everything behind it, the clear to black included.
void SceneRenderer::DrawOnCanvas() {
  ++draws_;
  SortSprites();
  boxes_.clear();
  opaque_.clear();
  size_t first = 0;
  bool covered = false;
  const SDL_Rect screen{0, 0, kScreenW, kScreenH};
  for (const Sprite* s : sprites_) {
    float x, y, w, h;
    boxes_.push_back(SpriteBox(*s, x, y, w, h));
  }
  // From the front back to the first picture that covers the screen: what lies behind that one is
  // not drawn, so its pictures need not even be decoded to look at.
  for (size_t i = sprites_.size(); i-- > 0 && !covered;) {
    const Sprite& s = *sprites_[i];
    Picture* picture = TexturePicture(s.texture);
    if (s.angle == 0 && Byte(s.a) == 255 && boxes_[i].w > 0 && picture && Opaque(*picture)) {
      opaque_.push_back(i);
      if (Contains(boxes_[i], screen)) {
        first = i;
        covered = true;
      }
    }
  }
  if (!covered) SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
  const size_t front =
      size_t(std::find_if(sprites_.begin(), sprites_.end(), [](const Sprite* s) { return s->priority < 2; }) -
             sprites_.begin());
  for (size_t i = first; i < front; ++i) {
    if (!Hidden(i, boxes_[i])) BlitSprite(*sprites_[i]);
  }
  if (first <= front) {
    systems_.clear();
    for (const auto& [handle, system] : TheScene().systems) {
      if (system.shown && !system.particles.empty()) systems_.emplace_back(handle, &system);
    }
    std::sort(systems_.begin(), systems_.end());
    for (const auto& entry : systems_) BlitSystem(*entry.second);
  }
  for (size_t i = std::max(first, front); i < sprites_.size(); ++i) {
    if (!Hidden(i, boxes_[i])) BlitSprite(*sprites_[i]);
  }
  for (const Print& print : TheScene().prints) BlitPrint(print);
  if (draws_ % kScaledKeepDraws == 0) ForgetUnusedScaled();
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
    if (SDL_Surface* turned = own ? TurnedPicture(*picture, s.angle, w, h, flip) : nullptr) {
      LayOver(turned, canvas_, int(std::floor(x - float(turned->w) / 2)),
              int(std::floor(y - float(turned->h) / 2)), r, g, b, a);
      return;
    }
    OpenCanvasRenderer();
    if (SDL_Texture* texture = TextureOf(picture)) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      DrawTurned(texture, s, x, y, w, h);
      SDL_RenderFlush(renderer_);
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

// The picture turned by `degrees` (to the nearest quarter degree) and drawn w x h, premultiplied,
// in a surface as large as its bounding box; kept while that turn and size are drawn.
SDL_Surface* SceneRenderer::TurnedPicture(Picture& picture, float degrees, float w, float h, int flip) {
  SDL_Surface* source = picture.surface;
  if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || w < 1 || h < 1 || w > kMaxScaledSide ||
      h > kMaxScaledSide)
    return nullptr;
  const int quarter = int(std::lround(double(degrees) * 4)) % 1440;
  const int turn = quarter < 0 ? quarter + 1440 : quarter;
  // A turned copy per turn and size; as a picture turns, its copies that were not drawn this time
  // go, so that a turning picture does not leave one behind for every angle.
  Scaled& entry = scaled_[{picture.serial, int(w), int(h), kTurned | flip | (turn + 1) << 4}];
  const bool made = entry.surface != nullptr;
  entry.used = draws_;
  if (made) return entry.surface;
  std::erase_if(scaled_, [&](auto& other) {
    const bool stale = other.first.picture == picture.serial && (other.first.flip & kTurned) &&
                       other.second.used < draws_ && other.second.surface;
    if (stale) SDL_FreeSurface(other.second.surface);
    return stale;
  });
  const float rad = float(turn) / 4 * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
  const int bw = int(std::ceil(w * std::fabs(c) + h * std::fabs(sn))) + 1;
  const int bh = int(std::ceil(w * std::fabs(sn) + h * std::fabs(c))) + 1;
  if (!entry.surface) entry.surface = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!entry.surface) return nullptr;
  // Each pixel of the box takes the picture's pixel under it: the screen turn undone (counter-
  // clockwise in the world is clockwise on the screen, y down), then the flips.
  for (int py = 0; py < bh; ++py) {
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(entry.surface->pixels) + py * entry.surface->pitch);
    const float Y = float(py) + 0.5f - float(bh) / 2;
    for (int px = 0; px < bw; ++px) {
      const float X = float(px) + 0.5f - float(bw) / 2;
      float u = (X * c - Y * sn) / w + 0.5f, v = (X * sn + Y * c) / h + 0.5f;
      if (flip & SDL_FLIP_HORIZONTAL) u = 1 - u;
      if (flip & SDL_FLIP_VERTICAL) v = 1 - v;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) {
        out[px] = 0;
        continue;
      }
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                          int(v * float(source->h)) * source->pitch);
      out[px] = PremultipliedPixel(row[int(u * float(source->w))]);
    }
  }
  return entry.surface;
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

void SceneRenderer::ForgetUnusedScaled() {
  std::erase_if(scaled_, [this](auto& entry) {
    if (entry.second.used >= draws_ - kScaledKeepDraws) return false;
    if (entry.second.surface) SDL_FreeSurface(entry.second.surface);
    return true;
  });
}

// Particles as small blits of their picture scaled once per size, lit (added) or blended.
void SceneRenderer::BlitSystem(const ParticleSystem& system) {
  Picture& picture = system.picture && PictureSurface(*system.picture) ? *system.picture : white_;
  if (!picture.surface) return;
  const Vector3& cam = TheScene().camera;
  const bool additive = ParticleBlend(system.mode) == SDL_BLENDMODE_ADD;
  const SDL_BlendMode blend = ParticleBlend(system.mode);
  const bool ownBlend = BlendableCanvas(canvas_);
  const float perspective = Perspective();
  const int variant = ownBlend ? kPremultiplied : 0;
  constexpr int kSizes = 257;
  SDL_Surface* bySize[kSizes] = {};
  for (const Particle& p : system.particles) {
    float depth = p.z - cam.z;
    if (depth < kNearest) continue;
    float f = perspective / depth;
    float t = p.life > 0 ? p.age / p.life : 1;
    float half = (p.size0 + (p.size1 - p.size0) * t) * kParticleSize * 0.5f * f * 25.0f;
    float cx = PixelX((p.x - cam.x) * f), cy = PixelY((p.y - cam.y) * f);
    SDL_Rect to = PixelBox(cx - half, cy - half, 2 * half, 2 * half);
    if (to.w <= 0 || to.x >= kScreenW || to.y >= kScreenH || to.x + to.w <= 0 || to.y + to.h <= 0) continue;
    float fade = (1 - t) * (1 - t);
    const Vector3 &c0 = system.colorFrom, &c1 = system.colorTo;
    float k = additive ? fade : 1;  // additive light fades by darkening; blended particles by alpha
    SDL_Surface* scaled = to.w < kSizes ? bySize[to.w] : nullptr;
    if (!scaled) {
      scaled = ScaledPicture(picture, to.w, to.h, variant, true);
      if (to.w < kSizes) bySize[to.w] = scaled;
    }
    const uint8_t r = Byte((c0.x + (c1.x - c0.x) * t) * k), g = Byte((c0.y + (c1.y - c0.y) * t) * k),
                  b = Byte((c0.z + (c1.z - c0.z) * t) * k), a = Byte(additive ? 1 : fade);
    if (ownBlend && scaled) {
      if (additive) {
        AddLight(scaled, canvas_, to.x, to.y, r, g, b);
      } else {
        LayOver(scaled, canvas_, to.x, to.y, r, g, b, a);
      }
      continue;
    }
    SDL_Surface* from = scaled ? scaled : picture.surface;
    Modulate(from, r, g, b, a, blend);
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
  const Font& font = it->second;
  SDL_Surface* atlas = font.picture->surface;
  Modulate(atlas, Byte(print.r), Byte(print.g), Byte(print.b), Byte(print.a), SDL_BLENDMODE_BLEND);
  const Vector3& cam = TheScene().camera;
  float ux = kFontWorldLineHeight / float(font.lineHeight) * print.scale.x;
  float uy = kFontWorldLineHeight / float(font.lineHeight) * print.scale.y;
  float pen = print.location.x - (font.cameraRelative ? cam.x * kParticleToWorld : 0);
  float baseline = print.location.y - (font.cameraRelative ? cam.y * kParticleToWorld : 0) - font.ascent * uy;
  for (const char* c = print.text; *c; ++c) {
    const Font::Glyph& g = font.glyphs[uint8_t(*c)];
    if (g.w && g.h) {
      SDL_Rect src{g.x, g.y, g.w, g.h};
      SDL_Rect to = PixelBox(PixelX(pen + g.bearingX * ux), PixelY(baseline + g.bearingY * uy), g.w * ux * 25,
                             g.h * uy * 25);
      if (to.w > 0 && to.h > 0) SDL_BlitScaled(atlas, &src, canvas_, &to);
    }
    pen += g.advance * ux + print.spacing * print.scale.x;
  }
}

void iSpriteRender(THandle sprite, int32_t) {
  if (Backend* b = ActiveBackend()) b->RenderNow(sprite);
}

bool EngineScreenshot(const std::string& pngFile) {
  Backend* b = ActiveBackend();
  return b && b->Screenshot(pngFile);
}
