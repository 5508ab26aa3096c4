// The set-up every particle effect shares: a system of the particle texture with air resistance -10,
// and an emitter at speed 1. The callers add what differs (a second render mode, showing).
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "level/Units.h"

// Creates the system, then sets render mode, gravity, air resistance, colours and life time.
inline THandle MakeParticles(int32_t count, int32_t renderMode, const Vector3& gravity, const Vector3& from,
                             const Vector3& to, float lifeTime) {
  THandle system = iParticleCreate(kParticleTexture, count);
  iParticleRenderModeSet(system, renderMode);
  iParticleGravitySet(system, gravity);
  iParticleAirResistanceSet(system, -10);
  iParticleColorSet(system, from, to);
  iParticleLifeTimeSet(system, lifeTime);
  return system;
}

// Creates the emitter, then sets location, direction, speed 1 and scale.
inline THandle MakeEmitter(THandle system, const Vector3& location, const Vector3& directionFrom,
                           const Vector3& directionTo, const Vector2& scaleFrom, const Vector2& scaleTo) {
  THandle emitter = iParticleEmitterCreate(system);
  iParticleEmitterLocationSet(emitter, location);
  iParticleEmitterDirectionSet(emitter, directionFrom, directionTo);
  iParticleEmitterSpeedSet(emitter, 1, 1);
  iParticleEmitterScaleSet(emitter, scaleFrom, scaleTo);
  return emitter;
}
