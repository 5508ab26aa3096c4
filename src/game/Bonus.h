// The things the hero collects: diamonds on the platforms, five special bonuses the raven drops,
// and the balloons of bonus levels. Each kind makes its own sprite; collecting one starts its ring.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "hero/Box.h"

enum class TBonusKind : uint8_t { Diamond, Snow, LifePlus, Clock, Banana, Pear, Baloon };

// The kind as the trace names it: the class name without its T.
const char* BonusKindName(TBonusKind kind);

class TBonus {
 public:
  TBonus() = default;
  TBonus(const TBonus&) = delete;
  TBonus& operator=(const TBonus&) = delete;
  virtual ~TBonus();

  virtual void Init() = 0;
  virtual void Update() = 0;
  virtual TBonusKind Kind() const = 0;

  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
  void PlaceSprite(double lift) const;

  THandle FSprite = 0;
  THandle FSound = 0;
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  bool FTaken = false;
  THandle FParticles = 0, FParticleEmitter = 0;
  double FSparkle = 0;
  bool FCarried = false;
};

class TDiamond : public TBonus {
 public:
  ~TDiamond() override;
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Diamond; }
  // Taken by the hero, not buried and not rising: what the completion test asks.
  bool Collected() const { return FTaken && FBuried < 0 && FRise == 0; }

  THandle FFrames[5] = {};  // [1..4]
  uint8_t FFrame = 0;
  int32_t FLastTick = 0;
  double FBuried = 0;
  int32_t FRise = 0;

 private:
  void Sink();
  void Rise();
  void Rest();
};

class TSnow : public TBonus {
 public:
  ~TSnow() override;
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Snow; }

  THandle FFrames[6] = {};  // [1..5]
  uint8_t FFrame = 0;
  int32_t FLastTick = 0;
};

class TLifePlus : public TBonus {
 public:
  ~TLifePlus() override;
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::LifePlus; }

  THandle FFrames[3] = {};  // [1..2]
  uint8_t FFrame = 0;
  int32_t FLastTick = 0;
};

// Clock, banana and pear show one shared picture of the game and do not animate.
class TClock : public TBonus {
 public:
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Clock; }
};

class TBanana : public TBonus {
 public:
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Banana; }
};

class TPear : public TBonus {
 public:
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Pear; }
};

class TBaloon : public TBonus {
 public:
  ~TBaloon() override;
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Baloon; }

  THandle FFrames[7] = {};  // [1..6]
  uint8_t FFrame = 0;
  int32_t FLastTick = 0;

 private:
  void Drift();
  void Burst();
};
