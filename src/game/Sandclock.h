// The level timer at the top right: a seven-step hourglass that empties as the level time runs
// down and, in its last two steps, pulses red with a warning sound.
#pragma once

#include <cstdint>

#include "engine/Engine.h"

class TSandclock {
 public:
  static constexpr int kFrameCount = 7;

  void Init();
  void Reset();
  void Update();
  // Shows the picture of the game's time left and the pulse at `phase`, without a sound: a game
  // brought back by a restart.
  void Restore(double phase);

  THandle FSprite = 0;
  THandle FFrames[kFrameCount + 1] = {};  // [1..7]: 7 is full, 1 almost empty
  int32_t FFrame = 0;
  double FPhase = 0;  // of the red pulse, radians

 private:
  void ShowFrame(int32_t frame);
  void Pulse();
};

// The hourglass picture for the time left of the level's full time; outside 1..7 at the ends.
int32_t SandclockFrameFor(double timeLeft, double timeLimit);
