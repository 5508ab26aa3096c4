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

int32_t SpritePriority(THandle sprite) {
  return TheScene().sprites.at(sprite).priority;
}
