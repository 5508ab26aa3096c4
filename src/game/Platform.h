// A motionless block the hero walks on and the walkers patrol.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "hero/Box.h"

class TPlatform {
 public:
  TPlatform() = default;
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;
  ~TPlatform();

  // Picture kind 1..4; the centre is set by the caller, who then calls Place.
  void Init(uint8_t kind);
  void Place();
  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
  double Top() const { return FY + FHalfHeight; }

  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  THandle FSprite = 0;
  uint8_t FKind = 0;  // its picture, 1..4
};
