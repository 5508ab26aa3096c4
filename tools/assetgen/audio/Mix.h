// Mixing and mastering a finished tune: each channel's place in the stereo field and the tune's loudness.
#pragma once

#include <array>
#include <cstdint>

#include "audio/Score.h"
#include "audio/Xm.h"

struct TMix {
  std::array<uint8_t, kTuneChannels> FPanning;  // per channel, 0 left .. 128 centre .. 255 right
  double FGain = 1.0;                           // every note's volume is multiplied by it
};

// Writes the channels' positions as a panning command on every struck note (striking an instrument
// resets the channel to the sample's centre position, so a single command per channel would not last),
// then scales every volume by the gain. A channel whose loudest note comes out above 64, the most a
// note can have, is played on two channels: the same cells on both, each at half the volume, which
// sums to the whole. The added channels follow the tune's own (and an empty one, to an even count).
void MixDown(TXmModule& module, const TMix& mix);
