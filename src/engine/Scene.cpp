/*
 * Holds the one scene behind TheScene() and the small services over it: handles, clock, random
 * numbers, run-event boundaries and read-outs of its contents. SceneBeginRunEvent hands the input
 * gathered since the last event to the one starting, and SceneEndRunEvent steps the particles.
 * With the fixed clock, time follows the scene's frame count alone.
 */
#include "engine/Scene.h"

#include <chrono>

#include "engine/EngineDebug.h"
#include "engine/FileRead.h"
#include "engine/Paths.h"

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Counts up from 1, which leaves 0 free to mean no handle.
THandle NewHandle() {
  return TheScene().nextHandle++;
}

namespace {
int64_t FilesRead = 0;
}  // namespace

TFileRead ReadGameFile(const std::string& gameName, uint64_t limit, std::vector<uint8_t>& bytes) {
  const TFileRead result = ReadRegularFile(ResolvePath(gameName), limit, bytes);
  if (result == TFileRead::Ok) ++FilesRead;
  return result;
}

int64_t EngineFilesRead() {
  return FilesRead;
}

uint32_t SceneTickMs() {
  const Scene& s = TheScene();
  // A frame lasts 40/3 ms; multiplying the whole count first keeps rounding from accumulating:
  // frame 1 gives 13, frame 3 gives 40.
  if (s.clock == ClockMode::Fixed) return uint32_t(s.frame * 40 / 3);
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return uint32_t(ms.count());
}

uint32_t EngineTickCount() {
  return SceneTickMs();
}

float SceneRandom() {
  // xorshift64*: fast, and independent of the game's generator.
  uint64_t& x = TheScene().rng;
  // The state must not be zero, since these shifts would keep it zero.
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  // The top 24 bits fit a float exactly, so the largest result stays below 1.
  return float((x * 0x2545F4914F6CDD1Dull) >> 40) / float(1 << 24);
}

void SceneBeginRunEvent() {
  Scene& s = TheScene();
  InputState& in = s.input;
  in.clicked = in.pressed;
  // Cleared only after the copy, so a press counts as clicked for one event.
  in.pressed.fill(0);
  in.mouseClicked = in.mousePressed;
  in.mousePressed = false;
  in.typed.swap(in.typing);
  in.typing.clear();
  s.soundsStarted.clear();
}

void SceneEndRunEvent() {
  ParticlesStep(1.0f / 75.0f);
}

double iSystemTimer() {
  const Scene& s = TheScene();
  if (s.clock == ClockMode::Fixed) return double(s.frame) / 75.0;
  return SceneTickMs() / 1000.0;
}

void iExit() {
  TheScene().exitRequested = true;
}

void iEscEnable(int32_t enable) {
  TheScene().escEnabled = enable != 0;
}

int EngineShownSpriteCount() {
  int count = 0;
  for (const auto& [handle, sprite] : TheScene().sprites) count += sprite.shown ? 1 : 0;
  return count;
}

std::vector<std::string> EnginePrintedTexts() {
  std::vector<std::string> texts;
  for (const Print& p : TheScene().prints) texts.emplace_back(p.text);
  return texts;
}

std::vector<TPrintedText> EnginePrints() {
  std::vector<TPrintedText> prints;
  for (const Print& p : TheScene().prints)
    prints.push_back({p.text, p.location.x, p.location.y, p.scale.x, p.scale.y});
  return prints;
}

size_t EngineSoundNameCount() {
  return TheScene().soundNames.size();
}

std::vector<std::string> EngineSoundsStarted() {
  const Scene& s = TheScene();
  std::vector<std::string> names;
  for (int index : s.soundsStarted) names.push_back(s.soundNames[size_t(index)]);
  return names;
}
