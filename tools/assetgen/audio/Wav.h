// RIFF WAVE writer: 16-bit mono PCM, the plainest form every mixer reads.
#pragma once

#include "Output.h"
#include "audio/Synth.h"

// Encodes samples in -1..1 (clamped) at the given rate.
Bytes EncodeWav(const Signal& samples, int rate);
