// The engine's retained scene: everything the game creates through Engine.h, kept by handle, which
// the backends draw after each run event. Internal to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/FileRead.h"

struct SDL_Surface;
struct SDL_Texture;
struct Mix_Chunk;

uint64_t NextPictureSerial();

// One decoded picture (ARGB8888), shared by every texture made from the same bytes.
struct Picture {
  // Decoded on first use (PictureSurface), so that pictures never shown cost only their file bytes;
  // freed once a renderer that keeps its own copy has it.
  SDL_Surface* surface = nullptr;
  std::vector<uint8_t> packed;  // the PNG bytes, until decoded
  uint64_t hash = 0;
  uint64_t serial = NextPictureSerial();  // tells pictures apart for as long as the program runs
  int8_t opaque = -1;                     // every pixel fully opaque: 1; not: 0; not looked at: -1
  // How far from the centre its visible pixels reach, in the picture's own widths and heights (up
  // to 0.71 for the corners); -1: not looked at.
  float reach = -1;
  int64_t usedFrame = 0;      // the last run event that drew it or showed it
  int released = 0;           // times its pixels were let go (at most 4 counted)
  int64_t releasedFrame = 0;  // the run event that last let them go
  // The renderer-side copy, valid while its renderer generation is the live one.
  SDL_Texture* gpu = nullptr;
  int gpuGeneration = 0;
  ~Picture();
};
using PicturePtr = std::shared_ptr<Picture>;

struct Texture {
  PicturePtr picture;
  int32_t refs = 1;  // the game's handle plus every sprite showing it
  bool destroyed = false;
};

struct Sprite {
  int64_t order = 0;  // creation order: later-created is drawn in front within a priority
  bool cameraRelative = true;
  THandle texture = 0;
  Vector2 location, scale{1, 1};
  float angle = 0;
  float r = 1, g = 1, b = 1, a = 1;
  int32_t priority = 0;
  bool shown = false;
};

struct Particle {
  float x, y, z, vx, vy, vz;
  float age, life;
  float size0, size1;
};

struct ParticleSystem {
  PicturePtr picture;
  int32_t maxCount = 0;
  int32_t mode = 0;
  Vector3 gravity;
  float resistance = 0;
  Vector3 colorFrom{1, 1, 1}, colorTo{1, 1, 1};
  float lifeTime = 1;
  bool shown = false;
  std::vector<Particle> particles;  // capacity maxCount, reserved once
};

struct Emitter {
  THandle system = 0;
  Vector3 location;
  Vector3 dirFrom, dirTo;
  float speedFrom = 0, speedTo = 0;
  Vector2 startRange{1, 1}, endRange{1, 1};
  float carry = 0;  // the fraction of a particle left over from the last emission
};

struct Font {
  PicturePtr picture;
  struct Glyph {
    uint16_t x, y, w, h;
    int16_t bearingX, bearingY;
    uint16_t advance;
  };
  std::array<Glyph, 256> glyphs{};
  int lineHeight = 1, ascent = 1;
  bool cameraRelative = true;
};

struct Print {
  static constexpr int kMaxText = 255;
  char text[kMaxText + 1];
  Vector2 location, scale;
  float spacing;
  THandle font;
  float r, g, b, a;
};

struct Sound {
  std::shared_ptr<Mix_Chunk> chunk;
  int nameIndex = 0;  // into Scene::soundNames
  uint32_t lengthMs = 0;
  int channel = -1;      // mixer channel last used
  uint32_t startMs = 0;  // silent mode: when it started
  bool started = false;
};

enum class ClockMode { Real, Fixed };

struct InputState {
  std::array<uint8_t, 256> keyboard{};  // held on the keyboard
  std::array<uint8_t, 256> pad{};       // held on a gamepad
  std::array<uint8_t, 256> pressed{};   // pressed since the last run event
  std::array<uint8_t, 256> clicked{};   // pressed before this run event
  float mouseX = 0.5f, mouseY = 0.5f;   // 0..1 over the logical screen
  bool mouseDown = false, mousePressed = false, mouseClicked = false;
  bool textOn = false;  // text input wanted: a field is being typed into
  std::string typing;   // text typed since the last run event (UTF-8)
  std::string typed;    // text typed before this run event
};

struct Scene {
  THandle nextHandle = 1;
  int64_t nextOrder = 0;
  Vector3 camera{0, 0, -10};
  float fov = 45;
  THandle cameraHandle = 0;
  int32_t mipLevels = 1;

  std::unordered_map<uint64_t, std::weak_ptr<Picture>> pictures;  // by hash of the bytes
  std::unordered_map<THandle, Texture> textures;
  std::unordered_map<THandle, Sprite> sprites;
  std::unordered_map<THandle, ParticleSystem> systems;
  std::unordered_map<THandle, Emitter> emitters;
  // "struct": the game has a global named Font, which a file including both would otherwise see here.
  std::unordered_map<THandle, struct Font> fonts;
  std::unordered_map<THandle, Sound> sounds;
  std::unordered_map<std::string, bool> models;  // model file name -> exists
  // Particle textures by path on disk, read once for every system made from the same file (the
  // game makes systems for each missile, jet and puff); null for a file that could not be read.
  struct FilePicture {
    TFileIdentity identity;
    PicturePtr picture;
  };
  std::unordered_map<std::string, FilePicture> particlePictures;

  std::vector<Print> prints;
  float printR = 1, printG = 1, printB = 1, printA = 1;

  std::vector<std::string> soundNames;
  // What a sound file gave when last read, by path on disk: every walker makes its own sounds, and
  // the same unchanged file is neither read nor decoded again while a sound made from it lives.
  struct FileSound {
    TFileIdentity identity;
    uint32_t lengthMs = 0;  // 0: the file gave no sound
    bool withDevice = false;
    std::weak_ptr<Mix_Chunk> chunk;
  };
  std::unordered_map<std::string, FileSound> fileSounds;
  std::vector<int> soundsStarted;  // name indexes started during this run event

  InputState input;
  bool escEnabled = false;
  bool mouseHidden = false;
  bool exitRequested = false;

  bool headless = false;  // no window and no audio device
  ClockMode clock = ClockMode::Real;
  int64_t frame = 0;  // run events so far

  uint64_t rng = 0x9E3779B97F4A7C15ull;  // the engine's own generator (particle spread)
};

Scene& TheScene();

THandle NewHandle();
// Texture bookkeeping shared by sprites.
// Adds a reference to a live (not destroyed) texture; false when there is none.
bool TextureAddRef(THandle texture);
void TextureRelease(THandle texture);
Picture* TexturePicture(THandle texture);
uint64_t HashBytes(const void* data, size_t size);
// Decodes a picture from bytes (shared when the bytes were seen before); null when undecodable.
PicturePtr PictureFromBytes(const void* data, size_t size);
PicturePtr PictureFromFile(const std::string& gameName);
// The picture's pixels, decoded now if they were not yet; null when they cannot be.
SDL_Surface* PictureSurface(Picture& picture);
// Decodes one shown sprite's picture not decoded yet, of at most 512 x 512 pixels; false when there
// was none to decode. Hidden sprites' pictures wait until they are shown: decoded, they would hold
// their pixels for nothing while they stay hidden (most of the game's sprites, most of the time).
bool DecodeOnePicture();
// Drawing on the CPU, a picture of at most 512 x 512 pixels keeps its file bytes once decoded, so
// that its pixels can be let go while nothing uses it and decoded again when something does.
void KeepPicturesReleasable(bool keep);
// Lets go of the pixels of the pictures that kept their file bytes and that no shown sprite or
// particle system has used, nor anything drawn, for a second (longer for one let go before).
void ReleaseUnusedPictures();
// Drawing on the CPU, a picture about to be decoded when the decoded pixels of all pictures would
// exceed `bytes` (18 MiB at start) first makes the pictures that kept their file bytes and that
// nothing used in this run event let go of theirs, the longest unused first, until they fit.
// Returns the budget before.
size_t SetDecodedPictureBudget(size_t bytes);
// How many pictures let go of their pixels to make room so far.
uint64_t PicturesReleasedForRoom();
// Reads a whole regular file named as the game names it, of at most limit bytes.
TFileRead ReadGameFile(const std::string& gameName, uint64_t limit, std::vector<uint8_t>& bytes);

// Milliseconds on the engine's clock.
uint32_t SceneTickMs();
// Start of a run event: latches key and button presses, forgets the sounds of the last event.
void SceneBeginRunEvent();
// End of a run event: advances the particles by one step.
void SceneEndRunEvent();
void ParticlesStep(float dt);
// A uniform float in [0, 1) from the engine's own generator.
float SceneRandom();
