// The real game as the player runs it, for bench/realrun.sh: counts and times every presented frame,
// presses one key at a given time (Enter on the main menu starts a game) and ends at a given time.
// Usage: tw_realgame --dir GAMEFOLDER --log FILE [--press SECONDS [--key CODE]] --end SECONDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PresentLog.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Measure.h"
#include "engine/Paths.h"
#include "platform/Platform.h"
#include "shell/App.h"

namespace {

struct Options {
  std::string dir = ".", log;
  double press = -1, end = 30;
  int key = 0x1C;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--dir") {
      o.dir = value;
    } else if (name == "--log") {
      o.log = value;
    } else if (name == "--press") {
      o.press = std::atof(value.c_str());
    } else if (name == "--key") {
      o.key = std::atoi(value.c_str());
    } else if (name == "--end") {
      o.end = std::atof(value.c_str());
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !o.log.empty();
}

}  // namespace

int main(int argc, char** argv) {
  static PresentLog presents(75 * 120);
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: tw_realgame --dir GAMEFOLDER --log FILE [--press SECONDS [--key CODE]] --end SECONDS\n");
    return 2;
  }
  SetGameFolder(options.dir);
  PlatformEnableDesktop(false);
  HostConfig config = AppCreate();
  EngineSetPresentHook([] { presents.Presented(); });
  EngineEvents events = AppEngineEvents();
  int pressFrames = 0;  // the key is held for a few run events, as by a hand
  events.onRun = [&, gameRun = events.onRun] {
    double t = presents.Elapsed();
    if (options.press >= 0 && t >= options.press && pressFrames < 4) {
      InputKey(options.key, ++pressFrames < 4, false);
    }
    if (t >= options.end) iExit();
    gameRun();
  };
  int status = EngineRunWindowed(config, events, AppWindowEvent);
  AppEnd();
  if (!presents.Write(options.log)) return 1;
  return status;
}
