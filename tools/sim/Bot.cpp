#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "level/Limits.h"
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
// What a key of those types on one layout or another: letters, digits, a blank and a hyphen the
// fields take, and characters they do not (Greek, an emoji, a cut-off UTF-8 sequence).
constexpr const char* kTypedTexts[] = {"a", "Z", "q", "7", " ",          "-",   "й",
                                       "Ж", "ё", "Ё", "λ", "\U0001F600", "\xD0"};

// Level lists: four fixed platforms and the two columns' nine; a walker per
// generated platform at most; up to three diamonds on each and the five specials; one raven; at
// most three clouds; a balloon per level number on the balloon levels.
constexpr size_t kMostPlatforms = kLevelPlatformCount;
constexpr size_t kMostClouds = 3;

// Where a live hero can be: between the screen's side edges, which stop a walk once crossed (so one
// step past them), and from the top of the highest jump down to one fast step below the fall limit,
// past which a fall off the bottom of the screen costs a life.
constexpr double kHeroLeft = -kScreenEdge - kHeroSubStep, kHeroRight = kScreenEdge + kHeroSubStep;
constexpr double kHeroBottom = kHeroLowest, kHeroTop = kHeroHighest;

// The states a restart may resume, and those it never writes.
bool IsNamedState(uint8_t state) {
  return ResumableState(state) || state == gsNone || state == gsSending || state == gsSent ||
         state == gsPromo;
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

// Somewhere on the screen: y is drawn before x, one draw after the other, so that every compiler
// makes the same moves.
void TBot::MovePointerAnywhere() {
  const float y = float(Uniform(-110, 110)) / 10;
  const float x = float(Uniform(-150, 150)) / 10;
  MovePointer(x, y);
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
  if (Chance(0.05)) MovePointerAnywhere();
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
  for (int i = 0; i < count; ++i) {
    Tap(kLetterKeys[Uniform(0, int(std::size(kLetterKeys)) - 1)]);
    ScriptedEvent typed{ScriptedEvent::Text};
    typed.text = kTypedTexts[Uniform(0, int(std::size(kTypedTexts)) - 1)];
    FEvents.push_back(typed);
  }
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

namespace {

// What a jump can do: the hero's centre rises 5.45 units at most, so a platform top more than 5.3
// units above the one he stands on is out of reach; an edge-to-edge gap of up to 4 units is crossed.
constexpr double kMostRise = 5.3;
constexpr double kLongestGap = 4.0;

double Left(const TPlatform& p) {
  return p.FX - p.FHalfWidth;
}
double Right(const TPlatform& p) {
  return p.FX + p.FHalfWidth;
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

// The platform a bonus lies on: under it and at most 3 units below it.
const TPlatform* PlatformUnder(double x, double y) {
  const TPlatform* best = nullptr;
  for (const auto& platform : Game->FPlatforms) {
    const double above = y - platform->Top();
    if (above < -0.2 || above > 3 || x < Left(*platform) - 0.5 || x > Right(*platform) + 0.5) continue;
    if (!best || platform->Top() > best->Top()) best = platform.get();
  }
  return best;
}

// Where to leave platform a for platform b, and whether that takes a jump; false when b cannot be
// reached from a directly. For a platform above a the take-off spot lies beside it, so that the
// hero's head clears its underside.
bool TakeOff(const TPlatform& a, const TPlatform& b, double from, double& spot, bool& jump) {
  const double rise = b.Top() - a.Top();
  const double gap = std::max(Left(b) - Right(a), Left(a) - Right(b));
  if (rise > kMostRise || gap > kLongestGap) return false;
  const double lo = Left(a) + 0.3, hi = Right(a) - 0.3;
  // A walk off an edge goes on until the hero no longer stands on it.
  const double offLeft = Left(a) - kHeroHalfWidth - 0.4, offRight = Right(a) + kHeroHalfWidth + 0.4;
  if (gap > -0.5) {
    // Beside a: from its edge towards b, a jump unless b lies well below.
    jump = rise > -1;
    spot = b.FX > a.FX ? (jump ? hi : offRight) : (jump ? lo : offLeft);
    return true;
  }
  if (rise < 1) {
    // Under or level with a: off the side where b reaches further out.
    const bool right = Right(b) - Right(a) > Left(a) - Left(b);
    jump = rise > -1;
    spot = right ? (jump ? hi : offRight) : (jump ? lo : offLeft);
    return true;
  }
  // Above a: from beside b, on a.
  const double leftSpot = Left(b) - kHeroHalfWidth - 0.3, rightSpot = Right(b) + kHeroHalfWidth + 0.3;
  const bool leftOk = leftSpot >= lo, rightOk = rightSpot <= hi;
  if (!leftOk && !rightOk) return false;
  spot =
      leftOk && (!rightOk || std::fabs(from - leftSpot) < std::fabs(from - rightSpot)) ? leftSpot : rightSpot;
  jump = true;
  return true;
}

}  // namespace

// Plays for the diamonds, as a player who sees the level would: picks the diamond the fewest jumps
// away, goes there platform by platform (a jump from an edge or from beside a higher platform, a
// walk off an edge onto a lower one) and steers in the air onto the platform jumped for; never walks
// off an edge with nothing below to land on. Shoots walkers on its level that come close, wanders
// off when stuck, and now and then pauses or asks to quit.
void TBot::Play() {
  const THero& hero = Game->FHero;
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
  const TPlatform* ground = hero.Free() ? GroundOf(hero) : nullptr;
  if (!hero.Free()) {
    direction = Steer(hero);
  } else if (FFrame < FWanderUntil) {
    FAim.reset();
    FAimAbove.reset();
    direction = FWanderDirection;
    if (Chance(0.03)) Jump(hero.FX);
  } else {
    FAim.reset();
    FAimAbove.reset();
    direction = TowardsDiamond(hero, ground);
  }
  if (hero.Free()) direction = SafeStep(hero, ground, direction);
  direction = FaceWalkers(hero, direction);
  if (Chance(0.0007)) Tap(keyP);
  if (Chance(0.0003)) Tap(keyEscape);
  if (direction != FHeldDirection) {
    if (FHeldDirection) Hold(FHeldDirection, false);
    if (direction) Hold(direction, true);
    FHeldDirection = direction;
  }
}

void TBot::Jump(double aim, std::optional<double> above) {
  Tap(keyUp);
  FAim = aim;
  FAimAbove = above;
}

// In the air: towards the spot aimed at, once his feet clear the top of a platform jumped up to
// (steering sooner would bump his head on its underside); without one, over the nearest platform
// below.
int32_t TBot::Steer(const THero& hero) {
  if (FAimAbove) {
    if (hero.FY - hero.FHalfHeight < *FAimAbove + 0.05) return 0;
    FAimAbove.reset();
  }
  double aim = hero.FX;
  if (FAim) {
    aim = *FAim;
  } else {
    double best = std::numeric_limits<double>::max();
    for (const auto& platform : Game->FPlatforms) {
      if (platform->Top() > hero.FY - hero.FHalfHeight) continue;
      const double x = std::clamp(hero.FX, Left(*platform) + 0.5, Right(*platform) - 0.5);
      if (std::fabs(x - hero.FX) < best) {
        best = std::fabs(x - hero.FX);
        aim = x;
      }
    }
  }
  if (aim > hero.FX + 0.15) return keyRight;
  if (aim < hero.FX - 0.15) return keyLeft;
  return 0;
}

// The first platform on the shortest way (fewest jumps) from `from` to `to`, and the number of jumps.
// When `to` cannot be reached, the way to the reachable platform nearest to it, counted as 100 jumps
// more, so that a diamond within reach is always preferred.
const TPlatform* TBot::FirstStep(const TPlatform& from, const TPlatform& to, double x, int& hops) const {
  const auto& platforms = Game->FPlatforms;
  const size_t n = platforms.size();
  std::vector<int> previous(n, -1), depth(n, -1);
  size_t start = n, goal = n;
  for (size_t i = 0; i < n; ++i) {
    if (platforms[i].get() == &from) start = i;
    if (platforms[i].get() == &to) goal = i;
  }
  if (start == n || goal == n) return nullptr;
  std::vector<size_t> queue{start};
  depth[start] = 0;
  for (size_t head = 0; head < queue.size() && depth[goal] < 0; ++head) {
    const size_t at = queue[head];
    for (size_t next = 0; next < n; ++next) {
      double spot;
      bool jump;
      const double leaving = at == start ? x : platforms[at]->FX;
      if (depth[next] >= 0 || !TakeOff(*platforms[at], *platforms[next], leaving, spot, jump)) continue;
      depth[next] = depth[at] + 1;
      previous[next] = int(at);
      queue.push_back(next);
    }
  }
  if (depth[goal] < 0) {
    double nearest = std::numeric_limits<double>::max();
    for (size_t i : queue) {
      const double d = std::hypot(platforms[i]->FX - to.FX, platforms[i]->Top() - to.Top());
      if (i != start && d < nearest) {
        nearest = d;
        goal = i;
      }
    }
    if (depth[goal] < 0) return nullptr;
    hops = 100 + depth[goal];
  } else {
    hops = depth[goal];
  }
  size_t step = goal;
  while (previous[step] >= 0 && size_t(previous[step]) != start) step = size_t(previous[step]);
  return platforms[step].get();
}

// On a platform: the arrow to hold on the way to the diamond the fewest jumps away (any bonus when
// no diamond is left), jumping where the way needs it.
int32_t TBot::TowardsDiamond(const THero& hero, const TPlatform* ground) {
  if (!ground) return 0;
  const TBonus* target = nullptr;
  const TPlatform* targetGround = nullptr;
  const TPlatform* step = nullptr;
  int bestHops = std::numeric_limits<int>::max();
  double bestDistance = std::numeric_limits<double>::max();
  for (int pass = 0; pass < 2 && !target; ++pass) {
    for (const auto& bonus : Game->FBonuses) {
      if (bonus->FTaken || bonus->FCarried) continue;
      if ((pass == 0) != (bonus->Kind() == TBonusKind::Diamond)) continue;
      const TPlatform* under = PlatformUnder(bonus->FX, bonus->FY);
      if (!under) continue;
      int hops = 0;
      const TPlatform* first = under == ground ? under : FirstStep(*ground, *under, hero.FX, hops);
      if (!first) continue;
      const double distance = std::fabs(bonus->FX - hero.FX);
      if (hops < bestHops || (hops == bestHops && distance < bestDistance)) {
        bestHops = hops;
        bestDistance = distance;
        target = bonus.get();
        targetGround = under;
        step = first;
      }
    }
  }
  if (!target) return 0;
  double goal = target->FX;
  if (step != ground) {
    double spot = hero.FX;
    bool jump = true;
    TakeOff(*ground, *step, hero.FX, spot, jump);
    // Onto the diamond's own platform right at it; onto one on the way a little inside its near edge.
    const double nearEdge = ground->FX < step->FX ? Left(*step) + 1.5 : Right(*step) - 1.5;
    const double land =
        std::clamp(step == targetGround ? target->FX : nearEdge, Left(*step) + 0.6, Right(*step) - 0.6);
    if (jump && std::fabs(hero.FX - spot) < 0.2) {
      const bool up =
          step->Top() - ground->Top() >= 1 && Left(*step) < Right(*ground) && Right(*step) > Left(*ground);
      Jump(land, up ? std::optional<double>(step->Top()) : std::nullopt);
      return 0;
    }
    if (!jump) FAim = land;
    goal = spot;
  } else {
    goal = std::clamp(goal, Left(*ground) + 0.2, Right(*ground) - 0.2);
  }
  if (goal > hero.FX + 0.12) return keyRight;
  if (goal < hero.FX - 0.12) return keyLeft;
  return 0;
}

// A step that would take the hero off the edge of his platform with no lower platform below that
// he can steer onto while he falls is not taken.
int32_t TBot::SafeStep(const THero& hero, const TPlatform* ground, int32_t direction) const {
  if (!ground || direction == 0) return direction;
  const double next = hero.FX + (direction == keyRight ? 0.5 : -0.5);
  if (next > Left(*ground) - kHeroHalfWidth && next < Right(*ground) + kHeroHalfWidth) return direction;
  for (const auto& platform : Game->FPlatforms) {
    const double drop = ground->Top() - platform->Top();
    if (platform.get() == ground || drop < 0.5) continue;
    // A fall is 0.2 a frame at most, the steering 0.12 across: some margin kept.
    const double reach = drop / 0.2 * 0.12 * 0.7;
    if (next > Left(*platform) - reach && next < Right(*platform) + reach) return direction;
  }
  return 0;
}

// A walker bites only a hero on the ground: one close by on his level is jumped over; one ahead
// of him further off is shot at, one close behind him turned to.
int32_t TBot::FaceWalkers(const THero& hero, int32_t direction) {
  for (const auto& enemy : Game->FEnemies) {
    if (enemy->FGone) continue;
    const double dx = enemy->FX - hero.FX, dy = enemy->FY - hero.FY;
    if (std::fabs(dy) > 2.5) continue;
    if (std::fabs(dx) < 2.2 && hero.Free()) {
      Jump(hero.FX);
      return 0;
    }
    if (std::fabs(dy) > 1.6) continue;
    const double ahead = hero.FFacing == 1 ? dx : -dx;
    if (ahead > 0 && ahead < 9) {
      if (Chance(0.5)) Tap(Chance(0.5) ? keyLeftCtrl : keyRightCtrl);
      return direction;
    }
    if (ahead <= 0 && ahead > -5 && hero.Free()) return hero.FFacing == 1 ? keyLeft : keyRight;
  }
  if (Chance(0.005)) Tap(Chance(0.5) ? keyLeftCtrl : keyRightCtrl);
  return direction;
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
  // A restart now would save the game: the next process must take the save back.
  const uint8_t resumed = StateToResume(state);
  if (IsInGameState(resumed)) {
    TSavedGame loaded;
    std::string fault;
    if (!DecodeSavedGame(resumed, EncodeSavedGame(CaptureGame()), loaded, fault))
      return "a save of this moment would be refused: " + fault;
  }
  return {};
}
