// Textures: decoded pictures shared by the hash of their bytes, and reference-counted handles.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/Audio.h"
#include "engine/Dds.h"
#include "engine/Draw.h"
#include "engine/Measure.h"
#include "engine/Scene.h"

uint64_t HashBytes(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint64_t h = 0xcbf29ce484222325ull ^ size;
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

namespace {

// Pictures are kept as ARGB8888, the format of the window's surface with alpha, so that drawing
// them on the CPU takes SDL's fastest blending blits.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Surface* SurfaceFromRgba(int w, int h, const std::vector<uint8_t>& rgba) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* s = view ? SDL_ConvertSurfaceFormat(view, kPictureFormat, 0) : nullptr;
  SDL_FreeSurface(view);
  return s;
}

// Whatever SDL2_image reads; TGA has no signature, so it is tried last by name.
SDL_Surface* DecodeWithSdlImage(const void* data, size_t size) {
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data, int(size)), 1);
  if (!loaded) loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(data, int(size)), 1, "TGA");
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, kPictureFormat, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

SDL_Surface* Decode(const void* data, size_t size) {
  if (IsDds(data, size)) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    return DecodeDds(data, size, w, h, rgba) ? SurfaceFromRgba(w, h, rgba) : nullptr;
  }
  if (size > size_t(INT32_MAX)) return nullptr;
  return DecodeWithSdlImage(data, size);
}

// A PNG signature and a header chunk of sensible size (the pixels are checked when decoded).
bool LooksLikePng(const void* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* b = static_cast<const uint8_t*>(data);
  if (size < 33 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [b](size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

Texture* FindLive(THandle handle) {
  auto it = TheScene().textures.find(handle);
  return it == TheScene().textures.end() || it->second.destroyed ? nullptr : &it->second;
}

}  // namespace

uint64_t NextPictureSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

Picture::~Picture() {
  if (gpu && gpuGeneration == LiveRendererGeneration()) SDL_DestroyTexture(gpu);
  if (surface) SDL_FreeSurface(surface);
}

// A PNG with a sound header is decoded when first drawn; other formats at once, so that bytes
// that are no picture give no texture.
PicturePtr PictureFromBytes(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  uint64_t hash = HashBytes(data, size);
  auto& cache = TheScene().pictures;
  if (auto it = cache.find(hash); it != cache.end()) {
    if (PicturePtr shared = it->second.lock()) return shared;
  }
  auto picture = std::make_shared<Picture>();
  if (LooksLikePng(data, size)) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    picture->packed.assign(bytes, bytes + size);
  } else {
    picture->surface = Decode(data, size);
    if (!picture->surface) return nullptr;
  }
  picture->hash = hash;
  cache[hash] = picture;
  return picture;
}

SDL_Surface* PictureSurface(Picture& picture) {
  if (!picture.surface && !picture.packed.empty()) {
    picture.surface = Decode(picture.packed.data(), picture.packed.size());
    if (!picture.surface) std::fprintf(stderr, "tumblewick: a damaged picture is not drawn\n");
    std::vector<uint8_t>().swap(picture.packed);
  }
  return picture.surface;
}

PicturePtr PictureFromFile(const std::string& gameName) {
  std::vector<uint8_t> bytes;
  PicturePtr picture = ReadGameFile(gameName, bytes) ? PictureFromBytes(bytes.data(), bytes.size()) : nullptr;
  if (!picture) std::fprintf(stderr, "tumblewick: cannot read the picture \"%s\"\n", gameName.c_str());
  return picture;
}

static THandle AddTexture(PicturePtr picture) {
  if (!picture) return 0;
  THandle handle = NewHandle();
  TheScene().textures[handle].picture = std::move(picture);
  return handle;
}

THandle iTextureCreate(const char* fileName) {
  return fileName ? AddTexture(PictureFromFile(fileName)) : 0;
}

THandle iTextureCreateFromMemory(const void* data, int32_t size, int32_t /*tag*/) {
  return size > 0 ? AddTexture(PictureFromBytes(data, size_t(size))) : 0;
}

void iTextureDestroy(THandle texture) {
  Texture* t = FindLive(texture);
  if (!t) return;
  t->destroyed = true;
  TextureRelease(texture);
}

void iTextureMipLevelsSet(int32_t count) {
  TheScene().mipLevels = count;
}

bool TextureAddRef(THandle texture) {
  Texture* t = FindLive(texture);
  if (t) ++t->refs;
  return t != nullptr;
}

void TextureRelease(THandle texture) {
  auto& textures = TheScene().textures;
  auto it = textures.find(texture);
  if (it != textures.end() && --it->second.refs <= 0) textures.erase(it);
}

Picture* TexturePicture(THandle texture) {
  auto it = TheScene().textures.find(texture);
  return it == TheScene().textures.end() ? nullptr : it->second.picture.get();
}

namespace {

size_t PictureBytes(const Picture& p) {
  size_t bytes = p.surface ? size_t(p.surface->pitch) * size_t(p.surface->h) : p.packed.size();
  int w = 0, h = 0;
  if (p.gpu && p.gpuGeneration == LiveRendererGeneration() &&
      SDL_QueryTexture(p.gpu, nullptr, nullptr, &w, &h) == 0)
    bytes += size_t(w) * size_t(h) * 4;
  return bytes;
}

}  // namespace

EngineMemory EngineMemoryUse() {
  EngineMemory use;
  for (const auto& [hash, weak] : TheScene().pictures) {
    if (PicturePtr p = weak.lock()) {
      use.pictureBytes += PictureBytes(*p);
      ++use.pictures;
      use.decoded += p->surface || p->gpu ? 1 : 0;
    }
  }
  for (const auto& [handle, font] : TheScene().fonts) {
    if (font.picture) {
      use.pictureBytes += PictureBytes(*font.picture);
      ++use.pictures;
      ++use.decoded;
    }
  }
  use.soundBytes = SoundMemoryBytes(use.sounds);
  return use;
}
