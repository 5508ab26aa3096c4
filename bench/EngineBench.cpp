// The cost of one frame's drawing (300 sprites, 5,000 particles, drawn on the CPU at 800 x 600 as
// the window draws without a GPU) and of one particle step, each also given as a share of the
// 13.3 ms frame budget ("budget" counter: 1.0 means the whole frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
