#include "game/Extended.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr uint16_t kExtendedMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kDoubleFraction = (uint64_t{1} << 52) - 1;
// The exponent of 2 of a double denormal's last bit.
constexpr int kDoubleDenormalScale = -1074;

void Store(uint64_t significand, uint16_t signAndExponent, uint8_t (&bytes)[kExtendedSize]) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
  bytes[8] = static_cast<uint8_t>(signAndExponent);
  bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
}

// significand · 2^scale rounded to a double denormal (or the smallest normal), ties to even.
double RoundToDenormal(uint64_t significand, int scale) {
  int shift = kDoubleDenormalScale - scale;
  if (shift <= 0) return std::ldexp(static_cast<double>(significand), scale);
  if (shift > 64) return 0;
  uint64_t units = shift == 64 ? 0 : significand >> shift;
  uint64_t rest = shift == 64 ? significand : significand & ((uint64_t{1} << shift) - 1);
  uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  return std::ldexp(static_cast<double>(units), kDoubleDenormalScale);
}

}  // namespace

void DoubleToExtended(double value, uint8_t (&bytes)[kExtendedSize]) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  uint16_t sign = static_cast<uint16_t>((bits >> 63) << 15);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t fraction = bits & kDoubleFraction;
  if (exponent == 0x7FF) {
    uint64_t significand = fraction == 0 ? kIntegerBit : kIntegerBit | kQuietBit | (fraction << 11);
    return Store(significand, sign | kExtendedMaxExponent, bytes);
  }
  if (exponent == 0) {
    if (fraction == 0) return Store(0, sign, bytes);
    // A denormal double is a normal extended value: shift its leading bit up to the integer bit.
    int shift = std::countl_zero(fraction);
    int biased = kExtendedBias + 63 + kDoubleDenormalScale - shift;
    return Store(fraction << shift, static_cast<uint16_t>(sign | biased), bytes);
  }
  int biased = exponent - kDoubleBias + kExtendedBias;
  Store(kIntegerBit | (fraction << 11), static_cast<uint16_t>(sign | biased), bytes);
}

double ExtendedToDouble(const uint8_t (&bytes)[kExtendedSize]) {
  uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= uint64_t{bytes[i]} << (8 * i);
  uint16_t signAndExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  bool negative = (signAndExponent & 0x8000) != 0;
  int exponent = signAndExponent & kExtendedMaxExponent;
  double magnitude;
  if (exponent == kExtendedMaxExponent) {
    magnitude = (significand & ~kIntegerBit) == 0 ? std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::quiet_NaN();
  } else if (significand == 0) {
    magnitude = 0;
  } else {
    // The value is significand · 2^scale; an exponent field of 0 counts as 1 (extended denormals).
    int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    int leading = scale + 63 - std::countl_zero(significand);
    // In the normal range the conversion to double rounds once and the scaling is exact.
    magnitude = leading >= -1022 ? std::ldexp(static_cast<double>(significand), scale)
                                 : RoundToDenormal(significand, scale);
  }
  return negative ? -magnitude : magnitude;
}
