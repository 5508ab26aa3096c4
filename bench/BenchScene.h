// A busy scene for the benchmarks: a background, many sprites and many particles, built from
// pictures made in memory so that no game data is needed.
#pragma once

#include <string>

#include "engine/Engine.h"

// Makes the scene in a scratch game folder (it needs a model file on disk).
void BuildBusyScene(int sprites, int particles);
// Removes the scratch folder.
void RemoveBusyScene();
// Emits into the scene's particle systems to keep them at their count.
void FeedParticles();
// A w x h picture of a disc of the colour on a clear ground, as a texture.
THandle DiscTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b);
