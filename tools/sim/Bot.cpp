#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "menus/ExitMenu.h"
#include "menus/HelpMenu.h"
#include "menus/MainMenu.h"
#include "menus/OptMenu.h"
#include "menus/RecordInputMenu.h"
#include "menus/RecordsMenu.h"
#include "platform/Platform.h"
#include "shell/App.h"
#include "shell/Dispatch.h"

namespace {

constexpr int32_t kKeyF12 = 88;

// The letter keys of the name and country fields.
constexpr int32_t kLetterKeys[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 30, 31, 32, 33, 34,
                                   35, 36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 49, 50, 51, 52};

// Level lists: four fixed platforms and at most five in each of the two columns; a walker per
// generated platform at most; up to three diamonds on each and the five specials; one raven; at
// most three clouds; a balloon per level number on the balloon levels.
constexpr size_t kMostPlatforms = 4 + 2 * 5;
constexpr size_t kMostClouds = 3;

// Where a live hero can be: between the screen's side edges, which stop a walk once crossed (so one
// step of 0.03 past them), and from the top of the highest jump (from a platform at y 9) down to
// the fall limit 14 units below the centre, past which a fall off the bottom of the screen costs a
// life, with one frame's fall of margin.
constexpr double kHeroLeft = -16.03, kHeroRight = 16.03, kHeroBottom = -15, kHeroTop = 15;

// The states a restart may resume, and the four it never writes.
bool IsNamedState(uint8_t state) {
  return ResumableState(state) || state == gsNone || state == gsSending || state == gsPromo;
}

// A number in the trace that is not a number: "nan", "-nan", "inf" or "-inf" right after a colon.
bool HasNonNumber(const std::string& trace) {
  for (const char* bad : {":nan", ":-nan", ":inf", ":-inf"})
    if (trace.find(bad) != std::string::npos) return true;
  return false;
}

}  // namespace

TBot::TBot(uint32_t seed) : FRandom(seed) {}

bool TBot::Chance(double p) {
  return std::uniform_real_distribution<double>(0, 1)(FRandom) < p;
}

int TBot::Uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(FRandom);
}

void TBot::Tap(int32_t key) {
  if (std::find(FTapped.begin(), FTapped.end(), key) != FTapped.end()) return;
  FEvents.push_back({ScriptedEvent::KeyDown, key});
  FTapped.push_back(key);
}

void TBot::Hold(int32_t key, bool down) {
  FEvents.push_back({down ? ScriptedEvent::KeyDown : ScriptedEvent::KeyUp, key});
}

void TBot::Window(WindowEvent event) {
  ScriptedEvent e{ScriptedEvent::Window};
  e.window = event;
  FEvents.push_back(e);
}

void TBot::MovePointer(float x, float y) {
  ScriptedEvent e{ScriptedEvent::MouseMove};
  e.x = x;
  e.y = y;
  FEvents.push_back(e);
}

void TBot::Click() {
  FEvents.push_back({ScriptedEvent::MouseDown});
  FEvents.push_back({ScriptedEvent::MouseUp});
}

const std::vector<ScriptedEvent>& TBot::EventsFor(int64_t frame) {
  FFrame = frame;
  FEvents.clear();
  for (int32_t key : FTapped) Hold(key, false);
  FTapped.clear();
  const uint8_t state = GameState;
  if (state != FLastState) {
    // A new screen: a player looks at it for a moment before acting.
    FWaitUntil = frame + Uniform(5, 40);
    if (state == gsPlaying && FLastState == gsMainMenu) ++FStats.Games;
    FLastMoved = frame;
    FLastState = state;
  }
  if (state != gsPlaying && FHeldDirection != 0) {
    Hold(FHeldDirection, false);
    FHeldDirection = 0;
  }
  WindowLife();
  if (frame < FWaitUntil && state != gsPlaying) return FEvents;
  switch (state) {
    case gsMainMenu:
      MainMenu();
      break;
    case gsOptions:
    case gsOptionsCountry:
    case gsOptionsBossKey:
      Options();
      break;
    case gsHelp:
      if (Chance(0.3)) Tap(Chance(0.5) ? keyLeft : keyRight);
      if (Chance(0.1)) Tap(keyEscape);
      FWaitUntil = frame + Uniform(10, 60);
      break;
    case gsRecords:
      Records();
      break;
    case gsExitQuestion:
    case gsClearRecordsQuestion:
    case gsQuitQuestion:
    case gsSendQuestion:
    case gsSendFailed:
      Question();
      break;
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
      NameEntry();
      break;
    case gsPlaying:
      Play();
      break;
    case gsPaused:
      Paused();
      break;
    default:
      break;
  }
  return FEvents;
}

// Minimised or inactive windows come back after a while; now and then the window system sends
// something of its own. Never maximise or a caption double click: both restart the program.
void TBot::WindowLife() {
  if (PlatformWindowState() == WindowState::Minimised) {
    if (FMinimisedAt < 0) FMinimisedAt = FFrame;
    if (FFrame - FMinimisedAt > 60 && Chance(0.05)) Window(WindowEvent::Restore);
    return;
  }
  FMinimisedAt = -1;
  if (FDeactivatedAt >= 0) {
    if (FFrame - FDeactivatedAt > 30 && Chance(0.05)) {
      Window(WindowEvent::Activate);
      FDeactivatedAt = -1;
    }
    return;
  }
  if (!Chance(0.0005)) return;
  switch (Uniform(0, 3)) {
    case 0:
      Window(WindowEvent::Minimise);
      break;
    case 1:
      Window(WindowEvent::Deactivate);
      FDeactivatedAt = FFrame;
      break;
    case 2:
      Window(WindowEvent::Close);
      break;
    default:
      Tap(kKeyF12);
      break;
  }
}

void TBot::SelectItem(uint8_t selected, uint8_t wanted, int count) {
  if (selected == wanted) return;
  const int down = (wanted - selected + count) % count;
  Tap(down <= count - down ? keyDown : keyUp);
  FWaitUntil = FFrame + Uniform(3, 15);
}

// Mostly a new game; now and then the options, the high scores, the help or the exit question.
void TBot::MainMenu() {
  if (FMenuTarget == 0) {
    const int roll = Uniform(0, 99);
    FMenuTarget = roll < 80 ? 1 : roll < 87 ? 2 : roll < 93 ? 3 : roll < 98 ? 4 : 6;
  }
  if (Chance(0.05)) MovePointer(float(Uniform(-150, 150)) / 10, float(Uniform(-110, 110)) / 10);
  if (::MainMenu->FSelected != FMenuTarget) return SelectItem(::MainMenu->FSelected, FMenuTarget, 8);
  Tap(keyEnter);
  FMenuTarget = 0;
}

// Sound and music flips, the country typed, applied or cancelled. The mode item (a restart) and
// the boss key (which could take a key the bot needs) are left alone.
void TBot::Options() {
  if (GameState == gsOptionsCountry) {
    TypeLetters(3);
    if (Chance(0.2)) Tap(keyEnter);
    FWaitUntil = FFrame + Uniform(3, 20);
    return;
  }
  if (GameState == gsOptionsBossKey) {
    Tap(kKeyF12);
    return;
  }
  const uint8_t selected = OptMenu->FSelected;
  const int roll = Uniform(0, 99);
  if (roll < 40) {
    Tap(Chance(0.5) ? keyUp : keyDown);
  } else if (roll < 60 && (selected == 2 || selected == 3)) {
    Tap(keyRight);
  } else if (roll < 70 && selected == 4) {
    Tap(keyEnter);
  } else if (roll < 80 && selected == 6 && SettingsCopy.Windowed == Settings.Windowed) {
    Tap(keyEnter);
  } else if (roll < 85 && selected == 7) {
    Tap(keyEnter);
  } else if (roll < 92) {
    Tap(keyEscape);
  }
  FWaitUntil = FFrame + Uniform(5, 30);
}

void TBot::TypeLetters(int most) {
  const int count = Uniform(0, most);
  if (count > 0 && Chance(0.3)) Tap(keyLeftShift);
  for (int i = 0; i < count; ++i) Tap(kLetterKeys[Uniform(0, int(std::size(kLetterKeys)) - 1)]);
  if (Chance(0.1)) Tap(keyBackspace);
}

// The exit question is always answered no; quitting a game, clearing the table and sending are
// answered yes now and then.
void TBot::Question() {
  const uint8_t state = GameState;
  double yes = 0;
  if (state == gsQuitQuestion) yes = 0.3;
  if (state == gsClearRecordsQuestion) yes = 0.2;
  if (state == gsSendQuestion || state == gsSendFailed) yes = 0.3;
  if (Chance(0.15)) {
    Tap(keyEscape);
  } else {
    const uint8_t wanted = Chance(yes) ? 1 : 2;
    if (ExitMenu->FSelected != wanted) {
      Tap(keyLeft);
    } else {
      Tap(keyEnter);
    }
  }
  FWaitUntil = FFrame + Uniform(5, 30);
}

void TBot::Records() {
  if (Chance(0.1)) {
    SelectItem(RecordsMenu->FSelected, 2, 3);
    if (RecordsMenu->FSelected == 2) Tap(keyEnter);
  } else if (RecordsMenu->FSelected == 3) {
    Tap(keyDown);
  } else {
    Tap(keyEscape);
  }
  FWaitUntil = FFrame + Uniform(10, 60);
}

// A name, a country, then "OK"; sometimes cancelled.
void TBot::NameEntry() {
  const uint8_t state = GameState;
  if (Chance(0.03)) {
    Tap(keyEscape);
  } else if (state == gsNameEntryName || state == gsNameEntryCountry) {
    TypeLetters(4);
    if (Chance(0.25)) Tap(keyDown);
  } else if (RecordInputMenu->FSelected != 3) {
    SelectItem(RecordInputMenu->FSelected, 3, 4);
  } else {
    Tap(keyEnter);
  }
  FWaitUntil = FFrame + Uniform(3, 20);
}

void TBot::Paused() {
  if (PlatformWindowState() == WindowState::Minimised || FDeactivatedAt >= 0) return;
  if (FFrame < FWaitUntil) return;
  if (Chance(0.05)) Tap(Chance(0.9) ? keyP : keyEscape);
}

// Walks to the nearest diamond. One that lies higher is climbed to platform by platform: the bot
// takes the reachable platform above (its top at most 6.5 units over the hero's feet) nearest to
// the diamond, walks to a take-off spot a unit beside it, jumps and steers onto it. Shoots at random,
// wanders off when stuck, and now and then pauses or asks to quit.
void TBot::Play() {
  const THero& hero = Game->FHero;
  const TBonus* target = NearestBonus();
  if (std::fabs(hero.FX - FLastX) > 0.5 || std::fabs(hero.FY - FLastY) > 0.5) {
    FLastX = hero.FX;
    FLastY = hero.FY;
    FLastMoved = FFrame;
  }
  if (FFrame - FLastMoved > 300 && FFrame >= FWanderUntil) {
    FWanderUntil = FFrame + Uniform(40, 120);
    FWanderDirection = Chance(0.5) ? keyLeft : keyRight;
    FLastMoved = FFrame;
  }
  int32_t direction = 0;
  if (FFrame < FWanderUntil) {
    direction = FWanderDirection;
    if (Chance(0.03)) Tap(keyUp);
  } else if (!hero.Free()) {
    // In the air: steer towards the platform jumped for, or the diamond.
    const double aim = FJumpAim ? *FJumpAim : target ? target->FX : hero.FX;
    if (aim > hero.FX + 0.2) direction = keyRight;
    if (aim < hero.FX - 0.2) direction = keyLeft;
  } else {
    FJumpAim.reset();
    if (target) direction = Towards(hero, *target);
  }
  if (Chance(0.002)) Tap(keyUp);
  if (Chance(EnemyAhead(hero) ? 0.3 : 0.01)) Tap(Chance(0.5) ? keyLeftCtrl : keyRightCtrl);
  if (Chance(0.0007)) Tap(keyP);
  if (Chance(0.0003)) Tap(keyEscape);
  if (direction != FHeldDirection) {
    if (FHeldDirection) Hold(FHeldDirection, false);
    if (direction) Hold(direction, true);
    FHeldDirection = direction;
  }
}

// A walker on the hero's level within 10 units in the direction he faces: a missile makes it vanish.
bool TBot::EnemyAhead(const THero& hero) const {
  for (const auto& enemy : Game->FEnemies) {
    if (enemy->FGone || std::fabs(enemy->FY - hero.FY) > 1.5) continue;
    const double ahead = hero.FFacing == 1 ? enemy->FX - hero.FX : hero.FX - enemy->FX;
    if (ahead > 0 && ahead < 10) return true;
  }
  return false;
}

const TBonus* TBot::NearestBonus() const {
  const THero& hero = Game->FHero;
  const TBonus* nearest = nullptr;
  double best = std::numeric_limits<double>::max();
  for (const auto& bonus : Game->FBonuses) {
    if (bonus->FTaken || bonus->FCarried) continue;
    const double d = std::hypot(bonus->FX - hero.FX, 2 * (bonus->FY - hero.FY));
    if (d < best) {
      best = d;
      nearest = bonus.get();
    }
  }
  return nearest;
}

// The platform the hero stands on, or null.
const TPlatform* GroundOf(const THero& hero) {
  for (const auto& platform : Game->FPlatforms) {
    const double standing = platform->Top() + hero.FHalfHeight + 0.05;
    if (std::fabs(hero.FY - standing) < 0.3 &&
        std::fabs(hero.FX - platform->FX) < platform->FHalfWidth + hero.FHalfWidth)
      return platform.get();
  }
  return nullptr;
}

// The arrow to hold (0 for none) on the way to the bonus. A spot off the platform the hero stands
// on is jumped for from its edge, unless the bonus lies well below (then the hero walks off).
int32_t TBot::Towards(const THero& hero, const TBonus& target) {
  const double feet = hero.FY - hero.FHalfHeight;
  double goal = target.FX, aim = target.FX;
  if (target.FY > hero.FY + 2) {
    const TPlatform* next = nullptr;
    for (const auto& platform : Game->FPlatforms) {
      const double rise = platform->Top() - feet;
      if (rise < 1 || rise > 6.5) continue;
      if (!next || std::fabs(platform->FX - target.FX) < std::fabs(next->FX - target.FX))
        next = platform.get();
    }
    if (next) {
      const double side = hero.FX < next->FX ? -1 : 1;
      goal = next->FX + side * (next->FHalfWidth + hero.FHalfWidth + 0.2);
      aim = next->FX;
    }
  }
  const TPlatform* ground = GroundOf(hero);
  if (ground && target.FY > hero.FY - 3) {
    const double lo = ground->FX - ground->FHalfWidth + 0.2, hi = ground->FX + ground->FHalfWidth - 0.2;
    const double edge = std::clamp(goal, lo, hi);
    if (edge != goal || target.FY > hero.FY + 2) {
      if (std::fabs(hero.FX - edge) < 0.3) {
        Tap(keyUp);
        FJumpAim = aim;
        return 0;
      }
      goal = edge;
    }
  }
  if (goal > hero.FX + 0.3) return keyRight;
  if (goal < hero.FX - 0.3) return keyLeft;
  if (target.FY > hero.FY + 1 && Chance(0.1)) Tap(keyUp);
  return 0;
}

std::string TBot::CheckInvariants() {
  const uint8_t state = GameState;
  if (!IsNamedState(state)) return "state " + std::to_string(state) + " is none of the game's states";
  FStats.StatesSeen |= int64_t(1) << state;
  if (MenuScene) ++FStats.MenuFrames;
  if (state == gsPlaying) ++FStats.PlayFrames;
  if (state == gsPromo) return "the exit promotion screen was reached";
  std::string trace;
  AppTraceFields(trace);
  if (HasNonNumber(trace)) return "a traced number is not a number: " + trace;
  if (!Game || !Game->FResourcesCreated) return {};
  const TGame& game = *Game;
  if (game.GetLives() < 0) return "lives " + std::to_string(game.GetLives());
  if (game.GetScore() < 0) return "score " + std::to_string(game.GetScore());
  if (game.GetLevel() < 0) return "level " + std::to_string(game.GetLevel());
  FStats.BestLevel = std::max(FStats.BestLevel, game.GetLevel());
  FStats.BestScore = std::max(FStats.BestScore, game.GetScore());
  const size_t platforms = game.FPlatforms.size();
  const size_t generated = platforms > 4 ? platforms - 4 : 0;
  if (platforms > kMostPlatforms) return "platforms " + std::to_string(platforms);
  if (game.FEnemies.size() > generated) return "walkers " + std::to_string(game.FEnemies.size());
  if (game.FBonuses.size() > 3 * generated + 5) return "bonuses " + std::to_string(game.FBonuses.size());
  if (game.FRavens.size() > 1) return "ravens " + std::to_string(game.FRavens.size());
  if (game.FClouds.size() > kMostClouds) return "clouds " + std::to_string(game.FClouds.size());
  if (game.FBaloons.size() > size_t(std::max(game.GetLevel(), 0)))
    return "balloons " + std::to_string(game.FBaloons.size());
  if (game.FEmitters.size() != game.FBonuses.size() + game.FBaloons.size())
    return "rings " + std::to_string(game.FEmitters.size());
  const THero& hero = game.FHero;
  const bool inPlay = state == gsPlaying && !game.FHeroInactive && !hero.FDying;
  if (inPlay && (hero.FX < kHeroLeft || hero.FX > kHeroRight || hero.FY < kHeroBottom || hero.FY > kHeroTop))
    return "the hero left the playfield at (" + std::to_string(hero.FX) + ", " + std::to_string(hero.FY) +
           ")";
  return {};
}
