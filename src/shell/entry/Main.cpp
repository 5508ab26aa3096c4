// The game executable: finds its game folder from its own location, whatever the current directory
// (beside it in a build or a one-folder copy, ../share/games/tumblewick from it when installed).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Host.h"
#include "engine/Paths.h"
#include "platform/Platform.h"
#include "shell/App.h"
#include "shell/GameOptions.h"

namespace {

std::string ExecutableFolder() {
#ifdef _WIN32
  return PlatformExecutableFolder();
#endif
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  TGameOptions options;
  std::string error;
  const std::vector<std::string> arguments = PlatformCommandLine(argc, argv);
  if (!ParseGameOptions(arguments, options, error)) {
    std::fprintf(stderr, "tumblewick: %s (see tumblewick --help)\n", error.c_str());
    return 2;
  }
  // Over a file size limit a write fails (and the game says so) instead of ending the program.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  SetGameFolder(GameFolderOf(ExecutableFolder()));
  if (!StartLanguage(options.Language, error)) {
    std::fprintf(stderr, "tumblewick: %s (see tumblewick --help)\n", error.c_str());
    return 2;
  }
  if (options.Help) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("tumblewick %s\n", TW_VERSION);
    return 0;
  }
  if (const std::string problem = UserFolderProblem(); !problem.empty()) {
    std::fprintf(stderr, "tumblewick: %s\n", problem.c_str());
    return 1;
  }
  PlatformEnableDesktop(true);
  HostConfig config = AppCreate(options.Windowed);
  int result = EngineRunWindowed(config, AppEngineEvents(), AppWindowEvent);
  AppEnd();
  return result;
}
