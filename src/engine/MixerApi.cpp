/*
 * Opens the SDL2_mixer library at run time and fills a table of its functions. MixerApi does this
 * under a once flag through LoadMixerApi and keeps the outcome, good or bad, for every later
 * caller. The test names are read inside that one load, so they have no effect afterwards.
 */
#include "engine/MixerApi.h"

#include <mutex>

#include "engine/SharedLibrary.h"

namespace {

std::vector<std::string>& NamesForTest() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

std::vector<std::string> MixerLibraryNames() {
#if defined(_WIN32)
  return {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
  return {"libSDL2_mixer-2.0.0.dylib"};
#else
  return {"libSDL2_mixer-2.0.so.0"};
#endif
}

bool LoadMixerApi(const std::vector<std::string>& names, TMixerApi& api, std::string& error) {
  TSharedLibrary library;
  TMixerApi loaded;
  if (library.Open(names)) {
    library.Resolve(loaded.OpenAudio, "Mix_OpenAudio");
    library.Resolve(loaded.QuerySpec, "Mix_QuerySpec");
    library.Resolve(loaded.AllocateChannels, "Mix_AllocateChannels");
    library.Resolve(loaded.LoadWAV_RW, "Mix_LoadWAV_RW");
    library.Resolve(loaded.FreeChunk, "Mix_FreeChunk");
    library.Resolve(loaded.PlayChannelTimed, "Mix_PlayChannelTimed");
    library.Resolve(loaded.Playing, "Mix_Playing");
    library.Resolve(loaded.HaltChannel, "Mix_HaltChannel");
    library.Resolve(loaded.HookMusic, "Mix_HookMusic");
  }
  // One check covers a library that did not open and a function that was not found. Lookups went
  // into a local table, so the caller's never holds a partial set.
  if (!library.Complete()) {
    api = {};
    error = "SDL2_mixer could not be loaded: " + library.Error();
    return false;
  }
  library.Keep();
  api = loaded;
  return true;
}

const TMixerApi* MixerApi(std::string& error) {
  static std::once_flag once;
  static TMixerApi api;
  static bool loaded = false;
  static std::string failure;
  // A failed load is not tried again: later calls get null and the stored reason.
  std::call_once(once, [] {
    const std::vector<std::string>& forTest = NamesForTest();
    loaded = LoadMixerApi(forTest.empty() ? MixerLibraryNames() : forTest, api, failure);
  });
  if (!loaded) error = failure;
  return loaded ? &api : nullptr;
}

void SetMixerLibraryNamesForTest(std::vector<std::string> names) {
  NamesForTest() = std::move(names);
}
