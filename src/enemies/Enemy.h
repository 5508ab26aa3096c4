// The walking creatures: they patrol their platform, leap toward the hero along a planned curve,
// bite him, bury the diamonds they walk into, and vanish for a while when a missile strikes.
// The four kinds share all behaviour and differ only in the numbers of their kind table.
#pragma once

#include <cstdint>

#include "core/Packs.h"
#include "engine/Engine.h"
#include "level/Box.h"
#include "level/Level.h"

enum class TEnemyKind : uint8_t { Cangoroo, Mouse, Blue, Toothy };

// What sets one kind apart: pictures, frame counts, scales and how high the sprite is drawn.
struct TEnemyKindTable {
  const char* Name;  // the class name without its T, as the trace gives it
  int32_t BaseId;    // texture ids run upward from here in block order
  int Walk, Bite, BiteShown, Fade, LastTakeOff;
  float Scale;
  float TakeOffScale;  // 0: the kind keeps its scale while jumping
  float BiteScale;     // 0: the kind keeps its scale while biting
  double Lift;
};

// Name, base id, walk, bite, bite shown, fade, last take-off frame, scale, take-off scale,
// bite scale, lift.
inline constexpr TEnemyKindTable kCangorooKind{"Cangoroo", 1000500, 6, 6, 5, 5, 3, 3.2f, 3.75f, 3.75f, 1.1};
inline constexpr TEnemyKindTable kMouseKind{"Mouse", 1000600, 4, 5, 5, 10, 5, 3.2f, 0, 3.75f, 1.0};
inline constexpr TEnemyKindTable kBlueKind{"Blue", 1000700, 5, 6, 6, 7, 3, 3.2f, 0, 0, 0.5};
inline constexpr TEnemyKindTable kToothyKind{"Toothy", 1000800, 4, 5, 5, 6, 5, 2.5f, 3.2f, 3.2f, 1.0};

constexpr const TEnemyKindTable& EnemyKindTable(TEnemyKind kind) {
  switch (kind) {
    case TEnemyKind::Cangoroo:
      return kCangorooKind;
    case TEnemyKind::Mouse:
      return kMouseKind;
    case TEnemyKind::Blue:
      return kBlueKind;
    case TEnemyKind::Toothy:
      break;
  }
  return kToothyKind;
}

struct TPathPoint {
  double X = 0, Y = 0;
};

class TEnemy : public TWalkerBody {
 public:
  // A flight never holds more points than this, its end marker included.
  static constexpr int kPathCapacity = 100;
  // The most pictures any kind has in one set per facing (the mouse's fade).
  static constexpr int kMaxFrames = 10;
  static constexpr int kJumpFrames = 5;

  TEnemy() = default;
  TEnemy(const TEnemy&) = delete;
  TEnemy& operator=(const TEnemy&) = delete;
  ~TEnemy() override;

  // Makes its pictures from the level's frame blocks of its kind.
  virtual void Init(const TLevel& level) = 0;
  virtual void Update(TLevel& level) = 0;
  virtual void Place() = 0;
  virtual void Hit() = 0;
  virtual TEnemyKind Kind() const = 0;

  // At a patrol edge: plans a flight to a platform toward the hero; false when there is none.
  bool PlanJump(TLevel& level);
  // The little jump in place of a walker burying a diamond.
  void Hop();
  // One frame of a vanished walker: the return timer runs down and the walker starts to come back.
  void CountDownReturn();
  TBox Box() const override { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
  bool Strikable() const override { return !(FGone || FFading || FInFlight || FJumpStart || FLanding); }
  // The missile's strike: the hit and the walker's cry.
  void Strike() override;
  bool Busy() const { return FJumpStart || FInFlight || FLanding || FFading || FAttacking; }
  // The picture and size of its state, facing and frame: a walker brought back by a restart shows
  // the pose it was saved in.
  void ShowPose();

  THandle FSprite = 0;
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  uint8_t FFacing = 0;
  int32_t FFrame = 0;
  int32_t FLastTick = 0;
  int32_t FHome = 0;
  bool FInFlight = false, FJumpStart = false, FLanding = false, FAttacking = false;
  bool FFading = false, FGone = false;
  THandle FEatSound = 0;
  THandle FPuffParticles = 0, FPuffEmitter = 0;
  double FPuffTimer = 0;
  THandle FDieSound = 0;
  THandle FDropSound = 0;
  TPathPoint FPath[kPathCapacity + 1];  // [1..100]
  int32_t FPathIndex = 0;
  double FReturnTimer = 0;
  bool FFadeOut = false;
  // [facing][frame], frames from 1. Every set holds the most any kind needs, so a frame number
  // of one set never reads outside another.
  THandle FWalkFrames[2][kMaxFrames + 1] = {};
  THandle FJumpFrames[2][kMaxFrames + 1] = {};
  THandle FAttackFrames[2][kMaxFrames + 1] = {};
  THandle FFadeFrames[2][kMaxFrames + 1] = {};

 protected:
  // The shared behaviour, run by each kind with its own table.
  void InitAs(const TEnemyKindTable& kind, const TPackBlock* blocks);
  void UpdateAs(TLevel& level, const TEnemyKindTable& kind);
  void PlaceAs(const TEnemyKindTable& kind);
  void HitAs();

 private:
  void CreatePuff();
  void MakeTextures(const TEnemyKindTable& kind, const TPackBlock* blocks);
  void SwitchTo(THandle from, THandle to);
  void RunState(const TEnemyKindTable& kind);
  // Walks on toward the edge or, at it, jumps or turns; true when a jump was planned.
  bool Patrol(TLevel& level);
  bool Bite(TLevel& level);
  void Bury(TLevel& level);
  void TakeOff(const TEnemyKindTable& kind);
  void Fly();
  void Land(const TEnemyKindTable& kind);
  void Chew(const TEnemyKindTable& kind);
  void Fade(const TEnemyKindTable& kind);
  void FadeOut(const TEnemyKindTable& kind);
  void FadeBack();
  void EmitPuff();
  void StartPuff();
};

// The frame blocks of a kind's pack: its walk, jump, bite and fade pictures, each set for both facings.
constexpr int WalkerBlockCount(TEnemyKind kind) {
  const TEnemyKindTable& table = EnemyKindTable(kind);
  return 2 * (table.Walk + TEnemy::kJumpFrames + table.Bite + table.Fade);
}

class TCangoroo : public TEnemy {
 public:
  ~TCangoroo() override = default;
  void Init(const TLevel& level) override;
  void Update(TLevel& level) override;
  void Place() override;
  void Hit() override;
  TEnemyKind Kind() const override { return TEnemyKind::Cangoroo; }
};

class TMouse : public TEnemy {
 public:
  ~TMouse() override = default;
  void Init(const TLevel& level) override;
  void Update(TLevel& level) override;
  void Place() override;
  void Hit() override;
  TEnemyKind Kind() const override { return TEnemyKind::Mouse; }
};

class TBlue : public TEnemy {
 public:
  ~TBlue() override = default;
  void Init(const TLevel& level) override;
  void Update(TLevel& level) override;
  void Place() override;
  void Hit() override;
  TEnemyKind Kind() const override { return TEnemyKind::Blue; }
};

class TToothy : public TEnemy {
 public:
  ~TToothy() override = default;
  void Init(const TLevel& level) override;
  void Update(TLevel& level) override;
  void Place() override;
  void Hit() override;
  TEnemyKind Kind() const override { return TEnemyKind::Toothy; }
};
