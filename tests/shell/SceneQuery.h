// What the engine holds for a sprite, for the tests' checks.
#pragma once

#include "engine/Engine.h"

bool SpriteShown(THandle sprite);
float SpriteAlpha(THandle sprite);

// Where the engine's camera stands.
Vector3 CameraInEngine();
// Particles alive in the shown particle systems, or in one system when it is shown.
int ShownParticles();
int ShownParticles(THandle system);
int32_t SpritePriority(THandle sprite);
