// POSIX calls under the safe files: modes set past the umask, a rename made durable by a sync of
// its folder.
#include "core/SafeFileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

// Every file and folder the game writes gets these modes, whatever the umask of the moment.
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int CreateNewFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  // The mode is set again past the umask, which another thread (the sound library's) may change.
  if (fd >= 0 && ::fchmod(fd, kFileMode) != 0) {
    const int saved = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = saved;
    return -1;
  }
  return fd;
}

void MakeFolders(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path(folder);
  if (path.empty() || std::filesystem::is_directory(path, error)) return;
  MakeFolders(path.parent_path().string());
  if (::mkdir(path.c_str(), kFolderMode) == 0) ::chmod(path.c_str(), kFolderMode);
}

bool FlushToDisk(int fd) {
  return ::fsync(fd) == 0;
}

bool MoveFileOver(const std::string& from, const std::string& to, bool durable) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  if (durable) {
    const std::string folder = std::filesystem::path(to).parent_path().string();
    SyncFolder(folder.empty() ? "." : folder);
  }
  return true;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

void RemoveUnlessFolder(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(path.c_str());
}

int ProcessNumber() {
  return int(::getpid());
}

std::string FileCallProblem() {
  return std::strerror(errno);
}
