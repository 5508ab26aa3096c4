// The soak bot: a scripted random player for long unattended runs (`tumblewick-sim --bot SEED`). It
// reads what the game shows and answers like a player would, with a bias towards playing: it starts
// games, walks to the nearest diamond, jumps, shoots, pauses, opens and closes the menus, types
// names and countries, answers the questions, presses the boss key and sends window events. It
// never ends the program and never asks for a restart (no window-mode switch), so one process can
// play for hours. After every frame it checks the invariants that must hold in any game.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Host.h"

class TBonus;
class THero;
class TPlatform;

struct TBotStats {
  int64_t Games = 0;       // games started from the main menu
  int32_t BestLevel = 0;   // highest level reached
  int32_t BestScore = 0;   // highest score seen
  int64_t MenuFrames = 0;  // frames with the menu scene shown
  int64_t PlayFrames = 0;  // frames in the playing state
  int64_t StatesSeen = 0;  // bit per state value shown at least once
};

class TBot {
 public:
  explicit TBot(uint32_t seed);

  // The events the coming frame applies, chosen from the state the last frame left.
  const std::vector<ScriptedEvent>& EventsFor(int64_t frame);

  // After a frame: empty when every invariant holds, otherwise what broke.
  std::string CheckInvariants();

  const TBotStats& Stats() const { return FStats; }

 private:
  void Tap(int32_t key);
  void Hold(int32_t key, bool down);
  void Window(WindowEvent event);
  void MovePointer(float x, float y);
  void MovePointerAnywhere();
  void Click();
  bool Chance(double p);
  int Uniform(int lo, int hi);

  void MainMenu();
  void Options();
  void TypeLetters(int most);
  void Question();
  void Records();
  void NameEntry();
  void Play();
  void Jump(double aim, std::optional<double> above = std::nullopt);
  int32_t Steer(const THero& hero);
  const TPlatform* FirstStep(const TPlatform& from, const TPlatform& to, double x, int& hops) const;
  int32_t TowardsDiamond(const THero& hero, const TPlatform* ground);
  int32_t SafeStep(const THero& hero, const TPlatform* ground, int32_t direction) const;
  int32_t FaceWalkers(const THero& hero, int32_t direction);
  void Paused();
  void WindowLife();
  // Steers the selection of a menu towards an item with taps of up and down.
  void SelectItem(uint8_t selected, uint8_t wanted, int count);

  std::mt19937 FRandom;
  std::vector<ScriptedEvent> FEvents;
  std::vector<int32_t> FTapped;  // keys pressed for one frame, released before the next
  int32_t FHeldDirection = 0;    // the arrow held while walking, 0 for none
  int64_t FFrame = 0;
  int64_t FWaitUntil = 0;    // menus: no action before this frame, as a player reads a screen
  int64_t FWanderUntil = 0;  // play: a random direction instead of the nearest diamond
  int32_t FWanderDirection = 0;
  double FLastX = 0, FLastY = 0;
  std::optional<double> FAim;       // in the air: the x the hero steers for
  std::optional<double> FAimAbove;  // the top his feet must clear first (a platform above him)
  int64_t FLastMoved = 0;
  uint8_t FMenuTarget = 1;  // the main menu item the bot is heading for
  uint8_t FLastState = 0;
  int64_t FMinimisedAt = -1;  // the window went away: restore it a while later
  int64_t FDeactivatedAt = -1;
  TBotStats FStats;
};
