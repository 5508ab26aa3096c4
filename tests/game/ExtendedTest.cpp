// The 10-byte extended reals of the saved game: exact bytes for known values, rounding of values a
// double cannot hold, and a round trip over many random doubles.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/Extended.h"

namespace {

using TBytes = std::array<uint8_t, kExtendedSize>;

TBytes ToBytes(double value) {
  uint8_t bytes[kExtendedSize];
  DoubleToExtended(value, bytes);
  TBytes out;
  std::memcpy(out.data(), bytes, kExtendedSize);
  return out;
}

double FromBytes(const TBytes& in) {
  uint8_t bytes[kExtendedSize];
  std::memcpy(bytes, in.data(), kExtendedSize);
  return ExtendedToDouble(bytes);
}

uint64_t Bits(double value) {
  return std::bit_cast<uint64_t>(value);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Values a double holds exactly, both ways.
TEST(ExtendedTest, KnownValuesHaveTheirExactBytes) {
  const struct {
    double value;
    TBytes bytes;
  } cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xBF}},
      {5.45, {0x00, 0x68, 0x66, 0x66, 0x66, 0x66, 0x66, 0xAE, 0x01, 0x40}},
      {2.75, {0, 0, 0, 0, 0, 0, 0, 0xB0, 0x00, 0x40}},
      {-10.0, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0xC0}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {std::numeric_limits<double>::denorm_min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
      {std::ldexp(3.0, -1074), {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCE, 0x3B}},
      {std::numeric_limits<double>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C}},
      {std::numeric_limits<double>::max(), {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
      {kInf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-kInf, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToBytes(c.value), c.bytes);
    EXPECT_EQ(Bits(FromBytes(c.bytes)), Bits(c.value));
  }
}

TEST(ExtendedTest, NaNIsAQuietNaNBothWays) {
  EXPECT_EQ(ToBytes(std::numeric_limits<double>::quiet_NaN()),
            (TBytes{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}));
  // x87's own "indefinite" (negative), a signalling pattern and a NaN with a payload all read as NaN.
  for (const TBytes& nan :
       {TBytes{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}, TBytes{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},
        TBytes{0, 0, 0, 0, 0x12, 0, 0, 0xC0, 0xFF, 0x7F}})
    EXPECT_TRUE(std::isnan(FromBytes(nan)));
}

// Extended values with more precision or range than a double: the nearest double, ties to even.
TEST(ExtendedTest, WiderValuesRoundToTheNearestDouble) {
  const struct {
    const char* what;
    TBytes bytes;
    double expected;
  } cases[] = {
      {"all 64 significand bits below 2", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}, 2.0},
      {"1 + 2^-53, a tie, to even", {0, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},
      {"1 + 3 * 2^-53, a tie, to even",
       {0, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F},
       1.0 + std::ldexp(1.0, -51)},
      {"1 + 2^-53 + 2^-63, above the tie",
       {0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F},
       1.0 + std::ldexp(1.0, -52)},
      {"2^16000, too large", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x7E}, kInf},
      {"-2^-16000, too small", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x81}, -0.0},
      {"2^-1075, half the smallest denormal, to even", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}, 0.0},
      {"1.5 * 2^-1075, rounds up",
       {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCC, 0x3B},
       std::numeric_limits<double>::denorm_min()},
      {"3 * 2^-1075, a tie between denormals, to even",
       {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCD, 0x3B},
       std::ldexp(2.0, -1074)},
      {"an extended denormal", {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}, 0.0},
      {"an unnormal (integer bit clear) is its value", {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double got = FromBytes(c.bytes);
    EXPECT_EQ(Bits(got), Bits(c.expected)) << got;
  }
}

// Every double, normal or denormal, survives the trip bit for bit (NaNs stay NaN).
TEST(ExtendedTest, RandomDoublesRoundTrip) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    // Every fourth value a denormal or a value near 1, where the game's numbers live.
    if (i % 4 == 1) bits &= 0x800FFFFFFFFFFFFFull;
    if (i % 4 == 2) bits = (bits & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1019 + i % 9) << 52);
    double value = std::bit_cast<double>(bits);
    double back = FromBytes(ToBytes(value));
    if (std::isnan(value)) {
      ASSERT_TRUE(std::isnan(back)) << std::hex << bits;
      continue;
    }
    ASSERT_EQ(Bits(back), bits) << std::hex << bits;
  }
}

}  // namespace
