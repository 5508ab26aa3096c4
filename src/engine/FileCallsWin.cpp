// Windows file calls: names as UTF-16, files opened in binary mode, reads and writes in pieces the
// C runtime's int counts can hold.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "engine/FileCalls.h"
#include "engine/FileRead.h"
#include "engine/WideName.h"

namespace {

// 1 GiB, because _read and _write refuse counts above INT_MAX; a piece of this size also fits the
// 32-bit long that carries the result on Windows.
constexpr size_t kLargestPiece = 1u << 30;

}  // namespace

// Moves at most one piece per call, so a request for 3 GiB brings back 1 GiB or less; the caller
// asks again until it has everything or gets 0, as ReadRegularFile does.
long ReadSome(int fd, void* data, size_t size) {
  return _read(fd, data, unsigned(std::min(size, kLargestPiece)));
}

long WriteSome(int fd, const void* data, size_t size) {
  return _write(fd, data, unsigned(std::min(size, kLargestPiece)));
}

int CloseFile(int fd) {
  return _close(fd);
}

bool DescriptorSize(int fd, uint64_t& size) {
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || info.st_size < 0) return false;
  size = uint64_t(info.st_size);
  return true;
}

int OpenRegularFile(const std::string& path, TFileRead& result) {
  const int fd = _wopen(WideName(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    // The C runtime answers EACCES when asked to open a folder, hence NotAFile for that code.
    result = errno == ENOENT ? TFileRead::Missing : errno == EACCES ? TFileRead::NotAFile : TFileRead::Failed;
    return -1;
  }
  struct _stat64 info;
  // A device name such as NUL opens without an error, so the mode has to be looked at as well.
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    result = TFileRead::NotAFile;
    return -1;
  }
  result = TFileRead::Ok;
  return fd;
}

// The volume and the file index name the file as the device and inode do on Linux.
bool RegularFileIdentity(const std::string& path, TFileIdentity& identity) {
  // Access 0 asks only for the file's attributes, and sharing everything lets this open succeed
  // beside other handles that read, write or delete the file.
  HANDLE file = CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info) && GetFileType(file) == FILE_TYPE_DISK &&
                  !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  if (!ok) return false;
  // Widens the high half before shifting, since a DWORD cannot be shifted by 32: high 1 and low 5
  // give 4294967301.
  const auto join = [](DWORD high, DWORD low) { return uint64_t(high) << 32 | low; };
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
  identity.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  identity.modifiedNs =
      int64_t(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100;
  return true;
}
