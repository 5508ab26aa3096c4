// Measures the real SDL host's start-up: from the host's start to its first presented frame, for a
// busy scene built in the initialisation event. Usage: xvfb-run -a BUILD/bench/tw_startup
#include <cstdio>

#include "BenchScene.h"
#include "engine/Engine.h"
#include "engine/EngineDebug.h"
#include "engine/Host.h"

int main() {
  EngineEvents events;
  events.onInit = [] { BuildBusyScene(300, 2000); };
  events.onRun = [] { iExit(); };
  int status = EngineRunWindowed(HostConfig{}, events, {});
  RemoveBusyScene();
  if (status != 0) return 1;
  std::printf("start-up to the first presented frame: %.1f ms\n", EngineStartupSeconds() * 1000);
  return 0;
}
