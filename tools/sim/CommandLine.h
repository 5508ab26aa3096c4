// tumblewick-sim [--dir DIR] [--seed N] [--frames N] [--input FILE] [--trace FILE]
//                [--shot FRAME:FILE.png]... [--memory-report] [--bot SEED] [--score-server URL]
//                [--language ru|en]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimShot {
  int64_t frame = 0;  // 0: the scene right after the initialisation event
  std::string file;
};

struct SimCommandLine {
  std::string dir = ".";  // the game folder
  bool seedSet = false;
  uint32_t seed = 0;
  int64_t frames = -1;  // -1: until the game ends or asks for a restart
  std::string inputFile;
  std::string traceFile;  // "-": standard output
  std::vector<SimShot> shots;
  bool botSet = false;  // --bot: the soak bot plays instead of an input script
  uint32_t botSeed = 0;
  bool memoryReport = false;    // print where the memory went after the run
  std::string scoreServer;      // overrides the game's score server setting when not empty
  std::string language = "ru";  // not the machine's locale: a run is the same on every machine
  bool help = false;
};

extern const char* const kSimUsage;

// Reads the arguments after the program name. False with `error` for an unknown option, a missing
// value or a malformed number.
bool ParseCommandLine(const std::vector<std::string>& args, SimCommandLine& options, std::string& error);
