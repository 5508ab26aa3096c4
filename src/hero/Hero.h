// The player's spaceman: walks, jumps, falls, lands, fires, collects, and loses lives. One object,
// created with the game's resources and reused for every level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "hero/HeroMissile.h"
#include "level/Box.h"
#include "level/Level.h"

class THero : public THeroBody {
 public:
  static constexpr int kMissileCount = 50;

  THero() = default;
  THero(const THero&) = delete;
  THero& operator=(const THero&) = delete;

  void Init();
  void Update(TLevel& level);
  void Place();
  void Walk(uint8_t direction);
  void JumpPose(uint8_t direction);
  void Stop();
  // A bite: does nothing while he blinks after a lost life or dies already.
  void Hit(TLevel& level, int32_t damage) override;
  // His box moved by (dx, dy) meets a platform.
  bool HitsPlatform(const TLevel& level, double dx, double dy) const;
  // Back to the pose after creation, hidden: what a cleared level leaves.
  void Reset();
  TBox Box() const override { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
  double X() const override { return FX; }
  double Y() const override { return FY; }
  bool InAir() const override { return FRising || FFalling; }
  bool Free() const { return !(FRising || FFalling || FCheering || FJumpStart || FLanding); }
  // The texture shown now, for the first half of a picture switch.
  THandle ShownPicture() const;

  THandle FSprite = 0;
  // [facing][frame]: walk 1..8, jump 1..5, cheer 1..5, dying 1..6. All four hold eight frames so
  // that a frame number of one set never reads outside another.
  THandle FWalkFrames[2][9] = {};
  THandle FJumpFrames[2][9] = {};
  THandle FCheerFrames[2][9] = {};
  THandle FDieFrames[2][9] = {};
  THandle FJetParticles = 0;
  THandle FJetEmitter = 0;
  Vector3 FJetGravity;
  THandle FDustParticles = 0;
  THandle FDustEmitter = 0;
  double FDustTimer = 0;
  std::array<std::unique_ptr<THeroMissile>, kMissileCount + 1> FMissiles;  // [1..50]
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  uint8_t FFacing = 0;
  int32_t FLastTick = 0;
  int32_t FFrame = 0;
  int32_t FJumpCounter = 0;
  bool FWalking = false, FFalling = false, FRising = false, FDying = false;
  bool FJumpStart = false, FLanding = false, FCheering = false;
  double FLandOffset = 0;
  THandle FStepSound = 0, FJumpSound = 0, FDieSound = 0, FShootSound = 0;

 private:
  void CreateJet();
  void CreateDust();
  void LoadPictures();
  // Switches the picture from `from` to `to`, which shows picture `frame` facing `facing`.
  void Switch(THandle from, THandle to, int32_t frame, uint8_t facing);
  // One animation step of a set when more than `interval` ms have passed.
  bool StepAnimation(const THandle (&frames)[2][9], int32_t interval);
  void MoveAcross(const TLevel& level);
  void ReadDirectionKeys();
  void Fire();
  void PopBalloons(TLevel& level);
  void CollectBonuses(TLevel& level);
  void ApplyPickUp(TLevel& level, TBonusKind kind);
  void AnimateCheer();
  void AnimateTakeOff();
  void AnimateLanding();
  void WalkOn(const TLevel& level);
  void RiseOn(const TLevel& level);
  void FallOn(TLevel& level);
  void AirControl(const TLevel& level);
  void Land(const TPlatformBody& platform);
  void AnimateDying(TLevel& level);
  void LoseLife(TLevel& level, bool falling);
  void Respawn(TLevel& level);
  void StartFalling();
};

// The vertical step of a jump counter value: the jump's fixed shape.
double FallStep(int32_t counter);
