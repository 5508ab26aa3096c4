// Writing music into XM patterns: note names, chords, melody lines, bass figures, arpeggios and drum grooves.
// A pattern is four bars of sixteen rows (one row a sixteenth note).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "audio/Xm.h"

constexpr int kRowsPerBar = 16;
constexpr int kBarsPerPattern = 4;
constexpr int kPatternRows = kRowsPerBar * kBarsPerPattern;

// The channels both tunes use.
enum TChannel : int {
  chMelody,
  chEcho,
  chArp,
  chPad1,
  chPad2,
  chPad3,
  chBass,
  chKick,
  chSnare,
  chHat,
  chPadEchoLow,  // the lowest and highest pad voices a sixteenth later, on the other side: the pads' width
  chPadEchoHigh,
  kTuneChannels
};

// "C4" is MIDI 60, "F#5" 78, "Bb3" 58.
int NoteNumber(std::string_view name);
// Pitches of a chord named "C", "Am", "G7", "Dm7", "E" or "Fmaj7", root first, in the octave from C4.
std::vector<int> ChordPitches(std::string_view name);

class TPatternWriter {
 public:
  TPatternWriter();

  void Note(int row, int channel, int midiNote, uint8_t instrument, int volume);
  void Off(int row, int channel);
  void Effect(int row, int channel, uint8_t effect, uint8_t param);

  // Melody line of "NOTE:ROWS" tokens from `row`: "E5:4" sounds E5 for four rows, "-:2" releases, ".:2"
  // rests; a token without ":ROWS" lasts one row. Notes past the pattern's end are dropped.
  void Line(int channel, uint8_t instrument, int row, std::string_view tokens, int volume, int transpose = 0);

  // Drum steps, one character a row, repeated over the pattern: 'x' hit, 'o' soft hit, '.' nothing.
  void Groove(int channel, uint8_t instrument, std::string_view steps, int volume);

  // One chord per bar, held on the three pad channels in close position; each chord glides from the one
  // before (the tune's first pattern strikes its first chord), and a repeated chord is left to ring.
  // The outer voices echo a row later on the two pad echo channels, softer.
  void Pads(const std::vector<std::string>& chords, int volume, bool strikeFirst);

  // Bass figure per bar, tokens like the melody's but naming chord degrees: "R" root, "T" third, "F" fifth,
  // "O" octave, "L" the fifth below; "-" and "." as in a melody. Played in the octave of `baseOctaveNote`.
  void Bass(const std::vector<std::string>& chords, uint8_t instrument, std::string_view figure,
            int baseOctaveNote, int volume);

  // Broken chords: `order` indexes the chord's notes (0 root .. 3 octave), one index every `step` rows.
  void Arpeggio(const std::vector<std::string>& chords, uint8_t instrument, std::string_view order, int step,
                int transpose, int volume);

  TXmPattern Take() const { return FPattern; }

 private:
  TXmCell& Cell(int row, int channel);
  TXmPattern FPattern;
};
