// Reads back what the engine holds for a sprite. Kept apart from the game's headers: the scene's
// font type and the game's Font handle share a name.
#include "SceneQuery.h"

#include "engine/Scene.h"

bool SpriteShown(THandle sprite) {
  return TheScene().sprites.at(sprite).shown;
}

float SpriteAlpha(THandle sprite) {
  return TheScene().sprites.at(sprite).a;
}

Vector3 CameraInEngine() {
  return TheScene().camera;
}

int ShownParticles() {
  int count = 0;
  for (const auto& [handle, system] : TheScene().systems)
    if (system.shown) count += int(system.particles.size());
  return count;
}

int ShownParticles(THandle system) {
  const auto it = TheScene().systems.find(system);
  return it != TheScene().systems.end() && it->second.shown ? int(it->second.particles.size()) : 0;
}

int32_t SpritePriority(THandle sprite) {
  return TheScene().sprites.at(sprite).priority;
}
