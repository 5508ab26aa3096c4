// The level as the actors see it: the hero, the walkers and the raven ask it which platform, walker
// or bonus a box meets, and tell it what their deeds change (score, lives, rings, the freeze). The
// game implements it over its lists; a test builds a small one by hand. The searches over the lists
// stand here once, on top of what an implementation hands out one by one.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Packs.h"
#include "engine/Engine.h"
#include "level/Box.h"

class TLevel;

// A platform as the actors see it: a motionless box they stand on, hit and leap to.
struct TPlatformBody {
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;

  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }
  double Top() const { return FY + FHalfHeight; }
};

enum class TBonusKind : uint8_t { Diamond, Snow, LifePlus, Clock, Banana, Pear, Baloon };

// A bonus or a balloon as the actors see it: the hero takes it, a walker buries a diamond, the raven
// carries a special and sets it down.
class TBonusBody {
 public:
  TBonusBody() = default;
  TBonusBody(const TBonusBody&) = delete;
  TBonusBody& operator=(const TBonusBody&) = delete;
  virtual ~TBonusBody() = default;

  virtual TBonusKind Kind() const = 0;
  // A walker walked into it; only a diamond sinks into its platform for a while.
  virtual void Bury() {}
  TBox Box() const { return BoxAround(FX, FY, FHalfHeight, FHalfWidth); }

  THandle FSprite = 0;
  THandle FSound = 0;
  double FX = 0, FY = 0;
  double FHalfHeight = 0, FHalfWidth = 0;
  bool FTaken = false;
  THandle FParticles = 0, FParticleEmitter = 0;
  double FSparkle = 0;
  bool FCarried = false;
};

// The hero as the walkers see him: where he is, whether he is on the ground, and a bite.
class THeroBody {
 public:
  virtual ~THeroBody() = default;
  virtual TBox Box() const = 0;
  virtual double X() const = 0;
  virtual double Y() const = 0;
  // Rising or falling: a walker bites only a hero on the ground.
  virtual bool InAir() const = 0;
  virtual void Hit(TLevel& level, int32_t damage) = 0;
};

// A walker as the hero's missiles see it.
class TWalkerBody {
 public:
  virtual ~TWalkerBody() = default;
  virtual TBox Box() const = 0;
  // Only a walker in its plain walking state or biting stops a missile.
  virtual bool Strikable() const = 0;
  // A missile struck it.
  virtual void Strike() = 0;
};

// The frame blocks of the packs the actors make their pictures from, each counted from 1.
enum class TFrameTable : uint8_t { Raven, Parcel, Cangoroo, Mouse, Blue, Toothy };

class TLevel {
 public:
  // A platform top this far under a box still carries it.
  static constexpr double kGroundReach = 0.1;
  // A missile strikes a walker up to this far above its box.
  static constexpr double kStrikeReach = 1.5;

  virtual ~TLevel() = default;

  // ---- What an implementation hands out -------------------------------------------------------
  virtual int PlatformCount() const = 0;
  virtual const TPlatformBody& Platform(int index) const = 0;
  virtual int WalkerCount() const = 0;
  virtual TWalkerBody& Walker(int index) = 0;
  // Diamonds, then the five specials.
  virtual int BonusCount() const = 0;
  virtual TBonusBody& Bonus(int index) = 0;
  virtual int BaloonCount() const = 0;
  virtual TBonusBody& Baloon(int index) = 0;
  virtual THeroBody& Hero() = 0;
  // The ship is bringing the hero in (or is about to): nobody bites him then.
  virtual bool Arriving() const = 0;
  virtual const TPackBlock* FrameBlocks(TFrameTable table) const = 0;

  // ---- What the actors tell it ----------------------------------------------------------------
  virtual int32_t GetScore() const = 0;
  virtual void SetScore(int32_t n) = 0;
  virtual int32_t GetLives() const = 0;
  virtual void SetLives(int32_t n) = 0;
  // Hides all life icons and shows one per life left.
  virtual void ShowLifeIcons() = 0;
  virtual void HideLifeIcons() = 0;
  // The sparkling ring of a collected bonus or a burst balloon, started at (x, y).
  virtual void StartBonusRing(int bonus, double x, double y) = 0;
  virtual void StartBaloonRing(int baloon, double x, double y) = 0;
  // The walkers stand still this long.
  virtual void SetFreeze(double time) = 0;
  // The level's clock stops this long.
  virtual void SetClockPause(double time) = 0;
  // The hero blinks, and cannot be bitten, while this is 0 or more.
  virtual double Blink() const = 0;
  virtual void SetBlink(double time) = 0;
  // The hero lost a life: the ship brings him in again.
  virtual void RequestArrival() = 0;
  // The hero lost his last life.
  virtual void EndGame() = 0;

  // ---- The searches -----------------------------------------------------------------------------
  // The first platform in list order that `accept` takes and whose box, its top raised by `reach`,
  // meets `box`; -1 for none.
  template <typename Accept>
  int PlatformMet(const TBox& box, double reach, Accept accept) const {
    for (int p = 0; p < PlatformCount(); ++p)
      if (accept(Platform(p)) && Meets(Platform(p), box, reach)) return p;
    return -1;
  }
  int PlatformMet(const TBox& box, double reach = 0) const {
    return PlatformMet(box, reach, [](const TPlatformBody&) { return true; });
  }
  bool HitsPlatform(const TBox& box) const { return PlatformMet(box) >= 0; }
  // A platform top within kGroundReach under the box.
  bool OnGround(const TBox& box) const { return PlatformMet(box, kGroundReach) >= 0; }
  // The first strikable walker whose box, its top raised by kStrikeReach, meets `box`; null for none.
  TWalkerBody* WalkerStruck(const TBox& box);
  // The first untaken bonus (of `kind` when one is named) whose box, its top raised by `reach`, meets
  // `box`; -1 for none.
  int BonusMet(const TBox& box, std::optional<TBonusKind> kind = {}, double reach = 0);
  // The first untaken balloon that meets `box`; -1 for none.
  int BaloonMet(const TBox& box);
  // Some special (not a diamond) lies in play.
  bool SpecialInPlay();
  // The first bonus of a kind; -1 for none.
  int FirstBonusOf(TBonusKind kind);

 private:
  // The box of `body` with its top raised by `reach` meets `box`.
  template <typename Body>
  static bool Meets(const Body& body, const TBox& box, double reach) {
    TBox raised = body.Box();
    raised.Top += reach;
    return BoxesOverlap(box, raised);
  }
};
