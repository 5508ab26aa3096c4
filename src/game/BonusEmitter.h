// The pick-up ring: twelve small copies of a bonus picture that spin, widen and fade.
#pragma once

#include "engine/Engine.h"

class TBonusEmitter {
 public:
  static constexpr int kSpriteCount = 12;

  TBonusEmitter() = default;
  TBonusEmitter(const TBonusEmitter&) = delete;
  TBonusEmitter& operator=(const TBonusEmitter&) = delete;
  ~TBonusEmitter();

  void Init(THandle picture);
  void Start(double x, double y);
  void Update();
  void Hide();
  // Puts a ring back as it stood (a restart in the middle of a pick-up), shown or hidden.
  void Restore(double life, double alpha, double angle, double radius, double x, double y, bool shown);

  THandle FSprites[kSpriteCount + 1] = {};  // [1..12]
  double FLife = 0;
  double FAlpha = 0;
  double FAngle = 0;
  double FRadius = 0;
  double FCenterX = 0, FCenterY = 0;

 private:
  void Arrange();
};
