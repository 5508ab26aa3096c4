// SDL2_mixer loaded at run time: the real library gives every function of the table; a missing
// library, or one without the mixer's functions, gives a reason naming it and an empty table; and a
// game whose mixer cannot be loaded says why and plays silently, like one without a device.
// Opening the device happens once per process, so those cases run in processes of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/MixerApi.h"
#include "engine/Paths.h"
#include "helpers/OtherLibrary.h"

namespace {

std::vector<std::pair<const char*, bool>> Resolved(const TMixerApi& api) {
  return {{"Mix_OpenAudio", api.OpenAudio != nullptr},
          {"Mix_QuerySpec", api.QuerySpec != nullptr},
          {"Mix_AllocateChannels", api.AllocateChannels != nullptr},
          {"Mix_LoadWAV_RW", api.LoadWAV_RW != nullptr},
          {"Mix_FreeChunk", api.FreeChunk != nullptr},
          {"Mix_PlayChannelTimed", api.PlayChannelTimed != nullptr},
          {"Mix_Playing", api.Playing != nullptr},
          {"Mix_HaltChannel", api.HaltChannel != nullptr},
          {"Mix_HookMusic", api.HookMusic != nullptr}};
}

TEST(MixerApi, TheSystemLibraryGivesEveryFunction) {
  TMixerApi api;
  std::string error;
  ASSERT_TRUE(LoadMixerApi(MixerLibraryNames(), api, error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  for (const auto& [name, found] : Resolved(api)) EXPECT_TRUE(found) << name;
  int rate = -1, channels = -1;
  Uint16 format = 0;
  EXPECT_EQ(api.QuerySpec(&rate, &format, &channels), 0) << "no device is open in this process";
}

TEST(MixerApi, ALibraryThatCannotServeGivesItsReasonAndAnEmptyTable) {
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> reason;  // parts of the error text
  } cases[] = {
      {{"libtw-no-such-mixer.so.0"},
       {"SDL2_mixer could not be loaded", "cannot load libtw-no-such-mixer.so.0"}},
      {{"libtw-no-such-mixer.so.0", "libtw-nor-this.so.0"},
       {"cannot load libtw-no-such-mixer.so.0 (", "), libtw-nor-this.so.0 ("}},
      {{}, {"no library named"}},
      {{"libtw-no-such-mixer.so.0", SdlLibraryName()},
       {SdlLibraryName() + " lacks Mix_OpenAudio Mix_QuerySpec"}},
  };
  for (const auto& c : cases) {
    TMixerApi api;
    std::string error;
    ASSERT_TRUE(LoadMixerApi(MixerLibraryNames(), api, error)) << error;  // a full table to be emptied
    EXPECT_FALSE(LoadMixerApi(c.names, api, error)) << c.reason.front();
    for (const std::string& part : c.reason) EXPECT_NE(error.find(part), std::string::npos) << error;
    for (const auto& [name, found] : Resolved(api)) EXPECT_FALSE(found) << name << " after: " << error;
  }
}

// Opens the device (SDL's dummy driver) with the mixer from `names` (the system's when empty) and
// plays one of the game's sounds; with `background`, the opening starts on its own thread as the
// window host starts it, and the first use waits for it. Exits 0 when the device opened exactly when
// `expectOpen` says and the sound plays either way; else prints what went wrong and exits 1.
[[noreturn]] void PlayWithMixer(const std::vector<std::string>& names, bool expectOpen, bool background) {
  auto fail = [](const char* why) {
    std::fprintf(stderr, "child: %s\n", why);
    std::exit(1);
  };
  if (!names.empty()) SetMixerLibraryNamesForTest(names);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetGameFolder(TW_GAME_DIR);
  if (background) {
    EngineAudioOpenInBackground();
    EngineAudioOpenInBackground();  // a second start changes nothing
  }
  if (EngineAudioOpen() != expectOpen) fail(expectOpen ? "the device did not open" : "the device opened");
  if (EngineAudioOpen() != expectOpen) fail("a second open changed its mind");
  if (EngineAudioOpening()) fail("the device is still opening after its first use");
  if ((EngineAudioRate() > 0) != expectOpen) fail("the rate does not match the device");
  std::string error;
  if ((MixerApi(error) != nullptr) != expectOpen) fail("the mixer's table does not match the device");
  const THandle sound = iSoundCreate("sound\\die.wav", 0);
  if (sound == 0) fail("no sound was made");
  iSoundPlay(sound, 0);
  if (!iSoundPlaying(sound)) fail("the sound is not playing");
  iSoundDestroy(sound);
  std::exit(0);
}

TEST(MixerApiDeathTest, WithoutTheMixerTheGameSaysWhyAndPlaysSilently) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool background : {false, true}) {
    EXPECT_EXIT(
        PlayWithMixer({"libtw-no-such-mixer.so.0"}, false, background), ::testing::ExitedWithCode(0),
        "tumblewick: no sound \\(SDL2_mixer could not be loaded: cannot load libtw-no-such-mixer\\.so\\.0")
        << (background ? "opened in the background" : "opened at first use");
  }
}

TEST(MixerApiDeathTest, WithTheSystemMixerTheDeviceOpens) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool background : {false, true}) {
    EXPECT_EXIT(PlayWithMixer({}, true, background), ::testing::ExitedWithCode(0), "")
        << (background ? "opened in the background" : "opened at first use");
  }
}

// Whether the mixer's library is mapped into this process (Linux; elsewhere always false).
bool MixerMapped() {
#if defined(__linux__)
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libSDL2_mixer") != std::string::npos) return true;
  }
#endif
  return false;
}

// A driver that starts but whose device cannot open (the disk driver writing into a folder that is
// not there, as a machine whose sound card is missing): no sound, said with SDL's reason, and the
// mixer is never loaded for it. Exits 0 when so.
[[noreturn]] void OpenWithoutDevice() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/tw-no-such-folder/audio.raw", 1);
  SetGameFolder(TW_GAME_DIR);
  if (EngineAudioOpen()) {
    std::fprintf(stderr, "child: the device opened\n");
    std::exit(1);
  }
  if (MixerMapped()) {
    std::fprintf(stderr, "child: the mixer was loaded without a device\n");
    std::exit(1);
  }
  const THandle sound = iSoundCreate("sound\\die.wav", 0);
  iSoundPlay(sound, 0);
  std::exit(sound != 0 && iSoundPlaying(sound) ? 0 : 1);
}

TEST(MixerApiDeathTest, WithoutADeviceTheMixerIsNotLoaded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenWithoutDevice(), ::testing::ExitedWithCode(0), "tumblewick: no sound \\(");
}

}  // namespace
