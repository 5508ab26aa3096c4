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

// Plays the menu-change sound when sound is on: PlayNow restarts it, Play lets a playing one finish.
void MenuChangeSoundNow();
void MenuChangeSoundPlay();
