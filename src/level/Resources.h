// Small helpers for the engine resources of the game's objects.
#pragma once

#include <cstdint>

#include "core/Packs.h"
#include "engine/Engine.h"

// A new hidden sprite of the game's model on the game's camera.
THandle NewGameSprite();

// A texture of the picture in a frame block; 0 for an empty block (its pack was missing or short),
// so a damaged pack leaves a sprite without a picture instead of handing the engine no bytes.
THandle TextureFromBlock(const TPackBlock& block, int32_t tag);

// Changes a sprite's picture from A to B: swapping A and then B shows B.
void SwitchPicture(THandle sprite, THandle from, THandle to);

// Whether more than `interval` ms of the tick clock have passed since `lastTick`; if so, moves
// `lastTick` to now. Animations step on this.
bool TickPassed(int32_t& lastTick, int32_t interval);

// Plays a sound from its start when sound is on.
void PlaySoundNow(THandle sound);
