// Resource packs: one file holds many pictures, each addressed by its entry number. The index starts
// at byte 0: for entry i, a 32-bit offset at 8*i and a 32-bit size at 8*i + 4 (little-endian).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

struct TPackBlock {
  uint8_t* Data = nullptr;  // owned by the caller (FreePackBlock); null for an empty entry
  int32_t Size = 0;
};

// Every entry's index slot and data must lie inside the file: a damaged pack never makes the loaders
// read past its end or allocate more than its length.

// Makes a texture of entry Entry; 0 when the pack cannot be opened or the entry lies outside it.
THandle LoadPackTexture(const std::string& FileName, uint16_t Entry, int32_t Tag);

// Reads entry Entry into a new block; leaves Block unchanged when the pack cannot be opened or the
// entry lies outside it.
void LoadPackEntry(TPackBlock& Block, int32_t Entry, const std::string& FileName);

// Releases a block read by LoadPackEntry and clears it. The game keeps its blocks for the whole run.
void FreePackBlock(TPackBlock& Block);

// A sprite (camera 0) showing one picture file, at the given scale.
THandle CreatePictureSprite(const std::string& ModelFile, const std::string& PictureFile, float ScaleX,
                            float ScaleY);
