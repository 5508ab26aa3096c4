// Printing the menus' texts: every text in the game's font at depth 0.1, in the menus' red or in
// the highlight colour of a selected or edited item.
#pragma once

#include <string>

#include "engine/Engine.h"

struct TColor {
  float R, G, B, A;
};

inline constexpr TColor kMenuRed{1, 0.2f, 0.2f, 1};
inline constexpr TColor kMenuHighlight{0.65f, 0.2f, 0.6f, 1};
inline constexpr TColor kPureRed{1, 0, 0, 1};
inline constexpr TColor kWhite{1, 1, 1, 1};

void SetPrintColor(const TColor& Color);
inline void SetItemColor(bool Highlighted) {
  SetPrintColor(Highlighted ? kMenuHighlight : kMenuRed);
}

// The spacing after every character of the menus' prints.
inline constexpr float kPrintSpacing = 0.1f;

// Prints a text already in the font's code.
void PrintMik(const std::string& Text, float X, float Y, float ScaleX, float ScaleY);

// Where a text whose place was set by hand for the game's own language starts: at X in that language;
// in another, centred on Middle, so that a translation of another length stays in its place.
float PlacedX(const std::string& Text, float X, float Middle, float ScaleX);

// Plays the menu-change sound when sound is on: PlayNow restarts it, Play lets a playing one finish.
void MenuChangeSoundNow();
void MenuChangeSoundPlay();
