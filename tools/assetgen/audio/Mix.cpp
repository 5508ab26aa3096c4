/*
 * Pans, scales and widens a finished tune in place. Panning goes onto the struck notes before
 * channels are split, so a second channel gets the position along with the rest of the cell. The
 * patterns are then all scanned for volume before one is rebuilt, since a single channel layout
 * has to serve the whole module.
 */
#include "audio/Mix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

constexpr uint8_t kSetPanning = 0x08;
constexpr int kMaxVolume = 64;

// The volume column holds 0x10 + volume (0..64) when it sets a volume.
bool SetsVolume(const TXmCell& c) {
  return c.FVolume >= 0x10 && c.FVolume <= 0x10 + kMaxVolume;
}

// A note with instrument 0 does not count: the pads' gliding notes are such cells, and their
// effect slot already holds the slide.
bool Struck(const TXmCell& c) {
  return c.FNote >= 1 && c.FNote <= 96 && c.FInstrument != 0;
}

void Pan(TXmModule& m, const TMix& mix) {
  for (TXmPattern& p : m.FPatterns) {
    for (int row = 0; row < p.FRows; ++row) {
      for (int ch = 0; ch < kTuneChannels; ++ch) {
        TXmCell& c = p.FCells[row * m.FChannels + ch];
        if (!Struck(c)) continue;
        if (c.FEffect != 0)
          throw std::runtime_error("mix: a struck note's effect leaves no room for panning");
        c.FEffect = kSetPanning;
        c.FParam = mix.FPanning[ch];
      }
    }
  }
}

// Needs a cell that sets a volume: 0x38 holds 40, which a gain of 1.5 makes 60. The result may
// pass 64, so the caller checks it before storing.
int Scaled(const TXmCell& c, double gain) {
  return static_cast<int>(std::lround((c.FVolume - 0x10) * gain));
}

}  // namespace

void MixDown(TXmModule& m, const TMix& mix) {
  if (m.FChannels != kTuneChannels) throw std::runtime_error("mix: the tune's channels are not the writer's");
  Pan(m, mix);

  // Which channels pass the most volume once scaled, and so take a second channel.
  std::vector<int> doubled;
  for (int ch = 0; ch < kTuneChannels; ++ch) {
    int loudest = 0;
    for (const TXmPattern& p : m.FPatterns) {
      for (int row = 0; row < p.FRows; ++row) {
        const TXmCell& c = p.FCells[row * m.FChannels + ch];
        if (SetsVolume(c)) loudest = std::max(loudest, Scaled(c, mix.FGain));
        // A note without a volume plays at its sample's full volume, which a second channel would double.
        if (c.FNote >= 1 && c.FNote <= 96 && !SetsVolume(c))
          throw std::runtime_error("mix: a note without volume");
      }
    }
    if (loudest > 2 * kMaxVolume) throw std::runtime_error("mix: gain too high even for two channels");
    if (loudest > kMaxVolume) doubled.push_back(ch);
  }

  // FastTracker 2 counts channels in pairs.
  const int channels = (kTuneChannels + static_cast<int>(doubled.size()) + 1) / 2 * 2;
  for (TXmPattern& p : m.FPatterns) {
    std::vector<TXmCell> cells(static_cast<size_t>(p.FRows * channels));
    for (int row = 0; row < p.FRows; ++row) {
      TXmCell* out = &cells[static_cast<size_t>(row * channels)];
      for (int ch = 0; ch < kTuneChannels; ++ch) {
        const TXmCell& in = p.FCells[row * m.FChannels + ch];
        const auto twin = std::find(doubled.begin(), doubled.end(), ch);
        TXmCell& first = out[ch];
        first = in;
        if (twin == doubled.end()) {
          if (SetsVolume(in)) first.FVolume = static_cast<uint8_t>(0x10 + Scaled(in, mix.FGain));
          continue;
        }
        // The first doubled channel has its copy at index kTuneChannels, the next one right after
        // it.
        TXmCell& second = out[kTuneChannels + (twin - doubled.begin())];
        second = in;
        if (SetsVolume(in)) {
          const int volume = Scaled(in, mix.FGain);
          // The odd unit goes to the first channel: 75 splits into 38 and 37, so the sum stays
          // exact.
          first.FVolume = static_cast<uint8_t>(0x10 + (volume + 1) / 2);
          second.FVolume = static_cast<uint8_t>(0x10 + volume / 2);
        }
      }
    }
    p.FCells = std::move(cells);
  }
  // Set last, because the loop above still steps through the old cells by the old row width.
  m.FChannels = channels;
}
