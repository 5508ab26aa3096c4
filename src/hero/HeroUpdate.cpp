// The hero's frame: keys, walking, the jump's fixed shape, landing, pick-ups, and losing a life.
#include "core/FormServices.h"
#include "core/Input.h"
#include "game/Game.h"
#include "game/Limits.h"
#include "game/Resources.h"
#include "game/Units.h"
#include "hero/Hero.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kKeyLeft = 203, kKeyRight = 205, kKeyUp = 200, kKeyDown = 208;
constexpr int32_t kKeyLeftCtrl = 29, kKeyRightCtrl = 157;

}  // namespace

void THero::Update() {
  if (FDustTimer > 0) {
    iParticleEmitterEmit(FDustEmitter, 10, 1);
    FDustTimer -= kTimerStep;
  }
  // Four short steps per frame, each with its own collision tests.
  for (int pass = 0; pass < 4; ++pass)
    for (int k = 1; k <= kMissileCount; ++k)
      if (!FMissiles[k]->FFree) FMissiles[k]->Step();
  if (FDying) return AnimateDying();
  ReadDirectionKeys();
  // The press is read even when busy, so it is not remembered for later.
  if (iKeyClick(kKeyUp) && Free()) {
    JumpPose(FFacing);
    FJumpStart = true;
    PlaySoundNow(FJumpSound);
  }
  Fire();
  if (!Held(kKeyRight) && !Held(kKeyLeft) && FWalking && Free()) Stop();
  PopBalloons();
  if (Free()) CollectBonuses();
  if (Free() && !OnGround()) {
    StartFalling();
  } else {
    if (FCheering) AnimateCheer();
    if (FJumpStart) AnimateTakeOff();
    if (FLanding) AnimateLanding();
    if (FWalking) WalkOn();
  }
  if (FRising) RiseOn();
  if (FFalling) FallOn();
}

void THero::ReadDirectionKeys() {
  bool left = Held(kKeyLeft), right = Held(kKeyRight);
  if (right && !left && Free()) Walk(1);
  if (left && !right && Free()) Walk(0);
}

// One missile per press, the lowest-numbered free one; with all in flight a press does nothing.
void THero::Fire() {
  if (!iKeyClick(kKeyLeftCtrl) && !iKeyClick(kKeyRightCtrl)) return;
  for (int k = 1; k <= kMissileCount; ++k) {
    if (!FMissiles[k]->FFree) continue;
    PlaySoundNow(FShootSound);
    FMissiles[k]->Launch(FX, FY, FFacing);
    return;
  }
}

void THero::PopBalloons() {
  TGame& game = *Game;
  for (size_t j = 0; j < game.FBaloons.size(); ++j) {
    TBaloon& baloon = *game.FBaloons[j];
    if (baloon.FTaken || !BoxesOverlap(Box(), baloon.Box())) continue;
    game.SetScore(game.GetScore() + 10);
    game.FEmitters[game.FBonuses.size() + j]->Start(baloon.FX, baloon.FY + 1.5);
    if (baloon.FSound != 0 && Settings.SoundOn) iSoundPlay(baloon.FSound, 0);
    baloon.FTaken = true;
    baloon.FSparkle = 1.0;
    return;
  }
}

void THero::CollectBonuses() {
  TGame& game = *Game;
  for (size_t i = 0; i < game.FBonuses.size(); ++i) {
    TBonus& bonus = *game.FBonuses[i];
    if (bonus.FTaken || !BoxesOverlap(Box(), bonus.Box())) continue;
    game.FEmitters[i]->Start(bonus.FX, bonus.FY + 0.5);
    ApplyPickUp(bonus);
    if (bonus.FSound != 0 && Settings.SoundOn) iSoundPlay(bonus.FSound, 0);
    bonus.FTaken = true;
    bonus.FSparkle = 1.0;
    iSpriteHide(bonus.FSprite);
    return;
  }
}

void THero::ApplyPickUp(const TBonus& bonus) {
  TGame& game = *Game;
  switch (bonus.Kind()) {
    case TBonusKind::Diamond:
      game.SetScore(game.GetScore() + 50);
      FCheering = true;
      Switch(FWalkFrames[FFacing][FFrame], FCheerFrames[FFacing][1], 1, FFacing);
      FWalking = false;
      break;
    case TBonusKind::Banana:
    case TBonusKind::Pear:
      game.SetScore(game.GetScore() + 20);
      break;
    case TBonusKind::Snow:
      game.FFreeze = kFreezeTime;
      break;
    case TBonusKind::LifePlus:
      if (game.GetLives() < 3) {
        game.SetLives(game.GetLives() + 1);
        game.ShowLifeIcons();
      }
      break;
    case TBonusKind::Clock:
      game.FClockPause = 5;
      break;
    case TBonusKind::Baloon:
      break;
  }
}

// Standing needs a platform top within 0.1 under the feet.
bool THero::OnGround() const {
  TBox box = Box();
  for (const auto& platform : Game->FPlatforms) {
    TBox ground = platform->Box();
    ground.Top += 0.1;
    if (BoxesOverlap(box, ground)) return true;
  }
  return false;
}

// Walked off an edge: the fall starts at full speed.
void THero::StartFalling() {
  JumpPose(FFacing);
  FFalling = true;
  FRising = false;
  JumpPose(FFacing);
}

bool THero::StepAnimation(const THandle (&frames)[2][9], int32_t interval) {
  if (!TickPassed(FLastTick, interval)) return false;
  Switch(frames[FFacing][FFrame], frames[FFacing][FFrame + 1], FFrame + 1, FFacing);
  return true;
}

void THero::AnimateCheer() {
  if (FFrame < 5) {
    StepAnimation(FCheerFrames, 100);
    return;
  }
  FCheering = false;
  Switch(FCheerFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
}

void THero::AnimateTakeOff() {
  if (FFrame < 3) {
    StepAnimation(FJumpFrames, 40);
    return;
  }
  FJumpStart = false;
  FRising = true;
}

void THero::AnimateLanding() {
  if (FFrame < 5) {
    StepAnimation(FJumpFrames, 40);
    return;
  }
  FLanding = false;
  FFalling = false;
  Switch(FJumpFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
}

void THero::WalkOn() {
  if (iSoundPlaying(FStepSound) == 0 && Settings.SoundOn) iSoundPlayNow(FStepSound, 0);
  MoveAcross();
  if (!TickPassed(FLastTick, 80)) return;
  int32_t next = FFrame >= 8 ? 1 : FFrame + 1;
  Switch(FWalkFrames[FFacing][FFrame], FWalkFrames[FFacing][next], next, FFacing);
}

// Up to four sub-steps of 0.03 each way, so the hero stops flush against a platform's side and at
// the screen edges.
void THero::MoveAcross() {
  for (int k = 0; k < 4; ++k) {
    if (FFacing != 1 || HitsPlatform(kHeroSubStep, 0) || FX >= kScreenEdge) continue;
    FX += kHeroSubStep;
    Place();
  }
  for (int k = 0; k < 4; ++k) {
    if (FFacing != 0 || HitsPlatform(-kHeroSubStep, 0) || FX <= -kScreenEdge) continue;
    FX -= kHeroSubStep;
    Place();
  }
}

void THero::RiseOn() {
  FLastTick = static_cast<int32_t>(GetTickCount());
  FJetGravity.x = static_cast<float>(FX * 4.4 / 16);
  FJetGravity.y = static_cast<float>(FY * 4.4 / 16 - 0.3);
  iParticleGravitySet(FJetParticles, FJetGravity);
  iParticleEmitterLocationSet(FJetEmitter, ParticleSpot(FX - (2 * FFacing - 1) * 0.5, FY));
  // The flame that lifts the hero, half a unit behind him.
  iParticleEmitterEmit(FJetEmitter, 10, 1);
  if (FJumpCounter >= kRiseCounter) {
    FRising = false;
    FFalling = true;
    JumpPose(FFacing);
    return;
  }
  double s = FallStep(FJumpCounter);
  if (!HitsPlatform(0, s)) {
    FY += s;
    ++FJumpCounter;
    Place();
  } else {
    // Head against a platform: the fall starts from the counter reached.
    FRising = false;
    FFalling = true;
    JumpPose(FFacing);
  }
  if (Held(kKeyDown)) {
    FRising = false;
    FFalling = true;
    JumpPose(FFacing);
  }
  AirControl();
}

void THero::FallOn() {
  FRising = false;
  FLastTick = static_cast<int32_t>(GetTickCount());
  --FJumpCounter;
  double s = FallStep(FJumpCounter);
  AirControl();
  TBox moved = Box();
  moved.Top -= s;
  moved.Bottom -= s;
  const TPlatform* ground = nullptr;
  for (const auto& platform : Game->FPlatforms) {
    if (!BoxesOverlap(moved, platform->Box())) continue;
    ground = platform.get();
    break;
  }
  if (ground != nullptr) {
    Land(*ground);
  } else {
    // Holding Down falls twice as fast and runs the counter down three times as quickly.
    bool down = Held(kKeyDown);
    if (down) FJumpCounter -= 2;
    FY -= s;
    if (down) FY -= s;
    Place();
  }
  if (FY < kFallLimit) LoseLife(true);
}

void THero::AirControl() {
  bool left = Held(kKeyLeft), right = Held(kKeyRight);
  if (!left && !right) return;
  if (left && !right) JumpPose(0);
  if (right && !left) JumpPose(1);
  MoveAcross();
}

void THero::Land(const TPlatform& platform) {
  FY = platform.FY + platform.FHalfHeight + FHalfHeight + 0.05;
  FLandOffset = platform.FHalfHeight + FHalfHeight;
  FLanding = true;
  FFalling = false;
  FJumpCounter = 0;
  Place();
  iParticleEmitterLocationSet(FDustEmitter, ParticleSpot(FX, platform.FY + platform.FHalfHeight + 0.3));
  FDustTimer = 0.5;
}

void THero::Hit(int32_t damage) {
  // Still blinking after a lost life: a bite does nothing.
  if (Game->FBlink >= 0 || damage <= 0 || FDying) return;
  Switch(ShownPicture(), FDieFrames[FFacing][1], 1, FFacing);
  FDying = true;
  iSpriteColorSet(FSprite, 1, 1, 1, 0.7f);
  Game->FBlink = 2.0;
}

void THero::AnimateDying() {
  if (FFrame < 6) {
    StepAnimation(FDieFrames, 100);
    return;
  }
  Switch(FDieFrames[FFacing][FFrame], FWalkFrames[1][1], 1, 1);
  FDying = false;
  Respawn();
  FFalling = FRising = FJumpStart = FLanding = FCheering = false;
  FJumpCounter = 0;
}

void THero::LoseLife(bool falling) {
  if (falling) PlaySoundNow(FDieSound);
  bool lifeLeft = Game->GetLives() - 1 > 0;
  Respawn();
  if (!falling || !lifeLeft) return;
  FFalling = false;
  FJumpCounter = 0;
  Switch(FJumpFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
  iSpriteColorSet(FSprite, 1, 1, 1, 0.7f);
  Game->FBlink = 2.0;
}

// Back to the walk-out place with a life less, or the game is over.
void THero::Respawn() {
  TGame& game = *Game;
  iSpriteHide(FSprite);
  if (!game.FPlatforms.empty()) FY = game.FPlatforms[0]->Top() + FHalfHeight + kStandGap;
  FX = -10;
  Place();
  game.FIntroRequest = true;
  for (int k = 1; k <= 3; ++k) iSpriteHide(game.FLifeIcons[k]);
  if (game.GetLives() - 1 > 0) {
    game.SetLives(game.GetLives() - 1);
    game.ShowLifeIcons();
    return;
  }
  iSpriteShow(GameOverSprite);
  // The level and score are no longer shown after game over; prints stay until hidden.
  iPrintsHide();
  game.FHeroInactive = true;
  // The picture covers the level: the platforms in front would be drawn over it.
  SendGameSpritesBack();
  Form()->Timer6.SetEnabled(true);
  PlaySoundNow(game.FGameOverSound);
}
