#include "audio/Xm.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

void Put8(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
}

void Put16(Bytes& out, uint32_t v) {
  Put8(out, v);
  Put8(out, v >> 8);
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Fixed-width text field, padded with zeros (FT2 pads names with spaces or zeros; both are read).
void PutText(Bytes& out, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) Put8(out, i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void PutHeader(Bytes& out, const TXmModule& m) {
  PutText(out, "Extended Module: ", 17);
  PutText(out, m.FName, 20);
  Put8(out, 0x1a);
  PutText(out, "Tumblewick assetgen", 20);
  Put16(out, 0x0104);
  Put32(out, 276);  // header size from this field: 20 bytes of fields and the 256-entry order table
  Put16(out, static_cast<uint32_t>(m.FOrders.size()));
  Put16(out, static_cast<uint32_t>(m.FRestart));
  Put16(out, static_cast<uint32_t>(m.FChannels));
  Put16(out, static_cast<uint32_t>(m.FPatterns.size()));
  Put16(out, static_cast<uint32_t>(m.FInstruments.size()));
  Put16(out, 1);  // linear frequency table
  Put16(out, static_cast<uint32_t>(m.FSpeed));
  Put16(out, static_cast<uint32_t>(m.FBpm));
  for (size_t i = 0; i < 256; ++i) Put8(out, i < m.FOrders.size() ? m.FOrders[i] : 0);
}

// A cell is packed as a flag byte naming the fields present, unless all five are, which costs less raw.
void PutCell(Bytes& out, const TXmCell& c) {
  const uint8_t fields[] = {c.FNote, c.FInstrument, c.FVolume, c.FEffect, c.FParam};
  uint8_t mask = 0;
  for (int i = 0; i < 5; ++i) mask |= fields[i] ? (1 << i) : 0;
  if (mask == 0x1f) {
    for (uint8_t f : fields) Put8(out, f);
    return;
  }
  Put8(out, 0x80 | mask);
  for (int i = 0; i < 5; ++i) {
    if (mask & (1 << i)) Put8(out, fields[i]);
  }
}

void PutPattern(Bytes& out, const TXmPattern& p, int channels) {
  if (p.FRows < 1 || p.FRows > 256 || p.FCells.size() != static_cast<size_t>(p.FRows * channels)) {
    throw std::runtime_error("xm: pattern size does not match its rows and channels");
  }
  Bytes data;
  for (const TXmCell& c : p.FCells) PutCell(data, c);
  Put32(out, 9);  // pattern header length
  Put8(out, 0);   // packing type
  Put16(out, static_cast<uint32_t>(p.FRows));
  Put16(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

void PutEnvelope(Bytes& out, const TXmEnvelope& e) {
  for (size_t i = 0; i < 12; ++i) {
    Put16(out, i < e.FPoints.size() ? e.FPoints[i].first : 0);
    Put16(out, i < e.FPoints.size() ? e.FPoints[i].second : 0);
  }
}

void PutSampleHeader(Bytes& out, const TXmSample& s) {
  const bool loops = s.FLoopLength > 0;
  Put32(out, static_cast<uint32_t>(s.FData.size() * 2));  // lengths are in bytes for 16-bit samples
  Put32(out, loops ? s.FLoopStart * 2 : 0);
  Put32(out, loops ? s.FLoopLength * 2 : 0);
  Put8(out, s.FVolume);
  Put8(out, static_cast<uint8_t>(s.FFinetune));
  Put8(out, (loops ? 1 : 0) | 0x10);  // forward loop, 16-bit
  Put8(out, s.FPanning);
  Put8(out, static_cast<uint8_t>(s.FRelativeNote));
  Put8(out, 0);
  PutText(out, s.FName, 22);
}

void PutInstrument(Bytes& out, const TXmInstrument& ins) {
  const TXmEnvelope& env = ins.FVolume;
  if (env.FPoints.size() > 12) throw std::runtime_error("xm: an envelope holds at most 12 points");
  Put32(out, 263);  // instrument header size, sample map and envelopes included
  PutText(out, ins.FName, 22);
  Put8(out, 0);
  Put16(out, 1);   // one sample
  Put32(out, 40);  // sample header size
  for (int i = 0; i < 96; ++i) Put8(out, 0);
  PutEnvelope(out, env);
  PutEnvelope(out, TXmEnvelope{});
  Put8(out, static_cast<uint32_t>(env.FPoints.size()));
  Put8(out, 0);
  Put8(out, env.FSustain < 0 ? 0 : env.FSustain);
  Put8(out, 0);  // volume loop start and end: unused
  Put8(out, 0);
  Put8(out, 0);  // panning sustain, loop start, loop end
  Put8(out, 0);
  Put8(out, 0);
  Put8(out, (env.FPoints.empty() ? 0 : 1) | (env.FSustain >= 0 ? 2 : 0));
  Put8(out, 0);  // panning envelope off
  Put8(out, 0);  // vibrato: sine
  Put8(out, ins.FVibratoSweep);
  Put8(out, ins.FVibratoDepth);
  Put8(out, ins.FVibratoRate);
  Put16(out, ins.FFadeout);
  for (int i = 0; i < 22; ++i) Put8(out, 0);
  PutSampleHeader(out, ins.FSample);
  int16_t previous = 0;
  for (int16_t v : ins.FSample.FData) {
    Put16(out, static_cast<uint16_t>(v - previous));  // delta encoding, wrapping in 16 bits
    previous = v;
  }
}

}  // namespace

void TuneSample(TXmSample& sample, double sampleRate, double fundamental) {
  // C-4 plays a sample at 8363 Hz with no relative note; each semitone is one relative note step,
  // each 1/128 semitone one finetune step.
  const double semitones = 12.0 * std::log2(sampleRate * 261.6256 / fundamental / 8363.0);
  const double whole = std::round(semitones);
  sample.FRelativeNote = static_cast<int8_t>(whole);
  sample.FFinetune = static_cast<int8_t>(std::clamp(std::round((semitones - whole) * 128.0), -128.0, 127.0));
}

Bytes EncodeXm(const TXmModule& m) {
  if (m.FOrders.empty() || m.FOrders.size() > 256 || m.FChannels < 1 || m.FChannels > 32) {
    throw std::runtime_error("xm: order list or channel count out of range");
  }
  Bytes out;
  PutHeader(out, m);
  for (const TXmPattern& p : m.FPatterns) PutPattern(out, p, m.FChannels);
  for (const TXmInstrument& ins : m.FInstruments) PutInstrument(out, ins);
  return out;
}
