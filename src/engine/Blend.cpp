/*
 * Draws 32-bit pictures onto a canvas by plain copy, by adding light or by laying over with alpha,
 * and converts straight-alpha pixels to the premultiplied form the two blends expect. Each drawing
 * routine first cuts the picture to the canvas's clip rectangle and returns if nothing is left.
 * The blends then take the widest path available: eight pixels a step with AVX2, four with SSE2,
 * and single pixels for whatever remains. All paths share one rounding rule, so the path taken
 * does not show in the colours. A picture has to be premultiplied once before it is blended.
 */
#include "engine/Blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 functions carry their own target attribute, so they are compiled even when the build as
// a whole does not enable AVX2. That is why they may be entered only after CpuHasAvx2 has said
// yes.
#define TW_AVX2_BLEND 1
#endif

namespace {

// The pitch is in bytes and may exceed width * 4, so the step to row y is made on a byte pointer
// before the cast to pixels. Nothing is range-checked: y must be a row of the surface.
uint32_t* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
const uint32_t* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// v * k / 255 for bytes, rounded as the vector code rounds.
uint32_t Scale(uint32_t v, uint32_t k) {
  // Adding 255 before the shift makes 255 neutral: Scale(v, 255) is v for every byte, and Scale(0,
  // k) is 0. Other products round slightly differently from a true division: Scale(200, 128) =
  // 25855 >> 8 = 100. The largest sum, 255 * 255 + 255 = 65280, still fits an unsigned 16-bit
  // lane, which the vector code depends on.
  return (v * k + 255) >> 8;
}

// The part of the picture placed at (x, y) that lies within the canvas's clip rectangle.
struct Span {
  // Canvas coordinates, with x1 and y1 one past the last column and row.
  int x0, y0, x1, y1;
  // A picture wholly outside the clip gives x1 below x0 or y1 below y0. Callers must stop then,
  // since a negative width turned into a size_t would become a huge copy length.
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};
Span Clip(const SDL_Surface* picture, const SDL_Surface* canvas, int x, int y) {
  const SDL_Rect& c = canvas->clip_rect;
  // With a 640 x 480 clip at the origin, a 100 x 50 picture at (-20, 460) gives x 0..80 and y
  // 460..480. Reading then starts at picture column 0 - (-20) = 20.
  return {std::max(c.x, x), std::max(c.y, y), std::min(c.x + c.w, x + picture->w),
          std::min(c.y + c.h, y + picture->h)};
}

// One pixel of each blend; `k` is the colour (b, g, r) and `a` the alpha, all 0..255.
uint32_t AddPixel(uint32_t s, uint32_t d, const uint32_t k[3]) {
  uint32_t out = d & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    // Byte c of the pixel pairs with k[c], so k must be in b, g, r order. The sum can reach 510
    // and is capped below, or it would carry into the next colour.
    uint32_t v = ((d >> (8 * c)) & 0xFF) + Scale((s >> (8 * c)) & 0xFF, k[c]);
    out |= std::min(v, 255u) << (8 * c);
  }
  return out;
}
uint32_t OverPixel(uint32_t s, uint32_t d, const uint32_t k[3], uint32_t a) {
  // The share of the canvas that stays. A source alpha of 128 with a = 255 leaves 127, so a canvas
  // byte of 200 contributes Scale(200, 127) = 100.
  uint32_t keep = 255 - Scale(s >> 24, a);
  uint32_t out = d & 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    uint32_t v = Scale((s >> (8 * c)) & 0xFF, k[c]) + Scale((d >> (8 * c)) & 0xFF, keep);
    // For a premultiplied source the sum stays within 255 by itself; the cap matters only where a
    // colour byte exceeds its pixel's alpha.
    out |= std::min(v, 255u) << (8 * c);
  }
  return out;
}

#if defined(TW_AVX2_BLEND)
// Eight pixels per step where the processor has AVX2 (checked once at run time), the few at the
// end of a row by a masked step; the arithmetic is the four-pixel code's, lane for lane, so both
// give the same pixels.
// The lanes of a group that lie within the last `n` pixels of a row.
__attribute__((target("avx2"))) inline __m256i FirstLanes(int n) {
  // Lane i is all ones when i < n. A row of 19 pixels has 19 % 8 = 3, so its last group uses lanes
  // 0 to 2.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight pixels from p, or on the last group of a row only the lanes of `tail`.
__attribute__((target("avx2"))) inline __m256i Load8(const uint32_t* p, bool whole, __m256i tail) {
  // Lanes outside the mask are not read from memory and come back as zero, so the last group
  // neither reads past the row nor adds anything there.
  return whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
               : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), tail);
}
__attribute__((target("avx2"))) inline void Store8(uint32_t* p, __m256i v, bool whole, __m256i tail) {
  if (whole) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  } else {
    // Unmasked lanes are not written, which protects the canvas pixels to the right of the span.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), tail, v);
  }
}

__attribute__((target("avx2"))) void AddLight8(const SDL_Surface* picture, SDL_Surface* canvas,
                                               const Span& span, int x, int y, uint8_t r, uint8_t g,
                                               uint8_t b) {
  // The zero in each fourth lane makes the light's top byte 0, so the addition leaves the canvas's
  // top byte alone.
  const __m256i colour = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
  const __m256i round = _mm256_set1_epi16(255), zero = _mm256_setzero_si256();
  const __m256i highByte = _mm256_set1_epi32(int32_t(0xFF000000u));
  const int n = span.x1 - span.x0;
  // When the width is a multiple of eight this mask is empty, but then every group is whole and
  // the mask goes unused.
  const __m256i tail = FirstLanes(n % 8);
  for (int py = span.y0; py < span.y1; ++py) {
    const uint32_t* s = Row(picture, py - y) + (span.x0 - x);
    uint32_t* d = Row(canvas, py) + span.x0;
    for (int i = 0; i < n; i += 8) {
      const bool whole = i + 8 <= n;
      const __m256i sp = Load8(s + i, whole, tail);
      // Skipping on alpha alone relies on clear pixels having zero colour, as PremultipliedPixel
      // leaves them. A clear pixel with colour would add light whenever a neighbour in its group
      // is visible.
      if (_mm256_testz_si256(sp, highByte)) continue;
      // Unpacking and packing both work within each 128-bit half, so the pixels come back in their
      // original order without a permute.
      const __m256i lo = _mm256_srli_epi16(
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp, zero), colour), round), 8);
      const __m256i hi = _mm256_srli_epi16(
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp, zero), colour), round), 8);
      Store8(d + i, _mm256_adds_epu8(Load8(d + i, whole, tail), _mm256_packus_epi16(lo, hi)), whole, tail);
    }
  }
}

// Four pixels of each half of a group as 16-bit lanes, source over canvas.
__attribute__((target("avx2"))) inline __m256i Over4(__m256i s16, __m256i d16, __m256i colour, __m256i fade,
                                                     bool plain) {
  const __m256i full = _mm256_set1_epi16(255);
  // Copies each pixel's alpha, its fourth lane, into all four of its lanes, so that one
  // multiplication fades every colour.
  const __m256i a =
      _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m256i keep =
      _mm256_sub_epi16(full, _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, fade), full), 8));
  const __m256i lit =
      plain ? s16 : _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, colour), full), 8);
  const __m256i under = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d16, keep), full), 8);
  // Sums may pass 255 here; the caller's saturating pack brings them back to bytes. The alpha
  // lane's result is discarded there too.
  return _mm256_add_epi16(lit, under);
}

__attribute__((target("avx2"))) void LayOver8(const SDL_Surface* picture, SDL_Surface* canvas,
                                              const Span& span, int x, int y, const uint32_t k[3],
                                              uint8_t alpha, bool plain) {
  // These factors already include the overall alpha, while `fade` applies that alpha separately to
  // the source's own alpha to find how much canvas remains.
  const __m256i colour = _mm256_setr_epi16(int16_t(k[0]), int16_t(k[1]), int16_t(k[2]), 0, int16_t(k[0]),
                                           int16_t(k[1]), int16_t(k[2]), 0, int16_t(k[0]), int16_t(k[1]),
                                           int16_t(k[2]), 0, int16_t(k[0]), int16_t(k[1]), int16_t(k[2]), 0);
  const __m256i fade = _mm256_set1_epi16(alpha), zero = _mm256_setzero_si256();
  const __m256i highByte = _mm256_set1_epi32(int32_t(0xFF000000u));
  const int n = span.x1 - span.x0;
  const __m256i tail = FirstLanes(n % 8);
  for (int py = span.y0; py < span.y1; ++py) {
    const uint32_t* s = Row(picture, py - y) + (span.x0 - x);
    uint32_t* d = Row(canvas, py) + span.x0;
    // The canvas row below is far from this one in memory: asked for now, it is there when needed.
    if (py + 1 < span.y1) {
      const char* next = reinterpret_cast<const char*>(Row(canvas, py + 1) + span.x0);
      for (int b = 0; b < n * 4; b += 64) _mm_prefetch(next + b, _MM_HINT_T0);
    }
    for (int i = 0; i < n; i += 8) {
      const bool whole = i + 8 <= n;
      const __m256i sp = Load8(s + i, whole, tail);
      if (_mm256_testz_si256(sp, highByte)) continue;
      // Eight opaque pixels of a plain picture replace the canvas.
      if (whole && plain &&
          _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, highByte), highByte)) == -1) {
        // This store is eight pixels wide, which is why the test above demands a whole group.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sp);
        continue;
      }
      const __m256i dv = Load8(d + i, whole, tail);
      const __m256i low =
          Over4(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dv, zero), colour, fade, plain);
      const __m256i high =
          Over4(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dv, zero), colour, fade, plain);
      // The canvas keeps its own top byte (alpha or unused).
      const __m256i out = _mm256_or_si256(_mm256_andnot_si256(highByte, _mm256_packus_epi16(low, high)),
                                          _mm256_and_si256(highByte, dv));
      Store8(d + i, out, whole, tail);
    }
  }
}
#endif

}  // namespace

bool CpuHasAvx2() {
#if defined(TW_AVX2_BLEND)
  // The static is set on the first call, so later calls in the drawing routines cost only a read.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool BlendableCanvas(const SDL_Surface* canvas) {
  // A null canvas gets format 0, which matches neither accepted format, so the answer is false.
  const Uint32 f = canvas ? canvas->format->format : 0;
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

uint32_t PremultipliedPixel(uint32_t p) {
  const uint32_t a = p >> 24;
  // Opaque pixels pass unchanged, and fully clear ones become 0 whatever colour they held, which
  // the blends' skipping of clear groups needs.
  if (a == 255 || a == 0) return a ? p : 0;
  // 0x80FF4000 becomes 0x80802000: at alpha 128, red 255 scales to 128 and green 64 to 32, while
  // the alpha stays.
  return (a << 24) | Scale(p >> 16 & 0xFF, a) << 16 | Scale(p >> 8 & 0xFF, a) << 8 | Scale(p & 0xFF, a);
}

// Not repeatable: a second pass would multiply partly clear pixels by their alpha again and darken
// them.
void Premultiply(SDL_Surface* picture) {
  for (int y = 0; y < picture->h; ++y) {
    uint32_t* row = Row(picture, y);
    for (int x = 0; x < picture->w; ++x) row[x] = PremultipliedPixel(row[x]);
  }
}

void CopyPicture(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y) {
  const Span span = Clip(picture, canvas, x, y);
  if (span.Empty()) return;
  for (int py = span.y0; py < span.y1; ++py) {
    // All four bytes are copied without conversion, the top one included, so both surfaces need
    // the same byte order. They must not overlap in memory, as memcpy requires.
    std::memcpy(Row(canvas, py) + span.x0, Row(picture, py - y) + (span.x0 - x),
                size_t(span.x1 - span.x0) * 4);
  }
}

void AddLight(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y, uint8_t r, uint8_t g,
              uint8_t b) {
  const Span span = Clip(picture, canvas, x, y);
  if (span.Empty()) return;
  const uint32_t k[3] = {b, g, r};
#if defined(TW_AVX2_BLEND)
  if (CpuHasAvx2()) {
    AddLight8(picture, canvas, span, x, y, r, g, b);
    return;
  }
#endif
#if defined(__SSE2__)
  const __m128i colour = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
  const __m128i round = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i highByte = _mm_set1_epi32(int32_t(0xFF000000u));
#endif
  for (int py = span.y0; py < span.y1; ++py) {
    const uint32_t* s = Row(picture, py - y) + (span.x0 - x);
    uint32_t* d = Row(canvas, py) + span.x0;
    const int n = span.x1 - span.x0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
      __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, highByte), zero)) == 0xFFFF) continue;
      __m128i lo =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), colour), round), 8);
      __m128i hi =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), colour), round), 8);
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), _mm_packus_epi16(lo, hi)));
    }
#endif
    // Takes up where the four-pixel loop stopped, at most three pixels; without SSE2, i is still 0
    // and this draws the entire row.
    for (; i < n; ++i) d[i] = AddPixel(s[i], d[i], k);
  }
}

void LayOver(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y, uint8_t r, uint8_t g, uint8_t b,
             uint8_t alpha) {
  const Span span = Clip(picture, canvas, x, y);
  if (span.Empty()) return;
  // The colour carries the alpha, as the picture's colour carries its own.
  const uint32_t k[3] = {Scale(b, alpha), Scale(g, alpha), Scale(r, alpha)};
#if defined(TW_AVX2_BLEND)
  if (CpuHasAvx2()) {
    LayOver8(picture, canvas, span, x, y, k, alpha, r == 255 && g == 255 && b == 255 && alpha == 255);
    return;
  }
#endif
#if defined(__SSE2__)
  // Full white at full alpha leaves the picture's colours as they are, which permits both the
  // skipped multiplication and the direct store of opaque groups.
  const bool plain = r == 255 && g == 255 && b == 255 && alpha == 255;
  const __m128i colour = _mm_setr_epi16(int16_t(k[0]), int16_t(k[1]), int16_t(k[2]), 0, int16_t(k[0]),
                                        int16_t(k[1]), int16_t(k[2]), 0);
  const __m128i fade = _mm_set1_epi16(alpha), full = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  // Blends two pixels widened to 16-bit lanes, in the same steps as OverPixel; each group of four
  // is handled as a low and a high pair.
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i keep = _mm_sub_epi16(full, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, fade), full), 8));
    __m128i lit = plain ? s16 : _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, colour), full), 8);
    __m128i under = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, keep), full), 8);
    return _mm_add_epi16(lit, under);
  };
  const __m128i highByte = _mm_set1_epi32(int32_t(0xFF000000u));
#endif
  for (int py = span.y0; py < span.y1; ++py) {
    const uint32_t* s = Row(picture, py - y) + (span.x0 - x);
    uint32_t* d = Row(canvas, py) + span.x0;
    const int n = span.x1 - span.x0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
      __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      // Four clear pixels leave the canvas as it is; four opaque ones of a plain picture replace it.
      const __m128i alphas = _mm_and_si128(sp, highByte);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
      if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, highByte)) == 0xFFFF) {
        _mm_storeu_si128(dp, sp);
        continue;
      }
      __m128i dv = _mm_loadu_si128(dp);
      __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dv, zero));
      __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dv, zero));
      // The canvas keeps its own top byte (alpha or unused).
      __m128i out = _mm_packus_epi16(lo, hi);
      _mm_storeu_si128(dp, _mm_or_si128(_mm_andnot_si128(highByte, out), _mm_and_si128(highByte, dv)));
    }
#endif
    // Needs no shortcut for clear pixels: alpha 0 keeps 255 parts of the canvas, and scaling by
    // 255 returns the byte unchanged.
    for (; i < n; ++i) d[i] = OverPixel(s[i], d[i], k, alpha);
  }
}
