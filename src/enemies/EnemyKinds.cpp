// The four walkers: the same behaviour with each kind's pictures, counts, scales and lift.
#include "enemies/Enemy.h"
#include "game/Game.h"

namespace {

// Name, base id, walk, bite, bite shown, fade, last take-off frame, scale, take-off scale,
// bite scale, lift.
constexpr TEnemyKindTable kCangoroo{"Cangoroo", 1000500, 6, 6, 5, 5, 3, 3.2f, 3.75f, 3.75f, 1.1};
constexpr TEnemyKindTable kMouse{"Mouse", 1000600, 4, 5, 5, 10, 5, 3.2f, 0, 3.75f, 1.0};
constexpr TEnemyKindTable kBlue{"Blue", 1000700, 5, 6, 6, 7, 3, 3.2f, 0, 0, 0.5};
constexpr TEnemyKindTable kToothy{"Toothy", 1000800, 4, 5, 5, 6, 5, 2.5f, 3.2f, 3.2f, 1.0};

}  // namespace

const TEnemyKindTable& EnemyKindTable(TEnemyKind kind) {
  switch (kind) {
    case TEnemyKind::Cangoroo:
      return kCangoroo;
    case TEnemyKind::Mouse:
      return kMouse;
    case TEnemyKind::Blue:
      return kBlue;
    case TEnemyKind::Toothy:
      break;
  }
  return kToothy;
}

void TCangoroo::Init() {
  InitAs(kCangoroo, Game->FCangorooFrames);
}

void TCangoroo::Update() {
  UpdateAs(kCangoroo);
}

void TCangoroo::Place() {
  PlaceAs(kCangoroo);
}

void TCangoroo::Hit() {
  HitAs();
}

void TMouse::Init() {
  InitAs(kMouse, Game->FMouseFrames);
}

void TMouse::Update() {
  UpdateAs(kMouse);
}

void TMouse::Place() {
  PlaceAs(kMouse);
}

void TMouse::Hit() {
  HitAs();
}

void TBlue::Init() {
  InitAs(kBlue, Game->FBlueFrames);
}

void TBlue::Update() {
  UpdateAs(kBlue);
}

void TBlue::Place() {
  PlaceAs(kBlue);
}

void TBlue::Hit() {
  HitAs();
}

void TToothy::Init() {
  InitAs(kToothy, Game->FToothyFrames);
}

void TToothy::Update() {
  UpdateAs(kToothy);
}

void TToothy::Place() {
  PlaceAs(kToothy);
}

void TToothy::Hit() {
  HitAs();
}
