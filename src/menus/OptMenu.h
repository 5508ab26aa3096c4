// The options (states 4 choosing, 7 typing the country, 8 waiting for the boss key): display mode,
// sound, music, country and boss key, changed on a working copy of the settings and then applied
// or dropped.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

class TOptMenu {
 public:
  void BuildSprites();
  void Show();
  void Hide();
  // From the main menu: shows the options on a fresh working copy (state 4).
  void Open();
  void MoveSelection(bool Up);
  void Draw();
  // Writes the working copy to "data\settings.dat" and makes it the running settings; a changed
  // display mode restarts the program in the new mode.
  void Apply();
  // Drops the working copy.
  void Cancel();

  // The rows of the input dispatch: the keys of states 4, 7 and 8, and the pointer in all three.
  void HandleChoosingKeys();
  void HandleCountryKeys();
  void HandleBossKeyKeys();
  void Hover(double x, double y);
  void Click(double x, double y);

  uint8_t FSelected = 1;  // 1 mode, 2 sound, 3 music, 4 country, 5 boss key, 6 apply, 7 cancel
  THandle FBackground = 0;
  bool FModeChanged = false;
  long double FLastBlink = 0;
  long double FBlinkInterval = 0.5;
  bool FCursorOn = true;

 private:
  void FlipSelected();
  void ChooseSelected();
  void LeaveField();
  void SetWindowed(uint8_t Windowed);
  void DrawChoice(float Y, const std::string& Label, float LabelX, const std::string& On,
                  const std::string& Off, bool IsOn);
  std::string BossKeyText() const;
};

// The key that the boss-key capture accepts: digits, letters, punctuation and function keys;
// never Escape or Enter.
bool IsBossKeyCandidate(int32_t Key);

extern TOptMenu* OptMenu;
