/*
 * Turns the argument list into a SimCommandLine in one left-to-right pass. ParseCommandLine
 * handles the plain flags itself and hands each option that takes a value to ApplyOption, which
 * converts and stores it. The first bad argument ends the pass with a message in error, and
 * options keeps whatever was set before it.
 */
#include "CommandLine.h"

#include <algorithm>

#include "ParseNumber.h"

const char* const kSimUsage =
    "usage: tumblewick-sim [--dir DIR] [--seed N] [--frames N] [--input FILE] [--trace FILE]\n"
    "                      [--shot FRAME:FILE.png]... [--memory-report] [--bot SEED]\n"
    "                      [--score-server URL] [--language ru|en]\n"
    "Without --seed the seed is 0; without --frames it runs until the game ends or restarts.\n"
    "--bot SEED: a scripted random player plays (instead of --input), checking the game's\n"
    "invariants every frame; the game's seed is SEED unless --seed is given.\n"
    "--language: the game's language; Russian unless given, whatever the machine's locale.\n";

namespace {

// Splits at the first colon, so the file name may hold more of them: "120:a:b.png" is frame 120
// and file "a:b.png". "120:" is refused for its empty name.
bool ParseShot(const std::string& value, SimShot& shot) {
  const size_t colon = value.find(':');
  if (colon == std::string::npos || colon + 1 == value.size()) return false;
  shot.file = value.substr(colon + 1);
  return ParseNumber(value.substr(0, colon), shot.frame) && shot.frame >= 0;
}

bool ApplyOption(const std::string& name, const std::string& value, SimCommandLine& options,
                 std::string& error) {
  bool ok = true;
  if (name == "--dir") {
    options.dir = value;
  } else if (name == "--seed") {
    ok = ParseNumber(value, options.seed);
    // Tells an explicit "--seed 0" from no seed at all, since --bot supplies the game's seed only
    // in the second case.
    options.seedSet = true;
  } else if (name == "--frames") {
    ok = ParseNumber(value, options.frames) && options.frames >= 0;
  } else if (name == "--input") {
    options.inputFile = value;
  } else if (name == "--bot") {
    ok = ParseNumber(value, options.botSeed);
    options.botSet = true;
  } else if (name == "--trace") {
    options.traceFile = value;
  } else if (name == "--score-server") {
    options.scoreServer = value;
  } else if (name == "--language") {
    options.language = value;
  } else {
    // Only --shot gets here, so a name added to kValued needs its own branch above. Repeated shots
    // add up, while other options keep the last value.
    SimShot shot;
    ok = ParseShot(value, shot);
    options.shots.push_back(shot);
  }
  if (!ok) error = "bad value '" + value + "' for " + name;
  return ok;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, SimCommandLine& options, std::string& error) {
  static const char* const kValued[] = {"--dir",  "--seed", "--frames",       "--input",   "--trace",
                                        "--shot", "--bot",  "--score-server", "--language"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--memory-report") {
      options.memoryReport = true;
      continue;
    }
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      error = "unknown option '" + name + "'";
      return false;
    }
    if (i + 1 == args.size()) {
      error = name + " needs a value";
      return false;
    }
    // The next argument is the value even if it starts with "--"; the increment keeps the loop
    // from reading it as an option.
    if (!ApplyOption(name, args[++i], options, error)) return false;
  }
  return true;
}
