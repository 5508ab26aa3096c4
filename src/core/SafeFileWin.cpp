// Safe files on Windows: names as UTF-16 at every call; a replacement is flushed to the disk
// (FlushFileBuffers) and then moved over the old file in one step that itself reaches the disk
// before it returns (MoveFileExW with MOVEFILE_WRITE_THROUGH).
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/SafeFile.h"
#include "engine/FileRead.h"
#include "engine/WideName.h"

std::string FolderOf(const std::string& path) {
  std::string folder = Utf8Name(FsName(path).parent_path().wstring());
  return folder.empty() ? "." : folder;
}

namespace {

// Only for C runtime calls, which leave their reason in errno; a failed Windows call goes to
// FailWindows instead.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw EInOutError(what + " " + path + ": " + std::strerror(errno));
}

// The system's own reason for a failed Windows call, as errno would give it.
[[noreturn]] void FailWindows(const std::string& what, const std::string& path) {
  // Read before the message is built, since later calls may change the thread's last error.
  const DWORD code = GetLastError();
  throw EInOutError(what + " " + path + ": Windows error " + std::to_string(code));
}

void WriteAll(int fd, const void* data, size_t size, const std::string& path) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // _write takes an unsigned count but returns an int, so each piece is held to 1 GiB (1 << 30)
    // and the count written always fits. A block of 3 GiB needs at least three rounds.
    const unsigned chunk = unsigned(std::min<size_t>(size, 1u << 30));
    const int written = _write(fd, bytes, chunk);
    if (written <= 0) Fail("cannot write", path);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(FsName(path), error);
}

TReadResult ReadFileRecord(const std::string& path, void* data, size_t size) {
  size_t got = 0;
  return ReadFileBytes(path, data, size, got);
}

TReadResult ReadFileBytes(const std::string& path, void* data, size_t size, size_t& got) {
  // Cleared first, so that got is 0 also when the file is missing or cannot be opened.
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
    // The same 1 GiB limit as in WriteAll, since _read also returns an int. A read may give less
    // than asked, hence the loop.
    const int n = _read(fd, bytes + got, unsigned(std::min<size_t>(size - got, 1u << 30)));
    if (n < 0) {
      _close(fd);
      Fail("cannot read", path);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  _close(fd);
  // A file longer than size is Ok too: the loop stops at size and never looks at the remainder.
  return got == size ? TReadResult::Ok : TReadResult::Short;
}

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempRandomChars = 8;
constexpr char kTempAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A new temporary file beside path, created exclusively under a name nobody can guess in advance.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::random_device seed;
  // Seeded once per process and then drawn on by each later call, so successive temporaries get
  // fresh names.
  static std::mt19937_64 draw(seed() ^ (uint64_t{seed()} << 32) ^ uint64_t(_getpid()));
  std::uniform_int_distribution<size_t> letter(0, sizeof kTempAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTempMark;
    for (size_t i = 0; i < kTempRandomChars; ++i) temp += kTempAlphabet[letter(draw)];
    // _O_EXCL makes a name already taken fail with EEXIST instead of opening it. _O_BINARY matters
    // for records: in text mode each byte 0x0A would be written as two. _O_NOINHERIT keeps the
    // descriptor from child processes.
    int fd = _wopen(WideName(temp).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool IsTemporaryName(const std::string& name) {
  // The last mark counts, so a file whose own name contains ".tmp-" is still recognised by its
  // ending. A mark at 0 has no file name before it and is refused.
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return false;
  size_t rest = mark + sizeof kTempMark - 1;
  if (name.size() - rest != kTempRandomChars) return false;
  return name.find_first_not_of(kTempAlphabet, rest) == std::string::npos;
}

}  // namespace

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string folder = FolderOf(path);
  std::error_code error;
  // The error is not looked at here: if the folder is still missing, CreateTemporary fails next
  // and reports it.
  std::filesystem::create_directories(FsName(folder), error);
  std::string temp;
  int fd = CreateTemporary(path, temp);
  if (fd < 0) Fail("cannot create a temporary file for", path);
  try {
    WriteAll(fd, data, size, temp);
    // The bytes must be on the disk before the move, or a crash could leave the new name on
    // incomplete contents.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) FailWindows("cannot flush", temp);
  } catch (...) {
    // Closed before the removal, because Windows does not let _wunlink delete a file that the C
    // runtime still holds open. The exception then goes on unchanged.
    _close(fd);
    _wunlink(WideName(temp).c_str());
    throw;
  }
  if (_close(fd) != 0) {
    _wunlink(WideName(temp).c_str());
    Fail("cannot close", temp);
  }
  if (!MoveFileExW(WideName(temp).c_str(), WideName(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // _wunlink may change the last error, so the code of the failed move is kept and put back for
    // FailWindows to read.
    const DWORD code = GetLastError();
    _wunlink(WideName(temp).c_str());
    SetLastError(code);
    FailWindows("cannot replace", path);
  }
}

// Only our own pattern is removed, and only entries that are no folder.
void RemoveLeftoverTemporaries(const std::string& folder, std::initializer_list<const char*> oldNames) {
  auto removeUnlessFolder = [](const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself and not at its target, so a link to a folder is not
    // taken for a folder.
    const auto status = std::filesystem::symlink_status(path, error);
    if (!error && status.type() != std::filesystem::file_type::directory)
      std::filesystem::remove(path, error);
  };
  std::error_code error;
  std::filesystem::directory_iterator entry(FsName(folder), error), end;
  for (; !error && entry != end; entry.increment(error))
    if (IsTemporaryName(Utf8Name(entry->path().filename().wstring()))) removeUnlessFolder(entry->path());
  for (const char* old : oldNames) removeUnlessFolder(FsName(folder) / (std::string(old) + ".tmp"));
}

void KeepDamagedFile(const std::string& path) {
  std::string bad = path + ".bad";
  // Without MOVEFILE_COPY_ALLOWED or a flush this is a plain rename, and an older ".bad" file
  // gives way to the new one.
  if (!MoveFileExW(WideName(path).c_str(), WideName(bad).c_str(), MOVEFILE_REPLACE_EXISTING))
    FailWindows("cannot keep", path);
}

void ReportNotSaved(const EInOutError& error) {
  std::fprintf(stderr, "tumblewick: not saved: %s\n", error.what());
}
