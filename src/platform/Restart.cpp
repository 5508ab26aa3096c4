// Starting the program's own executable again: the way a switch between window and full screen
// takes effect. The game saves what it needs, ends its engine loop, and then calls
// PlatformExecSelf, which replaces this process by a fresh run in the same working directory and
// environment.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

// The program name we were started with, as the kernel recorded it (the first NUL-terminated
// string of our command line).
std::string OwnProgramName() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string name;
  std::getline(in, name, '\0');
  return name.empty() ? "tumblewick" : name;
}

// The path of our own executable, so that the new run is named after it (the kernel names a
// process after the file it starts); /proc/self/exe when that path no longer holds this same file.
std::string OwnExecutable() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  struct stat self, named;
  if (length > 0) {
    path[length] = '\0';
    if (stat("/proc/self/exe", &self) == 0 && stat(path, &named) == 0 && self.st_dev == named.st_dev &&
        self.st_ino == named.st_ino)
      return path;
  }
  return "/proc/self/exe";
}

}  // namespace

bool PlatformExecSelf(const std::vector<std::string>& extra) {
  if (!PlatformDesktopEnabled()) return false;
  std::vector<std::string> arguments{OwnProgramName()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The new run must not inherit our files, sockets or audio device.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execv(OwnExecutable().c_str(), argv.data());
  return false;
}

std::vector<std::string> PlatformCommandLine(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}
