// The cost of one frame's drawing (300 sprites, 5,000 particles, drawn on the CPU at 800 x 600 as
// the window draws without a GPU) and of one particle step, each also given as a share of the
// 13.3 ms frame budget ("budget" counter: 1.0 means the whole frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

#include "BenchScene.h"
#include "engine/Draw.h"
#include "engine/Host.h"
#include "engine/Scene.h"

namespace {

constexpr double kFrameBudget = 1.0 / 75.0;

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU time per iteration as a share of the frame budget (the machine may be shared, so wall time
// says less).
void ReportBudget(benchmark::State& state, double cpuSeconds) {
  state.counters["budget"] =
      benchmark::Counter(cpuSeconds / kFrameBudget, benchmark::Counter::kAvgIterations);
}

void BM_DrawFrame(benchmark::State& state) {
  HeadlessHost host;
  host.Open({});
  BuildBusyScene(int(state.range(0)), int(state.range(1)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
  {
    SceneRenderer scene(surface);
    double start = CpuSeconds();
    for (auto _ : state) scene.Draw();
    ReportBudget(state, CpuSeconds() - start);
  }
  SDL_FreeSurface(surface);
  host.Close();
  RemoveBusyScene();
}
// The whole frame, then its sprites and its particles alone.
BENCHMARK(BM_DrawFrame)->Args({300, 5000})->Args({300, 0})->Args({0, 5000})->Unit(benchmark::kMillisecond);

void BM_ParticleStep(benchmark::State& state) {
  HeadlessHost host;
  host.Open({});
  BuildBusyScene(0, 5000);
  double start = CpuSeconds();
  for (auto _ : state) ParticlesStep(float(kFrameBudget));
  ReportBudget(state, CpuSeconds() - start);
  host.Close();
  RemoveBusyScene();
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

// The menu's turning sun: a 512 x 512 picture drawn about 256 pixels wide over a background, turning
// a twentieth of a degree and pulsing in size each frame, drawn by the change search as the window
// draws it.
void BM_TurningSun(benchmark::State& state) {
  HeadlessHost host;
  host.Open({});
  BuildBusyScene(0, 0);
  THandle sun = iSpriteCreate("data\\sprite.x", iCameraCreate(0, 0, 1, 1));
  iSpriteTextureSet(sun, DiscTexture(512, 512, 250, 200, 40));
  iSpriteLocationSet(sun, {-12, 8});
  iSpriteShow(sun);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
  {
    SceneRenderer scene(surface);
    double phase = 0, angle = 0, start = CpuSeconds();
    for (auto _ : state) {
      phase += 0.1;
      angle += 0.05;
      const float scale = float(std::sin(phase / 4) * 0.3 + 6.4);
      iSpriteScaleSet(sun, {scale, scale});
      iSpriteOrientationSet(sun, float(angle));
      scene.DrawChanges();
    }
    ReportBudget(state, CpuSeconds() - start);
  }
  SDL_FreeSurface(surface);
  host.Close();
  RemoveBusyScene();
}
BENCHMARK(BM_TurningSun)->Unit(benchmark::kMillisecond);

// The intro's spiral at its fullest: about 1,150 lit particles some 76 pixels wide, still, turning
// from green to blue as they age, over the whole screen.
void BM_LitSpiral(benchmark::State& state) {
  HeadlessHost host;
  host.Open({});
  BuildBusyScene(0, 0);
  THandle system = iParticleCreate("data\\particle.bmp", 2000);
  iParticleRenderModeSet(system, 1);
  iParticleColorSet(system, {0, 0.5f, 0}, {0, 0, 0.5f});
  iParticleLifeTimeSet(system, 3.5f);
  iParticleAirResistanceSet(system, -10);
  iParticleShow(system);
  THandle emitter = iParticleEmitterCreate(system);
  iParticleEmitterSpeedSet(emitter, 1, 1);
  iParticleEmitterScaleSet(emitter, {6, 6}, {6, 6});
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
  {
    SceneRenderer scene(surface);
    // The spiral winds out for 154 frames, then stays as it fades; the benchmark loops its frames
    // 100 to 230, where the screen is covered many times over.
    double a = 0;
    auto wind = [&](int frames) {
      for (int f = 0; f < frames; ++f, a += 0.15) {
        iParticleEmitterLocationSet(emitter,
                                    {float(std::cos(a) * a * 0.34375), float(std::sin(a) * a * 0.34375), 0});
        iParticleEmitterEmit(emitter, 100, 1);
        ParticlesStep(float(kFrameBudget));
      }
    };
    wind(100);
    int frame = 100;
    double start = CpuSeconds();
    for (auto _ : state) {
      if (frame++ < 154) {
        wind(1);
      } else {
        ParticlesStep(float(kFrameBudget));
      }
      scene.DrawChanges();
      if (frame == 230) {
        state.PauseTiming();
        iParticleHide(system);
        iParticleShow(system);
        a = 0;
        wind(100);
        frame = 100;
        state.ResumeTiming();
      }
    }
    ReportBudget(state, CpuSeconds() - start);
  }
  SDL_FreeSurface(surface);
  host.Close();
  RemoveBusyScene();
}
BENCHMARK(BM_LitSpiral)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
