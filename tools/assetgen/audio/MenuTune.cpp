// The menu tune: C major, 100 beats a minute, a music-box melody over soft pads. Eight four-bar patterns
// (about 77 seconds): intro, A, A', B, B', A with a counter-line, a lyrical bridge, A' an octave brighter.
#include "audio/Instruments.h"
#include "audio/Mix.h"
#include "audio/Score.h"
#include "audio/Tunes.h"

namespace {

using Chords = std::vector<std::string>;

constexpr std::string_view kMelodyA =
    "E5:4 G5:2 E5:2 D5:4 C5:4  A4:4 C5:2 E5:2 D5:4 C5:4  F5:4 E5:2 D5:2 C5:4 A4:4  G4:4 B4:2 D5:2 G5:6 .:2";
constexpr std::string_view kMelodyA2 =
    "E5:4 G5:2 E5:2 D5:4 C5:4  A4:4 C5:2 E5:2 A5:8  F5:4 E5:2 D5:2 A4:4 D5:4  B4:4 D5:2 F5:2 G5:4 D5:4";
constexpr std::string_view kMelodyB1 =
    "A5:6 G5:2 F5:4 C5:4  D5:6 E5:2 F5:4 G5:4  E5:6 D5:2 B4:4 G4:4  A4:8 C5:4 E5:4";
constexpr std::string_view kMelodyB2 =
    "F5:6 E5:2 D5:4 A4:4  B4:4 D5:4 G5:4 F5:4  E5:8 G5:4 C6:4  C6:8 B5:2 G5:2 E5:2 D5:2";
constexpr std::string_view kBridge = "C6:8 B5:4 A5:4  G5:8 E5:4 B4:4  A5:4 G5:4 F5:4 E5:4  D5:8 G5:6 -:2";
constexpr std::string_view kCounterLine = "G4:16 E4:16 F4:8 A4:8 G4:8 B4:6 -:2";

// Channel levels (0..64), balanced by measuring each layer's loudness in a render.
constexpr int kMelodyLevel = 60, kEchoLevel = 18, kCounterLevel = 24, kArpLevel = 20, kPadLevel = 26;
constexpr int kBassLevel = 34, kKickLevel = 46, kSnareLevel = 34, kHatLevel = 30;

constexpr std::string_view kKickSteps = "x.......x.x.....";
constexpr std::string_view kSnareSteps = "....x.......x..o";
constexpr std::string_view kHatSteps = "..x...x...x...xo";

// The melody left of centre with its echo and the broken chords to the right, the pad voices spread with
// their echoes on the opposite side, bass, kick and snare in the middle. The gain brings the whole tune to
// about -16 dBFS RMS with peaks near -1 dBFS, measured in libopenmpt's render at its default settings.
constexpr TMix kMix = {{/* melody */ 0x70, /* echo */ 0xc0, /* arp */ 0xb0, /* pads */ 0x48, 0x80, 0xb8,
                        /* bass */ 0x80, /* kick */ 0x80, /* snare */ 0x80, /* hat */ 0x98,
                        /* pad echoes */ 0xd0, 0x30},
                       1.75};

// Pads, bass and the music-box broken chords two octaves up (clear of the melody): the bed under every
// section.
TPatternWriter Backing(const Chords& chords, bool arpeggio, bool first = false) {
  TPatternWriter w;
  w.Pads(chords, kPadLevel, first);
  w.Bass(chords, kBassRound, "R:6 R:2 F:4 O:4", 36, kBassLevel);
  if (arpeggio) w.Arpeggio(chords, kMallet, "01232101", 2, 24, kArpLevel);
  return w;
}

void Drums(TPatternWriter& w, bool snare) {
  w.Groove(chKick, kKick, kKickSteps, kKickLevel);
  if (snare) w.Groove(chSnare, kSnare, kSnareSteps, kSnareLevel);
  w.Groove(chHat, kHatClosed, kHatSteps, kHatLevel);
}

// A light snare pick-up over the last beat, leading into the next section.
void PickUp(TPatternWriter& w) {
  for (int i = 0; i < 4; ++i) w.Note(kPatternRows - 4 + i, chSnare, 60, kSnare, kSnareLevel * (3 + i) / 6);
}

// The melody on the mallet with a soft echo three rows behind it, panned to the other side.
void Melody(TPatternWriter& w, std::string_view line, int transpose = 0) {
  w.Line(chMelody, kMallet, 0, line, kMelodyLevel, transpose);
  w.Line(chEcho, kMallet, 3, line, kEchoLevel, transpose);
}

TXmPattern Intro() {
  TPatternWriter w = Backing({"C", "Am", "F", "G"}, true, true);
  w.Groove(chHat, kHatClosed, std::string(32, '.') + std::string(kHatSteps) + std::string(kHatSteps),
           kHatLevel);
  w.Line(chMelody, kMallet, 48, "G4:4 A4:4 B4:4 D5:4", kMelodyLevel * 3 / 4);
  return w.Take();
}

TXmPattern SectionA() {
  TPatternWriter w = Backing({"C", "Am", "F", "G"}, false);
  Drums(w, false);
  Melody(w, kMelodyA);
  return w.Take();
}

TXmPattern SectionA2() {
  TPatternWriter w = Backing({"C", "Am", "Dm", "G7"}, false);
  Drums(w, false);
  Melody(w, kMelodyA2);
  return w.Take();
}

TXmPattern SectionB1() {
  TPatternWriter w = Backing({"F", "G", "Em", "Am"}, true);
  Drums(w, true);
  Melody(w, kMelodyB1);
  return w.Take();
}

TXmPattern SectionB2() {
  TPatternWriter w = Backing({"Dm", "G", "C", "C"}, true);
  Drums(w, true);
  Melody(w, kMelodyB2);
  PickUp(w);
  return w.Take();
}

TXmPattern SectionA3() {
  TPatternWriter w = Backing({"C", "Am", "F", "G"}, true);
  Drums(w, true);
  w.Line(chMelody, kMallet, 0, kMelodyA, kMelodyLevel);
  w.Line(chEcho, kLead, 0, kCounterLine, kCounterLevel);
  return w.Take();
}

TXmPattern Bridge() {
  TPatternWriter w = Backing({"Am", "Em", "F", "G"}, true);
  w.Groove(chKick, kKick, "x...............", kKickLevel);
  w.Groove(chHat, kHatClosed, "....x.......x...", kHatLevel);
  w.Line(chMelody, kLead, 0, kBridge, kMelodyLevel * 3 / 4);
  return w.Take();
}

TXmPattern SectionA4() {
  TPatternWriter w = Backing({"C", "Am", "Dm", "G7"}, true);
  Drums(w, true);
  w.Line(chMelody, kMallet, 0, kMelodyA2, kMelodyLevel);
  w.Line(chEcho, kMallet, 0, kMelodyA2, kEchoLevel + 6, 12);
  PickUp(w);
  return w.Take();
}

}  // namespace

TXmModule MenuTune() {
  TXmModule m = NewTune("Tumblewick menu", 100);
  m.FPatterns = {Intro(),     SectionA(),  SectionA2(), SectionB1(),
                 SectionB2(), SectionA3(), Bridge(),    SectionA4()};
  m.FOrders = {0, 1, 2, 3, 4, 5, 6, 7};
  MixDown(m, kMix);
  return m;
}
