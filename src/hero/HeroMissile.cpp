#include "hero/HeroMissile.h"

#include <cmath>
#include <numbers>

#include "level/ParticleSetUp.h"
#include "level/Resources.h"
#include "level/Units.h"

namespace {

constexpr double kStepLength = 0.1;
constexpr int32_t kRange = 240;

THandle MakeSparks(int32_t renderMode, const Vector3& from, const Vector3& to, float lifeTime) {
  return MakeParticles(100, renderMode, Vector3(0, 0, 0), from, to, lifeTime);
}

THandle MakeSparkEmitter(THandle system, float scale) {
  return MakeEmitter(system, Vector3(0, -3, 0), Vector3(0, 0, 0), Vector3(0, 0, 0), Vector2(scale, scale),
                     Vector2(scale, scale));
}

}  // namespace

void THeroMissile::Init() {
  // Green, red, yellow and blue sparks, each fading to red.
  const Vector3 colours[5] = {{}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}};
  for (int k = 1; k <= 4; ++k) {
    FTrailParticles[k] = MakeSparks(4, colours[k], Vector3(1, 0, 0), 0.1f);
    FTrailEmitters[k] = MakeSparkEmitter(FTrailParticles[k], 0.4f);
    iParticleShow(FTrailParticles[k]);
  }
  FFlashParticles = MakeSparks(4, Vector3(1, 0, 0), Vector3(0, 1, 0), 0.5f);
  FFlashEmitter = MakeSparkEmitter(FFlashParticles, 1.4f);
  iParticleShow(FFlashParticles);
  FFlashTimer = -1;
  FX = 0;
  FY = 0;
  FHalfHeight = 0.44;
  FHalfWidth = 0.44;
  FAge = 0;
  FFree = true;
  FSpin = 0;
}

void THeroMissile::Launch(double x, double y, uint8_t facing) {
  int s = 2 * facing - 1;
  FX = x + 0.5 * s;
  FY = y;
  FFree = false;
  FAge = 0;
  FFlashTimer = 0.2;
  // The flash stands one unit in front of the hero's centre and stays there.
  iParticleEmitterLocationSet(FFlashEmitter, ParticleSpot(FX + 0.5 * s, FY));
  FHeading = facing == 1 ? 0 : 3.1415;
}

void THeroMissile::Step(TLevel& level) {
  if (FFlashTimer > 0) {
    iParticleEmitterEmit(FFlashEmitter, 10, 1);
    FFlashTimer -= kTimerStep;
  }
  FX += std::cos(FHeading) * kStepLength;
  FY += std::sin(FHeading) * kStepLength;
  FSpin += 0.9;
  if (FSpin > 2 * std::numbers::pi) FSpin = 0;
  EmitSparks();
  // A missile past its range still finishes this step and can still hit.
  if (++FAge > kRange) FFree = true;
  if (!HitsWalker(level) && level.HitsPlatform(Box())) FFree = true;
}

// The first walker a missile can strike stops it. A biting walker spends the missile but goes on
// biting: its Hit does nothing then.
bool THeroMissile::HitsWalker(TLevel& level) {
  TWalkerBody* walker = level.WalkerStruck(Box());
  if (walker == nullptr) return false;
  walker->Strike();
  FFree = true;
  return true;
}

// Four sparks a quarter turn apart on a circle of radius 0.2 round the centre.
void THeroMissile::EmitSparks() {
  double phase = 0;
  for (int k = 1; k <= 4; ++k) {
    double a = phase + FSpin;
    iParticleEmitterLocationSet(FTrailEmitters[k],
                                ParticleSpot(FX + std::cos(a) * 0.2, FY + std::sin(a) * 0.2));
    phase += 1.57075;
    iParticleEmitterEmit(FTrailEmitters[k], 10, 1);
  }
}
