// The four walkers: the same behaviour with each kind's pictures, counts, scales and lift.
#include "enemies/Enemy.h"

// Binds each kind's constant table to the shared steps of TEnemy; Init must run first, as it makes
// the sprite and textures the other calls use.
void TCangoroo::Init(const TLevel& level) {
  InitAs(kCangorooKind, level.FrameBlocks(TFrameTable::Cangoroo));
}

void TCangoroo::Update(TLevel& level) {
  UpdateAs(level, kCangorooKind);
}

// Update changes only FX and FY; the sprite follows when Place runs.
void TCangoroo::Place() {
  PlaceAs(kCangorooKind);
}

void TCangoroo::Hit() {
  HitAs();
}

void TMouse::Init(const TLevel& level) {
  InitAs(kMouseKind, level.FrameBlocks(TFrameTable::Mouse));
}

void TMouse::Update(TLevel& level) {
  UpdateAs(level, kMouseKind);
}

void TMouse::Place() {
  PlaceAs(kMouseKind);
}

// No table needed: every fade starts at picture 1, and Update supplies the count.
void TMouse::Hit() {
  HitAs();
}

void TBlue::Init(const TLevel& level) {
  InitAs(kBlueKind, level.FrameBlocks(TFrameTable::Blue));
}

void TBlue::Update(TLevel& level) {
  UpdateAs(level, kBlueKind);
}

void TBlue::Place() {
  PlaceAs(kBlueKind);
}

void TBlue::Hit() {
  HitAs();
}

// Uses 2 * (4 + 5 + 5 + 6) = 40 blocks, ids 1000800 to 1000839.
void TToothy::Init(const TLevel& level) {
  InitAs(kToothyKind, level.FrameBlocks(TFrameTable::Toothy));
}

void TToothy::Update(TLevel& level) {
  UpdateAs(level, kToothyKind);
}

void TToothy::Place() {
  PlaceAs(kToothyKind);
}

void TToothy::Hit() {
  HitAs();
}
