/*
 * Keeps one current language and answers text lookups from it. SetLanguage loads a catalogue and
 * replaces the whole state; TrUtf8 then finds a text by its id, and Tr converts that result to the
 * font's code. Both lookups add what they lack to the maps, so even a lookup writes shared state
 * and takes the lock.
 */
#include "core/Language.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/MoCatalogue.h"
#include "engine/FileRead.h"
#include "engine/Paths.h"
#include "engine/WideName.h"
#include "protocol/MikText.h"

namespace {

constexpr uint64_t kCatalogueLimit = 1 << 20;

struct TLanguage {
  std::string Code = kBaseLanguage;
  TCatalogue Catalogue;
  // Filled by Tr on first use of each id, so a text printed every frame is converted once.
  TCatalogue Mik;  // translations already converted
};

TLanguage& Current() {
  static TLanguage language;
  return language;
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::string CatalogueName(const std::string& code) {
  return "lang/" + code + "/tumblewick.mo";
}

// A language code is two or three lower-case letters: nothing else can become a folder name.
bool PlainCode(const std::string& code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

}  // namespace

// Cuts at the first separator and lowers the case before checking: "PT-br" becomes "pt", while "C"
// becomes "c", fails the two-letter minimum and takes the fallback.
std::string LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (PlainCode(code) && LanguageAvailable(code)) return code;
  return LanguageAvailable("en") ? "en" : kBaseLanguage;
}

bool LanguageAvailable(const std::string& code) {
  if (code == kBaseLanguage) return true;
  std::error_code ec;
  return PlainCode(code) && std::filesystem::is_regular_file(FsName(ResolvePath(CatalogueName(code))), ec);
}

bool SetLanguage(const std::string& code, std::string& error) {
  const std::lock_guard guard(Lock());
  // Filled aside and moved into place only after the catalogue has been read, so a failure leaves
  // the language in use untouched.
  TLanguage language;
  language.Code = code;
  if (code != kBaseLanguage) {
    std::vector<uint8_t> bytes;
    if (!PlainCode(code) ||
        ReadRegularFile(ResolvePath(CatalogueName(code)), kCatalogueLimit, bytes) != TFileRead::Ok) {
      error = "no language \"" + code + "\" in the game folder";
      return false;
    }
    if (!ReadMoCatalogue(bytes, language.Catalogue, error)) {
      error = CatalogueName(code) + ": " + error;
      return false;
    }
  }
  // Replaces both maps at once, dropping the old language's converted texts and ending the life of
  // references handed out from them.
  Current() = std::move(language);
  SetLanguageFolder(code == kBaseLanguage ? "" : "lang/" + code);
  return true;
}

const std::string& CurrentLanguage() {
  return Current().Code;
}

bool InBaseLanguage() {
  return CurrentLanguage() == kBaseLanguage;
}

const std::string& TrUtf8(const char* msgid) {
  const std::lock_guard guard(Lock());
  TLanguage& language = Current();
  auto found = language.Catalogue.find(std::string_view(msgid));
  // An unordered_map keeps its elements in place when it grows, so this reference survives later
  // insertions.
  if (found != language.Catalogue.end()) return found->second;
  // Russian, or a text the catalogue lacks: the id itself, kept with the translations so that the
  // reference stays valid.
  return language.Catalogue.emplace(msgid, msgid).first->second;
}

const std::string& Tr(const char* msgid) {
  // Must run before the lock below is taken: TrUtf8 locks the same mutex, which is not recursive.
  const std::string& utf8 = TrUtf8(msgid);
  const std::lock_guard guard(Lock());
  TLanguage& language = Current();
  auto found = language.Mik.find(std::string_view(msgid));
  if (found != language.Mik.end()) return found->second;
  return language.Mik.emplace(msgid, MikText(utf8)).first->second;
}
