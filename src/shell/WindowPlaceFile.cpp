/*
 * Turns a window rectangle into a fixed-size record and back, and keeps that record on disk.
 * Writing encodes the whole record before the file is touched; reading fills a stack buffer and
 * leaves the verdict to the decoder. Both catch EInOutError, so file trouble costs only the stored
 * place.
 */
#include "shell/WindowPlaceFile.h"

#include <cstring>

#include "core/SafeFile.h"
#include "engine/Paths.h"

namespace {

constexpr char kMark[4] = {'T', 'W', 'W', '1'};
constexpr size_t kRecordSize = sizeof kMark + 4 * 4;
constexpr char kFileName[] = "data\\window.dat";

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // Lowest byte first on any machine: -2 is FE FF FF FF.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

int32_t GetInt(const uint8_t* bytes) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | bytes[i];
  return static_cast<int32_t>(bits);
}

}  // namespace

std::vector<uint8_t> EncodeWindowPlace(const WindowPlace& place) {
  std::vector<uint8_t> out(kMark, kMark + sizeof kMark);
  for (int value : {place.x, place.y, place.w, place.h}) PutInt(out, value);
  return out;
}

bool DecodeWindowPlace(const uint8_t* bytes, size_t size, WindowPlace& place) {
  // The size test comes first, so memcmp never reads past a short buffer.
  if (size != kRecordSize || std::memcmp(bytes, kMark, sizeof kMark) != 0) return false;
  const uint8_t* values = bytes + sizeof kMark;
  const WindowPlace read{GetInt(values), GetInt(values + 4), GetInt(values + 8), GetInt(values + 12)};
  if (read.w <= 0 || read.h <= 0) return false;
  // Assigned only after every check, so the caller's values survive a false return.
  place = read;
  return true;
}

bool ReadWindowPlace(WindowPlace& place) {
  // One byte more than the record, so that a longer file shows as damaged.
  uint8_t bytes[kRecordSize + 1];
  size_t got = 0;
  try {
    // Results other than Missing go on to the decoder, which rejects a short count.
    if (ReadFileBytes(ResolveUserPath(kFileName), bytes, sizeof bytes, got) == TReadResult::Missing)
      return false;
  } catch (const EInOutError&) {
    return false;
  }
  return DecodeWindowPlace(bytes, got, place);
}

void WriteWindowPlace(const WindowPlace& place) {
  const std::vector<uint8_t> bytes = EncodeWindowPlace(place);
  try {
    WriteFileAtomic(ResolveUserPath(kFileName), bytes.data(), bytes.size());
  } catch (const EInOutError& error) {
    ReportNotSaved(error);
  }
}
