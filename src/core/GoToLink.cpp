#include "core/GoToLink.h"

#include <filesystem>
#include <system_error>

#include "engine/Paths.h"
#include "engine/WideName.h"
#include "platform/Platform.h"

namespace {

// The file on disk for a name inside the game folder; empty when there is none.
std::string InsideFile(const std::string& FileName) {
  std::string path;
  std::error_code error;
  if (!ResolveInsideGameFolder(FileName, path) || !std::filesystem::is_regular_file(FsName(path), error))
    return {};
  return path;
}

}  // namespace

bool GameFileExists(const std::string& FileName) {
  return !InsideFile(FileName).empty();
}

bool ButtonTargetAcceptable(const std::string& Target) {
  return ShellAddressAcceptable(Target) || GameFileExists(Target);
}

void OpenIfExists(const std::string& Target) {
  if (ShellAddressAcceptable(Target)) {
    ShellOpen(Target);
    return;
  }
  const std::string path = InsideFile(Target);
  if (!path.empty()) ShellOpen(path);
}
