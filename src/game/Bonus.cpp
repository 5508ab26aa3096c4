/*
 * Makes, places and animates the bonuses. Each Init builds a sprite through MakeSprite and gives
 * it either frames of its own or a picture shared from Game, so Init has to run before Update.
 * Update puts the sprite at FX and FY plus a lift and, for the animated kinds, steps FFrame when
 * TickPassed allows. Diamonds also sink and rise, driven by FBuried and FRise, while balloons
 * drift up and then burst.
 */
#include "game/Bonus.h"

#include "core/Random.h"
#include "game/Game.h"
#include "level/Limits.h"
#include "level/ParticleSetUp.h"
#include "level/Resources.h"
#include "level/Units.h"

namespace {

// Frame tables count from 1; picture k of a kind gets tag firstTag + k.
template <int N>
void MakeFrames(THandle (&frames)[N], const TPackBlock* blocks, int32_t firstTag) {
  for (int k = 1; k < N; ++k) frames[k] = TextureFromBlock(blocks[k], firstTag + k);
}

// This runs in the derived destructors, before ~TBonus destroys the sprite. The picture on show
// outlasts its handle until then, because the sprite holds a reference of its own.
template <int N>
void DestroyFrames(THandle (&frames)[N]) {
  for (int k = 1; k < N; ++k)
    if (frames[k] != 0) iTextureDestroy(frames[k]);
}

// The common start of every kind: a hidden sprite of the given scale, behind the platforms.
void MakeSprite(TBonus& bonus, float scale, double halfSize, const char* sound) {
  bonus.FSprite = NewGameSprite();
  iSpriteScaleSet(bonus.FSprite, Vector2(scale, scale));
  iSpritePrioritySet(bonus.FSprite, 2);
  bonus.FHalfHeight = halfSize;
  bonus.FHalfWidth = halfSize;
  bonus.FTaken = false;
  bonus.FSound = iSoundCreate(sound, 0);
}

// Steps an animation through pictures 1..last and round again.
template <int N>
void StepFrame(THandle sprite, THandle (&frames)[N], uint8_t& frame, uint8_t last) {
  // With last 4 the steps go 3, 4, 1. The last may be less than the table holds: a drifting
  // balloon uses 3 of its 6 pictures.
  uint8_t next = frame >= last ? 1 : frame + 1;
  SwitchPicture(sprite, frames[frame], frames[next]);
  frame = next;
}

}  // namespace

const char* BonusKindName(TBonusKind kind) {
  switch (kind) {
    case TBonusKind::Diamond:
      return "Diamond";
    case TBonusKind::Snow:
      return "Snow";
    case TBonusKind::LifePlus:
      return "LifePlus";
    case TBonusKind::Clock:
      return "Clock";
    case TBonusKind::Banana:
      return "Banana";
    case TBonusKind::Pear:
      return "Pear";
    case TBonusKind::Baloon:
      return "Baloon";
  }
  return "";
}

TBonus::~TBonus() {
  iSpriteDestroy(FSprite);
  iSoundDestroy(FSound);
  if (FParticleEmitter != 0) iParticleEmitterDestroy(FParticleEmitter);
  if (FParticles != 0) iParticleDestroy(FParticles);
}

// The lift moves only the picture; FX and FY stay as they are.
void TBonus::PlaceSprite(double lift) const {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY + lift)));
}

TDiamond::~TDiamond() {
  DestroyFrames(FFrames);
}

void TDiamond::Init() {
  FSparkle = -1;
  FParticles = MakeParticles(500, 1, Vector3(0, 0, 0), Vector3(0.3f, 0.3f, 0.3f), Vector3(1, 1, 1), 0.1f);
  FParticleEmitter = MakeEmitter(FParticles, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                                 Vector2(1, 2), Vector2(1.5f, 3));
  iParticleRenderModeSet(FParticles, 1);
  iParticleShow(FParticles);
  MakeFrames(FFrames, Game->FDiamondFrames, 1001249);
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\money.wav");
  FFrame = static_cast<uint8_t>(1 + Random(4));
  iSpriteTextureSwap(FSprite, FFrames[FFrame]);
}

// FBuried >= 0: sinking (FRise counting up to 9) or buried (FBuried running down). Then rising
// (FRise counting back to 0) and resting. The sprite sits 0.5 above the box centre at rest and up
// to 0.8 lower while sunk, which hides it behind its platform.
void TDiamond::Update() {
  // FBuried is tested first, because FRise is above 0 during part of the sinking as well as while
  // rising. A new diamond starts with both at 0, so if nothing else sets them it spends ten
  // updates in Sink and first shows on the eleventh.
  if (FBuried >= 0) return Sink();
  if (FRise > 0) return Rise();
  Rest();
}

void TDiamond::Bury() {
  // From -20 the sprite stays put until FRise passes 0, and FRise reaches 9 after 29 updates.
  // FBuried then runs from 3 to below 0 in 226 updates of 0.0133 each.
  FBuried = 3;
  FRise = -20;
  FTaken = true;
}

void TDiamond::Sink() {
  if (FRise >= 9) {
    FBuried -= 0.0133;
    return;
  }
  if (FRise > 0) PlaceSprite(0.5 - FRise / 10.0);
  ++FRise;
}

void TDiamond::Rise() {
  iSpriteShow(FSprite);
  // Counting down before placing makes the first step 9 to 8, a lift of -0.3, which is where Sink
  // left the sprite.
  --FRise;
  PlaceSprite(0.5 - FRise / 10.0);
  // Cleared only once fully up, so it cannot count as free to take on the way. A diamond collected
  // before it was buried also becomes free again here.
  if (FRise == 0) FTaken = false;
}

void TDiamond::Rest() {
  PlaceSprite(0.5);
  if (TickPassed(FLastTick, 50)) StepFrame(FSprite, FFrames, FFrame, 4);
  // FTaken is not looked at, so the sparkle of a taken diamond still runs down here while FSparkle
  // is above 0.
  if (FSparkle <= 0) return;
  FSparkle -= kTimerStep;
  iParticleEmitterLocationSet(FParticleEmitter, ParticleSpot(FX, FY));
  iParticleEmitterEmit(FParticleEmitter, 10, 1);
}

TSnow::~TSnow() {
  DestroyFrames(FFrames);
}

void TSnow::Init() {
  MakeFrames(FFrames, Game->FSnowFrames, 1001239);
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\allstop.wav");
  FFrame = static_cast<uint8_t>(1 + Random(3));
  iSpriteTextureSwap(FSprite, FFrames[FFrame]);
}

void TSnow::Update() {
  PlaceSprite(0);
  if (TickPassed(FLastTick, 250)) StepFrame(FSprite, FFrames, FFrame, 5);
}

TLifePlus::~TLifePlus() {
  DestroyFrames(FFrames);
}

void TLifePlus::Init() {
  MakeFrames(FFrames, Game->FLifePlusFrames, 1001270);
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\drinking.wav");
  FFrame = 1;
  iSpriteTextureSwap(FSprite, FFrames[FFrame]);
}

void TLifePlus::Update() {
  PlaceSprite(0.5);
  if (TickPassed(FLastTick, 100)) StepFrame(FSprite, FFrames, FFrame, 2);
}

void TClock::Init() {
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\money.wav");
  // The picture belongs to Game and is shared, so this class has no destructor to destroy it; the
  // sprite only adds and drops its own reference.
  iSpriteTextureSet(FSprite, Game->FClockPicture);
}

void TClock::Update() {
  PlaceSprite(0.5);
}

void TBanana::Init() {
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\money.wav");
  iSpriteTextureSet(FSprite, Game->FBananaPicture);
}

void TBanana::Update() {
  PlaceSprite(0.5);
}

void TPear::Init() {
  MakeSprite(*this, 1.6f, kBonusHalfSize, "sound\\money.wav");
  iSpriteTextureSet(FSprite, Game->FPearPicture);
}

void TPear::Update() {
  PlaceSprite(0.5);
}

TBaloon::~TBaloon() {
  DestroyFrames(FFrames);
}

// A balloon starts anywhere across the screen, below its bottom edge.
void TBaloon::Init() {
  MakeFrames(FFrames, Game->FBaloonFrames, 1001259);
  MakeSprite(*this, 3.2f, kBaloonHalfSize, "sound\\baloon.wav");
  FFrame = static_cast<uint8_t>(1 + Random(3));
  iSpriteTextureSwap(FSprite, FFrames[FFrame]);
  FX = Random(3200) / 100.0 - 16;
  // A draw of 500 gives -18; at 0.02 an update, such a balloon needs about 1600 updates to pass
  // 14.
  FY = -13 - Random(1000) / 100.0;
}

void TBaloon::Update() {
  PlaceSprite(1);
  if (FTaken)
    Burst();
  else
    Drift();
}

// Pictures 1..3 while it rises; above the top edge it has escaped.
void TBaloon::Drift() {
  if (TickPassed(FLastTick, 100)) StepFrame(FSprite, FFrames, FFrame, 3);
  FY += 0.02;
  // An escaped balloon is marked taken like a collected one, so it too goes through Burst and ends
  // hidden.
  if (FY > 14) FTaken = true;
}

// Pictures 4..6 burst it; then it goes.
void TBaloon::Burst() {
  if (FFrame < 6) {
    if (!TickPassed(FLastTick, 50)) return;
    // Whichever drifting picture was on show, the burst begins at 4: from 2 it goes 4, 5, 6.
    uint8_t next = FFrame < 4 ? 4 : FFrame + 1;
    SwitchPicture(FSprite, FFrames[FFrame], FFrames[next]);
    FFrame = next;
  } else if (FFrame == 6) {
    // 7 is a state and not a picture: FFrames ends at index 6, so it must not be used to look one
    // up. The next update hides the sprite.
    FFrame = 7;
  } else {
    iSpriteHide(FSprite);
  }
}
