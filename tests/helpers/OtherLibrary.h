// For the run-time library loaders' tests: a library that loads wherever the game runs but holds none
// of the functions they look for — SDL2 itself, which the game links.
#pragma once

#include <string>

inline std::string SdlLibraryName() {
#if defined(_WIN32)
  return "SDL2.dll";
#elif defined(__APPLE__)
  return "libSDL2-2.0.0.dylib";
#else
  return "libSDL2-2.0.so.0";
#endif
}
