// The game executable's command line: tumblewick [--windowed | --fullscreen] [--help] [--version].
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TGameOptions {
  bool Help = false;
  bool Version = false;
  // Window mode for this run only, over the settings file's (which stays as it is).
  std::optional<bool> Windowed;
};

// Reads the arguments after the program name. False with a one-line `error` for an unknown option,
// an argument that is not an option, or both window modes at once.
bool ParseGameOptions(const std::vector<std::string>& args, TGameOptions& options, std::string& error);

// The --help text: usage, options, and where the game's files and the player's files are.
std::string GameUsage();
