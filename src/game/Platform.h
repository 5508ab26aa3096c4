// A motionless block the hero walks on and the walkers patrol.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "level/Level.h"

class TPlatform : public TPlatformBody {
 public:
  TPlatform() = default;
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;
  ~TPlatform();

  // Picture kind 1..4; the centre is set by the caller, who then calls Place.
  void Init(uint8_t kind);
  void Place();

  THandle FSprite = 0;
  uint8_t FKind = 0;  // its picture, 1..4
};
