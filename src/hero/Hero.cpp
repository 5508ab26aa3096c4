/*
 * Sets up the player's figure with its pictures, sounds, particles and missile pool, and keeps the
 * shown picture in step with his state. Init has to run before the rest, and Reset puts him back
 * into a hidden standing pose between levels. Walk, JumpPose and Stop go through Switch, which
 * changes the texture, FFrame and FFacing together. The state flags decide which picture set
 * FFrame counts in, and the per-frame update reads and changes the same flags.
 */
#include "hero/Hero.h"

#include "level/Limits.h"
#include "level/ParticleSetUp.h"
#include "level/Resources.h"
#include "platform/Platform.h"

namespace {

int32_t LoadFrame(int entry) {
  return LoadPackTexture("data\\Cosmonaut.dat", entry, 1001000 + entry);
}

}  // namespace

// The rise adds these steps while the counter climbs, and the fall takes them off while it runs
// back. Counters 0 to 10 give 0.2 each and 11 to 25 give 0.14, so the first 26 steps lift him 4.3.
// Below 0 the step stays 0.2, the steady speed of a long fall.
double FallStep(int32_t counter) {
  if (counter > 40) return 0;
  if (counter >= 36) return 0.05;
  if (counter >= 31) return 0.08;
  if (counter >= 26) return 0.1;
  if (counter >= 11) return 0.14;
  return 0.2;
}

void THero::Init() {
  CreateJet();
  CreateDust();
  FDustTimer = -1;
  for (int k = 1; k <= kMissileCount; ++k) {
    FMissiles[k] = std::make_unique<THeroMissile>();
    FMissiles[k]->Init();
  }
  FStepSound = iSoundCreate("sound\\step.wav", 0);
  FJumpSound = iSoundCreate("sound\\hero_jump.wav", 0);
  FDieSound = iSoundCreate("sound\\die.wav", 0);
  FShootSound = iSoundCreate("sound\\shoot.wav", 0);
  FSprite = NewGameSprite();
  iSpriteScaleSet(FSprite, Vector2(3.2f, 3.2f));
  LoadPictures();
  FWalking = FFalling = FRising = false;
  FFrame = 1;
  FFacing = 1;
  iSpriteTextureSwap(FSprite, FWalkFrames[1][1]);
  FX = -10;
  FY = -8;
  FHalfHeight = kHeroHalfHeight;
  FHalfWidth = kHeroHalfWidth;
  Place();
}

void THero::CreateJet() {
  FJetGravity = Vector3(0, 3, 8);
  FJetParticles = MakeParticles(100, 1, FJetGravity, Vector3(1, 0.5f, 0), Vector3(1, 0, 0), 0.5f);
  FJetEmitter = MakeEmitter(FJetParticles, Vector3(0, -3, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                            Vector2(1, 2), Vector2(1.5f, 3));
  iParticleRenderModeSet(FJetParticles, 1);
  iParticleShow(FJetParticles);
}

void THero::CreateDust() {
  // Borrows FJetGravity for a zero vector. RiseOn refills x and y before each jet burst but not z,
  // so z stays 0 after Init.
  FJetGravity = Vector3(0, 0, 0);
  FDustParticles = MakeParticles(50, 0, FJetGravity, Vector3(1, 1, 1), Vector3(1, 1, 1), 0.5f);
  FDustEmitter = MakeEmitter(FDustParticles, Vector3(0, -3, 0), Vector3(-0.1f, 1, 0), Vector3(0.1f, 1, 0),
                             Vector2(1, 1.5f), Vector2(1, 1.5f));
  iParticleShow(FDustParticles);
}

// Per facing: 8 walk, 5 jump, 5 cheer and 6 dying pictures, in that order in the pack.
void THero::LoadPictures() {
  // The offsets lay the sets end to end: walk 0 to 15, jump 16 to 25, cheer 26 to 35, dying 36 to
  // 47. Jump picture 3 facing right is 5 * 1 + 3 + 15 = 23.
  for (int d = 0; d <= 1; ++d) {
    for (int f = 1; f <= 8; ++f) FWalkFrames[d][f] = LoadFrame(8 * d + f - 1);
    for (int f = 1; f <= 5; ++f) FJumpFrames[d][f] = LoadFrame(5 * d + f + 15);
    for (int f = 1; f <= 5; ++f) FCheerFrames[d][f] = LoadFrame(5 * d + f + 25);
    for (int f = 1; f <= 6; ++f) FDieFrames[d][f] = LoadFrame(6 * d + f + 35);
  }
}

void THero::Place() {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY)));
}

void THero::Walk(uint8_t direction) {
  if (!FRising && !FFalling) {
    // Only a turn restarts the cycle at picture 1; walking on the same way keeps FFrame.
    if (direction != FFacing) Switch(FWalkFrames[FFacing][FFrame], FWalkFrames[direction][1], 1, direction);
    FWalking = true;
  } else if (direction != FFacing) {
    Switch(FJumpFrames[FFacing][FFrame], FJumpFrames[direction][3], 3, direction);
  }
}

void THero::JumpPose(uint8_t direction) {
  if (FRising || FFalling)
    Switch(FJumpFrames[FFacing][FFrame], FJumpFrames[direction][3], 3, direction);
  else
    Switch(FWalkFrames[FFacing][FFrame], FJumpFrames[direction][1], 1, direction);
  FWalking = false;
}

void THero::Stop() {
  Switch(FWalkFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
  FWalking = false;
}

void THero::Reset() {
  FWalking = FFalling = FRising = FDying = false;
  FJumpStart = FLanding = FCheering = false;
  // A level that ended in the middle of a fall leaves the counter run down; a jump of the next
  // level must start from 0 like any other, or it would rise far past the top of the screen.
  FJumpCounter = 0;
  Switch(ShownPicture(), FWalkFrames[1][1], 1, 1);
  iSpriteHide(FSprite);
}

void THero::Switch(THandle from, THandle to, int32_t frame, uint8_t facing) {
  SwitchPicture(FSprite, from, to);
  FFrame = frame;
  FFacing = facing;
}

THandle THero::ShownPicture() const {
  // Dying is tested first because Hit leaves the jump and cheer flags as they were, so they can be
  // set at the same time.
  if (FDying) return FDieFrames[FFacing][FFrame];
  if (FRising || FFalling || FJumpStart || FLanding) return FJumpFrames[FFacing][FFrame];
  if (FCheering) return FCheerFrames[FFacing][FFrame];
  return FWalkFrames[FFacing][FFrame];
}

bool THero::HitsPlatform(const TLevel& level, double dx, double dy) const {
  return level.HitsPlatform(BoxAround(FX + dx, FY + dy, FHalfHeight, FHalfWidth));
}
