// Runs the real SDL host for 10 s over a busy scene and prints the mean rate of run events and the
// 99th-percentile interval between them, and the start-up time to the first presented frame.
// Usage: xvfb-run -a BUILD/bench/tw_pacing [seconds [sprites [particles]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "BenchScene.h"
#include "engine/Engine.h"
#include "engine/EngineDebug.h"
#include "engine/Host.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int sprites = argc > 2 ? std::atoi(argv[2]) : 60, particles = argc > 3 ? std::atoi(argv[3]) : 400;
  std::vector<Clock::time_point> runs;
  runs.reserve(size_t(seconds * 75 * 2 + 100));
  EngineEvents events;
  events.onInit = [&] { BuildBusyScene(sprites, particles); };
  events.onRun = [&] {
    runs.push_back(Clock::now());
    FeedParticles();
    if (std::chrono::duration<double>(runs.back() - runs.front()).count() >= seconds) iExit();
  };
  std::clock_t cpuStart = std::clock();
  int status = EngineRunWindowed(HostConfig{}, events, {});
  double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  RemoveBusyScene();
  if (status != 0 || runs.size() < 2) return 1;
  std::vector<double> intervals;
  for (size_t i = 1; i < runs.size(); ++i) {
    intervals.push_back(std::chrono::duration<double, std::milli>(runs[i] - runs[i - 1]).count());
  }
  double span = std::chrono::duration<double>(runs.back() - runs.front()).count();
  std::sort(intervals.begin(), intervals.end());
  double p99 = intervals[std::min(intervals.size() - 1, size_t(double(intervals.size()) * 0.99))];
  std::printf("run events: %zu in %.3f s, mean rate %.3f per second (target 75)\n", runs.size(), span,
              double(runs.size() - 1) / span);
  std::printf("interval: median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n",
              intervals[intervals.size() / 2], p99, intervals.back());
  std::printf("scene: %d sprites, %d particles; process CPU %.2f ms per run event (all threads)\n", sprites,
              particles, cpuSeconds * 1000 / double(runs.size()));
  std::printf("start-up to the first presented frame: %.1f ms\n", EngineStartupSeconds() * 1000);
  return 0;
}
