/*
 * Loads the whole file into a string stream on construction, so later reads work from memory.
 * Names and number lines both go through ReadLine, which clears FOk when no line is left;
 * ParseNumber then cuts a number line up, one shared position moving from number to number.
 */
#include "promo/ConfigReader.h"

#include <charconv>
#include <vector>

#include "engine/FileRead.h"

namespace {

std::string SkipLeadingBlanks(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

TConfigReader::TConfigReader(const std::string& path) : FOk(false) {
  std::vector<uint8_t> bytes;
  if (ReadRegularFile(path, kMaxConfigFileBytes, bytes) != TFileRead::Ok) return;
  FFile.str(std::string(bytes.begin(), bytes.end()));
  FOk = true;
}

bool TConfigReader::ReadLine(std::string& line) {
  line.clear();
  if (!FOk || !std::getline(FFile, line)) {
    FOk = false;
    line.clear();
    return false;
  }
  // A file written on Windows ends its lines with CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string TConfigReader::ReadName() {
  std::string line;
  if (!ReadLine(line)) return {};
  return SkipLeadingBlanks(line);
}

// One number from pos up to the next blank or the end; pos then stands after that single blank.
bool TConfigReader::ParseNumber(const std::string& line, size_t& pos, int32_t& value) {
  size_t end = line.find(' ', pos);
  if (end == std::string::npos) end = line.size();
  const char* first = line.data() + pos;
  const char* last = line.data() + end;
  // from_chars accepts a minus sign but no plus.
  if (first != last && *first == '+') ++first;
  auto [stop, error] = std::from_chars(first, last, value);
  // Two blanks in a row make an empty number: "5  7" read as three gives 5, 0, 7 and clears FOk.
  pos = end < line.size() ? end + 1 : end;
  if (error != std::errc() || stop != last || first == last) {
    value = 0;
    return false;
  }
  return true;
}

void TConfigReader::ReadNumbers(int32_t* Out, int Count) {
  // Zeroed first, so the early returns leave Out defined.
  for (int i = 0; i < Count; ++i) Out[i] = 0;
  std::string line;
  if (!ReadLine(line)) return;
  line = SkipLeadingBlanks(line);
  if (line.empty()) {
    FOk = false;
    return;
  }
  size_t pos = 0;
  for (int i = 0; i < Count; ++i) {
    // A short line fails here, as pos stays at its end; surplus numbers are ignored.
    if (!ParseNumber(line, pos, Out[i])) FOk = false;
  }
}
