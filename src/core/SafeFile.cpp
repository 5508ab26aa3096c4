#include "core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/FileRead.h"

namespace {

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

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

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string folder = FolderOf(path);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("cannot create", temp);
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

void KeepDamagedFile(const std::string& path) {
  std::string bad = path + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) Fail("cannot keep", path);
}

void ReportNotSaved(const EInOutError& error) {
  std::fprintf(stderr, "tumblewick: not saved: %s\n", error.what());
}
