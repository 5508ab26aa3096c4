// The game in progress: the level's objects, the hero and the sand clock, the counters, the timers
// and phase flags of the frame update and the level flow, and every engine resource a level needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Globals.h"
#include "core/Packs.h"
#include "enemies/Enemy.h"
#include "enemies/Raven.h"
#include "engine/Engine.h"
#include "game/Bonus.h"
#include "game/BonusEmitter.h"
#include "game/Platform.h"
#include "game/Sandclock.h"
#include "hero/Hero.h"
#include "level/Level.h"

struct TCloud {
  uint8_t Direction = 0;  // 0 drifts left, 1 drifts right
  double Speed = 0;       // world units per frame
  THandle Sprite = 0;
  uint8_t Picture = 1;  // FCloudTextures[1..2]
};

// The level the actors ask is the game's own lists and counters.
class TGame : public TLevel {
 public:
  // The counters are never held in plain form, so a memory editor finds no lives or score.
  static constexpr uint32_t kCounterMask = 0x5A3C96E1u;

  TGame() = default;
  // The game lives for the whole run; a game destroyed before the end (as in the tests) releases
  // the pack entries it read into memory, so that leak detection finds only real leaks.
  ~TGame() override;
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  int32_t GetLevel() const { return Unmask(FLevel); }
  int32_t GetLives() const override { return Unmask(FLives); }
  int32_t GetScore() const override { return Unmask(FScore); }
  void SetLevel(int32_t n) { FLevel = Mask(n); }
  void SetLives(int32_t n) override { FLives = Mask(n); }
  // A negative score is refused: the score keeps its value.
  void SetScore(int32_t n) override;

  void CreateResources();
  void BuildLevel();
  void StartLevel();
  void ClearLevel();
  void ResetGame();
  void Update();
  void PlaceSprites();

  // Every fifth level is a balloon level without a timer.
  bool BonusLevel() const { return GetLevel() % 5 == 0; }
  // The level's background, 0..2 in FBackgrounds.
  int BackgroundIndex() const;
  // Hides all life icons and shows one per life left.
  void ShowLifeIcons() override;
  void HideLifeIcons() override;
  // Shows or hides every particle effect of the game.
  void ShowParticles(bool shown);
  // The level-complete and pause pictures, made anew for every level (and for a restored one).
  void MakeFullScreenPictures();

  int32_t FScore = Mask(0);
  int32_t FLevel = Mask(0);
  int32_t FLives = Mask(0);
  THero FHero;
  TSandclock FSandclock;
  THandle FBackgrounds[3] = {};
  THandle FBlockTextures[5] = {};  // [1..4]
  THandle FLifePlusPicture = 0, FBananaPicture = 0, FPearPicture = 0, FClockPicture = 0;
  THandle FDiamondPicture = 0, FSnowPicture = 0, FBaloonPicture = 0;
  THandle FPanelSprite = 0;
  THandle FLevelCompleteSprite = 0;
  THandle FPauseSprite = 0;
  THandle FLifeIcons[4] = {};  // [1..3]
  THandle FUfoSprite = 0;
  THandle FExhaustParticles = 0;
  THandle FExhaustEmitter = 0;
  Vector3 FExhaustGravity;
  bool FResourcesCreated = false;
  std::vector<std::unique_ptr<TPlatform>> FPlatforms;  // 0..3 are the fixed platforms
  std::vector<std::unique_ptr<TEnemy>> FEnemies;
  std::vector<std::unique_ptr<TBonus>> FBonuses;          // diamonds, then the five specials
  std::vector<std::unique_ptr<TBonusEmitter>> FEmitters;  // a ring per bonus, then per balloon
  std::vector<std::unique_ptr<TRaven>> FRavens;           // exactly one per level
  std::vector<std::unique_ptr<TBaloon>> FBaloons;
  std::vector<TCloud> FClouds;
  int32_t FUfoCounter = 0;
  int32_t FWalkCounter = 0;
  bool FWalkStarted = false;
  bool FIntro = false;
  bool FIntroRequest = false;
  bool FTimeOver = false;
  bool FLevelDone = false;
  bool FHeroInactive = false;
  double FTimeLeft = 0;
  double FClockPause = 0;
  double FTimeOverTimer = 0;
  double FLevelDoneTimer = 0;
  double FTimeLimit = 0;
  double FFreeze = 0;
  double FBlink = 0;
  THandle FCloudTextures[3] = {};  // [1..2]
  // The frame tables count from 1: each holds one block more than its pack has.
  TPackBlock FRavenFrames[13];
  TPackBlock FParcelFrames[8];
  TPackBlock FBaloonFrames[7];
  TPackBlock FLifePlusFrames[3];
  TPackBlock FDiamondFrames[5];
  TPackBlock FSnowFrames[6];
  TPackBlock FCangorooFrames[WalkerBlockCount(TEnemyKind::Cangoroo) + 1];
  TPackBlock FMouseFrames[WalkerBlockCount(TEnemyKind::Mouse) + 1];
  TPackBlock FBlueFrames[WalkerBlockCount(TEnemyKind::Blue) + 1];
  TPackBlock FToothyFrames[WalkerBlockCount(TEnemyKind::Toothy) + 1];
  THandle FLevelDoneSound = 0, FGameOverSound = 0, FUfoSound = 0, FOutOfTimeSound = 0;

  // ---- The level the actors ask ---------------------------------------------------------------
  int PlatformCount() const override { return static_cast<int>(FPlatforms.size()); }
  const TPlatformBody& Platform(int index) const override { return *FPlatforms[index]; }
  int WalkerCount() const override { return static_cast<int>(FEnemies.size()); }
  TWalkerBody& Walker(int index) override { return *FEnemies[index]; }
  int BonusCount() const override { return static_cast<int>(FBonuses.size()); }
  TBonusBody& Bonus(int index) override { return *FBonuses[index]; }
  int BaloonCount() const override { return static_cast<int>(FBaloons.size()); }
  TBonusBody& Baloon(int index) override { return *FBaloons[index]; }
  THeroBody& Hero() override { return FHero; }
  bool Arriving() const override { return FIntro || FIntroRequest; }
  const TPackBlock* FrameBlocks(TFrameTable table) const override;
  // A ring per bonus, then one per balloon.
  void StartBonusRing(int bonus, double x, double y) override { FEmitters[bonus]->Start(x, y); }
  void StartBaloonRing(int baloon, double x, double y) override {
    FEmitters[FBonuses.size() + baloon]->Start(x, y);
  }
  void SetFreeze(double time) override { FFreeze = time; }
  void SetClockPause(double time) override { FClockPause = time; }
  double Blink() const override { return FBlink; }
  void SetBlink(double time) override { FBlink = time; }
  void RequestArrival() override { FIntroRequest = true; }
  // The game-over picture over the level, the numbers hidden, and the timer that ends the game.
  void EndGame() override;

 private:
  static constexpr int32_t Mask(int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(n) ^ kCounterMask);
  }
  static constexpr int32_t Unmask(int32_t v) { return Mask(v); }

  // CreateResources, in its order.
  void CreateExhaust();
  void CreateBackgrounds();
  void LoadFrameTables();
  void CreateStatusSprites();

  // BuildLevel, in its order: the random draws follow this order, so a seed gives one layout.
  void AddClouds();
  void AddFixedPlatforms();
  void AddPlatformColumns();
  void AddPlatform(uint8_t kind, double x, double y);
  void AddDiamonds();
  void AddSpecialBonuses();
  void AddBonus(std::unique_ptr<TBonus> bonus, THandle ringPicture);
  void AddEnemies();
  void AddRaven();
  void AddBaloons();
  void AddRing(THandle picture);

  // Update, in its order.
  // Runs the level's phase; true when it ended the level or the game and the frame stops here.
  bool RunPhase();
  void RunArrival();
  void RunDescent();
  void StepWalkOutPicture();
  bool RunTimeOver();
  bool RunLevelDone();
  void RunNormalPlay();
  void TestCompletion();
  bool LevelCompleted();
  void RunWalkers();
  void RunRavens();
  void MoveClouds();
  void RunRings();
};

// The four procedures that show, hide and re-layer every sprite of the game at once.
void ShowGameSprites();
void HideGameSprites();
void BringGameSpritesFront();
void SendGameSpritesBack();
// Everything of the game off the screen, clouds and particle effects included: the way back to
// the menus.
void HideGameScene();

// The game, made at start-up and kept for the whole run.
extern TGame* Game;
