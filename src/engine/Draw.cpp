#include "engine/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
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
// one unit of particle space is 16 / 5.5 world units.
float Perspective(float depth) {
  const float fov = TheScene().fov * 3.14159265f / 180.0f;
  const float k = 10.0f * kParticleToWorld * std::tan(22.5f * 3.14159265f / 180.0f) / std::tan(fov / 2);
  return k / depth;
}

}  // namespace

int LiveRendererGeneration() {
  return g_liveGeneration;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), generation_(++g_lastGeneration) {
  g_liveGeneration = generation_;
  sprites_.reserve(1024);
  systems_.reserve(64);
}

SceneRenderer::~SceneRenderer() {
  if (g_liveGeneration == generation_) g_liveGeneration = 0;
}

SDL_Texture* SceneRenderer::TextureOf(Picture* picture) {
  if (!picture || !picture->surface) return nullptr;
  if (picture->gpu && picture->gpuGeneration == generation_) return picture->gpu;
  picture->gpu = SDL_CreateTextureFromSurface(renderer_, picture->surface);
  picture->gpuGeneration = generation_;
  if (picture->gpu) SDL_SetTextureScaleMode(picture->gpu, SDL_ScaleModeLinear);
  return picture->gpu;
}

// Particles lie in front of the back layer (backgrounds, diamonds: priority 2 and above) and behind
// the pictures and dialogs of priority 1 and the figures and platforms of priority 0.
void SceneRenderer::Draw() {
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
  for (const Particle& p : system.particles) {
    float depth = p.z - cam.z;
    if (depth < kNearest) continue;
    float f = Perspective(depth);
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

void iSpriteRender(THandle, int32_t) {
  if (Backend* b = ActiveBackend()) b->RenderNow();
}

bool EngineScreenshot(const std::string& pngFile) {
  Backend* b = ActiveBackend();
  return b && b->Screenshot(pngFile);
}
