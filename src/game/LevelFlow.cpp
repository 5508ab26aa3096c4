// How a level begins and ends, and the procedures that show, hide and re-layer the game's sprites.
#include <algorithm>

#include "core/FormServices.h"
#include "game/Game.h"
#include "level/Limits.h"
#include "level/Resources.h"

namespace {

// Makes `sprite` anew as a full-screen picture, hidden.
void RemakeFullScreenPicture(THandle& sprite, const char* picture) {
  if (sprite != 0) iSpriteDestroy(sprite);
  sprite = NewGameSprite();
  THandle texture = iTextureCreate(picture);
  iSpriteTextureSwap(sprite, texture);
  // The sprite holds the picture from here on; letting our handle go keeps a long game from
  // piling up two textures per level.
  iTextureDestroy(texture);
  iSpriteScaleSet(sprite, Vector2(20, 15));
  iSpriteLocationSet(sprite, Vector2(0, 0));
}

// Makes a dialog's panel anew from the forms pack, hidden.
void RemakeDialogPanel(THandle& sprite, uint16_t entry, const Vector2& scale) {
  iSpriteDestroy(sprite);
  sprite = NewGameSprite();
  THandle texture = LoadPackTexture("data\\Forms.dat", entry, 1000001);
  iSpriteTextureSet(sprite, texture);
  // The panel holds its picture; our handle goes so that no level leaves a texture behind.
  iTextureDestroy(texture);
  iSpriteScaleSet(sprite, scale);
  iSpriteLocationSet(sprite, Vector2(0, 0));
}

}  // namespace

void TGame::StartLevel() {
  iSpriteShow(LoadingSprite);
  iSpriteRender(LoadingSprite, -1);
  // Past the last level the game goes on at it, with a new layout each time.
  SetLevel(std::min(GetLevel() + 1, kHighestLevel));
  iSpriteLocationSet(FBackgrounds[BackgroundIndex()], Vector2(0, 0));
  BuildLevel();
  FIntro = true;
  FIntroRequest = false;
  FBlink = -1;
  iSpriteColorSet(FHero.FSprite, 1, 1, 1, 1);
  FUfoCounter = kDescentFrames;
  iSpriteLocationSet(FUfoSprite, Vector2(-11, kDescentFrames * 0.125f - 7));
  iSpriteHide(LoadingSprite);
  ShowGameSprites();
  BringGameSpritesFront();
  FTimeLeft = 40 + 30.0 / GetLevel();
  FTimeLimit = FTimeLeft + 0.1;
  FFreeze = -1;
  FHeroInactive = false;
  FTimeOver = false;
  FTimeOverTimer = -1;
  FLevelDone = false;
  FLevelDoneTimer = -1;
  FSandclock.Reset();
  MakeFullScreenPictures();
  RemakeDialogPanel(Form()->ExitMenuPanel(), 3, Vector2(10, 8));
  RemakeDialogPanel(Form()->NameEntryPanel(), 2, Vector2(12, 12));
  Form()->PlayMusic("2");
  PlaySoundNow(FUfoSound);
}

void TGame::MakeFullScreenPictures() {
  RemakeFullScreenPicture(FLevelCompleteSprite, "data\\LevelComplete.png");
  RemakeFullScreenPicture(FPauseSprite, "data\\Pause.png");
}

void TGame::ClearLevel() {
  for (const TCloud& cloud : FClouds) iSpriteDestroy(cloud.Sprite);
  FClouds.clear();
  FEnemies.clear();
  FPlatforms.clear();
  FBonuses.clear();
  FEmitters.clear();
  FRavens.clear();
  FBaloons.clear();
  FHero.Reset();
  FWalkStarted = false;
  FWalkCounter = 0;
  iSpritePrioritySet(FUfoSprite, 0);
  // The engine keeps the raised view until the next descent passes the camera again.
  CameraLocation = Vector3(0, 0, -10);
  Form()->StopMusic("2");
}

// The game's particle effects: the ship's exhaust, the hero's jet, dust and missiles, the diamonds'
// sparkle and the walkers' puffs. Hiding lets the particles in flight go.
void TGame::ShowParticles(bool shown) {
  auto apply = [shown](THandle system) {
    if (system == 0) return;
    if (shown)
      iParticleShow(system);
    else
      iParticleHide(system);
  };
  apply(FExhaustParticles);
  apply(FHero.FJetParticles);
  apply(FHero.FDustParticles);
  for (const auto& missile : FHero.FMissiles) {
    if (!missile) continue;
    for (int k = 1; k <= 4; ++k) apply(missile->FTrailParticles[k]);
    apply(missile->FFlashParticles);
  }
  for (const auto& bonus : FBonuses) apply(bonus->FParticles);
  for (const auto& walker : FEnemies) apply(walker->FPuffParticles);
}

void TGame::ResetGame() {
  ClearLevel();
  SetScore(0);
  SetLives(3);
  SetLevel(0);
}

void ShowGameSprites() {
  TGame& game = *Game;
  iSpriteShow(game.FBackgrounds[game.BackgroundIndex()]);
  for (const auto& platform : game.FPlatforms) iSpriteShow(platform->FSprite);
  for (const auto& walker : game.FEnemies)
    if (!walker->FGone) iSpriteShow(walker->FSprite);
  for (const auto& bonus : game.FBonuses)
    if (!bonus->FTaken) iSpriteShow(bonus->FSprite);
  for (const auto& raven : game.FRavens) iSpriteShow(raven->FSprite);
  for (const auto& baloon : game.FBaloons) iSpriteShow(baloon->FSprite);
  // During a descent the hero is still inside the ship.
  if (game.FUfoCounter == 0) iSpriteShow(game.FHero.FSprite);
  iSpriteShow(game.FPanelSprite);
  iSpriteShow(game.FUfoSprite);
  iSpriteShow(game.FSandclock.FSprite);
  game.ShowLifeIcons();
  game.ShowParticles(true);
}

void HideGameSprites() {
  TGame& game = *Game;
  for (THandle background : game.FBackgrounds) iSpriteHide(background);
  for (const auto& platform : game.FPlatforms) iSpriteHide(platform->FSprite);
  for (const auto& walker : game.FEnemies) iSpriteHide(walker->FSprite);
  for (const auto& bonus : game.FBonuses) iSpriteHide(bonus->FSprite);
  for (const auto& baloon : game.FBaloons) iSpriteHide(baloon->FSprite);
  for (const auto& ring : game.FEmitters) ring->Hide();
  for (const auto& raven : game.FRavens) {
    iSpriteHide(raven->FSprite);
    iSpriteHide(raven->FParcelSprite);
  }
  iSpriteHide(game.FHero.FSprite);
  iSpriteHide(game.FPanelSprite);
  iSpriteHide(game.FSandclock.FSprite);
  for (int k = 1; k <= 3; ++k) iSpriteHide(game.FLifeIcons[k]);
  iSpriteHide(game.FUfoSprite);
  iSpriteHide(game.FLevelCompleteSprite);
  iSpriteHide(game.FPauseSprite);
}

void HideGameScene() {
  HideGameSprites();
  for (const TCloud& cloud : Game->FClouds) iSpriteHide(cloud.Sprite);
  Game->ShowParticles(false);
}

void BringGameSpritesFront() {
  TGame& game = *Game;
  iSpritePrioritySet(game.FHero.FSprite, 0);
  for (const auto& platform : game.FPlatforms) iSpritePrioritySet(platform->FSprite, 0);
  for (const auto& baloon : game.FBaloons) iSpritePrioritySet(baloon->FSprite, 0);
}

// The platforms go back too: at priority 0 they would cover the game-over picture and the dialogs.
void SendGameSpritesBack() {
  TGame& game = *Game;
  iSpritePrioritySet(game.FHero.FSprite, 2);
  for (const auto& platform : game.FPlatforms) iSpritePrioritySet(platform->FSprite, 2);
  for (const auto& baloon : game.FBaloons) iSpritePrioritySet(baloon->FSprite, 2);
}
