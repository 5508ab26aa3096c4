#include <algorithm>
#include <cmath>

#include "audio/Effects.h"

namespace {

// A water bubble: a sine whose pitch jumps upward as it decays, the sound of a gulp or a bloop.
Signal Bubble(double f0, double rise, double seconds, double tau) {
  Signal s = Oscillate(TWave::Sine, seconds, [=](double t) { return f0 * (1.0 + rise * t / seconds); });
  ApplyDecay(s, 0.004, tau);
  FadeEnds(s, 0, seconds / 4);
  return s;
}

// Crunchy grains: short noise clicks scattered over a window, as teeth on something crisp.
Signal Crunch(double seconds, uint32_t seed) {
  TNoise pick(seed);
  Signal s(static_cast<size_t>(seconds * kEffectRate), 0.0f);
  for (int i = 0; i < 9; ++i) {
    Signal grain =
        NoiseBurst(0.02, seed + i, TFilterMode::BandPass, pick.Uniform(1400, 3200), 0.7, 0.0005, 0.004);
    // The gain before the place, the order the sound was first made in.
    const double gain = pick.Uniform(0.4, 1.0);
    const double at = pick.Uniform(0, seconds - 0.02);
    MixInto(s, grain, at, gain);
  }
  return s;
}

}  // namespace

Signal Money() {
  // Two bright bell strokes a fourth apart, the classic "got it" chime. Kept short: a pick-up does not
  // restart a chime still ringing, so a quick second diamond must find it finished.
  Signal s;
  MixInto(s, Bell(NoteFrequency(83), 0.3, 0.12), 0, 0.6);
  MixInto(s, Bell(NoteFrequency(88), 0.27, 0.12), 0.06, 0.7);
  MixInto(s, Bell(NoteFrequency(100), 0.2, 0.05), 0.06, 0.15);
  FadeEnds(s, 0.001, 0.05);
  return s;
}

Signal AllStop() {
  // Icy shimmer: a falling cascade of glassy high partials over a cold, thinning wind.
  Signal s = WhiteNoise(1.2, 4242);
  Filter(
      s, TFilterMode::BandPass, [](double t) { return 7000 - 4500 * std::min(t / 1.2, 1.0); }, 0.5);
  ApplyCurve(s, TCurve{{0, 0}, {0.1, 0.35}, {1.2, 0}});
  const int notes[] = {108, 105, 103, 100, 98, 96, 93, 91, 88, 86};
  for (int i = 0; i < 10; ++i) {
    Signal tone = Bell(NoteFrequency(notes[i]), 0.7, 0.25);
    for (size_t k = 0; k < tone.size(); ++k)
      tone[k] *= 0.7f + 0.3f * std::sin(2 * kPi * 13.0 * k / kEffectRate + i);
    MixInto(s, tone, 0.05 * i, 0.35);
  }
  MixInto(s, NoiseBurst(0.05, 9, TFilterMode::HighPass, 5000, 0.7, 0.0005, 0.01), 0, 0.5);
  FadeEnds(s, 0.002, 0.15);
  return s;
}

Signal Drinking() {
  // Three gulps, each a throat click and two bubbling bloops.
  Signal s;
  for (int i = 0; i < 3; ++i) {
    const double at = 0.27 * i;
    MixInto(s, NoiseBurst(0.03, 31 + i, TFilterMode::BandPass, 900, 0.8, 0.001, 0.006), at, 0.4);
    MixInto(s, Bubble(170 + 10 * i, 1.6, 0.12, 0.04), at + 0.015, 1.0);
    MixInto(s, Bubble(240 + 15 * i, 1.2, 0.1, 0.03), at + 0.09, 0.7);
  }
  FadeEnds(s, 0.002, 0.03);
  return s;
}

Signal BalloonPop() {
  // A sharp crack, a bright burst and a short rubbery flap.
  Signal s = NoiseBurst(0.3, 515, TFilterMode::BandPass, 1600, 1.0, 0.0005, 0.03);
  MixInto(s, NoiseBurst(0.02, 516, TFilterMode::HighPass, 4000, 0.7, 0.0002, 0.003), 0, 0.8);
  MixInto(s, Thump(140, 60, 0.15, 0.04), 0, 0.7);
  Signal flap = NoiseBurst(0.2, 517, TFilterMode::LowPass, 500, 0.9, 0.01, 0.05);
  for (size_t k = 0; k < flap.size(); ++k) flap[k] *= std::fabs(std::sin(2 * kPi * 35.0 * k / kEffectRate));
  MixInto(s, flap, 0.02, 0.5);
  FadeEnds(s, 0.0005, 0.05);
  return s;
}

Signal Step() {
  // One soft footfall, then quiet: the walk replays it as soon as it ends, so its length is the stride.
  Signal s = NoiseBurst(0.09, 61, TFilterMode::LowPass, 650, 1.0, 0.003, 0.022);
  MixInto(s, Thump(100, 60, 0.09, 0.025), 0, 0.8);
  s.resize(static_cast<size_t>(0.3 * kEffectRate), 0.0f);
  FadeEnds(s, 0.001, 0.01);
  return s;
}

Signal HeroJump() {
  // A springy "boing" climbing two octaves with a wobble, over an airy rising whoosh.
  const double length = 0.4;
  Signal s = Oscillate(TWave::Triangle, length, [=](double t) {
    return 220.0 * std::pow(4.0, t / length) *
           (1.0 + 0.06 * std::exp(-t / 0.15) * std::sin(2 * kPi * 22 * t));
  });
  ApplyCurve(s, TCurve{{0, 0}, {0.006, 1}, {0.15, 0.6}, {length, 0}});
  Signal air = WhiteNoise(length, 88);
  Filter(
      air, TFilterMode::BandPass, [=](double t) { return 700 + 2800 * t / length; }, 0.7);
  ApplyCurve(air, TCurve{{0, 0}, {0.05, 0.5}, {length, 0}});
  MixInto(s, air, 0, 0.5);
  FadeEnds(s, 0.002, 0.03);
  return s;
}

Signal HeroDie() {
  // A short, nasal buzzing "ouch", then a slide whistle falling away as the spaceman drops out of sight.
  Signal ouch = Oscillate(TWave::Pulse25, 0.16,
                          [](double t) { return 330.0 * (1.0 + 0.05 * std::sin(2 * kPi * 30 * t)); });
  Filter(
      ouch, TFilterMode::LowPass, [](double) { return 2000.0; }, 0.8);
  ApplyCurve(ouch, TCurve{{0, 0}, {0.005, 1}, {0.13, 0.7}, {0.16, 0}});
  const double length = 1.0;
  Signal fall = Oscillate(TWave::Sine, length, [=](double t) {
    return (1000.0 * std::pow(0.17, t / length)) * (1.0 + 0.03 * std::sin(2 * kPi * 6 * t));
  });
  MixInto(fall,
          Oscillate(TWave::Triangle, length, [=](double t) { return 1000.0 * std::pow(0.17, t / length); }),
          0, 0.3);
  ApplyCurve(fall, TCurve{{0, 0}, {0.02, 1}, {0.6, 0.8}, {length, 0}});
  Signal s;
  MixInto(s, ouch, 0, 0.7);
  MixInto(s, fall, 0.12, 0.8);
  FadeEnds(s, 0.001, 0.05);
  return s;
}

Signal Shoot() {
  // Laser zap: a square wave diving from a high whine to a low buzz in a fraction of a second.
  const double length = 0.22;
  auto pitch = [](double t) { return 1700.0 * std::exp(-t / 0.045) + 170.0; };
  Signal s = Oscillate(TWave::Square, length, pitch);
  MixInto(s, Oscillate(TWave::Sine, length, [&](double t) { return pitch(t) * 1.5; }), 0, 0.5);
  Filter(
      s, TFilterMode::LowPass, [](double t) { return 5000 * std::exp(-t / 0.1) + 900; }, 0.9);
  ApplyDecay(s, 0.002, 0.06);
  FadeEnds(s, 0.001, 0.02);
  return s;
}

Signal Eating() {
  // Two chomps: a jaw knock and a crunch each; it repeats for as long as a bite lasts.
  Signal s;
  for (int i = 0; i < 2; ++i) {
    const double at = 0.22 * i;
    MixInto(s, Thump(190, 120, 0.08, 0.02), at, 0.8);
    Signal crunch = Crunch(0.13, 700 + 40 * i);
    ApplyCurve(crunch, TCurve{{0, 1}, {0.13, 0.2}});
    MixInto(s, crunch, at + 0.01, 0.8);
  }
  s.resize(static_cast<size_t>(0.46 * kEffectRate), 0.0f);
  FadeEnds(s, 0.001, 0.02);
  return s;
}

Signal EnemyDie() {
  // Poof: a puff of noise whose brightness collapses, with a little falling bloop inside it.
  const double length = 0.55;
  Signal s = WhiteNoise(length, 1234);
  Filter(
      s, TFilterMode::LowPass, [](double t) { return 300 + 6000 * std::exp(-t / 0.08); }, 0.9);
  ApplyDecay(s, 0.008, 0.12);
  Signal bloop = Oscillate(TWave::Sine, 0.3, [](double t) { return 150 + 500 * std::exp(-t / 0.07); });
  ApplyDecay(bloop, 0.004, 0.07);
  MixInto(s, bloop, 0, 0.6);
  FadeEnds(s, 0.002, 0.05);
  return s;
}

Signal DiamondDown() {
  // A glassy tone sinking an octave while sand rustles over it, closed by a soft thud as it is buried.
  const double length = 0.8;
  Signal glass =
      Oscillate(TWave::Sine, length, [](double t) { return 1319.0 * std::pow(0.5, std::min(t / 0.6, 1.0)); });
  MixInto(
      glass,
      Oscillate(TWave::Sine, length, [](double t) { return 3957.0 * std::pow(0.5, std::min(t / 0.6, 1.0)); }),
      0, 0.2);
  ApplyCurve(glass, TCurve{{0, 0}, {0.01, 1}, {0.6, 0.35}, {length, 0}});
  Signal sand = WhiteNoise(length, 2020);
  Filter(
      sand, TFilterMode::BandPass, [](double) { return 2600.0; }, 0.8);
  TNoise grains(2021);
  float grain = 0;
  for (size_t k = 0; k < sand.size(); ++k) {
    if (k % 220 == 0) grain = 0.3f + 0.7f * std::fabs(grains.Next());
    sand[k] *= grain;
  }
  ApplyCurve(sand, TCurve{{0, 0}, {0.1, 0.5}, {0.55, 0.35}, {length, 0}});
  Signal s;
  MixInto(s, glass, 0, 0.6);
  MixInto(s, sand, 0, 0.45);
  MixInto(s, Thump(120, 55, 0.2, 0.05), 0.56, 0.7);
  FadeEnds(s, 0.002, 0.05);
  return s;
}
