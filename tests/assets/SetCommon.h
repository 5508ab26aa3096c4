// Shared by the tests of the whole asset set: the game folder, file reading and picture decoding.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assetset {

using Bytes = std::vector<uint8_t>;

inline std::string GamePath(const std::string& relative) {
  return std::string(TW_GAME_DIR) + "/" + relative;
}

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

struct Picture {
  bool decoded = false;
  bool alpha = false;
  int width = 0, height = 0;
};

// Decodes with SDL_image from memory, as the engine does with pack entries.
inline Picture Decode(const uint8_t* data, size_t size) {
  Picture p;
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
  if (!s) return p;
  p.decoded = true;
  p.alpha = s->format->Amask != 0;
  p.width = s->w;
  p.height = s->h;
  SDL_FreeSurface(s);
  return p;
}

}  // namespace assetset
