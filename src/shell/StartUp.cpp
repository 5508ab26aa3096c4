// The engine's initialisation event: every picture, sound and font is made once here, the menus
// build their sprites and the screen of the state comes up.
#include "core/Globals.h"
#include "core/Packs.h"
#include "core/Settings.h"
#include "core/StateScreens.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/SavedGame.h"
#include "level/ParticleSetUp.h"
#include "menus/MainMenu.h"
#include "menus/MenuFigures.h"
#include "menus/MenuScreens.h"
#include "promo/Share.h"
#include "shell/MainForm.h"
#include "shell/MenuSceneRecord.h"

namespace {

const char* const SpriteModel = "data\\sprite.x";
const char* const MenuChangeSoundFile = "sound\\mainmenuchg.WAV";

void DrawLoading() {
  iSpriteRender(LoadingSprite, -1);
}

THandle CreateTexturedSprite(THandle texture) {
  THandle sprite = iSpriteCreate(SpriteModel, Camera);
  iSpriteTextureSwap(sprite, texture);
  return sprite;
}

void CreateCamera() {
  Camera = iCameraCreate(0, 0, 1, 1);
  iCameraLocationSet(Camera, CameraLocation);
  iCameraFovSet(Camera, 45);
}

// The green-blue spiral of the intro.
void CreateIntroParticles() {
  ClotParticles = MakeParticles(2000, 3, Vector3(0, 0, 0), Vector3(0, 0.5f, 0), Vector3(0, 0, 0.5f), 3.5f);
  ClotEmitter = MakeEmitter(ClotParticles, Vector3(0, -3, 0), Vector3(0, 0, 0), Vector3(0, 0, 0),
                            Vector2(6, 6), Vector2(6, 6));
  iParticleRenderModeSet(ClotParticles, 1);
  iParticleShow(ClotParticles);
}

void ShowLoadingPicture() {
  LoadingSprite = CreateTexturedSprite(iTextureCreate("data\\loading.png"));
  iSpriteScaleSet(LoadingSprite, Vector2(20, 15));
  iSpritePrioritySet(LoadingSprite, 1);
  iSpriteShow(LoadingSprite);
  DrawLoading();
}

// After a restart the background is already full size: there is no intro to grow it.
void CreateBackground() {
  BackgroundSprite = CreateTexturedSprite(LoadPackTexture("data\\Background.dat", 1, 1000005));
  BackgroundScale = RestartRecord.Restarted ? Vector2(20, 15) : Vector2(0, 0);
  iSpriteScaleSet(BackgroundSprite, BackgroundScale);
  iSpritePrioritySet(BackgroundSprite, 2);
  iSpriteLocationSet(BackgroundSprite, Vector2(0, 0));
}

void CreateSun() {
  SunSprite = CreateTexturedSprite(iTextureCreate("data\\Sun.png"));
  SunScale = Vector2(6.4f, 6.4f);
  iSpriteScaleSet(SunSprite, SunScale);
  SunPhase = 0;
  SunAngle = 0;
  iSpriteOrientationSet(SunSprite, 0);
  iSpriteLocationSet(SunSprite, Vector2(-10.5f, 9));
}

void CreateCloud() {
  CloudSprite = CreateTexturedSprite(iTextureCreate("data\\Menu_Cloud.png"));
  iSpriteScaleSet(CloudSprite, Vector2(12.8f, 6.4f));
  iSpriteLocationSet(CloudSprite, Vector2(0, 9));
}

void CreateMenuRaven() {
  MenuRavens.assign(1, new TMenuRaven);
  MenuRavens[0]->Build();
}

void CreateMenuFigures() {
  MenuCangoroo = new TMenuCangoroo;
  MenuMouse = new TMenuMouse;
  MenuBlue = new TMenuBlue;
  MenuToothy = new TMenuToothy;
  MenuZorblin = new TMenuZorblin;
  MenuCangoroo->Build();
  MenuMouse->Build();
  MenuBlue->Build();
  MenuToothy->Build();
  MenuZorblin->Build();
}

void CreateDecor() {
  DecorSprite = CreateTexturedSprite(LoadPackTexture("data\\Background.dat", 0, 1000007));
  iSpriteScaleSet(DecorSprite, Vector2(3.75f, 7.5f));
  iSpriteLocationSet(DecorSprite, Vector2(-10, 12));
}

void CreateGameOverSprite() {
  GameOverSprite = CreatePictureSprite(SpriteModel, "data\\gameover.png", 1, 1);
  iSpriteScaleSet(GameOverSprite, Vector2(15, 15));
  iSpriteLocationSet(GameOverSprite, Vector2(0, 0));
  DrawLoading();
  iSpritePrioritySet(GameOverSprite, 1);
}

// A restart in the middle of a game resumes it. The pictures a level start makes are made too:
// without them the restored level could not show its pause or level-complete picture.
void RestoreGame() {
  if (!IsInGameState(GameState)) return;
  Game->CreateResources();
  LoadGame();
  Game->MakeFullScreenPictures();
}

void BuildMenus() {
  DrawLoading();
  MainMenu->BuildSprites();
  BuildMenuSprites();
  DrawLoading();
}

void CreateFont() {
  iTextureMipLevelsSet(0);
  Font = iFontCreate("data\\_font\\Comic Sans MS.wid", Camera);
  DrawLoading();
  iTextureMipLevelsSet(1);
}

void CreateCursor() {
  CursorSprite = CreatePictureSprite(SpriteModel, "data\\cursor.png", 1, 1);
  iMouseReset(Vector2(0.5f, 0.5f));
}

}  // namespace

void ShowMenuSceneDecor(bool shown) {
  auto apply = [shown](THandle sprite) {
    if (shown)
      iSpriteShow(sprite);
    else
      iSpriteHide(sprite);
  };
  apply(DecorSprite);
  for (THandle sprite : MenuFigureSprites()) apply(sprite);
  for (TMenuRaven* raven : MenuRavens) apply(raven->FSprite);
}

namespace {

void ShowMenuScene() {
  iSpriteShow(BackgroundSprite);
  iSpriteShow(DecorSprite);
  for (THandle sprite : MenuFigureSprites()) iSpriteShow(sprite);
  for (TMenuRaven* raven : MenuRavens) iSpriteShow(raven->FSprite);
}

// The pointer has a layer of its own in front of the front layer: the dialog panels made anew for
// every level and the closing screen's pictures are created after it, and within one layer the
// later sprite covers the earlier.
void ShowCursor() {
  iSpriteLocationSet(CursorSprite, Vector2(0.5f, 0.5f));
  iSpriteShow(CursorSprite);
  iSpritePrioritySet(CursorSprite, kPointerPriority);
}

// What stood over the level when it was saved comes back with it: the pause, level-complete and
// game-over pictures, the quit question's place in front, and the game-over timer that was running
// (timers are not saved; without it the game over would never end).
void ShowRestoredPictures() {
  TGame& game = *Game;
  if (GameState == gsPaused) iSpriteShow(game.FPauseSprite);
  if (GameState == gsQuitQuestion) SendGameSpritesBack();
  if (GameState == gsPlaying || GameState == gsPaused || GameState == gsLevelStart) iSpriteHide(CursorSprite);
  if (game.FLevelDone && GameState != gsLevelStart) iSpriteShow(game.FLevelCompleteSprite);
  bool gameOver = game.FHeroInactive && game.GetLevel() > 0;
  if (gameOver && GameOnScreen(GameState)) {
    iSpriteShow(GameOverSprite);
    SendGameSpritesBack();
    MainForm->Timer6.SetEnabled(true);
  }
  if (GameState == gsGameOverWait) {
    iSpriteShow(GameOverSprite);
    MainForm->Timer7.SetEnabled(true);
  }
  // The questions after a game stand over the menu scene, the name entry over the level sent back.
  if (GameState == gsSendQuestion || GameState == gsSendFailed) ShowMenuSceneAfterGame();
  if (GameState == gsNameEntry || GameState == gsNameEntryName || GameState == gsNameEntryCountry) {
    ShowGameSprites();
    SendGameSpritesBack();
    // The game is over: the hero has gone.
    if (game.FHeroInactive) iSpriteHide(game.FHero.FSprite);
  }
}

// The tune of the scene: a game brought back plays its own; a level about to start starts it.
void PlayTuneOfScene(TMainForm& form) {
  if (MenuScene)
    form.PlayMusic("1");
  else if (IsInGameState(GameState) && GameState != gsLevelStart)
    form.PlayMusic("2");
}

// A fresh start plays the intro; any other start shows the scene at once.
void PrepareIntro() {
  if (GameState == gsMainMenu && !RestartRecord.Restarted) {
    IntroCounter = 3.0L;
    IntroAngle = 0;
    MainMenu->Hide();
    iSpriteHide(CursorSprite);
    // The spiral winds over black: the scene's decor and figures wait for the grown background.
    ShowMenuSceneDecor(false);
    return;
  }
  IntroCounter = -1.0L;
  // The sun and the cloud belong to the menu scene, not to a game brought back.
  if (!MenuScene) return;
  iSpriteShow(SunSprite);
  iSpriteShow(CloudSprite);
}

}  // namespace

void TMainForm::ThreeImpactInit() {
  iEscEnable(0);
  if (Settings.Windowed) iWindowsMouseHide(-1);
  CreateCamera();
  iTextureMipLevelsSet(1);
  CreateIntroParticles();
  IntroZoomFrames = 0;
  ShowLoadingPicture();
  WriteStartupFiles();
  CreateBackground();
  CreateSun();
  CreateMenuRaven();
  CreateCloud();
  CreateMenuFigures();
  CreateDecor();
  CreateGameOverSprite();
  RestoreGame();
  BuildMenus();
  CreateFont();
  CreateCursor();
  if (GameState == gsOptions || GameState == gsOptionsCountry || GameState == gsOptionsBossKey)
    SettingsCopy = Settings;
  ShowScreenOfState();
  DrawLoading();
  if (MenuScene) ShowMenuScene();
  ShowCursor();
  // While the audio device opens apart, the sounds wait for it (StartSoundsWhenReady), not the picture.
  FSoundsPending = EngineAudioOpening();
  if (!FSoundsPending) MenuChangeSound = iSoundCreate(MenuChangeSoundFile, 0);
  iSpriteHide(LoadingSprite);
  ShareScreen = new TShareScreen;
  ShareScreen->Load();
  if (GameOnScreen(GameState)) ShowGameSprites();
  if (IsInGameState(GameState)) ShowRestoredPictures();
  if (!FSoundsPending) PlayTuneOfScene(*this);
  PrepareIntro();
  // A game brought back shows what stood over it and around it, exactly as it was.
  if (const TSceneMenu* menu = ResumedMenuScene()) ApplyMenuScene(*menu);
  FinishResume();
}

void TMainForm::StartSoundsWhenReady() {
  if (!FSoundsPending || EngineAudioOpening()) return;
  FSoundsPending = false;
  MenuChangeSound = iSoundCreate(MenuChangeSoundFile, 0);
  if (FCurrentTune.empty()) PlayTuneOfScene(*this);  // unless a scene has started its own meanwhile
}
