// The game executable: runs from the folder that holds it, whatever the current directory.
#include <csignal>
#include <filesystem>
#include <system_error>

#include "engine/Host.h"
#include "engine/Paths.h"
#include "platform/Platform.h"
#include "shell/App.h"

namespace {

std::string ExecutableFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

}  // namespace

int main() {
  // Over a file size limit a write fails (and the game says so) instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  SetGameFolder(ExecutableFolder());
  PlatformEnableDesktop(true);
  HostConfig config = AppCreate();
  int result = EngineRunWindowed(config, AppEngineEvents(), AppWindowEvent);
  AppEnd();
  return result;
}
