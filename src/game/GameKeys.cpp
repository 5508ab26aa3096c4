#include "game/GameKeys.h"

#include "core/FormServices.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/Input.h"
#include "game/Game.h"

namespace {

// Pause or P; both are read so that neither press is left for a later frame.
bool PausePressed() {
  bool pause = Pressed(keyPause);
  bool p = Pressed(keyP);
  return pause || p;
}

// The quit question over the frozen level.
void AskQuit() {
  SetGameState(gsQuitQuestion);
  iSpriteShow(CursorSprite);
  SendGameSpritesBack();
  Form()->ShowExitMenu();
}

}  // namespace

// Each row re-reads the state, so one frame never runs the rows of two states.
bool ReadGameKeys() {
  if (GameState != gsPlaying && GameState != gsPaused) return false;
  bool escape = Pressed(keyEscape);
  bool pause = PausePressed();
  if (GameState == gsPlaying && escape) AskQuit();
  if (GameState == gsPlaying && pause) {
    SetGameState(gsPaused);
    iSpriteShow(Game->FPauseSprite);
  } else if (GameState == gsPaused && pause) {
    SetGameState(gsPlaying);
    iSpriteHide(Game->FPauseSprite);
  }
  if (GameState == gsPaused && escape) AskQuit();
  return true;
}
