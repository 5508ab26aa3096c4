// Windows calls under the safe files: names as UTF-16 at every call; a replacement is flushed to
// the disk (FlushFileBuffers) and then moved over the old file in one step that itself reaches the
// disk before it returns (MoveFileExW with MOVEFILE_WRITE_THROUGH).
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/SafeFileCalls.h"
#include "engine/WideName.h"

namespace {

// The error of the last failed Windows call, or 0 when the C runtime's errno tells.
thread_local DWORD LastWindowsError = 0;

bool WindowsCall(bool ok) {
  LastWindowsError = ok ? 0 : GetLastError();
  return ok;
}

}  // namespace

int CreateNewFile(const std::string& path) {
  LastWindowsError = 0;
  return _wopen(WideName(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

void MakeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(FsName(folder), error);
}

bool FlushToDisk(int fd) {
  return WindowsCall(FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))));
}

bool MoveFileOver(const std::string& from, const std::string& to, bool durable) {
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  return WindowsCall(MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), flags));
}

bool RemoveFile(const std::string& path) {
  LastWindowsError = 0;
  return _wunlink(WideName(path).c_str()) == 0;
}

void RemoveUnlessFolder(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(FsName(path), error);
  if (!error && status.type() != std::filesystem::file_type::directory)
    std::filesystem::remove(FsName(path), error);
}

int ProcessNumber() {
  return _getpid();
}

std::string FileCallProblem() {
  if (LastWindowsError == 0) return std::strerror(errno);
  return "Windows error " + std::to_string(LastWindowsError);
}
