// The main window's state and the pointer, from whichever engine backend runs (SDL window or
// headless). Before any backend runs the window counts as a normal one without a pointer.
#include "engine/Backend.h"
#include "platform/Platform.h"

WindowState PlatformWindowState() {
  Backend* b = ActiveBackend();
  return b ? b->State() : WindowState::Normal;
}

void PlatformMinimiseWindow() {
  if (Backend* b = ActiveBackend()) b->Minimise();
}

void PlatformRestoreWindow() {
  if (Backend* b = ActiveBackend()) b->Restore();
}

bool PlatformWindowed() {
  Backend* b = ActiveBackend();
  return !b || b->Windowed();
}

bool PlatformPointerPosition(double& x, double& y) {
  Backend* b = ActiveBackend();
  return b && b->PointerWorld(x, y);
}
