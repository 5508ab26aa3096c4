/*
 * Checks a game file by its resolved path before handing it to the desktop; a failed lookup counts
 * as missing.
 */
#include "promo/GoToLink.h"

#include <filesystem>
#include <system_error>

#include "engine/Paths.h"
#include "platform/Platform.h"

bool GameFileExists(const std::string& FileName) {
  if (FileName.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(ResolvePath(FileName), error);
}

void OpenIfExists(const std::string& FileName) {
  if (GameFileExists(FileName)) ShellOpen(ResolvePath(FileName));
}
