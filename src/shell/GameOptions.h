// The game executable's command line: tumblewick [--windowed | --fullscreen] [--language CODE]
// [--help] [--version].
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TGameOptions {
  bool Help = false;
  bool Version = false;
  // Window mode for this run only, over the settings file's (which stays as it is).
  std::optional<bool> Windowed;
  // The language for this run instead of the system's ("ru", "en").
  std::optional<std::string> Language;
};

// Reads the arguments after the program name. False with a one-line `error` for an unknown option,
// an argument that is not an option, or both window modes at once.
bool ParseGameOptions(const std::vector<std::string>& args, TGameOptions& options, std::string& error);

// Sets the language: the one given, else the system's. False with `error` when the one given is not in
// the game folder. A damaged catalogue is one line on stderr and the game plays in Russian.
bool StartLanguage(const std::optional<std::string>& given, std::string& error);
// The --language given on the command line, empty when none: a restart passes it on.
const std::string& GivenLanguage();

// The --help text: usage, options, and where the game's files and the player's files are.
std::string GameUsage();
