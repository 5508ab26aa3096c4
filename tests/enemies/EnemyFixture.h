// Walkers and the raven on a level of our own making: the hero's fixture with walkers placed where
// a test wants them, the specials back in the bonus list, and the sounds each frame started.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "hero/HeroFixture.h"

class EnemyTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    after_ = [this] {
      for (const std::string& sound : EngineSoundsStarted()) sounds_.push_back(sound);
    };
  }

  // A walker of the kind standing on platform `home` at x, facing right.
  template <typename Kind = TCangoroo>
  TEnemy& AddWalker(size_t home, double x) {
    auto walker = std::make_unique<Kind>();
    walker->Init(*Game);
    const TPlatform& platform = *Game->FPlatforms[home];
    walker->FX = x;
    walker->FY = platform.Top() + walker->FHalfHeight + 0.1;
    walker->FHome = static_cast<int32_t>(home);
    walker->Place();
    iSpriteShow(walker->FSprite);
    Game->FEnemies.push_back(std::move(walker));
    return *Game->FEnemies.back();
  }

  // The five specials after the diamonds, out of play, each with its ring, as a level has them.
  void AddSpecials() {
    AddSpecial(std::make_unique<TSnow>(), Game->FSnowPicture);
    AddSpecial(std::make_unique<TLifePlus>(), Game->FLifePlusPicture);
    AddSpecial(std::make_unique<TBanana>(), Game->FBananaPicture);
    AddSpecial(std::make_unique<TPear>(), Game->FPearPicture);
    AddSpecial(std::make_unique<TClock>(), Game->FClockPicture);
  }

  static void AddSpecial(std::unique_ptr<TBonus> bonus, THandle picture) {
    bonus->Init();
    bonus->FTaken = true;
    Game->FBonuses.push_back(std::move(bonus));
    auto ring = std::make_unique<TBonusEmitter>();
    ring->Init(picture);
    Game->FEmitters.push_back(std::move(ring));
  }

  TRaven& AddRaven() {
    Game->FRavens.push_back(std::make_unique<TRaven>());
    Game->FRavens.back()->Init(*Game);
    return *Game->FRavens.back();
  }

  int Played(const char* sound) const {
    return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), sound));
  }

  std::vector<std::string> sounds_;
};
