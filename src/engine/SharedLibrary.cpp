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
    tried += (tried.empty() ? "" : ", ") + name;
    FOpenError = SDL_GetError();
  }
  FOpenError = names.empty() ? "no library named" : "cannot load " + tried + ": " + FOpenError;
  return false;
}

void* TSharedLibrary::Symbol(const char* name) {
  void* address = FHandle ? SDL_LoadFunction(FHandle, name) : nullptr;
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
