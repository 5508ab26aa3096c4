// The module player: XM tunes rendered by libopenmpt. With an audio device the tune is mixed in
// through SDL_mixer's music hook on the audio thread; without one (headless runs, tests, machines
// without sound) it advances on the game's tick clock, so the pattern order the frame loop watches
// moves on exactly as it would while playing, deterministically.
#include <algorithm>
#include <atomic>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Audio.h"
#include "engine/FileRead.h"
#include "engine/Measure.h"
#include "engine/MixerApi.h"
#include "engine/Paths.h"
#include "platform/Platform.h"

namespace {

// Rate at which a tune is rendered and discarded when there is no device: only its timing matters.
constexpr int32_t kSilentRate = 8000;
constexpr size_t kSilentChunk = 1024;

struct Song {
  std::string file;  // as the game named it
  size_t bytes = 0;  // of the module file
  std::unique_ptr<openmpt::module> module;
  bool ended = false;
  uint32_t startTick = 0;      // silent clock: when SongPlay started it
  uint64_t silentSamples = 0;  // silent clock: samples rendered so far
};

struct DeviceFormat {
  int rate = 0;
  uint16_t format = 0;
  int channels = 0;
};

// Everything the player keeps. Never destroyed: the audio thread may still call the hook while the
// program exits.
struct PlayerState {
  // Guards every song and its module: libopenmpt objects are not thread-safe and the audio thread
  // renders the playing one. No SDL call is made while it is held (the hook takes SDL's audio lock).
  std::mutex mutex;
  std::map<int32_t, std::unique_ptr<Song>> songs;
  int32_t nextHandle = 1;
  Song* playing = nullptr;
  bool playingOnDevice = false;
  std::atomic<int32_t> deviceOrder{0};  // published by the audio thread for the game thread
  DeviceFormat device;
  bool hooked = false;  // game thread only
};

PlayerState& Player() {
  static PlayerState* const state = new PlayerState;
  return *state;
}

std::ostream& NoLog() {
  static std::ostream discard(nullptr);
  return discard;
}

int32_t CurrentOrder(const Song& song) {
  return song.ended ? 0 : song.module->get_current_order();
}

bool Renderable(const DeviceFormat& device) {
  const bool sampleFormat = device.format == AUDIO_F32SYS || device.format == AUDIO_S16SYS;
  return sampleFormat && (device.channels == 1 || device.channels == 2 || device.channels == 4);
}

// Renders up to `frames` frames of the tune in the device's format; returns the frames rendered.
size_t RenderFrames(openmpt::module& module, const DeviceFormat& device, uint8_t* stream, size_t frames) {
  const bool isFloat = device.format == AUDIO_F32SYS;
  switch (device.channels) {
    case 1:
      return isFloat ? module.read(device.rate, frames, reinterpret_cast<float*>(stream))
                     : module.read(device.rate, frames, reinterpret_cast<int16_t*>(stream));
    case 2:
      return isFloat
                 ? module.read_interleaved_stereo(device.rate, frames, reinterpret_cast<float*>(stream))
                 : module.read_interleaved_stereo(device.rate, frames, reinterpret_cast<int16_t*>(stream));
    case 4:
      return isFloat ? module.read_interleaved_quad(device.rate, frames, reinterpret_cast<float*>(stream))
                     : module.read_interleaved_quad(device.rate, frames, reinterpret_cast<int16_t*>(stream));
    default:
      return 0;
  }
}

// SDL_mixer's music hook, on the audio thread. The stream arrives silent; the tune overwrites it.
void MixMusic(void*, Uint8* stream, int length) {
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  Song* song = player.playing;
  if (!song || !player.playingOnDevice || song->ended) return;
  const DeviceFormat& device = player.device;
  const size_t frameBytes = SDL_AUDIO_BITSIZE(device.format) / 8 * size_t(device.channels);
  const size_t frames = size_t(length) / frameBytes;
  const size_t rendered = RenderFrames(*song->module, device, stream, frames);
  if (rendered < frames) {
    std::fill(stream + rendered * frameBytes, stream + length, uint8_t(0));
    song->ended = true;
  }
  player.deviceOrder.store(CurrentOrder(*song), std::memory_order_relaxed);
}

// Installs the music hook once a device we can render for is open; false while there is none.
bool HookDevice() {
  PlayerState& player = Player();
  if (player.hooked) return true;
  DeviceFormat device;
  if (!EngineAudioOpen()) return false;
  // An open device means the mixer loaded.
  std::string error;
  const TMixerApi* mix = MixerApi(error);
  if (!mix || mix->QuerySpec(&device.rate, &device.format, &device.channels) == 0 || !Renderable(device))
    return false;
  {
    const std::lock_guard lock(player.mutex);
    player.device = device;
  }
  mix->HookMusic(MixMusic, nullptr);
  player.hooked = true;
  return true;
}

// Without a device: renders (and discards) the audio of the ticks since SongPlay.
void AdvanceSilently(Song& song) {
  static float scratch[kSilentChunk];
  const uint64_t elapsed = uint32_t(GetTickCount() - song.startTick);
  const uint64_t due = elapsed * kSilentRate / 1000;
  while (!song.ended && song.silentSamples < due) {
    const size_t wanted = size_t(std::min<uint64_t>(kSilentChunk, due - song.silentSamples));
    const size_t rendered = song.module->read(kSilentRate, wanted, scratch);
    song.silentSamples += rendered;
    song.ended = rendered < wanted;
  }
}

// The whole file, or nothing when it is not a regular file of a tune's size.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<uint8_t> data;
  return ReadRegularFile(path, kMaxTuneFileBytes, data) == TFileRead::Ok ? data : std::vector<uint8_t>{};
}

std::unique_ptr<openmpt::module> OpenModule(const std::vector<uint8_t>& data) {
  if (data.empty()) return nullptr;
  try {
    auto module = std::make_unique<openmpt::module>(data, NoLog());
    module->set_repeat_count(0);  // play once: the order falls back to 0 at the end
    return module;
  } catch (const std::exception&) {
    return nullptr;
  }
}

Song* Find(PlayerState& player, int32_t handle) {
  const auto found = player.songs.find(handle);
  return found == player.songs.end() ? nullptr : found->second.get();
}

}  // namespace

int32_t SongLoadFromFile(const char* fileName) {
  if (!fileName) return 0;
  const std::vector<uint8_t> data = ReadWholeFile(ResolvePath(fileName));
  auto module = OpenModule(data);
  if (!module) return 0;
  auto song = std::make_unique<Song>();
  song->file = fileName;
  song->bytes = data.size();
  song->module = std::move(module);
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  const int32_t handle = player.nextHandle++;
  player.songs[handle] = std::move(song);
  return handle;
}

void SongPlay(int32_t song) {
  const bool onDevice = HookDevice();
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  Song* found = Find(player, song);
  if (!found) return;
  found->module->set_position_order_row(0, 0);
  // Heard, the tune is mixed as well as the library mixes; unheard, only its timing matters, and
  // the plainest mix (no interpolation, no volume ramps) keeps the same time for a third of the work.
  found->module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, onDevice ? 0 : 1);
  found->module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, onDevice ? -1 : 0);
  found->ended = false;
  found->startTick = GetTickCount();
  found->silentSamples = 0;
  player.playing = found;
  player.playingOnDevice = onDevice;
  player.deviceOrder.store(0, std::memory_order_relaxed);
}

void SongFree(int32_t song) {
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  const auto found = player.songs.find(song);
  if (found == player.songs.end()) return;
  if (player.playing == found->second.get()) {
    player.playing = nullptr;
    player.deviceOrder.store(0, std::memory_order_relaxed);
  }
  player.songs.erase(found);
}

int32_t SongGetOrder(int32_t song) {
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  Song* found = Find(player, song);
  if (!found || found != player.playing) return 0;
  if (player.playingOnDevice) return player.deviceOrder.load(std::memory_order_relaxed);
  AdvanceSilently(*found);
  return CurrentOrder(*found);
}

bool SongDebugInfo(std::string& file, int32_t& order) {
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  if (!player.playing) return false;
  file = player.playing->file;
  if (player.playingOnDevice) {
    order = player.deviceOrder.load(std::memory_order_relaxed);
  } else {
    AdvanceSilently(*player.playing);
    order = CurrentOrder(*player.playing);
  }
  return true;
}

size_t SongMemoryBytes(int& count) {
  PlayerState& player = Player();
  const std::lock_guard lock(player.mutex);
  size_t bytes = 0;
  for (const auto& [handle, song] : player.songs) bytes += song->bytes;
  count = int(player.songs.size());
  return bytes;
}
