#include "core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/FileRead.h"

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw EInOutError(what + " " + path + ": " + std::strerror(errno));
}

void WriteAll(int fd, const void* data, size_t size, const std::string& path) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("cannot write", path);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

TReadResult ReadFileRecord(const std::string& path, void* data, size_t size) {
  size_t got = 0;
  return ReadFileBytes(path, data, size, got);
}

// A folder, a FIFO or a device in place of the file is refused without blocking, as unreadable.
TReadResult ReadFileBytes(const std::string& path, void* data, size_t size, size_t& got) {
  got = 0;
  TFileRead opened;
  int fd = OpenRegularFile(path, opened);
  if (fd < 0) {
    if (opened == TFileRead::Missing) return TReadResult::Missing;
    if (opened == TFileRead::NotAFile) throw EInOutError("cannot read " + path + ": not a regular file");
    Fail("cannot open", path);
  }
  char* bytes = static_cast<char*>(data);
  while (got < size) {
    ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      Fail("cannot read", path);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return got == size ? TReadResult::Ok : TReadResult::Short;
}

namespace {

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

// Every file and folder the game writes gets these modes, whatever the umask of the moment.
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;

constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempRandomChars = 8;
constexpr char kTempAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A new temporary file beside path, created exclusively under a name nobody can guess in advance:
// whatever stands at a name already (a file, a link planted by someone else) is never opened, so a
// link cannot make the write land in another file.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::random_device seed;
  static std::mt19937_64 draw(seed() ^ (uint64_t{seed()} << 32) ^ uint64_t(::getpid()));
  std::uniform_int_distribution<size_t> letter(0, sizeof kTempAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTempMark;
    for (size_t i = 0; i < kTempRandomChars; ++i) temp += kTempAlphabet[letter(draw)];
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    // The mode is set again past the umask, which another thread (the sound library's) may change.
    if (fd >= 0 && ::fchmod(fd, kFileMode) != 0) {
      const int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      return -1;
    }
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Creates the missing folders of path with kFolderMode; folders that were there keep their mode.
void MakeFolders(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || std::filesystem::is_directory(path, error)) return;
  MakeFolders(path.parent_path());
  if (::mkdir(path.c_str(), kFolderMode) == 0) ::chmod(path.c_str(), kFolderMode);
}

bool IsTemporaryName(const std::string& name) {
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return false;
  size_t rest = mark + sizeof kTempMark - 1;
  if (name.size() - rest != kTempRandomChars) return false;
  return name.find_first_not_of(kTempAlphabet, rest) == std::string::npos;
}

}  // namespace

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string folder = FolderOf(path);
  MakeFolders(folder);
  std::string temp;
  int fd = CreateTemporary(path, temp);
  if (fd < 0) Fail("cannot create a temporary file for", path);
  try {
    WriteAll(fd, data, size, temp);
    if (::fsync(fd) != 0) Fail("cannot flush", temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    Fail("cannot close", temp);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    Fail("cannot replace", path);
  }
  SyncFolder(folder);
}

// Only our own pattern is removed, and only entries that are no folder: unlinking a planted link
// removes the link, never what it points to. Earlier versions used the fixed name FILE.tmp for the
// files the caller names.
void RemoveLeftoverTemporaries(const std::string& folder, std::initializer_list<const char*> oldNames) {
  auto removeUnlessFolder = [](const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(path.c_str());
  };
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error), end;
  for (; !error && entry != end; entry.increment(error))
    if (IsTemporaryName(entry->path().filename().string())) removeUnlessFolder(entry->path().string());
  for (const char* old : oldNames)
    removeUnlessFolder((std::filesystem::path(folder) / (std::string(old) + ".tmp")).string());
}

void KeepDamagedFile(const std::string& path) {
  std::string bad = path + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) Fail("cannot keep", path);
}

void ReportNotSaved(const EInOutError& error) {
  std::fprintf(stderr, "tumblewick: not saved: %s\n", error.what());
}
