// The hero in play on a level of our own making: platforms where a test wants them, the level's
// clock far from running out, and keys pressed through the headless engine.
#pragma once

#include "game/LevelFixture.h"

class HeroTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Randomize(3);
    Game->SetLevel(0);
    StartLevel();
    PlayArrival();
    // No walker or raven: the hero's tests place what they need.
    Game->FEnemies.clear();
    Game->FRavens.clear();
    Game->FPlatforms.clear();
    // One diamond far out of reach keeps the level from completing.
    Game->FBonuses.resize(1);
    Game->FEmitters.resize(1);
    Game->FBonuses[0] = MakeDiamond(15, 11);
    Game->FTimeLeft = 1000;
    Game->FTimeLimit = 1000.1;
    hero_ = &Game->FHero;
  }

  static std::unique_ptr<TDiamond> MakeDiamond(double x, double y) {
    auto diamond = std::make_unique<TDiamond>();
    diamond->Init();
    diamond->FX = x;
    diamond->FY = y;
    diamond->FRise = 0;
    diamond->FBuried = -1;
    return diamond;
  }

  // Adds a diamond (with its ring) resting at (x, y); it goes before the far one.
  TDiamond& AddDiamond(double x, double y) {
    Game->FBonuses.insert(Game->FBonuses.begin(), MakeDiamond(x, y));
    auto ring = std::make_unique<TBonusEmitter>();
    ring->Init(Game->FDiamondPicture);
    Game->FEmitters.insert(Game->FEmitters.begin(), std::move(ring));
    return static_cast<TDiamond&>(*Game->FBonuses.front());
  }

  static TPlatform& AddPlatform(double x, double y) {
    auto platform = std::make_unique<TPlatform>();
    platform->Init(1);
    platform->FX = x;
    platform->FY = y;
    platform->Place();
    Game->FPlatforms.push_back(std::move(platform));
    return *Game->FPlatforms.back();
  }

  // A floor across the whole screen with its top at y = -9.5.
  static void AddFloor() {
    for (double x = -13.25; x < 17; x += 5.5) AddPlatform(x, -10);
  }

  // Puts the hero standing on a platform top, facing right, at rest.
  void Stand(double x, double top) {
    hero_->FX = x;
    hero_->FY = top + hero_->FHalfHeight + 0.05;
    hero_->Place();
  }

  THero* hero_ = nullptr;
};
