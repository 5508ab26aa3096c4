/*
 * Reads the command line into TGameOptions one argument at a time, and builds the usage text with
 * the folders in use.
 */
#include "shell/GameOptions.h"

#include "engine/Paths.h"

// Stops at the first bad argument; options read before it stay set, so check the result before
// using them.
bool ParseGameOptions(const std::vector<std::string>& args, TGameOptions& options, std::string& error) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--version") {
      options.Version = true;
    } else if (arg == "--windowed" || arg == "--fullscreen") {
      const bool windowed = arg == "--windowed";
      // Repeating one mode is accepted: --windowed twice passes, --windowed then --fullscreen
      // fails.
      if (options.Windowed && *options.Windowed != windowed) {
        error = "--windowed and --fullscreen exclude each other";
        return false;
      }
      options.Windowed = windowed;
    } else {
      // A leading dash picks the wording: -x is an unknown option, x an unexpected argument.
      error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
      return false;
    }
  }
  return true;
}

std::string GameUsage() {
  std::string text =
      "Usage: tumblewick [--windowed | --fullscreen]\n"
      "Tumblewick: a spaceman runs, jumps and shoots across floating platforms.\n"
      "\n"
      "  --windowed    play in a window this time (the settings keep their mode)\n"
      "  --fullscreen  play full screen this time (the settings keep their mode)\n"
      "  --help        show this text and exit\n"
      "  --version     show the version and exit\n"
      "\n";
  text += "Game files:   " + GameFolder() + "\n";
  text += "Player files: " + UserFolder() + "\n";
  return text;
}
