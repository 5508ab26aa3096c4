// A timer of the main window: once enabled it calls OnTimer every Interval milliseconds of the tick
// clock (GetTickCount) until disabled. Timers run on the game thread between two frames, before the
// frame loop, so their handlers may change the game state like any other step of the game.
#pragma once

#include <cstdint>
#include <functional>

class TFormTimer {
 public:
  uint32_t Interval = 0;
  std::function<void()> OnTimer;

  TFormTimer() = default;
  explicit TFormTimer(uint32_t interval) : Interval(interval) {}

  bool Enabled() const { return FEnabled; }
  // Enabling (again) starts a fresh interval from the current tick.
  void SetEnabled(bool enabled);
  // Fires OnTimer once when a whole interval has passed since it was enabled or last fired.
  void RunIfDue(uint32_t now);

 private:
  bool FEnabled = false;
  uint32_t FStartTick = 0;
};
