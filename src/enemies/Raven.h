// The bird that brings the special bonuses: it waits until none lies in play, crosses the sky with
// one of them in a parcel, drops it at a random point, and the bonus lands on the platform the
// parcel hits. It touches nobody and nothing stops it.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "level/Box.h"
#include "level/Level.h"
#include "level/Limits.h"

class TRaven {
 public:
  TRaven() = default;
  TRaven(const TRaven&) = delete;
  TRaven& operator=(const TRaven&) = delete;
  ~TRaven();

  // Makes its pictures from the level's frame blocks and starts the first pass.
  void Init(TLevel& level);
  // Draws a new pass and, when no special is in play, its cargo.
  void StartPass(TLevel& level);
  void Fly(TLevel& level);
  void Place();
  TBox ParcelBox() const { return BoxAround(FParcelX, FParcelY, kParcelHalfSize, kParcelHalfSize); }

  THandle FSprite = 0;
  THandle FFlyFrames[2][7] = {};  // [facing][1..6]
  THandle FParcelSprite = 0;
  THandle FParcelFrames[8] = {};  // [1..7]
  uint8_t FFacing = 0;
  int32_t FLastTick = 0;
  int32_t FParcelTick = 0;
  double FX = 0, FY = 0;
  double FParcelX = 0, FParcelY = 0;
  int32_t FFrame = 0;
  int32_t FParcelFrame = 0;
  double FEndX = 0;
  double FDropX = 0;
  bool FLanded = false;
  bool FDropping = false;
  bool FIdle = false;
  int32_t FCargo = 0;
  double FPauseTimer = 0;

 private:
  void ChooseCargo(TLevel& level);
  bool Past(double x) const { return FFacing == 1 ? FX > x : FX < x; }
  void Drop(TLevel& level);
  void Deliver(TLevel& level);
};
