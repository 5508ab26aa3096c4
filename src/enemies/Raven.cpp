#include "enemies/Raven.h"

#include "core/Random.h"
#include "game/Game.h"
#include "game/Resources.h"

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

void TRaven::Init() {
  FParcelSprite = NewGameSprite();
  iSpriteScaleSet(FParcelSprite, Vector2(1.6f, 1.6f));
  FSprite = NewGameSprite();
  iSpriteScaleSet(FSprite, Vector2(3.2f, 3.2f));
  iSpritePrioritySet(FSprite, 2);
  iSpritePrioritySet(FParcelSprite, 2);
  for (int d = 0; d < 2; ++d)
    for (int f = 1; f <= kWingFrames; ++f)
      FFlyFrames[d][f] = TextureFromBlock(Game->FRavenFrames[6 * d + f], 1001300 + 6 * d + f - 1);
  for (int f = 1; f <= kParcelFrames; ++f)
    FParcelFrames[f] = TextureFromBlock(Game->FParcelFrames[f], 1001350 + f - 1);
  FFrame = 1;
  FFacing = 0;
  iSpriteTextureSwap(FSprite, FFlyFrames[0][1]);
  FParcelFrame = 1;
  iSpriteTextureSwap(FParcelSprite, FParcelFrames[1]);
  StartPass();
}

// The random numbers are drawn in this order, so a seed gives one sky.
void TRaven::StartPass() {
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
  ChooseCargo();
  Place();
  FPauseTimer = FIdle ? -1 : Random(20) / 10.0 + 2;
}

// Only while no special lies in play: the drawn kind's first bonus, if the list has one.
void TRaven::ChooseCargo() {
  auto& bonuses = Game->FBonuses;
  for (const auto& bonus : bonuses)
    if (bonus->Kind() != TBonusKind::Diamond && !bonus->FTaken) return;
  TBonusKind kind = kCargoKinds[Random(5)];
  for (size_t i = 0; i < bonuses.size(); ++i) {
    if (bonuses[i]->Kind() != kind) continue;
    FIdle = false;
    FCargo = static_cast<int32_t>(i);
    bonuses[i]->FCarried = true;
    return;
  }
}

void TRaven::Place() {
  iSpriteLocationSet(FSprite, Vector2(static_cast<float>(FX), static_cast<float>(FY)));
  iSpriteLocationSet(FParcelSprite, Vector2(static_cast<float>(FParcelX), static_cast<float>(FParcelY)));
}

void TRaven::Fly() {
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
    if (Past(FEndX)) StartPass();
  } else if (!FDropping && Past(FDropX)) {
    FDropping = true;
  }
  if (FDropping) Drop();
}

// After a delivery or a loss the parcel keeps falling until the pass ends; it delivers only once.
void TRaven::Drop() {
  FParcelY -= kParcelFall;
  Place();
  if (TickPassed(FParcelTick, kParcelMs)) {
    int32_t next = FParcelFrame >= kParcelFrames ? 1 : FParcelFrame + 1;
    SwitchPicture(FParcelSprite, FParcelFrames[FParcelFrame], FParcelFrames[next]);
    FParcelFrame = next;
  }
  if (!FLanded) Deliver();
  if (FParcelY < kLostBelow) {
    FLanded = true;
    Game->FBonuses[FCargo]->FCarried = false;
  }
}

// The bonus stands on the first platform in list order that the parcel touches, at the parcel's x.
void TRaven::Deliver() {
  for (const auto& platform : Game->FPlatforms) {
    if (!BoxesOverlap(platform->Box(), ParcelBox())) continue;
    FLanded = true;
    iSpriteHide(FParcelSprite);
    TBonus& bonus = *Game->FBonuses[FCargo];
    iSpriteShow(bonus.FSprite);
    bonus.FTaken = false;
    bonus.FCarried = false;
    bonus.FX = FParcelX;
    bonus.FY = platform->Top() + bonus.FHalfHeight + kStandGap;
    return;
  }
}
