// The keys the code names, by their DirectInput scan codes: the codes the game reads with iKeyDown
// and iKeyClick, and the engine's key and gamepad tables produce (engine/KeyMap.h). Every named key
// is defined here only.
#pragma once

#include <cstdint>

enum : int32_t {
  keyEscape = 1,
  keyBackspace = 14,
  keyTab = 15,
  keyP = 25,
  keyEnter = 28,
  keyLeftCtrl = 29,
  keyLeftShift = 42,
  keyRightShift = 54,
  keyLeftAlt = 56,
  keyRightCtrl = 157,
  keyRightAlt = 184,
  keyPause = 197,
  keyUp = 200,
  keyLeft = 203,
  keyRight = 205,
  keyDown = 208,
};
