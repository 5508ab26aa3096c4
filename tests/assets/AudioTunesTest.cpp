// The two tunes: real FastTracker 2 modules that both libopenmpt and libxmp read and play, for over a
// minute before the order list wraps to 0 (which the game watches to restart a tune), at sane levels
// with no silent gaps, and built of several sampled instruments (melody, bass, chords and drums). They
// are mixed in stereo and mastered to one loudness, as libopenmpt plays them in the game.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kRate = 44100;
constexpr double kMinimumLoop = 60.0;
constexpr double kMaximumLoop = 240.0;  // guards the render loops against a module that never wraps

Bytes ReadTune(const char* name) {
  std::ifstream in(std::string(TW_GAME_DIR) + "/sound/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint16_t U16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Peak and the quietest and loudest four-second stretches of a stereo float render.
struct TLevels {
  float FPeak = 0;
  double FQuietestDb = 0, FLoudestDb = -200;

  void Add(const float* stereo, size_t frames) {
    for (size_t i = 0; i < 2 * frames; ++i) {
      FPeak = std::max(FPeak, std::fabs(stereo[i]));
      FSum += static_cast<double>(stereo[i]) * stereo[i];
    }
    FFrames += frames;
    if (FFrames >= 4 * kRate) {
      const double db = 10 * std::log10(FSum / (2.0 * FFrames) + 1e-20);
      FQuietestDb = std::min(FQuietestDb, db);
      FLoudestDb = std::max(FLoudestDb, db);
      FSum = 0;
      FFrames = 0;
    }
  }

 private:
  double FSum = 0;
  size_t FFrames = 0;
};

// Each channel's peak and RMS, and how far apart the channels are: the power of their difference
// (L - R) against that of their sum (L + R), which is nothing for a mono render.
struct TStereo {
  double FPeakDb[2] = {-200, -200}, FRmsDb[2] = {-200, -200}, FSideToMidDb = -200;

  void Add(const float* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
      const double l = stereo[2 * i], r = stereo[2 * i + 1];
      FPeak[0] = std::max(FPeak[0], std::fabs(l));
      FPeak[1] = std::max(FPeak[1], std::fabs(r));
      FSquares[0] += l * l;
      FSquares[1] += r * r;
      FSide += (l - r) * (l - r);
      FMid += (l + r) * (l + r);
    }
    FFrames += frames;
    for (int c = 0; c < 2; ++c) {
      FPeakDb[c] = 20 * std::log10(FPeak[c] + 1e-10);
      FRmsDb[c] = 10 * std::log10(FSquares[c] / static_cast<double>(FFrames) + 1e-20);
    }
    FSideToMidDb = 10 * std::log10((FSide + 1e-20) / (FMid + 1e-20));
  }

 private:
  double FPeak[2] = {0, 0}, FSquares[2] = {0, 0}, FSide = 0, FMid = 0;
  size_t FFrames = 0;
};

struct TOpenMptRender {
  double FWrapSeconds = 0;      // when the order came back to 0 after playing further
  std::vector<int> FOrders{0};  // each order in the sequence it was first reached
  TLevels FLevels;
  TStereo FStereo;
};

// Plays the tune the way the game does (repeating forever) until the order returns to 0.
TOpenMptRender RenderWithOpenMpt(const Bytes& tune) {
  TOpenMptRender r;
  openmpt_module* m = openmpt_module_create_from_memory2(tune.data(), tune.size(), nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr);
  if (!m) return r;
  openmpt_module_set_repeat_count(m, -1);
  std::vector<float> buffer(2 * 1024);
  double seconds = 0;
  while (seconds < kMaximumLoop) {
    const size_t frames = openmpt_module_read_interleaved_float_stereo(m, kRate, 1024, buffer.data());
    if (frames == 0) break;
    const int order = openmpt_module_get_current_order(m);
    if (order == 0 && r.FOrders.back() != 0) {
      r.FWrapSeconds = seconds;
      break;
    }
    if (order != r.FOrders.back()) r.FOrders.push_back(order);
    r.FLevels.Add(buffer.data(), frames);
    r.FStereo.Add(buffer.data(), frames);
    seconds += static_cast<double>(frames) / kRate;
  }
  openmpt_module_destroy(m);
  return r;
}

struct TXmpPlay {
  bool FLoaded = false;
  double FLoopSeconds = 0;
  bool FPositionsInOrder = true;  // the position never jumped back before the end of the order list
  int FLastPosition = 0;
  int FInstrumentsUsed = 0, FChannelsWithNotes = 0, FSamplesEmpty = 0;
};

void CountEvents(xmp_context x, TXmpPlay& p) {
  xmp_module_info info;
  xmp_get_module_info(x, &info);
  const xmp_module* mod = info.mod;
  std::set<int> instruments, channels;
  for (int pat = 0; pat < mod->pat; ++pat) {
    for (int ch = 0; ch < mod->chn; ++ch) {
      const xmp_track* track = mod->xxt[mod->xxp[pat]->index[ch]];
      for (int row = 0; row < track->rows; ++row) {
        const xmp_event& e = track->event[row];
        if (e.note > 0 && e.note <= 96 && e.ins > 0) {
          instruments.insert(e.ins);
          channels.insert(ch);
        }
      }
    }
  }
  p.FInstrumentsUsed = static_cast<int>(instruments.size());
  p.FChannelsWithNotes = static_cast<int>(channels.size());
  for (int s = 0; s < mod->smp; ++s) p.FSamplesEmpty += mod->xxs[s].len <= 0;
}

TXmpPlay PlayWithXmp(const Bytes& tune) {
  TXmpPlay p;
  xmp_context x = xmp_create_context();
  if (xmp_load_module_from_memory(x, tune.data(), static_cast<long>(tune.size())) == 0) {
    p.FLoaded = true;
    CountEvents(x, p);
    xmp_start_player(x, kRate, 0);
    xmp_frame_info fi;
    double microseconds = 0;
    while (microseconds < kMaximumLoop * 1e6 && xmp_play_frame(x) == 0) {
      xmp_get_frame_info(x, &fi);
      if (fi.loop_count > 0) break;
      if (fi.pos < p.FLastPosition) p.FPositionsInOrder = false;
      p.FLastPosition = fi.pos;
      microseconds += fi.frame_time;
    }
    p.FLoopSeconds = microseconds / 1e6;
    xmp_end_player(x);
    xmp_release_module(x);
  }
  xmp_free_context(x);
  return p;
}

class AudioTunesTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    FTune = ReadTune(GetParam());
    ASSERT_GT(FTune.size(), 336u) << GetParam() << " is missing or shorter than an XM header";
  }
  Bytes FTune;
};

TEST_P(AudioTunesTest, HeaderIsFastTrackerXmThatRestartsAtOrderZero) {
  EXPECT_EQ(std::memcmp(FTune.data(), "Extended Module: ", 17), 0);
  EXPECT_EQ(FTune[37], 0x1a);
  EXPECT_EQ(U16(FTune, 58), 0x0104) << "format version";
  const uint16_t songLength = U16(FTune, 64);
  EXPECT_GE(songLength, 2);
  EXPECT_EQ(U16(FTune, 66), 0) << "restart position";
  const uint16_t patterns = U16(FTune, 70);
  for (size_t i = 0; i < songLength; ++i) EXPECT_LT(FTune[80 + i], patterns) << "order " << i;
}

TEST_P(AudioTunesTest, OpenMptPlaysOverAMinuteThenWrapsToOrderZero) {
  const TOpenMptRender r = RenderWithOpenMpt(FTune);
  EXPECT_GE(r.FWrapSeconds, kMinimumLoop) << "plays at least a minute before the order returns to 0";
  const uint16_t songLength = U16(FTune, 64);
  ASSERT_EQ(r.FOrders.size(), songLength) << "every order is played once, in sequence";
  for (size_t i = 0; i < r.FOrders.size(); ++i) EXPECT_EQ(r.FOrders[i], static_cast<int>(i));

  EXPECT_LT(r.FLevels.FPeak, 0.9f) << "no clipping";
  EXPECT_GT(r.FLevels.FQuietestDb, -35.0) << "no silent stretch";
  EXPECT_LT(r.FLevels.FLoudestDb, -10.0) << "leaves room for the sound effects";
}

// Over one whole loop at the game's rate and libopenmpt's default settings (as the game plays it): both
// channels near -16 dBFS RMS and within a decibel of each other, peaks near -1 dBFS with none reaching
// full scale, and the channels clearly apart (a mono mix of the same tune measures below -20 dB).
TEST_P(AudioTunesTest, OpenMptPlaysItInStereoMasteredNearMinus16Dbfs) {
  const TOpenMptRender r = RenderWithOpenMpt(FTune);
  ASSERT_GT(r.FWrapSeconds, 0.0) << "the tune wraps to order 0";
  const TStereo& s = r.FStereo;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c == 0 ? "left" : "right");
    EXPECT_NEAR(s.FRmsDb[c], -16.0, 1.5) << "RMS, dBFS";
    EXPECT_LT(s.FPeakDb[c], -0.5) << "peak, dBFS: no clipping, a little headroom";
  }
  EXPECT_NEAR(s.FRmsDb[0], s.FRmsDb[1], 1.0) << "the channels are balanced";
  EXPECT_GT(std::max(s.FPeakDb[0], s.FPeakDb[1]), -2.0) << "peak, dBFS: mastered up to near full scale";
  EXPECT_GT(s.FSideToMidDb, -17.0) << "L - R against L + R, dB: a stereo mix, not mono";
}

TEST_P(AudioTunesTest, LibxmpReadsAndLoopsAfterTheSameMinute) {
  const TXmpPlay p = PlayWithXmp(FTune);
  ASSERT_TRUE(p.FLoaded) << "libxmp rejects the module";
  EXPECT_GE(p.FLoopSeconds, kMinimumLoop);
  EXPECT_TRUE(p.FPositionsInOrder) << "no jump back before the end of the order list";
  EXPECT_EQ(p.FLastPosition, U16(FTune, 64) - 1) << "the loop comes after the last order";

  const TOpenMptRender r = RenderWithOpenMpt(FTune);
  EXPECT_NEAR(p.FLoopSeconds, r.FWrapSeconds, 1.0) << "two independent readers agree on the timing";
}

TEST_P(AudioTunesTest, HasMelodyBassChordsAndDrumsOnSampledInstruments) {
  const TXmpPlay p = PlayWithXmp(FTune);
  ASSERT_TRUE(p.FLoaded);
  EXPECT_EQ(p.FSamplesEmpty, 0) << "every instrument carries a synthesised sample";
  EXPECT_GE(p.FInstrumentsUsed, 6) << "lead, bass, pad, kick, snare and hat at least";
  EXPECT_GE(p.FChannelsWithNotes, 8) << "melody, bass, a three-note chord and three drum lines";
}

INSTANTIATE_TEST_SUITE_P(Tunes, AudioTunesTest, testing::Values("1.xm", "2.xm"), [](const auto& test) {
  return test.param[0] == '1' ? std::string("Menu") : std::string("Game");
});

}  // namespace
