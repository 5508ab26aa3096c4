/*
 * Turns a path into the file's bytes through the descriptor calls of FileCalls.h: what is not a
 * regular file is refused at the open, the size is checked against the limit before memory is
 * taken, and each way out after the open closes the descriptor.
 */
#include "engine/FileRead.h"

#include "engine/FileCalls.h"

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

TFileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes) {
  TFileRead result;
  const int fd = OpenRegularFile(path, result);
  if (fd < 0) return result;
  uint64_t fileSize = 0;
  if (!DescriptorSize(fd, fileSize)) {
    CloseFile(fd);
    return TFileRead::Failed;
  }
  if (fileSize > limit) {
    CloseFile(fd);
    return TFileRead::TooLarge;
  }
  // A file that grows while we read is cut at the size it had when opened.
  bytes.resize(size_t(fileSize));
  size_t got = 0;
  while (got < bytes.size()) {
    const long n = ReadSome(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      CloseFile(fd);
      bytes.clear();
      return TFileRead::Failed;
    }
    // The file became shorter after its size was taken: the bytes read so far are kept and the
    // result is still Ok.
    if (n == 0) break;
    got += size_t(n);
  }
  CloseFile(fd);
  bytes.resize(got);
  return TFileRead::Ok;
}
