#include "core/Packs.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstdint>
#include <memory>

#include "engine/FileRead.h"
#include "engine/Paths.h"

namespace {

constexpr uint64_t kIndexSlotSize = 8;

uint32_t ReadLittleEndian32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

bool ReadAt(int fd, uint64_t offset, uint8_t* into, uint64_t count) {
  while (count > 0) {
#ifdef _WIN32
    const int n = _lseeki64(fd, int64_t(offset), SEEK_SET) < 0 ? -1 : ::_read(fd, into, unsigned(count));
#else
    const ssize_t n = ::pread(fd, into, size_t(count), off_t(offset));
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    offset += uint64_t(n);
    count -= uint64_t(n);
  }
  return true;
}

struct EntryBytes {
  std::unique_ptr<uint8_t[]> data;  // null for an empty entry
  uint32_t size = 0;
};

// Reads entry `entry` of a pack. Only a regular file is read (a folder or a FIFO in its place reads
// nothing and never blocks). The index slot and the data must both lie inside the file, and an
// entry is one picture, so a damaged pack can neither make us read past its end nor allocate more
// than its own length or the largest picture file.
bool ReadPackEntry(const std::string& fileName, uint64_t entry, EntryBytes& bytes) {
  TFileRead opened;
  const int fd = OpenRegularFile(ResolvePath(fileName), opened);
  if (fd < 0) return false;
  const FileCloser closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size < 0) return false;
  const uint64_t length = uint64_t(info.st_size);
  const uint64_t slot = entry * kIndexSlotSize;
  if (slot + kIndexSlotSize > length) return false;

  uint8_t slotBytes[kIndexSlotSize];
  if (!ReadAt(fd, slot, slotBytes, kIndexSlotSize)) return false;
  const uint64_t offset = ReadLittleEndian32(slotBytes);
  const uint64_t size = ReadLittleEndian32(slotBytes + 4);
  if (offset + size > length || size > kMaxPictureFileBytes) return false;

  if (size == 0) return true;
  bytes.data = std::make_unique_for_overwrite<uint8_t[]>(size);
  bytes.size = uint32_t(size);
  return ReadAt(fd, offset, bytes.data.get(), size);
}

}  // namespace

THandle LoadPackTexture(const std::string& FileName, uint16_t Entry, int32_t Tag) {
  EntryBytes bytes;
  if (!ReadPackEntry(FileName, Entry, bytes)) return 0;
  return iTextureCreateFromMemory(bytes.data.get(), int32_t(bytes.size), Tag);
}

void LoadPackEntry(TPackBlock& Block, int32_t Entry, const std::string& FileName) {
  EntryBytes bytes;
  if (Entry < 0 || !ReadPackEntry(FileName, uint64_t(Entry), bytes)) return;
  Block.Data = bytes.data.release();
  Block.Size = int32_t(bytes.size);
}

void FreePackBlock(TPackBlock& Block) {
  delete[] Block.Data;
  Block = TPackBlock{};
}

THandle CreatePictureSprite(const std::string& ModelFile, const std::string& PictureFile, float ScaleX,
                            float ScaleY) {
  const THandle sprite = iSpriteCreate(ModelFile.c_str(), 0);
  const THandle texture = iTextureCreate(PictureFile.c_str());
  iSpriteTextureSwap(sprite, texture);
  iSpriteScaleSet(sprite, Vector2(ScaleX, ScaleY));
  return sprite;
}
