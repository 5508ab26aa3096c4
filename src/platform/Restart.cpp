// Starting the program's own executable again: the way a switch between window and full screen
// takes effect. The game saves what it needs, ends its engine loop, and then calls
// PlatformExecSelf, which replaces this process by a fresh run in the same working directory.
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

std::atomic<bool> RestartRequested{false};

// Our own command line as the kernel recorded it, one argument per NUL-terminated string.
std::vector<std::string> OwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  for (size_t start = 0; start < all.size();) {
    const size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

}  // namespace

void PlatformRequestRestart() {
  RestartRequested = true;
}

bool PlatformRestartRequested() {
  return RestartRequested;
}

bool PlatformExecSelf() {
  if (!PlatformDesktopEnabled()) return false;
  std::vector<std::string> arguments = OwnArguments();
  if (arguments.empty()) arguments.push_back("tumblewick");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The new run must not inherit our files, sockets or audio device.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execv("/proc/self/exe", argv.data());
  return false;
}
