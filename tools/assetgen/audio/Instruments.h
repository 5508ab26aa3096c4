// The tunes' instruments, synthesised: every sample is made here, none is recorded or borrowed.
#pragma once

#include <vector>

#include "audio/Xm.h"

// Instrument numbers as the patterns use them (XM instruments count from 1).
enum TInstrumentId : uint8_t {
  kPad = 1,    // soft detuned-saw chords with a slow swell
  kMallet,     // a struck, decaying electric-piano/marimba tone
  kLead,       // a round pulse-wave lead with delayed vibrato
  kBassRound,  // a warm, mostly sine bass for the calm tune
  kBassPunch,  // a brighter saw bass for the lively tune
  kKick,
  kSnare,
  kHatClosed,
  kHatOpen,
};

// All instruments, in TInstrumentId order.
std::vector<TXmInstrument> MakeInstruments();
