// POSIX file calls: opening a regular file without blocking on whatever else stands at its name.
#include "engine/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/FileRead.h"

long ReadSome(int fd, void* data, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return long(n);
  }
}

long WriteSome(int fd, const void* data, size_t size) {
  for (;;) {
    const ssize_t n = ::write(fd, data, size);
    if (n >= 0 || errno != EINTR) return long(n);
  }
}

int CloseFile(int fd) {
  return ::close(fd);
}

bool DescriptorSize(int fd, uint64_t& size) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size < 0) return false;
  size = uint64_t(info.st_size);
  return true;
}

// O_NONBLOCK makes opening a FIFO with no writer return at once; it changes nothing for regular files.
int OpenRegularFile(const std::string& path, TFileRead& result) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result = errno == ENOENT || errno == ENOTDIR ? TFileRead::Missing : TFileRead::Failed;
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result = TFileRead::NotAFile;
    return -1;
  }
  result = TFileRead::Ok;
  return fd;
}

bool RegularFileIdentity(const std::string& path, TFileIdentity& identity) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity.device = uint64_t(info.st_dev);
  identity.inode = uint64_t(info.st_ino);
  identity.size = uint64_t(info.st_size);
  identity.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}
