/*
 * Reads regular files through a descriptor that is checked after it is opened, so the type test
 * applies to the very file that is then read. ReadRegularFile builds on OpenRegularFile, takes the
 * size from the same descriptor and compares it with the limit before reserving memory.
 * RegularFileIdentity works from the path alone and opens nothing, which makes it cheap enough to
 * tell whether a file has changed.
 */
#include "engine/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

const char* FileReadProblem(TFileRead result) {
  switch (result) {
    case TFileRead::Ok:
      return "read";
    case TFileRead::Missing:
      return "missing";
    case TFileRead::NotAFile:
      return "not a regular file";
    case TFileRead::TooLarge:
      return "too large";
    case TFileRead::Failed:
      break;
  }
  return "unreadable";
}

// O_NONBLOCK makes opening a FIFO with no writer return at once; it changes nothing for regular files.
int OpenRegularFile(const std::string& path, TFileRead& result) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there.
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

TFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes) {
  TFileRead result;
  const int fd = OpenRegularFile(path, result);
  if (fd < 0) return result;
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size < 0) {
    ::close(fd);
    return TFileRead::Failed;
  }
  if (uint64_t(info.st_size) > limit) {
    ::close(fd);
    return TFileRead::TooLarge;
  }
  // A file that grows while we read is cut at the size it had when opened.
  bytes.resize(size_t(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // A signal that interrupts the read before any byte arrives is no failure; the same range is
    // asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return TFileRead::Failed;
    }
    // The file shrank after its size was taken: the loop ends here and the buffer is cut to what
    // was read, still as Ok.
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  bytes.resize(got);
  return TFileRead::Ok;
}

bool RegularFileIdentity(const std::string& path, TFileIdentity& identity) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity.device = uint64_t(info.st_dev);
  identity.inode = uint64_t(info.st_ino);
  identity.size = uint64_t(info.st_size);
  // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
  identity.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}
