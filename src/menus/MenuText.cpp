/*
 * Wraps the engine's print and sound calls, supplying the shared font and spacing to each print
 * and dropping sounds while Settings.SoundOn is off.
 */
#include "menus/MenuText.h"

#include "core/Globals.h"

void SetPrintColor(const TColor& Color) {
  iPrintColorSet(Color.R, Color.G, Color.B, Color.A);
}

void PrintMik(const std::string& Text, float X, float Y, float ScaleX, float ScaleY) {
  iPrint(Text.c_str(), Vector2(X, Y), Vector2(ScaleX, ScaleY), kPrintSpacing, Font);
}

void MenuChangeSoundNow() {
  if (Settings.SoundOn) iSoundPlayNow(MenuChangeSound, 0);
}

void MenuChangeSoundPlay() {
  if (Settings.SoundOn) iSoundPlay(MenuChangeSound, 0);
}
