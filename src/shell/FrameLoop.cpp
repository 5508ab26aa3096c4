// The frame loop: one run event of the engine. The state byte decides what the frame does.
#include <cmath>
#include <cstdio>

#include "core/Globals.h"
#include "core/SafeFile.h"
#include "core/StateScreens.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "menus/MainMenu.h"
#include "menus/MenuFigures.h"
#include "platform/Platform.h"
#include "promo/Share.h"
#include "shell/Dispatch.h"
#include "shell/MainForm.h"

namespace {

constexpr long double IntroStep = 0.013L;
constexpr long double SpiralStep = 0.15L;
constexpr long double EmitterSpread = 0.34375L;
constexpr long double BackgroundSpread = 0.5L;
constexpr int32_t ZoomFrames = 120;
constexpr long double SunPhaseWrap = 25.132741228718345908L;  // 8 pi

void PrintNumber(int32_t value, float x) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  iPrint(text, Vector2(x, 10.9f), Vector2(0.8f, 0.8f), 0.1f, Font);
}

void AnimateSun() {
  SunPhase += 0.1L;
  if (SunPhase > SunPhaseWrap) SunPhase = 0;
  float scale = static_cast<float>(std::sin(SunPhase / 4) * 0.3L + 6.4L);
  SunScale = Vector2(scale, scale);
  iSpriteScaleSet(SunSprite, SunScale);
  SunAngle += 0.05L;
  if (SunAngle > 360) SunAngle = 0;
  iSpriteOrientationSet(SunSprite, static_cast<float>(SunAngle));
}

bool PrintsGameNumbers() {
  return ShowsGameNumbers(GameState) && !Game->FHeroInactive;
}

}  // namespace

void TMainForm::ThreeImpactRun() {
  StartSoundsWhenReady();
  if (IntroCounter > 0) {
    RunIntro();
    return;
  }
  if (GameState == gsPromo) {
    ShareScreen->UpdateHover();
    ShareScreen->Frame();
    return;
  }
  // A file that cannot be written ends the action under way, never the game.
  try {
    ReadKeyboard();
    if (FStopping) return;
    TrackPointer();
    HandleClicks();
    if (FStopping) return;
    DrawScreenOfState();
    // However the game came to be paused (keys, the window minimised or left, the boss key), the
    // pause picture says so.
    // The pause picture shows exactly while the game is paused: not behind the quit question or the
    // name entry that may follow.
    if (GameState == gsPaused)
      iSpriteShow(Game->FPauseSprite);
    else if (Game->FResourcesCreated)
      iSpriteHide(Game->FPauseSprite);
    // The main menu's items show only on the main menu: the panels of the other screens would not
    // cover them whole.
    if (GameState != gsMainMenu) MainMenu->Hide();
    if (MenuScene) RunMenuScene();
    if (GameState == gsPlaying) Game->Update();
    if (GameState == gsLevelStart) {
      Game->StartLevel();
      SetGameState(gsPlaying);
    }
    if (GameState == gsMainMenu) MainMenu->UpdateHighlights();
    if (PrintsGameNumbers()) PrintGameNumbers();
  } catch (const EInOutError& error) {
    ReportNotSaved(error);
  }
  KeepMusicLooping();
  RestoreAfterBossKey();
}

// The spiral of particles winds outwards while the background grows from nothing to full screen.
void TMainForm::RunIntro() {
  IntroCounter -= IntroStep;
  if (IntroCounter > 1) {
    long double a = IntroAngle;
    iParticleEmitterLocationSet(ClotEmitter, Vector3(static_cast<float>(std::cos(a) * a * EmitterSpread),
                                                     static_cast<float>(std::sin(a) * a * EmitterSpread), 0));
    iParticleEmitterEmit(ClotEmitter, 100, 1);
    IntroAngle += SpiralStep;
    if (IntroZoomFrames < ZoomFrames) {
      int32_t n = ++IntroZoomFrames;
      a = IntroAngle;
      BackgroundScale = Vector2(n * 0.1f, n * 0.075f);
      BackgroundLocation = Vector2(static_cast<float>(std::cos(a) * a * BackgroundSpread),
                                   static_cast<float>(std::sin(a) * a * BackgroundSpread));
      iSpriteScaleSet(BackgroundSprite, BackgroundScale);
      iSpriteLocationSet(BackgroundSprite, BackgroundLocation);
    }
  }
  if (IntroZoomFrames == ZoomFrames) {
    BackgroundLocation = Vector2(0, 0);
    BackgroundScale = Vector2(20, 15);
    iSpriteLocationSet(BackgroundSprite, BackgroundLocation);
    iSpriteScaleSet(BackgroundSprite, BackgroundScale);
    iSpriteShow(SunSprite);
    iSpriteShow(CloudSprite);
    ShowMenuSceneDecor(true);
  }
  if (IntroCounter < 0) {
    MainMenu->Show();
    iSpriteShow(CursorSprite);
    // The spiral's last particles go with it.
    iParticleHide(ClotParticles);
  }
}

void TMainForm::RunMenuScene() {
  UpdateMenuFigures();
  AnimateSun();
}

void TMainForm::PrintGameNumbers() {
  iPrintColorSet(1, 1, 0, 1);
  PrintNumber(Game->GetLevel(), -8);
  PrintNumber(Game->GetScore(), 3);
  iPrintColorSet(1, 1, 1, 1);
}

// The player reports order 0 again once the tune has played to its end: start it afresh.
void TMainForm::KeepMusicLooping() {
  if (Song == 0) return;
  int32_t order = SongGetOrder(Song);
  if (order != 0 || LastSongOrder == 0) {
    LastSongOrder = order;
    return;
  }
  if (Settings.MusicOn) PlayMusic(MenuScene ? "1" : "2");
}

void TMainForm::RestoreAfterBossKey() {
  if (!RestorePending || PlatformWindowState() == WindowState::Minimised) return;
  Settings.SoundOn = SavedSoundOn;
  Settings.MusicOn = SavedMusicOn;
  RestorePending = 0;
  if (Settings.MusicOn) PlayMusic(MenuScene ? "1" : "2");
}
