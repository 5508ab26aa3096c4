// The window's place and size between runs, in "data\window.dat" in the player's folder, a file of
// its own so that "data\settings.dat" keeps its layout: 20 bytes, "TWW1" and then x, y, width and
// height as little-endian signed 32-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Host.h"

std::vector<uint8_t> EncodeWindowPlace(const WindowPlace& place);
// False for anything but a whole record of the right mark with a positive width and height.
bool DecodeWindowPlace(const uint8_t* bytes, size_t size, WindowPlace& place);

// The place last written; false when there is none, or it is damaged or unreadable (the window then
// opens as without one, and the next write replaces the file).
bool ReadWindowPlace(WindowPlace& place);
// Stores the place; a failure is one "not saved" line on stderr, and the game goes on.
void WriteWindowPlace(const WindowPlace& place);
