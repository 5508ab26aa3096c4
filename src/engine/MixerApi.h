// SDL2_mixer, loaded when the audio device is first opened rather than linked: the mixer and its
// decoders' libraries cost several milliseconds of every start, and headless runs never need them.
// Sound effects and the module player call the mixer through this table only.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

struct TMixerApi {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HookMusic) HookMusic = nullptr;
};

// The names the mixer's library goes by on this system, tried in order.
std::vector<std::string> MixerLibraryNames();

// Loads the mixer from the first of `names` that opens and resolves every function of the table.
// False when the library is missing or lacks a function, with the reason in `error`; the table is
// then left empty. A library that resolved stays loaded for the rest of the process.
bool LoadMixerApi(const std::vector<std::string>& names, TMixerApi& api, std::string& error);

// The process's mixer, loaded on the first call (thread-safe, once); null when it cannot be loaded,
// with the reason in `error`.
const TMixerApi* MixerApi(std::string& error);

// For tests: the names MixerApi() will try instead of MixerLibraryNames(). Only before its first call.
void SetMixerLibraryNamesForTest(std::vector<std::string> names);
