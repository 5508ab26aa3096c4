// The hero's frame: keys, walking, the jump's fixed shape, landing, pick-ups, and losing a life.
#include "core/GameState.h"
#include "core/Input.h"
#include "hero/Hero.h"
#include "level/Limits.h"
#include "level/Resources.h"
#include "level/Units.h"
#include "platform/Platform.h"

// Dust and missiles advance before the dying check, so they go on while he dies; keys and movement
// after it wait. Four passes of 0.1 carry a missile 0.4 a frame. Free() is asked again at several
// stages because an earlier one may have changed it: a jump press sets FJumpStart, which rules out
// collecting a bonus or starting a fall in the same frame.
void THero::Update(TLevel& level) {
  if (FDustTimer > 0) {
    iParticleEmitterEmit(FDustEmitter, 10, 1);
    FDustTimer -= kTimerStep;
  }
  // Four short steps per frame, each with its own collision tests.
  for (int pass = 0; pass < 4; ++pass)
    for (int k = 1; k <= kMissileCount; ++k)
      if (!FMissiles[k]->FFree) FMissiles[k]->Step(level);
  if (FDying) return AnimateDying(level);
  ReadDirectionKeys();
  // The press is read even when busy, so it is not remembered for later.
  if (iKeyClick(keyUp) && Free()) {
    JumpPose(FFacing);
    FJumpStart = true;
    PlaySoundNow(FJumpSound);
  }
  Fire();
  // With both keys held he keeps walking the way he faces, since neither this line nor
  // ReadDirectionKeys acts then.
  if (!Held(keyRight) && !Held(keyLeft) && FWalking && Free()) Stop();
  // Balloons burst in mid-jump too, while bonuses wait until he is free.
  PopBalloons(level);
  if (Free()) CollectBonuses(level);
  // A cheer just begun for a diamond makes Free() false, so he finishes it before the ground is
  // tested again.
  if (Free() && !level.OnGround(Box())) {
    StartFalling();
  } else {
    if (FCheering) AnimateCheer();
    if (FJumpStart) AnimateTakeOff();
    if (FLanding) AnimateLanding();
    if (FWalking) WalkOn(level);
  }
  // RiseOn may end the rise by setting FFalling, and FallOn then takes its first step in this same
  // frame.
  if (FRising) RiseOn(level);
  if (FFalling) FallOn(level);
}

void THero::ReadDirectionKeys() {
  bool left = Held(keyLeft), right = Held(keyRight);
  if (right && !left && Free()) Walk(1);
  if (left && !right && Free()) Walk(0);
}

// One missile per press, the lowest-numbered free one; with all in flight a press does nothing.
void THero::Fire() {
  if (!iKeyClick(keyLeftCtrl) && !iKeyClick(keyRightCtrl)) return;
  for (int k = 1; k <= kMissileCount; ++k) {
    if (!FMissiles[k]->FFree) continue;
    PlaySoundNow(FShootSound);
    FMissiles[k]->Launch(FX, FY, FFacing);
    return;
  }
}

void THero::PopBalloons(TLevel& level) {
  int j = level.BaloonMet(Box());
  if (j < 0) return;
  TBonusBody& baloon = level.Baloon(j);
  level.SetScore(level.GetScore() + 10);
  level.StartBaloonRing(j, baloon.FX, baloon.FY + 1.5);
  if (baloon.FSound != 0 && Settings.SoundOn) iSoundPlay(baloon.FSound, 0);
  // BaloonMet skips taken balloons, so each one scores once.
  baloon.FTaken = true;
  baloon.FSparkle = 1.0;
}

void THero::CollectBonuses(TLevel& level) {
  int i = level.BonusMet(Box());
  if (i < 0) return;
  TBonusBody& bonus = level.Bonus(i);
  level.StartBonusRing(i, bonus.FX, bonus.FY + 0.5);
  ApplyPickUp(level, bonus.Kind());
  if (bonus.FSound != 0 && Settings.SoundOn) iSoundPlay(bonus.FSound, 0);
  bonus.FTaken = true;
  bonus.FSparkle = 1.0;
  iSpriteHide(bonus.FSprite);
}

void THero::ApplyPickUp(TLevel& level, TBonusKind kind) {
  switch (kind) {
    case TBonusKind::Diamond:
      level.SetScore(level.GetScore() + 50);
      FCheering = true;
      // The old picture comes from the walk set because Update collects only while Free() holds.
      Switch(FWalkFrames[FFacing][FFrame], FCheerFrames[FFacing][1], 1, FFacing);
      FWalking = false;
      break;
    case TBonusKind::Banana:
    case TBonusKind::Pear:
      level.SetScore(level.GetScore() + 20);
      break;
    case TBonusKind::Snow:
      level.SetFreeze(kFreezeTime);
      break;
    case TBonusKind::LifePlus:
      // At the limit the bonus is still used up, but adds nothing.
      if (level.GetLives() < kMaxLives) {
        level.SetLives(level.GetLives() + 1);
        level.ShowLifeIcons();
      }
      break;
    case TBonusKind::Clock:
      level.SetClockPause(kClockPauseTime);
      break;
    case TBonusKind::Baloon:
      break;
  }
}

// Walked off an edge: the fall starts at full speed.
void THero::StartFalling() {
  // With no air flag set yet, this call goes from the walk set to jump picture 1; the second,
  // after FFalling is set, goes from there to the flight picture 3.
  JumpPose(FFacing);
  FFalling = true;
  FRising = false;
  JumpPose(FFacing);
}

bool THero::StepAnimation(const THandle (&frames)[2][9], int32_t interval) {
  // Callers compare FFrame with the last picture of their set first, as FFrame + 1 is not checked
  // here.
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
  // Pictures 1 and 2 are timed; once picture 3 shows, the next update starts the rise and RiseOn
  // moves him in that same frame.
  if (FFrame < 3) {
    StepAnimation(FJumpFrames, 40);
    return;
  }
  FJumpStart = false;
  FRising = true;
}

void THero::AnimateLanding() {
  // Landing goes on from the flight picture 3, so only 3 and 4 are timed and 5 lasts until the
  // next update.
  if (FFrame < 5) {
    StepAnimation(FJumpFrames, 40);
    return;
  }
  FLanding = false;
  FFalling = false;
  Switch(FJumpFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
}

void THero::WalkOn(const TLevel& level) {
  if (iSoundPlaying(FStepSound) == 0 && Settings.SoundOn) iSoundPlayNow(FStepSound, 0);
  MoveAcross(level);
  if (!TickPassed(FLastTick, 80)) return;
  int32_t next = FFrame >= 8 ? 1 : FFrame + 1;
  Switch(FWalkFrames[FFacing][FFrame], FWalkFrames[FFacing][next], next, FFacing);
}

// Up to four sub-steps of 0.03 each way, so the hero stops flush against a platform's side and at
// the screen edges.
void THero::MoveAcross(const TLevel& level) {
  for (int k = 0; k < 4; ++k) {
    // Each sub-step is tested before it is taken. The screen edge counts only in the direction he
    // faces, so from beyond the left edge he can still walk in.
    if (FFacing != 1 || HitsPlatform(level, kHeroSubStep, 0) || FX >= kScreenEdge) continue;
    FX += kHeroSubStep;
    Place();
  }
  for (int k = 0; k < 4; ++k) {
    if (FFacing != 0 || HitsPlatform(level, -kHeroSubStep, 0) || FX <= -kScreenEdge) continue;
    FX -= kHeroSubStep;
    Place();
  }
}

void THero::RiseOn(const TLevel& level) {
  // No pictures are stepped in the air, so the clock is kept current here and the landing is timed
  // from the touchdown.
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
  if (!HitsPlatform(level, 0, s)) {
    FY += s;
    ++FJumpCounter;
    Place();
  } else {
    // Head against a platform: the fall starts from the counter reached.
    FRising = false;
    FFalling = true;
    JumpPose(FFacing);
  }
  if (Held(keyDown)) {
    FRising = false;
    FFalling = true;
    JumpPose(FFacing);
  }
  AirControl(level);
}

void THero::FallOn(TLevel& level) {
  FRising = false;
  FLastTick = static_cast<int32_t>(GetTickCount());
  // The rise uses the counter and then raises it, so lowering it first repeats the steps
  // backwards. A rise stopped at 12 last added FallStep(11) = 0.14, and the fall begins with the
  // same 0.14. Walking off an edge starts at -1, which gives 0.2.
  --FJumpCounter;
  double s = FallStep(FJumpCounter);
  // Sideways movement comes first so that the landing test below uses his new FX.
  AirControl(level);
  TBox moved = Box();
  moved.Top -= s;
  moved.Bottom -= s;
  int ground = level.PlatformMet(moved);
  if (ground >= 0) {
    Land(level.Platform(ground));
  } else {
    // Holding Down falls twice as fast and runs the counter down three times as quickly.
    bool down = Held(keyDown);
    if (down) FJumpCounter -= 2;
    FY -= s;
    if (down) FY -= s;
    Place();
  }
  if (FY < kFallLimit) LoseLife(level, true);
}

void THero::AirControl(const TLevel& level) {
  bool left = Held(keyLeft), right = Held(keyRight);
  if (!left && !right) return;
  if (left && !right) JumpPose(0);
  if (right && !left) JumpPose(1);
  MoveAcross(level);
}

void THero::Land(const TPlatformBody& platform) {
  // The gap of 0.05 keeps his box clear of the platform, so it does not block his walking, yet
  // within kGroundReach. Over a top at 2.5 his bottom is at 2.55, and OnGround raises that top to
  // 2.6.
  FY = platform.FY + platform.FHalfHeight + FHalfHeight + 0.05;
  FLandOffset = platform.FHalfHeight + FHalfHeight;
  FLanding = true;
  FFalling = false;
  FJumpCounter = 0;
  Place();
  iParticleEmitterLocationSet(FDustEmitter, ParticleSpot(FX, platform.FY + platform.FHalfHeight + 0.3));
  FDustTimer = 0.5;
}

void THero::Hit(TLevel& level, int32_t damage) {
  if (level.Blink() >= 0 || damage <= 0 || FDying) return;
  // ShownPicture has to be read before FDying is set, or it would look in the dying set.
  Switch(ShownPicture(), FDieFrames[FFacing][1], 1, FFacing);
  FDying = true;
  iSpriteColorSet(FSprite, 1, 1, 1, 0.7f);
  level.SetBlink(kBlinkTime);
}

void THero::AnimateDying(TLevel& level) {
  if (FFrame < 6) {
    StepAnimation(FDieFrames, 100);
    return;
  }
  Switch(FDieFrames[FFacing][FFrame], FWalkFrames[1][1], 1, 1);
  FDying = false;
  Respawn(level);
  // A bite can come in the middle of another action and Hit leaves its flags set, so they are
  // cleared here.
  FFalling = FRising = FJumpStart = FLanding = FCheering = false;
  FJumpCounter = 0;
}

void THero::LoseLife(TLevel& level, bool falling) {
  if (falling) PlaySoundNow(FDieSound);
  // Asked before Respawn lowers the count: with 2 lives this is true, but afterwards 1 is left and
  // the same test would fail.
  bool lifeLeft = level.GetLives() - 1 > 0;
  Respawn(level);
  if (!falling || !lifeLeft) return;
  FFalling = false;
  FJumpCounter = 0;
  Switch(FJumpFrames[FFacing][FFrame], FWalkFrames[FFacing][1], 1, FFacing);
  iSpriteColorSet(FSprite, 1, 1, 1, 0.7f);
  level.SetBlink(kBlinkTime);
}

// Back to the walk-out place with a life less, or the game is over.
void THero::Respawn(TLevel& level) {
  iSpriteHide(FSprite);
  // Platform 0 sets the height he comes back at; without platforms FY stays as it was.
  if (level.PlatformCount() > 0) FY = level.Platform(0).Top() + FHalfHeight + kStandGap;
  FX = -10;
  Place();
  level.RequestArrival();
  level.HideLifeIcons();
  // The last life is not subtracted: at 1 the count stays and the game ends with the icons hidden.
  if (level.GetLives() - 1 > 0) {
    level.SetLives(level.GetLives() - 1);
    level.ShowLifeIcons();
    return;
  }
  level.EndGame();
}
