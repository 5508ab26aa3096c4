#include "enemies/Enemy.h"

#include "core/GameState.h"
#include "level/Limits.h"
#include "level/ParticleSetUp.h"
#include "level/Resources.h"
#include "level/Units.h"

namespace {

constexpr double kWalkStep = 0.03;
// A walker turns or jumps this far inside its platform's edge.
constexpr double kEdgeMargin = 0.2;
constexpr int32_t kPictureMs = 100;
constexpr int32_t kFlightMs = 20;
constexpr double kReturnTime = 5;
// How long a walker puffs when it starts to vanish or to come back.
constexpr double kPuffTime = 0.2;
constexpr int32_t kBiteDamage = 10;
// A diamond this far under a walker's feet is walked into.
constexpr double kBuryReach = 0.1;

void SetScale(THandle sprite, float scale) {
  iSpriteScaleSet(sprite, Vector2(scale, scale));
}

}  // namespace

TEnemy::~TEnemy() {
  // The sets are sized for the largest kind and slot 0 is not filled, so empty handles are
  // skipped.
  for (auto* set : {&FWalkFrames, &FJumpFrames, &FAttackFrames, &FFadeFrames})
    for (const auto& facing : *set)
      for (THandle texture : facing)
        if (texture != 0) iTextureDestroy(texture);
  iSpriteDestroy(FSprite);
  iSoundDestroy(FEatSound);
  iSoundDestroy(FDieSound);
  iSoundDestroy(FDropSound);
  iParticleEmitterDestroy(FPuffEmitter);
  iParticleDestroy(FPuffParticles);
}

void TEnemy::InitAs(const TEnemyKindTable& kind, const TPackBlock* blocks) {
  // A timer at or below zero makes EmitPuff do nothing until StartPuff sets it.
  FPuffTimer = -1;
  CreatePuff();
  FSprite = NewGameSprite();
  SetScale(FSprite, kind.Scale);
  iSpritePrioritySet(FSprite, 2);
  MakeTextures(kind, blocks);
  FFrame = 1;
  FFacing = 1;
  iSpriteTextureSwap(FSprite, FWalkFrames[1][1]);
  FGone = FAttacking = FFading = false;
  FHalfHeight = kWalkerHalfHeight;
  FHalfWidth = kWalkerHalfWidth;
  FEatSound = iSoundCreate("sound\\eating.wav", 0);
  FDieSound = iSoundCreate("sound\\enemy_die.wav", 0);
  FDropSound = iSoundCreate("sound\\diam_down.wav", 0);
}

void TEnemy::CreatePuff() {
  FPuffParticles = MakeParticles(100, 1, Vector3(0, 0, 0), Vector3(0.3f, 0.3f, 0.3f), Vector3(1, 1, 1), 0.5f);
  FPuffEmitter = MakeEmitter(FPuffParticles, ParticleSpot(FX, FY), Vector3(0, 0, 0), Vector3(0, 0, 0),
                             Vector2(2, 2), Vector2(3, 3));
  iParticleRenderModeSet(FPuffParticles, 1);
  iParticleShow(FPuffParticles);
}

// Blocks come walk, jump, bite and fade, each set for facing 0 and then facing 1. Every walker
// makes its own textures from the game's shared blocks.
void TEnemy::MakeTextures(const TEnemyKindTable& kind, const TPackBlock* blocks) {
  struct Set {
    THandle (*frames)[kMaxFrames + 1];
    int count;
  };
  const Set sets[] = {{FWalkFrames, kind.Walk},
                      {FJumpFrames, kJumpFrames},
                      {FAttackFrames, kind.Bite},
                      {FFadeFrames, kind.Fade}};
  // Blocks count from 1 and texture ids from BaseId. With Walk at 8, facing 0 takes blocks 1 to 8,
  // facing 1 takes 9 to 16, and the jump pictures begin at block 17 with id BaseId + 16.
  int b = 1;
  for (const Set& set : sets)
    for (int facing = 0; facing < 2; ++facing)
      for (int f = 1; f <= set.count; ++f, ++b)
        set.frames[facing][f] = TextureFromBlock(blocks[b], kind.BaseId + b - 1);
}

// Callers pass the picture of the current frame as from, so they have to read it before they
// change FFrame or FFacing.
void TEnemy::SwitchTo(THandle from, THandle to) {
  SwitchPicture(FSprite, from, to);
}

// Works out picture and scale from the state flags alone, without relying on what the sprite
// showed before. Frame and facing are forced into range first because they index the picture
// arrays. A gone walker gets its last fade picture, since FadeOut leaves FFrame there.
void TEnemy::ShowPose() {
  const TEnemyKindTable& kind = EnemyKindTable(Kind());
  const int32_t frame = FFrame >= 1 && FFrame <= kMaxFrames ? FFrame : 1;
  const int facing = FFacing == 1 ? 1 : 0;
  float scale = kind.Scale;
  THandle picture = FWalkFrames[facing][frame];
  if (FFading || FGone) {
    picture = FFadeFrames[facing][frame];
  } else if (FJumpStart || FInFlight || FLanding) {
    picture = FJumpFrames[facing][frame];
    if (kind.TakeOffScale > 0) scale = kind.TakeOffScale;
  } else if (FAttacking) {
    picture = FAttackFrames[facing][frame];
    if (kind.BiteScale > 0) scale = kind.BiteScale;
  }
  iSpriteTextureSet(FSprite, picture);
  SetScale(FSprite, scale);
}

// Lift shifts only the drawn sprite; FX and FY, which the movement uses, stay as they are.
void TEnemy::PlaceAs(const TEnemyKindTable& kind) {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY + kind.Lift)));
}

void TEnemy::UpdateAs(TLevel& level, const TEnemyKindTable& kind) {
  if (FGone) return;
  if (Busy()) return RunState(kind);
  if (Patrol(level)) return;
  if (TickPassed(FLastTick, kPictureMs)) {
    int32_t next = FFrame >= kind.Walk ? 1 : FFrame + 1;
    SwitchTo(FWalkFrames[FFacing][FFrame], FWalkFrames[FFacing][next]);
    FFrame = next;
  }
  if (Bite(level)) return;
  Bury(level);
}

// Exactly one state step, tested in this order.
void TEnemy::RunState(const TEnemyKindTable& kind) {
  if (FJumpStart) return TakeOff(kind);
  if (FLanding) return Land(kind);
  if (FInFlight) return Fly();
  if (FAttacking) return Chew(kind);
  Fade(kind);
}

bool TEnemy::Patrol(TLevel& level) {
  const TPlatformBody& home = level.Platform(FHome);
  bool right = FFacing == 1;
  bool inside =
      right ? FX < home.FX + home.FHalfWidth - kEdgeMargin : FX > home.FX - home.FHalfWidth + kEdgeMargin;
  if (inside) {
    FX += right ? kWalkStep : -kWalkStep;
    return false;
  }
  FJumpStart = PlanJump(level);
  if (FJumpStart) {
    SwitchTo(FWalkFrames[FFacing][FFrame], FJumpFrames[FFacing][1]);
  } else {
    uint8_t turned = right ? 0 : 1;
    SwitchTo(FWalkFrames[FFacing][FFrame], FWalkFrames[turned][1]);
    FFacing = turned;
  }
  FFrame = 1;
  return FJumpStart;
}

// A walker bites whenever it touches the hero on the ground, also while he blinks or dies: his
// Hit leaves him alone then, but the bite plays. Never during an arrival.
bool TEnemy::Bite(TLevel& level) {
  THeroBody& hero = level.Hero();
  if (level.Arriving() || hero.InAir()) return false;
  if (!BoxesOverlap(Box(), hero.Box())) return false;
  hero.Hit(level, kBiteDamage);
  SwitchTo(FWalkFrames[FFacing][FFrame], FAttackFrames[FFacing][1]);
  FAttacking = true;
  FFrame = 1;
  return true;
}

// The first untaken diamond the walker walks into sinks into its platform for a while.
void TEnemy::Bury(TLevel& level) {
  int diamond = level.BonusMet(Box(), TBonusKind::Diamond, kBuryReach);
  if (diamond < 0) return;
  Hop();
  SwitchTo(FWalkFrames[FFacing][FFrame], FJumpFrames[FFacing][1]);
  FFrame = 1;
  FJumpStart = true;
  level.Bonus(diamond).Bury();
}

// One jump picture per update, no timer.
void TEnemy::TakeOff(const TEnemyKindTable& kind) {
  if (kind.TakeOffScale > 0) SetScale(FSprite, kind.TakeOffScale);
  if (FFrame < kind.LastTakeOff) {
    SwitchTo(FJumpFrames[FFacing][FFrame], FJumpFrames[FFacing][FFrame + 1]);
    ++FFrame;
    return;
  }
  // FFrame stays at LastTakeOff through the flight, and Land carries on from that picture.
  FJumpStart = false;
  FInFlight = true;
}

// At most one point per update and per 20 ms.
void TEnemy::Fly() {
  if (!TickPassed(FLastTick, kFlightMs)) return;
  // An index past the path reads as its end, whatever the path holds.
  if (FPathIndex >= 1 && FPathIndex <= kPathCapacity && FPath[FPathIndex].X < 100) {
    FX = FPath[FPathIndex].X;
    FY = FPath[FPathIndex].Y;
    ++FPathIndex;
    return;
  }
  FInFlight = false;
  FLanding = true;
}

void TEnemy::Land(const TEnemyKindTable& kind) {
  if (FFrame < kJumpFrames) {
    SwitchTo(FJumpFrames[FFacing][FFrame], FJumpFrames[FFacing][FFrame + 1]);
    ++FFrame;
    return;
  }
  FLanding = false;
  SwitchTo(FJumpFrames[FFacing][FFrame], FWalkFrames[FFacing][1]);
  FFrame = 1;
  // Without a take-off scale the sprite never left the kind's normal one.
  if (kind.TakeOffScale > 0) SetScale(FSprite, kind.Scale);
}

void TEnemy::Chew(const TEnemyKindTable& kind) {
  if (kind.BiteScale > 0) SetScale(FSprite, kind.BiteScale);
  // Requested on each update of the bite, ahead of the timer check that paces the pictures.
  if (Settings.SoundOn) iSoundPlay(FEatSound, 0);
  if (!TickPassed(FLastTick, kPictureMs)) return;
  THandle shown = FAttackFrames[FFacing][FFrame];
  ++FFrame;
  // With BiteShown at 6, five ticks show pictures 2 to 6 and the sixth returns to walking.
  // BiteShown must not exceed Bite, or slots that MakeTextures left unfilled would be shown.
  if (FFrame <= kind.BiteShown) return SwitchTo(shown, FAttackFrames[FFacing][FFrame]);
  FFrame = 1;
  SwitchTo(shown, FWalkFrames[FFacing][1]);
  FAttacking = false;
  if (kind.BiteScale > 0) SetScale(FSprite, kind.Scale);
}

void TEnemy::Fade(const TEnemyKindTable& kind) {
  // Runs before the timer check, so the puff is emitted per update and not per picture.
  EmitPuff();
  if (!TickPassed(FLastTick, kPictureMs)) return;
  if (FFadeOut)
    FadeOut(kind);
  else
    FadeBack();
}

// Forward through the fade pictures; on the last one the walker is gone and stays on it.
void TEnemy::FadeOut(const TEnemyKindTable& kind) {
  THandle shown = FFadeFrames[FFacing][FFrame];
  ++FFrame;
  // With Fade at 5, pictures 2, 3 and 4 follow the first; the next tick shows 5 and the walker is
  // gone. FFrame stays at 5, where FadeBack starts counting down.
  if (FFrame < kind.Fade) return SwitchTo(shown, FFadeFrames[FFacing][FFrame]);
  FFading = false;
  FGone = true;
  SwitchTo(shown, FFadeFrames[FFacing][kind.Fade]);
  FReturnTimer = kReturnTime;
  // Makes the next fade run backward, once CountDownReturn starts it.
  FFadeOut = false;
}

// Backward through the fade pictures, then the walker walks on from where it vanished.
void TEnemy::FadeBack() {
  THandle shown = FFadeFrames[FFacing][FFrame];
  --FFrame;
  if (FFrame > 1) return SwitchTo(shown, FFadeFrames[FFacing][FFrame]);
  FFrame = 1;
  FFading = false;
  FGone = false;
  SwitchTo(shown, FWalkFrames[FFacing][1]);
  FFadeOut = true;
}

// UpdateAs returns at once for a gone walker, so this has to be called separately. It does not
// test FGone itself: calling it for a walker that is not gone could start a fade.
void TEnemy::CountDownReturn() {
  FReturnTimer -= kTimerStep;
  if (FReturnTimer >= 0) return;
  FFading = true;
  FGone = false;
  StartPuff();
}

void TEnemy::HitAs() {
  if (Busy()) return;
  SwitchTo(FWalkFrames[FFacing][FFrame], FFadeFrames[FFacing][1]);
  FFrame = 1;
  FFading = true;
  FFadeOut = true;
  StartPuff();
}

void TEnemy::Strike() {
  Hit();
  PlaySoundNow(FDieSound);
}

void TEnemy::StartPuff() {
  FPuffTimer = kPuffTime;
}

void TEnemy::EmitPuff() {
  if (FPuffTimer <= 0) return;
  iParticleEmitterLocationSet(FPuffEmitter, ParticleSpot(FX, FY));
  iParticleEmitterEmit(FPuffEmitter, 10, 1);
  // The puff time runs down only here, and so only while the walker fades.
  FPuffTimer -= kTimerStep;
}

void TEnemy::Hop() {
  // Heights above the starting FY, not steps: the hop peaks at 0.4 and its eighth point is back on
  // the ground. The end marker goes into slot 9, so FPath needs room for it.
  const double rise[] = {0.1, 0.2, 0.3, 0.4, 0.3, 0.2, 0.1, 0};
  int j = 1;
  for (double dy : rise) FPath[j++] = TPathPoint{FX, FY + dy};
  FPath[j] = TPathPoint{kHopEndMarker, 0};
  // Fly reads from this index, so a new path has to start again at 1.
  FPathIndex = 1;
  if (Settings.SoundOn) iSoundPlayNow(FDropSound, 0);
}
