// Draws the retained scene with an SDL renderer into the current 800 x 600 target. The window and
// the headless backend use this same code.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Scene.h"

constexpr int kScreenW = 800, kScreenH = 600;

// The generation of the renderer whose textures are alive (0: none).
int LiveRendererGeneration();

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to black and draws sprites (by priority, then creation) with the particles among
  // them, then prints.
  void Draw();
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  SDL_Texture* TextureOf(Picture* picture);
  void SortSprites();
  void DrawSprite(const Sprite& sprite);
  void DrawTurned(SDL_Texture* texture, const Sprite& s, float x, float y, float w, float h);
  void DrawParticles();
  void DrawSystem(const ParticleSystem& system);
  void DrawPrints();
  void DrawPrint(const Print& print);

  SDL_Renderer* renderer_;
  int generation_;
  std::vector<const Sprite*> sprites_;
  std::vector<std::pair<THandle, const ParticleSystem*>> systems_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// World units to pixels of the logical screen.
inline float PixelX(float x) {
  return (x + 16.0f) * 25.0f;
}
inline float PixelY(float y) {
  return (12.0f - y) * 25.0f;
}
// How far the camera's location moves sprites: a sprite at world w is where a particle at
// w * 5.5 / 16 on z = 0 is.
constexpr float kParticleToWorld = 16.0f / 5.5f;
