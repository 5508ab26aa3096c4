// The language the player's system is set to, as a locale name for LanguageOfLocale.
#include <cstdlib>
#include <string>

#include "platform/Platform.h"

#ifdef _WIN32
// windows.h names its own GetTickCount; the game's is in Platform.h.
#define GetTickCount WindowsGetTickCount
#include <windows.h>
#undef GetTickCount

// The user's interface language: Russian or not is all the game asks.
std::string PlatformSystemLocale() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? "ru" : "en";
}
#else
// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as POSIX reads them.
std::string PlatformSystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}
#endif
