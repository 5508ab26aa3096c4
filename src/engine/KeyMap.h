// SDL scancodes and gamepad buttons to the DirectInput scan codes the game reads (engine/ScanCodes.h).
#pragma once

#include <cstdint>

#include "engine/ScanCodes.h"

// The DirectInput code of an SDL scancode; 0 when the key has none.
int32_t DirectInputCode(int scancode);
// The game key a gamepad button stands for (SDL_GameControllerButton); 0 when none.
int32_t GamepadButtonCode(int button);
