// The in-play tune: A minor, 140 beats a minute, a pulse lead over a driving bass and a four-on-the-floor
// beat. Eleven four-bar orders (about 75 seconds): intro, A, A', B, B', A and A' brighter,
// a breakdown, a build-up, then B and B' again.
#include "audio/Instruments.h"
#include "audio/Mix.h"
#include "audio/Score.h"
#include "audio/Tunes.h"

namespace {

using Chords = std::vector<std::string>;

constexpr std::string_view kMelodyA =
    "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2  F5:3 E5:3 C5:2 A4:4 C5:4  E5:2 G5:2 C6:4 B5:2 G5:2 E5:4  "
    "D5:3 E5:3 G5:2 B5:6 -:2";
constexpr std::string_view kMelodyA2 =
    "A4:2 C5:2 E5:2 A5:4 G5:2 A5:2 B5:2  C6:3 B5:3 A5:2 F5:4 A5:4  G5:2 E5:2 C5:4 E5:2 G5:2 C6:4  "
    "B5:3 A5:3 G5:2 D5:6 -:2";
constexpr std::string_view kMelodyB1 =
    "C6:6 A5:2 F5:4 A5:4  B5:6 G5:2 D5:4 G5:4  A5:4 E5:4 C6:4 B5:4  A5:12 -:4";
constexpr std::string_view kMelodyB2 =
    "C6:6 A5:2 F5:4 C6:4  D6:6 B5:2 G5:4 D6:4  E6:8 D6:4 B5:4  G#5:8 B5:4 E5:2 -:2";
constexpr std::string_view kBreakdown = "F5:14 -:2  E5:14 -:2  D5:8 F5:6 -:2  G#5:8 B5:6 -:2";
constexpr std::string_view kBuildUp =
    "D5:2 F5:2 A5:2 D6:4 C6:2 A5:2 F5:2  E5:2 A5:2 C6:2 E6:4 D6:2 C6:2 A5:2  "
    "F5:2 A5:2 C6:2 F6:4 E6:2 C6:2 A5:2  G#5:4 B5:4 D6:4 E6:4";

// Channel levels (0..64), balanced by measuring each layer's loudness in a render.
constexpr int kMelodyLevel = 56, kEchoLevel = 16, kArpLevel = 18, kPadLevel = 22, kBassLevel = 34;
constexpr int kKickLevel = 48, kSnareLevel = 44, kHatLevel = 30;

const Chords kChordsA = {"Am", "F", "C", "G"};
const Chords kChordsB1 = {"F", "G", "Am", "Am"};
const Chords kChordsB2 = {"F", "G", "E", "E"};

constexpr std::string_view kDrivingBass = "R:2 R:2 O:2 R:2 R:2 R:2 O:2 F:2";

// The lead left of centre with its echo and the sequencer arpeggio to the right, the pad voices spread
// with their echoes on the opposite side, bass, kick and snare in the middle. The gain brings the whole
// tune to about -16 dBFS RMS with peaks near -1 dBFS, measured in libopenmpt's render at its default
// settings.
constexpr TMix kMix = {{/* lead */ 0x70, /* echo */ 0xc0, /* arp */ 0xb0, /* pads */ 0x48, 0x80, 0xb8,
                        /* bass */ 0x80, /* kick */ 0x80, /* snare */ 0x80, /* hat */ 0x98,
                        /* pad echoes */ 0xd0, 0x30},
                       1.65};

// Pads and the driving bass under every section.
TPatternWriter Backing(const Chords& chords, std::string_view bassFigure, bool first = false) {
  TPatternWriter w;
  w.Pads(chords, kPadLevel, first);
  w.Bass(chords, kBassPunch, bassFigure, 33, kBassLevel);
  return w;
}

// Four on the floor, backbeat snare, sixteenth hats with an open hat lifting the end of each bar.
void FullBeat(TPatternWriter& w) {
  w.Groove(chKick, kKick, "x...x...x...x...", kKickLevel);
  w.Groove(chSnare, kSnare, "....x.......x...", kSnareLevel);
  w.Groove(chHat, kHatClosed, "x.o.x.o.x.o.x.o.", kHatLevel);
  for (int bar = 0; bar < kBarsPerPattern; ++bar)
    w.Note(bar * kRowsPerBar + 14, chHat, 60, kHatOpen, kHatLevel * 4 / 5);
}

// A fill over the last bar: the snare runs in sixteenths, growing louder into the next section.
void SnareFill(TPatternWriter& w) {
  const int start = kPatternRows - kRowsPerBar / 2;
  for (int row = start; row < kPatternRows; ++row)
    w.Note(row, chSnare, 60, kSnare, kSnareLevel / 2 + 3 * (row - start));
}

void Lead(TPatternWriter& w, std::string_view line) {
  w.Line(chMelody, kLead, 0, line, kMelodyLevel);
  w.Line(chEcho, kLead, 3, line, kEchoLevel);
}

TXmPattern Intro() {
  TPatternWriter w = Backing({"Am", "F", "G", "Em"}, kDrivingBass, true);
  w.Groove(chKick, kKick, "x...x...x...x...", kKickLevel);
  w.Groove(chHat, kHatClosed, "x.o.x.o.x.o.x.o.", kHatLevel);
  SnareFill(w);
  return w.Take();
}

// A section's second time round brightens: the mallet doubles the lead an octave up in place of the
// echo, over a sequencer arpeggio.
TXmPattern Section(const Chords& chords, std::string_view melody, bool secondTime) {
  TPatternWriter w = Backing(chords, kDrivingBass);
  FullBeat(w);
  if (secondTime) {
    w.Line(chMelody, kLead, 0, melody, kMelodyLevel);
    w.Line(chEcho, kMallet, 0, melody, kEchoLevel * 2, 12);
    w.Arpeggio(chords, kMallet, "0124", 1, 24, kArpLevel * 4 / 5);
  } else {
    Lead(w, melody);
  }
  return w.Take();
}

TXmPattern Breakdown() {
  const Chords chords = {"Dm", "Am", "Dm", "E"};
  TPatternWriter w = Backing(chords, "R:8 F:8");
  w.Groove(chKick, kKick, "x...............", kKickLevel);
  w.Groove(chHat, kHatClosed, "....x.......x...", kHatLevel * 3 / 4);
  w.Arpeggio(chords, kMallet, "0124", 1, 12, kArpLevel);
  w.Line(chMelody, kLead, 0, kBreakdown, kMelodyLevel * 4 / 5);
  return w.Take();
}

TXmPattern BuildUp() {
  const Chords chords = {"Dm", "Am", "F", "E"};
  TPatternWriter w = Backing(chords, kDrivingBass);
  w.Groove(chKick, kKick, "x.......x.......", kKickLevel);
  w.Groove(chHat, kHatClosed, "x.x.x.x.x.x.x.x.", kHatLevel);
  SnareFill(w);
  w.Line(chMelody, kMallet, 0, kBuildUp, kMelodyLevel);
  w.Line(chEcho, kMallet, 3, kBuildUp, kEchoLevel);
  return w.Take();
}

}  // namespace

TXmModule GameTune() {
  TXmModule m = NewTune("Tumblewick play", 140);
  m.FPatterns = {Intro(),
                 Section(kChordsA, kMelodyA, false),
                 Section(kChordsA, kMelodyA2, false),
                 Section(kChordsB1, kMelodyB1, false),
                 Section(kChordsB2, kMelodyB2, false),
                 Section(kChordsA, kMelodyA, true),
                 Section(kChordsA, kMelodyA2, true),
                 Breakdown(),
                 BuildUp()};
  m.FOrders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 4};
  MixDown(m, kMix);
  return m;
}
