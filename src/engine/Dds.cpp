/*
 * Turns the bytes of a DDS picture into rows of RGBA bytes. DecodeDds checks the header, takes
 * size and pixel format from it, and hands the data after it to DecodeBlocks for FourCC formats or
 * to DecodeUncompressed for masked pixels. Both check the available bytes against the dimensions
 * before they size the output or read a pixel, and both rely on DecodeDds having ruled out zero
 * sides. Nothing is shared between calls.
 */
#include "engine/Dds.h"

#include <cstring>

#include "engine/PictureHeader.h"

namespace {

constexpr size_t kHeaderEnd = 128;  // magic + 124-byte header
constexpr int kMaxSide = int(kMaxPictureSide);
constexpr uint32_t kFourCC = 0x4, kRgb = 0x40, kAlphaPixels = 0x1, kLuminance = 0x20000, kAlphaOnly = 0x2;

uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

struct PixelFormat {
  uint32_t flags, fourCC, bits, rMask, gMask, bMask, aMask;
};

// The value of a masked channel scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // An absent channel leaves early, since the search below for the lowest set bit would find none.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  uint32_t max = mask >> shift;
  // Mask 0xF800 gives shift 11 and max 31, so a field of 16 becomes 16 * 255 / 31 = 131. The
  // product is 64-bit because a wide mask would overflow 32 bits.
  return uint8_t(uint64_t((pixel & mask) >> shift) * 255u / max);
}

bool DecodeUncompressed(const uint8_t* src, size_t avail, const PixelFormat& pf, int w, int h,
                        std::vector<uint8_t>& out) {
  if (pf.bits != 8 && pf.bits != 16 && pf.bits != 24 && pf.bits != 32) return false;
  size_t bytes = pf.bits / 8;
  // Dividing the available bytes avoids a product that could overflow: 100 bytes at 4 per pixel
  // and width 5 hold 5 rows. Width must not be zero.
  if (avail / bytes / size_t(w) < size_t(h)) return false;
  out.resize(size_t(w) * h * 4);
  bool luminance = pf.flags & kLuminance;
  bool hasAlpha = pf.flags & (kAlphaPixels | kAlphaOnly);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    uint32_t px = 0;
    for (size_t b = 0; b < bytes; ++b) px |= uint32_t(src[i * bytes + b]) << (8 * b);
    uint8_t* o = &out[i * 4];
    if (pf.flags & kAlphaOnly && !(pf.flags & (kRgb | kLuminance))) {
      o[0] = o[1] = o[2] = 255;
    } else {
      o[0] = Channel(px, pf.rMask);
      o[1] = luminance ? o[0] : Channel(px, pf.gMask);
      o[2] = luminance ? o[0] : Channel(px, pf.bMask);
    }
    o[3] = hasAlpha ? Channel(px, pf.aMask) : 255;
  }
  return true;
}

void Rgb565(uint16_t c, uint8_t* rgb) {
  rgb[0] = uint8_t((c >> 11 & 31) * 255 / 31);
  rgb[1] = uint8_t((c >> 5 & 63) * 255 / 63);
  rgb[2] = uint8_t((c & 31) * 255 / 31);
}

// A 4x4 colour block into 16 RGBA pixels. DXT1 alone has the three-colour mode with transparency.
void ColourBlock(const uint8_t* blk, bool dxt1, uint8_t px[16][4]) {
  uint16_t c0 = U16(blk), c1 = U16(blk + 2);
  uint8_t pal[4][4];
  Rgb565(c0, pal[0]);
  Rgb565(c1, pal[1]);
  pal[0][3] = pal[1][3] = pal[2][3] = pal[3][3] = 255;
  // The order of the raw 565 values selects the mode; equal values give DXT1 the three-colour one.
  bool four = !dxt1 || c0 > c1;
  for (int k = 0; k < 3; ++k) {
    if (four) {
      // Endpoints 255 and 0 give 170 here and 85 in the next entry.
      pal[2][k] = uint8_t((2 * pal[0][k] + pal[1][k]) / 3);
      pal[3][k] = uint8_t((pal[0][k] + 2 * pal[1][k]) / 3);
    } else {
      pal[2][k] = uint8_t((pal[0][k] + pal[1][k]) / 2);
      pal[3][k] = 0;
    }
  }
  if (!four) pal[3][3] = 0;
  uint32_t idx = U32(blk + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(px[i], pal[idx >> (2 * i) & 3], 4);
}

void ExplicitAlpha(const uint8_t* blk, uint8_t px[16][4]) {
  // Two pixels share a byte, the even one in the low four bits; times 17 maps 15 to 255.
  for (int i = 0; i < 16; ++i) px[i][3] = uint8_t((blk[i / 2] >> (4 * (i & 1)) & 15) * 17);
}

void InterpolatedAlpha(const uint8_t* blk, uint8_t px[16][4]) {
  uint8_t a[8] = {blk[0], blk[1]};
  for (int i = 1; i < 7; ++i) {
    // With 200 and 60 the six steps run from 180 down to 80. With 60 and 200 only four are
    // interpolated, starting at 88, and entries 6 and 7 become 0 and 255.
    a[i + 1] = a[0] > a[1] ? uint8_t(((7 - i) * a[0] + i * a[1]) / 7)
               : i < 5     ? uint8_t(((5 - i) * a[0] + i * a[1]) / 5)
                           : uint8_t(i == 5 ? 0 : 255);
  }
  // The 3-bit indices cross byte borders, so all 48 bits are gathered first.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(blk[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) px[i][3] = a[bits >> (3 * i) & 7];
}

bool DecodeBlocks(const uint8_t* src, size_t avail, int kind, int w, int h, std::vector<uint8_t>& out) {
  // Rounded up, so a width of 5 takes two blocks.
  size_t bw = (size_t(w) + 3) / 4, bh = (size_t(h) + 3) / 4;
  size_t blockBytes = kind == 1 ? 8 : 16;
  if (avail / blockBytes / bw < bh) return false;
  out.assign(size_t(w) * h * 4, 0);
  for (size_t by = 0; by < bh; ++by) {
    for (size_t bx = 0; bx < bw; ++bx) {
      const uint8_t* blk = src + (by * bw + bx) * blockBytes;
      uint8_t px[16][4];
      // Colour fills the last 8 bytes of a block. This also writes alpha, so the alpha decoders
      // must run after it.
      ColourBlock(blk + blockBytes - 8, kind == 1, px);
      if (kind == 3) ExplicitAlpha(blk, px);
      if (kind == 5) InterpolatedAlpha(blk, px);
      for (int i = 0; i < 16; ++i) {
        size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Pixels of edge blocks beyond the picture are dropped.
        if (x < size_t(w) && y < size_t(h)) std::memcpy(&out[(y * w + x) * 4], px[i], 4);
      }
    }
  }
  return true;
}

int BlockKind(uint32_t fourCC) {
  switch (fourCC) {
    case 0x31545844:
      return 1;       // "DXT1"
    case 0x32545844:  // "DXT2" (premultiplied; read as DXT3)
    case 0x33545844:
      return 3;       // "DXT3"
    case 0x34545844:  // "DXT4" (premultiplied; read as DXT5)
    case 0x35545844:
      return 5;  // "DXT5"
    default:
      return 0;
  }
}

}  // namespace

bool IsDds(const void* data, size_t size) {
  return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool DecodeDds(const void* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The size test comes before the read at offset 4, and covers the later header reads too.
  if (!IsDds(data, size) || size < kHeaderEnd || U32(p + 4) != 124) return false;
  int h = int(U32(p + 12) & 0x7FFFFFFF), w = int(U32(p + 16) & 0x7FFFFFFF);
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  PixelFormat pf{U32(p + 80), U32(p + 84), U32(p + 88), U32(p + 92), U32(p + 96), U32(p + 100), U32(p + 104)};
  const uint8_t* src = p + kHeaderEnd;
  size_t avail = size - kHeaderEnd;
  std::vector<uint8_t> out;
  bool ok = false;
  if (pf.flags & kFourCC) {
    int kind = BlockKind(pf.fourCC);
    ok = kind != 0 && DecodeBlocks(src, avail, kind, w, h, out);
  } else if (pf.flags & (kRgb | kLuminance | kAlphaOnly)) {
    ok = DecodeUncompressed(src, avail, pf, w, h, out);
  }
  if (!ok) return false;
  width = w;
  height = h;
  rgba.swap(out);
  return true;
}
