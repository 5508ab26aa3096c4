/*
 * Reads files with a plain loop and rewrites them by way of a temporary beside the target, which
 * is flushed, closed and then moved over it. The helpers report failure by return value, which is
 * turned here into EInOutError naming the operation, the path and the reason; a missing or short
 * file is a result, not an exception. A run killed before the move leaves its temporary behind, so
 * creating and recognising such names share the same constants.
 */
#include "core/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/SafeFileCalls.h"
#include "engine/FileCalls.h"
#include "engine/FileRead.h"
#include "engine/WideName.h"

std::string FolderOf(const std::string& path) {
  std::string folder = FsText(FsName(path).parent_path());
  return folder.empty() ? "." : folder;
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& why) {
  throw EInOutError(what + " " + path + ": " + why);
}

[[noreturn]] void FailWithErrno(const std::string& what, const std::string& path) {
  Fail(what, path, std::strerror(errno));
}

// A single write may take only part of the bytes, so the loop goes on from where it stopped: 5000
// bytes with 4096 taken leave 904. Zero counts as failure, or the loop might never end.
void WriteAll(int fd, const void* data, size_t size, const std::string& path) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const long written = WriteSome(fd, bytes, size);
    if (written <= 0) FailWithErrno("cannot write", path);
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

// A folder, a FIFO or a device in place of the file is refused without blocking, as unreadable.
TReadResult ReadFileBytes(const std::string& path, void* data, size_t size, size_t& got) {
  got = 0;
  TFileRead opened;
  int fd = OpenRegularFile(path, opened);
  if (fd < 0) {
    if (opened == TFileRead::Missing) return TReadResult::Missing;
    if (opened == TFileRead::NotAFile) throw EInOutError("cannot read " + path + ": not a regular file");
    FailWithErrno("cannot open", path);
  }
  char* bytes = static_cast<char*>(data);
  while (got < size) {
    const long n = ReadSome(fd, bytes + got, size - got);
    if (n < 0) {
      CloseFile(fd);
      FailWithErrno("cannot read", path);
    }
    // Zero bytes means the end of the file; got then stays below size and the result is Short.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  CloseFile(fd);
  return got == size ? TReadResult::Ok : TReadResult::Short;
}

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempRandomChars = 8;
constexpr char kTempAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A new temporary file beside path, created exclusively under a name nobody can guess in advance:
// whatever stands at a name already (a file, a link planted by someone else) is never opened, so a
// link cannot make the write land in another file.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::random_device seed;
  static std::mt19937_64 draw(seed() ^ (uint64_t{seed()} << 32) ^ uint64_t(ProcessNumber()));
  // Both bounds are included, and sizeof counts the closing null: 62 characters give 63, so the
  // last index is 61.
  std::uniform_int_distribution<size_t> letter(0, sizeof kTempAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTempMark;
    for (size_t i = 0; i < kTempRandomChars; ++i) temp += kTempAlphabet[letter(draw)];
    const int fd = CreateNewFile(temp);
    // Only a name already taken is worth another draw; any other failure goes back at once with
    // its errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool IsTemporaryName(const std::string& name) {
  size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return false;
  // For "records.dat.tmp-a1B2c3D4" the mark is at 11 and the rest begins at 16, leaving exactly 8
  // of the 24 characters.
  size_t rest = mark + sizeof kTempMark - 1;
  if (name.size() - rest != kTempRandomChars) return false;
  return name.find_first_not_of(kTempAlphabet, rest) == std::string::npos;
}

}  // namespace

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  // No result comes back from here; a folder that could not be made shows up as a failure to
  // create the temporary.
  MakeFolders(FolderOf(path));
  std::string temp;
  int fd = CreateTemporary(path, temp);
  if (fd < 0) Fail("cannot create a temporary file for", path, FileCallProblem());
  try {
    WriteAll(fd, data, size, temp);
    if (!FlushToDisk(fd)) Fail("cannot flush", temp, FileCallProblem());
  } catch (...) {
    CloseFile(fd);
    RemoveFile(temp);
    throw;
  }
  if (CloseFile(fd) != 0) {
    // The reason is taken before RemoveFile, which may overwrite errno.
    const std::string why = std::strerror(errno);
    RemoveFile(temp);
    Fail("cannot close", temp, why);
  }
  // Until this succeeds the old file stands untouched, so each failure above needs only to drop
  // the temporary.
  if (!MoveFileOver(temp, path, true)) {
    const std::string why = FileCallProblem();
    RemoveFile(temp);
    Fail("cannot replace", path, why);
  }
}

// Only our own pattern is removed, and only entries that are no folder. Earlier versions used the
// fixed name FILE.tmp for the files the caller names.
void RemoveLeftoverTemporaries(const std::string& folder, std::initializer_list<const char*> oldNames) {
  // With an error code instead of exceptions, a folder that cannot be listed simply ends the loop.
  std::error_code error;
  std::filesystem::directory_iterator entry(FsName(folder), error), end;
  for (; !error && entry != end; entry.increment(error))
    if (IsTemporaryName(FsText(entry->path().filename()))) RemoveUnlessFolder(FsText(entry->path()));
  for (const char* old : oldNames) RemoveUnlessFolder(FsText(FsName(folder) / (std::string(old) + ".tmp")));
}

void KeepDamagedFile(const std::string& path) {
  if (!MoveFileOver(path, path + ".bad", false)) Fail("cannot keep", path, FileCallProblem());
}

void ReportNotSaved(const EInOutError& error) {
  std::fprintf(stderr, "tumblewick: not saved: %s\n", error.what());
}
