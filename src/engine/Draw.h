// Draws the retained scene into the current 800 x 600 picture. The window and the headless backend
// use this same code, in one of two ways: through an SDL renderer (a GPU), or on the CPU straight
// into a surface (no GPU, and every screenshot).
#pragma once

#include <SDL.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Scene.h"

constexpr int kScreenW = 800, kScreenH = 600;

// The generation of the renderer whose textures are alive (0: none).
int LiveRendererGeneration();

// One particle as drawn: its square on the screen and its colour.
struct ParticleQuad {
  SDL_Rect to;
  uint8_t r, g, b, a;
};

class SceneRenderer {
 public:
  // Draws through `renderer`. With `releaseSurfaces`, a picture's surface is freed once its texture
  // is made, so that it is held once (only for a renderer that lives as long as the pictures).
  SceneRenderer(SDL_Renderer* renderer, bool releaseSurfaces);
  // Draws on the CPU into `canvas` (800 x 600, 32 bits per pixel): sprites are plain blits of
  // pictures scaled once to the size they are drawn at, particles small blits, and nothing is
  // drawn that an opaque picture in front covers.
  explicit SceneRenderer(SDL_Surface* canvas);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws sprites (by priority, then creation) with the particles among them, then prints, over
  // black.
  void Draw();
  // Draws only `sprite` (shown or not), over black; a handle that names no sprite leaves black.
  void DrawOnly(int32_t sprite);
  // Canvas mode: draws only what changed since the last picture drawn into this canvas and returns
  // the rectangles of the canvas that changed, none when nothing did. It draws the picture whole
  // (one rectangle, the canvas) after Invalidate, into a new canvas, when more than about half of it
  // changed, and while its pixels depend on the last picture's (a tinted picture covers the screen
  // and nothing clears what lies under it).
  const std::vector<SDL_Rect>& DrawChanges();
  // The next picture is drawn whole: the canvas's pixels were changed or lost elsewhere.
  void Invalidate() { whole_ = true; }
  // The surface drawn into (canvas mode); it may change (the window's surface after a resize).
  SDL_Surface* Canvas() const { return canvas_; }
  void SetCanvas(SDL_Surface* target);
  // Bytes held by the pictures scaled for drawing.
  size_t ScaledBytes() const;

 private:
  struct ScaledKey {
    uint64_t picture;
    int w, h, flip;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
      return size_t(k.picture * 0x9E3779B97F4A7C15ull ^ uint64_t(k.w) << 32 ^ uint64_t(k.h) << 8 ^ k.flip);
    }
  };
  struct Scaled {
    SDL_Surface* surface = nullptr;  // null until the size is asked for a second time
    int64_t used = 0;
    uint64_t made = 0;  // which making of the copy it is: a turned copy's pixels are those of then
    // A turned copy's own pixels (room for `capacity`), handed on to the picture's next turn; the
    // size it was made for, and the part of it made so far (what the canvas shows of it).
    std::unique_ptr<uint32_t[]> pixels;
    size_t capacity = 0;
    float madeW = 0, madeH = 0;
    SDL_Rect done{0, 0, 0, 0};
  };

  SDL_Texture* TextureOf(Picture* picture);
  void SortSprites();
  void DrawSprite(const Sprite& sprite);
  void DrawTurned(SDL_Texture* texture, const Sprite& s, float x, float y, float w, float h);
  void DrawParticles();
  void DrawSystem(const ParticleSystem& system);
  void DrawPrints();
  void DrawPrint(const Print& print);

  // What one thing drawn (a sprite, a particle system, a print) put where. A frame's changes are
  // the boxes of the things drawn now or last time that are not drawn the same way in the other.
  struct Drawn {
    uint64_t key, digest;  // what it is; everything its pixels depend on, its place in the order too
    SDL_Rect box;
    bool whole;  // drawn by SDL's scaled blits or renderer, which sample differently when clipped
    auto operator<=>(const Drawn& o) const {
      return std::tie(key, digest, box.x, box.y, box.w, box.h) <=>
             std::tie(o.key, o.digest, o.box.x, o.box.y, o.box.w, o.box.h);
    }
    bool operator==(const Drawn& o) const { return (*this <=> o) == 0; }
  };

  // Canvas mode.
  void DrawOnCanvas();
  void Lay();
  void ListDrawn();
  bool FindChanges();
  void Paint(const SDL_Rect& clip);
  SDL_Rect DrawnBox(size_t index) const;
  bool Hidden(size_t index, const SDL_Rect& box) const;
  void BlitSprite(const Sprite& s);
  void BlitSystem(size_t index);
  template <class ScaledFor>
  bool LightInBands(size_t first, size_t last, ScaledFor&& scaledFor);
  void BlitPrint(const Print& print);
  SDL_Surface* ScaledPicture(Picture& picture, int w, int h, int flip, bool now);
  Scaled* TurnedPicture(Picture& picture, float degrees, float w, float h, int flip, float x, float y);
  bool NewTurned(Scaled& entry, uint64_t serial, int turn, float w, float h);
  void MakeTurned(Scaled& copy, const SDL_Surface& source, float reach, int turn, int flip,
                  const SDL_Rect& part);
  const Scaled* TurnedCopy(size_t index, SDL_Rect& at);
  void ForgetScaledInTime();
  // Lets go of the copies not used in the last keepDraws + 1 pictures drawn.
  void ForgetUnusedScaled(int64_t keepDraws);
  void OpenCanvasRenderer();

  SDL_Renderer* renderer_ = nullptr;
  bool onCanvas_ = false;
  SDL_Surface* canvas_ = nullptr;  // a view of the target's pixels
  bool releaseSurfaces_ = false;
  int generation_ = 0;
  int64_t draws_ = 0;
  std::vector<const Sprite*> sprites_;
  std::vector<SDL_Rect> boxes_;       // canvas mode: each sorted sprite's place on the screen
  std::vector<SDL_Rect> drawnBoxes_;  // canvas mode: where each sorted sprite's pixels may lie
  std::vector<size_t> opaque_;        // canvas mode: the sorted sprites that hide what is behind them
  std::vector<std::pair<THandle, const ParticleSystem*>> systems_;
  // Canvas mode: the frame laid out (the first sorted sprite drawn, the first of the front layer,
  // whether a picture covers the screen and whether the pixels under it stay from the last frame).
  size_t first_ = 0, front_ = 0;
  bool covered_ = false, historic_ = false;
  std::vector<SDL_Rect> systemBoxes_, printBoxes_;
  std::vector<ParticleQuad> quads_;   // canvas mode: the particles drawn, system by system
  std::vector<size_t> systemQuads_;   // where each system's quads start, and the end
  std::vector<SDL_Surface*> lights_;  // canvas mode: the copies lit particles add from
  std::vector<Drawn> drawn_, lastDrawn_;
  std::vector<SDL_Rect> changed_;
  SDL_Rect clip_{0, 0, 0, 0};
  bool whole_ = true;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  uint64_t made_ = 0;               // copies made so far
  uint64_t releasedForRoom_ = 0;    // PicturesReleasedForRoom when last looked at
  SDL_Surface* scratch_ = nullptr;  // a size drawn once
  Picture white_;                   // the particles of a system without a picture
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
