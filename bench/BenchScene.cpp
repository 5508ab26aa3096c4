/*
 * Builds a test load for the engine from pictures drawn in code and a scratch folder under the
 * system's temporary directory. BuildBusyScene writes the files, points the engine at the folder,
 * then creates the sprites and particle systems. It leaves the emitter handles in g_emitters,
 * which FeedParticles works from, so a build has to come first. RemoveBusyScene deletes the folder
 * but leaves the handles.
 */
#include "BenchScene.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Scene.h"

namespace {

constexpr int kSystems = 4;
std::filesystem::path g_folder;
std::vector<THandle> g_emitters;

// A w x h BMP in memory: a disc of the colour on a clear ground.
std::vector<uint8_t> DiscBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Measured from the pixel's centre in fractions of the picture, so unequal sides such as 128
      // x 64 give an ellipse.
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      px[y * w + x] = SDL_MapRGBA(s->format, r, g, b, dx * dx + dy * dy < 0.25f ? 255 : 0);
    }
  }
  // Four bytes a pixel plus 1,024 for the headers: 32 x 32 gets 5,120, cut below to the length
  // written.
  std::vector<uint8_t> bytes(size_t(w) * h * 4 + 1024);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), int(bytes.size()));
  // The 0 keeps the stream open, since its position is read next.
  SDL_SaveBMP_RW(s, out, 0);
  bytes.resize(size_t(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(s);
  return bytes;
}

}  // namespace

THandle DiscTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  auto bytes = DiscBmp(w, h, r, g, b);
  return iTextureCreateFromMemory(bytes.data(), int32_t(bytes.size()), 0);
}

void BuildBusyScene(int sprites, int particles) {
  g_emitters.clear();
  g_folder = std::filesystem::temp_directory_path() / "tw_bench_scene";
  std::filesystem::create_directories(g_folder / "data");
  std::ofstream(g_folder / "data/sprite.x") << "xof 0303txt 0032\n";
  auto particle = DiscBmp(32, 32, 255, 255, 255);
  std::ofstream(g_folder / "data/particle.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(particle.data()), std::streamsize(particle.size()));
  SetGameFolder(g_folder.string());
  THandle camera = iCameraCreate(0, 0, 1, 1);
  THandle back = iSpriteCreate("data\\sprite.x", camera);
  iSpriteTextureSet(back, DiscTexture(256, 192, 40, 90, 200));
  iSpriteScaleSet(back, {20, 15});
  iSpritePrioritySet(back, 2);
  iSpriteShow(back);
  THandle pictures[3] = {DiscTexture(64, 64, 250, 200, 40), DiscTexture(64, 64, 200, 60, 60),
                         DiscTexture(128, 64, 60, 200, 90)};
  for (int i = 0; i < sprites; ++i) {
    THandle s = iSpriteCreate("data\\sprite.x", camera);
    iSpriteTextureSet(s, pictures[i % 3]);
    // Fixed arithmetic, so each run gets the same layout: x from -16 to 15, y from -12 to 11, with
    // sprite 1 at (-11, -7).
    iSpriteLocationSet(s, {float(i * 37 % 32) - 16, float(i * 53 % 24) - 12});
    iSpriteScaleSet(s, {1.6f + float(i % 3), 1.6f + float(i % 3)});
    if (i % 10 == 0) iSpriteOrientationSet(s, float(i * 7 % 360));  // a few turn, like the sun
    iSpriteShow(s);
  }
  for (int k = 0; k < kSystems; ++k) {
    // Integer division: 5,000 particles give 1,250 a system, and a remainder is dropped.
    THandle system = iParticleCreate("data\\particle.bmp", particles / kSystems);
    iParticleRenderModeSet(system, k % 2 ? 1 : 3);
    iParticleColorSet(system, {1, 0.5f, 0}, {0, 0, 1});
    iParticleLifeTimeSet(system, 1e9f);
    iParticleShow(system);
    THandle emitter = iParticleEmitterCreate(system);
    iParticleEmitterLocationSet(emitter, {float(k) * 2 - 3, 0, 0});
    iParticleEmitterSpeedSet(emitter, 1, 1);
    iParticleEmitterScaleSet(emitter, {1, 2}, {1, 2});
    g_emitters.push_back(emitter);
  }
  FeedParticles();
}

void FeedParticles() {
  for (THandle emitter : g_emitters) {
    const ParticleSystem& system = TheScene().systems.at(TheScene().emitters.at(emitter).system);
    // A full system gives 0; one holding 1,200 of 1,250 gives 50, and 500 is passed on.
    int32_t missing = system.maxCount - int32_t(system.particles.size());
    iParticleEmitterEmit(emitter, missing * 10, 4);
  }
}

void RemoveBusyScene() {
  // The engine is pointed elsewhere before its folder goes.
  SetGameFolder(".");
  std::filesystem::remove_all(g_folder);
}
