// A level made by hand for the actors' tests: a few platforms, walkers, bonuses and a hero where a
// test puts them, and a record of what the actors told it. The walkers, bonuses and hero may be
// the real actors or the small stand-ins below; the frame blocks are empty, so the actors' sprites
// show no picture.
#pragma once

#include <vector>

#include "level/Level.h"

// A bonus standing at (x, y), untaken; it counts the burials it was asked for.
class TTestBonus : public TBonusBody {
 public:
  TTestBonus(TBonusKind kind, double x, double y) : kind_(kind) {
    FX = x;
    FY = y;
    FHalfHeight = FHalfWidth = 0.4;
  }
  TBonusKind Kind() const override { return kind_; }
  void Bury() override { ++Burials; }

  int Burials = 0;

 private:
  TBonusKind kind_;
};

// A walker that is only a box; it counts the strikes it took.
class TTestWalker : public TWalkerBody {
 public:
  explicit TTestWalker(TBox box, bool strikable = true) : FBox(box), FStrikable(strikable) {}
  TBox Box() const override { return FBox; }
  bool Strikable() const override { return FStrikable; }
  void Strike() override { ++Strikes; }

  TBox FBox;
  bool FStrikable;
  int Strikes = 0;
};

// A hero that is only a box with a centre; it records the bites.
class TTestHero : public THeroBody {
 public:
  TTestHero(double x, double y) : FX(x), FY(y) {}
  TBox Box() const override { return BoxAround(FX, FY, 1.6, 0.8); }
  double X() const override { return FX; }
  double Y() const override { return FY; }
  bool InAir() const override { return FInAir; }
  void Hit(TLevel&, int32_t damage) override { Bites.push_back(damage); }

  double FX, FY;
  bool FInAir = false;
  std::vector<int32_t> Bites;
};

class TSmallLevel : public TLevel {
 public:
  struct TRing {
    bool Baloon;
    int Index;
    double X, Y;
  };

  // A platform of the game's size centred at (x, y); its index.
  int AddPlatform(double x, double y) {
    TPlatformBody platform;
    platform.FX = x;
    platform.FY = y;
    platform.FHalfHeight = 0.5;
    platform.FHalfWidth = 2.75;
    Platforms.push_back(platform);
    return static_cast<int>(Platforms.size()) - 1;
  }

  int PlatformCount() const override { return static_cast<int>(Platforms.size()); }
  const TPlatformBody& Platform(int index) const override { return Platforms.at(index); }
  int WalkerCount() const override { return static_cast<int>(Walkers.size()); }
  TWalkerBody& Walker(int index) override { return *Walkers.at(index); }
  int BonusCount() const override { return static_cast<int>(Bonuses.size()); }
  TBonusBody& Bonus(int index) override { return *Bonuses.at(index); }
  int BaloonCount() const override { return static_cast<int>(Baloons.size()); }
  TBonusBody& Baloon(int index) override { return *Baloons.at(index); }
  THeroBody& Hero() override { return *HeroBody; }
  bool Arriving() const override { return FArriving; }
  const TPackBlock* FrameBlocks(TFrameTable) const override { return EmptyBlocks; }

  int32_t GetScore() const override { return Score; }
  void SetScore(int32_t n) override { Score = n; }
  int32_t GetLives() const override { return Lives; }
  void SetLives(int32_t n) override { Lives = n; }
  void ShowLifeIcons() override { IconsShown = Lives; }
  void HideLifeIcons() override { IconsShown = 0; }
  void StartBonusRing(int bonus, double x, double y) override { Rings.push_back({false, bonus, x, y}); }
  void StartBaloonRing(int baloon, double x, double y) override { Rings.push_back({true, baloon, x, y}); }
  void SetFreeze(double time) override { Freeze = time; }
  void SetClockPause(double time) override { ClockPause = time; }
  double Blink() const override { return BlinkTime; }
  void SetBlink(double time) override { BlinkTime = time; }
  void RequestArrival() override { ++Arrivals; }
  void EndGame() override { ++GameEnds; }

  std::vector<TPlatformBody> Platforms;
  std::vector<TWalkerBody*> Walkers;
  std::vector<TBonusBody*> Bonuses;
  std::vector<TBonusBody*> Baloons;
  THeroBody* HeroBody = nullptr;
  bool FArriving = false;
  // Enough empty blocks for the largest frame table.
  TPackBlock EmptyBlocks[64] = {};

  int32_t Score = 0;
  int32_t Lives = 3;
  int32_t IconsShown = 3;
  std::vector<TRing> Rings;
  double Freeze = -1;
  double ClockPause = 0;
  double BlinkTime = -1;
  int Arrivals = 0;
  int GameEnds = 0;
};
