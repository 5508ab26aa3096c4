#include "game/Sandclock.h"

#include <cmath>
#include <numbers>

#include "game/Game.h"
#include "level/Resources.h"

namespace {

constexpr double kPulseStep = 0.1;
constexpr double kFullTurn = 2 * std::numbers::pi;

}  // namespace

int32_t SandclockFrameFor(double timeLeft, double timeLimit) {
  // Computed in reals so that a zero limit or a huge ratio gives "no frame" instead of overflow.
  double n = std::trunc(timeLeft / timeLimit * TSandclock::kFrameCount) + 1;
  if (!(n >= 1 && n <= TSandclock::kFrameCount)) return 0;
  return static_cast<int32_t>(n);
}

void TSandclock::Init() {
  FSprite = NewGameSprite();
  iSpriteScaleSet(FSprite, Vector2(1.25f, 1.25f));
  iSpriteLocationSet(FSprite, Vector2(14, 10.8f));
  for (int k = 1; k <= kFrameCount; ++k)
    FFrames[k] = LoadPackTexture("Data\\Sandclock.dat", k - 1, 1000059 + k);
  FFrame = kFrameCount;
  iSpriteTextureSwap(FSprite, FFrames[kFrameCount]);
  FPhase = 0;
}

// A new level starts full, white and with the pulse at rest, so the warning of the level before
// neither carries over nor rings early.
void TSandclock::Reset() {
  if (FFrame >= 1 && FFrame < kFrameCount) ShowFrame(kFrameCount);
  FPhase = 0;
  iSpriteColorSet(FSprite, 1, 1, 1, 1);
}

void TSandclock::Update() {
  int32_t n = SandclockFrameFor(Game->FTimeLeft, Game->FTimeLimit);
  if (n != 0 && n != FFrame) ShowFrame(n);
  if (FFrame >= 3) {
    iSpriteColorSet(FSprite, 1, 1, 1, 1);
    return;
  }
  Pulse();
}

void TSandclock::Restore(double phase) {
  int32_t n = SandclockFrameFor(Game->FTimeLeft, Game->FTimeLimit);
  if (n != 0 && n != FFrame) {
    iSpriteTextureSwap(FSprite, FFrames[FFrame]);
    FFrame = n;
    iSpriteTextureSwap(FSprite, FFrames[n]);
  }
  FPhase = phase;
  float s = FFrame >= 3 ? 1.0f : static_cast<float>(std::sin(FPhase));
  iSpriteColorSet(FSprite, 1, s, s, 1);
}

void TSandclock::ShowFrame(int32_t frame) {
  iSpriteTextureSwap(FSprite, FFrames[FFrame]);
  // The warning rings as the hourglass enters its last two steps.
  if (FFrame == 3 && frame == 2) PlaySoundNow(Game->FOutOfTimeSound);
  FFrame = frame;
  iSpriteTextureSwap(FSprite, FFrames[frame]);
}

// Red stays full while green and blue follow the sine: a red pulse every 63 frames, each with
// the warning sound again.
void TSandclock::Pulse() {
  FPhase += kPulseStep;
  if (FPhase > kFullTurn) {
    FPhase = 0;
    PlaySoundNow(Game->FOutOfTimeSound);
  }
  float s = static_cast<float>(std::sin(FPhase));
  iSpriteColorSet(FSprite, 1, s, s, 1);
}
