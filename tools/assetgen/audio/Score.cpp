/*
 * Turns short texts of notes, chords and figures into the cells of one pattern. Texts are cut into
 * tokens, names become MIDI numbers, and the part writers place them through Note, which drops
 * rows outside the pattern. The parts share the one cell grid, so a later write to the same row
 * and channel replaces the earlier note. Bad note names, chord kinds and bass degrees throw
 * instead of being skipped.
 */
#include "audio/Score.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "audio/Instruments.h"

namespace {

// Leaves pos just past the letter and its optional sharp or flat, so the caller can read the
// octave or chord kind from there. Adding 12 before the remainder keeps a flattened C from going
// negative: "Cb" gives 11.
int PitchClass(std::string_view name, size_t& pos) {
  static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("score: bad note name");
  int pc = kLetters[name[0] - 'A'];
  pos = 1;
  if (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) pc += name[pos++] == '#' ? 1 : -1;
  return (pc + 12) % 12;
}

struct TToken {
  std::string_view FName;
  int FRows = 1;
};

// The names are views into the caller's text, which must outlive the tokens.
std::vector<TToken> Tokens(std::string_view text) {
  std::vector<TToken> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) {
      std::string_view word = text.substr(i, end - i);
      const size_t colon = word.find(':');
      // Without a colon the position is npos, so substr takes the whole word and the length stays
      // at one row.
      TToken t{word.substr(0, colon)};
      if (colon != std::string_view::npos) t.FRows = std::stoi(std::string(word.substr(colon + 1)));
      out.push_back(t);
    }
    i = end;
  }
  return out;
}

// The note a chord degree names, for a bass figure.
int Degree(char degree, const std::vector<int>& chord) {
  // Degrees go by place in the chord, so in a sus4 chord 'T' gives the fourth.
  switch (degree) {
    case 'R':
      return chord[0];
    case 'T':
      return chord[1];
    case 'F':
      return chord[2];
    case 'O':
      return chord[0] + 12;
    case 'L':
      return chord[2] - 12;
  }
  throw std::runtime_error("score: bad bass degree");
}

// Notes on the beat sound a little stronger than those between beats, as a player would phrase them.
int Accent(int row, int volume) {
  // The row counts from the pattern's start, with a beat every four rows: volume 40 stays 40 on
  // row 8 and drops to 35 on row 9.
  return row % 4 == 0 ? volume : volume * 7 / 8;
}

}  // namespace

int NoteNumber(std::string_view name) {
  size_t pos = 0;
  const int pc = PitchClass(name, pos);
  if (pos >= name.size()) throw std::runtime_error("score: note without octave");
  // Octave 4 starts at 60, hence the added one: "Bb3" is 12 * (3 + 1) + 10 = 58.
  return 12 * (std::stoi(std::string(name.substr(pos))) + 1) + pc;
}

std::vector<int> ChordPitches(std::string_view name) {
  size_t pos = 0;
  // Only the root is sure to lie in the octave from 60; the steps stack upwards from it, so "G7"
  // gives 67, 71, 74, 77.
  const int root = 60 + PitchClass(name, pos);
  const std::string_view kind = name.substr(pos);
  struct TKind {
    std::string_view FSuffix;
    std::vector<int> FSteps;
  };
  static const TKind kKinds[] = {{"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
                                 {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}};
  const auto found =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const TKind& k) { return k.FSuffix == kind; });
  if (found == std::end(kKinds)) throw std::runtime_error("score: unknown chord kind");
  std::vector<int> steps = found->FSteps;
  for (int& s : steps) s += root;
  return steps;
}

TPatternWriter::TPatternWriter() {
  FPattern.FRows = kPatternRows;
  FPattern.FCells.resize(kPatternRows * kTuneChannels);
}

// Cells lie row after row, one per channel. There is no range check here, so row and channel must
// already be valid.
TXmCell& TPatternWriter::Cell(int row, int channel) {
  return FPattern.FCells[row * kTuneChannels + channel];
}

// Leaves the cell's effect and parameter as they were, while Off replaces the whole cell.
void TPatternWriter::Note(int row, int channel, int midiNote, uint8_t instrument, int volume) {
  if (row < 0 || row >= kPatternRows) return;
  TXmCell& c = Cell(row, channel);
  c.FNote = XmNote(midiNote);
  c.FInstrument = instrument;
  c.FVolume = static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64));
}

void TPatternWriter::Off(int row, int channel) {
  if (row < 0 || row >= kPatternRows) return;
  Cell(row, channel) = TXmCell{kXmKeyOff};
}

void TPatternWriter::Effect(int row, int channel, uint8_t effect, uint8_t param) {
  TXmCell& c = Cell(row, channel);
  c.FEffect = effect;
  c.FParam = param;
}

void TPatternWriter::Line(int channel, uint8_t instrument, int row, std::string_view tokens, int volume,
                          int transpose) {
  // The row moves on by each token's length, whatever the token does: "E5:4 -:2 G5" from row 0
  // plays at 0, releases at 4 and plays again at 6.
  for (const TToken& t : Tokens(tokens)) {
    if (t.FName == "-") {
      Off(row, channel);
    } else if (t.FName != ".") {
      Note(row, channel, NoteNumber(t.FName) + transpose, instrument, Accent(row, volume));
    }
    row += t.FRows;
  }
}

void TPatternWriter::Groove(int channel, uint8_t instrument, std::string_view steps, int volume) {
  for (int row = 0; row < kPatternRows; ++row) {
    // The steps must not be empty, as their length is the divisor. Sixteen characters repeat every
    // bar.
    const char step = steps[row % steps.size()];
    if (step == 'x') Note(row, channel, 60, instrument, volume);
    if (step == 'o') Note(row, channel, 60, instrument, volume * 3 / 5);
  }
}

void TPatternWriter::Pads(const std::vector<std::string>& chords, int volume, bool strikeFirst) {
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    if (bar > 0 && chords[bar] == chords[bar - 1]) continue;
    std::vector<int> notes = ChordPitches(chords[bar]);
    if (notes.size() == 4) notes.erase(notes.begin() + 2);  // a seventh chord keeps root, third and seventh
    // Folding each note into one octave changes the chord's order, so it is sorted afterwards: C
    // major's 60, 64, 67 becomes 60, 64, 55 and then 55, 60, 64. Each pad channel thus keeps the
    // low, middle or high voice, and the echoes get the outer two.
    for (int& n : notes) n = 55 + (n - 55 + 120) % 12;      // close position between G3 and F#4
    std::sort(notes.begin(), notes.end());
    const int row = static_cast<int>(bar) * kRowsPerBar;
    const bool glide = bar > 0 || !strikeFirst;
    const struct {
      int FChannel, FRow, FNote, FVolume;
    } voices[] = {{chPad1, row, notes[0], volume},
                  {chPad2, row, notes[1], volume},
                  {chPad3, row, notes[2], volume},
                  {chPadEchoLow, row + 1, notes[0], volume * 3 / 5},
                  {chPadEchoHigh, row + 1, notes[2], volume * 3 / 5}};
    for (const auto& v : voices) {
      Note(v.FRow, v.FChannel, v.FNote, kPad, v.FVolume);
      // The voices slide to the next chord at once instead of being struck again, so the slow swell does
      // not dip at every change. The slide names no instrument: an instrument number restarts the envelope.
      if (glide) {
        // Has to follow Note, which writes the instrument that the next line clears. With an
        // instrument left in, MixDown would take the cell for a struck note and throw, as the
        // slide fills its effect slot.
        Effect(v.FRow, v.FChannel, 0x03, 0xff);
        Cell(v.FRow, v.FChannel).FInstrument = 0;
      }
    }
  }
}

void TPatternWriter::Bass(const std::vector<std::string>& chords, uint8_t instrument, std::string_view figure,
                          int baseOctaveNote, int volume) {
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    std::vector<int> chord = ChordPitches(chords[bar]);
    // Moves the whole chord by the distance that puts its root within the octave starting at
    // baseOctaveNote. With 36 and a G chord, the root 67 lands on 43, a shift of -24 for every
    // note.
    const int shift = baseOctaveNote + (chord[0] - baseOctaveNote + 120) % 12 - chord[0];
    for (int& n : chord) n += shift;
    int row = static_cast<int>(bar) * kRowsPerBar;
    for (const TToken& t : Tokens(figure)) {
      if (t.FName == "-") {
        Off(row, chBass);
      } else if (t.FName != ".") {
        Note(row, chBass, Degree(t.FName[0], chord), instrument, volume);
      }
      row += t.FRows;
    }
  }
}

void TPatternWriter::Arpeggio(const std::vector<std::string>& chords, uint8_t instrument,
                              std::string_view order, int step, int transpose, int volume) {
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const std::vector<int> chord = ChordPitches(chords[bar]);
    const int n = static_cast<int>(chord.size());
    // A step that does not divide the bar still starts over at the next one, since i returns to 0.
    // The step must be positive or the loop would not end.
    for (int i = 0; i * step < kRowsPerBar; ++i) {
      const int index = order[i % order.size()] - '0';
      // An index past the chord's last note wraps to its start an octave up: 3 is the high root of
      // a triad, but the seventh itself in a four-note chord.
      const int note = index < n ? chord[index] : chord[index - n] + 12;
      Note(static_cast<int>(bar) * kRowsPerBar + i * step, chArp, note + transpose, instrument, volume);
    }
  }
}
