#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small FastTracker 2 module of empty 10-row patterns: only its timing matters in these tests.
// At the default speed 6 and 150 BPM a row lasts 100 ms, so each pattern lasts exactly one second.
inline std::vector<uint8_t> MakeModule(const std::vector<uint8_t>& orders, int patterns, int restartPosition,
                                       int speed = 6, int bpm = 150) {
  std::vector<uint8_t> bytes;
  auto text = [&](const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < s.size() ? uint8_t(s[i]) : 0);
  };
  auto u16 = [&](int v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  };
  constexpr int kRows = 10, kChannels = 2;
  text("Extended Module: ", 17);
  text("order test", 20);
  bytes.push_back(0x1A);
  text("tumblewick test", 20);
  u16(0x0104);
  u32(276);  // header size: this field, eight 16-bit fields and the order table
  u16(int(orders.size()));
  u16(restartPosition);
  u16(kChannels);
  u16(patterns);
  u16(0);      // instruments
  u16(1);      // linear frequency table
  u16(speed);  // ticks per row
  u16(bpm);
  for (int i = 0; i < 256; ++i) bytes.push_back(i < int(orders.size()) ? orders[i] : 0);
  for (int pattern = 0; pattern < patterns; ++pattern) {
    u32(9);
    bytes.push_back(0);
    u16(kRows);
    u16(kRows * kChannels);
    for (int cell = 0; cell < kRows * kChannels; ++cell) bytes.push_back(0x80);  // empty cell
  }
  return bytes;
}
