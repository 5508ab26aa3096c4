// What the engine core and the platform layer ask of the running backend (SDL window or headless).
// Internal to the engine and src/platform.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Host.h"

class Backend {
 public:
  virtual ~Backend() = default;
  // Draws one sprite now, over black, and presents it (iSpriteRender: the loading picture kept up
  // while the game loads; what else the scene holds waits for the next frame).
  virtual void RenderNow(int32_t sprite) = 0;
  // Moves the pointer to (x, y), 0..1 from the left and top of the logical screen.
  virtual void WarpPointer(float x, float y) = 0;
  virtual void HideSystemPointer(bool hide) = 0;
  virtual WindowState State() = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  virtual bool Windowed() = 0;
  // The pointer over the picture in world units; false outside the window or over the bars.
  virtual bool PointerWorld(double& x, double& y) = 0;
  virtual bool Screenshot(const std::string& pngFile) = 0;
};

// The backend now running, or null.
Backend* ActiveBackend();
void SetActiveBackend(Backend* backend);

// Input from the backends. Codes are DirectInput scan codes; pad keys are held apart from the
// keyboard so that letting go of one does not release the other.
void InputKey(int32_t code, bool down, bool pad);
void InputPointer(float x, float y);  // 0..1 from the left and top of the logical screen
void InputButton(bool down);
void InputText(const char* utf8);  // typed text, kept while text input is on
void InputReleaseAll();
