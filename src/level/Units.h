// Values the game, the hero and the enemies share, so that they cannot drift apart.
#pragma once

#include "engine/Engine.h"

// Every particle effect takes its points from this one texture.
inline constexpr const char* kParticleTexture = "data\\particle_clot.dds";
// Particles sit at world coordinates times this.
inline constexpr double kParticleScale = 5.5 / 16;
// Phase and effect timers fall by this each frame.
inline constexpr double kTimerStep = 0.013;

// The point of particle space at world (x, y).
inline Vector3 ParticleSpot(double x, double y) {
  return Vector3(static_cast<float>(x * kParticleScale), static_cast<float>(y * kParticleScale), 0);
}
