/*
 * Stores finished files under one folder and lays out packs in memory. BuildPack only returns
 * bytes, so a pack reaches the disk when its result is handed to WriteFile.
 */
#include "Output.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

Output::Output(std::string gameFolder) : FFolder(std::move(gameFolder)) {}

void Output::WriteFile(const std::string& relativeName, const Bytes& content) {
  const fs::path path = fs::path(FFolder) / relativeName;
  fs::create_directories(path.parent_path());
  // Recorded before the comparison, so that unchanged files are listed too.
  FWritten.push_back(relativeName);
  {
    std::ifstream old(path, std::ios::binary);
    if (old) {
      Bytes existing((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
      if (existing == content) return;
    }
  }
  // The new bytes go to a neighbouring file whose stream closes before the rename puts it in
  // place.
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!file) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

static void PutU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes BuildPack(const std::vector<Bytes>& entries) {
  // The index is sized first, so offsets count from the pack's start: entries of 3 and 5 bytes get
  // offsets 16 and 19.
  Bytes pack(entries.size() * 8);
  for (size_t i = 0; i < entries.size(); ++i) {
    PutU32(pack, 8 * i, static_cast<uint32_t>(pack.size()));
    PutU32(pack, 8 * i + 4, static_cast<uint32_t>(entries[i].size()));
    pack.insert(pack.end(), entries[i].begin(), entries[i].end());
  }
  return pack;
}
