// The sound/ folder: sixteen synthesised effects as WAV files and the two tunes as XM modules.
#include <string>

#include "Output.h"
#include "audio/Effects.h"
#include "audio/Instruments.h"
#include "audio/Score.h"
#include "audio/Tunes.h"
#include "audio/Wav.h"

namespace {

constexpr double kEffectPeak = 0.708;  // -3 dBFS

}  // namespace

TXmModule NewTune(const char* name, int bpm) {
  TXmModule m;
  m.FName = name;
  m.FChannels = kTuneChannels;
  m.FSpeed = 6;
  m.FBpm = bpm;
  m.FRestart = 0;
  m.FInstruments = MakeInstruments();
  return m;
}

void GenerateAudio(Output& out) {
  for (const TEffect& effect : EffectList()) {
    Signal s = effect.FMake();
    Normalise(s, kEffectPeak, effect.FLoudness);
    out.WriteFile(std::string("sound/") + effect.FFile, EncodeWav(s, kEffectRate));
  }
  out.WriteFile("sound/1.xm", EncodeXm(MenuTune()));
  out.WriteFile("sound/2.xm", EncodeXm(GameTune()));
}
