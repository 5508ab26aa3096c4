// Textures: decoded pictures shared by the hash of their bytes, and reference-counted handles.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Audio.h"
#include "engine/Dds.h"
#include "engine/Draw.h"
#include "engine/Measure.h"
#include "engine/PictureHeader.h"
#include "engine/Scene.h"

// Pictures and sounds are shared by the hash of their bytes, and every walker's pictures are hashed
// again when it is made: eight bytes a step (a multiply-rotate round per word, then a final mix).
uint64_t HashBytes(const void* data, size_t size) {
  constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint64_t h = 0x27D4EB2F165667C5ull ^ (uint64_t(size) * kPrime1);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = std::rotl(h ^ std::rotl(word * kPrime2, 31) * kPrime1, 27) * kPrime1 + 0x85EBCA77C2B2AE63ull;
  }
  for (; i < size; ++i) h = (h ^ (p[i] * kPrime1)) * kPrime2;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime1;
  h ^= h >> 32;
  return h;
}

namespace {

// Pictures are kept as ARGB8888, the format of the window's surface with alpha, so that drawing
// them on the CPU takes SDL's fastest blending blits.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ARGB8888;
// Larger pictures (full-screen pages a key brings up) are decoded when first drawn, not ahead: held
// decoded before they are needed they would cost much memory, and one takes too long for a gap
// between frames.
constexpr uint64_t kDecodeAheadPixels = 512 * 512;
bool g_keepReleasable = false;  // pictures keep their file bytes once decoded
// Decoded pixels held before a picture decoded on top lets go of the idle ones first: above what
// a menu or a level holds, below a screen's pictures on top of the last one's.
size_t g_decodedBudget = size_t(18) << 20;
uint64_t g_releasedForRoom = 0;  // pictures let go to make room so far
// A picture unused this long is let go; each time one let go is drawn again (an animation's frame,
// a sprite shown now and then), it keeps its pixels twice as long, up to 16 times.
constexpr int64_t kUnusedFrames = 75;

int64_t KeepFrames(const Picture& p) {
  return kUnusedFrames << p.released;
}

SDL_Surface* SurfaceFromRgba(int w, int h, const std::vector<uint8_t>& rgba) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* s = view ? SDL_ConvertSurfaceFormat(view, kPictureFormat, 0) : nullptr;
  SDL_FreeSurface(view);
  return s;
}

// Each format by its own decoder, so the decoder that runs is the one whose header was checked.
SDL_Surface* LoadWithSdlImage(SDL_RWops* source, TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Png:
      return IMG_LoadPNG_RW(source);
    case TPictureFormat::Jpeg:
      return IMG_LoadJPG_RW(source);
    case TPictureFormat::Bmp:
      return IMG_LoadBMP_RW(source);
    case TPictureFormat::Gif:
      return IMG_LoadGIF_RW(source);
    case TPictureFormat::Qoi:
      return IMG_LoadQOI_RW(source);
    case TPictureFormat::Webp:
      return IMG_LoadWEBP_RW(source);
    case TPictureFormat::Tga:
      return IMG_LoadTGA_RW(source);
    case TPictureFormat::Dds:
    case TPictureFormat::Unknown:
      break;
  }
  return nullptr;
}

SDL_Surface* DecodeWithSdlImage(const void* data, size_t size, TPictureFormat format) {
  SDL_RWops* source = SDL_RWFromConstMem(data, int(size));
  if (!source) return nullptr;
  SDL_Surface* loaded = LoadWithSdlImage(source, format);
  SDL_RWclose(source);
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, kPictureFormat, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// The declared size is checked before any decoder sees the bytes: a picture claiming more than
// 4096 x 4096 pixels is damaged, whatever its format.
SDL_Surface* Decode(const void* data, size_t size) {
  TPictureHeader header;
  if (size > size_t(INT32_MAX) || !ReadPictureHeader(data, size, header) || !PictureSizeAcceptable(header))
    return nullptr;
  if (header.format == TPictureFormat::Dds) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    return DecodeDds(data, size, w, h, rgba) ? SurfaceFromRgba(w, h, rgba) : nullptr;
  }
  // SDL_image's GIF decoder frees a pointer it never allocated on some damaged data (found by
  // fuzzing, with the first image alone given to it): no GIF is decoded. None of our pictures is one.
  if (header.format == TPictureFormat::Gif) return nullptr;
  return DecodeWithSdlImage(data, size, header.format);
}

// A PNG whose header declares an acceptable size (the pixels are checked when decoded).
bool LooksLikePng(const void* data, size_t size) {
  TPictureHeader header;
  return ReadPictureHeader(data, size, header) && header.format == TPictureFormat::Png &&
         PictureSizeAcceptable(header);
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

namespace {

size_t SurfaceBytes(const Picture& p) {
  return p.surface ? size_t(p.surface->pitch) * size_t(p.surface->h) : 0;
}

// Marks the pictures of shown sprites and particle systems as used in this run event.
void MarkShownPictures() {
  Scene& scene = TheScene();
  for (const auto& [handle, sprite] : scene.sprites) {
    Picture* picture = sprite.shown ? TexturePicture(sprite.texture) : nullptr;
    if (picture) picture->usedFrame = scene.frame;
  }
  for (const auto& [handle, system] : scene.systems) {
    if (system.shown && system.picture) system.picture->usedFrame = scene.frame;
  }
}

void LetGo(Picture& p) {
  SDL_FreeSurface(p.surface);
  p.surface = nullptr;
  p.released = std::min(p.released + 1, 4);
  p.releasedFrame = TheScene().frame;
}

// Before `coming` more decoded bytes: when all held would exceed the budget (a new screen decodes
// its pictures while the last one's are still held), the pictures that can be decoded again and
// that nothing has used in this run event let go of their pixels, the longest unused first, until
// what is held fits (or none is left to let go). One let go before, and back within the time it
// would be kept unused (frames of an animation that come and go), is not let go again for room.
void MakeRoom(size_t coming) {
  Scene& scene = TheScene();
  size_t held = coming;
  std::vector<PicturePtr> idle;
  for (const auto& [hash, weak] : scene.pictures) {
    PicturePtr p = weak.lock();
    if (!p) continue;
    held += SurfaceBytes(*p);
    if (p->surface && !p->packed.empty() && p->usedFrame < scene.frame &&
        (p->released == 0 || scene.frame - p->releasedFrame > KeepFrames(*p)))
      idle.push_back(std::move(p));
  }
  if (held <= g_decodedBudget || idle.empty()) return;
  MarkShownPictures();
  std::sort(idle.begin(), idle.end(), [](const PicturePtr& a, const PicturePtr& b) {
    return a->usedFrame != b->usedFrame ? a->usedFrame < b->usedFrame : a->serial < b->serial;
  });
  for (const PicturePtr& p : idle) {
    if (held <= g_decodedBudget) break;
    if (p->usedFrame >= scene.frame) continue;
    held -= SurfaceBytes(*p);
    LetGo(*p);
    ++g_releasedForRoom;
  }
}

}  // namespace

SDL_Surface* PictureSurface(Picture& picture) {
  picture.usedFrame = TheScene().frame;
  if (!picture.surface && !picture.packed.empty()) {
    TPictureHeader header;
    if (g_keepReleasable && ReadPictureHeader(picture.packed.data(), picture.packed.size(), header))
      MakeRoom(size_t(header.width) * header.height * 4);
    picture.surface = Decode(picture.packed.data(), picture.packed.size());
    if (!picture.surface) std::fprintf(stderr, "tumblewick: a damaged picture is not drawn\n");
    if (!g_keepReleasable || !picture.surface ||
        uint64_t(picture.surface->w) * uint64_t(picture.surface->h) > kDecodeAheadPixels)
      std::vector<uint8_t>().swap(picture.packed);
  }
  return picture.surface;
}

void KeepPicturesReleasable(bool keep) {
  g_keepReleasable = keep;
}

size_t SetDecodedPictureBudget(size_t bytes) {
  return std::exchange(g_decodedBudget, bytes);
}

uint64_t PicturesReleasedForRoom() {
  return g_releasedForRoom;
}

void ReleaseUnusedPictures() {
  Scene& scene = TheScene();
  MarkShownPictures();
  for (const auto& [hash, weak] : scene.pictures) {
    PicturePtr p = weak.lock();
    if (p && p->surface && !p->packed.empty() && scene.frame - p->usedFrame > KeepFrames(*p)) LetGo(*p);
  }
}

PicturePtr PictureFromFile(const std::string& gameName) {
  std::vector<uint8_t> bytes;
  const TFileRead read = ReadGameFile(gameName, kMaxPictureFileBytes, bytes);
  PicturePtr picture = read == TFileRead::Ok ? PictureFromBytes(bytes.data(), bytes.size()) : nullptr;
  if (!picture) {
    std::fprintf(stderr, "tumblewick: cannot read the picture \"%s\" (%s)\n", gameName.c_str(),
                 read == TFileRead::Ok ? "damaged" : FileReadProblem(read));
  }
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

bool DecodeOnePicture() {
  auto decode = [](Picture* picture) {
    if (!picture || picture->surface || picture->packed.empty()) return false;
    TPictureHeader header;
    if (ReadPictureHeader(picture->packed.data(), picture->packed.size(), header) &&
        uint64_t(header.width) * header.height > kDecodeAheadPixels)
      return false;
    PictureSurface(*picture);
    return true;
  };
  for (const auto& [handle, sprite] : TheScene().sprites) {
    if (sprite.shown && decode(TexturePicture(sprite.texture))) return true;
  }
  return false;
}

namespace {

size_t PictureBytes(const Picture& p) {
  size_t bytes = (p.surface ? size_t(p.surface->pitch) * size_t(p.surface->h) : 0) + p.packed.size();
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
