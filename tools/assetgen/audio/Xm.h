// FastTracker 2 extended module (XM, version 0x0104) writer: packed patterns and one 16-bit,
// delta-encoded sample per instrument.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Output.h"

constexpr uint8_t kXmKeyOff = 97;

// XM notes run 1 (C-0) .. 96 (B-7); C-4 (49) is middle C, MIDI note 60.
constexpr uint8_t XmNote(int midiNote) {
  return static_cast<uint8_t>(midiNote - 11);
}

struct TXmSample {
  std::string FName;
  std::vector<int16_t> FData;
  uint32_t FLoopStart = 0;   // in sample frames
  uint32_t FLoopLength = 0;  // 0: plays once
  uint8_t FVolume = 64;
  int8_t FFinetune = 0;
  uint8_t FPanning = 128;
  int8_t FRelativeNote = 0;
};

// Volume envelope in ticks (x) and 0..64 (y); sustain holds at a point until the note is released.
struct TXmEnvelope {
  std::vector<std::pair<uint16_t, uint16_t>> FPoints;
  int FSustain = -1;
};

struct TXmInstrument {
  std::string FName;
  TXmSample FSample;
  TXmEnvelope FVolume;
  uint16_t FFadeout = 0;  // volume lost per tick after release, out of 65536
  uint8_t FVibratoDepth = 0, FVibratoRate = 0, FVibratoSweep = 0;
};

struct TXmCell {
  uint8_t FNote = 0, FInstrument = 0, FVolume = 0, FEffect = 0, FParam = 0;
};

struct TXmPattern {
  int FRows = 64;
  std::vector<TXmCell> FCells;  // row-major: FCells[row * channels + channel]
};

struct TXmModule {
  std::string FName;
  int FChannels = 8;
  int FSpeed = 6;  // ticks per row
  int FBpm = 125;
  int FRestart = 0;
  std::vector<uint8_t> FOrders;
  std::vector<TXmPattern> FPatterns;
  std::vector<TXmInstrument> FInstruments;
};

// Sets the sample's relative note and finetune so that C-4 plays a sample recorded at `sampleRate`
// whose fundamental is `fundamental` Hz as middle C.
void TuneSample(TXmSample& sample, double sampleRate, double fundamental);

Bytes EncodeXm(const TXmModule& module);
