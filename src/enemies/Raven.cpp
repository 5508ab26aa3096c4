#include "enemies/Raven.h"

#include "core/Random.h"
#include "level/Resources.h"

namespace {

constexpr int kWingFrames = 6;
constexpr int kParcelFrames = 7;
constexpr int32_t kWingMs = 50;
constexpr int32_t kParcelMs = 50;
constexpr double kSpeed = 0.1;
// A released parcel drifts forward at half the raven's speed while it falls.
constexpr double kParcelDrift = 0.05;
constexpr double kParcelFall = 0.2;
// A parcel below this has missed every platform.
constexpr double kLostBelow = -14;

// The specials in the order the raven's draw numbers them.
constexpr TBonusKind kCargoKinds[] = {TBonusKind::Snow, TBonusKind::LifePlus, TBonusKind::Banana,
                                      TBonusKind::Pear, TBonusKind::Clock};

}  // namespace

TRaven::~TRaven() {
  for (const auto& facing : FFlyFrames)
    for (THandle texture : facing)
      if (texture != 0) iTextureDestroy(texture);
  for (THandle texture : FParcelFrames)
    if (texture != 0) iTextureDestroy(texture);
  iSpriteDestroy(FSprite);
  iSpriteDestroy(FParcelSprite);
}

void TRaven::Init(TLevel& level) {
  const TPackBlock* flyBlocks = level.FrameBlocks(TFrameTable::Raven);
  const TPackBlock* parcelBlocks = level.FrameBlocks(TFrameTable::Parcel);
  FParcelSprite = NewGameSprite();
  iSpriteScaleSet(FParcelSprite, Vector2(1.6f, 1.6f));
  FSprite = NewGameSprite();
  iSpriteScaleSet(FSprite, Vector2(3.2f, 3.2f));
  iSpritePrioritySet(FSprite, 2);
  iSpritePrioritySet(FParcelSprite, 2);
  for (int d = 0; d < 2; ++d)
    for (int f = 1; f <= kWingFrames; ++f)
      FFlyFrames[d][f] = TextureFromBlock(flyBlocks[6 * d + f], 1001300 + 6 * d + f - 1);
  for (int f = 1; f <= kParcelFrames; ++f)
    FParcelFrames[f] = TextureFromBlock(parcelBlocks[f], 1001350 + f - 1);
  FFrame = 1;
  FFacing = 0;
  iSpriteTextureSwap(FSprite, FFlyFrames[0][1]);
  FParcelFrame = 1;
  iSpriteTextureSwap(FParcelSprite, FParcelFrames[1]);
  StartPass(level);
}

// The random numbers are drawn in this order, so a seed gives one sky.
void TRaven::StartPass(TLevel& level) {
  FIdle = true;
  THandle shown = FFlyFrames[FFacing][FFrame];
  FFacing = static_cast<uint8_t>(Random(2));
  FFrame = 1;
  SwitchPicture(FSprite, shown, FFlyFrames[FFacing][1]);
  // The pass starts and ends outside the screen.
  if (FFacing == 1) {
    FX = -19 - Random(10) / 100.0;
    FEndX = 19 + Random(30) / 100.0;
  } else {
    FX = 19 + Random(10) / 100.0;
    FEndX = -19 - Random(30) / 100.0;
  }
  FDropX = Random(3200) / 100.0 - 16;
  FY = Random(20) / 100.0 + 8;
  SwitchPicture(FParcelSprite, FParcelFrames[FParcelFrame], FParcelFrames[1]);
  FParcelFrame = 1;
  iSpriteShow(FSprite);
  iSpriteShow(FParcelSprite);
  FDropping = false;
  FLanded = false;
  // The parcel hangs behind the raven.
  FParcelX = FFacing == 1 ? FX - 0.3 : FX + 0.3;
  FParcelY = FY - 0.7;
  ChooseCargo(level);
  Place();
  FPauseTimer = FIdle ? -1 : Random(20) / 10.0 + 2;
}

// Only while no special lies in play: the drawn kind's first bonus, if the list has one.
void TRaven::ChooseCargo(TLevel& level) {
  if (level.SpecialInPlay()) return;
  int cargo = level.FirstBonusOf(kCargoKinds[Random(5)]);
  if (cargo < 0) return;
  FIdle = false;
  FCargo = cargo;
  level.Bonus(cargo).FCarried = true;
}

void TRaven::Place() {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY)));
  iSpriteLocationSet(FParcelSprite, Vector2(static_cast<float>(FParcelX), static_cast<float>(FParcelY)));
}

void TRaven::Fly(TLevel& level) {
  if (TickPassed(FLastTick, kWingMs)) {
    int32_t next = FFrame >= kWingFrames ? 1 : FFrame + 1;
    SwitchPicture(FSprite, FFlyFrames[FFacing][FFrame], FFlyFrames[FFacing][next]);
    FFrame = next;
  }
  double direction = FFacing == 1 ? 1 : -1;
  FX += direction * kSpeed;
  FParcelX += direction * (FDropping ? kParcelDrift : kSpeed);
  Place();
  if (FLanded) {
    if (Past(FEndX)) StartPass(level);
  } else if (!FDropping && Past(FDropX)) {
    FDropping = true;
  }
  if (FDropping) Drop(level);
}

// After a delivery or a loss the parcel keeps falling until the pass ends; it delivers only once.
void TRaven::Drop(TLevel& level) {
  FParcelY -= kParcelFall;
  Place();
  if (TickPassed(FParcelTick, kParcelMs)) {
    int32_t next = FParcelFrame >= kParcelFrames ? 1 : FParcelFrame + 1;
    SwitchPicture(FParcelSprite, FParcelFrames[FParcelFrame], FParcelFrames[next]);
    FParcelFrame = next;
  }
  if (!FLanded) Deliver(level);
  if (FParcelY < kLostBelow) {
    FLanded = true;
    level.Bonus(FCargo).FCarried = false;
  }
}

// The bonus stands on the first platform in list order that the parcel touches, at the parcel's x.
void TRaven::Deliver(TLevel& level) {
  int platform = level.PlatformMet(ParcelBox());
  if (platform < 0) return;
  FLanded = true;
  iSpriteHide(FParcelSprite);
  TBonusBody& bonus = level.Bonus(FCargo);
  iSpriteShow(bonus.FSprite);
  bonus.FTaken = false;
  bonus.FCarried = false;
  bonus.FX = FParcelX;
  bonus.FY = level.Platform(platform).Top() + bonus.FHalfHeight + kStandGap;
}
