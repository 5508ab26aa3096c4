/*
 * Sets the print colour, prints and places menu texts and plays the menu-change sound.
 */
#include "menus/MenuText.h"

#include "core/Globals.h"
#include "core/Language.h"

void SetPrintColor(const TColor& Color) {
  iPrintColorSet(Color.R, Color.G, Color.B, Color.A);
}

void PrintMik(const std::string& Text, float X, float Y, float ScaleX, float ScaleY) {
  iPrint(Text.c_str(), Vector2(X, Y), Vector2(ScaleX, ScaleY), kPrintSpacing, Font);
}

float PlacedX(const std::string& Text, float X, float Middle, float ScaleX) {
  if (InBaseLanguage()) return X;
  // ScaleX must be the scale the text is printed with; a width of 3 around Middle 2 starts at 0.5.
  return Middle - iPrintWidth(Text.c_str(), ScaleX, kPrintSpacing, Font) / 2;
}

void MenuChangeSoundNow() {
  if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

void MenuChangeSoundPlay() {
  if (Settings.SoundOn) iSoundPlay(MenuChangeSound, 0);
}
