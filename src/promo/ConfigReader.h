// Reads "wdata\config.ini" line by line: whole decimal numbers separated by exactly one blank, or a
// file name alone on its line. The first fault (end of file, an empty number line, a number that
// does not convert) clears Ok() for good, and every later read then gives nothing. Only a regular
// file of at most kMaxConfigFileBytes is read; anything else reads as a missing file.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

class TConfigReader {
 public:
  explicit TConfigReader(const std::string& path);

  bool Ok() const { return FOk; }

  // A file name line, leading blanks skipped; empty once the reader has failed.
  std::string ReadName();

  // A number line with Count numbers into Out; faulty numbers become 0.
  void ReadNumbers(int32_t* Out, int Count);

  // The whole line, leading blanks skipped (for the "TRUE" line).
  std::string ReadText() { return ReadName(); }

 private:
  bool ReadLine(std::string& line);
  bool ParseNumber(const std::string& line, size_t& pos, int32_t& value);

  std::istringstream FFile;
  bool FOk;
};
