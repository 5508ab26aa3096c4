// Sound effects through SDL2_mixer, loaded when the device opens. Without a device (or without the
// mixer's library) the game runs silent, and a sound counts as playing for its WAV's duration on the
// engine's clock, so iSoundPlaying means the same everywhere.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/Audio.h"
#include "engine/MixerApi.h"
#include "engine/Paths.h"
#include "engine/Scene.h"

// The whole sound is handed to SDL through an int size.
static_assert(kMaxSoundFileBytes <= uint64_t(INT32_MAX));

namespace {

constexpr int kChannels = 32, kMaxChannels = 128;
// The output the mixer is opened for: 44.1 kHz, 16-bit stereo, 1024 frames a buffer.
constexpr int kOutputRate = 44100, kOutputChannels = 2, kOutputFrames = 1024;
constexpr Uint16 kOutputFormat = AUDIO_S16SYS;

struct AudioDevice {
  bool tried = false, open = false;
  std::thread opening;              // opens the device apart from the game's thread until joined
  std::atomic<bool> opened{false};  // the opening thread has finished
  const TMixerApi* mix = nullptr;   // set while the device is open
  int rate = 0;
  std::vector<THandle> owners;  // the sound each mixer channel last started
  std::unordered_map<uint64_t, std::weak_ptr<Mix_Chunk>> chunks;
};

AudioDevice& Device() {
  static AudioDevice device;
  return device;
}

// The mixer; called only once the device is open (decoding) or for a sound with a chunk, which it
// has only then.
const TMixerApi& Mixer() {
  return *Device().mix;
}

Sound* Find(THandle handle) {
  auto it = TheScene().sounds.find(handle);
  return it == TheScene().sounds.end() ? nullptr : &it->second;
}

uint32_t WavLengthMs(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > kMaxSoundFileBytes) return 0;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer, &length))
    return 0;
  SDL_FreeWAV(buffer);
  uint64_t bytesPerSecond = uint64_t(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  return bytesPerSecond ? uint32_t(uint64_t(length) * 1000 / bytesPerSecond) : 0;
}

// The length of a chunk in the device's format.
uint32_t ChunkLengthMs(const Mix_Chunk& chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mixer().QuerySpec(&rate, &format, &channels) == 0) return 0;
  uint64_t bytesPerSecond = uint64_t(rate) * uint64_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond ? uint32_t(uint64_t(chunk.alen) * 1000 / bytesPerSecond) : 0;
}

// One decoded chunk per distinct WAV, shared by every sound made from it.
std::shared_ptr<Mix_Chunk> Chunk(const std::vector<uint8_t>& bytes) {
  uint64_t hash = HashBytes(bytes.data(), bytes.size());
  auto& cache = Device().chunks;
  if (auto it = cache.find(hash); it != cache.end()) {
    if (auto chunk = it->second.lock()) return chunk;
  }
  Mix_Chunk* raw = Mixer().LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!raw) return nullptr;
  std::shared_ptr<Mix_Chunk> chunk(raw, Mixer().FreeChunk);
  cache[hash] = chunk;
  return chunk;
}

bool OwnsChannel(THandle handle, const Sound& s) {
  const auto& owners = Device().owners;
  return s.channel >= 0 && size_t(s.channel) < owners.size() && owners[size_t(s.channel)] == handle;
}

int PlayOnChannel(Mix_Chunk* chunk, int channel) {
  int used = Mixer().PlayChannelTimed(channel, chunk, 0, -1);
  if (used < 0 && channel < 0 && int(Device().owners.size()) < kMaxChannels) {
    Device().owners.resize(size_t(Mixer().AllocateChannels(int(Device().owners.size()) * 2)), 0);
    used = Mixer().PlayChannelTimed(-1, chunk, 0, -1);
  }
  return used;
}

void Start(THandle handle, Sound& s, bool restart) {
  Scene& scene = TheScene();
  s.startMs = SceneTickMs();
  s.started = true;
  // Room for a busy frame's sounds from the start, so that a frame of play does not allocate.
  if (scene.soundsStarted.capacity() == 0) scene.soundsStarted.reserve(64);
  scene.soundsStarted.push_back(s.nameIndex);
  if (!s.chunk) return;
  int channel = PlayOnChannel(s.chunk.get(), restart && OwnsChannel(handle, s) ? s.channel : -1);
  s.channel = channel;
  if (channel >= 0) Device().owners[size_t(channel)] = handle;
}

}  // namespace

namespace {

// Whether SDL can open the device the mixer would open. Tried before the mixer is loaded: without
// a device, the mixer and its decoders' libraries (megabytes of them) would stay loaded for nothing.
bool DeviceOpens() {
  SDL_AudioSpec want{}, have{};
  want.freq = kOutputRate;
  want.format = kOutputFormat;
  want.channels = kOutputChannels;
  want.samples = kOutputFrames;
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (probe == 0) return false;
  SDL_CloseAudioDevice(probe);
  return true;
}

bool OpenDevice(AudioDevice& d) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (!DeviceOpens()) {
    std::fprintf(stderr, "tumblewick: no sound (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  std::string error;
  const TMixerApi* mix = MixerApi(error);
  if (!mix || mix->OpenAudio(kOutputRate, kOutputFormat, kOutputChannels, kOutputFrames) != 0) {
    std::fprintf(stderr, "tumblewick: no sound (%s)\n", mix ? Mix_GetError() : error.c_str());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  d.mix = mix;
  d.owners.assign(size_t(mix->AllocateChannels(kChannels)), 0);
  Uint16 format;
  int channels;
  mix->QuerySpec(&d.rate, &format, &channels);
  d.open = true;
  return true;
}

}  // namespace

void EngineAudioOpenInBackground() {
  AudioDevice& d = Device();
  if (d.tried || TheScene().headless || d.opening.joinable()) return;
  d.opened = false;
  d.opening = std::thread([&d] {
    OpenDevice(d);
    SDL_TLSCleanup();  // SDL's per-thread state (its error text) goes with the thread
    d.opened = true;
  });
}

bool EngineAudioOpening() {
  const AudioDevice& d = Device();
  return d.opening.joinable() && !d.opened;
}

bool EngineAudioOpen() {
  AudioDevice& d = Device();
  if (d.opening.joinable()) {
    d.opening.join();
    d.tried = true;
  }
  if (d.tried || TheScene().headless) return d.open;
  d.tried = true;
  return OpenDevice(d);
}

int EngineAudioRate() {
  if (Device().opening.joinable()) EngineAudioOpen();
  return Device().open ? Device().rate : 0;
}

namespace {

// Reads and decodes a sound file: by the mixer when there is a device, else only to learn
// its length. Gives false for a missing file.
bool ReadSound(const char* fileName, Sound& sound) {
  std::vector<uint8_t> bytes;
  const TFileRead read = ReadGameFile(fileName, kMaxSoundFileBytes, bytes);
  if (read == TFileRead::Missing) return false;
  if (read != TFileRead::Ok || bytes.empty()) {
    sound.lengthMs = 0;
  } else if (EngineAudioOpen()) {
    sound.chunk = Chunk(bytes);
    sound.lengthMs = sound.chunk ? ChunkLengthMs(*sound.chunk) : 0;
  } else {
    sound.lengthMs = WavLengthMs(bytes);
  }
  if (sound.lengthMs == 0) {
    std::fprintf(stderr, "tumblewick: cannot read the sound \"%s\" (%s)\n", fileName,
                 read == TFileRead::Ok ? "damaged" : FileReadProblem(read));
  }
  return true;
}

}  // namespace

THandle iSoundCreate(const char* fileName, int32_t) {
  if (!fileName) return 0;
  const std::string path = ResolvePath(fileName);
  TFileIdentity identity;
  const bool regular = RegularFileIdentity(path, identity);
  const bool device = EngineAudioOpen();
  Sound sound;
  auto& files = TheScene().fileSounds;
  auto it = files.find(path);
  bool reused = false;
  // The same file unchanged: its length (and while one lives, its decoded chunk) are taken again.
  // A file that gave no sound is not read again until it changes.
  if (regular && it != files.end() && it->second.identity == identity && it->second.withDevice == device) {
    if (it->second.lengthMs == 0) return 0;
    sound.chunk = it->second.chunk.lock();
    if (!device || sound.chunk) {
      sound.lengthMs = it->second.lengthMs;
      reused = true;
    }
  }
  if (!reused) {
    if (!ReadSound(fileName, sound)) return 0;
    if (regular) files[path] = {identity, sound.lengthMs, device, sound.chunk};
  }
  if (sound.lengthMs == 0) return 0;
  Scene& s = TheScene();
  // A sound made again (every walker makes its own) shares its name's entry, so the list holds one
  // name per file however long the game runs.
  auto known = std::find(s.soundNames.begin(), s.soundNames.end(), fileName);
  sound.nameIndex = int(known - s.soundNames.begin());
  if (known == s.soundNames.end()) s.soundNames.emplace_back(fileName);
  THandle handle = NewHandle();
  s.sounds[handle] = std::move(sound);
  return handle;
}

void iSoundPlay(THandle sound, int32_t) {
  Sound* s = Find(sound);
  if (s && !iSoundPlaying(sound)) Start(sound, *s, false);
}

void iSoundPlayNow(THandle sound, int32_t) {
  if (Sound* s = Find(sound)) Start(sound, *s, true);
}

int32_t iSoundPlaying(THandle sound) {
  Sound* s = Find(sound);
  if (!s || !s->started) return 0;
  if (s->chunk) return OwnsChannel(sound, *s) && Mixer().Playing(s->channel) ? 1 : 0;
  return SceneTickMs() - s->startMs < s->lengthMs ? 1 : 0;
}

void iSoundDestroy(THandle sound) {
  Sound* s = Find(sound);
  if (!s) return;
  if (s->chunk && OwnsChannel(sound, *s)) {
    Mixer().HaltChannel(s->channel);
    Device().owners[size_t(s->channel)] = 0;
  }
  TheScene().sounds.erase(sound);
}

size_t SoundMemoryBytes(int& count) {
  size_t bytes = 0;
  count = 0;
  for (const auto& [hash, weak] : Device().chunks) {
    if (auto chunk = weak.lock()) {
      bytes += chunk->alen;
      ++count;
    }
  }
  return bytes;
}
