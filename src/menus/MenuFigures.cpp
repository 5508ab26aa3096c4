/*
 * Animates the menu scene's walkers and ravens: each figure owns one sprite and swaps textures on
 * it. Textures sit in slots 1..2n, leftward frames first, so the slot to show is direction * n +
 * frame. UpdateMenuFigures moves the spaceman, then his companions, then the ravens; movement goes
 * by calls, animation by the clock. The four creatures must be built before the spaceman, because
 * his Build starts a run that places one of them, and a creature's own Build would move it away
 * again.
 */
#include "menus/MenuFigures.h"

#include "core/Globals.h"
#include "core/Packs.h"
#include "core/Random.h"
#include "platform/Platform.h"

TMenuZorblin* MenuZorblin = nullptr;
TMenuCangoroo* MenuCangoroo = nullptr;
TMenuMouse* MenuMouse = nullptr;
TMenuBlue* MenuBlue = nullptr;
TMenuToothy* MenuToothy = nullptr;
std::vector<TMenuRaven*> MenuRavens;

namespace {

const TMenuFigureKind CangorooKind{"data\\Cangoroo.dat", 6, 1000570, 3.2f, -10.7L, 100};
const TMenuFigureKind MouseKind{"data\\Mouse.dat", 4, 1000670, 3.2f, -10.8L, 100};
const TMenuFigureKind BlueKind{"data\\Blue.dat", 5, 1000770, 3.2f, -11.1L, 100};
const TMenuFigureKind ToothyKind{"data\\Toothy.dat", 4, 1000870, 2.5f, -11.0L, 100};

const char* const ZorblinPack = "data\\Cosmonaut.dat";
constexpr int32_t ZorblinFirstId = 1001070;
const char* const RavenPack = "data\\Raven.dat";
constexpr int32_t RavenFirstId = 1001321;

constexpr long double WalkSpeed = 0.12L;
constexpr long double FlySpeed = 0.1L;
constexpr uint32_t ZorblinFrameMs = 80;
constexpr uint32_t RavenFrameMs = 50;

THandle CreateFigureSprite(float scale) {
  THandle sprite = iSpriteCreate("data\\sprite.x", Camera);
  iSpriteScaleSet(sprite, Vector2(scale, scale));
  return sprite;
}

// Pack entry k-1 goes into slot k.
void LoadSlots(THandle* slots, int32_t count, const char* pack, int32_t firstId) {
  // Slot 0 stays free, so the array needs count + 1 elements. For the spaceman, slot 1 gets pack
  // entry 0 with id 1001070 and slot 16 gets entry 15 with id 1001085.
  for (int32_t k = 1; k <= count; ++k)
    slots[k] = LoadPackTexture(pack, static_cast<uint16_t>(k - 1), firstId + k - 1);
}

// A picture change swaps the old texture out and then the new one in.
void SwapPicture(THandle sprite, const THandle* slots, int32_t& shown, int32_t slot) {
  // A shown slot of 0 means that no picture has been put on the sprite yet, so there is nothing to
  // swap out.
  if (shown != 0) iSpriteTextureSwap(sprite, slots[shown]);
  iSpriteTextureSwap(sprite, slots[slot]);
  shown = slot;
}

void PlaceSprite(THandle sprite, long double x, long double y) {
  iSpriteLocationSet(sprite, Vector2(static_cast<float>(x), static_cast<float>(y)));
}

// True once more than stepMs have passed since lastTick; then the step starts now.
bool AnimationStepDue(uint32_t& lastTick, uint32_t stepMs) {
  // Unsigned subtraction keeps the difference right when the tick count wraps to 0. The step
  // restarts from now, not from lastTick + stepMs, so a long stall yields one new frame and no
  // burst of catch-up frames.
  uint32_t now = GetTickCount();
  if (now - lastTick <= stepMs) return false;
  lastTick = now;
  return true;
}

long double Step(uint8_t direction, long double speed) {
  return direction == 1 ? speed : -speed;
}

}  // namespace

TMenuCangoroo::TMenuCangoroo() : TMenuCreature(CangorooKind) {}
TMenuMouse::TMenuMouse() : TMenuCreature(MouseKind) {}
TMenuBlue::TMenuBlue() : TMenuCreature(BlueKind) {}
TMenuToothy::TMenuToothy() : TMenuCreature(ToothyKind) {}

void TMenuCreature::ShowSlot(int32_t slot) {
  SwapPicture(FSprite, FTextures.data(), FShownSlot, slot);
}

void TMenuCreature::Build() {
  FSprite = CreateFigureSprite(FKind.Scale);
  FTextures.assign(2 * FKind.Frames + 1, 0);
  LoadSlots(FTextures.data(), 2 * FKind.Frames, FKind.Pack, FKind.FirstTextureId);
  FDirection = 1;
  FFrame = 1;
  ShowSlot(FKind.Frames + 1);
  // Parks the creature far to the right until a run of the spaceman gives it a place.
  FX = 100;
  FY = FKind.Y;
  Start(1);
}

// The caller sets FX first, since the sprite is placed from it here. With 6 frames, direction 1
// shows slot 7 and direction 0 slot 1.
void TMenuCreature::Start(uint8_t Direction) {
  PlaceSprite(FSprite, FX, FY);
  FFrame = 1;
  FDirection = Direction;
  ShowSlot(Direction * FKind.Frames + 1);
}

void TMenuCreature::Update() {
  FX += Step(FDirection, WalkSpeed);
  PlaceSprite(FSprite, FX, FY);
  if (!AnimationStepDue(FLastTick, FKind.FrameMs)) return;
  FFrame = FFrame % FKind.Frames + 1;
  ShowSlot(FDirection * FKind.Frames + FFrame);
}

namespace {

// Takes back what a restart found for a figure (a direction other than 1 is 0, a frame out of
// 1..frames is 1) and returns the picture slot to show.
template <class TFigure>
int32_t TakeBack(TFigure& figure, int32_t frames, long double x, long double y, uint8_t direction,
                 int32_t frame, uint32_t lastTick) {
  figure.FX = x;
  figure.FY = y;
  figure.FDirection = direction == 1 ? 1 : 0;
  figure.FFrame = frame >= 1 && frame <= frames ? frame : 1;
  figure.FLastTick = lastTick;
  return figure.FDirection * frames + figure.FFrame;
}

}  // namespace

void TMenuCreature::Resume(long double x, long double y, uint8_t direction, int32_t frame,
                           uint32_t lastTick) {
  ShowSlot(TakeBack(*this, FKind.Frames, x, y, direction, frame, lastTick));
  PlaceSprite(FSprite, FX, FY);
}

void TMenuZorblin::Resume(long double x, long double y, uint8_t direction, int32_t frame, uint32_t lastTick) {
  ShowSlot(TakeBack(*this, Frames, x, y, direction, frame, lastTick));
  PlaceSprite(FSprite, FX, FY);
}

void TMenuRaven::Resume(long double x, long double y, uint8_t direction, int32_t frame, uint32_t lastTick) {
  // FTargetX is left as it is, and Update compares FX with it, so it has to suit the direction
  // taken back here.
  ShowSlot(TakeBack(*this, Frames, x, y, direction, frame, lastTick));
  PlaceSprite(FSprite, FX, FY);
}

void TMenuZorblin::ShowSlot(int32_t slot) {
  SwapPicture(FSprite, FTextures, FShownSlot, slot);
}

void TMenuZorblin::Build() {
  FSprite = CreateFigureSprite(3.2f);
  LoadSlots(FTextures, 2 * Frames, ZorblinPack, ZorblinFirstId);
  FDirection = 1;
  FFrame = 1;
  ShowSlot(Frames + 1);
  StartRun();
}

void TMenuZorblin::StartRun() {
  FY = -10.9L;
  if (FDirection == 1) {
    FCompanion1 = Random(4);
    FCompanion2 = -1;
    // A draw of 7 puts him at -28.7 and the creature at -23.7; both walk at WalkSpeed, so the gap
    // holds for the whole run.
    FX = -28.0L - Random(15) / 10.0L;
    PlaceSprite(FSprite, FX, FY);
    TMenuCreature* ahead = MenuCompanion(FCompanion1);
    ahead->FX = FX + 5;
    ahead->Start(1);
    return;
  }
  FCompanion1 = Random(4);
  // Draws again until the two differ, since one creature object can't stand in two places.
  do {
    FCompanion2 = Random(4);
  } while (FCompanion2 == FCompanion1);
  FX = 23.0L + Random(15) / 10.0L;
  PlaceSprite(FSprite, FX, FY);
  TMenuCreature* first = MenuCompanion(FCompanion1);
  TMenuCreature* second = MenuCompanion(FCompanion2);
  // With him at 23.7, the creatures start at 28.7 and 31.7 and follow him to the left.
  first->FX = FX + 5;
  second->FX = FX + 8;
  first->Start(0);
  second->Start(0);
}

void TMenuZorblin::Update() {
  FX += Step(FDirection, WalkSpeed);
  PlaceSprite(FSprite, FX, FY);
  if (!AnimationStepDue(FLastTick, ZorblinFrameMs)) return;
  FFrame = FFrame % Frames + 1;
  ShowSlot(FDirection * Frames + FFrame);
  // He turns only well past the edge, so his companions have walked off the screen too.
  bool pastEdge = FDirection == 1 ? FX > 32 : FX < -41;
  if (!pastEdge) return;
  // StartRun reads the direction to choose the side and the number of companions, so the flip
  // comes first.
  FDirection = 1 - FDirection;
  FFrame = 1;
  ShowSlot(FDirection * Frames + 1);
  StartRun();
}

void TMenuRaven::ShowSlot(int32_t slot) {
  SwapPicture(FSprite, FTextures, FShownSlot, slot);
}

void TMenuRaven::Build() {
  FSprite = CreateFigureSprite(3.2f);
  LoadSlots(FTextures, 2 * Frames, RavenPack, RavenFirstId);
  FFrame = 1;
  FDirection = 0;
  ShowSlot(1);
  Fly(static_cast<uint8_t>(Random(2)));
}

void TMenuRaven::Fly(uint8_t Direction) {
  FFrame = 1;
  FDirection = Direction;
  ShowSlot(Direction * Frames + 1);
  FY = 9.0L + Random(20) / 10.0L;
  if (Direction == 0) {
    FX = 18 + Random(3);
    FTargetX = -18 - Random(3);
  } else {
    FX = -18 - Random(3);
    FTargetX = 18 + Random(3);
  }
  PlaceSprite(FSprite, FX, FY);
}

void TMenuRaven::Update() {
  FX += Step(FDirection, FlySpeed);
  if (AnimationStepDue(FLastTick, RavenFrameMs)) {
    FFrame = FFrame % Frames + 1;
    ShowSlot(FDirection * Frames + FFrame);
  }
  PlaceSprite(FSprite, FX, FY);
  bool arrived = FDirection == 0 ? FX < FTargetX : FX > FTargetX;
  // The next direction is drawn afresh, so the raven may come from either side.
  if (arrived) Fly(static_cast<uint8_t>(Random(2)));
}

TMenuCreature* MenuCompanion(int32_t number) {
  switch (number) {
    case 0:
      return MenuCangoroo;
    case 1:
      return MenuMouse;
    case 2:
      return MenuBlue;
    case 3:
      return MenuToothy;
    default:
      return nullptr;
  }
}

void UpdateMenuFigures() {
  MenuZorblin->Update();
  // The numbers are read after the spaceman's update, so companions picked at a turn already step
  // in this frame. In a right run the second number is -1, which gives nullptr and is skipped.
  if (TMenuCreature* first = MenuCompanion(MenuZorblin->FCompanion1)) first->Update();
  if (TMenuCreature* second = MenuCompanion(MenuZorblin->FCompanion2)) second->Update();
  for (TMenuRaven* raven : MenuRavens) raven->Update();
}

// The handles are read at the call, so the figures must be built by then; the ravens' sprites
// aren't included.
std::vector<THandle> MenuFigureSprites() {
  return {MenuZorblin->FSprite, MenuCangoroo->FSprite, MenuMouse->FSprite, MenuBlue->FSprite,
          MenuToothy->FSprite};
}
