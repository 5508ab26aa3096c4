// The real game as the player runs it, for bench/realrun.sh: counts and times every presented frame,
// presses one key at a given time (Enter on the main menu starts a game), with --again presses it
// again each time the main menu has been back for that many seconds after a game, and ends at a
// given time. Keys sent through the X server are timed to the first frame that shows what they
// did: the main menu's selection moved, or the hero, standing still, started to move.
// Usage: tw_realgame --dir GAMEFOLDER --log FILE [--press SECONDS [--key CODE] [--again SECONDS]]
//                    --end SECONDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KeyStamps.h"
#include "PresentLog.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Measure.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "menus/MainMenu.h"
#include "platform/Platform.h"
#include "shell/App.h"

namespace {

PresentLog presents(75 * 120);

struct Options {
  std::string dir = ".", log;
  double press = -1, again = -1, end = 30;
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
    } else if (name == "--again") {
      o.again = std::atof(value.c_str());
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

// Marks the run event that answers a pending key: in the main menu, the selection moved; in play,
// the hero started to walk from standing. A key that came while the hero was on the move or the
// game did not answer keys, or that nothing answers within a second, is not timed.
class KeyAnswers {
 public:
  void Before() {
    if (!presents.KeyPending()) return;
    if (++waited_ == 1) standing_ = Standing();
    if (waited_ > 75) presents.Unanswered();
  }
  void After() {
    const uint8_t selected = GameState == gsMainMenu && ::MainMenu ? ::MainMenu->FSelected : 0;
    const double x = GameState == gsPlaying && Game ? Game->FHero.FX : 0;
    if (presents.KeyPending() && waited_ > 0) {
      const bool menuMoved = selected != 0 && lastSelected_ != 0 && selected != lastSelected_;
      const bool heroMoved = GameState == gsPlaying && standing_ && x != lastX_ && Game->FHero.FWalking;
      if (menuMoved || heroMoved) presents.Answered();
      if (GameState == gsPlaying && !standing_) presents.Unanswered();
    }
    if (!presents.KeyPending()) waited_ = 0;
    lastSelected_ = selected;
    lastX_ = x;
  }

 private:
  // Standing in normal play: not arriving or walking out of the ship, not between lives or after
  // the game, when the game does not answer keys.
  static bool Standing() {
    if (GameState != gsPlaying) return true;
    if (!Game) return false;
    const TGame& game = *Game;
    const THero& hero = game.FHero;
    const bool playing =
        !game.FHeroInactive && !game.FIntro && !game.FIntroRequest && !game.FTimeOver && !game.FLevelDone;
    return playing && !hero.FWalking && !hero.FFalling && !hero.FRising && !hero.FDying;
  }
  int waited_ = 0;
  bool standing_ = false;
  uint8_t lastSelected_ = 0;
  double lastX_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: tw_realgame --dir GAMEFOLDER --log FILE [--press SECONDS [--key CODE] [--again SECONDS]] "
        "--end SECONDS\n");
    return 2;
  }
  SetGameFolder(options.dir);
  PlatformEnableDesktop(false);
  HostConfig config = AppCreate();
  EngineSetPresentHook([] { presents.Presented(); });
  EngineEvents events = AppEngineEvents();
  int pressFrames = 0;    // the key is held for a few run events, as by a hand
  double menuSince = -1;  // when the main menu came back after the key was pressed
  events.onInit = [gameInit = events.onInit] {
    WatchKeyStamps(presents);
    gameInit();
  };
  KeyAnswers answers;
  events.onRun = [&, gameRun = events.onRun] {
    double t = presents.Elapsed();
    if (options.again >= 0 && pressFrames >= 4 && GameState == gsMainMenu) {
      if (menuSince < 0) menuSince = t;
      if (t - menuSince >= options.again) pressFrames = 0;
    } else {
      menuSince = -1;
    }
    if (options.press >= 0 && t >= options.press && pressFrames < 4) {
      InputKey(options.key, ++pressFrames < 4, false);
    }
    if (t >= options.end) iExit();
    answers.Before();
    gameRun();
    answers.After();
  };
  int status = EngineRunWindowed(config, events, AppWindowEvent);
  AppEnd();
  if (!presents.Write(options.log)) return 1;
  return status;
}
