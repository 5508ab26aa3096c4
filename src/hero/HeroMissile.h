// One shot of the hero's gun: a ball drawn only with particles, four coloured sparks circling its
// centre and a muzzle flash where it left the gun. The hero owns a pool of them.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "level/Level.h"

class THeroMissile {
 public:
  THeroMissile() = default;
  THeroMissile(const THeroMissile&) = delete;
  THeroMissile& operator=(const THeroMissile&) = delete;

  void Init();
  // Starts a flight from the hero at (x, y) facing left (0) or right (1).
  void Launch(double x, double y, uint8_t facing);
  // One step of flight: flash, move, sparks, age, then what it hits.
  void Step(TLevel& level);
  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }

  THandle FTrailParticles[5] = {};  // [1..4]
  THandle FTrailEmitters[5] = {};   // [1..4]
  THandle FFlashParticles = 0;
  THandle FFlashEmitter = 0;
  double FFlashTimer = 0;
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  int32_t FAge = 0;
  double FHeading = 0;
  bool FFree = false;
  double FSpin = 0;

 private:
  void EmitSparks();
  bool HitsWalker(TLevel& level);
};
