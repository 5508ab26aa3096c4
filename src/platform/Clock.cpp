#include "engine/EngineDebug.h"
#include "platform/Platform.h"

// The engine owns the clock: real milliseconds in a window, frame f at f*40/3 ms when headless.
uint32_t GetTickCount() {
  return EngineTickCount();
}
