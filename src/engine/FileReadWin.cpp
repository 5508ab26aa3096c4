// Reading whole files on Windows: names as UTF-16, files opened in binary mode.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "engine/FileRead.h"
#include "engine/WideName.h"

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

int OpenRegularFile(const std::string& path, TFileRead& result) {
  // Without _O_BINARY the runtime would turn CR LF into LF and take a Ctrl-Z for the end of the
  // file, which ruins pictures and sounds. _O_NOINHERIT keeps the descriptor out of child
  // processes.
  const int fd = _wopen(WideName(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    result = errno == ENOENT ? TFileRead::Missing : errno == EACCES ? TFileRead::NotAFile : TFileRead::Failed;
    return -1;
  }
  struct _stat64 info;
  // Checked on the open descriptor rather than on the name, so the answer is about the very file
  // that will be read.
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    result = TFileRead::NotAFile;
    return -1;
  }
  result = TFileRead::Ok;
  return fd;
}

// Takes the size once, after opening, and reads no further than that even if the file grows. When
// the open fails or the size is refused, bytes keeps what it held before; a failed read empties
// it. An empty file gives Ok and no bytes.
TFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes) {
  TFileRead result;
  const int fd = OpenRegularFile(path, result);
  if (fd < 0) return result;
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || info.st_size < 0) {
    _close(fd);
    return TFileRead::Failed;
  }
  if (uint64_t(info.st_size) > limit) {
    _close(fd);
    return TFileRead::TooLarge;
  }
  bytes.resize(size_t(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    // _read takes an unsigned count but returns an int, so a piece stops at 1 GiB: 2.5 GiB left
    // would go as 1, 1 and 0.5 when each read is filled.
    const unsigned chunk = unsigned(std::min<size_t>(bytes.size() - got, 1u << 30));
    const int n = _read(fd, bytes.data() + got, chunk);
    if (n < 0) {
      _close(fd);
      bytes.clear();
      return TFileRead::Failed;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  _close(fd);
  // Drops the zeroed tail when the file ended before the size it had at opening.
  bytes.resize(got);
  return TFileRead::Ok;
}

// The volume and the file index name the file as the device and inode do on Linux.
bool RegularFileIdentity(const std::string& path, TFileIdentity& identity) {
  HANDLE file = CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  // The three fields are filled only when the first call succeeds, so it must stay first in the
  // chain; the type test then turns away pipes and character devices.
  const bool ok = GetFileInformationByHandle(file, &info) && GetFileType(file) == FILE_TYPE_DISK &&
                  !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  if (!ok) return false;
  // Windows hands out these 64-bit values as two DWORDs; the cast comes before the shift so that
  // the high half is not lost.
  const auto join = [](DWORD high, DWORD low) { return uint64_t(high) << 32 | low; };
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
  identity.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  identity.modifiedNs =
      int64_t(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100;
  return true;
}
