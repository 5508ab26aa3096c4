// The module player with an audio device: the tune renders in SDL_mixer's music hook on the audio
// thread, which publishes the order for the game thread. SDL's "disk" driver stands in for a sound
// card. The engine keeps its audio device for the whole process, and the other tests run headless,
// so this one runs in a process of its own (a death-test child that starts the test program anew).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "TempFolder.h"
#include "TestModule.h"
#include "engine/Audio.h"
#include "engine/Paths.h"
#include "platform/Platform.h"

namespace {

// Exits 0 when the orders published by the audio thread climb and then fall back to 0 at the end;
// otherwise prints what went wrong and exits 1.
[[noreturn]] void PlayOnDevice(const TempFolder& folder) {
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "device: %s\n", why.c_str());
    std::exit(1);
  };
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder.Path() / "audio.raw").c_str(), 1);
  SetGameFolder(folder.Path().string());
  // Three orders of half a second each: speed 3 at 150 BPM is 50 ms a row.
  folder.Write("sound/3.xm", MakeModule({1, 0, 1}, 2, 0, 3, 150));
  if (!EngineAudioOpen()) fail("the disk audio driver did not open");
  const int32_t song = SongLoadFromFile("sound\\3.xm");
  if (song == 0) fail("the module did not load");
  SongPlay(song);

  // The audio thread plays in real time; watch the orders it publishes until the tune has ended.
  int32_t highest = 0, last = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (bool ended = false; !ended;) {
    if (std::chrono::steady_clock::now() > deadline) fail("the tune never ended");
    const int32_t order = SongGetOrder(song);
    if (order < last && order != 0) fail("the order went back to " + std::to_string(order));
    ended = order == 0 && highest == 2;
    highest = std::max(highest, order);
    last = order;
    std::this_thread::yield();
  }
  std::string file;
  int32_t order = -1;
  if (!SongDebugInfo(file, order) || file != "sound\\3.xm" || order != 0) fail("debug info after the end");
  SongFree(song);
  std::exit(0);
}

TEST(ModulePlayerDevice, AudioThreadPublishesTheOrderAndZeroAtTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TempFolder folder;
  EXPECT_EXIT(PlayOnDevice(folder), ::testing::ExitedWithCode(0), "");
}

}  // namespace
