// The things the hero collects: diamonds on the platforms, five special bonuses the raven drops,
// and the balloons of bonus levels. Each kind makes its own sprite; collecting one starts its ring.
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "level/Level.h"

// The kind as the trace names it: the class name without its T.
const char* BonusKindName(TBonusKind kind);

class TBonus : public TBonusBody {
 public:
  ~TBonus() override;

  virtual void Init() = 0;
  virtual void Update() = 0;

  void PlaceSprite(double lift) const;
};

class TDiamond : public TBonus {
 public:
  ~TDiamond() override;
  void Init() override;
  void Update() override;
  TBonusKind Kind() const override { return TBonusKind::Diamond; }
  // Sinks for a while and rises again, taken meanwhile.
  void Bury() override;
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
