/*
 * Makes sounds as plain sample vectors: oscillators and noise create them, and envelopes, fades,
 * filters and level control rewrite them in place. Bell, Thump and NoiseBurst chain these steps,
 * with the fade at the end last. Time is always the sample index divided by the rate, so one sound
 * needs the same rate at each step. Nothing is kept between calls except the state inside a
 * TNoise.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

// The state must never be zero, because shifts and xors would keep it there; the constructor swaps
// a zero seed for a constant.
float TNoise::Next() {
  // xorshift32: tiny, fast and identical everywhere.
  FState ^= FState << 13;
  FState ^= FState >> 17;
  FState ^= FState << 5;
  return static_cast<float>(FState / 2147483647.5 - 1.0);
}

double TNoise::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (Next() + 1.0) * 0.5;
}

// Points must be in ascending time. Two points at the same time make a jump: the earlier value
// holds at that moment, the later one right after it. An empty curve gives 0.
double TCurve::At(double t) const {
  if (FPoints.empty()) return 0;
  if (t <= FPoints.front().first) return FPoints.front().second;
  for (size_t i = 1; i < FPoints.size(); ++i) {
    const auto& [t1, v1] = FPoints[i];
    if (t <= t1) {
      const auto& [t0, v0] = FPoints[i - 1];
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
  }
  return FPoints.back().second;
}

namespace {

// Polynomial correction of a hard edge, removing most of the aliasing of naive saw and square waves.
double PolyBlep(double phase, double step) {
  // Acts only within one sample step of the wrap, rising from 0 to 1 before it and from -1 back to
  // 0 after it. Subtracted from a saw, which drops from 1 to -1 there, it brings both sides of the
  // jump to 0.
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Pulse(double phase, double step, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += PolyBlep(phase, step);
  // Shifts the phase so that the falling edge at duty sits at 0, where PolyBlep expects an edge.
  double shifted = phase - duty;
  if (shifted < 0) shifted += 1.0;
  v -= PolyBlep(shifted, step);
  return v;
}

double WaveAt(TWave wave, double phase, double step) {
  switch (wave) {
    case TWave::Sine:
      return std::sin(2 * kPi * phase);
    case TWave::Triangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case TWave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case TWave::Square:
      return Pulse(phase, step, 0.5);
    case TWave::Pulse25:
      return Pulse(phase, step, 0.25);
  }
  return 0;
}

}  // namespace

Signal Oscillate(TWave wave, double seconds, const TimeFunc& frequency, int rate) {
  Signal out(static_cast<size_t>(seconds * rate));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // The lower bound keeps PolyBlep from dividing by zero, and the upper one keeps a step under
    // half a cycle, so a single subtraction is enough to wrap the phase.
    const double step = std::clamp(frequency(static_cast<double>(i) / rate) / rate, 1e-7, 0.49);
    out[i] = static_cast<float>(WaveAt(wave, phase, step));
    // Summing steps, instead of multiplying time by frequency, keeps the wave continuous while the
    // pitch moves.
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
  return out;
}

Signal WhiteNoise(double seconds, uint32_t seed, int rate) {
  TNoise noise(seed);
  Signal out(static_cast<size_t>(seconds * rate));
  for (float& v : out) v = noise.Next();
  return out;
}

void ApplyCurve(Signal& s, const TCurve& curve, int rate) {
  for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(curve.At(static_cast<double>(i) / rate));
}

void ApplyDecay(Signal& s, double attack, double tau, int rate) {
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // With an attack of 0 the first branch is never taken, so nothing is divided by zero and the
    // sound starts at full level.
    const double gain = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    s[i] *= static_cast<float>(gain);
  }
}

void FadeEnds(Signal& s, double fadeIn, double fadeOut, int rate) {
  // Each ramp is cut to the sound's length, so a very short sound may have both ramps over the
  // same samples. A ramp of no samples skips its loop, and with it the division.
  const size_t in = std::min(s.size(), static_cast<size_t>(fadeIn * rate));
  const size_t out = std::min(s.size(), static_cast<size_t>(fadeOut * rate));
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (size_t i = 0; i < out; ++i) {
    s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  }
}

void Filter(Signal& s, TFilterMode mode, const TimeFunc& cutoff, double damping, int rate) {
  // Trapezoidal state-variable filter: stable even when the cutoff sweeps quickly.
  double ic1 = 0, ic2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The tangent below grows without limit towards half the rate, so the cutoff stops short of
    // it.
    const double fc = std::clamp(cutoff(static_cast<double>(i) / rate), 10.0, 0.45 * rate);
    const double g = std::tan(kPi * fc / rate);
    const double a1 = 1.0 / (1.0 + g * (g + damping));
    const double a2 = g * a1, a3 = g * a2;
    const double v0 = s[i];
    const double v3 = v0 - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // The high-pass output is what remains of the input once the low and the damped band parts are
    // taken out.
    const double y = mode == TFilterMode::LowPass    ? v2
                     : mode == TFilterMode::BandPass ? v1
                                                     : v0 - damping * v1 - v2;
    s[i] = static_cast<float>(y);
  }
}

// The start time must not be negative, as it becomes an unsigned index.
void MixInto(Signal& dst, const Signal& src, double at, double gain, int rate) {
  const size_t start = static_cast<size_t>(at * rate);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(gain * src[i]);
}

void Saturate(Signal& s, double drive) {
  // Dividing by this keeps full scale at 1 while quieter samples are lifted: with a drive of 2,
  // 0.5 becomes about 0.79. The drive must not be 0.
  const double norm = std::tanh(drive);
  for (float& v : s) v = static_cast<float>(std::tanh(drive * v) / norm);
}

double Peak(const Signal& s) {
  double peak = 0;
  for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  return peak;
}

double LoudestRms(const Signal& signal, int rate) {
  // The ear hears low rumble as quieter than its energy suggests, so weigh it down before measuring.
  Signal s = signal;
  Filter(
      s, TFilterMode::HighPass, [](double) { return 120.0; }, 1.2, rate);
  const size_t window = static_cast<size_t>(0.05 * rate);
  double sum = 0, loudest = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    // A running sum: the sample that leaves the window is taken off, so the cost does not grow
    // with the window, 2205 samples at 44100 Hz.
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    loudest = std::max(loudest, sum);
  }
  // A sound shorter than the window is averaged over its own length, and an empty one gives 0.
  return std::sqrt(std::max(0.0, loudest) /
                   static_cast<double>(std::min(window, std::max<size_t>(s.size(), 1))));
}

void Normalise(Signal& s, double peak, double loudness, int rate) {
  const double p = Peak(s);
  if (p <= 0) return;
  double gain = peak / p;
  // RMS grows in step with gain, so one measurement is enough. A peak of 0.45 raised to 0.9
  // doubles an RMS of 0.2 to 0.4; a target of 0.3 then cuts the gain from 2 to 1.5.
  const double rms = LoudestRms(s, rate) * gain;
  if (rms > loudness) gain *= loudness / rms;
  for (float& v : s) v = static_cast<float>(v * gain);
}

double NoteFrequency(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

Signal Bell(double frequency, double seconds, double tau, int rate) {
  static constexpr std::pair<double, double> kPartials[] = {
      {1.0, 1.0}, {2.0, 0.45}, {3.01, 0.25}, {4.17, 0.12}};
  Signal out(static_cast<size_t>(seconds * rate), 0.0f);
  for (const auto& [ratio, level] : kPartials) {
    // Leaves out partials close to half the rate: at 44100 Hz the limit is 19845 Hz, so a 5000 Hz
    // bell loses its top partial at 20850 Hz.
    if (frequency * ratio > 0.45 * rate) continue;
    Signal partial = Oscillate(
        TWave::Sine, seconds, [&, ratio = ratio](double) { return frequency * ratio; }, rate);
    ApplyDecay(partial, 0.002, tau / ratio, rate);  // upper partials die away first, as in a real bell
    MixInto(out, partial, 0, level, rate);
  }
  FadeEnds(out, 0, std::min(0.03, seconds / 4), rate);
  return out;
}

Signal Thump(double f0, double f1, double seconds, double tau, int rate) {
  // The pitch falls twice as fast as the loudness fades. From 150 to 50 Hz with a tau of 0.1, it
  // is near 87 Hz after 0.05 seconds.
  Signal out = Oscillate(
      TWave::Sine, seconds, [&](double t) { return f1 + (f0 - f1) * std::exp(-t / (tau * 0.5)); }, rate);
  ApplyDecay(out, 0.003, tau, rate);
  FadeEnds(out, 0, std::min(0.03, seconds / 4), rate);
  return out;
}

Signal NoiseBurst(double seconds, uint32_t seed, TFilterMode mode, double cutoff, double damping,
                  double attack, double tau, int rate) {
  // The filter runs on steady noise and the decay comes after it, so the filter's ringing is
  // shaped by the envelope too.
  Signal out = WhiteNoise(seconds, seed, rate);
  Filter(
      out, mode, [&](double) { return cutoff; }, damping, rate);
  ApplyDecay(out, attack, tau, rate);
  FadeEnds(out, 0, std::min(0.03, seconds / 4), rate);
  return out;
}
