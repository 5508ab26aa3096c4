// Particle systems and emitters, simulated in the camera's 3D space once per run event.
#include <algorithm>
#include <cmath>

#include "engine/Paths.h"
#include "engine/Scene.h"

namespace {

// Emit(count, spread): count / 10 particles per call (the fraction carries over to the next call),
// each with a random drift of spread * kDrift units per second from the engine's own generator.
constexpr float kEmitPerCount = 0.1f;
constexpr float kDrift = 0.45f;
// At a spread of 100 a particle starts up to 3 units from the emitter on each axis, and its drift
// reaches 45 units per second.
constexpr float kPlace = 0.03f;  // spread of the starting points around the emitter
// Air resistance r damps velocities by exp(-|r| * kDamping * t).
constexpr float kDamping = 0.1f;
constexpr int32_t kMaxParticles = 100000;

ParticleSystem* FindSystem(THandle handle) {
  auto it = TheScene().systems.find(handle);
  return it == TheScene().systems.end() ? nullptr : &it->second;
}

Emitter* FindEmitter(THandle handle) {
  auto it = TheScene().emitters.find(handle);
  return it == TheScene().emitters.end() ? nullptr : &it->second;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
float Symmetric() {
  return SceneRandom() * 2 - 1;
}

// One part of a new particle's velocity: along the emitter's direction, then a drift. The two
// draws follow each other in one order on every compiler.
float Velocity(float from, float to, float speed, float spread) {
  const float along = Lerp(from, to, SceneRandom()) * speed;
  return along + Symmetric() * kDrift * spread;
}

// A slot for a new particle: a free one, or the oldest when the system is full.
Particle* Slot(ParticleSystem& system) {
  // iParticleCreate has already reserved maxCount places, so adding one here does not move the
  // others.
  if (int32_t(system.particles.size()) < system.maxCount) return &system.particles.emplace_back();
  // A system with a maxCount of 0 gets here with no particles, and there is no oldest one to
  // reuse.
  if (system.particles.empty()) return nullptr;
  // Oldest means the greatest age, not the least time left. This scans the whole system for each
  // new particle once it is full.
  return &*std::max_element(system.particles.begin(), system.particles.end(),
                            [](const Particle& a, const Particle& b) { return a.age < b.age; });
}

void EmitOne(ParticleSystem& system, const Emitter& e, float spread) {
  Particle* p = Slot(system);
  if (!p) return;
  float speed = Lerp(e.speedFrom, e.speedTo, SceneRandom());
  p->x = e.location.x + Symmetric() * kPlace * spread;
  p->y = e.location.y + Symmetric() * kPlace * spread;
  p->z = e.location.z + Symmetric() * kPlace * spread;
  p->vx = Velocity(e.dirFrom.x, e.dirTo.x, speed, spread);
  p->vy = Velocity(e.dirFrom.y, e.dirTo.y, speed, spread);
  p->vz = Velocity(e.dirFrom.z, e.dirTo.z, speed, spread);
  p->age = 0;
  p->life = system.lifeTime;
  p->size0 = Lerp(e.startRange.x, e.startRange.y, SceneRandom());
  p->size1 = Lerp(e.endRange.x, e.endRange.y, SceneRandom());
}

void StepSystem(ParticleSystem& system, float dt) {
  // The damping factor is the same for the whole system, so it is worked out once per step. The
  // sign of the resistance does not matter: 10 or -10 over 1/75 s gives exp(-0.0133), about 0.987.
  float keep = std::exp(-std::fabs(system.resistance) * kDamping * dt);
  const Vector3 g = system.gravity;
  auto dead = std::remove_if(system.particles.begin(), system.particles.end(), [&](Particle& p) {
    p.age += dt;
    // A particle whose time is up goes before it moves; with a life time of 0 that is at its first
    // step.
    if (p.age >= p.life) return true;
    // Gravity is added before the damping, and the positions below use the new velocity; another
    // order would change the paths.
    p.vx = (p.vx + g.x * dt) * keep;
    p.vy = (p.vy + g.y * dt) * keep;
    p.vz = (p.vz + g.z * dt) * keep;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.z += p.vz * dt;
    return false;
  });
  system.particles.erase(dead, system.particles.end());
}

// The file is read again only when it changed on disk since it was last read; a missing or
// irregular file (empty identity) is tried once.
PicturePtr ParticlePicture(const char* textureFile) {
  // The resolved path is the key, so spellings of a name that lead to the same file share one
  // picture.
  const std::string path = ResolvePath(textureFile);
  TFileIdentity identity;
  if (!RegularFileIdentity(path, identity)) identity = TFileIdentity{};
  auto& cache = TheScene().particlePictures;
  if (auto it = cache.find(path); it != cache.end() && it->second.identity == identity)
    return it->second.picture;
  PicturePtr picture = PictureFromFile(textureFile);
  cache[path] = {identity, picture};
  return picture;
}

}  // namespace

// Hidden systems are stepped too, because emitters can still add particles to them.
void ParticlesStep(float dt) {
  for (auto& [handle, system] : TheScene().systems) StepSystem(system, dt);
}

THandle iParticleCreate(const char* textureFile, int32_t maxCount) {
  THandle handle = NewHandle();
  ParticleSystem& system = TheScene().systems[handle];
  if (textureFile) system.picture = ParticlePicture(textureFile);
  // A negative count becomes 0, which gives a valid handle to a system that never holds a
  // particle.
  system.maxCount = std::clamp(maxCount, 0, kMaxParticles);
  system.particles.reserve(size_t(system.maxCount));
  return handle;
}

void iParticleRenderModeSet(THandle system, int32_t mode) {
  if (ParticleSystem* s = FindSystem(system)) s->mode = mode;
}

void iParticleGravitySet(THandle system, const Vector3& gravity) {
  if (ParticleSystem* s = FindSystem(system)) s->gravity = gravity;
}

void iParticleAirResistanceSet(THandle system, float resistance) {
  if (ParticleSystem* s = FindSystem(system)) s->resistance = resistance;
}

void iParticleColorSet(THandle system, const Vector3& from, const Vector3& to) {
  if (ParticleSystem* s = FindSystem(system)) {
    s->colorFrom = from;
    s->colorTo = to;
  }
}

void iParticleLifeTimeSet(THandle system, float seconds) {
  if (ParticleSystem* s = FindSystem(system)) s->lifeTime = std::max(seconds, 0.0f);
}

void iParticleShow(THandle system) {
  if (ParticleSystem* s = FindSystem(system)) s->shown = true;
}

// Hiding drops the live particles, so a system shown again does not resume its old cloud. The
// emitters and their carried fractions stay.
void iParticleHide(THandle system) {
  if (ParticleSystem* s = FindSystem(system)) {
    s->shown = false;
    s->particles.clear();
  }
}

// The system's emitters go with it, so their handles stop working too. An unknown handle changes
// nothing.
void iParticleDestroy(THandle system) {
  Scene& s = TheScene();
  s.systems.erase(system);
  std::erase_if(s.emitters, [system](const auto& entry) { return entry.second.system == system; });
}

THandle iParticleEmitterCreate(THandle system) {
  // Without a system there is nothing to emit into; 0 is returned and no handle is used up.
  if (!FindSystem(system)) return 0;
  THandle handle = NewHandle();
  TheScene().emitters[handle].system = system;
  return handle;
}

void iParticleEmitterLocationSet(THandle emitter, const Vector3& location) {
  if (Emitter* e = FindEmitter(emitter)) e->location = location;
}

void iParticleEmitterDirectionSet(THandle emitter, const Vector3& from, const Vector3& to) {
  if (Emitter* e = FindEmitter(emitter)) {
    e->dirFrom = from;
    e->dirTo = to;
  }
}

void iParticleEmitterSpeedSet(THandle emitter, float from, float to) {
  if (Emitter* e = FindEmitter(emitter)) {
    e->speedFrom = from;
    e->speedTo = to;
  }
}

void iParticleEmitterScaleSet(THandle emitter, const Vector2& startRange, const Vector2& endRange) {
  if (Emitter* e = FindEmitter(emitter)) {
    e->startRange = startRange;
    e->endRange = endRange;
  }
}

void iParticleEmitterEmit(THandle emitter, int32_t count, int32_t spread) {
  Emitter* e = FindEmitter(emitter);
  ParticleSystem* system = e ? FindSystem(e->system) : nullptr;
  if (!system || count <= 0) return;
  // A count of 25 wants 2.5 particles: the first call emits 2 and carries 0.5, the second wants
  // 3.0 and emits 3. The cap holds one call to about 10000 particles, however large the count.
  float want = std::min(float(count), float(kMaxParticles)) * kEmitPerCount + e->carry;
  int n = int(want);
  e->carry = want - float(n);
  float drift = float(std::clamp(spread, 0, 100));
  for (int i = 0; i < n; ++i) EmitOne(*system, *e, drift);
}

// Particles already emitted belong to the system and live on.
void iParticleEmitterDestroy(THandle emitter) {
  TheScene().emitters.erase(emitter);
}
