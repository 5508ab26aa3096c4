/*
 * Converts single record values between their stored bytes and a double, the common form in which
 * the header's field walks pass them. Shifts fix the little-endian order on any host, and memcpy
 * carries a real's bit pattern across. Neither direction checks lengths, so the caller must supply
 * the stored size at `at`.
 */
#include "game/RecordFields.h"

#include <cstring>

namespace {

uint32_t ReadWord(const uint8_t* at) {
  uint32_t bits = 0;
  // Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
  for (int i = 0; i < 4; ++i) bits |= uint32_t{at[i]} << (8 * i);
  return bits;
}

void WriteWord(uint8_t* at, uint32_t bits) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

double ReadStored(const uint8_t* at, TStored stored) {
  switch (stored) {
    case TStored::Byte:
      return at[0];
    case TStored::Flag:
      // Not reduced to 0 or 1, so that a stored 2 still fails the kBit check.
      return at[0];
    case TStored::Int:
      // The signed cast makes FF FF FF FF read as -1, not 4294967295.
      return static_cast<int32_t>(ReadWord(at));
    case TStored::Single: {
      const uint32_t bits = ReadWord(at);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case TStored::Real: {
      uint8_t bytes[kExtendedSize];
      std::memcpy(bytes, at, kExtendedSize);
      return ExtendedToDouble(bytes);
    }
    case TStored::Double: {
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= uint64_t{at[i]} << (8 * i);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case TStored::Padding:
      break;
  }
  return 0;
}

void WriteStored(uint8_t* at, TStored stored, double value) {
  switch (stored) {
    case TStored::Byte:
      at[0] = static_cast<uint8_t>(value);
      return;
    case TStored::Flag:
      at[0] = value != 0 ? 1 : 0;
      return;
    case TStored::Int:
      // Goes through int32_t because converting a negative double straight to an unsigned type is
      // undefined.
      WriteWord(at, static_cast<uint32_t>(static_cast<int32_t>(value)));
      return;
    case TStored::Single: {
      const float single = static_cast<float>(value);
      uint32_t bits;
      std::memcpy(&bits, &single, sizeof bits);
      WriteWord(at, bits);
      return;
    }
    case TStored::Real: {
      uint8_t bytes[kExtendedSize];
      DoubleToExtended(value, bytes);
      std::memcpy(at, bytes, kExtendedSize);
      return;
    }
    case TStored::Double: {
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
      return;
    }
    case TStored::Padding:
      return;
  }
}
