// The generated sound effects: every file the game opens exists under its exact name, is plain 16-bit
// mono PCM that any mixer reads, has a length that fits where the game plays it, is levelled with
// headroom and starts and ends at rest so it never clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct TWavCase {
  const char* FFile;
  double FMinSeconds;
  double FMaxSeconds;  // where the game repeats or chains a sound, its length is bounded by that
};

// step: replayed as soon as it ends while walking, so its length is the stride (two steps per 640 ms
// walk cycle); out_time: repeated every 63 frames (0.84 s); UFO: the ship lands in 160 frames (2.13 s);
// level_complete: the next level is built 2 s after the fanfare starts; money: a pick-up does not restart
// a chime still ringing, so it must be over before the next diamond is reached.
const TWavCase kCases[] = {
    {"mainmenuchg.WAV", 0.03, 0.2}, {"level_complete.wav", 0.8, 2.0}, {"game_over.wav", 0.8, 3.0},
    {"UFO.wav", 1.0, 2.6},          {"out_time.wav", 0.1, 0.8},       {"money.wav", 0.1, 0.4},
    {"allstop.wav", 0.3, 1.5},      {"drinking.wav", 0.3, 1.2},       {"baloon.wav", 0.1, 0.6},
    {"step.wav", 0.15, 0.33},       {"hero_jump.wav", 0.15, 0.6},     {"die.wav", 0.3, 1.5},
    {"shoot.wav", 0.08, 0.4},       {"eating.wav", 0.2, 0.8},         {"enemy_die.wav", 0.2, 0.8},
    {"diam_down.wav", 0.3, 1.2},
};

void PrintTo(const TWavCase& c, std::ostream* os) {
  *os << c.FFile;
}

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct TWav {
  uint16_t FFormat = 0, FChannels = 0, FBits = 0, FBlockAlign = 0;
  uint32_t FRate = 0, FByteRate = 0;
  std::vector<int16_t> FSamples;
  bool FHasFmt = false, FHasData = false;
};

// Walks the RIFF chunks rather than assuming a fixed 44-byte header.
TWav ParseWav(const Bytes& b) {
  TWav wav;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    ADD_FAILURE() << "not a RIFF WAVE file";
    return wav;
  }
  EXPECT_EQ(U32(b, 4), b.size() - 8) << "RIFF size";
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32(b, at + 4);
    if (at + 8 + size > b.size()) {
      ADD_FAILURE() << "chunk runs past the end of the file";
      break;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      wav.FHasFmt = true;
      wav.FFormat = U16(b, at + 8);
      wav.FChannels = U16(b, at + 10);
      wav.FRate = U32(b, at + 12);
      wav.FByteRate = U32(b, at + 16);
      wav.FBlockAlign = U16(b, at + 20);
      wav.FBits = U16(b, at + 22);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      wav.FHasData = true;
      for (size_t i = 0; i + 1 < size; i += 2)
        wav.FSamples.push_back(static_cast<int16_t>(U16(b, at + 8 + i)));
    }
    at += 8 + size + (size & 1);
  }
  return wav;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

double Decibels(double sample) {
  return 20 * std::log10(std::max(sample, 1.0) / 32768.0);
}

class AudioEffectsTest : public testing::TestWithParam<TWavCase> {};

TEST_P(AudioEffectsTest, IsPlainPcmOfFittingLengthLevelledAndClickFree) {
  const TWavCase& c = GetParam();
  const Bytes bytes = ReadFile(std::string(TW_GAME_DIR) + "/sound/" + c.FFile);
  ASSERT_FALSE(bytes.empty()) << c.FFile << " is missing under its exact name";
  const TWav wav = ParseWav(bytes);
  ASSERT_TRUE(wav.FHasFmt && wav.FHasData);

  EXPECT_EQ(wav.FFormat, 1) << "PCM";
  EXPECT_EQ(wav.FChannels, 1);
  EXPECT_EQ(wav.FBits, 16);
  EXPECT_TRUE(wav.FRate == 22050 || wav.FRate == 44100) << wav.FRate;
  EXPECT_EQ(wav.FBlockAlign, 2);
  EXPECT_EQ(wav.FByteRate, wav.FRate * 2);

  const double seconds = static_cast<double>(wav.FSamples.size()) / wav.FRate;
  EXPECT_GE(seconds, c.FMinSeconds);
  EXPECT_LE(seconds, c.FMaxSeconds);

  int peak = 0;
  for (int16_t v : wav.FSamples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(Decibels(peak), -2.0) << "peak leaves headroom, nothing clipped";
  EXPECT_GE(Decibels(peak), -12.0) << "loud enough to be heard over the music";

  ASSERT_FALSE(wav.FSamples.empty());
  EXPECT_LE(std::abs(wav.FSamples.front()), 100) << "starts at rest";
  EXPECT_LE(std::abs(wav.FSamples.back()), 100) << "ends at rest";
}

INSTANTIATE_TEST_SUITE_P(Sounds, AudioEffectsTest, testing::ValuesIn(kCases), [](const auto& test) {
  std::string name = test.param.FFile;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
});

}  // namespace
