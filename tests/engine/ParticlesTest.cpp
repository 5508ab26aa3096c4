// Particle systems: where they appear, how long they live, and their limits.
#include <cmath>

#include "EngineTestSupport.h"
#include "engine/Scene.h"

namespace {

class ParticlesTest : public EngineTest {
 protected:
  // A system of still particles (no drift) of one colour, emitting one particle per Emit(10, 0).
  THandle Still(Vector3 colour, int32_t max, float life, float scale) {
    THandle system = iParticleCreate("data\\particle.png", max);
    iParticleRenderModeSet(system, 3);
    iParticleColorSet(system, colour, colour);
    iParticleLifeTimeSet(system, life);
    iParticleShow(system);
    emitter_ = iParticleEmitterCreate(system);
    iParticleEmitterSpeedSet(emitter_, 1, 1);
    iParticleEmitterScaleSet(emitter_, {scale, scale}, {scale, scale});
    return system;
  }
  size_t Count(THandle system) { return TheScene().systems.at(system).particles.size(); }
  THandle emitter_ = 0;
};

}  // namespace

TEST_F(ParticlesTest, AParticleAtWorldTimes5Point5Over16SitsOnTheSprite) {
  WritePng("data/particle.png", kWhite);
  Still({1, 0, 0}, 10, 10, 4);
  struct Case {
    float x, y, cameraY;
  } cases[] = {{0, 0, 0}, {8, 4, 0}, {-12, -6, 0}, {6, 2, 1.375f}};
  for (const Case& c : cases) {
    TheScene().systems.begin()->second.particles.clear();
    iCameraLocationSet(1, {0, c.cameraY, -10});
    iParticleEmitterLocationSet(emitter_, {c.x * 5.5f / 16, c.y * 5.5f / 16, 0});
    iParticleEmitterEmit(emitter_, 10, 0);
    auto px = Shot();
    float seenY = c.y - c.cameraY * 16 / 5.5f;
    EXPECT_EQ(At(px, c.x, seenY), kRed) << c.x << "," << c.y;
    EXPECT_EQ(At(px, c.x + 2, seenY), kBlack);
  }
}

TEST_F(ParticlesTest, LifetimeAndMaximumCount) {
  WritePng("data/particle.png", kWhite);
  THandle system = Still({1, 1, 1}, 5, 0.1f, 1);
  iParticleEmitterEmit(emitter_, 10, 1);
  EXPECT_EQ(Count(system), 1u);
  iParticleEmitterEmit(emitter_, 15, 1);  // 1.5: one now, the half carried to the next call
  iParticleEmitterEmit(emitter_, 5, 1);
  EXPECT_EQ(Count(system), 3u);
  iParticleEmitterEmit(emitter_, 1000, 1);
  EXPECT_EQ(Count(system), 5u);  // never more than the maximum
  Frames(7);                     // 7 / 75 s < 0.1 s
  EXPECT_EQ(Count(system), 5u);
  Frames(1);
  EXPECT_EQ(Count(system), 0u);
  iParticleDestroy(system);
  iParticleEmitterEmit(emitter_, 10, 1);  // its emitter went with it
  EXPECT_EQ(TheScene().systems.count(system), 0u);
}

TEST_F(ParticlesTest, GravityAndDampingMoveParticles) {
  WritePng("data/particle.png", kWhite);
  THandle system = Still({1, 1, 1}, 5, 10, 1);
  iParticleGravitySet(system, {0, -3, 0});
  iParticleEmitterEmit(emitter_, 10, 0);
  Frames(75);
  float freeFall = TheScene().systems.at(system).particles.at(0).y;
  EXPECT_NEAR(freeFall, -1.5f, 0.05f);  // s = g t^2 / 2
  TheScene().systems.at(system).particles.clear();
  iParticleAirResistanceSet(system, -10);
  iParticleEmitterEmit(emitter_, 10, 0);
  Frames(75);
  float damped = TheScene().systems.at(system).particles.at(0).y;
  // Resistance -10 damps at 1 per second: y = g/k (t - (1 - e^-kt) / k) with k = 1, t = 1.
  EXPECT_NEAR(damped, -3 * std::exp(-1.0f), 0.03f);
}
