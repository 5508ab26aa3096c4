// The player's language. Russian, the game's own, is the language of the texts in the code: each is
// also its message id in the gettext catalogues (po/), and its pictures are the game folder's own
// (data/, wdata/). Any other language "xx" is the folder lang/xx of the game folder: its catalogue
// lang/xx/tumblewick.mo and the pictures drawn in that language, which the game reads in place of
// the files of the same relative names.
#pragma once

#include <string>

// Marks a text in a table for the catalogue without translating it there (it is translated where
// it is printed, with Tr).
#define N_(text) text

// The game's own language, which needs no catalogue. The menus' hand-set text positions were made
// for it: its texts stand exactly where they always have; another language's are centred on the
// same places.
inline constexpr const char* kBaseLanguage = "ru";

// The language of a POSIX locale name ("ru_RU.UTF-8" -> "ru"): its language part when the game folder
// has that language, else English (Russian in a game folder without English).
std::string LanguageOfLocale(const std::string& locale);

// True for Russian and for every language whose catalogue is in the game folder.
bool LanguageAvailable(const std::string& code);

// Makes `code` the language: reads its catalogue and points the game's file names at its folder.
// False with `error`, and the language left as it was, when the language is not in the game folder
// or its catalogue is damaged. Until it is called the language is Russian.
bool SetLanguage(const std::string& code, std::string& error);
const std::string& CurrentLanguage();
bool InBaseLanguage();

// The text of `msgid` (the Russian text) in the current language, in the font's code (MikText). A
// text the catalogue lacks is shown as it is. The reference stays valid until the next SetLanguage.
const std::string& Tr(const char* msgid);
// The same in UTF-8.
const std::string& TrUtf8(const char* msgid);
