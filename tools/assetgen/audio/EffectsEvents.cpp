#include <algorithm>
#include <cmath>

#include "audio/Effects.h"

namespace {

// A bright brass-like note: a saw and a square whose filter opens with the attack, as a horn's tone does.
Signal Brass(int note, double seconds, double vibrato) {
  const double f = NoteFrequency(note);
  auto pitch = [&](double t) {
    return f * (1.0 + vibrato * std::min(t / 0.4, 1.0) * std::sin(2 * kPi * 5.5 * t));
  };
  Signal s = Oscillate(TWave::Saw, seconds, pitch);
  MixInto(s, Oscillate(TWave::Square, seconds, pitch), 0, 0.35);
  Filter(
      s, TFilterMode::LowPass, [&](double t) { return f * (2.0 + 6.0 * std::exp(-t / 0.12)) + 800; }, 0.9);
  ApplyCurve(s, TCurve{{0, 0}, {0.012, 1}, {0.08, 0.8}, {seconds - 0.05, 0.7}, {seconds, 0}});
  return s;
}

// A muted, "wah"-shaped horn for the sad phrase: the filter opens and closes within each note.
Signal SadHorn(int note, double seconds, double vibrato) {
  const double f = NoteFrequency(note);
  auto pitch = [&](double t) {
    return f * (1.0 + vibrato * std::min(t / 0.5, 1.0) * std::sin(2 * kPi * 4.5 * t)) * (1.0 - 0.01 * t);
  };
  Signal s = Oscillate(TWave::Saw, seconds, pitch);
  Filter(
      s, TFilterMode::LowPass,
      [&](double t) { return f * (1.2 + 4.0 * std::sin(kPi * std::min(t / 0.3, 1.0))); }, 0.5);
  ApplyCurve(s, TCurve{{0, 0}, {0.03, 1}, {seconds * 0.7, 0.85}, {seconds, 0}});
  return s;
}

}  // namespace

Signal MenuChange() {
  // Two quick rising tones: a light, friendly blip that does not tire when repeated.
  Signal s = Oscillate(TWave::Triangle, 0.1, [](double t) { return t < 0.035 ? 988.0 : 1319.0; });
  MixInto(s, Oscillate(TWave::Sine, 0.1, [](double t) { return t < 0.035 ? 1976.0 : 2637.0; }), 0, 0.2);
  ApplyDecay(s, 0.003, 0.03);
  FadeEnds(s, 0.002, 0.015);
  return s;
}

Signal LevelComplete() {
  // A rising major arpeggio, then the held chord with a sparkle on top.
  Signal s;
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) MixInto(s, Brass(run[i], 0.16, 0), 0.11 * i, 0.8);
  const int chord[] = {72, 76, 79, 84};
  for (int note : chord) MixInto(s, Brass(note, 1.3, 0.006), 0.46, 0.45);
  const int sparkle[] = {96, 100, 103, 108};
  for (int i = 0; i < 4; ++i) MixInto(s, Bell(NoteFrequency(sparkle[i]), 0.6, 0.25), 0.5 + 0.07 * i, 0.25);
  FadeEnds(s, 0.002, 0.3);
  return s;
}

Signal GameOver() {
  // Four falling semitones, the last one long and wavering.
  Signal s;
  const int notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 3; ++i) MixInto(s, SadHorn(notes[i], 0.42, 0.0), 0.4 * i, 0.9);
  MixInto(s, SadHorn(notes[3], 1.3, 0.025), 1.2, 0.9);
  MixInto(s, SadHorn(notes[3] - 12, 1.3, 0.025), 1.2, 0.5);
  FadeEnds(s, 0.002, 0.4);
  return s;
}

Signal UfoArrival() {
  // A throbbing engine hum under a warbling whistle that sinks as the ship comes down, then a soft touchdown.
  const double length = 2.4;
  Signal hum =
      Oscillate(TWave::Saw, length, [](double t) { return 55.0 + 4.0 * std::sin(2 * kPi * 0.7 * t); });
  MixInto(hum, Oscillate(TWave::Square, length, [](double) { return 82.6; }), 0, 0.5);
  Filter(
      hum, TFilterMode::LowPass, [](double t) { return 380 + 120 * std::sin(2 * kPi * 3 * t); }, 0.6);
  for (size_t i = 0; i < hum.size(); ++i) hum[i] *= 0.75f + 0.25f * std::sin(2 * kPi * 9.0 * i / kEffectRate);
  Signal whistle = Oscillate(TWave::Sine, length, [](double t) {
    return (950.0 - 260.0 * t) * (1.0 + 0.08 * std::sin(2 * kPi * 7.0 * t));
  });
  MixInto(whistle, Oscillate(TWave::Triangle, length, [](double t) { return 2 * (950.0 - 260.0 * t); }), 0,
          0.15);
  Signal s;
  MixInto(s, hum, 0, 0.7);
  MixInto(s, whistle, 0, 0.3);
  ApplyCurve(s, TCurve{{0, 0}, {0.35, 1}, {1.9, 1}, {2.15, 0.4}, {length, 0}});
  MixInto(s, Thump(110, 50, 0.3, 0.08), 2.05, 0.8);
  FadeEnds(s, 0.01, 0.05);
  return s;
}

Signal OutOfTime() {
  // A tick, then a high-low two-tone beep: urgent but short enough to repeat every pulse of the clock.
  Signal s = NoiseBurst(0.02, 77, TFilterMode::HighPass, 3000, 0.8, 0.0005, 0.004);
  auto beep = [](double f) {
    Signal b = Oscillate(TWave::Square, 0.13, [f](double) { return f; });
    MixInto(b, Oscillate(TWave::Sine, 0.13, [f](double) { return f; }), 0, 1.0);
    Filter(
        b, TFilterMode::LowPass, [](double) { return 3500.0; }, 1.0);
    ApplyCurve(b, TCurve{{0, 0}, {0.005, 1}, {0.1, 0.8}, {0.13, 0}});
    return b;
  };
  MixInto(s, beep(1046.5), 0.01, 0.6);
  MixInto(s, beep(784.0), 0.17, 0.6);
  FadeEnds(s, 0.001, 0.02);
  return s;
}

const std::vector<TEffect>& EffectList() {
  // Frequent sounds (steps, munching, shots) sit lower than the rare events.
  static const std::vector<TEffect> kEffects = {
      {"mainmenuchg.WAV", MenuChange, 0.20},
      {"level_complete.wav", LevelComplete, 0.26},
      {"game_over.wav", GameOver, 0.26},
      {"UFO.wav", UfoArrival, 0.22},
      {"out_time.wav", OutOfTime, 0.22},
      {"money.wav", Money, 0.22},
      {"allstop.wav", AllStop, 0.22},
      {"drinking.wav", Drinking, 0.24},
      {"baloon.wav", BalloonPop, 0.24},
      {"step.wav", Step, 0.07},
      {"hero_jump.wav", HeroJump, 0.20},
      {"die.wav", HeroDie, 0.24},
      {"shoot.wav", Shoot, 0.20},
      {"eating.wav", Eating, 0.16},
      {"enemy_die.wav", EnemyDie, 0.22},
      {"diam_down.wav", DiamondDown, 0.22},
  };
  return kEffects;
}
