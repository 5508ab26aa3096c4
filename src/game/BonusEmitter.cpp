/*
 * Draws a burst of twelve sprites round a centre. Init must come first, as it creates the sprites;
 * Start then resets and shows the ring, and Update steps it until the caller, watching FLife,
 * calls Hide.
 */
#include "game/BonusEmitter.h"

#include <cmath>
#include <numbers>

#include "level/Resources.h"
#include "level/Units.h"

TBonusEmitter::~TBonusEmitter() {
  for (int k = 1; k <= kSpriteCount; ++k) iSpriteDestroy(FSprites[k]);
}

void TBonusEmitter::Init(THandle picture) {
  for (int k = 1; k <= kSpriteCount; ++k) {
    FSprites[k] = NewGameSprite();
    iSpriteTextureSet(FSprites[k], picture);
    iSpriteScaleSet(FSprites[k], Vector2(0.5f, 0.5f));
  }
}

void TBonusEmitter::Start(double x, double y) {
  FLife = 3;
  FAlpha = 1;
  FAngle = 0;
  FRadius = 0;
  FCenterX = x;
  FCenterY = y;
  // Placed before being shown, so the sprites don't appear where the previous ring ended.
  Arrange();
  for (int k = 1; k <= kSpriteCount; ++k) iSpriteShow(FSprites[k]);
}

void TBonusEmitter::Update() {
  FLife -= kTimerStep;
  FRadius += 0.1;
  FAngle += 0.3;
  FAlpha -= 0.02;
  Arrange();
}

void TBonusEmitter::Restore(double life, double alpha, double angle, double radius, double x, double y,
                            bool shown) {
  FLife = life;
  FAlpha = alpha;
  FAngle = angle;
  FRadius = radius;
  FCenterX = x;
  FCenterY = y;
  Arrange();
  for (int k = 1; k <= kSpriteCount; ++k) {
    if (shown)
      iSpriteShow(FSprites[k]);
    else
      iSpriteHide(FSprites[k]);
  }
}

void TBonusEmitter::Hide() {
  for (int k = 1; k <= kSpriteCount; ++k) iSpriteHide(FSprites[k]);
}

// The twelve pictures evenly round the circle, turned and faded alike.
void TBonusEmitter::Arrange() {
  for (int k = 1; k <= kSpriteCount; ++k) {
    // Steps of 30 degrees: k = 3 gives pi/2, an offset of (0, FRadius), and k = 12 closes the
    // circle.
    double a = k * std::numbers::pi / 6;
    Vector2 at(static_cast<float>(FCenterX + std::cos(a) * FRadius),
               static_cast<float>(FCenterY + std::sin(a) * FRadius));
    iSpriteLocationSet(FSprites[k], at);
    // FAngle turns each picture on the spot; its direction from the centre depends on k alone, so
    // it moves straight outwards.
    iSpriteOrientationSet(FSprites[k], static_cast<float>(FAngle));
    iSpriteColorSet(FSprites[k], 1, 1, 1, static_cast<float>(FAlpha));
  }
}
