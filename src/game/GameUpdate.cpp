// One frame of the game: the level's phase, the completion test, then every object of the level.
#include <cmath>

#include "core/FormServices.h"
#include "core/Language.h"
#include "game/Game.h"
#include "level/Limits.h"
#include "level/Resources.h"
#include "level/Units.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kWalkOutPictureMs = 120;
constexpr float kCameraRise = 0.00859375f;
// Clouds wrap round once they are this far off centre.
constexpr double kCloudBound = 28;
constexpr double kCloudRestart = 26;

}  // namespace

void TGame::Update() {
  // Before the first level and after game over there is no phase to run.
  if (!FHeroInactive && RunPhase()) return;
  if (!FLevelDone) TestCompletion();
  if (!FLevelDone) RunWalkers();
  RunRavens();
  for (const auto& bonus : FBonuses) bonus->Update();
  PlaceSprites();
  MoveClouds();
  RunRings();
}

void TGame::PlaceSprites() {
  for (const auto& platform : FPlatforms) platform->Place();
  for (const auto& walker : FEnemies) walker->Place();
}

bool TGame::RunPhase() {
  if (FIntro) {
    RunArrival();
    return false;
  }
  if (FTimeOver) return RunTimeOver();
  if (FLevelDone) return RunLevelDone();
  if (FIntroRequest) {
    // After a lost life the hero walks out of the parked ship again.
    iSpriteHide(FHero.FSprite);
    FIntroRequest = false;
    FIntro = true;
    return false;
  }
  RunNormalPlay();
  return false;
}

void TGame::RunArrival() {
  if (FUfoCounter > 0) return RunDescent();
  if (!FWalkStarted) {
    FWalkCounter = kWalkOutFrames;
    FHero.Walk(1);
    FWalkStarted = true;
    iSpriteShow(FHero.FSprite);
  } else if (FWalkCounter > 0) {
    --FWalkCounter;
    FHero.FX += kWalkOutStep;
    FHero.Place();
    StepWalkOutPicture();
  } else {
    FIntro = false;
    // The ship stays parked behind the platforms.
    iSpritePrioritySet(FUfoSprite, 2);
    FHero.Stop();
    FWalkStarted = false;
    CameraLocation = Vector3(0, 0, -10);
    iCameraLocationSet(Camera, CameraLocation);
  }
}

// The ship comes down with its flame while the view rises.
void TGame::RunDescent() {
  --FUfoCounter;
  Vector2 ship(-11, FUfoCounter * 0.125f - 6);
  iSpriteLocationSet(FUfoSprite, ship);
  FExhaustGravity.x = ship.x * 4.4f / 16;
  FExhaustGravity.y = ship.y * 4.4f / 16 - 0.7f;
  iParticleGravitySet(FExhaustParticles, FExhaustGravity);
  iParticleEmitterLocationSet(FExhaustEmitter, ParticleSpot(ship.x, ship.y - 2));
  iParticleEmitterEmit(FExhaustEmitter, 10, 1);
  CameraLocation.y += kCameraRise;
  iCameraLocationSet(Camera, CameraLocation);
}

// The walk-out uses the first six walk pictures.
void TGame::StepWalkOutPicture() {
  THero& hero = FHero;
  if (!TickPassed(hero.FLastTick, kWalkOutPictureMs)) return;
  int32_t next = hero.FFrame >= 6 ? 1 : hero.FFrame + 1;
  SwitchPicture(hero.FSprite, hero.FWalkFrames[hero.FFacing][hero.FFrame],
                hero.FWalkFrames[hero.FFacing][next]);
  hero.FFrame = next;
}

bool TGame::RunTimeOver() {
  if (FTimeOverTimer > 0) {
    iPrintColorSet(1, 1, 0, 1);
    iPrint(Tr("TIME IS OVER!").c_str(), Vector2(-5, 0), Vector2(1, 1), 0.1f, Font);
    iPrintColorSet(1, 1, 1, 1);
    FTimeOverTimer -= kTimerStep;
    return false;
  }
  FTimeOver = false;
  // Prints stay until hidden: the message ends with its phase, and after game over the level and
  // score are no longer shown.
  iPrintsHide();
  if (GetLives() - 1 > 0) {
    // The level start raises the number again, so the same level is built anew.
    ClearLevel();
    SetGameState(gsLevelStart);
    SetLevel(GetLevel() - 1);
    SetLives(GetLives() - 1);
    return true;
  }
  iSpriteShow(GameOverSprite);
  FHeroInactive = true;
  SendGameSpritesBack();
  Form()->Timer6.SetEnabled(true);
  return true;
}

bool TGame::RunLevelDone() {
  if (FLevelDoneTimer > 0) {
    FLevelDoneTimer -= kTimerStep;
    return false;
  }
  FLevelDone = false;
  HideGameSprites();
  iSpriteShow(LoadingSprite);
  iSpriteHide(FLevelCompleteSprite);
  ClearLevel();
  SetGameState(gsLevelStart);
  return true;
}

void TGame::RunNormalPlay() {
  FHero.Update(*this);
  FSandclock.Update();
  if (FClockPause > 0)
    FClockPause -= kTimerStep;
  else if (!BonusLevel())
    FTimeLeft -= kClockStep;
  if (!BonusLevel() && FTimeLeft < 0) {
    FTimeOver = true;
    FTimeOverTimer = kPhaseTime;
  }
  if (FBlink > 0) {
    if (FBlink - kTimerStep < 0) iSpriteColorSet(FHero.FSprite, 1, 1, 1, 1);
    FBlink -= kTimerStep;
  }
}

void TGame::TestCompletion() {
  if (!LevelCompleted()) return;
  FLevelDone = true;
  FLevelDoneTimer = kPhaseTime;
  iSpriteShow(FLevelCompleteSprite);
  PlaySoundNow(FLevelDoneSound);
}

// A normal level is complete when every diamond is collected (buried ones are not); a balloon
// level when every balloon has burst or escaped. Balloons move only while this test runs.
bool TGame::LevelCompleted() {
  if (!BonusLevel()) {
    for (const auto& bonus : FBonuses)
      if (bonus->Kind() == TBonusKind::Diamond && !static_cast<const TDiamond&>(*bonus).Collected())
        return false;
    return true;
  }
  for (const auto& baloon : FBaloons) baloon->Update();
  for (const auto& baloon : FBaloons)
    if (!baloon->FTaken) return false;
  return true;
}

// While the snow bonus's freeze runs, only walkers in a fade, a flight or a landing finish it;
// the others stand still, and vanished ones stay away.
void TGame::RunWalkers() {
  if (FFreeze >= 0) {
    FFreeze -= kClockStep;
    for (const auto& walker : FEnemies)
      if (walker->FFading || walker->FInFlight || walker->FLanding) walker->Update(*this);
    return;
  }
  for (const auto& walker : FEnemies) {
    if (walker->FGone)
      walker->CountDownReturn();
    else
      walker->Update(*this);
  }
}

// The raven flies whatever the level does: frozen, arriving, finished or lost.
void TGame::RunRavens() {
  for (const auto& raven : FRavens) {
    if (raven->FPauseTimer > 0)
      raven->FPauseTimer -= kTimerStep;
    else if (raven->FIdle)
      raven->StartPass(*this);
    else
      raven->Fly(*this);
  }
}

void TGame::MoveClouds() {
  for (const TCloud& cloud : FClouds) {
    Vector2 at;
    iSpriteLocation(cloud.Sprite, at);
    double x = cloud.Direction == 0 ? at.x - cloud.Speed : at.x + cloud.Speed;
    if (std::abs(x) > kCloudBound) x = cloud.Direction == 0 ? kCloudRestart : -kCloudRestart;
    iSpriteLocationSet(cloud.Sprite, Vector2(static_cast<float>(x), at.y));
  }
}

void TGame::RunRings() {
  for (const auto& ring : FEmitters) {
    if (ring->FLife <= 0) continue;
    ring->Update();
    if (ring->FLife < 0) ring->Hide();
  }
}
