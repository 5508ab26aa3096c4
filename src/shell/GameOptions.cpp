/*
 * Turns the command line into a TGameOptions, starts the language and builds the help text.
 * Parsing only records what was asked; StartLanguage acts on the language and remembers the code
 * given. GivenLanguage and GameUsage read that remembered code, so they tell the truth only after
 * StartLanguage has run.
 */
#include "shell/GameOptions.h"

#include <cstdio>

#include "core/Language.h"
#include "engine/Paths.h"
#include "platform/Platform.h"

namespace {

std::string& Given() {
  static std::string given;
  return given;
}

}  // namespace

bool ParseGameOptions(const std::vector<std::string>& args, TGameOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--language") {
      if (i + 1 == args.size()) {
        error = "--language needs a language (ru, en)";
        return false;
      }
      // The next argument is taken as the value whatever it looks like, and the increment keeps
      // the loop from reading it again as an option.
      options.Language = args[++i];
    } else if (arg.rfind("--language=", 0) == 0) {
      // The prefix is 11 characters long, so "--language=en" leaves "en".
      options.Language = arg.substr(11);
    } else if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--version") {
      options.Version = true;
    } else if (arg == "--windowed" || arg == "--fullscreen") {
      const bool windowed = arg == "--windowed";
      // Repeating the same mode is accepted; only a differing one fails.
      if (options.Windowed && *options.Windowed != windowed) {
        error = "--windowed and --fullscreen exclude each other";
        return false;
      }
      options.Windowed = windowed;
    } else {
      // "-x" is reported as an unknown option, "x" as an unexpected argument.
      error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
      return false;
    }
  }
  return true;
}

bool StartLanguage(const std::optional<std::string>& given, std::string& error) {
  const std::string code = given ? *given : LanguageOfLocale(PlatformSystemLocale());
  if (!LanguageAvailable(code)) {
    error = "no language \"" + code + "\" (ru, en)";
    return false;
  }
  // Stored only after the code is known to be available, and left empty when the system's language
  // was used, which is how GameUsage tells the two apart.
  Given() = given.value_or("");
  std::string damaged;
  if (!SetLanguage(code, damaged)) {
    std::fprintf(stderr, "tumblewick: %s; playing in Russian\n", damaged.c_str());
  }
  return true;
}

const std::string& GivenLanguage() {
  return Given();
}

std::string GameUsage() {
  std::string text =
      "Usage: tumblewick [--windowed | --fullscreen] [--language ru|en]\n"
      "Tumblewick: a spaceman runs, jumps and shoots across floating platforms.\n"
      "\n"
      "  --windowed        play in a window this time (the settings keep their mode)\n"
      "  --fullscreen      play full screen this time (the settings keep their mode)\n"
      "  --language ru|en  play in Russian or English (by default the system's language:\n"
      "                    LC_ALL, LC_MESSAGES or LANG; Russian for ru*, English otherwise)\n"
      "  --help            show this text and exit\n"
      "  --version         show the version and exit\n"
      "\n";
  text +=
      "Language:     " + CurrentLanguage() + (Given().empty() ? " (the system's)" : " (--language)") + "\n";
  text += "Game files:   " + GameFolder() + "\n";
  text += "Player files: " + UserFolder() + "\n";
  return text;
}
