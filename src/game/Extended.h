// The 10-byte x87 extended real of the saved game, converted by our own code so that the files are
// the same on every processor and compiler, whatever `long double` is there.
#pragma once

#include <cstdint>

constexpr int kExtendedSize = 10;

// Little-endian: 64-bit significand with an explicit integer bit, then sign and 15-bit exponent.
// Every double is represented exactly; NaN becomes a quiet NaN with its payload kept.
void DoubleToExtended(double value, uint8_t (&bytes)[kExtendedSize]);

// The nearest double (ties to even); too large gives an infinity, too small a denormal or zero.
double ExtendedToDouble(const uint8_t (&bytes)[kExtendedSize]);
