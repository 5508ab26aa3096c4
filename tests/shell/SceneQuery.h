// What the engine holds for a sprite, for the tests' checks.
#pragma once

#include "engine/Engine.h"

bool SpriteShown(THandle sprite);
float SpriteAlpha(THandle sprite);
int32_t SpritePriority(THandle sprite);
