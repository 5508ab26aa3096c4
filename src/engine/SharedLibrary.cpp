/*
 * Tries library names in turn, keeps the first that loads and looks functions up in it; failed
 * lookups are collected, so one check after the last of them tells whether the library is usable.
 */
#include "engine/SharedLibrary.h"

#include <SDL.h>

TSharedLibrary::~TSharedLibrary() {
  if (FHandle && !FKept) SDL_UnloadObject(FHandle);
}

bool TSharedLibrary::Open(const std::vector<std::string>& names) {
  if (FHandle) return true;
  std::string tried;
  for (const std::string& name : names) {
    if ((FHandle = SDL_LoadObject(name.c_str()))) {
      FName = name;
      FOpenError.clear();
      return true;
    }
    // SDL's text repeats the name first; the loader's own reason follows it.
    std::string reason = SDL_GetError();
    const std::string prefix = "Failed loading " + name + ": ";
    // Only a prefix at the very start is cut, so a message worded differently is kept whole.
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    tried += (tried.empty() ? "" : ", ") + name + " (" + reason + ")";
  }
  FOpenError = names.empty() ? "no library named" : "cannot load " + tried;
  return false;
}

void* TSharedLibrary::Symbol(const char* name) {
  void* address = FHandle ? SDL_LoadFunction(FHandle, name) : nullptr;
  // Recorded only while a library is open, so Error() reports either the failed open or the
  // missing names.
  if (FHandle && !address) FMissing.emplace_back(name);
  return address;
}

std::string TSharedLibrary::Error() const {
  if (!FHandle) return FOpenError.empty() ? "not loaded" : FOpenError;
  if (FMissing.empty()) return "";
  std::string text = FName + " lacks";
  for (const std::string& name : FMissing) text += " " + name;
  return text;
}
