// The request to start the program's own executable again, set by the game and read by the host
// once its loop has ended (PlatformExecSelf then does it, in Restart.cpp or RestartWin.cpp).
#include <atomic>

#include "platform/Platform.h"

namespace {

std::atomic<bool> RestartRequested{false};

}  // namespace

void PlatformRequestRestart() {
  RestartRequested = true;
}

bool PlatformRestartRequested() {
  return RestartRequested;
}
