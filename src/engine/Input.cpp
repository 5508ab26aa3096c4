// Keyboard, gamepad and mouse state as the game reads it, with presses latched per run event.
#include <algorithm>

#include "engine/Backend.h"
#include "engine/KeyMap.h"
#include "engine/Scene.h"

namespace {

// Returns a reference so that SetActiveBackend can assign through it; the pointer is null until
// then, so callers here test it before use.
Backend*& Active() {
  static Backend* backend = nullptr;
  return backend;
}

// Code 0 is what the key map gives for a key or button without a game code, so those events are
// dropped here.
bool Valid(int32_t code) {
  return code > 0 && code < 256;
}

}  // namespace

Backend* ActiveBackend() {
  return Active();
}
void SetActiveBackend(Backend* backend) {
  Active() = backend;
}

void InputKey(int32_t code, bool down, bool pad) {
  Scene& s = TheScene();
  InputState& in = s.input;
  if (!Valid(code)) return;
  // Taken across both devices before the write: a key held on the keyboard and then pressed on the
  // pad is no new press, nor is a repeated down event.
  bool wasHeld = iKeyDown(code) != 0;
  (pad ? in.pad : in.keyboard)[size_t(code)] = down ? 1 : 0;
  if (down && !wasHeld) {
    in.pressed[size_t(code)] = 1;
    if (code == keyEscape && s.escEnabled) iExit();
  }
}

void InputPointer(float x, float y) {
  InputState& in = TheScene().input;
  in.mouseX = std::clamp(x, 0.0f, 1.0f);
  in.mouseY = std::clamp(y, 0.0f, 1.0f);
}

void InputButton(bool down) {
  InputState& in = TheScene().input;
  if (down && !in.mouseDown) in.mousePressed = true;
  in.mouseDown = down;
}

// A frame's typed text is bounded: no layout or input method types this much in 13 ms.
void InputText(const char* utf8) {
  constexpr size_t kMostPerFrame = 256;
  InputState& in = TheScene().input;
  if (!in.textOn || !utf8) return;
  for (; *utf8 && in.typing.size() < kMostPerFrame; ++utf8) in.typing += *utf8;
}

// Clears only held state; presses already latched in pressed and mousePressed stay.
void InputReleaseAll() {
  InputState& in = TheScene().input;
  in.keyboard.fill(0);
  in.pad.fill(0);
  in.mouseDown = false;
}

int32_t iKeyDown(int32_t code) {
  const InputState& in = TheScene().input;
  return Valid(code) && (in.keyboard[size_t(code)] || in.pad[size_t(code)]) ? 1 : 0;
}

int32_t iKeyClick(int32_t code) {
  return Valid(code) && TheScene().input.clicked[size_t(code)] ? 1 : 0;
}

float iMouseX() {
  return TheScene().input.mouseX;
}
float iMouseY() {
  return TheScene().input.mouseY;
}

int32_t iMouseButtonClick(int32_t button) {
  return button == 0 && TheScene().input.mouseClicked ? 1 : 0;
}

void iTextInputEnable(int32_t enable) {
  InputState& in = TheScene().input;
  in.textOn = enable != 0;
  // Only typing is dropped; text already in typed stays readable.
  if (!in.textOn) in.typing.clear();
}

// The pointer is into the scene's own string, so copy the text if it must outlast a change to it.
const char* iTextTyped() {
  return TheScene().input.typed.c_str();
}

void iMouseReset(const Vector2& location) {
  InputPointer(location.x, location.y);
  // Sends the clamped position, so a location of (1.5, 0.5) warps the pointer to (1, 0.5).
  if (Backend* b = ActiveBackend()) b->WarpPointer(TheScene().input.mouseX, TheScene().input.mouseY);
}

void iWindowsMouseHide(int32_t hide) {
  TheScene().mouseHidden = hide != 0;
  if (Backend* b = ActiveBackend()) b->HideSystemPointer(hide != 0);
}
