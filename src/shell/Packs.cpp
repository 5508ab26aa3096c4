#include "shell/Packs.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/Paths.h"

namespace {

constexpr uint64_t kIndexSlotSize = 8;

uint32_t ReadLittleEndian32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The pack's length in bytes, or -1 when it cannot be told.
int64_t FileLength(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  return length < 0 ? -1 : int64_t(length);
}

bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* into, uint64_t count) {
  if (std::fseek(file, long(offset), SEEK_SET) != 0) return false;
  return std::fread(into, 1, count, file) == count;
}

struct EntryBytes {
  std::unique_ptr<uint8_t[]> data;  // null for an empty entry
  uint32_t size = 0;
};

// Reads entry `entry` of a pack. The index slot and the data must both lie inside the file, so a
// damaged pack can neither make us read past its end nor allocate more than its own length.

bool ReadPackEntry(const std::string& fileName, uint64_t entry, EntryBytes& bytes) {
  const FilePtr file(std::fopen(ResolvePath(fileName).c_str(), "rb"));
  if (!file) return false;
  const int64_t length = FileLength(file.get());
  const uint64_t slot = entry * kIndexSlotSize;
  if (length < 0 || slot + kIndexSlotSize > uint64_t(length)) return false;

  uint8_t slotBytes[kIndexSlotSize];
  if (!ReadAt(file.get(), slot, slotBytes, kIndexSlotSize)) return false;
  const uint64_t offset = ReadLittleEndian32(slotBytes);
  const uint64_t size = ReadLittleEndian32(slotBytes + 4);
  if (offset + size > uint64_t(length) || size > uint64_t(INT32_MAX)) return false;

  if (size == 0) return true;
  bytes.data = std::make_unique_for_overwrite<uint8_t[]>(size);
  bytes.size = uint32_t(size);
  return ReadAt(file.get(), offset, bytes.data.get(), size);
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
