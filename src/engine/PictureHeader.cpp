#include "engine/PictureHeader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/FileRead.h"

namespace {

uint32_t Le16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Le24(const uint8_t* p) {
  return Le16(p) | uint32_t(p[2]) << 16;
}
uint32_t Le32(const uint8_t* p) {
  return Le24(p) | uint32_t(p[3]) << 24;
}
uint32_t Be16(const uint8_t* p) {
  return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}
uint32_t Be32(const uint8_t* p) {
  return Be16(p) << 16 | Be16(p + 2);
}

bool Starts(const uint8_t* p, size_t size, const char* magic, size_t at = 0) {
  const size_t n = std::strlen(magic);
  return size >= at + n && std::memcmp(p + at, magic, n) == 0;
}

// A signed 32-bit side as the BMP header stores it; a negative height means rows from the top.
uint32_t SignedSide(uint32_t raw, bool mayBeNegative) {
  const int64_t value = int32_t(raw);
  if (value >= 0) return uint32_t(value);
  return mayBeNegative ? uint32_t(-value) : UINT32_MAX;
}

bool Png(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (size < 24 || !Starts(p, size, "IHDR", 12)) return false;
  h.width = Be32(p + 16);
  h.height = Be32(p + 20);
  return true;
}

// The frame header (SOF) gives the size; the markers before it are skipped by their lengths.
bool Jpeg(const uint8_t* p, size_t size, TPictureHeader& h) {
  size_t at = 2;
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return false;
    const uint8_t marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image end or scan data before a frame
    const uint32_t length = Be16(p + at + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > size) return false;
      h.height = Be16(p + at + 5);
      h.width = Be16(p + at + 7);
      return true;
    }
    at += 2 + length;
  }
  return false;
}

bool Bmp(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (size < 26) return false;
  if (Le32(p + 14) == 12) {  // OS/2 core header: 16-bit sides
    h.width = Le16(p + 18);
    h.height = Le16(p + 20);
  } else {
    h.width = SignedSide(Le32(p + 18), false);
    h.height = SignedSide(Le32(p + 22), true);
  }
  return true;
}

// Where the first image descriptor of a GIF starts (after the screen descriptor, its colour table
// and any extensions), 0 when the bytes end or hold anything else first.
size_t GifFirstImage(const uint8_t* p, size_t size) {
  if (size < 13) return 0;
  size_t at = 13;
  if (p[10] & 0x80) at += 3u << ((p[10] & 7) + 1);  // global colour table
  while (at < size) {
    if (p[at] == 0x2C) return at + 10 <= size ? at : 0;
    if (p[at] != 0x21) return 0;  // only extensions may come before the first image
    at += 2;
    while (at < size && p[at] != 0) at += size_t(p[at]) + 1;
    ++at;
  }
  return 0;
}

// The screen size and the first image's size, whichever is larger; a first image with no pixels
// is damaged.
bool Gif(const uint8_t* p, size_t size, TPictureHeader& h) {
  const size_t at = GifFirstImage(p, size);
  if (at == 0 || Le16(p + at + 5) == 0 || Le16(p + at + 7) == 0) return false;
  h.width = std::max(Le16(p + 6), Le16(p + at + 5));
  h.height = std::max(Le16(p + 8), Le16(p + at + 7));
  return true;
}

bool Qoi(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (size < 14) return false;
  h.width = Be32(p + 4);
  h.height = Be32(p + 8);
  return true;
}

bool Webp(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (Starts(p, size, "VP8 ", 12)) {
    if (size < 30 || p[23] != 0x9D || p[24] != 0x01 || p[25] != 0x2A) return false;
    h.width = Le16(p + 26) & 0x3FFF;
    h.height = Le16(p + 28) & 0x3FFF;
    return true;
  }
  if (Starts(p, size, "VP8L", 12)) {
    if (size < 25 || p[20] != 0x2F) return false;
    const uint32_t bits = Le32(p + 21);
    h.width = (bits & 0x3FFF) + 1;
    h.height = (bits >> 14 & 0x3FFF) + 1;
    return true;
  }
  if (Starts(p, size, "VP8X", 12)) {
    if (size < 30) return false;
    h.width = Le24(p + 24) + 1;
    h.height = Le24(p + 27) + 1;
    return true;
  }
  return false;
}

// TGA has no signature: a header whose colour-map flag, image type and depth are all possible.
bool Tga(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (size < 18 || p[1] > 1) return false;
  const uint8_t type = p[2], depth = p[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (!knownType || !knownDepth) return false;
  h.width = Le16(p + 12);
  h.height = Le16(p + 14);
  return true;
}

bool Dds(const uint8_t* p, size_t size, TPictureHeader& h) {
  if (size < 20) return false;
  h.height = Le32(p + 12);
  h.width = Le32(p + 16);
  return true;
}

}  // namespace

bool ReadPictureHeader(const void* data, size_t size, TPictureHeader& header) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  header = TPictureHeader{};
  if (!p) return false;
  struct Kind {
    TPictureFormat format;
    bool (*read)(const uint8_t*, size_t, TPictureHeader&);
    bool matches;
  } kinds[] = {
      {TPictureFormat::Dds, Dds, Starts(p, size, "DDS ")},
      {TPictureFormat::Png, Png, Starts(p, size, "\x89PNG\r\n\x1a\n")},
      {TPictureFormat::Jpeg, Jpeg, Starts(p, size, "\xFF\xD8\xFF")},
      {TPictureFormat::Bmp, Bmp, Starts(p, size, "BM")},
      {TPictureFormat::Gif, Gif, Starts(p, size, "GIF87a") || Starts(p, size, "GIF89a")},
      {TPictureFormat::Qoi, Qoi, Starts(p, size, "qoif")},
      {TPictureFormat::Webp, Webp, Starts(p, size, "RIFF") && Starts(p, size, "WEBP", 8)},
      {TPictureFormat::Tga, Tga, true},
  };
  for (const Kind& kind : kinds) {
    if (!kind.matches) continue;
    header.format = kind.format;
    if (kind.read(p, size, header)) return true;
    header = TPictureHeader{};
    return false;
  }
  return false;
}

bool PictureSizeAcceptable(const TPictureHeader& header) {
  return header.format != TPictureFormat::Unknown && header.width > 0 && header.height > 0 &&
         header.width <= kMaxPictureSide && header.height <= kMaxPictureSide;
}

uint64_t PictureFileDecodedBytes(const std::string& path) {
  // Nearly every header is in the first bytes; a JPEG's size may come after a long preamble, for
  // which the whole file is read.
  constexpr size_t kHeaderBytes = 64 * 1024;
  std::vector<uint8_t> bytes(kHeaderBytes);
  TFileRead opened;
  int fd = OpenRegularFile(path, opened);
  if (fd < 0) return 0;
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  TPictureHeader header;
  if (!ReadPictureHeader(bytes.data(), got, header)) {
    if (got < kHeaderBytes || ReadRegularFile(path, kMaxPictureFileBytes, bytes) != TFileRead::Ok ||
        !ReadPictureHeader(bytes.data(), bytes.size(), header))
      return 0;
  }
  return PictureSizeAcceptable(header) ? uint64_t(header.width) * header.height * 4 : 0;
}
