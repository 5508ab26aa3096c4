/*
 * Builds the tunes' nine instruments from arithmetic alone. Sustained sounds are summed from sines
 * into seamless loops, while the mallet and the drums are finite samples that carry their own
 * decay. Both routes end in ToSample, which levels the signal, converts it to 16 bits and tunes
 * it. Noise seeds are fixed, so the synthesis draws the same random values on every run.
 */
#include "audio/Instruments.h"

#include <algorithm>
#include <cmath>

#include "audio/Synth.h"

namespace {

// The synth helpers use a default rate when given none, so the timed calls here pass kRate
// explicitly; otherwise durations and pitches could shift.
constexpr int kRate = 44100;
constexpr double kMiddleC = 261.6256;

using Harmonics = std::function<double(int harmonic, double frequency)>;

// A seamless loop of `length` frames: each voice is a whole number of periods long, so the loop
// point joins without a click while slightly different voice counts give a slow, gentle chorus.
Signal LoopedTone(int length, const std::vector<int>& voiceCycles, const Harmonics& amplitude) {
  Signal out(static_cast<size_t>(length), 0.0f);
  TNoise phases(5150);
  for (int cycles : voiceCycles) {
    const double f = static_cast<double>(cycles) * kRate / length;
    // Partials stop below 11 kHz, so a note one octave up still keeps them under 22 kHz, within
    // half of a 44100 Hz output.
    for (int h = 1; h * f < 11000.0; ++h) {
      const double a = amplitude(h, h * f);
      // A separate phase for each partial keeps their crests from piling up into one tall peak.
      const double phase = phases.Uniform(0, 2 * kPi);
      for (int i = 0; i < length; ++i) {
        out[i] += static_cast<float>(a * std::sin(2 * kPi * h * cycles * i / length + phase));
      }
    }
  }
  return out;
}

// The gain is one half at the cutoff and falls by about 12 dB per octave well above it.
double LowPassGain(double frequency, double cutoff) {
  return 1.0 / (1.0 + std::pow(frequency / cutoff, 2));
}

TXmSample ToSample(const char* name, Signal s, double fundamental, bool loops) {
  TXmSample sample;
  sample.FName = name;
  // The 0.9 peak leaves headroom for the 16-bit conversion below: 0.9 * 32767 is about 29490.
  Normalise(s, 0.9, 1.0, kRate);
  sample.FData.resize(s.size());
  std::transform(s.begin(), s.end(), sample.FData.begin(),
                 [](float v) { return static_cast<int16_t>(std::lround(v * 32767.0f)); });
  if (loops) sample.FLoopLength = static_cast<uint32_t>(s.size());
  TuneSample(sample, kRate, fundamental);
  return sample;
}

// The first entry of cycles sets the tuning, so the centre voice must lead. For the pad, 192 *
// 44100 / 32768 gives 258.4 Hz, with 191 and 193 about 1.35 Hz to either side.
TXmInstrument Looped(const char* name, int length, const std::vector<int>& cycles,
                     const Harmonics& amplitude) {
  TXmInstrument ins;
  ins.FName = name;
  const double f = static_cast<double>(cycles.front()) * kRate / length;
  ins.FSample = ToSample(name, LoopedTone(length, cycles, amplitude), f, true);
  return ins;
}

TXmInstrument Pad() {
  TXmInstrument ins = Looped("pad", 32768, {192, 191, 193}, [](int h, double f) {
    return LowPassGain(f, 1800) / h;  // saw spectrum, softened
  });
  ins.FVolume = {{{0, 0}, {14, 56}, {48, 44}}, 2};
  ins.FFadeout = 0x300;
  return ins;
}

TXmInstrument Lead() {
  TXmInstrument ins = Looped("lead", 8192, {96}, [](int h, double f) {
    // These are a pulse's harmonic strengths; the tenth vanishes because sin(3 * pi) is zero.
    return LowPassGain(f, 3200) * std::fabs(std::sin(kPi * h * 0.3)) / h;  // 30 % pulse
  });
  ins.FVolume = {{{0, 0}, {2, 64}, {12, 46}}, 2};
  ins.FFadeout = 0x800;
  ins.FVibratoDepth = 3;
  ins.FVibratoRate = 14;
  ins.FVibratoSweep = 48;
  return ins;
}

TXmInstrument Bass(const char* name, double brightness, double sub) {
  TXmInstrument ins = Looped(name, 8192, {24}, [=](int h, double f) {
    // The extra sub weight goes to the fundamental alone. With 350 and 1.2 it comes out about 6.4
    // times the second harmonic, with 1400 and 0.6 about 3.3 times.
    return (h == 1 ? sub : 0.0) + LowPassGain(f, brightness) / h;
  });
  ins.FVolume = {{{0, 64}, {6, 54}, {30, 42}}, 2};
  ins.FFadeout = 0x900;
  return ins;
}

// A struck tine: two-operator FM whose modulation dies away quickly, so the attack is bright and the tail
// pure.
TXmInstrument Mallet() {
  const double f = 523.2511, seconds = 1.6;
  Signal s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double body = 1.6 * std::exp(-t / 0.3) * std::sin(2 * kPi * f * t);
    // Whole-number ratios, 1 and 13, keep the FM sidebands on multiples of f, so the bright attack
    // stays in tune.
    const double tine = 0.6 * std::exp(-t / 0.02) * std::sin(2 * kPi * 13.0 * f * t);
    s[i] = static_cast<float>(std::sin(2 * kPi * f * t + body + tine));
  }
  ApplyDecay(s, 0.002, 0.45, kRate);
  FadeEnds(s, 0.0, 0.2, kRate);
  TXmInstrument ins;
  ins.FName = "mallet";
  ins.FSample = ToSample("mallet", std::move(s), f, false);
  // Flat, because the decay is already in the sample.
  ins.FVolume = {{{0, 64}, {1, 64}}, 1};
  ins.FFadeout = 0x600;
  return ins;
}

TXmInstrument OneShot(const char* name, Signal s) {
  // The sample does not loop, so a 20 ms fade brings its end to silence without a click.
  FadeEnds(s, 0.0, 0.02, kRate);
  TXmInstrument ins;
  ins.FName = name;
  ins.FSample = ToSample(name, std::move(s), kMiddleC, false);  // C-4 plays the drum as recorded
  return ins;
}

Signal Kick() {
  Signal s = Oscillate(
      TWave::Sine, 0.4, [](double t) { return 48 + 120 * std::exp(-t / 0.03); }, kRate);
  ApplyDecay(s, 0.001, 0.13, kRate);
  MixInto(s, NoiseBurst(0.01, 3, TFilterMode::LowPass, 3000, 0.8, 0.0002, 0.002, kRate), 0, 0.3, kRate);
  // Saturating after the mix drives click and body together.
  Saturate(s, 1.5);
  return s;
}

Signal Snare() {
  Signal s = Oscillate(
      TWave::Sine, 0.3, [](double t) { return 180 + 40 * std::exp(-t / 0.01); }, kRate);
  MixInto(s,
          Oscillate(
              TWave::Sine, 0.3, [](double) { return 330.0; }, kRate),
          0, 0.4, kRate);
  // The decay comes before the noise is mixed in, so the drum's tone dies faster than its rattle.
  ApplyDecay(s, 0.001, 0.05, kRate);
  MixInto(s, NoiseBurst(0.3, 4, TFilterMode::HighPass, 1500, 0.9, 0.001, 0.075, kRate), 0, 0.9, kRate);
  return s;
}

// Six detuned square waves through a high band: the metallic hiss of a drum machine's cymbal.
Signal Hat(double seconds, double tau) {
  Signal s(static_cast<size_t>(seconds * kRate), 0.0f);
  for (double f : {205.3, 304.4, 369.6, 522.7, 540.0, 800.0}) {
    // The scaled pitches run from about 349 to 1360 Hz, far below the filters, so mainly their
    // upper harmonics are heard.
    MixInto(s,
            Oscillate(
                TWave::Square, seconds, [=](double) { return f * 1.7; }, kRate),
            0, 0.3, kRate);
  }
  MixInto(s, WhiteNoise(seconds, 5, kRate), 0, 0.6, kRate);
  Filter(
      s, TFilterMode::BandPass, [](double) { return 9000.0; }, 0.8, kRate);
  Filter(
      s, TFilterMode::HighPass, [](double) { return 6000.0; }, 0.8, kRate);
  ApplyDecay(s, 0.0005, tau, kRate);
  return s;
}

}  // namespace

// Patterns refer to instruments by position, counting from 1, so this order must change together
// with TInstrumentId.
std::vector<TXmInstrument> MakeInstruments() {
  return {Pad(),
          Mallet(),
          Lead(),
          Bass("bass round", 350, 1.2),
          Bass("bass punch", 1400, 0.6),
          OneShot("kick", Kick()),
          OneShot("snare", Snare()),
          OneShot("hat closed", Hat(0.1, 0.018)),
          OneShot("hat open", Hat(0.45, 0.11))};
}
