// SDL scancodes and gamepad buttons to the DirectInput scan codes the game reads.
#pragma once

#include <cstdint>

// The DirectInput code of an SDL scancode; 0 when the key has none.
int32_t DirectInputCode(int scancode);
// The game key a gamepad button stands for (SDL_GameControllerButton); 0 when none.
int32_t GamepadButtonCode(int button);

constexpr int32_t kDikUp = 200, kDikDown = 208, kDikLeft = 203, kDikRight = 205, kDikEscape = 1;
constexpr int32_t kDikTab = 15, kDikLeftAlt = 56, kDikRightAlt = 184;
