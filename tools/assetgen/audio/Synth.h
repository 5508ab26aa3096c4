// Small synthesis toolkit for the sound effects and the tune instruments: oscillators, envelopes,
// filters, noise from a fixed-seed generator, mixing and level handling. Signals are mono floats.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using Signal = std::vector<float>;

constexpr int kEffectRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise: the same seed gives the same sound on every run and every machine.
class TNoise {
 public:
  explicit TNoise(uint32_t seed) : FState(seed ? seed : 0x9e3779b9u) {}
  float Next();  // uniform -1..1
  double Uniform(double lo, double hi);

 private:
  uint32_t FState;
};

// A piecewise-linear curve of (time in seconds, value) points, held flat outside its points.
class TCurve {
 public:
  TCurve(std::initializer_list<std::pair<double, double>> points) : FPoints(points) {}
  double At(double t) const;

 private:
  std::vector<std::pair<double, double>> FPoints;
};

using TimeFunc = std::function<double(double)>;  // seconds -> value

enum class TWave { Sine, Triangle, Saw, Square, Pulse25 };

// Band-limited oscillator whose frequency follows a function of time.
Signal Oscillate(TWave wave, double seconds, const TimeFunc& frequency, int rate = kEffectRate);
Signal WhiteNoise(double seconds, uint32_t seed, int rate = kEffectRate);

// Amplitude shaping: multiply by a curve, or by exp(-t/tau) after an attack.
void ApplyCurve(Signal& s, const TCurve& curve, int rate = kEffectRate);
void ApplyDecay(Signal& s, double attack, double tau, int rate = kEffectRate);
// Short raised-cosine ramps at both ends so a sound never starts or stops with a click.
void FadeEnds(Signal& s, double fadeIn, double fadeOut, int rate = kEffectRate);

// Resonant state-variable filter with a time-varying cutoff (Hz) and damping (0.1 sharp .. 1.4 soft).
enum class TFilterMode { LowPass, BandPass, HighPass };
void Filter(Signal& s, TFilterMode mode, const TimeFunc& cutoff, double damping, int rate = kEffectRate);

// Mixing: adds src into dst from `at` seconds, growing dst as needed.
void MixInto(Signal& dst, const Signal& src, double at, double gain, int rate = kEffectRate);
// Soft saturation for a little warmth and to tame peaks.
void Saturate(Signal& s, double drive);

double Peak(const Signal& s);
// The loudest RMS over any 50 ms window, deep bass weighed down: a rough measure of how loud a short
// sound feels.
double LoudestRms(const Signal& s, int rate = kEffectRate);
// Scales to the peak level, then down further if the sound would feel louder than the loudness target.
void Normalise(Signal& s, double peak, double loudness, int rate = kEffectRate);

double NoteFrequency(int midiNote);

// Ready-made voices shared by the effects.
// A struck glassy bell: a few slightly inharmonic sine partials decaying with time constant tau.
Signal Bell(double frequency, double seconds, double tau, int rate = kEffectRate);
// A low thud whose pitch falls from f0 to f1, as of something soft landing.
Signal Thump(double f0, double f1, double seconds, double tau, int rate = kEffectRate);
// Noise shaped by a filter and an attack/decay, the base of clicks, pops and puffs.
Signal NoiseBurst(double seconds, uint32_t seed, TFilterMode mode, double cutoff, double damping,
                  double attack, double tau, int rate = kEffectRate);
