// The simulator's input script: one event a line, `#` starts a comment.
//   F key CODE     held during frame F, released before F+1
//   F down CODE    F up CODE
//   F mouse X Y    pointer to world units (x -16..16, y -12..12)
//   F click        left button at the pointer, pressed on F and released before F+1
//   F window EVENT close, minimise, maximise, restore, activate, deactivate, captiondblclick
//   F text "TEXT"  what the keyboard layout types (UTF-8), as the game gets it while a field is
//                  typed into; in the quotes \" is a quote, \\ a backslash and \xHH any byte
// Frame F (from 1) is the first to see the event.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "engine/Host.h"

class InputScript {
 public:
  // Reads a whole script. On a malformed line returns false with `error` naming the line.
  bool Parse(std::istream& in, std::string& error);

  // The events frame `frame` applies before it runs: first the releases of the previous frame's
  // `key` and `click` lines, then the frame's own lines in script order. Empty when there are none.
  const std::vector<ScriptedEvent>& EventsFor(int64_t frame) const;

 private:
  bool ParseLine(const std::string& line, std::string& error);

  std::map<int64_t, std::vector<ScriptedEvent>> FEvents;    // frame -> its own lines' events
  std::map<int64_t, std::vector<ScriptedEvent>> FReleases;  // frame -> releases due before it
  std::map<int64_t, std::vector<ScriptedEvent>> FMerged;    // both, releases first
};
