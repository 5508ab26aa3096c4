// The player's spaceman: walks, jumps, falls, lands, fires, collects, and loses lives. One object,
// created with the game's resources and reused for every level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "hero/Box.h"
#include "hero/HeroMissile.h"

class TBonus;
class TPlatform;

class THero {
 public:
  static constexpr int kMissileCount = 50;

  THero() = default;
  THero(const THero&) = delete;
  THero& operator=(const THero&) = delete;

  void Init();
  void Update();
  void Place();
  void Walk(uint8_t direction);
  void JumpPose(uint8_t direction);
  void Stop();
  void Hit(int32_t damage);
  bool HitsPlatform(double dx, double dy) const;
  // Back to the pose after creation, hidden: what a cleared level leaves.
  void Reset();
  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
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
  void MoveAcross();
  void ReadDirectionKeys();
  void Fire();
  void PopBalloons();
  void CollectBonuses();
  void ApplyPickUp(const TBonus& bonus);
  bool OnGround() const;
  void AnimateCheer();
  void AnimateTakeOff();
  void AnimateLanding();
  void WalkOn();
  void RiseOn();
  void FallOn();
  void AirControl();
  void Land(const TPlatform& platform);
  void AnimateDying();
  void LoseLife(bool falling);
  void Respawn();
  void StartFalling();
};

// The vertical step of a jump counter value: the jump's fixed shape.
double FallStep(int32_t counter);
