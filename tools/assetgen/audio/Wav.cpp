/*
 * Encodes float samples as 16-bit integers, low byte first, after a 44-byte header whose size
 * fields are worked out from the sample count.
 */
#include "audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

void PutTag(Bytes& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

int16_t ToPcm(float v) {
  // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, and 0.5 gives 16384.
  const double scaled = std::round(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
  return static_cast<int16_t>(scaled);
}

}  // namespace

Bytes EncodeWav(const Signal& samples, int rate) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  Bytes out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
  Put16(out, 2);                                // bytes per frame
  Put16(out, 16);                               // bits per sample
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float v : samples) Put16(out, static_cast<uint16_t>(ToPcm(v)));
  return out;
}
