// A compiled gettext catalogue (.mo, as msgfmt writes it) read into a table of message id to
// translation.
//
// Our own small reader rather than libintl: glibc's gettext serves Linux only, the Windows build has
// no libintl and takes no new DLL, and the game needs a catalogue of its own folder rather than the
// system's locale directories. The format is msgfmt's documented one: a header, then two tables of
// (length, offset) pairs pointing at the NUL-terminated originals and translations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Looked up by any string view, so that finding a text makes no copy of its id.
struct TTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TCatalogue = std::unordered_map<std::string, std::string, TTextHash, std::equal_to<>>;

// False, with `error` saying why and `catalogue` left empty, for a file that is not a whole .mo
// catalogue (wrong magic number, a table or string outside the file, a string without its NUL).
// The header entry (empty id) and entries with an empty translation are left out; of plural forms
// only the singular is kept.
bool ReadMoCatalogue(const std::vector<uint8_t>& bytes, TCatalogue& catalogue, std::string& error);
